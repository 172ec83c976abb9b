#pragma once

#include "core/collections/ValueSet.h"
#include "core/markup/MarkupExtension.h"

#include <unordered_map>

namespace Zemra::Zarar::Core::MarkupExtensions {

/// One expression for each distinct item of a collection, all reporting to the same handler.
class ItemExtensions {
public:
    using Handler = Delegate<void(MarkupExtension&)>;

    void SetChangedHandler(Handler handler) { _changedHandler = std::move(handler); }

    Ptr<MarkupExtension> Find(const Value& item) const;
    Ptr<MarkupExtension> Add(const Value& item, const Ref<MarkupExtension>& extension);

    /// Tears down the expressions of all other items.
    void KeepOnly(const ValueSet& items);
    void Clear() { KeepOnly({}); }

private:
    std::unordered_map<Value, Ref<MarkupExtension>, ValueHash> _byItem;
    Handler _changedHandler;
};

} // namespace Zemra::Zarar::Core::MarkupExtensions
