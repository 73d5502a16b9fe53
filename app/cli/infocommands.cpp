// The commands of siravox-analyse that only tell: its usage and version, the catalogue's
// glasses, a glass's index and a design's elements.
#include "app/cli/cli.h"

#include "files/design.h"
#include "judge/designtrace.h"
#include "judge/glasslist.h"

#include <cstdio>

namespace {

// HelpCommand prints this first, then a blank line and Help.
constexpr const char* Usage =
    "使い方: siravox-analyse [--element N] [--profile FILE.csv] [--sheet FILE [--magnification X]] [--plot FILE]\n"
    "                        [--sag-table FILE [--sag-step S]] [--dxf FILE.dxf] [--iso-sheet FILE [--force]]\n"
    "                        [--tool-radius R] LENS\n"
    "        siravox-analyse --iso-check [--element N] [--tool-radius R] LENS\n"
    "        siravox-analyse --to-json [--element N] LENS\n"
    "        siravox-analyse --apply-remedies OUT.siravox [--element N] [--tool-radius R] LENS\n"
    "        siravox-analyse --elements DESIGN\n"
    "        siravox-analyse --report [--jobs N] [--report-csv FILE.csv] [--iso-sheets FOLDER [--force]]\n"
    "                        [--tool-radius R] FILE… | -\n"
    "        siravox-analyse --glass TEXT\n"
    "        siravox-analyse --index NAME WAVELENGTH_NM [TEMPERATURE_C]\n"
    "        siravox-analyse --trace DESIGN\n"
    "        siravox-analyse --help | --version";

// It is printed whole to standard output in one Print call.
constexpr const char* Help =
    "siravox-analyse: レンズ一枚を画面と同じ規則で解析し、結果を JSON で出力します。\n"
    "  LENS は レンズファイル（.siravox、.json、- で標準入力）か 設計ファイル（.zmx、.seq）です。\n"
    "\n"
    "オプション:\n"
    "  --profile FILE.csv      記録した断面の点を CSV に書き出します（side,n,Y,Z）\n"
    "  --sheet FILE            図面を書き出します（拡張子で .png、.pdf、.svg）\n"
    "  --magnification X       図面の倍率（既定はファイルの Magnification、なければ 3）\n"
    "  --plot FILE             解析グラフ（傾斜角、サグ量、移動回数）を書き出します（.png、.pdf、.svg）\n"
    "  --sag-table FILE        サグ表を書き出します（.csv か .pdf）\n"
    "  --sag-step S            サグ表の高さの間隔（mm、既定は 30 行以内になる 0.5、1、2、5 のいちばん小さいもの）\n"
    "  --dxf FILE.dxf          レンズの断面を DXF で書き出します（mm、実寸）\n"
    "  --iso-sheet FILE        ISO 10110 の要素図を書き出します（.pdf、.svg、.png。A4 か A3 の横）。\n"
    "                          抜けている指示（誤り）があれば書かずに終了状態 2、注意は標準エラーに出力します\n"
    "  --force                 誤りがあっても ISO の要素図を書きます\n"
    "  --iso-check             レンズを判定し、ISO の要素図に足りないものを {\"errors\": […], \"warnings\": […]} で出力します\n"
    "  --margin MM             設計ファイルの要素に外径がないとき、有効径に足す余裕（mm、2 以上。既定は 2）\n"
    "                          （誤りがあれば終了状態 2）\n"
    "  --tool-radius R         工具半径（mm）。局所曲率半径がこれより小さい面は製作不可と判定します\n"
    "  --apply-remedies OUT    改善案（まとめた変更、なければ最初の改善案）を入れたレンズを OUT（.siravox、.json）に書き、\n"
    "                          その判定を出力します\n"
    "  --to-json               解析せず、レンズをレンズファイルとして出力します\n"
    "  --element N             設計ファイルの N 番目の要素を使います\n"
    "  --elements DESIGN       設計ファイルの要素を一行に一つずつ JSON で出力します\n"
    "  --glass TEXT            名前に TEXT を含むカタログの硝材を JSON の配列で出力します\n"
    "  --index NAME WAVELENGTH_NM [TEMPERATURE_C]\n"
    "                          硝材の屈折率を分散式で計算し JSON で出力します（NAME は N-BK7 か NBK7_SCHOTT。\n"
    "                          温度がなければ硝材の基準温度、あれば 1 気圧のその温度の空気に対して）\n"
    "  --trace DESIGN          設計ファイルの光線を追跡し、系（焦点距離、入射瞳、画角、波長）と面ごとの有効半径を\n"
    "                          一行に一つずつ JSON で出力します（通らなかった光線は標準エラーに一本一行）\n"
    "  --report FILE…          設計ファイルやレンズファイルの要素をすべて判定し、一要素一行の JSON で出力します\n"
    "                          （- なら標準入力からファイル名を一行に一つずつ読みます）\n"
    "  --jobs N                --report で同時に判定する数（既定は CPU の数）\n"
    "  --report-csv FILE.csv   --report の結果を表計算用の CSV にも書き出します\n"
    "  --iso-sheets FOLDER     --report で読めた要素ごとに ISO の要素図を FOLDER に書きます（「ファイル 要素N.pdf」）。\n"
    "                          誤りのある要素は --force がなければ書かず、終了状態は 2 です\n"
    "  -h, --help              この説明を出力します\n"
    "  --version               版を出力します\n"
    "\n"
    "レンズファイルの項目:\n"
    "  Format \"siravox-lens\", Version 1, LensSize, Yukoukei, LensSeido, LensForm (0 両凸, 1 平凸,\n"
    "  2 メニスカス, 3 両凹), Thickness, ThicknessSeido, Koujiku, LeftAsu, LeftKuse, LeftNt, LeftPV,\n"
    "  RightAsu, RightKuse, RightNt, RightPV, Left と Right（Kind, Radius, K, Hosei, A[20], E[20]）,\n"
    "  Customer（Syamei, Tantou, Tel）, Glass（Maker, Name, Nd, Vd）, Magnification,\n"
    "  Iso（DrawingNumber, Stress, Bubbles, Inhomogeneity, Left と Right（Form, Centring, Imperfections,\n"
    "  Laser, Coating, Chamfer））。Iso のあるファイルは Version 2 です\n"
    "\n"
    "終了状態: 0 成功、2 入力やオプションの誤り（標準エラーに一行）。--report では読めないファイルがあれば 2。\n"
    "  --apply-remedies は改善案を入れても製作不可なら 1（残る理由を標準エラーに一行）\n";

} // namespace

