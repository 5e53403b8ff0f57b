#!/usr/bin/env bash
# Builds and runs every test: once as released, once with AddressSanitizer and
# UndefinedBehaviorSanitizer (any report fails the run).
set -euo pipefail

top="$(cd "$(dirname "$0")/.." && pwd)"
export QT_QPA_PLATFORM=offscreen

echo "== build and test"
"$top/scripts/setup.sh" build
ctest --test-dir "$top/build" --output-on-failure

echo "== build and test with AddressSanitizer and UndefinedBehaviorSanitizer"
BUILD_TYPE=Debug "$top/scripts/setup.sh" build-sanitize -DTOOLBOX_SANITIZE=ON
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$top/build-sanitize" --output-on-failure
