#pragma once

#include "views/gui/panels/GUIPanelView.h"

namespace Zemra::Zarar::Views {

/// Lays out the rows of a table in the order of its items, each with a data context of its own.
class GUITableView : public GUIPanelView {
    PLAIN_OBJECT(GUITableView, GUIPanelView)

public:
    ViewModels::GUI::GUITable& GetViewModel() const;

protected:
    void OnShow() override;
    void OnHide() override;
    void UpdateSize() override;
    void EnsureScrollViewOnChildren(Kelvo::UIScrollView& scrollView) override;

private:
    void UpdateTablePivot();
    void UpdateColumns();
    void UpdatePadding();

    void ItemsChangedHandler();
    void StopFollowingItems();
    void OnItemInsert(Tirnel::CollectionBase& items, int position, Ptr<DependencyObject> item);
    void OnItemRemove(Tirnel::CollectionBase& items, int position);
    void OnItemsClear();
    /// Sets up the row of an item, named after its position; null for an item without a row.
    Ptr<Kelvo::GameObject> AddRow(Ptr<DependencyObject> item, int position);
    void NumberRows(const Tirnel::CollectionBase& items, int position, Kelvo::GameObject& newRow);
    void SetupRow(const ViewModels::GUI::GUIPanel& row, Kelvo::GameObject& object);
    void RepositionContent() const;

    Weak<Kelvo::UITable> _table;
    Weak<Tirnel::CollectionBase> _followedItems;
};

} // namespace Zemra::Zarar::Views
