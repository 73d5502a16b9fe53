#!/usr/bin/env bash
# The judging core's tests and siravox-analyse --report --jobs 4 built with ThreadSanitizer.
# Qt is not instrumented: the judging threads use no Qt object (the files are read, and the
# results written, on the calling thread), so only our own code runs on several threads here.
# The screens' judging thread is left out: it hands results to Qt, whose atomics an
# uninstrumented Qt hides from the sanitizer, and would be reported falsely.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSIRAVOX_TSAN=ON >/dev/null
cmake --build build-tsan --target judge_core_test siravox-analyse
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}
build-tsan/judge/judge_core_test --gtest_brief=1
designs=(examples/*.siravox app/cli/tests/*.seq app/cli/tests/*.ZMX app/cli/tests/*.json files/fuzz/corpus/zmx/*.zmx
         files/fuzz/corpus/seq/*.seq)
out=$(mktemp)
trap 'rm -f "$out"' EXIT
status=0
build-tsan/app/siravox-analyse --report --jobs 4 "${designs[@]}" >"$out" || status=$?
# Status 2 only says that some file could not be read; a sanitizer report exits otherwise.
if [ "$status" -ne 0 ] && [ "$status" -ne 2 ]; then
  echo "siravox-analyse --report under ThreadSanitizer: status $status"
  exit 1
fi
echo "tsan: $(wc -l <"$out") elements judged on 4 threads, no report"
