#!/usr/bin/env bash
# End-to-end cases of siravox-analyse: output, profile, exit status and error lines.
set -u
cli=$1
dir=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
# Debian's Python, where python3-ezdxf is installed, even when another python3 comes first.
py=/usr/bin/python3
[ -x "$py" ] || py=python3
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
check "malformed JSON" 2 '^siravox-analyse: 標準入力: JSON として読めません: オブジェクトが閉じていません（位置 [0-9]+）$' bash -c "echo '{\"LensSize\": 20,' | \"$cli\" -"
check "missing field" 2 '^siravox-analyse: 標準入力: Thickness がありません$' bash -c "echo '{\"LensSize\":20,\"LensForm\":0}' | \"$cli\" -"
check "text that is no number" 2 '^siravox-analyse: 標準入力: 左面 K 「1,5」は数値ではありません$' bash -c "echo '{\"LensSize\":20,\"LensForm\":0,\"Thickness\":5,\"Left\":{\"Radius\":50,\"K\":\"1,5\"},\"Right\":{\"Radius\":50,\"K\":0}}' | \"$cli\" -"
check "out of range" 2 '　レンズの大きさは１０から１００の間です' bash -c "echo '{\"LensSize\":9,\"LensForm\":0,\"Thickness\":5,\"Left\":{\"Radius\":50,\"K\":0},\"Right\":{\"Radius\":50,\"K\":0}}' | \"$cli\" -"
check "negative rim sag" 2 'Sag量は０以上になるようにして下さい' bash -c "echo '{\"LensSize\":20,\"LensForm\":0,\"Thickness\":5,\"Left\":{\"Radius\":50,\"K\":0,\"A\":[-20],\"E\":[2]},\"Right\":{\"Radius\":50,\"K\":0}}' | \"$cli\" -"
check "missing file" 2 '/none.json: ファイルがありません$' "$cli" "$work/none.json"
check "no arguments" 2 '^siravox-analyse: 入力ファイルがありません（使い方は siravox-analyse --help）$' "$cli"
check "help" 0 '^終了状態: ' "$cli" --help
check "short help" 0 '^オプション:$' "$cli" -h
check "version" 0 '^siravox-analyse [0-9]+\.[0-9]+$' "$cli" --version
check "an unknown option is named" 2 '^siravox-analyse: 不明なオプション: --wrong（' "$cli" --wrong "$dir/sphere.json"
check "-x is an option" 2 '^siravox-analyse: 不明なオプション: -x（' "$cli" -x
check "an option without its value" 2 '^siravox-analyse: --sheet には値が必要です（' "$cli" "$dir/sphere.json" --sheet
check "--glass alone" 2 '^siravox-analyse: --glass は他の引数と一緒には使えません（' "$cli" --glass bk7 "$dir/sphere.json"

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
check "sheet not writable" 2 'none/sheet.png に書き込めません（フォルダー .*/none がありません）$' bash -c "echo '$sheetlens' | \"$cli\" --sheet \"$work/none/sheet.png\" -"
if [ ! -e "$work/sheet.bmp" ] && [ ! -e "$work/none" ]; then
  passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: a refused sheet left a file"; fi
check "bad magnification" 2 'magnification' "$cli" --sheet "$work/x.png" --magnification abc "$dir/sphere.json"

check "glass list" 0 '"maker": "SCHOTT", "name": "N-BK7HTi", "nd": 1.5168' "$cli" --glass bk7
check "glass list empty" 0 '^\[\]$' "$cli" --glass zzzz
check "index at the glass's temperature" 0 '^\{"maker": "SCHOTT", "name": "N-BK7", "wavelength_nm": 546.07, "temperature_c": 20, "n": 1.51872217' "$cli" --index N-BK7 546.07
check "index by the .seq name, below zero" 0 '^\{"maker": "OHARA", "name": "S-LAL8", "wavelength_nm": 587.5618, "temperature_c": -10, "n": 1.71' "$cli" --index SLAL8_OHARA 587.5618 -10
check "index of a name two makers have" 2 '^siravox-analyse: 硝材「SF11」は複数のメーカーにあります（SCHOTT、HIKARI）' "$cli" --index SF11 587.6
check "index of an unknown glass" 2 '^siravox-analyse: 硝材「B270」は分散式のカタログにありません$' "$cli" --index B270 587.6
check "index outside the formula's range" 0 '"n": ' "$cli" --index N-BK7 200
grep -q '^siravox-analyse: 波長 200 nm は N-BK7 の分散式の範囲（0.3〜2.5 µm）の外です' "$work/err" && passed=$((passed + 1)) || { failed=$((failed + 1)); echo "FAIL: index range warning"; cat "$work/err"; }
check "index without a wavelength" 2 '^siravox-analyse: --index には硝材名と波長（nm）が必要です' "$cli" --index N-BK7
check "trace: the system first" 0 '^\{"system": \{"efl": 65.0908821131136[0-9]*, "entrance_pupil": \{"diameter": 10, "position": 0\}, "fields": \[\{"type": "angle", "x": 0, "y": 0\}, \{"type": "angle", "x": 0, "y": 5\}\], "wavelengths_nm": \[587.5618\], "aiming": "entrance_pupil"\}\}' "$cli" --trace "$dir/singlet.zmx"
check "trace: a surface a line" 0 '^\{"surface": 2, "traced": 5.46363828931431[0-9]*, "file": 7.5, "mode": "fixed"\}$' "$cli" --trace "$dir/singlet.zmx"
sed 's/GLAS N-BK7/GLAS B270/' "$dir/singlet.zmx" >"$work/b270.zmx"
check "trace: a glass the catalogue lacks" 2 '^siravox-analyse: .*b270.zmx: 面 2 の硝材「B270」は分散式のカタログにありません$' "$cli" --trace "$work/b270.zmx"
sed 's/CURV 0.02/CURV 0.25/' "$dir/singlet.zmx" >"$work/steep.zmx"
check "trace: rays that miss are told" 0 '"surface": 4, "traced": ' "$cli" --trace "$work/steep.zmx"
grep -q '^{"failed_ray": {"surface": 2, "field": 1, "wavelength_nm": 587.5618, "ray": "+y", "reason": "misses"}}$' "$work/err" && passed=$((passed + 1)) || { failed=$((failed + 1)); echo "FAIL: failed rays on standard error"; cat "$work/err"; }
check "trace: a lens file" 2 '^siravox-analyse: --trace は設計ファイル（.zmx、.seq）にだけ使えます$' "$cli" --trace "$dir/sphere.json"
sed 's/WAVM 1 0.5875618 1/WAVM 1 2.6 1/' "$dir/singlet.zmx" >"$work/ir.zmx"
check "trace: a wavelength beyond a glass's formula warns" 0 '"surface": 4, "traced": ' "$cli" --trace "$work/ir.zmx"
grep -q '^siravox-analyse: 面 2 の硝材 N-BK7 の分散式は波長 2600 nm を含みません（式のまま計算しました）$' "$work/err" && passed=$((passed + 1)) || { failed=$((failed + 1)); echo "FAIL: the formula's range warning"; cat "$work/err"; }
printf 'EPD 20\nWL 486.1327 587.5618 656.2725\nYAN 0 3\nSO 0 1e10\nS 0 2\nSTO\nS 80 6 NBK7_SCHOTT\nS -80 40\nSI 0 0\n' >"$work/traced.seq"
check "a design without sizes is judged by its trace" 0 '"lens_size": 22.278, "traced_sizes": true, "form": 0, "verdict": "ok", "reasons": \[\], "remarks": \[\{"key": "traced_sizes", "text": "有効径は光線追跡によります（左面 Ø20.28、右面 Ø20.19）"\}\]' "$cli" --report "$work/traced.seq"
sed 's/^S 80 6 NBK7_SCHOTT$/&\nCIR 9/' "$work/traced.seq" >"$work/cut.seq"
check "a file's aperture under the trace is remarked" 0 '"remarks": \[\{"key": "traced_larger", "text": "面 2 の光線追跡の有効径 Ø20.28 はファイルの Ø18 より大きくなります"\}\]' "$cli" --report "$work/cut.seq"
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
check "an unwritable profile" 2 '^siravox-analyse: .*/none/p.csv に書き込めません（フォルダー .* がありません）$' "$cli" --profile "$work/none/p.csv" "$dir/sphere.json"
[ ! -e "$work/none" ] && passed=$((passed + 1)) || { failed=$((failed + 1)); echo "FAIL: profile left behind"; }
check "100 MB on standard input" 2 '^siravox-analyse: 標準入力: 入力が大きすぎます' bash -c "head -c 104857600 /dev/zero | tr '\\0' ' ' | \"$cli\" -"
if [ "$(wc -l <"$work/err")" -eq 1 ]; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: more than one line"; fi

