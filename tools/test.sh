#!/usr/bin/env bash
# Set-up (if needed), build and run every test: unit tests, scenarios and the window's screenshot
# tests (under Xvfb when there is no display). Ends with ctest's summary line.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh dev
jobs=$(nproc 2>/dev/null || echo 2)
# CI adds a short fuzz pass of every target (README has the long one), then, from the same clang
# build with AddressSanitizer and UBSan, the unit tests but the window's and the scenarios.
if [ -n "${CI:-}" ]; then
  tools/fuzz.sh 15
  cmake --build --preset fuzz
  ctest --preset sanitized -j "$jobs"
fi
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  exec xvfb-run -a -s "-screen 0 3840x2160x24" ctest --preset dev -j "$jobs"
fi
exec ctest --preset dev -j "$jobs"
