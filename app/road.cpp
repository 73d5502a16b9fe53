// The road of a lens, and every occasion on which one screen's values reach another.
#include "app/road.h"

#include "app/screenstore.h"
#include "files/design.h"
#include "glass/glassrecord.h"
#include "judge/designtrace.h"
#include "judge/isoreport.h"
#include "platform/Dialogs.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/utf8.h"
#include "platform/ui/entryfield.h"
#include "platform/ui/guard.h"
#include "platform/ui/radiogroup.h"
#include "platform/ui/screen.h"
#include "platform/ui/widgets.h"
#include "screens/drawing/tiso_frm.h"
#include "screens/drawing/tzumen_frm.h"
#include "screens/files/thantei_frm.h"
#include "screens/glass/glassscreens.h"
#include "screens/glass/tmitsumori_frm.h"
#include "screens/graph/tgraph_frm.h"
#include "screens/lens/tmainfrm.h"
#include "screens/store.h"
#include "screens/surface/tkentou_frm.h"
#include "screens/surface/tleft_frm.h"
#include "screens/surface/tright_frm.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QString text(const FileText& t)
{
    return QString::fromStdString(t.text);
}

FileText fileText(const QLineEdit* field)
{
    return FileText(field->text().toStdString());
}

void fillSurface(TSurfaceFrm* screen, const LensFileSurface& s)
{
    if (s.hosei)
        screen->RgHosei->setItemIndex(*s.hosei);
    if (s.radius)
        screen->EdRadius->setText(text(*s.radius));
    screen->EdK->setText(text(s.k));
    for (size_t i = 1; i <= 20; ++i) {
        screen->EdA[i]->setText(text(s.a[i]));
        screen->EdE[i]->setText(text(s.e[i]));
    }
}

LensFileSurface collectSurface(const TSurfaceFrm* screen, int kindIndex)
{
    LensFileSurface s;
    if (kindIndex >= 0)
        s.kind = static_cast<SurfaceKind>(kindIndex);
    if (screen->RgHosei->itemIndex() >= 0)
        s.hosei = screen->RgHosei->itemIndex();
    s.radius = fileText(screen->EdRadius);
    s.k = fileText(screen->EdK);
    for (size_t i = 1; i <= 20; ++i) {
        s.a[i] = fileText(screen->EdA[i]);
        s.e[i] = fileText(screen->EdE[i]);
    }
    return s;
}

std::array<QLabel*, 4> glassLabels()
{
    return {Mitsumori_Frm->Label6, Mitsumori_Frm->Label7, Mitsumori_Frm->Label8, Mitsumori_Frm->Label9};
}

// The glass screens show nd as #0.000 and νd as #0.0; the lens keeps them as its file or the
// catalogue gives them (1.788001, 47.3685), for the ISO sheet. The exact text rides on the label
// while the label shows its rounding.
const char* const ExactGlassText = "exactGlassText";

QString shownGlassText(size_t i, const std::string& text)
{
    if (i < 2)
        return QString::fromStdString(text);
    try {
        return QString::fromStdString(FormatFixed(StrToFloat(text), i == 2 ? 3 : 1));
    } catch (const ConversionError&) {
        return QString::fromStdString(text);
    }
}

std::array<EntryField*, 3> customerFields()
{
    return {MainFrm->Ed_Syamei, MainFrm->Ed_Tantou, MainFrm->Ed_Tel};
}

} // namespace

