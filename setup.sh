#!/usr/bin/env bash
# Shared set-up for ./run and ./test: install what is missing, configure, build.
# Arguments: the targets to build (default: everything). JOBS: parallel build jobs
# (default: every core). BUILD_DIR, BUILD_TYPE: the build folder and its type.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

PACKAGES=(cmake g++ make pkg-config qt6-base-dev libtag1-dev libgtest-dev libgmock-dev
          libbenchmark-dev fonts-dejavu-core desktop-file-utils shared-mime-info dpkg-dev
          libqt6svg6)
# ./test also makes real input with the tools of other programs (encoders, taggers, players)
# and checks the Debian package with lintian.
if [ -n "${LW_TEST_TOOLS:-}" ]; then PACKAGES+=(ffmpeg kid3-cli mpd mpc lintian); fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y "${missing[@]}"
fi

BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} >/dev/null
JOBS=${JOBS:-$(nproc)}
if [ $# -gt 0 ]; then
  cmake --build "$BUILD_DIR" -j"$JOBS" --target "$@"
else
  cmake --build "$BUILD_DIR" -j"$JOBS"
fi
