#include "core/filters/FilterBase.h"

#include "core/collections/ValueSet.h"
#include "core/debugging/DebugFormatHelper.h"
#include "foundation/Exceptions.h"

namespace Zemra::Zarar::Core::MarkupExtensions::Bindings::Filters {

void FilterBase::Init(Ptr<DebugNode> parentDebugNode) {
    _output = Make<OutputCollection>();
    if (parentDebugNode) {
        _debugNode = parentDebugNode->RegisterChildNode(*this);
    }
}

DebugData FilterBase::GetDebugData() const {
    return ExpressionDebugging::DebugFormatHelper::GetDefaultFilterData(*this);
}

void FilterBase::CheckNewInput(Ptr<IObservableCollection> inputCollection) const {
    if (_hasInput) {
        throw PlatformException("Filter already has input collection.");
    }
    if (!inputCollection) {
        throw ArgumentNullException("inputCollection");
    }
}

void FilterBase::SetInput(Ptr<IObservableCollection> inputCollection) {
    _input = Value(inputCollection);
    _hasInput = true;
}

std::vector<Value> FilterBase::GetInputItems() const {
    return TryGetItems(_input.Get()).value_or(std::vector<Value>());
}

Ptr<ISequence> FilterBase::GetInputSequence(Value& input) const {
    input = _input.Get();
    return Cast<ISequence>(input);
}

void FilterBase::MatchOutputAsSet(const std::vector<Value>& items) {
    const ValueSet wanted(items.begin(), items.end());
    for (const Value& item : _output->ToValues()) {
        if (!wanted.contains(item) && _output->Contains(item)) {
            _output->Remove(item);
        }
    }
    const std::vector<Value> kept = _output->ToValues();
    ValueSet present(kept.begin(), kept.end());
    for (const Value& item : items) {
        if (present.insert(item).second) {
            _output->Add(item);
        }
    }
}

} // namespace Zemra::Zarar::Core::MarkupExtensions::Bindings::Filters
