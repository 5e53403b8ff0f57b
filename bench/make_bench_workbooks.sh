#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the import benchmark's workbooks with LibreOffice: a full finder plan
# (a title row and 301 entries, the most the plan holds) as Plan301.xls,
# Plan301.xlsx and Plan301.ods beside this script.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

{
  echo "NO.,Longitude,W/E,Name,Freq,H/V,SR,LO"
  for entry in $(seq 1 301); do
    echo "$entry,$((entry % 180)).$((entry % 10)),E,SAT $entry,$((10700 + entry * 7)),H,27500,9750"
  done
} >"$work/Sheet1.csv"
for workbook in xls xlsx ods; do
  soffice -env:UserInstallation="file://$work/profile" --headless \
    --infilter="CSV:44,34,76,1,,1033" --convert-to "$workbook" --outdir "$work" "$work/Sheet1.csv" >/dev/null 2>&1
  mv "$work/Sheet1.$workbook" "$here/Plan301.$workbook"
done