# Lens files: the example, the round trip through --to-json, misspelt members, the file's magnification.
example="$dir/../../../examples/meniscus.siravox"
check "the example lens file" 0 '"right": \{' "$cli" "$example"
check "to-json of the example" 0 '^  "Format": "siravox-lens",$' "$cli" --to-json "$example"
"$cli" --to-json "$example" >"$work/again.siravox"
if cmp -s <("$cli" "$example") <("$cli" "$work/again.siravox") && cmp -s "$work/again.siravox" <("$cli" --to-json "$work/again.siravox"); then
  passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: --to-json round trip"; fi
check "to-json keeps numbers exact" 0 '"Thickness": 0.12345678901234568$' bash -c "echo '{\"Thickness\": 0.1234567890123456789}' | \"$cli\" --to-json -"
check "a misspelt member" 2 '^siravox-analyse: 標準入力: 「Yukokei」は知らない項目です（Yukoukei？）$' bash -c "echo '{\"Yukokei\": 18}' | \"$cli\" -"
check "a newer version" 2 '新しい版のレンズファイルです（版 3）$' bash -c "echo '{\"Version\": 3}' | \"$cli\" --to-json -"
maglens='{"LensSize":20,"LensForm":1,"Thickness":5,"Left":{"Radius":50},"Magnification":"abc"}'
check "the file's magnification is used" 2 '^siravox-analyse: Magnification: 「abc」' bash -c "echo '$maglens' | \"$cli\" --sheet \"$work/m.png\" -"
check "the option wins over the file" 0 '"moves"' bash -c "echo '$maglens' | \"$cli\" --sheet \"$work/m.png\" --magnification 4 -"
check "magnification 0 is the default scale" 0 '"moves"' "$cli" --sheet "$work/zero.svg" --magnification 0 "$dir/sphere.json"
"$cli" --sheet "$work/three.svg" --magnification 3 "$dir/sphere.json" >/dev/null
if cmp -s "$work/zero.svg" "$work/three.svg"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: magnification 0"; fi

# The analysis graphs, drawn without a display.
for ext in png pdf svg; do
  check "graphs as $ext" 0 '"moves"' "$cli" --plot "$work/graphs.$ext" "$dir/../../../examples/meniscus.siravox"
done
if [ "$(head -c 8 "$work/graphs.png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] && head -c 5 "$work/graphs.pdf" | grep -q '%PDF-' \
   && tail -c 20 "$work/graphs.svg" | grep -q '</svg>' && [ "$(stat -c %s "$work/graphs.png")" -gt 20000 ]; then
  passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: graph files"; fi
if pdftotext "$work/graphs.pdf" - | grep -q '出典：.*/examples/meniscus.siravox'; then
  passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: the graphs do not name their file"; fi
# The graph PDF sits in the middle of its page: equal margins left and right, top and bottom
# (the strip naming the file heads the graphs, inside the centred block).
if pdftoppm -r 20 -gray -singlefile "$work/graphs.pdf" "$work/page" && python3 - "$work/page.pgm" <<'PY'
import sys
data = open(sys.argv[1], 'rb').read()
fields, pos = [], 0
while len(fields) < 4:  # P5 width height maxval
    while data[pos:pos + 1].isspace(): pos += 1
    start = pos
    while not data[pos:pos + 1].isspace(): pos += 1
    fields.append(data[start:pos])
w, h = int(fields[1]), int(fields[2])
pixels = data[pos + 1:]
rows = [y for y in range(h) if any(pixels[y * w + x] < 250 for x in range(w))]
cols = [x for x in range(w) if any(pixels[y * w + x] < 250 for y in range(h))]
left, right, top, bottom = cols[0], w - 1 - cols[-1], rows[0], h - 1 - rows[-1]
sys.exit(0 if abs(left - right) <= 1 and abs(top - bottom) <= 2 else 1)
PY
then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: the graph PDF is not centred"; fi
check "graphs of an unknown kind" 2 'グラフは .png、.pdf、.svg' "$cli" --plot "$work/graphs.bmp" "$dir/sphere.json"

