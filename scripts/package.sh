#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package for the Debian release this machine runs and
# prints the package's path as its last line:
#
#   bash scripts/package.sh [BUILD_DIR]
#
# BUILD_DIR (default: build) is a release build folder as scripts/setup.sh
# makes it; it is built (or brought up to date) first, so that an existing
# build folder, such as the one scripts/test.sh makes, is only packed. The
# package is version 1.1.0-1~deb12 on Debian 12, 1.1.0-1~deb13 on Debian 13,
# and depends on the libraries as the release names them (dpkg-shlibdeps).
#
# Two runs on one commit give the same bytes, in any build folder: the
# programs hold no folder's path (see CMakeLists.txt), every time stamp is
# SOURCE_DATE_EPOCH (default: the last commit's time), and the files are
# packed in a fixed order with fixed owners.
set -euo pipefail

build_dir="${1:-build}"
top="$(cd "$(dirname "$0")/.." && pwd)"
build="$top/$build_dir"
# (setup.sh installs git on a fresh machine)
"$top/scripts/setup.sh" "$build_dir" >&2

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH="$(git -C "$top" log -1 --format=%ct)" ||
    { echo "$top is no git checkout: set SOURCE_DATE_EPOCH to the sources' time" >&2; exit 1; }
fi
export SOURCE_DATE_EPOCH

# shellcheck source=/dev/null
. /etc/os-release
upstream="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
version="$upstream-1~deb${VERSION_ID%%.*}"
architecture="$(dpkg --print-architecture)"
name=satellite-toolbox

# The files as installed into /usr, stripped.
root="$build/package-root"
rm -rf "$root"
DESTDIR="$root" cmake --install "$build" --prefix /usr --strip >/dev/null
doc="$root/usr/share/doc/$name"
mkdir -p "$doc"
cp "$top/packaging/debian/copyright" "$doc/copyright"
# The newest entry names this release's version and code name.
sed "1s/^$name ([^)]*) [a-z]*;/$name ($version) ${VERSION_CODENAME:-unstable};/" \
  "$top/packaging/debian/changelog" | gzip -9n >"$doc/changelog.Debian.gz"

# The control files: the libraries the programs link as this release names
# them (dpkg-shlibdeps wants a debian/control to run beside), the checksums.
mkdir -p "$root/DEBIAN" "$build/package-shlibs/debian"
printf 'Source: %s\n\nPackage: %s\nArchitecture: any\n' "$name" "$name" >"$build/package-shlibs/debian/control"
programs=("$root"/usr/bin/* "$root"/usr/libexec/"$name"/*)
depends="$(cd "$build/package-shlibs" && dpkg-shlibdeps -O "${programs[@]/#/-e}" | sed -n 's/^shlibs:Depends=//p')"
installed_size="$(du -s -k --apparent-size "$root/usr" | cut -f1)"
sed -e "s/@VERSION@/$version/" -e "s/@ARCHITECTURE@/$architecture/" -e "s/@INSTALLED_SIZE@/$installed_size/" \
  -e "s/@DEPENDS@/$depends/" "$top/packaging/debian/control.in" >"$root/DEBIAN/control"
(cd "$root" && find usr -type f -print0 | LC_ALL=C sort -z | xargs -0 md5sum) >"$root/DEBIAN/md5sums"

# Modes and time stamps that do not depend on the umask or the build's time.
find "$root" -type d -exec chmod 0755 {} +
find "$root" -type f -perm /111 -exec chmod 0755 {} +
find "$root" -type f ! -perm /111 -exec chmod 0644 {} +
find "$root" -exec touch --no-dereference --date="@$SOURCE_DATE_EPOCH" {} +

package="$build/${name}_${version}_${architecture}.deb"
rm -f "$build"/"${name}"_*.deb
dpkg-deb --root-owner-group -Zxz --build "$root" "$package" >&2
echo "$package"
