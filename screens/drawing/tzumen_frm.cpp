// The drawing screen.
#include "screens/drawing/tzumen_frm.h"

#include "screens/drawing/isozoomview.h"

#include "drawing/dxf.h"
#include "drawing/render/isosheetrender.h"
#include "drawing/render/sheetrender.h"
#include "judge/isoreport.h"
#include "platform/Dialogs.h"
#include "platform/numbers.h"
#include "platform/ui/entryfield.h"
#include "platform/ui/guard.h"
#include "platform/ui/radiogroup.h"
#include "platform/ui/widgets.h"
#include "screens/lensfilehost.h"
#include "screens/store.h"

#include <QFile>
#include <QAction>
#include <QMenu>
#include <QPrinter>

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

// Null until the screens are built.
TZumen_Frm* Zumen_Frm = nullptr;

namespace {


// The sheet surface: paints the kept picture.
class SheetBox : public QWidget {
public:
    // The box only displays the screen's image; painting happens into that image elsewhere. The
    // fixed 1000 by 1000 size matches the image. The custom menu policy makes a right-click emit
    // customContextMenuRequested.
    explicit SheetBox(const QImage& sheet) : m_sheet(sheet)
    {
        setObjectName(QStringLiteral("PaintBox1"));
        setFixedSize(1000, 1000);
        setContextMenuPolicy(Qt::CustomContextMenu);
    }

    std::function<void()> onDoubleClick;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // The image is transparent wherever nothing was drawn, so the widget's own background
        // shows through there.
        p.drawImage(0, 0, m_sheet);
    }
    void mouseDoubleClickEvent(QMouseEvent*) override
    {
        if (onDoubleClick)
            runGuarded(onDoubleClick);
    }

private:
    // A reference to TZumen_Frm's m_sheet, which must outlive the box; paintSheet draws into that
    // same image and then calls update.
    const QImage& m_sheet;
};

} // namespace

TZumen_Frm::TZumen_Frm()
    : Screen(QStringLiteral("Zumen_Frm"), QStringLiteral("図面"))
{
    // Must come first: every connection below uses widgets that buildLayout creates.
    buildLayout();
    Ed_Bairitu->onKeyPress = [this](char& key) { Ed_BairituKeyPress(key); };
    Ed_Bairitu->onFocusGained = [this] { Ed_BairituEnter(); };
    onClicked(Button1, this, [this] { Button1Click(); });
    onClicked(Button2, this, [this] { Button2Click(); });
    onClicked(Button3, this, [this] { Button3Click(); });
    // The action is added to the window with a window shortcut context, so Ctrl+P works while this
    // window is active. Its object name lets offerSave find it again.
    auto* print = new QAction(QStringLiteral("印刷…"), this);
    print->setObjectName(QStringLiteral("SheetPrint"));
    print->setShortcut(QKeySequence::Print);
    print->setShortcutContext(Qt::WindowShortcut);
    connect(print, &QAction::triggered, this, [this] { runGuarded([this] { PrintSheet(); }); });
    addAction(print);
    onClicked(Mitsumori_Btn, this, [this] { Mitsumori_BtnClick(); });
    onClicked(Btn_Kaizen, this, [this] { ApplyRemedy(); });
    connect(PaintBox1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { runGuarded([&] { offerSave(at); }); });
    // A change of style is stored, the magnification field is enabled or disabled to match, and
    // the sheet is repainted.
    Rg_Yousiki->onClick = [this] {
        SaveIsoStore();
        followStyle();
        // The drawn lens in the other form; before any sheet, the sheet from the fields.
        if (m_drawn)
            paintSheet();
        else
            Button1Click();
    };
    onClicked(Btn_Iso, this, [this] { ShowIsoCodes(); });
    // PaintBox1 is the SheetBox that buildLayout makes, so the cast holds.
    static_cast<SheetBox*>(PaintBox1)->onDoubleClick = [this] { ZoomIsoSheet(); };
    auto* zoom = new QAction(QStringLiteral("ISO 図面を拡大して見る"), this);
    zoom->setObjectName(QStringLiteral("IsoZoom"));
    connect(zoom, &QAction::triggered, this, [this] { runGuarded([this] { ZoomIsoSheet(); }); });
    addAction(zoom);
    auto* iso = new QAction(QStringLiteral("ISO 10110 の指示…"), this);
    iso->setObjectName(QStringLiteral("IsoCodes"));
    connect(iso, &QAction::triggered, this, [this] { runGuarded([this] { ShowIsoCodes(); }); });
    addAction(iso);
    auto* dxf = new QAction(QStringLiteral("DXF で保存…"), this);
    dxf->setObjectName(QStringLiteral("DxfSave"));
    connect(dxf, &QAction::triggered, this, [this] { runGuarded([this] { SaveDxf(); }); });
    addAction(dxf);
}

