#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what building and testing need (Debian 12 or 13) and builds into the
# folder given (default: build); the programs land in its bin/. Quiet when
# everything is already there and built once.
set -euo pipefail

build_dir="${1:-build}"
shift || true
top="$(cd "$(dirname "$0")/.." && pwd)"

packages=(build-essential cmake qt6-base-dev qt6-serialport-dev libgl-dev libgtest-dev libfreexl-dev)
# The finder's .xlsx and .ods reader (liborcus, found with pkg-config), and
# libgsf for the formula results of an .xls.
packages+=(pkgconf liborcus-dev libgsf-1-dev)
# The Debian package (dpkg-shlibdeps, file) and the window screenshots (Xvfb,
# xwininfo, xdotool, import).
packages+=(dpkg-dev file xvfb xauth x11-utils xdotool imagemagick)
# Plans from satellites: the DVB library (its pkg-config file wants libudev),
# the .xlsx writer, and the transponder tables (the package recommends them).
packages+=(libdvbv5-dev libudev-dev libxlsxwriter-dev dtv-scan-tables)
# The package: toolbox's manual page made from its --help (help2man), and its
# checks (lintian, appstreamcli).
packages+=(help2man lintian appstream)
# The fuzz targets: clang with libFuzzer and the sanitizers' runtime.
# libclang-rt-dev follows the release's default clang (14 on Debian 12, 19 on
# 13), so no version is written here.
packages+=(clang libclang-rt-dev)
# The package's time stamps come from the last commit.
packages+=(git)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The build's output is shown only when it fails; a first build says what
# it is doing, as it takes a while.
if [ ! -f "$top/$build_dir/CMakeCache.txt" ]; then
  echo "Building into $build_dir/ (the first build takes about 5 minutes on two cores)..."
fi
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
if ! { cmake -S "$top" -B "$top/$build_dir" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" "$@" &&
       cmake --build "$top/$build_dir" -j "$(nproc)"; } >"$log" 2>&1; then
  cat "$log"
  echo "Build failed in $build_dir" >&2
  exit 1
fi
