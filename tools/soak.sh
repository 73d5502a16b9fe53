#!/usr/bin/env bash
# The random user under AddressSanitizer and UndefinedBehaviorSanitizer: SEEDS seeds of ACTIONS
# actions each, run in parallel on the machine's cores. Ends with one line
# "soak: A actions, R actions/s, F failures"; exit status 0 only without failures.
#   tools/soak.sh [SEEDS] [ACTIONS] [FIRST_SEED]
# SOAK_SECONDS=T stops each seed after T seconds of actions (a time box for long soaks).
set -euo pipefail
cd "$(dirname "$0")/.."
seeds=${1:-8}
actions=${2:-20000}
first=${3:-1}
tools/setup.sh
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSIRAVOX_SANITIZE=ON >/dev/null
cmake --build build-asan --target monkey >"${TMPDIR:-/tmp}/soak-build.log" 2>&1 || { tail -30 "${TMPDIR:-/tmp}/soak-build.log"; exit 2; }
export QT_QPA_PLATFORM=offscreen LC_ALL=C
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# The store is saved after most actions: keep it in memory where the machine allows.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
started=$(date +%s.%N)
seq "$first" $((first + seeds - 1)) | xargs -P "$(nproc)" -I{} \
  sh -c 'build-asan/app/monkey --seed {} --actions "$1" --seconds "$3" >"$2/{}.log" 2>&1; echo $? >"$2/{}.rc"' \
  _ "$actions" "$logs" "${SOAK_SECONDS:-0}"
ended=$(date +%s.%N)
total=0
failures=0
for rc in "$logs"/*.rc; do
  log=${rc%.rc}.log
  done_now=$(sed -n 's/^monkey: seed [0-9]*, \([0-9]*\) actions.*/\1/p' "$log")
  if [ "$(cat "$rc")" != 0 ] || [ -z "$done_now" ]; then
    failures=$((failures + 1))
    echo "== $(basename "$log")"; tail -60 "$log"
    done_now=$(sed -n 's/^monkey: seed [0-9]* failed at action \([0-9]*\):.*/\1/p' "$log")
  fi
  total=$((total + ${done_now:-0}))
done
rate=$(awk -v a="$total" -v s="$started" -v e="$ended" 'BEGIN { printf "%.0f", a / (e - s) }')
echo "soak: $total actions, $rate actions/s, $failures failures"
[ "$failures" -eq 0 ]