// The key is the lens file text plus the tool radius. A new LensDrawing is made only when no
// drawing exists yet or the key changes, so pressing 図面表示 again on an unchanged lens keeps the
// existing drawing.
void TZumen_Frm::judge(const DrawingSource& source)
{
    const std::string text = WriteLensFile(source.lens.texts) + ShortestText(source.toolRadius);
    if (!m_drawing || text != m_judgedLens) {
        m_judgedLens = text;
        m_drawing = std::make_unique<LensDrawing>(DrawLens(source.lens, source.toolRadius));
    }
    // The names follow the file last opened even where the lens is the same.
    m_drawing->drawn.base = source.lens.base;
    m_drawing->drawn.source = source.lens.source;
    m_judgement = m_drawing->judgement;
    QStringList lines;
    for (const std::string& line : m_drawing->panelLines)
        lines << QString::fromStdString(line);
    m_verdictText = lines.join(QLatin1Char('\n'));
    Lb_Kaizen->setText(m_verdictText);
    // Enabled only when a judgement exists and RemedyToApply finds a remedy in it.
    Btn_Kaizen->setEnabled(m_judgement && RemedyToApply(*m_judgement));
}

// Does nothing without a judgement or a handler; otherwise it hands the remedy's changes to
// onApplyRemedy, which rejudges through its own path.
void TZumen_Frm::ApplyRemedy()
{
    if (!m_judgement || !onApplyRemedy)
        return;
    if (const Remedy* remedy = RemedyToApply(*m_judgement))
        onApplyRemedy(remedy->changes);
}

void TZumen_Frm::SaveDxf()
{
    // The section of the lens on the sheet, not of what the fields hold since.
    if (!m_drawn) {
        appDialogs().reportError(QStringLiteral("DXF を作れません：図面がまだありません"));
        return;
    }
    const QString path = ChooseSavePath(QStringLiteral("DXF で保存"),
                                        SuggestedExportName(QString::fromStdString(m_drawn->base), QStringLiteral("断面"),
                                                            QStringLiteral("dxf")),
                                        QStringLiteral("DXF (*.dxf)"), QStringLiteral("dxf"));
    // An empty path means the chooser was cancelled.
    if (path.isEmpty())
        return;
    try {
        DxfLens section = IsoSection(m_drawn->texts, m_drawn->job);
        section.source = m_drawn->source;
        WriteLensDxf(QFile::encodeName(path).toStdString(), section);
    } catch (const DxfError& e) {
        appDialogs().reportError(QString::fromUtf8(e.what()));
    }
}

