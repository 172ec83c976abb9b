#pragma once

#include "kit/json/JsonFwd.h"

#include <string_view>

namespace Kelvo {

/// Throws `FormatException` for a member of the wrong type, a view outside its buffer or a required extension that
/// the player lacks. The parser would pass over these in silence, and the artist would never learn why a model
/// looks wrong.
void CheckGltfSchema(const Kit::Json& document);

/// Whether the player reads an extension of that name.
bool IsSupportedGltfExtension(std::string_view name);

} // namespace Kelvo
