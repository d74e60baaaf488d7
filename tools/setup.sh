#!/usr/bin/env bash
# Installs what Steelfall needs to build and test on Debian (apt-get; sudo when not root), then
# configures and builds the given CMake preset (default: dev).
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-dev}"

packages=(build-essential cmake ninja-build pkg-config
          libsdl2-dev libgl-dev libgl1-mesa-dri libopenal-dev libbullet-dev librecast-dev
          libsqlite3-dev nlohmann-json3-dev libglm-dev libstb-dev
          libgtest-dev libgmock-dev libbenchmark-dev glslang-tools
          fonts-dejavu-core fonts-droid-fallback fonts-noto-cjk fonts-symbola libfribidi-dev xvfb xauth python3 xdg-utils
          clang libclang-rt-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
