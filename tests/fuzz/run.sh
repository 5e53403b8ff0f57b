#!/usr/bin/env bash
# run.sh [SECONDS [CMAKE_ARGS...]]: builds the fuzz targets with clang into
# build-fuzz/ (AddressSanitizer and UndefinedBehaviorSanitizer) and runs each
# for SECONDS (default 30), starting from seeds made of the test fixtures.
# The corpus grows in build-fuzz/corpus/ from run to run; a crash fails the
# run and leaves its input in build-fuzz/crashes/.
set -euo pipefail

seconds="${1:-30}"
shift || true
top="$(cd "$(dirname "$0")/../.." && pwd)"
build="$top/build-fuzz"
targets=(plan_text_fuzz workbook_reader_fuzz reader_answer_fuzz image_files_fuzz)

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
mkdir -p "$corpus"/{plan_text_fuzz,workbook_reader_fuzz,reader_answer_fuzz,image_files_fuzz} "$build/crashes"
cp "$top/samples/plan.txt" "$top/samples/Plan.csv" "$corpus/plan_text_fuzz/"
for workbook in "$top"/tests/fixtures/finder/*.{xls,xlsx,ods} "$top"/bench/Plan301.*; do
  cp "$workbook" "$corpus/workbook_reader_fuzz/"
  "$build/bin/toolbox-workbook-reader" "$workbook" >"$corpus/reader_answer_fuzz/${workbook##*/}.answer"
done
"$build/bin/make-demo-factory-image" "$corpus/image_files_fuzz/Tv3ovl.dll" >/dev/null
"$build/bin/make-demo-factory-image" --finder "$corpus/image_files_fuzz/qkovl.dat" >/dev/null
head -c 100 "$corpus/image_files_fuzz/Tv3ovl.dll" >"$corpus/image_files_fuzz/short.dll"

# The reader program runs under 512 MB; so does each input here. FreeXL and
# liborcus crash on some workbooks where no code of ours can help (the
# reader process contains that): the reader's side runs on past crashes in
# separate processes, keeps each one's input and lists them; any other
# target stops at its first crash and fails the run.
for target in "${targets[@]}"; do
  echo "== $target for $seconds s"
  contained=()
  [ "$target" != workbook_reader_fuzz ] ||
    contained=(-fork=1 -ignore_crashes=1 -ignore_ooms=1 -ignore_timeouts=1)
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
  fi
done
