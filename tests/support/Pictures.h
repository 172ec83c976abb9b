#pragma once

#include "kit/io/Bytes.h"

namespace Testing {

/// Picture files whose headers claim a size, with hardly any pixels behind it: what an attacker sends to make a
/// decoder allocate for a picture that is not there.
namespace Pictures {

/// A PNG of one row of pixels, a few hundred bytes, that claims `width` by `height`.
Bytes PngClaiming(int width, int height);
Bytes JpegClaiming(int width, int height);
Bytes BmpClaiming(int width, int height);
/// A PNG of `width` by `height` pixels whose compressed data hold `extra` zeros beyond them: within what the pixels
/// could take compressed, but more than they take inflated.
Bytes PngInflatingBeyond(int width, int height, std::size_t extra);

} // namespace Pictures

} // namespace Testing
