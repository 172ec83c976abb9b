#pragma once

#include <string>
#include <string_view>

namespace Kit {

/// Binary data travels in the same containers as text, so that files, replies and archive entries
/// pass between the two without copies. The aliases say which is meant.
using Bytes = std::string;
using ByteView = std::string_view;

} // namespace Kit
