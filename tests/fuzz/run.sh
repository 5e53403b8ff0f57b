#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# run.sh [SECONDS [CMAKE_ARGS...]]: builds the fuzz targets with clang into
# build-fuzz/ (AddressSanitizer and UndefinedBehaviorSanitizer) and runs each
# for SECONDS (default 30), starting from seeds made of the test fixtures.
# The corpus grows in build-fuzz/corpus/ from run to run; a crash fails the
# run and leaves its input in build-fuzz/crashes/. On the workbook reader's
# side, where the libraries' own crashes are contained by the reader process,
# a crash fails the run when it happens in the project's own code.
set -euo pipefail

seconds="${1:-30}"
shift || true
top="$(cd "$(dirname "$0")/../.." && pwd)"
build="$top/build-fuzz"
targets=(plan_text_fuzz workbook_reader_fuzz reader_answer_fuzz image_files_fuzz image_plan_fuzz
  xls_saved_cells_fuzz ods_table_scan_fuzz xlsx_part_scan_fuzz)

log="$(mktemp)"
trap 'rm -f "$log"' EXIT
if ! { CC=clang CXX=clang++ cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOOLBOX_FUZZ=ON "$@" &&
       cmake --build "$build" -j "$(nproc)" --target "${targets[@]}" toolbox-workbook-reader \
         make-demo-factory-image; } >"$log" 2>&1; then
  cat "$log"
  echo "Building the fuzz targets failed in build-fuzz" >&2
  exit 1
fi

# Seeds: the plans, workbooks and image files the tests and the demo use, and
# the reader's answers to those workbooks.
corpus="$build/corpus"
for target in "${targets[@]}"; do mkdir -p "$corpus/$target"; done
mkdir -p "$build/crashes"
cp "$top/samples/plan.txt" "$top/samples/Plan.csv" "$corpus/plan_text_fuzz/"
for workbook in "$top"/tests/fixtures/finder/*.{xls,xlsx,ods} "$top"/bench/Plan301.*; do
  cp "$workbook" "$corpus/workbook_reader_fuzz/"
  "$build/bin/toolbox-workbook-reader" "$workbook" <"$workbook" >"$corpus/reader_answer_fuzz/${workbook##*/}.answer"
done
"$build/bin/make-demo-factory-image" "$corpus/image_files_fuzz/Tv3ovl.dll" >/dev/null
"$build/bin/make-demo-factory-image" --finder "$corpus/image_files_fuzz/qkovl.dat" >/dev/null
head -c 100 "$corpus/image_files_fuzz/Tv3ovl.dll" >"$corpus/image_files_fuzz/short.dll"
# A kind byte, the count field 00 01 and one record: the meter's (19.2 E
# "SAT A1" 11494 H OFF 27500 9750), then the finder's (19.2 E "TEST" 11778 V
# 27500 9750) for its two kinds.
meter_record='\xC0\x00ESAT A1              \xFF\x00\xE6\x2CH\x6C\x6B\x16\x26'
finder_record='\xC0\x00ETEST                \x00\x00\x02\x2EV\x6C\x6B\x16\x26'
for kind in 0 1; do printf "\\x0$kind\\x00\\x01$meter_record" >"$corpus/image_plan_fuzz/meter$kind"; done
for kind in 2 3; do printf "\\x0$kind\\x00\\x01$finder_record" >"$corpus/image_plan_fuzz/finder$kind"; done
# The project's own parsers: the .xls files (their BIFF8 records lie in them
# whole), the .ods files, and a relationships part.
cp "$top"/tests/fixtures/finder/*.xls "$corpus/xls_saved_cells_fuzz/"
cp "$top"/tests/fixtures/finder/*.ods "$corpus/ods_table_scan_fuzz/"
printf '%s' '<Relationships><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/sheet1.xml"/></Relationships>' \
  >"$corpus/xlsx_part_scan_fuzz/workbook.xml.rels"

# Whether a crash report's first frame outside the sanitizers, the C and C++
# runtime and libFuzzer is the project's own code (the libraries' frames come
# first when they crash, ours when we do).
crashed_in_our_code() {
  awk '
    /runtime error:/ && $1 ~ /(^|\/)(app|cli|finder|link|meter|plan|ui)\/[^:]*\.(cpp|h):/ { found = "ours"; exit }
    /^ *#[0-9]+ 0x[0-9a-f]+/ {
      function_name = $3 == "in" ? $4 : "?"  # a library without symbols shows none
      if (function_name ~ /^(__asan|__interceptor|__sanitizer|__ubsan|__lsan|__libc|__GI_|__pthread|__glibcxx|__cxa|std::|__gnu_cxx::|fuzzer::|operator)/ ||
          function_name ~ /^(abort|raise|gsignal|malloc|calloc|realloc|free|(mem|str)[a-z]*)(\(|$)/)
        next
      found = function_name ~ /^toolbox::/ ? "ours" : "library"
      exit
    }
    END { exit found == "ours" ? 0 : 1 }'
}

# The reader program runs under 512 MB; so does each input here. FreeXL and
# liborcus crash on some workbooks where no code of ours can help (the
# reader process contains that): the reader's side, and the project's scans
# that hand XML to liborcus's parser (they run only in the reader process;
# liborcus 0.17's parser reads past the end of some broken XML), run on past
# crashes in separate processes, keep each one's input and list them; any
# other target stops at its first crash and fails the run.
for target in "${targets[@]}"; do
  echo "== $target for $seconds s"
  contained=()
  case "$target" in
    workbook_reader_fuzz | ods_table_scan_fuzz | xlsx_part_scan_fuzz)
      contained=(-fork=1 -ignore_crashes=1 -ignore_ooms=1 -ignore_timeouts=1) ;;
  esac
  status=0
  ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/bin/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=512 \
    "${contained[@]}" -print_final_stats=1 -artifact_prefix="$build/crashes/$target-" "$corpus/$target" \
    >"$build/$target.log" 2>&1 || status=$?
  if [ "$status" -ne 0 ] && [ ${#contained[@]} -eq 0 ]; then
    tail -n 60 "$build/$target.log"
    echo "$target found a crash: its input is in build-fuzz/crashes/" >&2
    exit 1
  fi
  grep -E '^(#[0-9]+ +DONE|stat::number_of_executed_units|INFO: exiting: .* time: )' "$build/$target.log" || true
  if [ ${#contained[@]} -gt 0 ]; then
    echo "inputs on which the libraries crash (the reader process ends on them):" \
      "$(grep -cE '^==[0-9]+== ?ERROR' "$build/$target.log" || true), kept in build-fuzz/crashes/"
    # Each kept crash is run again: one in the project's own code fails the run.
    for input in "$build/crashes/$target"-crash-* "$build/crashes/$target"-leak-*; do
      [ -e "$input" ] || continue
      report="$(ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "$build/bin/$target" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=512 "$input" 2>&1 || true)"
      if crashed_in_our_code <<<"$report"; then
        echo "$report" | tail -n 60
        echo "$target crashed in the project's own code on $input" >&2
        exit 1
      fi
    done
  fi
done
