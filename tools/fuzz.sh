#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time from its seed corpus.
# FUZZ_SECONDS sets the time per target (default 30).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
seconds=${FUZZ_SECONDS:-30}
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSIRAVOX_FUZZ=ON -DSIRAVOX_BUILD_TESTS=OFF >/dev/null
targets=(fuzz_numbers:platform/fuzz/corpus/numbers fuzz_keyfilter:platform/fuzz/corpus/keyfilter
         fuzz_analysis:surface/fuzz/corpus/analysis fuzz_lensfile:judge/fuzz/corpus/lensfile
         fuzz_zmx:files/fuzz/corpus/zmx fuzz_seq:files/fuzz/corpus/seq fuzz_trace:judge/fuzz/corpus/trace)
cmake --build build-fuzz --target "${targets[@]%%:*}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0
for t in "${targets[@]}"; do
  name=${t%%:*}
  mkdir -p "$work/$name"
  cp -r "${t#*:}/." "$work/$name/"
  exe=$(find build-fuzz -name "$name" -type f -perm -u+x | head -1)
  # The design readers meet long tokens (a glass name of megabytes) as well.
  long=()
  case $name in fuzz_zmx | fuzz_seq | fuzz_trace) long=(-max_len=1048576) ;; esac
  echo "== $name ($seconds s)"
  if (cd "$work" && "$OLDPWD/$exe" -seed=1 -max_total_time="$seconds" -rss_limit_mb=4096 -timeout=20 "${long[@]}" \
        -print_final_stats=1 "$work/$name" 2>"$work/$name.log"); then
    grep -E '^stat::number_of_executed_units' "$work/$name.log" || true
    passed=$((passed + 1))
  else
    tail -40 "$work/$name.log"
    failed=$((failed + 1))
  fi
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