# Design files: elements, the choice of one, the notes on standard error.
check "elements of a doublet" 0 '^\{"element": 2, "surfaces": \[2, 3\], "glass": "SF2_SCHOTT", "semi_apertures": \[10, 10\]\}$' \
  "$cli" --elements "$dir/doublet.seq"
check "several elements need --element" 2 '^siravox-analyse: .*/doublet.seq: 要素が 2 個あります。--element N で選んで下さい$' "$cli" "$dir/doublet.seq"
[ ! -s "$work/out" ] && passed=$((passed + 1)) || { failed=$((failed + 1)); echo "FAIL: output despite the refusal"; }
check "an element out of range" 2 '要素 3 はありません（要素は 1 から 2）$' "$cli" --element 3 "$dir/doublet.seq"
check "the second element analysed" 0 '"edge_thickness": 3.2395' "$cli" --element 2 "$dir/doublet.seq"
check "the size taken from the clear aperture told" 2 '^siravox-analyse: 外径を有効径より 2 mm 大きい 22 mm としました$' \
  bash -c "\"$cli\" --element 2 \"$dir/doublet.seq\" >/dev/null; exit 2"
# The design's own mechanical size (MEMA Ø11.9) leaves less than 2 mm around its clear Ø11: refused as the check refuses it.
check "a UTF-16 design, extension in capitals" 2 'planoconvex.ZMX: 　有効径はレンズサイズより２ミリ以上小さくして下さい$' "$cli" "$dir/planoconvex.ZMX"
# The same element without its mechanical size: Ø13 from the clear aperture and the margin.
iconv -f UTF-16 -t UTF-8 "$dir/planoconvex.ZMX" | sed '/MEMA/d' >"$work/pc.zmx"
check "a design without a mechanical size" 0 '"right": null' "$cli" "$work/pc.zmx"
check "a design as a lens file" 0 '"Radius": "20",' "$cli" --to-json "$dir/planoconvex.ZMX"
"$cli" --to-json --element 2 "$dir/doublet.seq" >"$work/element.siravox" 2>/dev/null
if cmp -s <("$cli" --element 2 "$dir/doublet.seq" 2>/dev/null) <("$cli" "$work/element.siravox"); then
  passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: imported element and its lens file differ"; fi
printf 'SO 0 1e10\nS 50 5 NBK7_SCHOTT\nS -50 40\nSI 0 0\n' >"$work/nosize.seq"
check "no size to analyse" 2 '^siravox-analyse: .*/nosize.seq: レンズの大きさ（面の半径）がファイルにありません$' "$cli" "$work/nosize.seq"
check "a refused design" 2 '^siravox-analyse: .*/bad.seq: 面 1 の種類 SPS ODD は扱えません$' \
  bash -c "printf 'SO 0 1e10\nS 50 5 NBK7_SCHOTT\nSPS ODD\nS -50 40\nCIR 5\nSI 0 0\n' >\"$work/bad.seq\"; \"$cli\" \"$work/bad.seq\""
check "--element with a lens file" 2 '--element は設計ファイル' "$cli" --element 1 "$dir/sphere.json"

# Every output is checked: a full disk is one line and status 2, never a lost result.
check "analysis to a full disk" 2 '^siravox-analyse: 標準出力に書き込めません$' bash -c "\"$cli\" \"$dir/sphere.json\" >/dev/full"
check "--to-json to a full disk" 2 '^siravox-analyse: 標準出力に書き込めません$' bash -c "\"$cli\" --to-json \"$dir/sphere.json\" >/dev/full"
check "--glass to a full disk" 2 '^siravox-analyse: 標準出力に書き込めません$' bash -c "\"$cli\" --glass bk7 >/dev/full"
check "--elements to a full disk" 2 '^siravox-analyse: 標準出力に書き込めません$' bash -c "\"$cli\" --elements \"$dir/doublet.seq\" >/dev/full"
check "a lens refused by the analysis names its file" 2 '^siravox-analyse: .*/neg.json: 左側: ' \
  bash -c "echo '{\"LensSize\":20,\"LensForm\":0,\"Thickness\":5,\"Left\":{\"Radius\":0},\"Right\":{\"Radius\":50}}' >\"$work/neg.json\"; \"$cli\" \"$work/neg.json\""
check "a diffractive asphere is judged as its substrate" 0 '"remarks": \[\{"key": "diffractive", "text": "面 1 の回折構造は判定していません（基板の非球面を判定しました）"\}\]' \
  bash -c "printf 'SO 0 1e10\nS 50 5 NBK7_SCHOTT\nDIF DOE\nHCO C1 1\nS -50 40\nCIR 5\nSI 0 0\n' >\"$work/dif.seq\"; \"$cli\" \"$work/dif.seq\""

# What the maker checks: the five figures, the sag table, the section and the tool radius.
check "the figures of each side" 0 '"local_radius_min": null, "local_radius_height": null, "bfs_radius": (49\.9999999|50(\.0000000)?)[0-9]*, "departure_pv": ' \
  "$cli" "$dir/sphere.json"
check "a tool larger than a concave side" 0 '"notes": \["right_tool_radius"\]' "$cli" --tool-radius 100 "$example"
check "the maker's figures as shown" 0 '"local_radius_min": 80, "local_radius_height": 0, "bfs_radius": 80, "departure_pv": 0,' "$cli" "$example"
check "a tool that fits" 0 '"notes": \[\]' "$cli" --tool-radius 50 "$example"
check "a tool radius of 0" 2 '^siravox-analyse: --tool-radius: 「0」は 0 より大きい数値ではありません' "$cli" --tool-radius 0 "$example"
check "--sag-step without --sag-table" 2 '^siravox-analyse: --sag-step は --sag-table と一緒に使います' "$cli" --sag-step 1 "$example"
check "a step beyond the rim" 2 'サグ表の間隔「11」は 0 より大きく 10 mm 以下です$' "$cli" --sag-table "$work/s.csv" --sag-step 11 "$example"
check "sag table as CSV" 0 '"moves"' "$cli" --sag-table "$work/s.csv" "$example"
check "a step that gives too many rows" 2 'サグ表の間隔 1E-7 mm では行が多すぎます（片面 10000 行まで）。このレンズでは 0.0011 mm 以上にして下さい$' \
  "$cli" --sag-table "$work/tiny.csv" --sag-step 1e-7 "$example"