// Neither command looks at the options. A failed write to standard output still throws from Print
// instead of returning 0.
int HelpCommand(const Options&)
{
    Print(std::string(Usage) + "\n\n" + Help);
    return 0;
}

int VersionCommand(const Options&)
{
    Print("siravox-analyse " SIRAVOX_VERSION "\n");
    return 0;
}

int GlassCommand(const Options& o)
{
    // The catalogue's matches are printed as one JSON text, and the exit status is 0 even when
    // nothing matches.
    Print(GlassListJson(*o.glass));
    return 0;
}

int IndexCommand(const Options& o)
{
    const GlassIndexAnswer answer = GlassIndexJson(o.indexGlass, o.indexWavelength, o.indexTemperature);
    // The warning goes to standard error before the JSON is printed. It does not change the status
    // of 0.
    if (!answer.warning.empty())
        std::fprintf(stderr, "siravox-analyse: %s\n", answer.warning.c_str());
    Print(answer.json);
    return 0;
}

namespace {

// The design file an option names, read; a refusal of its contents names the file.
Design designOf(const std::string& path, const char* option)
{
    // The format is decided from the path alone, before any bytes are read, so a path without a
    // design suffix is refused unread.
    const std::optional<DesignFormat> format = DesignFormatOf(path);
    if (!format)
        throw InputError(std::string(option) + " は設計ファイル（.zmx、.seq）にだけ使えます");
    // An InputError from ReadInput passes through unchanged. A LensFileError, such as one from
    // ReadDesign, gets the input's name in front.
    try {
        return ReadDesign(ReadInput(path), *format);
    } catch (const LensFileError& e) {
        throw InputError(InputName(path) + ": " + e.what());
    }
}

} // namespace

int TraceCommand(const Options& o)
{
    // designOf is called outside the try, so its refusals are not prefixed with the file name a
    // second time.
    const Design design = designOf(o.traceOf, "--trace");
    try {
        const TracedDesign traced = TraceDesign(design);
        // The warnings come first, then each failed ray as one JSON line, all on standard error.
        // Standard output receives only the trace.
        for (const std::string& warning : traced.warnings)
            std::fprintf(stderr, "siravox-analyse: %s\n", warning.c_str());
        for (const FailedRay& failed : traced.failures)
            std::fprintf(stderr, "%s\n", FailedRayJson(failed).c_str());
        Print(TraceJson(design, traced));
        return 0;
    } catch (const InputError& e) {
        // An InputError raised while tracing is thrown again with the design file's name in front.
        throw InputError(InputName(o.traceOf) + ": " + e.what());
    }
}

int ElementsCommand(const Options& o)
{
    const Design design = designOf(o.elementsOf, "--elements");
    std::string lines;
    // Every element becomes one JSON line. The lines are collected and written in a single Print,
    // so a failed write throws once.
    for (const DesignElement& e : Elements(design))
        lines += ElementJson(design, e) + '\n';
    Print(lines);
    return 0;
}
