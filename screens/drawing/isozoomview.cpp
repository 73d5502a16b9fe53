// The enlarged ISO sheet.
#include "screens/drawing/isozoomview.h"

#include "drawing/render/isosheetrender.h"
#include "platform/ui/guard.h"

#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace {

constexpr double SmallestZoom = 1;   // pixels a millimetre: the whole of A3 on a small screen
constexpr double LargestZoom = 20;   // 0.05 mm a pixel: a hairline's detail
// Each zoom step multiplies or divides the scale by 1.25.
constexpr double Step = 1.25;

} // namespace

IsoZoomView::IsoZoomView(QWidget* parent) : QScrollArea(parent), m_picture(new QLabel)
{
    setObjectName(QStringLiteral("IsoZoomView"));
    // The view is a window of its own even though it has a parent.
    setWindowFlag(Qt::Window);
    setWindowTitle(QStringLiteral("ISO 図面（拡大）　Ctrl+ホイール、＋ と − で拡大・縮小"));
    setAlignment(Qt::AlignCenter);
    setWidget(m_picture);
    setFocusPolicy(Qt::StrongFocus);
    resize(1200, 800);
}

void IsoZoomView::showSheet(const IsoDrawing& drawing)
{
    m_drawing = drawing;
    // Fitted: the whole sheet in the window as it is now.
    const QSize room = maximumViewportSize() - QSize(4, 4);
    // Taking the smaller ratio makes both sides fit. With 1196 × 796 pixels of room for a 297 ×
    // 210 mm sheet, 4.03 and 3.79 give 3.79 pixels a millimetre, which is then clamped to 1 … 20.
    m_perMm = std::clamp(std::min(room.width() / drawing.width, room.height() / drawing.height), SmallestZoom, LargestZoom);
    render();
    show();
    raise();
    setFocus();
}

void IsoZoomView::zoomBy(double factor)
{
    const double next = std::clamp(m_perMm * factor, SmallestZoom, LargestZoom);
    // At a limit the clamped scale does not change, for example 20 × 1.25 clamped back to 20, and
    // nothing is rendered again.
    if (next == m_perMm)
        return;
    // The point in the middle of the view stays there.
    const double cx = (horizontalScrollBar()->value() + viewport()->width() / 2.0) / m_perMm;
    const double cy = (verticalScrollBar()->value() + viewport()->height() / 2.0) / m_perMm;
    m_perMm = next;
    render();
    horizontalScrollBar()->setValue(static_cast<int>(cx * m_perMm - viewport()->width() / 2.0));
    verticalScrollBar()->setValue(static_cast<int>(cy * m_perMm - viewport()->height() / 2.0));
}

void IsoZoomView::render()
{
    // The sheet is drawn again at the current scale rather than by scaling a pixmap, and
    // adjustSize fits the label to the new picture.
    m_picture->setPixmap(QPixmap::fromImage(RenderIsoSheet(m_drawing, m_perMm)));
    m_picture->adjustSize();
}

void IsoZoomView::wheelEvent(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QScrollArea::wheelEvent(event);
        return;
    }
    const int delta = event->angleDelta().y();
    // A vertical delta of zero zooms nothing. The event is accepted either way, so Ctrl+wheel
    // never scrolls.
    if (delta != 0)
        runGuarded([&] { zoomBy(delta > 0 ? Step : 1 / Step); });
    event->accept();
}

void IsoZoomView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        runGuarded([this] { zoomBy(Step); });
        return;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        runGuarded([this] { zoomBy(1 / Step); });
        return;
    default:
        QScrollArea::keyPressEvent(event);
    }
}
