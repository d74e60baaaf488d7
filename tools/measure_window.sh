#!/usr/bin/env bash
# Times the real window on a fixture level (10 fighters, particles, HUD) and prints the figures:
# frames per second, the 99th-percentile frame time, the time from start to the first frame and
# the peak resident memory. Runs under Xvfb with Mesa's software OpenGL when there is no display.
#
#   tools/measure_window.sh [--build DIR] [--frames N] [--size WxH] [--scene NAME]
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$here/build/dev"
frames=600
size=1280x720
scene=Play
while [[ $# -gt 0 ]]; do
  case "$1" in
    --build) build="$2"; shift 2 ;;
    --frames) frames="$2"; shift 2 ;;
    --size) size="$2"; shift 2 ;;
    --scene) scene="$2"; shift 2 ;;
    -h|--help) sed -n '2,6p' "$0"; exit 0 ;;
    *) echo "measure_window: unknown option $1" >&2; exit 2 ;;
  esac
done
[[ "$frames" =~ ^[0-9]+$ && "$frames" -gt 0 ]] || { echo "measure_window: --frames needs a whole number above 0" >&2; exit 2; }
[[ "$size" =~ ^[0-9]+x[0-9]+$ ]] || { echo "measure_window: --size needs WxH, e.g. 1280x720" >&2; exit 2; }
exe="$build/steelfall"
[[ -x "$exe" ]] || { echo "measure_window: no $exe; build it first (cmake --preset dev && cmake --build --preset dev)" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
run=("$exe" --content "$here/tests/window/content" --scene "$scene" --size "$size" --frames "$frames"
     --screenshot "$work/last.png" --data-dir "$work/data")
export LIBGL_ALWAYS_SOFTWARE="${LIBGL_ALWAYS_SOFTWARE:-1}" ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
if [[ -z "${DISPLAY:-}" ]]; then
  command -v xvfb-run >/dev/null || { echo "measure_window: no DISPLAY and no xvfb-run (apt-get install xvfb)" >&2; exit 2; }
  run=(xvfb-run -a -s "-screen 0 ${size}x24 -nolisten tcp" "${run[@]}")
fi

status=0
"${run[@]}" >"$work/out.txt" 2>&1 || status=$?
line="$(grep -E '^window: [0-9]+ frames' "$work/out.txt" | tail -n 1 || true)"
if [[ $status -ne 0 || -z "$line" ]]; then
  echo "measure_window: the run failed (exit $status):" >&2
  cat "$work/out.txt" >&2
  exit 1
fi
# window: N frames, F fps, p99 P ms, first frame S ms after start, peak M MB resident
read -r fps p99 start rss < <(sed -E 's/.* ([0-9.]+) fps, p99 ([0-9.]+) ms, first frame ([0-9.]+) ms after start, peak ([0-9.]+) MB.*/\1 \2 \3 \4/' <<<"$line")
renderer="$(grep -E '^window: .*(llvmpipe|Mesa|OpenGL)' "$work/out.txt" | head -n 1 | sed 's/^window: //' || true)"
printf 'scene %s at %s, %s frames%s\n' "$scene" "$size" "$frames" "${renderer:+ on $renderer}"
printf 'fps                %s   (target 60)\n' "$fps"
printf 'p99 frame time     %s ms\n' "$p99"
printf 'start to 1st frame %s ms   (target < 400)\n' "$start"
printf 'peak resident      %s MB   (target < 200)\n' "$rss"