void TZumen_Frm::buildLayout()
{
    resize(1020, 710);
    // Made before the SheetBox because the box keeps a reference to it; it starts transparent.
    m_sheet = QImage(1000, 1000, QImage::Format_ARGB32_Premultiplied);
    m_sheet.fill(Qt::transparent);

    auto* content = new QWidget;
    // 1010 is the 1000-pixel sheet plus a 5-pixel margin on each side.
    content->setFixedSize(1010, 1010);
    PaintBox1 = new SheetBox(m_sheet);
    PaintBox1->setParent(content);
    PaintBox1->move(5, 5);

    // The fields stand along the bottom edge, below the sheet's frame.
    auto* bar = new QWidget(content);
    auto* h = new QHBoxLayout(bar);
    h->setContentsMargins(0, 0, 0, 0);
    QFont bold = font();
    bold.setBold(true);
    Label1 = namedLabel(QStringLiteral("Label1"), QStringLiteral("倍率＝"));
    Label1->setFont(bold);
    Ed_Bairitu = new EntryField(QStringLiteral("Ed_Bairitu"), QStringLiteral("2.5"));
    Ed_Bairitu->setFont(bold);
    Ed_Bairitu->setFixedWidth(80);
    Button3 = namedButton(QStringLiteral("Button3"), QStringLiteral("保存"));
    Mitsumori_Btn = namedButton(QStringLiteral("Mitsumori_Btn"), QStringLiteral("見積書作成"));
    Button1 = namedButton(QStringLiteral("Button1"), QStringLiteral("図面表示"));
    Button2 = namedButton(QStringLiteral("Button2"), QStringLiteral("閉じる"));
    Rg_Yousiki = new RadioGroup(QStringLiteral("Rg_Yousiki"), QStringLiteral("図面の様式"),
                                {QStringLiteral("標準"), QStringLiteral("ISO 10110")}, 2);
    Rg_Yousiki->setItemIndex(0);
    h->addWidget(Label1);
    h->addWidget(Ed_Bairitu);
    h->addSpacing(20);
    h->addWidget(Rg_Yousiki);
    Btn_Iso = namedButton(QStringLiteral("Btn_Iso"), QStringLiteral("ISO の指示…"));
    Btn_Iso->setMinimumWidth(110);
    h->addWidget(Btn_Iso);
    h->addSpacing(20);
    for (QPushButton* b : {Button3, Mitsumori_Btn, Button1, Button2}) {
        b->setMinimumWidth(100);
        h->addWidget(b);
    }
    bar->adjustSize();
    // The bar lies over the lower part of the sheet box, so it is raised above it. paintSheet
    // keeps the ISO sheet within 610 pixels of height so the sheet stays clear of the bar.
    bar->move(20, 623);
    bar->raise();

    // What the judgement says of the drawn lens: on the screen, not on the sheet.
    // Every line can be reached: the verdict, its remedies and each ISO message scroll.
    Lb_Kaizen = namedLabel(QStringLiteral("Lb_Kaizen"), QString());
    Lb_Kaizen->setWordWrap(true);
    Lb_Kaizen->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Lb_Kaizen->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* messages = new QScrollArea(content);
    messages->setObjectName(QStringLiteral("KaizenScroll"));
    messages->setWidget(Lb_Kaizen);
    messages->setWidgetResizable(true);
    messages->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    messages->setFrameShape(QFrame::StyledPanel);
    // The message area, 330 pixels high from y 665, also lies over the sheet box's lower part.
    messages->setGeometry(20, 665, 820, 330);
    Btn_Kaizen = namedButton(QStringLiteral("Btn_Kaizen"), QStringLiteral("改善案を入れる"));
    Btn_Kaizen->setParent(content);
    Btn_Kaizen->setMinimumWidth(130);
    Btn_Kaizen->adjustSize();
    Btn_Kaizen->move(860, 665);
    Btn_Kaizen->setEnabled(false);

    auto* scroll = new QScrollArea(this);
    scroll->setWidget(content);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(scroll);
}

void TZumen_Frm::FormShow()
{
    // Stored values are loaded before drawing, so the first sheet uses them.
    LoadAll();
    Button1Click();
}

SheetInput TZumen_Frm::sheetOf(const DrawingSource& source) const
{
    // Starts from the source's sheet and overrides the screen's own values on it. The thickness
    // note is added only after judge has produced a judgement.
    SheetInput in = source.sheet;
    in.magnification = Bairitu;
    in.leftFinalAngle = LeftFinalAngle;
    in.rightFinalAngle = RightFinalAngle;
    in.leftInflection = LeftInflection;
    in.rightInflection = RightInflection;
    in.maker = MakerDetails();
    in.measure = SheetTextWidth;
    // The whole lens's thickness as the judgement walked it.
    if (m_judgement)
        in.thicknessNote = m_judgement->thicknessNote;
    return in;
}

