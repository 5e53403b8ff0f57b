#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the README's pictures of both windows, docs/screenshots/meter.png and
# finder.png: runs each program on a virtual X display (Xvfb) from a temporary
# folder that holds a copy of it and the demo's synthetic image file, and saves
# its window. docs/screenshots/editor.png is the meter's plan editor on
# screenshot-plan.txt beside this script (the sample plan with a first row
# made to be questioned: 11494 MHz on the high band's oscillator), loaded
# with "Load File" (xdotool presses the button and types the file's name).
#
#   bash packaging/make-screenshots.sh [BUILD_DIR]
#
# BUILD_DIR (default: build) is the project's build folder made by
# scripts/setup.sh, which also installs Xvfb, xwininfo, xdotool and ImageMagick.
set -euo pipefail

top="$(cd "$(dirname "$0")/.." && pwd)"
build="$top/${1:-build}"

for program in bin/Tv3ToolBox bin/Kp7ToolBox bin/make-demo-factory-image; do
  if [ ! -x "$build/$program" ]; then
    echo "$build/$program is missing: build first (bash scripts/setup.sh ${1:-build})" >&2
    exit 1
  fi
done

# The rest runs on a display of its own, whatever DISPLAY the caller has, so
# that every run draws the same pictures.
if [ -z "${SCREENSHOTS_ON_XVFB:-}" ]; then
  exec env SCREENSHOTS_ON_XVFB=1 xvfb-run --auto-servernum \
    --server-args="-screen 0 1280x1024x24" bash "$0" "$@"
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Qt wants a private runtime folder, which a shell without a desktop lacks.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="$work/runtime"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
fi
cp "$build/bin/Tv3ToolBox" "$build/bin/Kp7ToolBox" "$work/"
"$build/bin/make-demo-factory-image" "$work/Tv3ovl.dll" >/dev/null
"$build/bin/make-demo-factory-image" --finder "$work/qkovl.dat" >/dev/null
cp "$top/packaging/screenshot-plan.txt" "$work/plan.txt"

# windowOf CAPTION: the id of the window with that caption, once it shows
# (up to 10 s); fails when none does.
windowOf() {
  local window
  for _ in $(seq 100); do
    # import itself would wait for a click when no window has the caption.
    if window="$(xwininfo -name "$1" 2>/dev/null | awk '/Window id:/ {print $4}')" && [ -n "$window" ]; then
      echo "$window"
      return 0
    fi
    sleep 0.1
  done
  echo "no window \"$1\" within 10 s" >&2
  return 1
}

# save WINDOW PNG: the window as it is painted now (without the time stamps
# ImageMagick would add, so that an unchanged window gives the same file).
save() {
  sleep 1
  import -window "$1" -strip -define png:exclude-chunks=date,time "$2"
  echo "Saved ${2#"$top"/}"
}

# shoot PROGRAM CAPTION PNG: starts the program and saves its window.
shoot() {
  local program="$1" caption="$2" png="$3" window
  (cd "$work" && QT_QPA_PLATFORM=xcb exec "./$program") &
  local pid=$!
  if window="$(windowOf "$caption")"; then
    save "$window" "$png"
  fi
  kill "$pid"
  wait "$pid" || true
  [ -n "$window" ]
}

# shootEditor PNG: the meter tool loads plan.txt through "Load File" (the
# button's centre, in pixels, from its designed place) and the editor is saved.
shootEditor() {
  local png="$1" window dialog editor
  (cd "$work" && QT_QPA_PLATFORM=xcb exec ./Tv3ToolBox) &
  local pid=$!
  if window="$(windowOf "Satellite Meter V2.0")"; then
    sleep 1
    xdotool mousemove --window "$window" 121 108 click 1
    if dialog="$(windowOf "Open plan")"; then
      sleep 1
      xdotool windowfocus --sync "$dialog" type --delay 20 "$work/plan.txt"
      xdotool key --window "$dialog" Return
      if editor="$(windowOf "Plan")"; then
        save "$editor" "$png"
      fi
    fi
  fi
  kill "$pid"
  wait "$pid" || true
  [ -n "${editor:-}" ]
}

mkdir -p "$top/docs/screenshots"
shoot Tv3ToolBox "Satellite Meter V2.0" "$top/docs/screenshots/meter.png"
shoot Kp7ToolBox "Satellite Finder" "$top/docs/screenshots/finder.png"
shootEditor "$top/docs/screenshots/editor.png"
