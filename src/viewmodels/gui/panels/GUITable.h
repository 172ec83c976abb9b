#pragma once

#include <deque>

#include "viewmodels/gui/panels/GUIPanel.h"

namespace Zemra::Zarar::ViewModels::GUI {

/// A grid with one row panel for each item of a collection, which it follows while it is shown. Rows are copies
/// of its item template; those of removed items wait to be used again.
class GUITable : public GUIPanel {
    OBJECT(GUITable, GUIPanel)

public:
    static const Property<int> ColumnsProperty;
    static const Property<Ref<Tirnel::CollectionBase>> ItemSourceProperty;
    static const Property<std::string> ChildSourceProperty;
    static const Property<Ref<GUIItemTemplate>> GUIItemTemplateProperty;
    static const Property<bool> UsePanelProperty;
    static const Property<Model::Enums::WidgetPivot> TablePivotProperty;
    static const Property<Model::Vector2> PaddingProperty;
    /// The rows, in the order of the items.
    static const Property<Ref<BaseCollection<GUIPanel>>> ItemsProperty;

    void Init(Model::GUI::GUITableModel& model, Ptr<IViewModel> parent);

    int GetColumns() const { return Get(ColumnsProperty); }
    void SetColumns(int value) { Set(ColumnsProperty, value); }
    Ptr<Tirnel::CollectionBase> GetItemSource() const { return Get(ItemSourceProperty); }
    void SetItemSource(Ptr<Tirnel::CollectionBase> value) { Set(ItemSourceProperty, value); }
    std::string GetChildSource() const { return Get(ChildSourceProperty); }
    Ptr<GUIItemTemplate> GetGUIItemTemplate() const { return Get(GUIItemTemplateProperty); }
    bool GetUsePanel() const { return Get(UsePanelProperty); }
    Model::Enums::WidgetPivot GetTablePivot() const { return Get(TablePivotProperty); }
    void SetTablePivot(Model::Enums::WidgetPivot value) { Set(TablePivotProperty, value); }
    Model::Vector2 GetPadding() const { return Get(PaddingProperty); }
    void SetPadding(Model::Vector2 value) { Set(PaddingProperty, value); }
    Ptr<BaseCollection<GUIPanel>> GetItems() const { return Get(ItemsProperty); }
    Model::Vector2 GetScaledPadding() const { return GetPadding() * GetDPIScaling(); }

    /// An active, shown row for the item with that id.
    Ref<GUIPanel> CreateItemTemplateInstance(const std::string& source);
    /// Unbinds a row and keeps it for the next item.
    void DestroyItem(GUIPanel& item);
    void RemoveIdsFromLookup(const GUIPanel& guiPanel);

    void VisitChildren(const ChildVisitor& visit) const override;
    void Hide() override;
    void Destroy() override;

protected:
    void OnLoad() override;
    void OnShow() override;

private:
    Ref<GUIPanel> TakeOrMakeRow();
    void AssignRowId(Model::BaseModel& model);
    void ItemSourceChangedHandler();
    void StopFollowingItems();
    void InsertRow(Tirnel::CollectionBase& items, int position, Ptr<DependencyObject> item);
    void RemoveRow(Tirnel::CollectionBase& items, int position);
    void ClearRows();

    Ref<Model::GUI::GUIItemTemplateModel> _rowTemplate;
    std::deque<Ref<GUIPanel>> _spareRows;
    OrderedMap<std::string, int> _lastIdSuffixes;
    Weak<Tirnel::CollectionBase> _followedItems;
};

} // namespace Zemra::Zarar::ViewModels::GUI