SheetInput TZumen_Frm::sheetInput() const
{
    return sheetOf(sourceNow ? sourceNow() : DrawingSource{});
}

void TZumen_Frm::Button1Click()
{
    const QString text = Ed_Bairitu->text();
    // Only the exact texts " " and "0" mean 3; "0.0" gives 0, and "-4" gives a mirrored −4. A text
    // StrToFloat cannot read ends the click here, so Bairitu and the kept sheet stay as they were.
    Bairitu = (text == QStringLiteral(" ") || text == QStringLiteral("0")) ? 3.0 : StrToFloat(text.toStdString());
    DrawingSource source = sourceNow ? sourceNow() : DrawingSource{};
    // The lens as the sheet shows it: the values it was drawn from, the whole lens as the fields
    // hold it, the customer and glass as printed.
    const SheetInput& sheet = source.sheet;
    LensJob& job = source.lens.job;
    job.lensSize = sheet.spec.LensSize;
    job.lensForm = FormOf(sheet.spec.LensForm);
    job.thickness = sheet.spec.Thickness;
    job.left = sheet.left.prescription;
    // Reset first so a plano-convex job carries no right prescription left from an earlier lens.
    job.right.reset();
    if (job.lensForm != LensForm::PlanoConvex)
        job.right = sheet.right.prescription;
    for (size_t i = 0; i < sheet.customer.size(); ++i)
        source.lens.texts.customer[i] = sheet.customer[i];
    for (size_t i = 0; i < sheet.glass.size(); ++i)
        source.lens.texts.glass[i] = sheet.glass[i];
    // judge must run before sheetOf, which reads the thickness note from the new judgement.
    judge(source);
    m_ops = PaintSheet(sheetOf(source));
    // Later actions, such as DXF, ISO, saving names and style changes, use this copy of the drawn
    // lens, not what the fields hold afterwards.
    m_drawn = m_drawing->drawn;
    paintSheet();
}

void TZumen_Frm::followStyle()
{
    // The ISO sheet chooses its own scale: 倍率 is the standard sheet's.
    Label1->setEnabled(!isoStyle());
    Ed_Bairitu->setEnabled(!isoStyle());
}

void TZumen_Frm::paintSheet()
{
    followStyle();
    // Builds or clears m_iso and resets the message text before painting uses them.
    drawIsoSheet();
    // Each painting starts from a clean picture, as the window looks once it is uncovered.
    m_sheet.fill(Qt::transparent);
    QPainter p(&m_sheet);
    if (isoStyle()) {
        // The ISO sheet fits above the fields; its paper stays white.
        if (m_iso) {
            // The scale that fits both 1000 pixels of width and 610 of height: for a sheet 300
            // wide and 200 high, min(3.33, 3.05) gives 3.05, so the paper is 915 by 610 pixels.
            const double perMm = std::min(1000.0 / m_iso->width, 610.0 / m_iso->height);
            p.fillRect(QRectF(0, 0, m_iso->width * perMm, m_iso->height * perMm), Qt::white);
            p.scale(perMm, perMm);
            PaintIsoItems(*m_iso, p);
        } else {
            p.setPen(Qt::black);
            p.drawText(QRect(40, 40, 900, 200), Qt::TextWordWrap, m_isoProblem);
        }
    } else {
        ReplaySheet(m_ops, p);
    }
    p.end();
    PaintBox1->update();
    // An open enlarged view follows the sheet, or closes when there is no ISO sheet.
    if (m_zoom && m_zoom->isVisible()) {
        if (m_iso && isoStyle())
            ZoomIsoSheet();
        else
            m_zoom->hide();
    }
}

bool TZumen_Frm::isoStyle() const
{
    return Rg_Yousiki->itemIndex() == 1;
}