void FillScreens(const LensFile& lens)
{
    // In the store's order: the selections before the texts their reactions reset.
    for (SpecField f : {SpecField::LensSize, SpecField::Yukoukei, SpecField::LensSeido})
        if (lens[f])
            MainFrm->specField(f)->setText(text(*lens[f]));
    if (lens.lensForm)
        MainFrm->RG_LensForm->setItemIndex(static_cast<int>(*lens.lensForm));
    if (lens.left && lens.left->kind)
        MainFrm->Rg_LensLeft->setItemIndex(static_cast<int>(*lens.left->kind));
    if (lens.right && lens.right->kind)
        MainFrm->Rg_LensRight->setItemIndex(static_cast<int>(*lens.right->kind));
    for (int i = static_cast<int>(SpecField::Thickness); i < SpecFieldCount; ++i)
        if (const auto& t = lens.spec[static_cast<size_t>(i)])
            MainFrm->specField(static_cast<SpecField>(i))->setText(text(*t));
    if (lens.left)
        fillSurface(Left_Frm, *lens.left);
    if (lens.right)
        fillSurface(Right_Frm, *lens.right);
    for (size_t i = 0; i < 3; ++i)
        if (lens.customer[i])
            customerFields()[i]->setText(QString::fromStdString(*lens.customer[i]));
    for (size_t i = 0; i < 4; ++i)
        if (lens.glass[i]) {
            glassLabels()[i]->setText(shownGlassText(i, *lens.glass[i]));
            glassLabels()[i]->setProperty(ExactGlassText, QString::fromStdString(*lens.glass[i]));
        }
    if (lens.magnification)
        Zumen_Frm->Ed_Bairitu->setText(QString::fromStdString(*lens.magnification));
    // The codes belong to the lens: a file without them leaves the defaults.
    Iso_Frm->setCodes(lens.iso);
    SetExtras({lens.leftYukoukei, lens.rightYukoukei, MainFrm->Ed_Yukoukei->text(), lens.source});
    MainFrm->Button_LeftHyouji->setEnabled(true);
    MainFrm->Button_RightHyouji->setEnabled(true);
}

LensFile CollectLensFile()
{
    LensFile lens;
    for (size_t i = 0; i < SpecFieldCount; ++i)
        lens.spec[i] = fileText(MainFrm->specField(static_cast<SpecField>(i)));
    if (MainFrm->RG_LensForm->itemIndex() >= 0)
        lens.lensForm = FormOf(MainFrm->RG_LensForm->itemIndex());
    lens.left = collectSurface(Left_Frm, MainFrm->Rg_LensLeft->itemIndex());
    lens.right = collectSurface(Right_Frm, MainFrm->Rg_LensRight->itemIndex());
    for (size_t i = 0; i < 3; ++i)
        lens.customer[i] = customerFields()[i]->text().toStdString();
    for (size_t i = 0; i < 4; ++i) {
        QLabel* label = glassLabels()[i];
        const std::string exact = label->property(ExactGlassText).toString().toStdString();
        lens.glass[i] = shownGlassText(i, exact) == label->text() ? exact : label->text().toStdString();
    }
    lens.magnification = Zumen_Frm->Ed_Bairitu->text().toStdString();
    lens.iso = Iso_Frm->codes();
    // Each side's Øe while 有効径 is as it came with them; a new one is both sides'.
    const LensExtras extras = ShownExtras();
    if (MainFrm->Ed_Yukoukei->text() == extras.yukoukeiAsOpened) {
        lens.leftYukoukei = extras.leftYukoukei;
        lens.rightYukoukei = extras.rightYukoukei;
    }
    lens.source = extras.source;
    return lens;
}

