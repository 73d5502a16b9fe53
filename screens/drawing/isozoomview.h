// The ISO sheet enlarged in a window of its own: it opens fitted to the window, Ctrl+wheel and
// the + and − keys zoom it.
#pragma once

#include "drawing/isosheet.h"

#include <QScrollArea>

class QLabel;

class IsoZoomView : public QScrollArea {
public:
    explicit IsoZoomView(QWidget* parent);

    // The sheet fitted to the window, which is shown.
    void showSheet(const IsoDrawing& drawing);
    // Larger (factor > 1) or smaller, within 1 to 20 pixels a millimetre.
    void zoomBy(double factor);
    double pixelsPerMm() const { return m_perMm; }

protected:
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void render();

    IsoDrawing m_drawing;
    QLabel* m_picture;
    double m_perMm = 5;
};
