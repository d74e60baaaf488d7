#!/usr/bin/env bash
# Times Steelfall's play scene beside a peer game in one Xvfb session on Mesa's software OpenGL at
# 1280x720, and prints both side by side. The peer is any SDL2 game: its launcher and its command
# line (map, bots, renderer, frame cap off) are given with --peer and --peer-args.
#
# Both games are timed the same way: bench/swap_clock.c, compiled here, is preloaded into each and
# clocks every buffer swap. After a warm-up from the first swap (loading, shader compiles) it counts
# a fixed interval of frames, writes fps, the 99th-percentile frame time, the processor time a frame (all threads), the time from launch to
# the first swap and the peak resident memory, and ends the game. Each round runs, in turn,
# Steelfall and the peer on all cores, then both pinned to two cores (taskset -c), the order
# swapped every round so neither always runs first.
#
#   tools/compare_peer.sh [--build DIR] [--rounds N] [--warmup S] [--seconds S] [--quality Q]
#                         [--cpus LIST] --peer PATH --peer-args "ARGS"
#
#   --rounds N    interleaved rounds, 6 by default; figures are the min/median over them
#   --warmup S    seconds after the first swap that are not counted (10)
#   --seconds S   seconds counted (10)
#   --quality Q   Steelfall's quality: low, medium or high (high)
#   --cpus LIST   the cores of the pinned runs (0,1)
#   --peer PATH   the peer's launcher
#   --peer-args A the peer's arguments, split at blanks (a scene with ten fighters, its frame
#                 cap and vertical sync off, sound off)
#
# Steelfall: the window fixture's play scene, ten fighters (tests/window/content), run with
# --frames so its loop is not capped and each frame advances the game by 1/60 s.
# Needs: Xvfb, a C compiler, taskset, python3, and the peer; this script installs nothing. The
# machine's other load shows in the figures: note it beside them.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$here/build/dev"
rounds=6
warmup=10
seconds=10
quality=high
cpus=0,1
peer=""
peer_line=""
while [[ $# -gt 0 ]]; do
  case "$1" in
    --build) build="$2"; shift 2 ;;
    --rounds) rounds="$2"; shift 2 ;;
    --warmup) warmup="$2"; shift 2 ;;
    --seconds) seconds="$2"; shift 2 ;;
    --quality) quality="$2"; shift 2 ;;
    --cpus) cpus="$2"; shift 2 ;;
    --peer) peer="$2"; shift 2 ;;
    --peer-args) peer_line="$2"; shift 2 ;;
    -h|--help) sed -n '2,27p' "$0"; exit 0 ;;
    *) echo "compare_peer: unknown option $1" >&2; exit 2 ;;
  esac
done
fail() { echo "compare_peer: $*" >&2; exit 2; }
[[ "$rounds" =~ ^[0-9]+$ && "$rounds" -gt 0 ]] || fail "--rounds needs a whole number above 0"
[[ "$warmup" =~ ^[0-9]+([.][0-9]+)?$ ]] || fail "--warmup needs a number of seconds"
[[ "$seconds" =~ ^[0-9]+([.][0-9]+)?$ && "$seconds" != 0 ]] || fail "--seconds needs a number of seconds above 0"
[[ "$quality" =~ ^(low|medium|high)$ ]] || fail "--quality is low, medium or high"
[[ "$cpus" =~ ^[0-9,-]+$ ]] || fail "--cpus needs a core list, e.g. 0,1"

steelfall="$build/steelfall"
[[ -x "$steelfall" ]] || fail "no $steelfall; build it first (cmake --preset dev && cmake --build --preset dev)"
[[ -n "$peer" ]] || fail "--peer PATH is needed: the peer game's launcher"
[[ -x "$peer" ]] || peer="$(command -v "$peer" || true)"
[[ -n "$peer" && -x "$peer" ]] || fail "the peer's launcher is not an executable program"
for tool in Xvfb cc taskset python3 timeout; do
  command -v "$tool" >/dev/null || fail "needs $tool on PATH"
done

