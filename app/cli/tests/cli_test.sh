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
check "missing file" 2 '/none.json: 開けません$' "$cli" "$work/none.json"
check "no arguments" 2 '^siravox-analyse: usage' "$cli"

sheetlens='{"LensSize":20,"LensForm":0,"Thickness":5,"Koujiku":"120","Left":{"Radius":50,"K":0},"Right":{"Radius":50,"K":0},"Customer":{"Syamei":"試験商事"},"Glass":{"Maker":"SCHOTT","Name":"N-BK7"}}'
for ext in png pdf svg; do
  check "sheet as $ext" 0 '"moves"' bash -c "echo '$sheetlens' | \"$cli\" --sheet \"$work/sheet.$ext\" --magnification 4 -"
done
if [ "$(head -c 8 "$work/sheet.png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ]; then
  passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: sheet.png is no PNG"; fi
if head -c 5 "$work/sheet.pdf" | grep -q '%PDF-'; then
  passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: sheet.pdf is no PDF"; fi
if grep -q '>Ｒ１側<' "$work/sheet.svg" && grep -q '>試験商事<' "$work/sheet.svg" && grep -q '>120<' "$work/sheet.svg" \
   && grep -q '>1.517<' "$work/sheet.svg" && grep -q '>64.2<' "$work/sheet.svg"; then
  passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: sheet.svg texts"; fi
check "sheet of unknown kind" 2 '^siravox-analyse: .*\.bmp: 図面は' bash -c "echo '$sheetlens' | \"$cli\" --sheet \"$work/sheet.bmp\" -"
check "sheet not writable" 2 'に書き込めません$' bash -c "echo '$sheetlens' | \"$cli\" --sheet \"$work/none/sheet.png\" -"
if [ ! -e "$work/sheet.bmp" ] && [ ! -e "$work/none" ]; then
  passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: a refused sheet left a file"; fi
check "bad magnification" 2 'magnification' "$cli" --sheet "$work/x.png" --magnification abc "$dir/sphere.json"

check "glass list" 0 '"maker": "SCHOTT", "name": "N-BK7HTi", "nd": 1.5168' "$cli" --glass bk7
check "glass list empty" 0 '^\[\]$' "$cli" --glass zzzz
glasslens='{"LensSize":20,"LensForm":0,"Thickness":5,"Left":{"Radius":50,"K":0},"Right":{"Radius":50,"K":0},"Glass":{"Maker":"ＨＯＹＡ","Name":"BSC7","Vd":"60.0"}}'
check "glass filled from the catalogue" 0 '"moves"' bash -c "echo '$glasslens' | \"$cli\" --sheet \"$work/glass.svg\" -"
if grep -q '>1.517<' "$work/glass.svg" && grep -q '>60.0<' "$work/glass.svg" && ! grep -q '>64.2<' "$work/glass.svg"; then
  passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: catalogue fill on the sheet"; fi
unknown='{"LensSize":20,"LensForm":0,"Thickness":5,"Left":{"Radius":50,"K":0},"Right":{"Radius":50,"K":0},"Glass":{"Maker":"SCHOTT","Name":"XYZ"}}'
check "unknown glass keeps the placeholders" 0 '"moves"' bash -c "echo '$unknown' | \"$cli\" --sheet \"$work/unknown.svg\" -"
if [ "$(grep -c '>&quot;  &quot;<' "$work/unknown.svg")" -eq 2 ]; then
  passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: placeholders for an unknown glass"; fi

# What only the command itself meets: files, folders and sizes.
check "a folder as the lens file" 2 '^siravox-analyse: .*: フォルダーです$' "$cli" "$work"
check "an unwritable profile" 2 '^siravox-analyse: .*/none/p.csv に書き込めません$' "$cli" --profile "$work/none/p.csv" "$dir/sphere.json"
[ ! -e "$work/none" ] && passed=$((passed + 1)) || { failed=$((failed + 1)); echo "FAIL: profile left behind"; }
check "100 MB on standard input" 2 '^siravox-analyse: 入力が大きすぎます' bash -c "head -c 104857600 /dev/zero | tr '\\0' ' ' | \"$cli\" -"
if [ "$(wc -l <"$work/err")" -eq 1 ]; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: more than one line"; fi

# Lens files: the example, the round trip through --to-json, misspelt members, the file's magnification.
example="$dir/../../../examples/meniscus.siravox"
check "the example lens file" 0 '"right": \{' "$cli" "$example"
check "to-json of the example" 0 '^  "Format": "siravox-lens",$' "$cli" --to-json "$example"
"$cli" --to-json "$example" >"$work/again.siravox"
if cmp -s <("$cli" "$example") <("$cli" "$work/again.siravox") && cmp -s "$work/again.siravox" <("$cli" --to-json "$work/again.siravox"); then
  passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: --to-json round trip"; fi
check "to-json keeps numbers exact" 0 '"Thickness": 0.12345678901234568$' bash -c "echo '{\"Thickness\": 0.1234567890123456789}' | \"$cli\" --to-json -"
check "a misspelt member" 2 '^siravox-analyse: 「Yukokei」は知らない項目です（Yukoukei？）$' bash -c "echo '{\"Yukokei\": 18}' | \"$cli\" -"
check "a newer version" 2 '新しい版のレンズファイルです（版 2）$' bash -c "echo '{\"Version\": 2}' | \"$cli\" --to-json -"
maglens='{"LensSize":20,"LensForm":1,"Thickness":5,"Left":{"Radius":50},"Magnification":"abc"}'
check "the file's magnification is used" 2 '^siravox-analyse: Magnification: 「abc」' bash -c "echo '$maglens' | \"$cli\" --sheet \"$work/m.png\" -"
check "the option wins over the file" 0 '"moves"' bash -c "echo '$maglens' | \"$cli\" --sheet \"$work/m.png\" --magnification 4 -"
check "magnification 0 is the default scale" 0 '"moves"' "$cli" --sheet "$work/zero.svg" --magnification 0 "$dir/sphere.json"
"$cli" --sheet "$work/three.svg" --magnification 3 "$dir/sphere.json" >/dev/null
if cmp -s "$work/zero.svg" "$work/three.svg"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: magnification 0"; fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
