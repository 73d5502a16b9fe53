// Any bytes as a lens file give either a report or a one-line reason.
#include "judge/lensreport.h"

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
    } else if (out.error.empty() || out.error.find('\n') != std::string::npos) {
        std::abort();
    }
    return 0;
}
