#include "platform/scene/ObjectOrigin.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

#include <unordered_map>

namespace Kelvo::ObjectOrigin {
namespace {

/// Keyed by address, and held weakly, since an object's address may serve another once it is freed.
struct Origins {
    std::unordered_map<const GameObject*, std::pair<Weak<const GameObject>, std::string>> Of;
    std::size_t PrunedAt = 0;

    const std::string* Get(const GameObject& object) const {
        const auto found = Of.find(&object);
        return found != Of.end() && found->second.first == &object ? &found->second.second : nullptr;
    }
};

} // namespace

void Note(const GameObject& object, std::string origin) {
    Origins& origins = Global<Origins>();
    // The dead are dropped each time the table has doubled, so that it stays within twice the living.
    if (origins.Of.size() >= 2 * origins.PrunedAt + 64) {
        std::erase_if(origins.Of, [](const auto& entry) { return !entry.second.first; });
        origins.PrunedAt = origins.Of.size();
    }
    origins.Of[&object] = {&object, std::move(origin)};
}

void Pass(const GameObject& original, const GameObject& copy) {
    if (const std::string* origin = Global<Origins>().Get(original)) {
        Note(copy, *origin);
    }
}

std::string Find(const Transform& transform) {
    for (Ptr<const Transform> at = &transform; at; at = at->GetParent()) {
        if (const std::string* origin = Global<Origins>().Get(at->GetGameObject())) {
            return *origin;
        }
    }
    return {};
}

} // namespace Kelvo::ObjectOrigin
