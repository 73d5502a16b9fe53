// The specification check run on the main screen before a surface or the drawing opens.
#include "lens/speccheck.h"
#include "screens/lens/tmainfrm.h"

#include "platform/ui/entryfield.h"
#include "platform/ui/terrorfrm.h"
#include "platform/ui/widgets.h"

bool TMainFrm::CheckSpec()
{
    if (!checkPresence())
        return false;
    ConvertSpec();
    return checkRanges();
}

bool TMainFrm::checkPresence()
{
    std::array<bool, SpecFieldCount> enabled{};
    for (int i = 0; i < SpecFieldCount; ++i)
        enabled[static_cast<size_t>(i)] = m_specFields[static_cast<size_t>(i)]->isEnabled();
    const auto failures = CheckPresence(specTexts(), enabled);
    for (const PresenceRule* rule : failures) {
        focusTo(specField(rule->field));
        ShowError(QString::fromUtf8(rule->message));
    }
    return failures.empty();
}

bool TMainFrm::checkRanges()
{
    const auto failures = CheckRanges(lensSpec);
    for (const RangeRule* rule : failures) {
        // Red stays on the field for good, even once the value is corrected.
        specField(rule->field)->setTextColor(MarkRed);
        ShowError(QString::fromUtf8(rule->message));
    }
    return failures.empty();
}
