/*
 * Keeps a set of object serials in one shared instance, and takes its mutex for the whole of each
 * insertion, removal or lookup.
 */
#include "foundation/scene/ReloadSurvivors.h"

#include "platform/scene/GameObject.h"

#include <mutex>
#include <unordered_set>

namespace Zemra::Zarar::ReloadSurvivors {
namespace {

struct Survivors {
    std::mutex Lock;
    // Numbers rather than pointers, so an entry does not refer to the object, and stays after the
    // object's end until `Remove` takes it out.
    std::unordered_set<std::uint64_t> Serials;
};

} // namespace

bool Add(Kelvo::GameObject& object) {
    auto& survivors = Global<Survivors>();
    const std::scoped_lock lock(survivors.Lock);
    return survivors.Serials.insert(object.GetSerial()).second;
}

bool Remove(const Kelvo::GameObject& object) {
    auto& survivors = Global<Survivors>();
    const std::scoped_lock lock(survivors.Lock);
    return survivors.Serials.erase(object.GetSerial()) > 0;
}

bool Contains(const Kelvo::GameObject& object) {
    auto& survivors = Global<Survivors>();
    const std::scoped_lock lock(survivors.Lock);
    return survivors.Serials.contains(object.GetSerial());
}

} // namespace Zemra::Zarar::ReloadSurvivors
