/*
 * Keeps the row objects of a table in step with the view model's item collection, and puts off the
 * costly layout to a component on the same object. Showing the view sets up the UITable and the
 * deferral component, then follows the items; from there insert, remove and clear events name,
 * activate or switch off rows. Each of these paths ends in RepositionContent, which only raises a
 * flag. GUITableComponent acts on it in its next update and brings the scroll view up to date some
 * late passes afterwards. Row names carry the order, and sibling indices are derived from them.
 */
#include "views/gui/panels/GUITableView.h"

#include "engine/IEngine.h"
#include "foundation/scene/SearchExtensions.h"
#include "kit/text/Text.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/widgets/core/UIPanel.h"
#include "platform/widgets/events/Dragging.h"
#include "platform/widgets/layout/ChildLayouts.h"
#include "platform/widgets/layout/UIScrollView.h"
#include "settings/ISetup.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/gui/panels/GUITable.h"
#include "views/common/WexaEnumExtensions.h"
#include "views/common/WexaExtensions.h"
#include "views/gui/bindings/WexaDataContext.h"
#include "views/gui/bindings/WexaUtils.h"
#include "views/gui/bindings/properties/WexaColliderBinding.h"
#include "views/gui/document/MarkdownBinding.h"
#include "views/gui/helpers/UIScrollWheelView.h"
#include "views/gui/panels/GUITableComponent.h"

