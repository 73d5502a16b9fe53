// Any bytes as a lens file give either a report or a one-line reason; a lens read is written
// back to the same lens, and its ISO check and sheet are made without fault.
#include "judge/isoreport.h"
#include "judge/lensreport.h"

#include <cmath>

#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const auto left = std::make_unique<SagProfile>();
    static const auto right = std::make_unique<SagProfile>();
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const AnalyseOutcome out = AnalyseLensFile(text, *left, *right);
    if (out.ok) {
        if (out.report.empty() || out.report.front() != '{')
            std::abort();
        if (!(ParseLensFile(QByteArray::fromStdString(WriteLensFile(out.lens))) == out.lens))
            std::abort();
        CheckIsoLens(out.lens);
        const IsoDrawing d = LayoutIsoSheet(
            LensIsoSheet(out.lens, out.job, out.result, *left, *right, &out.judgement, "fuzz", "2026-12-13"));
        for (const PaperItem& item : d.items)
            for (const PaperPoint& p : item.points)
                if (std::isnan(p.x) || std::isnan(p.y))
                    std::abort();
    } else if (out.error.empty() || out.error.find('\n') != std::string::npos) {
        std::abort();
    }
    return 0;
}
