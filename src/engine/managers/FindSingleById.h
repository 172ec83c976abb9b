#pragma once

#include "kit/Kit.h"

namespace Zemra::Zarar::Core {

/// Null when no item has the id; refuses an id that several share.
template <class T, class Items>
Ptr<T> FindSingleById(const Items& items, std::string_view id) {
    Ptr<T> found;
    for (const auto& item : items) {
        if (item->GetId() != id) {
            continue;
        }
        if (found) {
            throw InvalidOperationException("More than one {0} has the Id '{1}'.", TypeOf<T>().GetName(), id);
        }
        found = item;
    }
    return found;
}

} // namespace Zemra::Zarar::Core
