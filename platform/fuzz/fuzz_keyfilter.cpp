// The numeric key filter over any character and text, against its rule written out.
#include "platform/numericfilter.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const unsigned char key = data[0];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    bool expected = false;
    if (key >= '0' && key <= '9')
        expected = true;
    else if (key < 32 || key == 127)
        expected = true;
    else if (key == '.')
        expected = text.find('.') == std::string_view::npos;
    if (IsNumericKeyAllowed(key, text) != expected)
        std::abort();
    return 0;
}