check "a step of 1e-300" 2 'では行が多すぎます' "$cli" --sag-table "$work/tiny.csv" --sag-step 1e-300 "$example"
check "heights to the step's decimals" 0 '"moves"' "$cli" --sag-table "$work/fine.csv" --sag-step 0.0015 "$example"
if grep -q '^left,0.0015,' "$work/fine.csv" && grep -q '^left,0.0030,' "$work/fine.csv"; then
  passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: heights of a fine step"; head -4 "$work/fine.csv"; fi
# A1 is part of the surface the sag table and the DXF describe: both agree with the rim sag.
a1='{"LensSize":20,"LensForm":1,"Thickness":5,"Left":{"Radius":-100,"K":0,"A":[6],"E":[2]}}'
check "A1 in the sag table" 0 '"rim_sag": 0.098' bash -c "echo '$a1' | \"$cli\" --sag-table \"$work/a1.csv\" --dxf \"$work/a1.dxf\" -"
if tail -1 "$work/a1.csv" | grep -q '^left,10.000,0.098' \
   && "$py" -c 'import ezdxf,sys; p=[e for e in ezdxf.readfile(sys.argv[1]).modelspace() if e.dxf.layer=="PROFILE"][0]; x=list(p.get_points("xy"))[-1][0]; assert abs(x-0.0987437106619954)<1e-12, x' "$work/a1.dxf"; then
  passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: A1 left out"; tail -1 "$work/a1.csv"; fi
# The best fit runs through the rim of Øe (2 mm under the size where the lens gives none): a deep
# paraboloid's sphere ends short of the rim, where the table has no departure, never NAN.
hemi='{"LensSize":11.32,"LensForm":1,"Thickness":6,"Left":{"Radius":2.83,"K":-1}}'
check "a best fit over Øe" 0 '"bfs_radius": 4.7483, "departure_pv": [0-9]' bash -c "echo '$hemi' | \"$cli\" --sag-table \"$work/hemi.csv\" -"
if ! grep -q NAN "$work/hemi.csv" && tail -1 "$work/hemi.csv" | grep -q '^left,5.660,5.660000,63.4349,'$'\r''$' \
   && grep -q '^left,4.500,3.577739,57.8347,344.894' "$work/hemi.csv"; then
  passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: hemisphere row"; tail -2 "$work/hemi.csv"; fi
if [ "$(head -c 3 "$work/s.csv" | od -An -tx1 | tr -d ' \n')" = "efbbbf" ] && sed -n 1p "$work/s.csv" | grep -q 'side,Y_mm,Z_mm,slope_deg,departure_um' \
   && [ "$(grep -c '^left,' "$work/s.csv")" -eq 21 ] && grep -q '^right,10.000,0.627461,7.1808,0.000' "$work/s.csv" \
   && "$py" -c "import csv,sys; rows=list(csv.reader(open(sys.argv[1], encoding='utf-8-sig'))); assert len(rows) == 43 and all(len(r) == 5 for r in rows)" "$work/s.csv"; then
  passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: sag table CSV"; head -3 "$work/s.csv"; fi
check "sag table as PDF over pages" 0 '"moves"' "$cli" --sag-table "$work/s.pdf" --sag-step 0.1 "$example"
if pdfinfo "$work/s.pdf" | grep -q 'Page size:.*(A4)' && [ "$(pdfinfo "$work/s.pdf" | sed -n 's/^Pages: *//p')" -ge 3 ] \
   && pdftotext "$work/s.pdf" - | grep -q '最適球面の半径'; then
  passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: sag table PDF"; pdfinfo "$work/s.pdf"; fi
check "section as DXF" 0 '"moves"' "$cli" --dxf "$work/l.dxf" "$dir/sphere.json"
if "$py" "$dir/dxf_check.py" "$work/l.dxf" 50 50 5 20 0 >"$work/dxf.out" 2>&1; then
  passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: DXF read back"; cat "$work/dxf.out"; fi
"$cli" --dxf "$work/m.dxf" "$example" >/dev/null
if "$py" "$dir/dxf_check.py" "$work/m.dxf" 30 80 4 20 2 >"$work/dxf.out" 2>&1; then
  failed=$((failed + 1)); echo "FAIL: an asphere read back as a sphere"; else passed=$((passed + 1)); fi
pc='{"LensSize":20,"LensForm":1,"Thickness":5,"Left":{"Radius":40}}'
check "a plano-convex section" 0 '"moves"' bash -c "echo '$pc' | \"$cli\" --dxf \"$work/pc.dxf\" -"
if "$py" "$dir/dxf_check.py" "$work/pc.dxf" 40 0 5 20 1 >"$work/dxf.out" 2>&1; then
  passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: plano-convex DXF"; cat "$work/dxf.out"; fi
# The DXF as a drawing: dimensions measuring the lens, blocks and all, the table as text.
if "$py" - "$work/m.dxf" >"$work/dxf.out" 2>&1 <<'PY'
import sys
from ezdxf import recover
doc, repaired = recover.readfile(sys.argv[1])
assert not repaired.fixes and not repaired.errors
assert not doc.audit().has_errors
msp = doc.modelspace()
dims = sorted((d.dxf.text, round(d.get_measurement(), 4)) for d in msp.query("DIMENSION"))
assert dims == [("%%c<> %%p0.05", 20.0), ("%%ce <>", 18.0), ("%%ce <>", 18.0), ("(3.1264)", 3.1264), ("<> %%p0.05", 4.0)], dims
table = " ".join(t.plain_text() for t in msp.query("TEXT[layer=='TABLE']"))
for want in ("R ASPH 30", "A4 = -2.1E-5", "A6 = 3.5E-8", "4/2'30\"", "3/1(3/1)", "N-BK7", "Σ A_i·h^i"):
    assert want in table, (want, table)
assert all(t.dxf.style == "unicode" for t in msp.query("TEXT"))
PY
then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: DXF dimensions and table"; cat "$work/dxf.out"; fi

