/*
 * Keeps expressions by item and ties each one's `Changed` event to the common handler until its
 * item is dropped. Set the handler before the first `Add`, because `KeepOnly` unsubscribes
 * whichever handler is current.
 */
#include "core/markup/ItemExtensions.h"

namespace Zemra::Zarar::Core::MarkupExtensions {

Ptr<MarkupExtension> ItemExtensions::Find(const Value& item) const {
    const auto entry = _byItem.find(item);
    return entry == _byItem.end() ? nullptr : Ptr<MarkupExtension>(entry->second);
}

Ptr<MarkupExtension> ItemExtensions::Add(const Value& item, const Ref<MarkupExtension>& extension) {
    extension->Changed += _changedHandler;
    _byItem[item] = extension;
    return extension;
}

void ItemExtensions::KeepOnly(const ValueSet& items) {
    for (auto entry = _byItem.begin(); entry != _byItem.end();) {
        if (items.contains(entry->first)) {
            ++entry;
            continue;
        }
        // Unsubscribing comes first, so nothing raised during the teardown reaches the handler.
        entry->second->Changed -= _changedHandler;
        entry->second->TearDown();
        entry = _byItem.erase(entry);
    }
}

} // namespace Zemra::Zarar::Core::MarkupExtensions
