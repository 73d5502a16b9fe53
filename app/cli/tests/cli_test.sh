#!/usr/bin/env bash
# End-to-end cases of siravox-analyse: output, profile, exit status and error lines.
set -u
cli=$1
dir=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0

check() {  # name, expected status, pattern in the output (stdout for 0, stderr otherwise), command...
  local name=$1 status=$2 pattern=$3
  shift 3
  "$@" >"$work/out" 2>"$work/err"
  local got=$?
  local text
  if [ "$status" -eq 0 ]; then text=$(cat "$work/out"); else text=$(cat "$work/err"); fi
  if [ "$got" -eq "$status" ] && grep -qE -- "$pattern" <<<"$text"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAIL: $name (status $got)"; cat "$work/out" "$work/err"
  fi
}

check "sphere from a file" 0 '"final_angle_shown": 11.5,.*"inflection": false, "inflection_height": null' \
  "$cli" "$dir/sphere.json"
check "rim sag read back exactly" 0 '"rim_sag": 1.0102051443364382' "$cli" "$dir/sphere.json"
check "notes and thickness" 0 '"notes": \[\]' "$cli" "$dir/sphere.json"
check "standard input" 0 '"right": null' bash -c "echo '{\"LensSize\":20,\"LensForm\":1,\"Thickness\":1.5,\"Left\":{\"Radius\":50,\"K\":0}}' | \"$cli\" -"
check "edge note" 0 '"notes": \["edge_thickness"\]' bash -c "echo '{\"LensSize\":20,\"LensForm\":1,\"Thickness\":1.5,\"Left\":{\"Radius\":50,\"K\":0}}' | \"$cli\" -"
check "profile file" 0 '"moves"' "$cli" --profile "$work/profile.csv" "$dir/sphere.json"
if head -1 "$work/profile.csv" | grep -q '^side,n,Y,Z$' && grep -q '^right,1,' "$work/profile.csv"; then
  passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: profile contents"; fi
check "malformed JSON" 2 '^siravox-analyse: JSON として読めません' bash -c "echo '{\"LensSize\": 20,' | \"$cli\" -"
check "missing field" 2 '^siravox-analyse: Thickness がありません$' bash -c "echo '{\"LensSize\":20,\"LensForm\":0}' | \"$cli\" -"
check "text that is no number" 2 'Left.K は数値ではありません' bash -c "echo '{\"LensSize\":20,\"LensForm\":0,\"Thickness\":5,\"Left\":{\"Radius\":50,\"K\":\"1,5\"},\"Right\":{\"Radius\":50,\"K\":0}}' | \"$cli\" -"
check "out of range" 2 '　レンズの大きさは１０から１００の間です' bash -c "echo '{\"LensSize\":9,\"LensForm\":0,\"Thickness\":5,\"Left\":{\"Radius\":50,\"K\":0},\"Right\":{\"Radius\":50,\"K\":0}}' | \"$cli\" -"
check "negative rim sag" 2 'Sag量は０以上になるようにして下さい' bash -c "echo '{\"LensSize\":20,\"LensForm\":0,\"Thickness\":5,\"Left\":{\"Radius\":50,\"K\":0,\"A\":[-20],\"E\":[2]},\"Right\":{\"Radius\":50,\"K\":0}}' | \"$cli\" -"
check "missing file" 2 'を開けません' "$cli" "$work/none.json"
check "no arguments" 2 '^siravox-analyse: usage' "$cli"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
