#include "core/filters/Filter.h"

#include "kit/object/Convert.h"

#include <algorithm>

namespace Zemra::Zarar::Core::MarkupExtensions::Bindings::Filters {

void Filter::Invoke(Ptr<IObservableCollection> inputCollection, const Value& parameter) {
    CheckNewInput(inputCollection);
    SetInput(inputCollection);
    inputCollection->Changed += {this, &Filter::HandleInputChanged};
    Invoke(parameter);
}

void Filter::Invoke(const Value& parameter) {
    LoadParameter(parameter);
    Update();
}

void Filter::HandleInputChanged() {
    OnInputCollectionChanged();
    Update();
}

void Filter::Update() {
    const std::vector<Value> items = GetFilteredItems(GetInputItems());
    GetOutput().ChangeAtOnce([&] { ApplyFilteredItemsToOutputCollection(items); });
}

void Filter::ApplyFilteredItemsToOutputCollection(const std::vector<Value>& items) {
    OutputCollection& output = GetOutput();
    const int count = static_cast<int>(items.size());
    for (int position = 0; position < count; ++position) {
        const bool isOccupied = position < output.GetCount();
        if (isOccupied && output.At(position) == items[position]) {
            continue;
        }
        if (isOccupied && position + 1 < count && output.At(position) == items[position + 1]) {
            output.Insert(position, items[position]);
        } else {
            output.Set(position, items[position]);
        }
    }
    while (output.GetCount() > count) {
        output.RemoveAt(output.GetCount() - 1);
    }
}

void SkipFilter::LoadParameter(const Value& parameter) {
    const int count = Convert::ToInt(parameter);
    if (count < 0) {
        throw ArgumentOutOfRangeException("The Skip filter cannot skip {0} items.", count);
    }
    _count = count;
}

std::vector<Value> SkipFilter::GetFilteredItems(std::vector<Value> input) {
    input.erase(input.begin(), input.begin() + std::min<std::ptrdiff_t>(_count, std::ssize(input)));
    return input;
}

void TakeFilter::LoadParameter(const Value& parameter) {
    _count = Convert::ToInt(parameter);
}

std::vector<Value> TakeFilter::GetFilteredItems(std::vector<Value> input) {
    input.resize(std::clamp<std::ptrdiff_t>(_count, 0, std::ssize(input)));
    return input;
}

} // namespace Zemra::Zarar::Core::MarkupExtensions::Bindings::Filters
