#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on a clean, minimal Debian of the release given, as a new
# user's machine would be: scripts/test-in-chroot.sh SUITE [COMMAND...]
#   SUITE    bookworm (Debian 12) or trixie (Debian 13)
#   COMMAND  run from the project folder inside (default: bash scripts/test.sh)
# The release's minimal system is made once with debootstrap and then only
# read: each run lays a fresh writable layer over it (overlayfs), clones the
# committed project into it (what is not committed is not tested), runs the
# command as root and throws the layer away. Downloaded packages are kept
# beside the base so that a second run does not fetch them again.
# Needs root, debootstrap and git. TOOLBOX_CHROOT_CACHE moves the bases
# (default /var/cache/satellite-toolbox/chroots).
set -euo pipefail

suite="${1:-}"
case "$suite" in
  bookworm|trixie) shift ;;
  *) echo "Usage: scripts/test-in-chroot.sh bookworm|trixie [COMMAND...]" >&2; exit 2 ;;
esac
[ $# -gt 0 ] || set -- bash scripts/test.sh
[ "$(id -u)" -eq 0 ] || { echo "test-in-chroot.sh makes and enters a chroot: run it as root" >&2; exit 2; }

top="$(cd "$(dirname "$0")/.." && pwd)"
cache="${TOOLBOX_CHROOT_CACHE:-/var/cache/satellite-toolbox/chroots}"
mirror="http://deb.debian.org/debian"
base="$cache/$suite"
packages="$cache/$suite-apt-archives"

if ! command -v debootstrap >/dev/null; then
  echo "Installing debootstrap"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap >/dev/null
fi

if [ ! -d "$base" ]; then
  echo "Making the minimal $suite system in $base (once; about 2 minutes)"
  mkdir -p "$cache"
  rm -rf "$base.partial"
  debootstrap --variant=minbase "$suite" "$base.partial" "$mirror" >"$cache/$suite.log" 2>&1 ||
    { tail -n 20 "$cache/$suite.log" >&2; echo "debootstrap $suite failed" >&2; exit 1; }
  mv "$base.partial" "$base"
fi
mkdir -p "$packages/partial"

run="$(mktemp -d "$cache/run-$suite.XXXXXX")"
root="$run/root"
mounted=()
cleanup() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount -l "${mounted[i]}" 2>/dev/null || true
  done
  rm -rf "$run"
}
trap cleanup EXIT
mkdir -p "$run/upper" "$run/work" "$root"
mount -t overlay overlay -o "lowerdir=$base,upperdir=$run/upper,workdir=$run/work" "$root"
mounted+=("$root")
mount -t proc proc "$root/proc"; mounted+=("$root/proc")
mount -t sysfs sysfs "$root/sys"; mounted+=("$root/sys")
# The tests talk to the simulator over pseudo-terminals: the chroot needs a
# devpts of its own.
mount -t tmpfs -o mode=755 dev "$root/dev"; mounted+=("$root/dev")
for device in null zero full random urandom tty; do
  touch "$root/dev/$device"
  mount --bind "/dev/$device" "$root/dev/$device"; mounted+=("$root/dev/$device")
done
mkdir -p "$root/dev/pts" "$root/dev/shm"
mount -t devpts -o newinstance,ptmxmode=0666 devpts "$root/dev/pts"; mounted+=("$root/dev/pts")
ln -s pts/ptmx "$root/dev/ptmx"
ln -s /proc/self/fd "$root/dev/fd"
ln -s /proc/self/fd/0 "$root/dev/stdin"
ln -s /proc/self/fd/1 "$root/dev/stdout"
ln -s /proc/self/fd/2 "$root/dev/stderr"
mount -t tmpfs tmpfs "$root/dev/shm"; mounted+=("$root/dev/shm")
mount --bind "$packages" "$root/var/cache/apt/archives"; mounted+=("$root/var/cache/apt/archives")
cp /etc/resolv.conf "$root/etc/resolv.conf"

git clone --quiet "$top" "$root/project"
echo "== $suite: $(cat "$root/etc/debian_version"), project at $(git -C "$top" log -1 --format=%h)"
chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  bash -c 'cd /project && "$@"' bash "$@"
