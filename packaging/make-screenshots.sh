#!/usr/bin/env bash
# Makes the README's pictures of both windows, docs/screenshots/meter.png and
# finder.png: runs each program on a virtual X display (Xvfb) from a temporary
# folder that holds a copy of it and the demo's synthetic image file, and saves
# its window.
#
#   bash packaging/make-screenshots.sh [BUILD_DIR]
#
# BUILD_DIR (default: build) is the project's build folder made by
# scripts/setup.sh, which also installs Xvfb, xwininfo and ImageMagick.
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

# shoot PROGRAM CAPTION PNG: starts the program, waits up to 10 s for its
# window, gives it a moment to paint and saves the window (without the time
# stamps ImageMagick would add, so that an unchanged window gives the same file).
shoot() {
  local program="$1" caption="$2" png="$3"
  (cd "$work" && QT_QPA_PLATFORM=xcb exec "./$program") &
  local pid=$!
  for _ in $(seq 100); do
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "$program ended before showing its window" >&2
      return 1
    fi
    # import itself would wait for a click when no window has the caption.
    if window="$(xwininfo -name "$caption" 2>/dev/null | awk '/Window id:/ {print $4}')" && [ -n "$window" ]; then
      sleep 1
      import -window "$window" -strip -define png:exclude-chunks=date,time "$png"
      kill "$pid"
      wait "$pid" || true
      echo "Saved ${png#"$top"/}"
      return 0
    fi
    sleep 0.1
  done
  kill "$pid"
  echo "$program showed no window \"$caption\" within 10 s" >&2
  return 1
}

mkdir -p "$top/docs/screenshots"
shoot Tv3ToolBox "Satellite Meter V2.0" "$top/docs/screenshots/meter.png"
shoot Kp7ToolBox "Satellite Finder" "$top/docs/screenshots/finder.png"
