#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds and runs every test: once as released, once with AddressSanitizer and
# UndefinedBehaviorSanitizer (any report fails the run); runs each fuzz target
# for 20 s; then builds the Debian package twice (a second build folder,
# build-again/, must give the same bytes), checks it with lintian and
# appstreamcli, installs it, runs it and removes it again (unless the package
# is installed already: the user's installation is left as it is).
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

echo "== Debian package: build it twice, check it, install, run, remove"
# Packs the release build above. The package holds exactly the programs, the
# workbook reader in the helpers' folder, the manual pages, the completion,
# the desktop entries, icons and AppStream metadata, and the copyright and
# changelog: no factory or device image file.
package="$(bash "$top/scripts/package.sh" build | tail -n 1)"
# A second build folder of the same commit gives the same bytes (a whole
# build more: the release-only pass leaves it out).
if [ "$release_only" = no ]; then
  again="$(bash "$top/scripts/package.sh" build-again | tail -n 1)"
  if ! cmp "$package" "$again"; then
    echo "Two builds of the package differ: $package and $again (diffoscope shows how)" >&2
    exit 1
  fi
  echo "${package##*/}: the same bytes from two build folders"
fi
name=satellite-toolbox
expected="./usr/bin/Kp7ToolBox
./usr/bin/Tv3ToolBox
./usr/bin/toolbox
./usr/libexec/$name/toolbox-workbook-reader
./usr/share/applications/Kp7ToolBox.desktop
./usr/share/applications/Tv3ToolBox.desktop
./usr/share/bash-completion/completions/toolbox
./usr/share/doc/$name/changelog.Debian.gz
./usr/share/doc/$name/copyright
./usr/share/icons/hicolor/scalable/apps/kp7toolbox.svg
./usr/share/icons/hicolor/scalable/apps/tv3toolbox.svg
./usr/share/man/man1/Kp7ToolBox.1.gz
./usr/share/man/man1/Tv3ToolBox.1.gz
./usr/share/man/man1/toolbox.1.gz
./usr/share/metainfo/io.github.satellite_toolbox.Kp7ToolBox.metainfo.xml
./usr/share/metainfo/io.github.satellite_toolbox.Tv3ToolBox.metainfo.xml"
if ! diff <(echo "$expected") <(dpkg-deb --fsys-tarfile "$package" | tar -t | grep -v '/$' | LC_ALL=C sort); then
  echo "The package's files differ from the expected ones (< expected, > packed)" >&2
  exit 1
fi
echo "${package##*/} depends on: $(dpkg-deb -f "$package" Depends)"
# Debian's checker: no error and no warning.
lintian --fail-on error,warning "$package"
echo "lintian: no error, no warning"
unpacked="$(mktemp -d)"
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$package" "$unpacked"
appstreamcli validate --no-net "$unpacked"/usr/share/metainfo/*.metainfo.xml
test -f "$top/LICENSE" || { echo "LICENSE is missing" >&2; exit 1; }
# toolbox's manual page holds each command that `toolbox --help` lists, with
# that command's --help, and the exit statuses.
listed="$("$top/build/bin/toolbox" --help | sed -n '/^Commands:/,/^$/p' | grep -c '^  [a-z]')"
page="$(zcat "$unpacked/usr/share/man/man1/toolbox.1.gz")"
if [ "$(grep -c '^\.SS toolbox ' <<<"$page")" -ne "$listed" ] || ! grep -q '^\.SH "EXIT STATUS"' <<<"$page"; then
  echo "toolbox's manual page lacks commands of toolbox --help ($listed) or the exit statuses" >&2
  exit 1
fi
echo "Manual pages for each program; toolbox's with its $listed commands and the exit statuses"

# Installing needs root (or sudo); the install is removed again whatever happens.
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="$(command -v sudo || true)"
if dpkg-query -W -f='${Status}' satellite-toolbox 2>/dev/null | grep -q "install ok installed"; then
  echo "Skipped installing the package: satellite-toolbox is installed on this machine, and is left as it is."
elif [ "$(id -u)" -ne 0 ] && [ -z "$sudo" ]; then
  echo "Skipped installing the package: that needs root or sudo."
else
  trap 'rm -rf "$unpacked"; $sudo apt-get remove -y -qq satellite-toolbox >/dev/null' EXIT
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --reinstall "$package" >/dev/null
  for file in $expected; do
    test -f "${file#.}" || { echo "Not installed: ${file#.}" >&2; exit 1; }
  done
  shown="$(/usr/bin/toolbox --version)"
  echo "/usr/bin/toolbox --version: $shown"
  upstream="$(dpkg-deb -f "$package" Version)"
  if ! grep -qF "${upstream%%-*}" <<<"$shown"; then
    echo "toolbox --version does not show the package's version" >&2
    exit 1
  fi
  # The installed tools start the workbook reader from the helpers' folder.
  /usr/bin/toolbox finder check "$top/samples/Plan.xls" >/dev/null
  echo "/usr/bin/toolbox finder check samples/Plan.xls: read by /usr/libexec/$name/toolbox-workbook-reader"
  $sudo apt-get remove -y -qq satellite-toolbox >/dev/null
  trap 'rm -rf "$unpacked"' EXIT
  for program in Tv3ToolBox Kp7ToolBox toolbox; do
    test ! -e "/usr/bin/$program" || { echo "Removing the package left /usr/bin/$program" >&2; exit 1; }
  done
  echo "Installed, ran and removed again."
fi