# Every output names the file it came from, a design file with its element.
check "outputs name their file" 0 '"moves"' "$cli" --sheet "$work/named.svg" --sag-table "$work/named.pdf" --dxf "$work/named.dxf" --element 1 "$work/pc.zmx"
# The path as given: two inputs named alike in different folders stay apart.
if grep -qF "出典：$work/pc.zmx 要素1" "$work/named.svg" && pdftotext -nopgbrk "$work/named.pdf" - | tr -d '\n' | grep -qF "出典 $work/pc.zmx 要素1" \
   && "$py" -c "import sys; from ezdxf import recover; d,_=recover.readfile(sys.argv[1]); assert any(t.dxf.text == '出典：' + sys.argv[2] + '/pc.zmx 要素1' for t in d.modelspace().query('TEXT'))" "$work/named.dxf" "$work"; then
  passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: outputs naming their file"; fi

# The ISO 10110 element drawing: the check, the sheet in each format, its errors and --force.
check "ISO check of the example" 0 '^\{"errors": \[\], "warnings": \[.*"図番がありません"\]\}$' "$cli" --iso-check "$example"
check "ISO check without a glass" 2 '' bash -c "sed '/\"Glass\"/,/}/d; s/\"Magnification\": \"5\"/\"Magnification\": \"5\", \"Glass\": {}/' \"$example\" > \"$work/noglass.siravox\" && \"$cli\" --iso-check \"$work/noglass.siravox\""
if grep -q '^{"errors": \["硝材がありません（硝材名か nd と νd を入れて下さい）"\], ' "$work/out"; then
  passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: one error for a lens without glass"; cat "$work/out"; fi
check "ISO sheet of the example" 0 '"moves"' "$cli" --iso-sheet "$work/iso.pdf" "$example"
pdftotext "$work/iso.pdf" "$work/iso.txt"
if pdfinfo "$work/iso.pdf" | grep -q 'Page size:.*(A4)' && [ "$(pdfimages -list "$work/iso.pdf" | wc -l)" -eq 2 ] \
   && pdffonts "$work/iso.pdf" | grep -q IPAPGothic \
   && for want in "ASPH 30" "A4 = -2.1E-5" "A6 = 3.5E-8" "3/1(3/1)" "3/-(7.4)" "4/2'30\"" "N-BK7" "1.5168" "64.17" "判定：製作可" \
                  "指示のない公差は ISO 10110-11 による" "meniscus.siravox" "0.404669" "形状の許容差 PV ±1 µm" \
                  "最適球面 R = 33.3603（Øe 18 の縁を通る）" "2:1"; do
        grep -qF -- "$want" "$work/iso.txt" || { echo "missing: $want"; false; } || break; done; then
  passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: ISO sheet PDF"; pdfinfo "$work/iso.pdf"; fi
check "ISO sheet as SVG" 0 '"moves"' "$cli" --iso-sheet "$work/iso.svg" "$example"
if "$py" -c "import sys, xml.etree.ElementTree as E; t=E.parse(sys.argv[1]).getroot(); s=''.join(x.text or '' for x in t.iter('{http://www.w3.org/2000/svg}text')); assert t.get('width')=='297mm' and 'A4 = -2.1E-5' in s, s[:200]" "$work/iso.svg"; then
  passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: ISO sheet SVG"; fi
# A lens that cannot be made gets no sheet unless forced: R 25/25 on Ø30, T 5, whose surfaces cross.
bow='{"LensSize":30,"Yukoukei":22,"LensSeido":0.05,"LensForm":0,"Thickness":5,"ThicknessSeido":0.05,"Left":{"Radius":25},"Right":{"Radius":25},"Glass":{"Name":"N-BK7"}}'
echo "$bow" >"$work/bow.json"
check "ISO check of a lens that cannot be made" 2 '^\{"errors": \[.*"製作不可：左右の面がレンズの中で交わります（中心から 10.9 mm）"\]' \
  bash -c "\"$cli\" --iso-check \"$work/bow.json\" >&2"
check "ISO sheet of a lens that cannot be made refused" 2 'ISO 図面に誤りがあるので書きません（--force で書きます）$' "$cli" --iso-sheet "$work/bow.pdf" "$work/bow.json"
if [ ! -e "$work/bow.pdf" ] && grep -q 'ISO 図面の誤り：製作不可：左右の面がレンズの中で交わります' "$work/err"; then
  passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: refused ISO sheet written"; fi
check "ISO sheet of a lens that cannot be made, forced" 0 '"moves"' "$cli" --iso-sheet "$work/bow.pdf" --force "$work/bow.json"
# The rim's thickness exactly: both sags are 5 at h = 15.
if pdftotext "$work/bow.pdf" - | grep -qxF '(-5)'; then
  passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: the bow-tie's edge"; fi
check "ISO check with the tool" 2 '"製作不可：右側の局所曲率半径 80.00 mm（中心から 0.0 mm）が工具半径 1E300 mm より小さい' \
  bash -c "\"$cli\" --iso-check --tool-radius 1e300 \"$example\" >&2"
# The design's mechanical size leaves less than 2 mm around the clear aperture: 製作不可, as judged.
check "ISO check of an imported element too large for its size" 2 '"製作不可：　有効径はレンズサイズより２ミリ以上小さくして下さい"' \
  bash -c "\"$cli\" --iso-check \"$dir/planoconvex.ZMX\" >&2"
# Without it: Ø from the clear aperture and the margin, tolerances the judgement's, told as a warning.
check "ISO sheet of an imported element" 0 '"moves"' "$cli" --iso-sheet "$work/pc-iso.pdf" "$work/pc.zmx"
pdftotext "$work/pc-iso.pdf" "$work/pc-iso.txt"
if grep -q 'ISO 図面の注意：外径と中心厚の公差は既定の ±0.05 mm です' "$work/err" && grep -qF 'A4 = 3.69067205091E-5' "$work/pc-iso.txt" \
   && grep -qF 'pc.zmx 要素1' "$work/pc-iso.txt" && grep -qF '（設計の面 1）' "$work/pc-iso.txt" && grep -qF 'Ø13 ±0.05' "$work/pc-iso.txt"; then
  passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: imported element's ISO sheet"; cat "$work/err"; fi