namespace {

// One element of a design file as a lens, the user choosing among several unless it is
// chosen already (1, 2, …); nothing when cancelled.
std::optional<ImportedLens> importElement(const QString& path, DesignFormat format, std::optional<int> chosen,
                                          int& number, double margin)
{
    const Design design = ReadDesign(ReadLensFileBytes(QFile::encodeName(path).toStdString(), true), format);
    const std::vector<DesignElement> elements = Elements(design);
    if (elements.empty())
        throw LensFileError("レンズの要素がありません");
    size_t index = 0;
    if (chosen) {
        if (*chosen < 1 || *chosen > static_cast<int>(elements.size()))
            throw LensFileError("要素 " + std::to_string(*chosen) + " はありません（要素は 1 から " +
                                std::to_string(elements.size()) + "）");
        index = static_cast<size_t>(*chosen - 1);
    } else if (elements.size() > 1) {
        QStringList items;
        for (const DesignElement& e : elements)
            items << QString::fromStdString(ElementItem(design, e));
        const int chosen = appDialogs().chooseItem(QStringLiteral("読み込むレンズの要素を選んで下さい"), items);
        if (chosen < 0 || chosen >= items.size())
            return std::nullopt;
        index = static_cast<size_t>(chosen);
    }
    number = static_cast<int>(index) + 1;
    // The import names the glass whatever it is, so no earlier lens's glass stays on the sheet.
    return ElementLens(design, elements[index], {QFileInfo(path).fileName().toStdString(), margin, TracedSizes(design)});
}

// The confirmation panel and the prescription labels show the lens just put in the fields, not
// the one before it, whether or not its road then runs through. A text that is no number is
// left for the road to refuse; its label keeps what it showed.
void showInPanel(const LensFile& lens)
{
    auto show = [](QLabel* label, const std::string& text, bool whole) {
        try {
            label->setText(whole ? QString::number(StrToInt(text)) : generalText(StrToFloat(text)));
        } catch (const ConversionError&) {
        }
    };
    const std::pair<SpecField, QLabel*> spec[] = {
        {SpecField::LensSize, MainFrm->Lb_LensSize},   {SpecField::Yukoukei, MainFrm->Lb_Yukoukei},
        {SpecField::LensSeido, MainFrm->Lb_LensSizeSeido}, {SpecField::Thickness, MainFrm->Lb_Thickness},
        {SpecField::ThicknessSeido, MainFrm->Lb_ThicknessSeido}, {SpecField::Koujiku, MainFrm->Lb_Koujiku}};
    for (const auto& [field, label] : spec)
        if (lens[field])
            show(label, lens[field]->text, field == SpecField::Koujiku);
    auto surface = [&](const std::optional<LensFileSurface>& s, QLabel* radius, QLabel* k, const std::array<QLabel*, 21>& a,
                       const std::array<QLabel*, 21>& e) {
        if (!s)
            return;
        if (s->radius)
            show(radius, s->radius->text, false);
        show(k, s->k.text, false);
        for (size_t i = 1; i <= 20; ++i) {
            show(a[i], s->a[i].text.empty() ? "0" : s->a[i].text, false);
            show(e[i], s->e[i].text, false);
        }
    };
    surface(lens.left, MainFrm->Lb_LeftRadius, MainFrm->Lb_LeftK, MainFrm->Lb_LeftA, MainFrm->Lb_LeftE);
    if (lens.lensForm != LensForm::PlanoConvex)
        surface(lens.right, MainFrm->Lb_RightRadius, MainFrm->Lb_RightK, MainFrm->Lb_RightA, MainFrm->Lb_RightE);
}

// The main screen's summary labels of that side take the prescription, in general format.
void publishPrescription(Side side, const SurfacePrescription& p)
{
    TMainFrm& m = *MainFrm;
    const bool left = side == Side::Left;
    (left ? m.Lb_LeftRadius : m.Lb_RightRadius)->setText(generalText(p.Radius));
    (left ? m.Lb_LeftK : m.Lb_RightK)->setText(generalText(p.K));
    for (size_t i = 1; i <= 20; ++i) {
        (left ? m.Lb_LeftA : m.Lb_RightA)[i]->setText(generalText(p.A[i]));
        (left ? m.Lb_LeftE : m.Lb_RightE)[i]->setText(generalText(p.E[i]));
    }
}

// A finished surface analysed from the main screen's lens, its results to the main screen's angle
// label, the results screen, the drawing screen's analysis members and the graphs.
void analyseSurface(Side side, const SurfacePrescription& p)
{
    TMainFrm& m = *MainFrm;
    for (int i = 1; i <= 20; ++i)
        m.activeCoefficients.a(i) = p.effective(i);
    AnalysisInput input;
    input.side = static_cast<int32_t>(side);
    input.radius = p.Radius;
    input.K = p.K;
    input.coefficients = m.activeCoefficients;
    input.lensSize = m.lensSpec.LensSize;
    input.lensForm = FormOf(m.lensSpec.LensForm);
    input.thickness = m.lensSpec.Thickness;
    const bool left = side == Side::Left;
    // The side's own Øe while 有効径 is as it came with it.
    input.effectiveDiameter = m.lensSpec.Yukoukei;
    const LensExtras extras = ShownExtras();
    if (const std::optional<FileText>& own = left ? extras.leftYukoukei : extras.rightYukoukei;
        own && m.Ed_Yukoukei->text() == extras.yukoukeiAsOpened)
        input.effectiveDiameter = NumberOf(*own).value_or(input.effectiveDiameter);
    const RunResult run = AnalyseSurface(m.analysis, input, left ? m.LeftProfile : m.RightProfile,
                                         left ? m.LeftSeries : m.RightSeries);
    m.bandMoveCounts = run.bands;
    Kentou_Frm->ShowInflection(input.side, run.inflectionFound, run.inflectionHeight);
    Kentou_Frm->ShowBandCounts(input.side, m.bandMoveCounts);
    (left ? m.Lb_KakudoLeft : m.Lb_KakudoRight)->setText(generalText(run.finalAngleShown));
    (left ? Zumen_Frm->LeftFinalAngle : Zumen_Frm->RightFinalAngle) = run.finalAngleShown;
    (left ? Zumen_Frm->LeftInflection : Zumen_Frm->RightInflection) = m.analysis.InflectionFound;
    if (Graph_Frm->isVisible())
        Graph_Frm->Redraw();
}

// What the drawing reads of the other screens when it paints.
DrawingSource drawingSource(const QString& base, const QString& source)
{
    DrawingSource d;
    SheetInput& in = d.sheet;
    in.spec = MainFrm->lensSpec;
    in.left = {Left_Frm->prescription, &MainFrm->LeftProfile};
    in.right = {Right_Frm->prescription, &MainFrm->RightProfile};
    in.edgeThickness = MainFrm->analysis.EdgeThickness;
    const std::array<QString, 4> glass = Mitsumori_Frm->glassRecord();
    for (size_t i = 0; i < glass.size(); ++i)
        in.glass[i] = glass[i].toStdString();
    in.customer = {MainFrm->Ed_Syamei->text().toStdString(), MainFrm->Ed_Tantou->text().toStdString(),
                   MainFrm->Ed_Tel->text().toStdString()};
    in.source = source.toStdString();
    d.lens.texts = CollectLensFile();
    d.lens.base = base.toStdString();
    d.lens.source = source.toStdString();
    d.toolRadius = ToolRadius();
    return d;
}

} // namespace

