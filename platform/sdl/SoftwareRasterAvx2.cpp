// The rasteriser's pixel loops built for processors with AVX2 (this file is
// compiled with -mavx2 on x86-64; SoftwareRaster.cpp calls into it only when
// the processor says it has AVX2). Elsewhere it compiles to nothing.
#if defined(__GNUC__) && !defined(__clang__) && defined(NDEBUG)
#pragma GCC optimize("O3")
#endif

#if defined(__AVX2__) && defined(BROADSIDE_RASTER_AVX2)
#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/sdl/SoftwareRaster.h"

namespace platform::desktop {

#include "platform/sdl/RasterQuads.inl"

bool RasterDrawItemAvx2(const RasterCanvas& canvas, const ViewInfo& view, const RasterRect& clip, const RasterRect& write,
                        const DrawItem& item, const RasterTexture& texture) {
    return DrawQuad(canvas, view, clip, write, item, texture);
}

}  // namespace platform::desktop
#endif
