#pragma once

#include "core/collections/ObservableCollection.h"
#include "core/filters/IFilter.h"
#include "core/properties/HeldValue.h"

namespace Zemra::Zarar::Core::MarkupExtensions::Bindings::Filters {

using ExpressionDebugging::DebugData;
using ExpressionDebugging::DebugNode;

/// What all filters share: an input, an output collection of their own and a place in a debug tree.
class FilterBase : public Object, public IFilter {
    PLAIN_OBJECT(FilterBase, Object)

public:
    void Init(Ptr<DebugNode> parentDebugNode = nullptr);

    Ptr<IObservableCollection> GetOutputCollection() const override { return _output; }
    Ptr<DebugNode> GetDebugNode() const override { return _debugNode; }
    DebugData GetDebugData() const override;

protected:
    using OutputCollection = ViewModels::Collections::ObservableCollection<Value>;

    OutputCollection& GetOutput() const { return *_output; }

    /// Refuses an absent input, and a second one.
    void CheckNewInput(Ptr<IObservableCollection> inputCollection) const;
    void SetInput(Ptr<IObservableCollection> inputCollection);
    bool HasInput() const { return _hasInput; }

    /// Empty once the view model that was the input is gone.
    std::vector<Value> GetInputItems() const;
    /// Whether the input holds, in order, the items that `item` reads from each of `seen`: as the items compared
    /// with `GetInputItems`, without a copy of them.
    template <class Seen, class Item>
    bool HoldsInput(const Seen& seen, Item item) const;
    /// Whether `item` is among the input's items, sought without a copy of them.
    bool HoldsInputItem(const Value& item) const;

    /// Removes the output's other items and appends the missing ones; the rest stay where they are.
    void MatchOutputAsSet(const std::vector<Value>& items);

private:
    /// Null once the view model that was the input is gone.
    Ptr<ISequence> GetInputSequence(Value& input) const;

    Ref<OutputCollection> _output;
    HeldValue _input;
    Ref<DebugNode> _debugNode;
    bool _hasInput = false;
};

template <class Seen, class Item>
bool FilterBase::HoldsInput(const Seen& seen, Item item) const {
    Value input;
    const Ptr<ISequence> items = GetInputSequence(input);
    const int count = items ? items->GetCount() : 0;
    if (count != std::ssize(seen)) {
        return false;
    }
    for (int index = 0; index < count; ++index) {
        if (items->GetValueAt(index) != std::invoke(item, seen[index])) {
            return false;
        }
    }
    return true;
}

} // namespace Zemra::Zarar::Core::MarkupExtensions::Bindings::Filters