void TZumen_Frm::drawIsoSheet()
{
    // Cleared on every call, so a failure or a switch to the standard style leaves no old ISO
    // sheet behind.
    m_iso.reset();
    m_isoProblem.clear();
    // Resets the label to the verdict alone; the ISO lines below are added only when an ISO sheet
    // is laid out.
    Lb_Kaizen->setText(m_verdictText);
    if (!isoStyle() || !m_drawn || !m_drawing)
        return;
    // A lens not taken from a file is named as screen input.
    const std::string source = m_drawn->source.empty() ? "画面の入力" : m_drawn->source;
    std::optional<IsoSheetInput> input = DrawnIsoSheet(*m_drawing, source, TodayText());
    if (!input) {
        m_isoProblem = QStringLiteral("ISO 図面を描けません（%1）").arg(QString::fromStdString(m_drawing->problem));
        return;
    }
    input->measure = IsoTextWidth;
    m_iso = LayoutIsoSheet(*input);
    // What a maker would send back, under the verdict.
    QStringList lines;
    if (!m_verdictText.isEmpty())
        lines << m_verdictText;
    for (const std::string& e : m_drawing->isoCheck.errors)
        lines << QStringLiteral("ISO 図面の誤り：%1").arg(QString::fromStdString(e));
    for (const std::string& w : m_drawing->isoCheck.warnings)
        lines << QStringLiteral("ISO 図面の注意：%1").arg(QString::fromStdString(w));
    Lb_Kaizen->setText(lines.join(QLatin1Char('\n')));
}

// Without an ISO sheet it reports why and returns false. With no errors it returns true without
// asking, even when warnings exist. Otherwise the user decides after seeing the errors and
// warnings.
bool TZumen_Frm::confirmIsoCheck(const QString& question)
{
    if (!m_iso) {
        appDialogs().reportError(m_isoProblem.isEmpty() ? QStringLiteral("ISO 図面がまだありません") : m_isoProblem);
        return false;
    }
    const IsoCheck& check = m_drawing->isoCheck;
    if (check.errors.empty())
        return true;
    QStringList lines{QStringLiteral("ISO 図面に、製作先から問い合わせが来る誤りがあります。")};
    for (const std::string& e : check.errors)
        lines << QStringLiteral("・%1").arg(QString::fromStdString(e));
    for (const std::string& w : check.warnings)
        lines << QStringLiteral("（注意）%1").arg(QString::fromStdString(w));
    lines << QString() << question;
    return appDialogs().ask(lines.join(QLatin1Char('\n')), QStringLiteral("ISO 図面の確認"));
}

void TZumen_Frm::IsoCodesChanged(const IsoCodes& codes)
{
    // The drawn lens takes the codes as they stand; the rest of it stays as drawn.
    if (!m_drawn || !m_drawing)
        return;
    // Both copies take the codes so saving, DXF and later rechecks agree; isoCheck is recomputed,
    // and only the ISO style repaints.
    m_drawn->texts.iso = codes;
    m_drawing->drawn.texts.iso = codes;
    m_drawing->isoCheck = CheckDrawnIso(*m_drawing);
    if (isoStyle())
        paintSheet();
}

void TZumen_Frm::ZoomIsoSheet()
{
    if (!isoStyle() || !m_iso)
        return;
    // Made on first use and owned by the screen, so it is reused afterwards.
    if (!m_zoom)
        m_zoom = new IsoZoomView(this);
    m_zoom->showSheet(*m_iso);
}

void TZumen_Frm::ShowIsoCodes()
{
    if (onIsoCodes)
        onIsoCodes();
}

void TZumen_Frm::Button2Click()
{
    // Values are stored before the screen closes.
    SaveAll();
    closeScreen();
}

void TZumen_Frm::Mitsumori_BtnClick()
{
    if (onGlass)
        onGlass();
}

void TZumen_Frm::Ed_BairituKeyPress(char& key)
{
    // 13 is the carriage return that Enter sends.
    if (key == 13)
        Button1Click();
}

void TZumen_Frm::Ed_BairituEnter()
{
    Ed_Bairitu->setBackgroundColor(Aqua);
}

