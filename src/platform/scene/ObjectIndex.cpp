/*
 * Maintains the lists of objects per key, and drops a key with its last object.
 */
#include "platform/scene/ObjectIndex.h"

#include "platform/scene/GameObject.h"

namespace Kelvo {

void ObjectIndex::Set(const std::string& key, GameObject& object, bool isListed) {
    Entries& entries = _entries[key];
    if (isListed) {
        entries.emplace(object.GetSerial(), object);
    } else {
        entries.erase(object.GetSerial());
    }
    if (entries.empty()) {
        _entries.erase(key);
    }
}

// An unknown key gives a shared empty map, so a lookup adds no entry.
const ObjectIndex::Entries& ObjectIndex::Find(std::string_view key) const {
    static const Entries none;
    const auto found = _entries.find(std::string(key));
    return found == _entries.end() ? none : found->second;
}

} // namespace Kelvo