check "a margin under the maker's 2 mm" 2 '^siravox-analyse: --margin: 「1.5」は 2 mm より小さくできません' "$cli" --margin 1.5 "$work/pc.zmx"
check "a wider margin" 0 '"LensSize": "15",' "$cli" --to-json --margin 4 "$work/pc.zmx"
check "--force alone" 2 '--force は --iso-sheet か --iso-sheets と一緒に使います' "$cli" --force "$example"
check "an ISO sheet in a wrong format" 2 'ISO 図面は .pdf、.svg、.png のいずれかで保存します' "$cli" --iso-sheet "$work/iso.txt" "$example"
mkdir -p "$work/sheets"
check "ISO sheets of a whole report" 2 'bow.json: ISO 図面の誤り：製作不可' "$cli" --report --jobs 3 --iso-sheets "$work/sheets" "$dir/doublet.seq" "$example" "$work/bow.json"
if [ -s "$work/sheets/doublet 要素1.pdf" ] && [ -s "$work/sheets/doublet 要素2.pdf" ] && [ -s "$work/sheets/meniscus.pdf" ] \
   && [ ! -e "$work/sheets/bow.pdf" ] && grep -q 'bow.json: ISO 図面の誤り：製作不可：左右の面' "$work/err" \
   && grep -qF "\"iso_sheet\": \"$work/sheets/meniscus.pdf\"}" "$work/out" \
   && grep '"file": ".*bow.json"' "$work/out" | grep -q '"iso_errors": \["製作不可：' \
   && [ "$(grep -c '"iso_sheet"' "$work/out")" -eq 3 ]; then
  passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: ISO sheets of a report"; ls "$work/sheets"; cat "$work/err"; fi
check "ISO sheets of a whole report, forced" 0 '"verdict"' "$cli" --report --force --iso-sheets "$work/sheets" "$work/bow.json"
if [ -s "$work/sheets/bow.pdf" ] && grep -qF "\"iso_sheet\": \"$work/sheets/bow.pdf\"}" "$work/out"; then
  passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: a forced sheet in a report"; cat "$work/out"; fi
# Two inputs named alike in different folders: two sheets, each naming its own path.
mkdir -p "$work/a" "$work/b" "$work/alike"
cp "$example" "$work/a/lens.siravox"; cp "$example" "$work/b/lens.siravox"
check "ISO sheets of inputs named alike" 0 '"verdict"' "$cli" --report --iso-sheets "$work/alike" "$work/a/lens.siravox" "$work/b/lens.siravox"
if pdftotext "$work/alike/lens.pdf" - | grep -qF "$work/a/lens.siravox" && pdftotext "$work/alike/lens（2）.pdf" - | grep -qF "$work/b/lens.siravox"; then
  passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: sheets of inputs named alike"; ls "$work/alike"; fi
check "ISO sheets into no folder" 2 '--iso-sheets: フォルダー .* がありません' "$cli" --report --iso-sheets "$work/none" "$example"
check "a DXF that cannot be written" 2 'none/l.dxf に書き込めません（フォルダー .* がありません）$' "$cli" --dxf "$work/none/l.dxf" "$dir/sphere.json"

# Whole designs judged: one line per element, each result what --element N prints.
check "report of a doublet and a lens file" 0 '"verdict": "ok"' "$cli" --report "$dir/doublet.seq" "$dir/sphere.json"
"$cli" --report --jobs 1 "$dir/doublet.seq" "$dir/sphere.json" "$dir/doublet.seq" >"$work/one.jsonl" 2>"$work/one.err"
"$cli" --report --jobs 2 "$dir/doublet.seq" "$dir/sphere.json" "$dir/doublet.seq" >"$work/two.jsonl"
if cmp -s "$work/one.jsonl" "$work/two.jsonl" && [ "$(wc -l <"$work/one.jsonl")" -eq 5 ] && [ ! -s "$work/one.err" ] \
   && sed -n 1p "$work/one.jsonl" | grep -q '^{"file": ".*/doublet.seq", "element": 1, "surfaces": \[1, 2\]' \
   && sed -n 3p "$work/one.jsonl" | grep -q '"element": 1, "surfaces": \[1, 2\], "glass": "", "lens_size": 20, "form": 0'; then
  passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: report order"; cat "$work/one.jsonl" "$work/one.err"; fi
flat() { tr -d '\n' | sed 's/{  /{/; s/,  /, /g'; }
for n in 1 2; do
  if [ "$(sed -n ${n}p "$work/one.jsonl" | sed 's/.*"result": //; s/}$//')" = "$("$cli" --element $n "$dir/doublet.seq" 2>/dev/null | flat)" ]; then
    passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: report result of element $n"; fi
done
check "a file names read from standard input" 0 '"file": ".*/sphere.json"' bash -c "echo '$dir/sphere.json' | \"$cli\" --report -"
check "an unreadable file among good ones" 2 '' bash -c "\"$cli\" --report \"$dir/sphere.json\" \"$work\" >\"$work/bad.jsonl\""
if grep -q '"element": null, .*"verdict": "unreadable", "reasons": \[{"key": "unreadable", "text": "フォルダーです"}\]' "$work/bad.jsonl" && [ "$(wc -l <"$work/bad.jsonl")" -eq 2 ]; then
  passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: the unreadable line"; fi
check "report as a table" 0 '"verdict"' "$cli" --report --report-csv "$work/t.csv" "$dir/doublet.seq"
if [ "$(head -c 3 "$work/t.csv" | od -An -tx1 | tr -d ' \n')" = "efbbbf" ] && [ "$(grep -c $'\r$' "$work/t.csv")" -eq 3 ] \
   && grep -q '^.*/doublet.seq,2,2–3,SF2_SCHOTT,22,' "$work/t.csv"; then
  passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: report table"; cat "$work/t.csv"; fi

# Where the outputs go: a FIFO and a device are written into, never replaced; a write-protected
# file is refused; a missing folder is refused before any judging.
mkfifo "$work/pipe.csv"
(cat "$work/pipe.csv" >"$work/from-pipe.csv") &
reader=$!
check "report CSV into a FIFO" 0 '"verdict"' "$cli" --report --report-csv "$work/pipe.csv" "$dir/doublet.seq"
wait "$reader"
if [ -p "$work/pipe.csv" ] && grep -q 'SF2_SCHOTT' "$work/from-pipe.csv"; then
  passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: the FIFO was replaced or not written"; fi
