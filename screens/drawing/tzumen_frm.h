// The drawing screen: the lens drawing sheet and its magnification.
#pragma once

#include "drawing/isosheet.h"
#include "drawing/sheet.h"
#include "files/lensfile.h"
#include "judge/drawnlens.h"
#include "judge/verdict.h"
#include "platform/ui/screen.h"

#include <QImage>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

// What the drawing shows, as the road hands it over when a sheet is painted.
struct DrawingSource {
    // The other screens' values the standard sheet reads: the specification, both prescriptions
    // with their profiles, the edge thickness, the glass, the customer and the file it came from.
    SheetInput sheet;
    // The lens those screens make, as a lens file, with the names of the file it came from.
    DrawnLens lens;
    double toolRadius = NAN;  // the graph screen's 工具半径 (mm); none: the tool is not judged
};

class EntryField;
class QLabel;
class QPushButton;
class QScrollArea;
class RadioGroup;

class TZumen_Frm : public Screen {
    Q_OBJECT
public:
    TZumen_Frm();

    QLabel* Label1;
    EntryField* Ed_Bairitu;
    QPushButton* Button3;        // "保存": the sheet as PNG, PDF or SVG
    QPushButton* Mitsumori_Btn;
    QPushButton* Button1;
    QLabel* Lb_Kaizen;          // the drawn lens's verdict and remedies, beside the sheet, never printed
    QPushButton* Btn_Kaizen;    // 改善案を入れる: the remedy into the fields, then the road
    QPushButton* Button2;
    RadioGroup* Rg_Yousiki;     // 図面の様式: 0 標準, 1 ISO 10110; kept between runs
    QPushButton* Btn_Iso;       // the ISO codes screen
    QWidget* PaintBox1;          // shows the kept sheet

    // What the drawing asks of the road: the values to draw, and what its buttons open.
    std::function<DrawingSource()> sourceNow;
    std::function<void(const LensChanges&)> onApplyRemedy;  // 改善案を入れる
    std::function<void()> onGlass;                          // 見積書作成
    std::function<void()> onIsoCodes;                       // ISO の指示…

    // The "図面表示" action: paints the sheet from the other screens' current values.
    void Button1Click();
    void Button2Click();
    void Button3Click();
    // The print dialog, then the sheet on one A4 landscape page.
    void PrintSheet();
    // "DXF で保存…": the chooser, then the section of the lens the screens hold.
    void SaveDxf();
    void Mitsumori_BtnClick();
    void Ed_BairituKeyPress(char& key);
    void Ed_BairituEnter();

    // The sheet as last painted, 1000 × 1000; kept so that it survives being covered.
    const QImage& sheet() const { return m_sheet; }
    // The operations of the sheet on view.
    const DisplayList& sheetOps() const { return m_ops; }
    // None before the first sheet.
    const std::optional<DrawnLens>& drawnLens() const { return m_drawn; }
    // The drawn lens as judged for its sheets; none before the first sheet.
    const LensDrawing* drawing() const { return m_drawing.get(); }
    // The drawn lens judged, remedies included; none before the first sheet.
    const std::optional<LensJudgement>& judgement() const { return m_judgement; }
    // "改善案を入れる": the drawn lens's remedy into the fields, then the road to a new sheet.
    void ApplyRemedy();
    // What the sheet reads from the other screens now, the drawing's own values and the
    // judgement's thickness note included.
    SheetInput sheetInput() const;
    // Whether the sheet is the ISO 10110 element drawing.
    bool isoStyle() const;
    // The ISO sheet of the drawn lens; none before the first sheet, in the standard style, or
    // when the lens cannot be drawn (isoProblem says why).
    const std::optional<IsoDrawing>& isoDrawing() const { return m_iso; }
    const QString& isoProblem() const { return m_isoProblem; }
    // Before the ISO sheet is saved or printed: none yet is told; the completeness check's errors
    // are asked about. False when there is no sheet or the user declines.
    bool confirmIsoCheck(const QString& question);
    // The ISO codes screen.
    void ShowIsoCodes();
    // The ISO sheet at a readable size in a window of its own (double click on the sheet).
    void ZoomIsoSheet();
    // A code edited on the codes screen: the drawn lens's ISO sheet shows it at once.
    void IsoCodesChanged(const IsoCodes& codes);
    // Writes the current sheet as PNG, PDF or SVG by the file's extension; false with a message otherwise.
    bool saveSheet(const QString& path, QString* error) const;

    double Bairitu = 0;          // magnification (pixels per mm)
    double LeftFinalAngle = 0;   // degrees, truncated to 0.1
    double RightFinalAngle = 0;  // degrees, truncated to 0.1
    int32_t LeftInflection = 0;  // 1 when the last left run found an inflection point
    int32_t RightInflection = 0;

protected:
    void FormShow() override;

private:
    void buildLayout();
    void offerSave(const QPoint& at);
    // The lens judged, once for each lens however often it is painted.
    void judge(const DrawingSource& source);
    SheetInput sheetOf(const DrawingSource& source) const;

    QImage m_sheet;
    DisplayList m_ops;  // of the sheet on view
    std::optional<DrawnLens> m_drawn;
    std::string m_judgedLens;                  // the lens file text last judged, to judge each lens once
    std::unique_ptr<LensDrawing> m_drawing;    // of the drawn lens
    std::optional<LensJudgement> m_judgement;  // of the drawn lens
    std::optional<IsoDrawing> m_iso;
    QString m_isoProblem;
    class IsoZoomView* m_zoom = nullptr;
    QString m_verdictText;  // the verdict's lines beside the sheet, before the ISO check's
    void drawIsoSheet();
    void paintSheet();
    void followStyle();  // what the chosen style offers: 倍率 for the standard sheet only
};

extern TZumen_Frm* Zumen_Frm;
