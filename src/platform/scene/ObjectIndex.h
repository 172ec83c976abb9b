#pragma once

#include "kit/Kit.h"

namespace Kelvo {

class GameObject;

/// Game objects by a text key, the oldest first: how active objects are found by name and by tag.
class ObjectIndex {
public:
    using Entries = std::map<std::uint64_t, Weak<GameObject>>;

    void Set(const std::string& key, GameObject& object, bool isListed);
    const Entries& Find(std::string_view key) const;

private:
    std::unordered_map<std::string, Entries> _entries;
};

} // namespace Kelvo