namespace Zemra::Zarar::Views {

using ViewModels::GUI::GUITable;
namespace WexaUtils = Helpers::Ploma::WexaUtils;

namespace {

/// The rows' names keep the order of the items: a number of at least three digits.
std::string RowName(int position) {
    // Position 7 becomes "007" and 1000 becomes "1000". From there on the order of the names as
    // text is no longer that of the numbers, so sorting has to go through RowNumber.
    return Format("{0,0:D3}", position);
}

// Gives nothing for an empty name or one with any character besides digits, which tells numbered
// rows from other children of the table.
std::optional<long long> RowNumber(const std::string& name) {
    if (name.empty() || !std::ranges::all_of(name, [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    return std::stoll(name);
}

/// Lays the rows out in the order of their numbers, so that row 1000 follows row 999 and not row 100.
void OrderRowsByNumber(Kelvo::Transform& table) {
    std::vector<Ptr<Kelvo::Transform>> children = table.GetChildren();
    // Children without a number count as -1 and so come first, and the stable sort keeps their
    // order among themselves: "010", "Frame", "002" become "Frame", "002", "010".
    std::ranges::stable_sort(children, [](const Ptr<Kelvo::Transform>& left, const Ptr<Kelvo::Transform>& right) {
        return RowNumber(left->GetGameObject().GetName()).value_or(-1) <
               RowNumber(right->GetGameObject().GetName()).value_or(-1);
    });
    for (std::size_t index = 0; index < children.size(); ++index) {
        children[index]->SetSiblingIndex(static_cast<int>(index));
    }
}

// Null if the item is no Viewable, has no ViewableView, or its view has no object yet; callers
// treat such an item as one without a row.
Ptr<Kelvo::GameObject> RowObject(Ptr<DependencyObject> row) {
    const Ptr<ViewModels::Viewable> viewable = Cast<ViewModels::Viewable>(row);
    const Ptr<ViewableView> view = viewable ? Cast<ViewableView>(viewable->GetView()) : nullptr;
    return view ? view->GetGameObject() : nullptr;
}

// Despite its name it leaves the object alive: the row's documents are reset and the object is
// switched off, but it stays in the hierarchy under its old name. AddRow switches it on again if
// the item returns.
void DestroyItem(Ptr<DependencyObject> row) {
    if (const Ptr<Kelvo::GameObject> object = RowObject(row)) {
        for (const Ptr<Helpers::Ploma::MarkdownBinding>& document :
             object->GetComponentsInChildren<Helpers::Ploma::MarkdownBinding>()) {
            document->Reset();
        }
        object->SetActive(false);
    }
}

} // namespace

GUITable& GUITableView::GetViewModel() const {
    return CastOrThrow<GUITable>(GetViewable());
}

void GUITableView::OnShow() {
    Super::OnShow();
    const Ptr<Kelvo::GameObject> object = GetGameObject();
    if (!object) {
        return;
    }
    Kelvo::UITable& table = object->GetOrAddComponent<Kelvo::UITable>();
    _table = table;
    // The kit must not sort by itself, because OrderRowsByNumber and NumberRows settle the order
    // through the sibling indices.
    table.Sorting = Kelvo::LayoutSorting::None;
    table.Reposition();
    UpdateTablePivot();
    Follow(GUITable::ColumnsProperty, {this, [this] { UpdateColumns(); }});
    Follow(GUITable::PaddingProperty, {this, [this] { UpdatePadding(); }});
    Follow(GUITable::TablePivotProperty, {this, [this] { UpdateTablePivot(); }});
    // Has to be there before the items are followed: SetupRow uses this component without a null
    // check, and RepositionContent does nothing without it.
    object->GetOrAddComponent<Components::GUITableComponent>();
    FollowAndApply(GUITable::ItemsProperty, {this, &GUITableView::ItemsChangedHandler});
    UpdateColumns();
    UpdatePadding();
}

void GUITableView::OnHide() {
    // Takes the same path as a cleared collection, so that the rows' documents are reset and their
    // objects switched off while the collection itself keeps its items.
    OnItemsClear();
    Super::OnHide();
}

void GUITableView::UpdateTablePivot() {
    if (_table) {
        _table->LayoutPivot = Helpers::Extensions::WexaEnumExtensions::ToWexaEnum(GetViewModel().GetTablePivot());
    }
}

void GUITableView::UpdateColumns() {
    if (_table) {
        _table->Columns = GetViewModel().GetColumns();
        _table->Reposition();
    }
}

void GUITableView::UpdatePadding() {
    if (!_table) {
        return;
    }
    const Model::Vector2 padding = GetViewModel().GetScaledPadding();
    const Ptr<Interfaces::ISetup> setup = GetEngineRoot().GetSetup();
    const float dpi = setup ? setup->GetDPIScaling() : 1;
    // Half a unit per DPI scale is added to the vertical padding only: a padding of (4, 6) at a
    // scaling of 2 becomes (4, 7). Without a setup the scaling counts as 1, which gives (4, 6.5).
    _table->Padding = {padding.X, padding.Y + dpi * 0.5f};
    _table->Reposition();
}

void GUITableView::UpdateSize() {
    Super::UpdateSize();
    if (const Ptr<Kelvo::UIPanel> panel = GetUIPanel()) {
        const Model::Vector2 size = GetViewModel().GetSize();
        // The region is given as centre and size, with the origin at the top left and y pointing
        // up: a size of 400 by 300 gives (200, -150, 400, 300), which covers x from 0 to 400 and y
        // from 0 down to -300.
        panel->BaseClipRegion = {size.X / 2, -size.Y / 2, size.X, size.Y};
    }
}

void GUITableView::EnsureScrollViewOnChildren(Kelvo::UIScrollView& scrollView) {
    EnsureScrollViewOnButtons(GetViewModel(), scrollView);
    if (const auto items = GetViewModel().GetItems()) {
        for (const auto& row : *items) {
            EnsureScrollViewOnButtons(*row, scrollView);
        }
    }
}

void GUITableView::ItemsChangedHandler() {
    // The former collection is reached through the remembered pointer, since the view model may
    // already return another one. Left subscribed, it would go on changing this table.
    StopFollowingItems();
    OnItemsClear();
    const Ptr<Tirnel::CollectionBase> items = GetViewModel().GetItems();
    if (!items) {
        return;
    }
    _followedItems = items;
    items->OnItemInsert += {this, &GUITableView::OnItemInsert};
    items->OnItemRemove += {this, &GUITableView::OnItemRemove};
    items->OnItemsClear += {this, &GUITableView::OnItemsClear};
    // The rows that are there already are named in one pass, so that filling a table costs as much as its rows.
    for (int index = 0; index < items->GetCount(); ++index) {
        AddRow(items->GetBaseItem(index), index);
    }
    if (const Ptr<Kelvo::GameObject> object = GetGameObject()) {
        // Sorted once, after the last row has its name, because the objects may hang under the
        // table in another order than their items.
        OrderRowsByNumber(object->GetTransform());
    }
    RepositionContent();
}

void GUITableView::StopFollowingItems() {
    if (const Ptr<Tirnel::CollectionBase> items = _followedItems.Get()) {
        items->OnItemInsert -= {this, &GUITableView::OnItemInsert};
        items->OnItemRemove -= {this, &GUITableView::OnItemRemove};
        items->OnItemsClear -= {this, &GUITableView::OnItemsClear};
    }
    _followedItems = nullptr;
}

// Relies on the event coming before the collection holds the item, as NumberRows counts the new
// row on top of GetCount(). An item without a row is not numbered, but a new layout is still asked
// for.
void GUITableView::OnItemInsert(Tirnel::CollectionBase& items, int position, Ptr<DependencyObject> item) {
    if (const Ptr<Kelvo::GameObject> row = AddRow(item, position)) {
        NumberRows(items, position, *row);
    }
    RepositionContent();
}

// Neither creates the row's object nor hangs it under the table; the item's view must have done
// so. The name given here is provisional for an insert, as NumberRows may raise it.
Ptr<Kelvo::GameObject> GUITableView::AddRow(Ptr<DependencyObject> item, int position) {
    const Ptr<Kelvo::GameObject> row = RowObject(item);
    const Ptr<ViewModels::GUI::GUIPanel> panel = Cast<ViewModels::GUI::GUIPanel>(item);
    if (!row || !panel) {
        return nullptr;
    }
    row->SetName(RowName(position));
    row->SetActive(true);
    Kelvo::Transform& transform = row->GetTransform();
    transform.SetLocalScale(Kelvo::Vector3::One);
    transform.SetLocalPosition(Kelvo::Vector3::Zero);
    transform.SetLocalEulerAngles(Kelvo::Vector3::Zero);
    // The row's bindings resolve against the context of its own panel and not that of the table,
    // while the engine root is the table's.
    row->GetOrAddComponent<Helpers::Ploma::WexaRootContext>().SetContext(panel->GetContext(),
                                                                         GetViewModel().GetEngineRoot());
    SetupRow(*panel, *row);
    return row;
}

void GUITableView::NumberRows(const Tirnel::CollectionBase& items, int position, Kelvo::GameObject& newRow) {
    // A row added at the end follows the last one, which costs nothing however long the table is.
    if (position == items.GetCount()) {
        const Ptr<Kelvo::GameObject> last = position > 0 ? RowObject(items.GetBaseItem(position - 1)) : nullptr;
        const long long lastNumber = last ? RowNumber(last->GetName()).value_or(-1) : -1;
        // Removing a row leaves a gap in the names, so the position alone could repeat a name.
        // With rows 000 to 004 and the second one removed, four items remain and the next position
        // is 4, but the last row is still called "004"; the maximum of 4 and 4 + 1 gives "005".
        newRow.SetName(RowName(static_cast<int>(std::max<long long>(position, lastNumber + 1))));
        // Sibling indices can be compared only under the same parent. Placed right behind the last
        // row, the new one also comes before switched-off rows that lie further back.
        if (last && last->GetTransform().GetParent() == newRow.GetTransform().GetParent()) {
            newRow.GetTransform().SetSiblingIndex(last->GetTransform().GetSiblingIndex() + 1);
        }
        return;
    }
    int counter = 0;
    for (int index = 0; index < items.GetCount(); ++index) {
        // Leaves the new row's number free. For an insert at 1 into three rows, the first keeps
        // 000, the counter jumps from 1 to 2, and the others become 002 and 003, while the new row
        // has 001 from AddRow. An item without a row still uses up its number.
        if (counter == position) {
            ++counter;
        }
        if (const Ptr<Kelvo::GameObject> row = RowObject(items.GetBaseItem(index)); row && row != &newRow) {
            row->SetName(RowName(counter));
        }
        ++counter;
    }
    if (const Ptr<Kelvo::GameObject> object = GetGameObject()) {
        OrderRowsByNumber(object->GetTransform());
    }
}

// Needs the table's own object, and while that is active its GUITableComponent too, so it may run
// only after OnShow has added them.
void GUITableView::SetupRow(const ViewModels::GUI::GUIPanel& /*row*/, Kelvo::GameObject& object) {
    Kelvo::GameObject& table = *GetGameObject();
    for (const Ptr<Kelvo::Collider>& collider : object.GetComponentsInChildren<Kelvo::Collider>()) {
        Helpers::Extensions::WexaExtensions::CheckAndAddUIScrollWheelView(collider->GetGameObject());
    }
    if (table.IsActiveInHierarchy()) {
        table.GetComponent<Components::GUITableComponent>()->RefreshScrollWheelView();
    }
    for (const Ptr<Kelvo::UIDragObject>& drag : object.GetComponentsInChildren<Kelvo::UIDragObject>(true)) {
        // A target that the row has set for itself is kept; only drag objects without one are made
        // to move the table.
        if (!drag->Target) {
            drag->Target = table.GetTransform();
        }
    }
    const Ptr<Helpers::Ploma::IVisibilityBinding> parentBinding =
        WexaUtils::GetComponentInParents<Helpers::Ploma::IVisibilityBinding>(table);
    for (const Ptr<Helpers::Ploma::IVisibilityBinding>& binding :
         object.GetComponentsInChildren<Helpers::Ploma::IVisibilityBinding>()) {
        binding->InvalidateParent();
    }
    // A new row takes over the visibility that holds for the table at this moment, and is visible
    // if no binding is found from the table upwards. The bindings are invalidated first, so that
    // they do not rely on a parent found earlier.
    WexaUtils::SetVisible(object, parentBinding ? parentBinding->IsVisible() : true);
}

// Reads the item by its position, so the event has to come while the collection still holds it.
// The remaining rows keep their names, as a gap does not change their order.
void GUITableView::OnItemRemove(Tirnel::CollectionBase& items, int position) {
    DestroyItem(items.GetBaseItem(position));
    RepositionContent();
}

// Walks the view model's current collection, so a clear event has to come before the items are
// gone. Without a collection no row is touched, but a new layout is still requested.
void GUITableView::OnItemsClear() {
    const Ptr<Kelvo::GameObject> object = GetGameObject();
    if (object && object->GetTransform().GetChildCount() > 0) {
        if (const Ptr<Kelvo::UIScrollView> scrollView = object->GetComponent<Kelvo::UIScrollView>()) {
            scrollView->InvalidateBounds();
        }
    }
    if (const auto items = GetViewModel().GetItems()) {
        for (const Ptr<DependencyObject>& row : items->GetBaseItems()) {
            DestroyItem(row);
        }
    }
    RepositionContent();
}

// Cheap enough to call for every row: a hundred inserts in one frame set the same flag and lead to
// one layout.
void GUITableView::RepositionContent() const {
    if (const Ptr<Kelvo::GameObject> object = GetGameObject()) {
        if (const Ptr<Components::GUITableComponent> deferral = object->GetComponent<Components::GUITableComponent>()) {
            deferral->RepositionContent();
        }
    }
}

} // namespace Zemra::Zarar::Views

namespace Zemra::Zarar::Components {

void GUITableComponent::OnUpdate() {
    // The flag is cleared before the work starts, so that a request made during the layout is kept
    // for the next update instead of being lost.
    if (!std::exchange(_isRepositioningNeeded, false)) {
        return;
    }
    if (const Ptr<Kelvo::UITable> table = GetGameObject().GetComponent<Kelvo::UITable>()) {
        table->Reposition();
    }
    if (const Ptr<Kelvo::UIGrid> grid = GetGameObject().GetComponent<Kelvo::UIGrid>()) {
        grid->Reposition();
    }
    // The late pass of this same frame already counts one down, so 3 becomes 2 now, 1 in the next
    // frame and 0 in the one after. A further layout in between starts the count again, so the
    // scroll view waits until the rows stop changing.
    _scrollViewNeeded = 3;
}

void GUITableComponent::OnLateUpdate() {
    if (_scrollViewNeeded < 1) {
        return;
    }
    if (--_scrollViewNeeded == 0) {
        const Ptr<Kelvo::UIScrollView> scrollView = GetGameObject().GetComponent<Kelvo::UIScrollView>();
        // The countdown is used up even if the scroll view is inactive at this point; the update
        // is then dropped and not made up for later.
        if (scrollView && scrollView->GetGameObject().IsActiveInHierarchy()) {
            scrollView->UpdatePosition();
        }
    }
}

void GUITableComponent::RefreshScrollWheelView() {
    // Rows that come in the same frame share one refresh, which looks at all of them.
    const int frame = Kelvo::Time::GetFrameCount();
    // Before the first refresh the optional is empty and equals no frame number, so the first call
    // goes through.
    if (_frameOfLastRefresh == frame) {
        return;
    }
    _frameOfLastRefresh = frame;
    (void)StartRoutine(RefreshScrollWheelViewAsync());
}

Routine GUITableComponent::RefreshScrollWheelViewAsync() {
    // Waits a frame so that rows added later in the current one, whose calls returned early above,
    // are there when the work is done.
    co_yield NextFrame;
    const Ptr<Kelvo::Transform> parent = GetTransform().GetParent();
    // The catcher is searched for below the table's parent, under the table's name with a suffix:
    // a table called "List" looks for "List_DragScroll". Without one the routine ends here, and
    // the panels below are left alone too.
    const Ptr<Kelvo::Transform> catcher =
        parent ? Helpers::Extensions::KelvoExtensions::FindChildRecursively(
                     *parent, GetGameObject().GetName() + "_DragScroll", true, false, true)
               : nullptr;
    if (!catcher) {
        co_return;
    }
    if (const Ptr<UIScrollWheelView> wheel = catcher->GetGameObject().GetComponent<UIScrollWheelView>()) {
        // Switching it off and on again makes the component go through its enabling once more, now
        // with the new rows in place.
        wheel->SetEnabled(false);
        wheel->SetEnabled(true);
    }
    co_yield NextFrame;
    // Runs a frame after the wheel view was switched back on, and enables the panels found at that
    // time, not those from when the refresh was requested.
    for (const Ptr<Kelvo::UIPanel>& panel : GetGameObject().GetComponentsInChildren<Kelvo::UIPanel>()) {
        panel->SetEnabled(true);
    }
}

} // namespace Zemra::Zarar::Components
