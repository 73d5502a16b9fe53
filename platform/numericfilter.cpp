// The key filter of the numeric entry fields.
#include "platform/numericfilter.h"

bool IsNumericKeyAllowed(unsigned char key, std::string_view text)
{
    if (key >= '0' && key <= '9')
        return true;
    if (key < 32 || key == 127)  // editing keys, Enter and the paste shortcut must keep working
        return true;
    if (key == '.')
        return text.find('.') == std::string_view::npos;
    return false;
}
