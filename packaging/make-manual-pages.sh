#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the manual pages, compressed as Debian installs them (gzip -9n: no
# name, no time stamp), into OUT_DIR:
#
#   make-manual-pages.sh TOOLBOX OUT_DIR
#
# toolbox.1 is made from the program's own help, so that the page and --help
# cannot drift: help2man over `toolbox --help`, with a section holding every
# command's --help (the commands as `toolbox --help` lists them). The window
# programs' pages are written by hand (packaging/man/). help2man dates the
# page from SOURCE_DATE_EPOCH when it is set.
set -euo pipefail

toolbox="$1"
out="$2"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# roff of preformatted text: backslashes escaped, no line taken for a request.
preformatted() {
  echo ".nf"
  sed -e 's/\\/\\e/g' -e "s/^\([.']\)/\\\\\&\1/"
  echo ".fi"
}

{
  echo "[NAME]"
  echo "toolbox \\- send channel plans to satellite meters and finders, check and make them"
  echo "[COMMANDS]"
  # "  meter restore    send the factory image ..." and "  ports  list ...".
  "$toolbox" --help | sed -n '/^Commands:/,/^$/p' | awk 'NF && $1 != "Commands:" {
      if ($1 == "ports") print "ports"; else print $1 " " $2 }' |
    while read -r command; do
      echo ".SS toolbox $command"
      # The exit statuses are the same for every command: one section says them.
      # shellcheck disable=SC2086
      "$toolbox" $command --help | sed '/^Exit status:/,$d' | preformatted
    done
} >"$work/commands.h2m"

help2man --no-info --section=1 --include="$work/commands.h2m" --output="$work/toolbox.1" "$toolbox"
# The help's "Exit status:" is a section of its own in a manual page.
sed -i 's/^\.SS "Exit status:"$/.SH "EXIT STATUS"/' "$work/toolbox.1"
for page in "$work/toolbox.1" "$here/man/Tv3ToolBox.1" "$here/man/Kp7ToolBox.1"; do
  gzip -9n -c "$page" >"$out/${page##*/}.gz"
done
