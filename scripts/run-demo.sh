#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Try a tool without hardware: `run-demo.sh` (the meter tool) or
# `run-demo.sh finder`. Builds it, lays out a demo folder with a copy of the
# program, a synthetic image file and a sample plan, starts the device
# simulator on a pseudo-terminal and maps COM1 to it.
#
# The synthetic images live only in the demo folder, never in the build
# output, so that they can never reach a real device by accident.
set -euo pipefail

tool="${1:-meter}"
case "$tool" in
  meter|finder) ;;
  *) echo "usage: $0 [meter|finder]" >&2; exit 2 ;;
esac

top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/scripts/setup.sh" build

demo="$top/demo/$tool"
mkdir -p "$demo"
if [ "$tool" = meter ]; then
  program=Tv3ToolBox
  cp "$top/build/bin/Tv3ToolBox" "$demo/"
  "$top/build/bin/make-demo-factory-image" "$demo/Tv3ovl.dll" >/dev/null
  cp "$top/samples/plan.txt" "$demo/"
  hint="Press \"Load File\", choose plan.txt, then \"Start\" (or \"Restore\" for the synthetic factory image)."
else
  program=Kp7ToolBox
  # The finder starts its workbook reader from beside itself.
  cp "$top/build/bin/Kp7ToolBox" "$top/build/bin/toolbox-workbook-reader" "$demo/"
  "$top/build/bin/make-demo-factory-image" --finder "$demo/qkovl.dat" >/dev/null
  cp "$top/samples/Plan.xls" "$demo/"
  hint="Press \"Download\": it imports Plan.xls, writes Plan.bin, patches qkovl.dat and sends it."
fi

rm -f "$demo/COM1"
"$top/build/bin/devsim" --link "$demo/COM1" --image-out "$demo/received.bin" --report "$demo/report.txt" &
simulator=$!
trap 'kill $simulator 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  [ -e "$demo/COM1" ] && break
  sleep 0.1
done

echo "$program: COM1 is the simulated device. $hint"
echo "What the simulated device received lands in $demo/received.bin, with a report in $demo/report.txt."
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: set DISPLAY (or run under xvfb-run) to see the window." >&2
fi
cd "$demo"
TOOLBOX_COM1="$demo/COM1" "$demo/$program"
