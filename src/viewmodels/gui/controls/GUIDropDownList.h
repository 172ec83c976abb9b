/*
 * Declares a label whose value is one text out of a list that exists only while it is shown. Three
 * things must stay apart: the raw item, which is the value and the key; its title, which is
 * displayed; and the source, which ties the raw item to a live object. Changes run in a circle
 * between SelectedItem and the source, through the two private handlers at the end of the class.
 */
#pragma once

#include "viewmodels/gui/controls/GUIDropDownListSources.h"
#include "viewmodels/gui/widgets/GUILabel.h"
#include "viewmodels/scene/elements/IClickable.h"

namespace Zemra::Zarar::ViewModels::GUI {

/// A label that shows one choice out of a list. The list is authored, or comes from a live object whose own
/// choice stays in step with `SelectedItem` while the list is shown.
class GUIDropDownList : public GUILabel, public virtual Interfaces::IClickable {
    OBJECT(GUIDropDownList, GUILabel)

public:
    /// A binding to a collection, a state group or a parameter.
    static const Property<std::string> TargetProperty;
    /// Separated by ";".
    static const Property<std::string> ItemsProperty;
    static const Property<std::string> HighlightImageProperty;
    static const Property<std::string> BackgroundImageProperty;
    // Holds the raw item, not its title; nullopt means that nothing is selected.
    static const Property<std::optional<std::string>> SelectedItemProperty;
    static const Property<int> MaxVisibleItemsProperty;
    static const Property<int> ScrollBarWidthProperty;
    static const Property<std::string> ScrollBarBackgroundImageProperty;
    static const Property<std::string> ScrollBarForegroundImageProperty;
    static const Property<Model::Enums::TextAlignment> TextAlignProperty;
    static const Property<Model::Color> HighlightColorProperty;
    static const Property<Model::Color> TextColorProperty;
    static const Property<Model::Color> TextHighlightColorProperty;
    static const Property<Model::Vector2> PaddingProperty;

    std::string GetTarget() const { return Get(TargetProperty); }
    std::string GetItems() const { return Get(ItemsProperty); }
    std::string GetHighlightImage() const { return Get(HighlightImageProperty); }
    std::string GetBackgroundImage() const { return Get(BackgroundImageProperty); }
    std::optional<std::string> GetSelectedItem() const { return Get(SelectedItemProperty); }
    // While the list is shown, this also updates the source and the label text. While it is hidden
    // the handler is off and only the property changes.
    void SetSelectedItem(const std::optional<std::string>& value) { Set(SelectedItemProperty, value); }
    int GetMaxVisibleItems() const { return Get(MaxVisibleItemsProperty); }
    int GetScrollBarWidth() const { return Get(ScrollBarWidthProperty); }
    std::string GetScrollBarBackgroundImage() const { return Get(ScrollBarBackgroundImageProperty); }
    std::string GetScrollBarForegroundImage() const { return Get(ScrollBarForegroundImageProperty); }
    Model::Enums::TextAlignment GetTextAlign() const { return Get(TextAlignProperty); }
    Model::Color GetHighlightColor() const { return Get(HighlightColorProperty); }
    void SetHighlightColor(Model::Color value) { Set(HighlightColorProperty, value); }
    Model::Color GetTextColor() const { return Get(TextColorProperty); }
    void SetTextColor(Model::Color value) { Set(TextColorProperty, value); }
    Model::Color GetTextHighlightColor() const { return Get(TextHighlightColorProperty); }
    void SetTextHighlightColor(Model::Color value) { Set(TextHighlightColorProperty, value); }
    Model::Vector2 GetPadding() const { return Get(PaddingProperty); }

    /// What to display for each value of `SelectedItem`, in list order. Empty while the list is hidden.
    const OrderedMap<std::string, std::string>& GetItemTitles() const { return _itemTitles; }
    // Falls back on the raw item when no title is known for it.
    std::string GetSelectedItemTitle() const;

    void OnGameObjectClick(Model::HandType hand, bool saveInPlayHistory) override;

protected:
    // Throws when both Target and Items are empty.
    void OnLoad() override;
    void OnShow() override;
    void OnHide() override;

private:
    using Choice = GUIDropDownListSources::Choice;
    using Source = GUIDropDownListSources::IGUIDropDownListSource;

    void LoadItemsFromTarget();
    // Returns null for a target that is neither a collection, a state group nor a parameter.
    Ref<Source> CreateSource(const Value& target);
    void AddItems(const std::vector<std::string>& items);
    // Can be called without a source, as happens for an authored list.
    void UnloadItems();
    // Setting the property leads on to SelectedItemChangedHandler and so back into the source; a
    // source has to cope with that echo.
    void OnSourceSelectionChange(const Choice& selectedItem) { SetSelectedItem(selectedItem); }
    void SelectedItemChangedHandler(const Choice& oldItem, const Choice& newItem);

    // Filled by OnShow and cleared by OnHide, so both must run in turn.
    OrderedMap<std::string, std::string> _itemTitles;
    // Null while hidden, for an authored list, and for a target of an unsupported kind.
    Ref<Source> _source;
};

} // namespace Zemra::Zarar::ViewModels::GUI
