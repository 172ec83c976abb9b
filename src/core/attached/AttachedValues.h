#pragma once

#include "core/attached/AttachedPropertyStorage.h"

namespace Zemra::Zarar::Core::AttachedPropertyStorages {

/// What the attached properties keep for one view model, which owns it.
class AttachedValues : public Object {
    PLAIN_OBJECT(AttachedValues, Object)

public:
    static Ptr<AttachedValues> Find(const DependencyObject& viewModel) { return viewModel.FindAttachedValues(); }
    static AttachedValues& Of(DependencyObject& viewModel);

    /// The view model's `Attached` property, which only the attached properties may write.
    static std::string ReadAttachedText(const DependencyObject& viewModel);
    static void WriteAttachedText(DependencyObject& viewModel, const std::optional<std::string>& text);

    /// The entries of the `Attached` text. A new name takes the place of the one that was removed last.
    const std::string* FindText(std::string_view name) const;
    void SetText(const std::string& name, const std::string& text);
    bool RemoveText(std::string_view name);
    void ClearTexts();
    std::optional<std::string> JoinTexts() const;

    OrderedMap<const AttachedPropertyStorageBase*, Value> Values;
    OrderedMap<const AttachedPropertyStorageBase*, Ref<Object>> Subscriptions;

    /// Raised when a value of this very view model is set or removed, for the subscriptions that depend on it.
    Event<const AttachedPropertyStorageBase&> Changed;

private:
    struct Entry {
        /// Empty in a free place.
        std::string Name;
        std::string Text;
    };

    std::vector<Entry> _entries;
    std::vector<std::size_t> _freePlaces;
};

} // namespace Zemra::Zarar::Core::AttachedPropertyStorages
