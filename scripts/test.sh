#!/usr/bin/env bash
# Builds and runs every test: once as released, once with AddressSanitizer and
# UndefinedBehaviorSanitizer (any report fails the run); runs each fuzz target
# for 20 s; then builds the Debian package, installs it, runs it and removes
# it again (unless the package is installed already: the user's installation
# is left as it is).
#   --release-only  only the release build, its tests and the package (the
#                   second release's pass in CI)
set -euo pipefail

release_only=no
case "${1:-}" in
  "") ;;
  --release-only) release_only=yes ;;
  *) echo "Usage: scripts/test.sh [--release-only]" >&2; exit 2 ;;
esac

top="$(cd "$(dirname "$0")/.." && pwd)"
export QT_QPA_PLATFORM=offscreen

echo "== build and test"
"$top/scripts/setup.sh" build -DTOOLBOX_WARNINGS_AS_ERRORS=ON
ctest --test-dir "$top/build" --output-on-failure

if [ "$release_only" = no ]; then
  echo "== build and test with AddressSanitizer and UndefinedBehaviorSanitizer"
  BUILD_TYPE=Debug "$top/scripts/setup.sh" build-sanitize -DTOOLBOX_SANITIZE=ON -DTOOLBOX_WARNINGS_AS_ERRORS=ON
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir "$top/build-sanitize" --output-on-failure

  # 20 s a target keeps the seven within CI's time on two cores; run
  # tests/fuzz/run.sh with more seconds to search longer.
  echo "== fuzz targets, 20 s each, with AddressSanitizer and UndefinedBehaviorSanitizer"
  bash "$top/tests/fuzz/run.sh" 20
fi

echo "== Debian package: build, install, run, remove"
# Packs the release build above. The package holds exactly the programs, their
# desktop entries and icons: no factory or device image file.
package_dir="$top/build/package"
rm -rf "$package_dir"
cpack --config "$top/build/CPackConfig.cmake" -B "$package_dir" >/dev/null
package=("$package_dir"/satellite-toolbox_*.deb)
expected="./usr/bin/Kp7ToolBox
./usr/bin/Tv3ToolBox
./usr/bin/toolbox
./usr/bin/toolbox-workbook-reader
./usr/share/applications/Kp7ToolBox.desktop
./usr/share/applications/Tv3ToolBox.desktop
./usr/share/icons/hicolor/scalable/apps/kp7toolbox.svg
./usr/share/icons/hicolor/scalable/apps/tv3toolbox.svg"
if ! diff <(echo "$expected") <(dpkg-deb --fsys-tarfile "${package[0]}" | tar -t | grep -v '/$' | LC_ALL=C sort); then
  echo "The package's files differ from the expected ones (< expected, > packed)" >&2
  exit 1
fi
echo "${package[0]##*/} depends on: $(dpkg-deb -f "${package[0]}" Depends)"

# Installing needs root (or sudo); the install is removed again whatever happens.
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="$(command -v sudo || true)"
if dpkg-query -W -f='${Status}' satellite-toolbox 2>/dev/null | grep -q "install ok installed"; then
  echo "Skipped installing the package: satellite-toolbox is installed on this machine, and is left as it is."
elif [ "$(id -u)" -ne 0 ] && [ -z "$sudo" ]; then
  echo "Skipped installing the package: that needs root or sudo."
else
  trap '$sudo apt-get remove -y -qq satellite-toolbox >/dev/null' EXIT
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --reinstall "${package[0]}" >/dev/null
  for file in $expected; do
    test -f "${file#.}" || { echo "Not installed: ${file#.}" >&2; exit 1; }
  done
  shown="$(/usr/bin/toolbox --version)"
  echo "/usr/bin/toolbox --version: $shown"
  if ! grep -qF "$(dpkg-deb -f "${package[0]}" Version)" <<<"$shown"; then
    echo "toolbox --version does not show the package's version" >&2
    exit 1
  fi
  $sudo apt-get remove -y -qq satellite-toolbox >/dev/null
  trap - EXIT
  for program in Tv3ToolBox Kp7ToolBox toolbox; do
    test ! -e "/usr/bin/$program" || { echo "Removing the package left /usr/bin/$program" >&2; exit 1; }
  done
  echo "Installed, ran and removed again."
fi
