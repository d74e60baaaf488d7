#!/usr/bin/env bash
# Times the real window and prints the figures. By default the fixture level (10 fighters,
# particles, HUD): frames per second, the 99th-percentile frame time, the time from start to the
# first frame and the peak resident memory. Runs under Xvfb with Mesa's software OpenGL when there
# is no display. With --runs N each figure is the min/median of N fresh processes.
#
#   tools/measure_window.sh [--build DIR] [--frames N] [--size WxH] [--scene NAME] [--quality Q]
#                           [--runs N] [--cpus LIST] [--load]
#
#   --scene Play        the fixture level, 10 fighters (default)
#   --scene Fighters64  the same level with 64 fighters (bench/content, bench/make_fighters_scene.py)
#   --scene MainMenu    the main menu over its live background scene (the game's own content)
#   --load              the main menu's frame time, then its load of GamePlay2 in the same window:
#                       the load's slowest frame, up to the first second of play, and the frame
#                       that replaced the scene and first drew it (steelfall_bench)
#   --cpus LIST         pin to these cores (taskset -c LIST), e.g. 0,1
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$here/build/dev"
frames=600
size=1280x720
scene=Play
quality=high
runs=1
cpus=""
load=0
while [[ $# -gt 0 ]]; do
  case "$1" in
    --build) build="$2"; shift 2 ;;
    --frames) frames="$2"; shift 2 ;;
    --size) size="$2"; shift 2 ;;
    --scene) scene="$2"; shift 2 ;;
    --quality) quality="$2"; shift 2 ;;
    --runs) runs="$2"; shift 2 ;;
    --cpus) cpus="$2"; shift 2 ;;
    --load) load=1; shift ;;
    -h|--help) sed -n '2,16p' "$0"; exit 0 ;;
    *) echo "measure_window: unknown option $1" >&2; exit 2 ;;
  esac
done
[[ "$frames" =~ ^[0-9]+$ && "$frames" -gt 0 ]] || { echo "measure_window: --frames needs a whole number above 0" >&2; exit 2; }
[[ "$runs" =~ ^[0-9]+$ && "$runs" -gt 0 ]] || { echo "measure_window: --runs needs a whole number above 0" >&2; exit 2; }
[[ "$size" =~ ^[0-9]+x[0-9]+$ ]] || { echo "measure_window: --size needs WxH, e.g. 1280x720" >&2; exit 2; }
[[ "$quality" =~ ^(low|medium|high)$ ]] || { echo "measure_window: --quality is low, medium or high" >&2; exit 2; }
[[ -z "$cpus" || "$cpus" =~ ^[0-9,-]+$ ]] || { echo "measure_window: --cpus needs a core list, e.g. 0,1" >&2; exit 2; }
exe="$build/steelfall"
[[ $load -eq 1 ]] && exe="$build/bench/steelfall_bench"
[[ -x "$exe" ]] || { echo "measure_window: no $exe; build it first (cmake --preset dev && cmake --build --preset dev)" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
if [[ $load -eq 1 ]]; then
  run=("$exe" --benchmark_filter='^BM_WindowMenuToGamePlay2/' --benchmark_format=json --benchmark_out="$work/bench.json")
else
  # The fixture content first, then the 64-fighter scene; the game's own content behind both.
  run=("$exe" --content "$here/tests/window/content" --content "$here/bench/content" --scene "$scene"
       --size "$size" --frames "$frames" --quality "$quality" --screenshot "$work/last.png" --data-dir "$work/data")
fi
[[ -n "$cpus" ]] && run=(taskset -c "$cpus" "${run[@]}")
export LIBGL_ALWAYS_SOFTWARE="${LIBGL_ALWAYS_SOFTWARE:-1}" ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
if [[ -z "${DISPLAY:-}" ]]; then
  command -v xvfb-run >/dev/null || { echo "measure_window: no DISPLAY and no xvfb-run (apt-get install xvfb)" >&2; exit 2; }
  run=(xvfb-run -a -s "-screen 0 ${size}x24 -nolisten tcp" "${run[@]}")
fi

# One run; prints its figures as one line of numbers (the names are in `columns`).
one_run() {
  local status=0
  "${run[@]}" >"$work/out.txt" 2>&1 || status=$?
  if [[ $load -eq 1 ]]; then
    if [[ $status -ne 0 ]] || ! grep -q '"load_slowest_frame_ms"' "$work/bench.json" 2>/dev/null; then
      echo "measure_window: the run failed (exit $status):" >&2
      cat "$work/out.txt" >&2
      return 1
    fi
    python3 - "$work/bench.json" <<'PY'
import json, sys
b = next(b for b in json.load(open(sys.argv[1]))["benchmarks"] if "load_slowest_frame_ms" in b)
print(b["p50_us"] / 1000, b["p99_us"] / 1000, b["load_ms"], b["load_slowest_frame_ms"], b["load_switch_frame_ms"])
PY
    return 0
  fi
  local line
  line="$(grep -E '^window: [0-9]+ frames' "$work/out.txt" | tail -n 1 || true)"
  if [[ $status -ne 0 || -z "$line" ]]; then
    echo "measure_window: the run failed (exit $status):" >&2
    cat "$work/out.txt" >&2
    return 1
  fi
  # window: N frames, F fps, p99 P ms, first frame S ms after start, peak M MB resident
  sed -E 's/.* ([0-9.]+) fps, p99 ([0-9.]+) ms, first frame ([0-9.]+) ms after start, peak ([0-9.]+) MB.*/\1 \2 \3 \4/' <<<"$line"
}

for ((i = 0; i < runs; ++i)); do one_run >>"$work/figures.txt"; done
# min/median of each column over the runs
summary() {
  python3 - "$work/figures.txt" "$1" <<'PY'
import statistics, sys
rows = [list(map(float, l.split())) for l in open(sys.argv[1]) if l.strip()]
col = [r[int(sys.argv[2])] for r in rows]
print(f"{col[0]:.1f}" if len(col) == 1 else f"{min(col):.1f}/{statistics.median(col):.1f} (min/median of {len(col)})")
PY
}
pinned="${cpus:+, pinned to cores $cpus}"
if [[ $load -eq 1 ]]; then
  printf 'MainMenu then GamePlay2 at 1280x720%s\n' "$pinned"
  printf 'menu p50 frame      %s ms\n' "$(summary 0)"
  printf 'menu p99 frame      %s ms   (target 8)\n' "$(summary 1)"
  printf 'load to first play  %s ms\n' "$(summary 2)"
  printf 'slowest load frame  %s ms   (target 100)\n' "$(summary 3)"
  printf 'scene-switch frame  %s ms\n' "$(summary 4)"
  exit 0
fi
renderer="$(grep -E '^window: .*(llvmpipe|Mesa|OpenGL)' "$work/out.txt" | head -n 1 | sed 's/^window: //' || true)"
printf 'scene %s at %s on "%s", %s frames%s%s\n' "$scene" "$size" "$quality" "$frames" "${renderer:+ on $renderer}" "$pinned"
printf 'fps                %s   (target 60)\n' "$(summary 0)"
printf 'p99 frame time     %s ms\n' "$(summary 1)"
printf 'start to 1st frame %s ms   (target < 400)\n' "$(summary 2)"
printf 'peak resident      %s MB   (target < 200)\n' "$(summary 3)"