if mknod "$work/null" c 1 3 2>/dev/null; then
  check "DXF into a device" 0 '"moves"' "$cli" --dxf "$work/null" "$dir/sphere.json"
  [ -c "$work/null" ] && passed=$((passed + 1)) || { failed=$((failed + 1)); echo "FAIL: the device was replaced"; }
fi
echo keep >"$work/ro.dxf"; chmod 444 "$work/ro.dxf"
check "a write-protected DXF" 2 'ro.dxf に書き込めません（書き込みが禁止されたファイルです）$' "$cli" --dxf "$work/ro.dxf" "$dir/sphere.json"
[ "$(cat "$work/ro.dxf")" = keep ] && passed=$((passed + 1)) || { failed=$((failed + 1)); echo "FAIL: ro.dxf replaced"; }
echo stale >"$work/s.dxf.part"
check "a stale .part is left alone" 0 '"moves"' "$cli" --dxf "$work/s.dxf" "$dir/sphere.json"
[ "$(cat "$work/s.dxf.part")" = stale ] && passed=$((passed + 1)) || { failed=$((failed + 1)); echo "FAIL: s.dxf.part touched"; }
check "a report CSV into a missing folder" 2 'none/t.csv に書き込めません（フォルダー .* がありません）$' bash -c ""$cli" --report --report-csv "$work/none/t.csv" "$dir/doublet.seq" >"$work/early.out""
[ ! -s "$work/early.out" ] && passed=$((passed + 1)) || { failed=$((failed + 1)); echo "FAIL: judged before refusing the CSV"; }
# Standard output closed early: the CSV is still written, the failure still told.
"$cli" --report --report-csv "$work/peek.csv" "$dir/doublet.seq" "$dir/doublet.seq" "$dir/sphere.json" 2>"$work/peek.err" | head -c 1 >/dev/null
status=${PIPESTATUS[0]}
if [ "$(grep -c $'\r$' "$work/peek.csv")" -eq 6 ] && { [ "$status" -eq 2 ] || [ "$status" -eq 0 ]; }; then
  passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: closed output lost the CSV (status $status)"; cat "$work/peek.err"; fi
# Names that are not UTF-8: read and written under exactly their bytes, shown as valid UTF-8.
cp "$dir/sphere.json" "$work/"$'\x83\x8c\x83\x93\x83\x59'".json"
"$cli" --report --report-csv "$work/"$'\xff'".csv" "$work/"$'\x83\x8c\x83\x93\x83\x59'".json" >"$work/sjis.jsonl" 2>&1
if [ -f "$work/"$'\xff'".csv" ] && grep -q '"verdict": "ok"' "$work/sjis.jsonl" && "$py" -c 'import json,sys; [json.loads(l) for l in open(sys.argv[1], encoding="utf-8")]' "$work/sjis.jsonl" \
   && iconv -f UTF-8 -t UTF-8 "$work/"$'\xff'".csv" >/dev/null; then
  passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: a Shift-JIS name"; cat "$work/sjis.jsonl"; ls "$work"; fi

# No thread to be had (a process limit, which binds users other than root): judged on the caller's.
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null; then
  cp "$dir/doublet.seq" "$work/limit.seq"; chmod 755 "$work"; chmod 644 "$work/limit.seq"
  # The leak checker needs a thread of its own at exit: not to be had under this limit.
  check "threads that cannot be started" 0 '"element": 2' env ASAN_OPTIONS=detect_leaks=0 setpriv --reuid=65534 --regid=65534 --clear-groups \
    bash -c "ulimit -u 1; exec \"$cli\" --report --jobs 8 \"$work/limit.seq\" \"$work/limit.seq\""
  [ "$(wc -l <"$work/out")" -eq 4 ] && passed=$((passed + 1)) || { failed=$((failed + 1)); echo "FAIL: elements lost without threads"; }
fi

# The verdict and what to change: the meniscus thinner inside than at its rim.
thin='{"LensSize":"20","Yukoukei":"18","LensForm":2,"Thickness":"1.1","Left":{"Radius":"10","K":"-1"},"Right":{"Radius":"12"}}'
check "the thinnest point" 0 '"thinnest": \{"thickness": 0.9, "height": 6.633' bash -c "echo '$thin' | \"$cli\" -"
grep -qF '"verdict": "ng", "reasons": [{"key": "thinnest"' "$work/out" && grep -q '"changes": {"Thickness": "1.21"}' "$work/out" \
  && passed=$((passed + 1)) || { failed=$((failed + 1)); echo "FAIL: thinnest verdict"; cat "$work/out"; }
echo "$thin" >"$work/thin.json"
check "remedies applied" 0 '^\{"applied": \{"reason": "thinnest".*"verdict": "ok"' "$cli" --apply-remedies "$work/fixed.siravox" "$work/thin.json"
grep -q '"Thickness": "1.21"' "$work/fixed.siravox" && passed=$((passed + 1)) || { failed=$((failed + 1)); echo "FAIL: fixed lens"; }
check "nothing to apply" 2 'meniscus.siravox: 改善することがありません（製作可）$' "$cli" --apply-remedies "$work/none.siravox" "$example"
[ ! -e "$work/none.siravox" ] && passed=$((passed + 1)) || { failed=$((failed + 1)); echo "FAIL: a lens written for nothing"; }
check "remedies not with --report" 2 '一緒には使えません' "$cli" --report --apply-remedies "$work/r.siravox" "$work/thin.json"
check "the tool in the report" 0 '"verdict": "ng", "reasons": \[\{"key": "right_tool_radius"' "$cli" --report --tool-radius 100 "$example"
# What the program refuses is refused here too: an effective diameter too large for the size.
check "the whole check" 2 '有効径はレンズサイズより２ミリ以上小さくして下さい$' bash -c "echo '{\"LensSize\":20,\"Yukoukei\":19,\"LensForm\":0,\"Thickness\":5,\"Left\":{\"Radius\":50},\"Right\":{\"Radius\":50}}' | \"$cli\" -"

check "--jobs without --report" 2 '^siravox-analyse: --jobs は --report と一緒に使います' "$cli" --jobs 2 "$dir/sphere.json"
check "--jobs 0" 2 '^siravox-analyse: --jobs: 「0」は 1 以上の整数ではありません' "$cli" --report --jobs 0 "$dir/sphere.json"