bool TZumen_Frm::saveSheet(const QString& path, QString* error) const
{
    // Always writes the standard sheet's recorded operations, whatever style is chosen.
    return WriteSheet(m_ops, QFile::encodeName(path).toStdString(), error);
}

void TZumen_Frm::Button3Click()
{
    // A missing ISO sheet makes confirmIsoCheck return false, so m_iso and m_drawn are both set
    // past this point.
    if (isoStyle()) {
        if (!confirmIsoCheck(QStringLiteral("このまま保存しますか？")))
            return;
        // Copied so the save writes the sheet as it was confirmed.
        const IsoDrawing drawing = *m_iso;
        SavePictureThroughChooser(QStringLiteral("ISO 図面を保存"),
                                  SuggestedExportName(QString::fromStdString(m_drawn->base), QStringLiteral("ISO図面"),
                                                      QStringLiteral("pdf")),
                                  [drawing](const QString& path, QString* error) {
                                      return WriteIsoSheet(drawing, QFile::encodeName(path).toStdString(), error);
                                  });
        return;
    }
    SavePictureThroughChooser(QStringLiteral("図面を保存"),
                              SuggestedExportName(m_drawn ? QString::fromStdString(m_drawn->base) : QString(),
                                                  QStringLiteral("図面"), QStringLiteral("png")),
                              [this](const QString& path, QString* error) { return saveSheet(path, error); });
}

void TZumen_Frm::PrintSheet()
{
    if (isoStyle()) {
        if (!confirmIsoCheck(QStringLiteral("このまま印刷しますか？")))
            return;
        QPrinter printer(QPrinter::HighResolution);
        // A3 paper when the ISO sheet asks for it, A4 otherwise; landscape with no margins.
        printer.setPageLayout(QPageLayout(QPageSize(m_iso->paper == "A3" ? QPageSize::A3 : QPageSize::A4),
                                          QPageLayout::Landscape, QMarginsF(0, 0, 0, 0)));
        printer.setDocName(QStringLiteral("ISO 図面"));
        // A cancelled print chooser returns quietly, with no message.
        if (!appDialogs().choosePrinter(printer))
            return;
        if (!PaintIsoSheetPage(*m_iso, printer))
            appDialogs().reportError(QStringLiteral("ISO 図面を印刷できません"));
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0)));
    printer.setDocName(QStringLiteral("図面"));
    if (!appDialogs().choosePrinter(printer))
        return;
    if (!PaintSheetPage(m_ops, printer))
        appDialogs().reportError(QStringLiteral("図面を印刷できません"));
}

// The menu is built afresh on each right-click. Actions are found by object name, so its entries
// run the same code as the buttons and shortcuts; 保存 goes through Button3Click, the same chooser
// as the button.
void TZumen_Frm::offerSave(const QPoint& at)
{
    QMenu menu;
    QAction* save = menu.addAction(QStringLiteral("図面を保存…"));
    menu.addAction(findChild<QAction*>(QStringLiteral("SheetPrint")));
    menu.addAction(findChild<QAction*>(QStringLiteral("GraphShow")));
    menu.addAction(findChild<QAction*>(QStringLiteral("DesignReport")));
    menu.addAction(findChild<QAction*>(QStringLiteral("SagTableSave")));
    menu.addAction(findChild<QAction*>(QStringLiteral("DxfSave")));
    menu.addAction(findChild<QAction*>(QStringLiteral("IsoCodes")));
    if (isoStyle())
        menu.addAction(findChild<QAction*>(QStringLiteral("IsoZoom")));
    QAction* remedy = menu.addAction(QStringLiteral("改善案を入れる"));
    // Mirrors the button, so the menu entry is available only when a remedy exists.
    remedy->setEnabled(Btn_Kaizen->isEnabled());
    menu.addSeparator();
    for (const char* name : {"LensFileOpen", "LensFileSave"})
        if (auto* action = findChild<QAction*>(QLatin1String(name)))
            menu.addAction(action);
    QAction* chosen = menu.exec(PaintBox1->mapToGlobal(at));
    if (chosen == save)
        Button3Click();
    else if (chosen == remedy)
        ApplyRemedy();
}
