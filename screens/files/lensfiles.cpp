// Lens files on the screens.
#include "screens/files/lensfiles.h"

#include "files/design.h"
#include "glass/glassrecord.h"
#include "platform/Dialogs.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/ui/entryfield.h"
#include "platform/ui/guard.h"
#include "platform/ui/radiogroup.h"
#include "platform/ui/screen.h"
#include "platform/ui/widgets.h"
#include "screens/drawing/tiso_frm.h"
#include "screens/drawing/tzumen_frm.h"
#include "screens/glass/tmitsumori_frm.h"
#include "screens/graph/tgraph_frm.h"
#include "screens/lens/tmainfrm.h"
#include "screens/settings/settingsstore.h"
#include "screens/surface/tleft_frm.h"
#include "screens/surface/tright_frm.h"

#include <QFile>
#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

namespace {

LensFileHost* host = nullptr;
// The name last opened or saved in this run, suggested by the save chooser.
QString lastName;
// The folder and name of the file last opened, with its element: what exports are named after.
QString exportBase;
QString exportSource;

const QString OpenFilter = QStringLiteral(
    "レンズファイル・設計ファイル (*.siravox *.json *.zmx *.ZMX *.seq *.SEQ);;レンズファイル (*.siravox *.json);;"
    "設計ファイル (*.zmx *.ZMX *.seq *.SEQ);;すべてのファイル (*)");
const QString SaveFilter = QStringLiteral("レンズファイル (*.siravox)");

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

std::array<EntryField*, 3> customerFields()
{
    return {MainFrm->Ed_Syamei, MainFrm->Ed_Tantou, MainFrm->Ed_Tel};
}

// A surface step of the road: shown, finished; it passed when the finish closed the screen.
bool finishSurface(TSurfaceFrm* screen)
{
    if (!MainFrm->CheckSpec())
        return false;
    screen->showScreen();
    screen->Finish();
    return !screen->isVisible();
}

// The buttons a user would press, in order, stopping where a step shows its message.
void runRoad()
{
    if (!finishSurface(Left_Frm))
        return;
    if (MainFrm->lensSpec.LensForm != 1 && !finishSurface(Right_Frm))
        return;
    MainFrm->Button1Click();
}

// The one local file a drag carries, or nothing.
QString droppedFile(const QMimeData* mime)
{
    if (!mime || !mime->hasUrls() || mime->urls().size() != 1 || !mime->urls().front().isLocalFile())
        return {};
    return mime->urls().front().toLocalFile();
}

class DropFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (droppedFile(drag->mimeData()).isEmpty())
                return false;
            drag->acceptProposedAction();
            return true;
        }
        if (event->type() == QEvent::Drop) {
            auto* drop = static_cast<QDropEvent*>(event);
            const QString path = droppedFile(drop->mimeData());
            if (path.isEmpty())
                return false;
            drop->acceptProposedAction();
            runGuarded([&] {
                if (host)
                    host->openLensFile(path);
            });
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

QAction* makeAction(QWidget* screen, const char* name, const QString& label, QKeySequence::StandardKey key,
                    void (*reaction)())
{
    auto* action = new QAction(label, screen);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(action, &QAction::triggered, screen, [reaction] { runGuarded(reaction); });
    return action;
}

} // namespace

void setLensFileHost(LensFileHost* h)
{
    host = h;
}

LensFileHost* lensFileHost()
{
    return host;
}

void FillScreens(const LensFile& lens)
{
    // In the store's order: the selections before the texts their reactions reset.
    for (SpecField f : {SpecField::LensSize, SpecField::Yukoukei, SpecField::LensSeido})
        if (lens[f])
            MainFrm->specField(f)->setText(text(*lens[f]));
    if (lens.lensForm)
        MainFrm->RG_LensForm->setItemIndex(*lens.lensForm);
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
        if (lens.glass[i])
            glassLabels()[i]->setText(QString::fromStdString(*lens.glass[i]));
    if (lens.magnification)
        Zumen_Frm->Ed_Bairitu->setText(QString::fromStdString(*lens.magnification));
    // The codes belong to the lens: a file without them leaves the defaults.
    Iso_Frm->setCodes(lens.iso);
    MainFrm->Button_LeftHyouji->setEnabled(true);
    MainFrm->Button_RightHyouji->setEnabled(true);
}

LensFile CollectLensFile()
{
    LensFile lens;
    for (size_t i = 0; i < SpecFieldCount; ++i)
        lens.spec[i] = fileText(MainFrm->specField(static_cast<SpecField>(i)));
    if (MainFrm->RG_LensForm->itemIndex() >= 0)
        lens.lensForm = MainFrm->RG_LensForm->itemIndex();
    lens.left = collectSurface(Left_Frm, MainFrm->Rg_LensLeft->itemIndex());
    lens.right = collectSurface(Right_Frm, MainFrm->Rg_LensRight->itemIndex());
    for (size_t i = 0; i < 3; ++i)
        lens.customer[i] = customerFields()[i]->text().toStdString();
    for (size_t i = 0; i < 4; ++i)
        lens.glass[i] = glassLabels()[i]->text().toStdString();
    lens.magnification = Zumen_Frm->Ed_Bairitu->text().toStdString();
    lens.iso = Iso_Frm->codes();
    return lens;
}

