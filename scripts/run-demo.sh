#!/usr/bin/env bash
# Try the meter tool without hardware: builds it, lays out a demo folder with
# a copy of the program and a synthetic factory image file, starts the device
# simulator on a pseudo-terminal and maps COM1 to it.
#
# The synthetic factory image lives only in the demo folder, never in the
# build output, so that it can never reach a real meter by accident.
set -euo pipefail

top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/scripts/setup.sh" build

demo="$top/demo"
mkdir -p "$demo"
cp "$top/build/meter/Tv3ToolBox" "$demo/"
"$top/build/devsim/make-demo-factory-image" "$demo/Tv3ovl.dll"

"$top/build/devsim/devsim" --link "$demo/COM1" --image-out "$demo/received.bin" --report "$demo/report.txt" &
simulator=$!
trap 'kill $simulator 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  [ -e "$demo/COM1" ] && break
  sleep 0.1
done

echo "Meter tool: COM1 is the simulated meter. Press \"Restore\" to send the (synthetic) factory image."
echo "What the simulated meter received lands in $demo/received.bin, with a report in $demo/report.txt."
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: set DISPLAY (or run under xvfb-run) to see the window." >&2
fi
TOOLBOX_COM1="$demo/COM1" "$demo/Tv3ToolBox"
