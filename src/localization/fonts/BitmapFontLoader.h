#pragma once

#include "kit/Kit.h"

namespace Zemra::Zarar::Helpers {

/// For as long as it lives, switches every label to the prepared bitmap font of its language.
class BitmapFontLoader : public Object {
    PLAIN_OBJECT(BitmapFontLoader, Object)

public:
    void Init();
};

} // namespace Zemra::Zarar::Helpers
