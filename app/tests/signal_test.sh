#!/usr/bin/env bash
# Told to stop (SIGTERM) while it waits at its first question, the program saves every input and ends.
set -u
siravox=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work" QT_QPA_PLATFORM=offscreen
"$siravox" >/dev/null 2>&1 &
pid=$!
for _ in $(seq 50); do
  sleep 0.1
  [ -e "$work/.started" ] && break
  # The first load creates the store's folder: the program is up and waiting.
  [ -d "$work/Velduna" ] && { touch "$work/.started"; sleep 0.5; break; }
done
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
store="$work/Velduna/Siravox.ini"
if [ "$status" -eq 0 ] && [ -f "$store" ] && [ "$(grep -c '=' "$store")" -ge 104 ] && grep -q '^LensSeido=0.05$' "$store"; then
  echo "1 passed, 0 failed"
  exit 0
fi
echo "FAIL: status $status"; cat "$store" 2>/dev/null | head -5
echo "0 passed, 1 failed"
exit 1
