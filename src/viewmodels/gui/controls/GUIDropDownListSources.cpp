/*
 * Adapts three kinds of live object to one shape: a list of texts, a way to select one of them,
 * and an event for when the object's own choice changes. Each source hooks a handler onto its
 * object in Init and must be disposed to take it off again. Choices travel as texts, so each
 * source translates between a text and an index, a state or a number. A choice without a match is
 * ignored on the way in, and a state or value without one is reported as nullopt on the way out.
 */
#include "viewmodels/gui/controls/GUIDropDownListSources.h"

#include "kit/text/Number.h"
#include "kit/text/Text.h"
#include "viewmodels/base/Fields.h"
#include "viewmodels/scene/states/StateCollections.h"

namespace Zemra::Zarar::ViewModels::GUI::GUIDropDownListSources {

void GUIDropDownListCollectionSource::Init(Tirnel::CollectionBase& collection) {
    _collection = collection;
    collection.OnSelectionChange += {this, &GUIDropDownListCollectionSource::ReportSelection};
}

void GUIDropDownListCollectionSource::Dispose() {
    _collection->OnSelectionChange -= {this, &GUIDropDownListCollectionSource::ReportSelection};
}

std::vector<std::string> GUIDropDownListCollectionSource::GetItems() const {
    std::vector<std::string> titles;
    for (int index = 0; index < _collection->GetCount(); ++index) {
        const Choice title = GetTitleAt(index);
        // A single item that is not Triggable fails the whole list.
        if (!title) {
            throw InvalidCastException(
                "Failed to populate Content of DropDownList, the content has to be a collection of Elements");
        }
        titles.push_back(*title);
    }
    return titles;
}

void GUIDropDownListCollectionSource::OnDropDownListSelectionChange(const Choice& selectedItem) {
    // A cleared selection or an unknown title leaves the collection as it is. If titles repeat,
    // the first item with that title is selected.
    for (int index = 0; selectedItem && index < _collection->GetCount(); ++index) {
        if (GetTitleAt(index) == selectedItem) {
            // Selecting can raise the collection's own change event; the flag keeps
            // ReportSelection from sending that back to the list. Finally resets it even if
            // SelectItem throws, otherwise later changes would go unreported.
            _isSelecting = true;
            const Finally done{[this] { _isSelecting = false; }};
            _collection->SelectItem(index);
            return;
        }
    }
}

Choice GUIDropDownListCollectionSource::GetTitleAt(int index) const {
    const Ptr<Triggable> item = Cast<Triggable>(_collection->GetBaseItem(index));
    return item ? Choice(item->GetTitle()) : std::nullopt;
}

void GUIDropDownListCollectionSource::ReportSelection() {
    if (!_isSelecting) {
        SourceSelectionChange(GetTitleAt(_collection->GetSelectedIndex()));
    }
}

void GUIDropDownListStateGroupSource::Init(StateGroup& stateGroup) {
    _stateGroup = stateGroup;
    stateGroup.AddHandler(StateGroup::CurrentStateProperty, {this, &GUIDropDownListStateGroupSource::ReportState});
}

void GUIDropDownListStateGroupSource::Dispose() {
    _stateGroup->RemoveHandler(StateGroup::CurrentStateProperty, {this, &GUIDropDownListStateGroupSource::ReportState});
}

std::vector<std::string> GUIDropDownListStateGroupSource::GetItems() const {
    std::vector<std::string> titles;
    for (const Ptr<State> state : *_stateGroup->GetStates()) {
        titles.push_back(state->GetTitle());
    }
    return titles;
}

void GUIDropDownListStateGroupSource::OnDropDownListSelectionChange(const Choice& selectedItem) {
    const auto states = _stateGroup->GetStates();
    for (const Ptr<State> state : *states) {
        // A null choice equals no title, so clearing the selection leaves the group in its state.
        if (state->GetTitle() == selectedItem) {
            _stateGroup->GotoState(state);
            // The index comes from the group's current state after the move, not from the
            // requested one, so the collection's selection matches where the group really is.
            states->SelectItem(states->IndexOf(_stateGroup->GetCurrentState()));
            return;
        }
    }
}

void GUIDropDownListStateGroupSource::ReportState() {
    const Ptr<State> state = _stateGroup->GetCurrentState();
    SourceSelectionChange(state ? Choice(state->GetTitle()) : std::nullopt);
}

void GUIDropDownListParameterSource::Init(Parameter& parameter, const std::string& items) {
    constexpr const char* WrongForm = "Failed to populate Items of DropDownList, the Items has to follow format "
                                      "'text1=double1;text2=double2;text3=double3' or 'double1;double2;double3'";
    if (items.empty()) {
        throw FormatException(WrongForm);
    }
    for (const std::string& item : Text::Split(items, ';', Text::SplitOptions::RemoveEmpty)) {
        // "Low=0.5" gives the text Low with the value 0.5. A plain "2" has one part, which serves
        // as both text and value.
        const std::vector<std::string> parts = Text::Split(item, '=');
        const std::optional<double> value = Number::TryParseDouble(parts.back());
        // More than one equals sign, as in "a=b=3", is refused along with a value that is not a
        // number.
        if (!value || parts.size() > 2) {
            throw FormatException(WrongForm);
        }
        _values.Add(parts.front(), *value);
    }
    // Hooked up only after all items have parsed, so a format error leaves no handler behind on
    // the parameter.
    _parameter = parameter;
    parameter.AddHandler(Parameter::ValueProperty, {this, &GUIDropDownListParameterSource::ReportValue});
}

void GUIDropDownListParameterSource::Dispose() {
    _parameter->RemoveHandler(Parameter::ValueProperty, {this, &GUIDropDownListParameterSource::ReportValue});
}

void GUIDropDownListParameterSource::OnDropDownListSelectionChange(const Choice& selectedItem) {
    // A null or unknown text leaves the parameter's value alone.
    if (selectedItem && _values.Contains(*selectedItem)) {
        _parameter->SetValue(_values.At(*selectedItem));
    }
}

void GUIDropDownListParameterSource::ReportValue(double value) {
    for (const auto& [text, number] : _values) {
        // The match is exact. With "Low=0.5;High=2", a value of 2 reports High, while 0.7 matches
        // nothing.
        if (number == value) {
            SourceSelectionChange(text);
            return;
        }
    }
    // The list then shows no choice. The null comes back through OnDropDownListSelectionChange,
    // which ignores it, so the parameter keeps its value.
    SourceSelectionChange(std::nullopt);
}

} // namespace Zemra::Zarar::ViewModels::GUI::GUIDropDownListSources
