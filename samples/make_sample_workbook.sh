#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the finder's sample workbook Plan.xls from Plan.csv beside this script
# with LibreOffice (sheet "Sheet1"). Run it again after changing the CSV.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# LibreOffice names the sheet after the CSV file.
cp "$here/Plan.csv" "$work/Sheet1.csv"
soffice -env:UserInstallation="file://$work/profile" --headless \
  --infilter="CSV:44,34,76,1,,1033" --convert-to xls --outdir "$work" "$work/Sheet1.csv" >/dev/null 2>&1
mv "$work/Sheet1.xls" "$here/Plan.xls"
