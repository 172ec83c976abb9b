#pragma once

#include "kit/io/Bytes.h"

namespace Testing {

/// A packed bundle "sheets" of glTF files "Sheet0", "Sheet1"... each holding a root with a `UIAtlas` whose texture
/// is a picture of 512 by 512 pixels of noise. Decoding it takes long enough that preparing every file is plainly
/// longer than preparing one.
Bytes SlowBundle(int fileCount);

} // namespace Testing
