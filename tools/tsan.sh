#!/usr/bin/env bash
# The judging core's tests and siravox-analyse --report --jobs 4, with and without --iso-sheets,
# built with ThreadSanitizer. Qt is not instrumented: the judging threads use no Qt object (the
# files are read, and the results written, on the calling thread), and the ISO sheets' threads
# draw with Qt only one at a time, under our own lock, so the sanitizer sees every hand-over.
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
sheets=$(mktemp -d)
trap 'rm -f "$out"; rm -rf "$sheets"' EXIT
status=0
QT_QPA_PLATFORM=offscreen build-tsan/app/siravox-analyse --report --jobs 4 --iso-sheets "$sheets" examples/*.siravox \
  app/cli/tests/*.seq app/cli/tests/*.ZMX app/cli/tests/*.json >"$out" 2>"$sheets/stderr" || status=$?
if [ "$status" -ne 0 ] && [ "$status" -ne 2 ]; then
  echo "siravox-analyse --iso-sheets under ThreadSanitizer: status $status"
  cat "$sheets/stderr"
  exit 1
fi
echo "tsan: $(find "$sheets" -name '*.pdf' | wc -l) ISO sheets drawn on 4 threads, no report"
