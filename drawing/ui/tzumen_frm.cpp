// The drawing screen.
#include "drawing/ui/tzumen_frm.h"

#include "platform/Dialogs.h"
#include "platform/numbers.h"
#include "platform/ui/entryfield.h"
#include "platform/ui/widgets.h"
#include "settings/settingsstore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

// Starts as null.
TZumen_Frm* Zumen_Frm = nullptr;

namespace {

const QColor Aqua(0, 255, 255);

// The sheet surface: paints the kept picture.
class SheetBox : public QWidget {
public:
    // The widget keeps a reference to the screen's m_sheet, so each repaint shows whatever image
    // that member holds at the time.
    explicit SheetBox(const QImage& sheet) : m_sheet(sheet)
    {
        setObjectName(QStringLiteral("PaintBox1"));
        // The box is fixed at the same 1000 × 1000 size as the image, so the picture is drawn
        // unscaled from (0, 0).
        setFixedSize(1000, 1000);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.drawImage(0, 0, m_sheet);
    }

private:
    const QImage& m_sheet;
};

} // namespace

TZumen_Frm::TZumen_Frm()
    : Screen(QStringLiteral("Zumen_Frm"), QStringLiteral("図面"))
{
    buildLayout();
    Ed_Bairitu->onKeyPress = [this](char& key) { Ed_BairituKeyPress(key); };
    Ed_Bairitu->onFocusGained = [this] { Ed_BairituEnter(); };
    onClicked(Button1, this, [this] { Button1Click(); });
    onClicked(Button2, this, [this] { Button2Click(); });
    onClicked(Mitsumori_Btn, this, [this] { Mitsumori_BtnClick(); });
}

void TZumen_Frm::buildLayout()
{
    resize(1020, 710);
    // The image is cleared to transparent, so the box shows the background until a sheet is
    // painted into it.
    m_sheet = QImage(1000, 1000, QImage::Format_ARGB32_Premultiplied);
    m_sheet.fill(Qt::transparent);

    auto* content = new QWidget;
    content->setFixedSize(1010, 1010);
    // SheetBox stores a reference, which is why it is built after m_sheet is assigned; later
    // repaints of m_sheet need no new widget.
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
    // Save stays disabled.
    Button3->setEnabled(false);
    Mitsumori_Btn = namedButton(QStringLiteral("Mitsumori_Btn"), QStringLiteral("見積書作成"));
    Button1 = namedButton(QStringLiteral("Button1"), QStringLiteral("図面表示"));
    Button2 = namedButton(QStringLiteral("Button2"), QStringLiteral("閉じる"));
    h->addWidget(Label1);
    h->addWidget(Ed_Bairitu);
    h->addSpacing(40);
    for (QPushButton* b : {Button3, Mitsumori_Btn, Button1, Button2}) {
        b->setMinimumWidth(110);
        h->addWidget(b);
    }
    bar->adjustSize();
    bar->move(60, 625);
    // The bar is raised above the sheet box, which is its sibling in content, so the fields stay
    // visible and clickable over the picture.
    bar->raise();

    m_scroll = new QScrollArea(this);
    m_scroll->setWidget(content);
    // Only vertical scrolling is offered, since the fixed 1010-pixel content is wider than nothing
    // but a 1020-wide window.
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFrameShape(QFrame::NoFrame);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(m_scroll);
}

void TZumen_Frm::FormShow()
{
    // LoadAll runs before Button1Click, so the magnification is read from the field's value after
    // it has been loaded.
    LoadAll();
    Button1Click();
}

void TZumen_Frm::Button1Click()
{
    const QString text = Ed_Bairitu->text();
    // Only a single space or "0" fall back to 3.0. An empty text or "0.0" still goes to
    // StrToFloat.
    Bairitu = (text == QStringLiteral(" ") || text == QStringLiteral("0")) ? 3.0 : StrToFloat(text.toStdString());
}

void TZumen_Frm::Button2Click()
{
    // Values are saved before the screen closes.
    SaveAll();
    closeScreen();
}

void TZumen_Frm::Mitsumori_BtnClick()
{
}

void TZumen_Frm::Ed_BairituKeyPress(char& key)
{
    // Key 13 is carriage return, so pressing Enter in the field applies the magnification at once,
    // as the 図面表示 button does.
    if (key == 13)
        Button1Click();
}

void TZumen_Frm::Ed_BairituEnter()
{
    // The field turns aqua when it gains focus.
    Ed_Bairitu->setBackgroundColor(Aqua);
}

bool TZumen_Frm::saveSheet(const QString&, QString*) const
{
    return false;
}

void TZumen_Frm::offerSave(const QPoint&)
{
}
