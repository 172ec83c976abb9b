#pragma once

#include <nlohmann/json_fwd.hpp>

namespace Kit {

/// A JSON tree whose objects keep their members in order. Headers include this file; sources that
/// work with the tree include kit/json/Json.h.
using Json = nlohmann::ordered_json;

} // namespace Kit
