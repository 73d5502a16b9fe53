// The block kernels built for AVX (this file alone is compiled with -mavx): four samples a vector.
#include "surface/blockkernels.h"

#define SIRAVOX_LANE_COUNT 4
namespace AvxKernels {
#include "surface/blockkernels.inc"
} // namespace AvxKernels
