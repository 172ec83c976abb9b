#pragma once

#include "engine/Forward.h"
#include "kit/Kit.h"

namespace Zemra::Zarar::ViewModels {
class Parameter;
class StateGroup;
} // namespace Zemra::Zarar::ViewModels

namespace Zemra::Zarar::ViewModels::GUI::GUIDropDownListSources {

/// The text of a choice; none while nothing that the list offers is chosen.
using Choice = std::optional<std::string>;
using OnSourceSelectionChangeDelegate = Delegate<void(Choice)>;

/// A live object as a drop-down list sees it: texts to choose from, and a choice that either side may change.
class IGUIDropDownListSource {
public:
    virtual ~IGUIDropDownListSource() = default;

    virtual std::vector<std::string> GetItems() const = 0;
    /// A choice that the object does not know leaves it as it is.
    virtual void OnDropDownListSelectionChange(const Choice& selectedItem) = 0;
    virtual void Dispose() = 0;

    Event<Choice> SourceSelectionChange;
};

/// Offers the titles of a collection's items, and selects among them.
class GUIDropDownListCollectionSource : public Object, public IGUIDropDownListSource {
    PLAIN_OBJECT(GUIDropDownListCollectionSource, Object)

public:
    void Init(Tirnel::CollectionBase& collection);

    /// Throws `InvalidCastException` for an item without a title.
    std::vector<std::string> GetItems() const override;
    void OnDropDownListSelectionChange(const Choice& selectedItem) override;
    void Dispose() override;

private:
    Choice GetTitleAt(int index) const;
    void ReportSelection();

    Ref<Tirnel::CollectionBase> _collection;
    bool _isSelecting = false;
};

/// Offers the titles of a group's states, and switches between them.
class GUIDropDownListStateGroupSource : public Object, public IGUIDropDownListSource {
    PLAIN_OBJECT(GUIDropDownListStateGroupSource, Object)

public:
    void Init(StateGroup& stateGroup);

    std::vector<std::string> GetItems() const override;
    void OnDropDownListSelectionChange(const Choice& selectedItem) override;
    void Dispose() override;

private:
    void ReportState();

    Ref<StateGroup> _stateGroup;
};

/// Offers named values for a parameter, written "Low=0.5;High=2" or "1;2;3".
class GUIDropDownListParameterSource : public Object, public IGUIDropDownListSource {
    PLAIN_OBJECT(GUIDropDownListParameterSource, Object)

public:
    void Init(Parameter& parameter, const std::string& items);

    std::vector<std::string> GetItems() const override { return _values.GetKeys(); }
    void OnDropDownListSelectionChange(const Choice& selectedItem) override;
    void Dispose() override;

private:
    void ReportValue(double value);

    Ref<Parameter> _parameter;
    OrderedMap<std::string, double> _values;
};

} // namespace Zemra::Zarar::ViewModels::GUI::GUIDropDownListSources
