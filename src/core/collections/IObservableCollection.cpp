#include "core/collections/IObservableCollection.h"

namespace Zemra::Zarar {

namespace {

std::vector<Value> ItemsOf(const ISequence& sequence) {
    std::vector<Value> items(sequence.GetCount());
    for (int index = 0; index < std::ssize(items); ++index) {
        items[index] = sequence.GetValueAt(index);
    }
    return items;
}

} // namespace

namespace Interfaces {

std::vector<Value> IObservableCollection::ToValues() const {
    return ItemsOf(*this);
}

void IObservableCollection::ResumeChangedEvent() {
    _isChangedEventPaused = false;
    if (std::exchange(_isChanged, false)) {
        Changed();
    }
}

void IObservableCollection::ChangeAtOnce(const std::function<void()>& change) {
    PauseChangedEvent();
    try {
        change();
    } catch (...) {
        ResumeChangedEvent();
        throw;
    }
    ResumeChangedEvent();
}

void IObservableCollection::RaiseChanged() {
    if (_isChangedEventPaused) {
        _isChanged = true;
    } else {
        Changed();
    }
}

} // namespace Interfaces

std::optional<std::vector<Value>> Core::TryGetItems(const Value& value) {
    const Ptr<ISequence> sequence = Cast<ISequence>(value);
    return sequence ? std::optional(ItemsOf(*sequence)) : std::nullopt;
}

} // namespace Zemra::Zarar
