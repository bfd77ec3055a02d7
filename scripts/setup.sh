#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks, then configures and builds into build/.
# apt-get runs only when a package is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(build-essential cmake ninja-build lld pkg-config libgtest-dev libgmock-dev libbenchmark-dev
          libboost-dev libboost-serialization-dev libsdl2-dev libx11-dev libgl-dev libpng-dev libjpeg-dev
          zlib1g-dev libogg-dev libvorbis-dev libmpg123-dev libmp3lame-dev xvfb xauth xdotool x11-apps x11-utils)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi

BUILD_TYPE="${QM_BUILD_TYPE:-RelWithDebInfo}"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="$BUILD_TYPE" ${QM_CMAKE_ARGS:-}
# QM_SETUP_TARGETS (space-separated) builds only those targets.
# shellcheck disable=SC2086
cmake --build build -j "$(nproc)" ${QM_SETUP_TARGETS:+--target $QM_SETUP_TARGETS}
