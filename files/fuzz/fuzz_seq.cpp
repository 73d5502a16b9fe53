// The .seq reader under the fuzzer.
#include "files/fuzz/fuzz_design.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzDesign(data, size, DesignFormat::Seq);
}
