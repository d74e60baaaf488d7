#!/usr/bin/env bash
# Set-up (if needed), build and start the game. Extra arguments go to steelfall (e.g. --fullscreen).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh release
exec build/release/steelfall "$@"
