/*
 * Creates the store of a view model on first demand and edits the entries behind its `Attached`
 * text. The entries change in memory only; a caller joins them with `JoinTexts` and passes the
 * result to `WriteAttachedText`. A removed entry leaves a free place instead of shifting the
 * others, so those keep their order in the text.
 */
#include "core/attached/AttachedValues.h"

#include "core/properties/DependencyPropertyRegistry.h"

#include <algorithm>

namespace Zemra::Zarar::Core::AttachedPropertyStorages {

namespace {

const DependencyProperty& GetAttachedProperty(const DependencyObject& viewModel) {
    const DependencyProperty* property = viewModel.FindProperty(NamedProperty::Attached);
    if (!property) {
        throw PlatformException("{0} supposed to be Base", viewModel.RuntimeType().GetName());
    }
    return *property;
}

} // namespace

AttachedValues& AttachedValues::Of(DependencyObject& viewModel) {
    Ref<AttachedValues>& values = viewModel.HoldAttachedValues();
    if (!values) {
        values = Make<AttachedValues>();
    }
    return *values;
}

std::string AttachedValues::ReadAttachedText(const DependencyObject& viewModel) {
    return viewModel.GetValueAnyType(GetAttachedProperty(viewModel)).GetText();
}

void AttachedValues::WriteAttachedText(DependencyObject& viewModel, const std::optional<std::string>& text) {
    viewModel.SetValueProtected(GetAttachedProperty(viewModel), text);
}

const std::string* AttachedValues::FindText(std::string_view name) const {
    // The name must not be empty, since an empty one would match a free place.
    const auto entry = std::ranges::find(_entries, name, &Entry::Name);
    return entry == _entries.end() ? nullptr : &entry->Text;
}

void AttachedValues::SetText(const std::string& name, const std::string& text) {
    if (const auto entry = std::ranges::find(_entries, name, &Entry::Name); entry != _entries.end()) {
        entry->Text = text;
    } else if (_freePlaces.empty()) {
        _entries.push_back({name, text});
    } else {
        _entries[_freePlaces.back()] = {name, text};
        _freePlaces.pop_back();
    }
}

bool AttachedValues::RemoveText(std::string_view name) {
    const auto entry = std::ranges::find(_entries, name, &Entry::Name);
    if (entry == _entries.end()) {
        return false;
    }
    *entry = {};
    // With entries one, two and three, removing one and then two frees places 0 and 1. A new four
    // takes place 1 and the text lists four, three; a further five takes place 0 and comes first.
    _freePlaces.push_back(entry - _entries.begin());
    if (_freePlaces.size() == _entries.size()) {
        ClearTexts();
    }
    return true;
}

void AttachedValues::ClearTexts() {
    _entries.clear();
    _freePlaces.clear();
}

std::optional<std::string> AttachedValues::JoinTexts() const {
    // Without entries the result has no value, which differs from an empty text.
    std::optional<std::string> joined;
    for (const Entry& entry : _entries) {
        if (!entry.Name.empty()) {
            joined = (joined ? *joined + ";" : "") + entry.Name + "=" + entry.Text;
        }
    }
    return joined;
}

} // namespace Zemra::Zarar::Core::AttachedPropertyStorages