Road::Road(ScreenStore& store) : m_store(store)
{
    hookMainScreen();
    hookSurfaces();
    hookDrawing();
    hookOthers();
}

void Road::hookMainScreen()
{
    MainFrm->onLeftSurface = [] { Left_Frm->showScreen(); };
    MainFrm->onRightSurface = [] { Right_Frm->showScreen(); };
    MainFrm->onStudy = [] { Kentou_Frm->showScreen(); };
    MainFrm->onDrawing = [] {
        // A hidden drawing paints as it shows; one already open paints again.
        const bool open = Zumen_Frm->isVisible();
        Zumen_Frm->showScreen();
        if (open)
            Zumen_Frm->Button1Click();
    };
    MainFrm->onSeriesChanged = [] {
        if (Graph_Frm->isVisible())
            Graph_Frm->Redraw();
    };
}

void Road::hookSurfaces()
{
    for (TSurfaceFrm* screen : {static_cast<TSurfaceFrm*>(Left_Frm), static_cast<TSurfaceFrm*>(Right_Frm)}) {
        screen->lens = []() -> const LensSpec& { return MainFrm->lensSpec; };
        screen->onPrescriptionRead = [](Side side, const SurfacePrescription& p) {
            MainFrm->analysis.AnalysisSide = static_cast<int32_t>(side);
            publishPrescription(side, p);
        };
        screen->onFinished = analyseSurface;
    }
}

void Road::hookDrawing()
{
    Zumen_Frm->sourceNow = [this] { return drawingSource(m_exportBase, m_exportSource); };
    Zumen_Frm->onApplyRemedy = [this](const LensChanges& changes) { applyChanges(changes); };
    Zumen_Frm->onGlass = [] { Mitsumori_Frm->Open(); };
    Zumen_Frm->onIsoCodes = [] { Iso_Frm->showScreen(); };
    Mitsumori_Frm->onClose = [] { Zumen_Frm->Button1Click(); };
    Iso_Frm->lensNow = [] { return CollectLensFile(); };
    Iso_Frm->onCodesChanged = [] { Zumen_Frm->IsoCodesChanged(Iso_Frm->codes()); };
}

void Road::hookOthers()
{
    Graph_Frm->seriesNow = [] {
        return GraphSeries{&MainFrm->LeftSeries, &MainFrm->RightSeries, FormOf(MainFrm->lensSpec.LensForm) == LensForm::PlanoConvex};
    };
    Graph_Frm->namesNow = [this] { return std::pair{m_exportBase, m_exportSource}; };
    Graph_Frm->drawnLens = [] { return Zumen_Frm->drawing(); };
    Hantei_Frm->toolRadius = [] { return ToolRadius(); };
    for (TGlassFrm* screen : GlassScreens())
        screen->onRecord = [](const std::array<QString, 4>& record) {
            // A glass chosen on the screens is as they show it, until the lens file names its own.
            for (QLabel* label : glassLabels())
                label->setProperty(ExactGlassText, QVariant());
            Mitsumori_Frm->setGlassRecord(record);
        };
}

bool Road::finishSurface(TSurfaceFrm* screen)
{
    if (!MainFrm->CheckSpec())
        return false;
    screen->showScreen();
    return screen->Finish();
}

