#!/usr/bin/env bash
# Builds the [MS-NRBF] and word list tests (nrbf_tests, wordlist_tests) with AddressSanitizer
# and UndefinedBehaviorSanitizer in a separate build directory configured with
# -DWG_SANITIZE=ON, and runs them. Only those two targets (and what they link) are built.
#
# usage: run_sanitized.sh [SOURCE_DIR [BUILD_DIR [extra cmake arguments...]]]
#   SOURCE_DIR  the top-level CMake project (default: the repository root)
#   BUILD_DIR   the sanitized build directory (default: SOURCE_DIR/build-nrbf-sanitized);
#               reused between runs, so a second run only rebuilds what changed
# Registered as the CTest test "nrbf_sanitized" (label "slow") by tests/platform/nrbf.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
src=${1:-$(cd "$here/../../.." && pwd)}
build=${2:-$src/build-nrbf-sanitized}
if [ $# -ge 2 ]; then shift 2; else shift $#; fi

generator=()
if [ ! -f "$build/CMakeCache.txt" ] && command -v ninja >/dev/null 2>&1; then generator=(-G Ninja); fi
jobs=$(nproc 2>/dev/null || echo 2)

echo "== configuring $build (WG_SANITIZE=ON)"
# -O1 -g1: about half the build time of -O2 -g, line numbers still in the reports.
cmake -S "$src" -B "$build" "${generator[@]}" -DWG_SANITIZE=ON -DWG_FUZZ=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1" "$@" >/dev/null
echo "== building nrbf_tests wordlist_tests"
cmake --build "$build" --target nrbf_tests wordlist_tests --parallel "$jobs"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
status=0
for test in nrbf_tests wordlist_tests; do
  exe=$(find "$build" -type f -name "$test" -perm -u+x | head -n 1)
  if [ -z "$exe" ]; then
    echo "== $test: not found under $build" >&2
    exit 1
  fi
  echo "== running $exe"
  "$exe" --gtest_brief=1 || status=1
done
exit $status