work="$(mktemp -d)"
xvfb=""
cleanup() {
  [[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
cc -O2 -shared -fPIC -o "$work/swap_clock.so" "$here/bench/swap_clock.c" -ldl ||
  fail "bench/swap_clock.c did not compile"

# One X server for every run, so both games draw into the same session.
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
for ((i = 0; i < 100; ++i)); do [[ -s "$work/display" ]] && break; sleep 0.1; done
display="$(tr -d '[:space:]' <"$work/display")"
[[ -n "$display" ]] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$display" LIBGL_ALWAYS_SOFTWARE=1 ALSOFT_DRIVERS=null

read -r -a peer_args <<<"$peer_line"
steelfall_args=(--content "$here/tests/window/content" --scene Play --size 1280x720 --frames 100000000
                --quality "$quality" --data-dir "$work/data")

# run NAME PINNED: one timed run; appends "NAME PINNED <report>" to the figures.
run() {
  local name="$1" pinned="$2" cmd
  if [[ "$name" == steelfall ]]; then cmd=("$steelfall" "${steelfall_args[@]}")
  else cmd=(env HOME="$work/peer-home" "$peer" "${peer_args[@]}"); fi
  [[ "$pinned" == pinned ]] && cmd=(taskset -c "$cpus" "${cmd[@]}")
  mkdir -p "$work/peer-home"
  rm -f "$work/report.txt"
  local status=0
  SWAPCLOCK_OUT="$work/report.txt" SWAPCLOCK_WARMUP_S="$warmup" SWAPCLOCK_MEASURE_S="$seconds" \
    SWAPCLOCK_START_NS="$(date +%s%N)" LD_PRELOAD="$work/swap_clock.so" \
    timeout "$(python3 -c "print($warmup + $seconds + 120)")" "${cmd[@]}" >"$work/$name.log" 2>&1 || status=$?
  if [[ ! -s "$work/report.txt" ]]; then
    echo "compare_peer: the $name run ($pinned) ended (exit $status) before its report; its log ends:" >&2
    tail -n 20 "$work/$name.log" >&2
    exit 1
  fi
  echo "$name $pinned $(cat "$work/report.txt")" >>"$work/figures.txt"
  echo "  $name ($pinned): $(cat "$work/report.txt")" >&2
}

echo "compare_peer: $rounds rounds, ${warmup}s warm-up and ${seconds}s counted per run; load now: $(cut -d' ' -f1-3 /proc/loadavg)" >&2
for ((r = 1; r <= rounds; ++r)); do
  echo "round $r" >&2
  order=(steelfall peer)
  (( r % 2 == 0 )) && order=(peer steelfall)
  for pinned in all pinned; do
    for name in "${order[@]}"; do run "$name" "$pinned"; done
  done
done

renderer="$(grep -m1 '^GL_RENDERER:' "$work/peer.log" | sed 's/^GL_RENDERER: //' || true)"
python3 - "$work/figures.txt" "$quality" "$cpus" "$rounds" "${renderer:-unknown GL}" "$(cut -d' ' -f1-3 /proc/loadavg)" <<'PY'
import statistics, sys
path, quality, cpus, rounds, renderer, load = sys.argv[1:]
runs = {}
for line in open(path):
    name, pinned, *pairs = line.split()
    fig = {pairs[i]: float(pairs[i + 1]) for i in range(0, len(pairs), 2)}
    runs.setdefault((name, pinned), []).append(fig)

def col(name, pinned, key):
    return [f[key] for f in runs[(name, pinned)]]

def low_mid(xs): return f"{min(xs):.1f}/{statistics.median(xs):.1f}"
def mid_high(xs): return f"{statistics.median(xs):.2f}/{max(xs):.2f}"
def verdict(ok): return "ok" if ok else "MISSED"

print(f"1280x720 under Xvfb on {renderer}, {rounds} interleaved rounds, load average {load} at the end")
print(f"Steelfall: play scene, ten fighters, \"{quality}\";  peer: the given launcher and arguments")
print(f"{'':24}{'fps min/median':>16}{'p99 ms median/max':>20}{'cpu ms/frame median':>22}")
for pinned, label in (("all", "all cores"), ("pinned", f"cores {cpus}")):
    for name, title in (("steelfall", "Steelfall"), ("peer", "Peer")):
        cpu = statistics.median(col(name, pinned, 'cpu_ms'))
        print(f"{title + ', ' + label:24}{low_mid(col(name, pinned, 'fps')):>16}{mid_high(col(name, pinned, 'p99_ms')):>20}{cpu:>22.2f}")
for pinned, label in (("all", "all cores"), ("pinned", f"cores {cpus}")):
    ratio = statistics.median(col("steelfall", pinned, "fps")) / statistics.median(col("peer", pinned, "fps"))
    print(f"median fps ratio, {label}: {ratio:.2f}x   (target 2x: {verdict(ratio >= 2)})")
p99 = statistics.median(col("steelfall", "all", "p99_ms"))
print(f"Steelfall p99 frame time, all cores: {p99:.2f} ms median   (target 10: {verdict(p99 <= 10)})")
first = col("steelfall", "all", "first_ms") + col("steelfall", "pinned", "first_ms")
peak = col("steelfall", "all", "peak_mb") + col("steelfall", "pinned", "peak_mb")
print(f"Steelfall launch to first frame: {statistics.median(first):.0f} ms median, {max(first):.0f} max   (target 400: {verdict(max(first) <= 400)})")
print(f"Steelfall peak resident: {statistics.median(peak):.0f} MB median, {max(peak):.0f} max   (target 200: {verdict(max(peak) <= 200)})")
pf = col("peer", "all", "first_ms"); pm = col("peer", "all", "peak_mb")
print(f"Peer for reference: first frame {statistics.median(pf):.0f} ms, peak resident {statistics.median(pm):.0f} MB (medians)")
PY