namespace {

// One element of a design file as a lens, the user choosing among several unless it is
// chosen already (1, 2, …); nothing when cancelled.
std::optional<ImportedLens> importElement(const QString& path, DesignFormat format, std::optional<int> chosen,
                                          int& number)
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
    return ElementLens(design, elements[index]);
}

} // namespace

namespace {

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
    if (lens.lensForm != 1)
        surface(lens.right, MainFrm->Lb_RightRadius, MainFrm->Lb_RightK, MainFrm->Lb_RightA, MainFrm->Lb_RightE);
}

bool openInScreens(const QString& path, std::optional<int> element, QStringList* remarks, const LensChanges* changes)
{
    LensFile lens;
    std::vector<std::string> notes;
    const std::optional<DesignFormat> design = DesignFormatOf(path.toStdString());
    int number = 0;
    try {
        if (design) {
            const std::optional<ImportedLens> imported = importElement(path, *design, element, number);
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
    lastName = design ? QFileInfo(path).path() + QLatin1Char('/') + QFileInfo(path).completeBaseName() +
                            QStringLiteral(".siravox")
                      : path;
    exportBase = QFileInfo(path).path() + QLatin1Char('/') + QFileInfo(path).completeBaseName() +
                 (design ? QStringLiteral(" 要素%1").arg(number) : QString());
    exportSource = QFileInfo(path).fileName() + (design ? QStringLiteral(" 要素%1").arg(number) : QString());
    // No output replaces the open file; a lens file may be saved over the lens file it was opened from.
    SetRunInputs(&exportSource, {{QFile::encodeName(path).toStdString(), !design}});
    if (changes)
        lens = WithChanges(lens, *changes);
    const QuietQuestions quiet;
    const KeepMagnification keep;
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
    runGuarded(runRoad);
    return true;
}

} // namespace

QString ExportBase()
{
    return exportBase;
}

QString ExportSource()
{
    return exportSource;
}

QString SuggestedExportName(const QString& base, const QString& what, const QString& suffix)
{
    return (base.isEmpty() ? what : base + QLatin1Char(' ') + what) + QLatin1Char('.') + suffix;
}

void ApplyChangesAndRunRoad(const LensChanges& changes)
{
    for (const auto& [key, text] : changes)
        for (size_t i = 0; i < SpecFieldCount; ++i)
            if (key == SpecFieldNames[i])
                MainFrm->specField(static_cast<SpecField>(i))->setText(QString::fromStdString(text));
    SaveAll();
    const QuietQuestions quiet;
    const KeepMagnification keep;
    runGuarded(runRoad);
}

bool OpenLensFileInScreens(const QString& path)
{
    return openInScreens(path, std::nullopt, nullptr, nullptr);
}

bool OpenDesignElementInScreens(const QString& path, int element, QStringList* remarks, const LensChanges* changes)
{
    return openInScreens(path, element, remarks, changes);
}

bool SaveLensFileFromScreens(const QString& path)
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
    lastName = path;
    return true;
}

void ChooseAndOpenLensFile()
{
    const QString path = appDialogs().openFileName(QStringLiteral("レンズファイルを開く"), OpenFilter);
    if (!path.isEmpty() && host)
        host->openLensFile(path);
}

void ChooseAndSaveLensFile()
{
    const QString suggested = lastName.isEmpty() ? QStringLiteral("レンズ.siravox") : lastName;
    const QString path =
        ChooseSavePath(QStringLiteral("レンズファイルに保存"), suggested, SaveFilter, QStringLiteral("siravox"));
    if (!path.isEmpty() && host)
        host->saveLensFile(path);
}

void AddLensFileActions(QWidget* screen)
{
    // A field would take a dropped file as its text; the filter opens it there too.
    auto* drops = new DropFilter(screen);
    for (QLineEdit* field : screen->findChildren<QLineEdit*>())
        field->installEventFilter(drops);
    screen->addAction(makeAction(screen, "LensFileOpen", QStringLiteral("レンズファイルを開く…"), QKeySequence::Open,
                                 ChooseAndOpenLensFile));
    screen->addAction(makeAction(screen, "LensFileSave", QStringLiteral("レンズファイルに保存…"), QKeySequence::Save,
                                 ChooseAndSaveLensFile));
    screen->setContextMenuPolicy(Qt::ActionsContextMenu);
    screen->setAcceptDrops(true);
    screen->installEventFilter(drops);
}

void AddLensFileItems(QWidget* screen, QMenu& menu)
{
    for (const char* name : {"LensFileOpen", "LensFileSave"})
        if (auto* action = screen->findChild<QAction*>(QLatin1String(name)))
            menu.addAction(action);
}
