#pragma once

#include "kit/Kit.h"

#include <functional>

namespace Zemra::Zarar::Interfaces {

/// A list that announces its changes, as filters and multi-bindings see it. An implementation calls
/// `RaiseChanged` after each change; pausing is taken care of here.
class IObservableCollection : public virtual ISequence {
public:
    /// Whether all items are texts.
    virtual bool IsStringCollection() const = 0;
    virtual void Clear() = 0;

    /// These refuse a value that is not of the item type.
    virtual void AddValue(const Value& item) = 0;
    virtual bool ContainsValue(const Value& item) const = 0;

    /// The items as they are now.
    std::vector<Value> ToValues() const;

    /// Changes during a pause are announced by one `Changed` at its end. Pauses do not nest.
    void PauseChangedEvent() { _isChangedEventPaused = true; }
    void ResumeChangedEvent();

    /// Runs `change` within a pause, which ends also when it fails.
    void ChangeAtOnce(const std::function<void()>& change);

    Event<> Changed;

protected:
    void RaiseChanged();

private:
    bool _isChangedEventPaused = false;
    bool _isChanged = false;
};

/// Marks a view model that is only a collection of others, and so is no level of the tree to an author.
class IBaseCollection {
public:
    virtual ~IBaseCollection() = default;
};

} // namespace Zemra::Zarar::Interfaces

namespace Zemra::Zarar::Core {

/// The items of any list or collection; nothing for other values.
std::optional<std::vector<Value>> TryGetItems(const Value& value);

} // namespace Zemra::Zarar::Core