void Road::run()
{
    if (!finishSurface(Left_Frm))
        return;
    if (FormOf(MainFrm->lensSpec.LensForm) != LensForm::PlanoConvex && !finishSurface(Right_Frm))
        return;
    MainFrm->Button1Click();
}

void Road::applyChanges(const LensChanges& changes)
{
    for (const auto& [key, text] : changes)
        for (size_t i = 0; i < SpecFieldCount; ++i)
            if (key == SpecFieldNames[i])
                MainFrm->specField(static_cast<SpecField>(i))->setText(QString::fromStdString(text));
    SaveAll();
    const QuietQuestions quiet;
    const ScreenStore::KeepMagnification keep(m_store);
    runGuarded([this] { run(); });
}

bool Road::saveLensFile(const QString& path)
{
    try {
        // Over the design file an element came from, a lens file would lose the design.
        CheckNotARunInput(QFile::encodeName(path).toStdString(), OutputRole::LensFile);
    } catch (const FileError& e) {
        appDialogs().reportError(QString::fromStdString(e.what()));
        return false;
    }
    try {
        SaveTextFile(QFile::encodeName(path).toStdString(), WriteLensFile(CollectLensFile()));
    } catch (const LensFileError& e) {
        appDialogs().reportError(
            QStringLiteral("レンズファイル「%1」に保存できません：%2").arg(path, QString::fromUtf8(e.what())));
        return false;
    }
    m_lastName = path;
    return true;
}

bool Road::open(const QString& path, std::optional<int> element, QStringList* remarks, const LensChanges* changes,
                double margin)
{
    LensFile lens;
    std::vector<std::string> notes;
    const std::optional<DesignFormat> design = DesignFormatOf(path.toStdString());
    int number = 0;
    try {
        if (design) {
            const std::optional<ImportedLens> imported = importElement(path, *design, element, number, margin);
            if (!imported)
                return false;
            lens = imported->lens;
            notes = imported->notes;
        } else {
            lens = ParseLensFile(ReadLensFileBytes(QFile::encodeName(path).toStdString(), true));
        }
    } catch (const LensFileError& e) {
        appDialogs().reportError(QStringLiteral("%1「%2」を開けません：%3")
                                     .arg(design ? QStringLiteral("設計ファイル") : QStringLiteral("レンズファイル"), path,
                                          QString::fromUtf8(e.what())));
        return false;
    }
    m_lastName = design ? QFileInfo(path).path() + QLatin1Char('/') + QFileInfo(path).completeBaseName() +
                            QStringLiteral(".siravox")
                      : path;
    m_exportBase = QFileInfo(path).path() + QLatin1Char('/') + QFileInfo(path).completeBaseName() +
                 (design ? QStringLiteral(" 要素%1").arg(number) : QString());
    // A name is printed as it is, but a format character in it would turn what follows round.
    m_exportSource = QString::fromStdString(ShownName(QFileInfo(path).fileName().toStdString())) +
                     (design ? QStringLiteral(" 要素%1").arg(number) : QString());
    // No output replaces the open file; a lens file may be saved over the lens file it was opened from.
    SetRunInputs(this, {{QFile::encodeName(path).toStdString(), !design}});
    if (changes)
        lens = WithChanges(lens, *changes);
    const QuietQuestions quiet;
    const ScreenStore::KeepMagnification keep(m_store);
    // The graphs show the new lens only, side by side as its finishes run.
    MainFrm->LeftSeries.clear();
    MainFrm->RightSeries.clear();
    if (Graph_Frm && Graph_Frm->isVisible())
        Graph_Frm->Redraw();
    FillScreens(lens);
    showInPanel(CollectLensFile());
    SaveAll();
    // Without a size the road would judge the previous lens's size against this lens.
    const bool sized = !design || lens[SpecField::LensSize].has_value();
    QStringList lines;
    for (const std::string& note : notes)
        lines << QString::fromStdString(note);
    if (remarks) {
        *remarks = lines;
        lines.clear();
    }
    // A size to type in is asked for whoever opened the file: the road waits for it.
    if (!sized)
        lines << QStringLiteral("レンズサイズを入力して下さい");
    if (!lines.empty())
        appDialogs().reportError(lines.join(QLatin1Char('\n')));
    if (!sized) {
        focusTo(MainFrm->Ed_LensSize);
        return true;
    }
    // A step that fails stops the road with that step's own message, as if pressed by hand.
    runGuarded([this] { run(); });
    return true;
}