# No output replaces an input or another output of the run, however it is named; the input's bytes stay.
mkdir -p "$work/same" && cp "$dir/doublet.seq" "$work/same/d.seq" && cp "$example" "$work/same/m.siravox" && cp "$example" "$work/same/q.pdf"
ln "$work/same/d.seq" "$work/same/hard.seq"; ln -s d.seq "$work/same/link.csv"; ln -s m.siravox "$work/same/m.dxf"
before=$(md5sum "$work/same/d.seq" "$work/same/m.siravox" "$work/same/q.pdf")
while IFS='|' read -r name pattern args; do
  [ -n "$name" ] || continue
  eval "argv=($args)"
  check "$name" 2 "$pattern" "$cli" "${argv[@]}"
done <<ROWS
remedies over the design|d.seq は入力のファイルです。別の名前を指定して下さい$|--apply-remedies "$work/same/d.seq" --element 1 "$work/same/d.seq"
report CSV over the design|d.seq は入力のファイルです|--report --report-csv "$work/same/d.seq" "$work/same/d.seq"
report CSV through a symlink to a hard link|link.csv は入力のファイルです|--report --report-csv "$work/same/link.csv" "$work/same/hard.seq"
a sheet of the report over its lens file|q.pdf は入力のファイルです|--report --iso-sheets "$work/same" "$work/same/q.pdf"
two outputs, one file|a.csv は別の出力と同じファイルです$|--profile "$work/same/a.csv" --sag-table "$work/same/a.csv" "$work/same/m.siravox"
a DXF through a link to the lens|m.dxf は入力のファイルです|--dxf "$work/same/m.dxf" "$work/same/m.siravox"
a sheet over the lens|q.pdf は入力のファイルです|--sheet "$work/same/q.pdf" "$work/same/q.pdf"
a lens file named as a picture|x.png: レンズファイルは .siravox か .json で保存します$|--apply-remedies "$work/same/x.png" "$work/same/m.siravox"
a CSV named as a DXF|p.dxf: 断面の点は .csv で保存します$|--profile "$work/same/p.dxf" "$work/same/m.siravox"
ROWS
[ "$(md5sum "$work/same/d.seq" "$work/same/m.siravox" "$work/same/q.pdf")" = "$before" ] && [ ! -e "$work/same/a.csv" ] && [ ! -e "$work/same/x.png" ] \
  && passed=$((passed + 1)) || { failed=$((failed + 1)); echo "FAIL: an input was touched or a refused output written"; ls -l "$work/same"; }
for option in --apply-remedies --report-csv --profile --dxf --sag-table --sheet --plot --iso-sheet; do
  check "an empty name for $option" 2 "^siravox-analyse: $option のファイル名が空です（" "$cli" "$option" "" "$example"
done
check "an empty folder name" 2 '^siravox-analyse: --iso-sheets のフォルダー名が空です（' "$cli" --report --iso-sheets "" "$example"
check "nothing on standard input to report" 2 '^siravox-analyse: --report に判定するファイルがありません（' bash -c "\"$cli\" --report - </dev/null"
check "a tool radius too large" 2 '^siravox-analyse: --tool-radius: 「1e400」は大きすぎます（' "$cli" --tool-radius 1e400 "$example"
check "jobs beyond 32 bits" 2 '「2147483648」は範囲外です（1 から 2147483647 までの整数）' "$cli" --report --jobs 2147483648 "$example"
check "an element beyond 32 bits" 2 '「99999999999」は範囲外です（1 から 2147483647 までの整数）' "$cli" --element 99999999999 "$dir/doublet.seq"
check "an option the command does not take is named" 2 '^siravox-analyse: --iso-check は --dxf と一緒には使えません（' "$cli" --iso-check --dxf "$work/x.dxf" "$example"
# Shown figures print as their decimals; a shell of equal radii is its centre thickness.
check "figures without float noise" 0 '"edge_thickness": 1.0009,' bash -c "echo '{\"LensSize\":20,\"Yukoukei\":18,\"LensForm\":2,\"Thickness\":1.0009,\"Left\":{\"Radius\":20},\"Right\":{\"Radius\":20}}' | \"$cli\" -"
grep -qF '"thinnest": {"thickness": 1.0009, "height": 0}' "$work/out" && grep -qF '"verdict": "ok", "reasons": []' "$work/out" \
  && passed=$((passed + 1)) || { failed=$((failed + 1)); echo "FAIL: the shell's thinnest point"; cat "$work/out"; }
# --apply-remedies: status 0 when the lens written can be made, 1 when it still cannot.
two='{"LensSize":20,"LensSeido":"0.03","Yukoukei":18,"LensForm":2,"Thickness":4,"Left":{"Radius":30},"Right":{"Radius":80}}'
echo "$two" >"$work/two.json"
check "a lens still 製作不可 after its remedy" 1 '^siravox-analyse: 改善案を入れても製作不可です：right_tool_radius$' \
  "$cli" --apply-remedies "$work/two-fixed.json" --tool-radius 100 "$work/two.json"
grep -q '"LensSeido": "0.05"' "$work/two-fixed.json" && grep -q '"verdict": "ng"' "$work/out" \
  && passed=$((passed + 1)) || { failed=$((failed + 1)); echo "FAIL: the lens with status 1 was not written or printed"; }

# The program's own command line: usage and version without a window, wrong options refused.
siravox=${2:-}
if [ -n "$siravox" ]; then
  check "siravox --help" 0 '^使い方: siravox \[LENS\]$' env -u DISPLAY QT_QPA_PLATFORM=none "$siravox" --help
  check "siravox -h" 0 '^オプション:$' env -u DISPLAY QT_QPA_PLATFORM=none "$siravox" -h
  check "siravox --version" 0 '^siravox [0-9]+\.[0-9]+$' env -u DISPLAY QT_QPA_PLATFORM=none "$siravox" --version
  check "siravox --wrong" 2 '^siravox: 不明なオプション: --wrong（使い方は siravox --help）$' env -u DISPLAY QT_QPA_PLATFORM=none "$siravox" --wrong
  check "siravox --help to a full disk" 2 '標準出力に書き込めません' bash -c "\"$siravox\" --help >/dev/full"
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
