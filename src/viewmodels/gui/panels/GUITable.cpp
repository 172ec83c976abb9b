/*
 * Mirrors a source collection as a list of row panels, position by position. Showing the table
 * subscribes to the source and builds the rows, and from then on the insert, remove and clear
 * events keep both lists in step. Hiding ends the subscriptions but leaves the rows in place; the
 * next showing retires them and builds the list anew. Retired rows wait in a queue, and the
 * template is copied only when that queue is empty. Copies get ids that are still free in the
 * lookup.
 */
#include "viewmodels/gui/panels/GUITable.h"

#include "core/scopes/HierarchicalDictionary.h"
#include "core/scopes/LookupHelper.h"
#include "engine/IEngine.h"
#include "model/gui/GUIPanelModels.h"
#include "viewmodels/base/ModelCloning.h"
#include "viewmodels/gui/panels/GUICollection.h"
#include "viewmodels/gui/panels/GUIItemTemplate.h"

namespace Zemra::Zarar::ViewModels::GUI {

const Property<int> GUITable::ColumnsProperty{{.Default = 1, .Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<Ref<Tirnel::CollectionBase>> GUITable::ItemSourceProperty{
    {.Flags = Flag::EditorChangeable | Flag::Internal | Flag::Reference}};
const Property<std::string> GUITable::ChildSourceProperty{{.Flags = Flag::WriteProtected | Flag::Internal}};
const Property<Ref<GUIItemTemplate>> GUITable::GUIItemTemplateProperty{
    {.Flags = Flag::WriteProtected | Flag::Internal | Flag::NonPersistentOnPurpose}};
const Property<bool> GUITable::UsePanelProperty{{.Default = true, .Flags = Flag::WriteProtected | Flag::Internal}};
const Property<Model::Enums::WidgetPivot> GUITable::TablePivotProperty{
    {.Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<Model::Vector2> GUITable::PaddingProperty{{.Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<Ref<BaseCollection<GUIPanel>>> GUITable::ItemsProperty{
    {.Flags = Flag::NonPersistent | Flag::WriteProtected | Flag::Internal}};

void GUITable::Describe(TypeBuilder<GUITable>& type) {
    type.Property("Columns", ColumnsProperty)
        .Property("ItemSource", ItemSourceProperty)
        .Property("ChildSource", ChildSourceProperty)
        .Property("GUIItemTemplate", GUIItemTemplateProperty)
        .Property("UsePanel", UsePanelProperty)
        .Property("TablePivot", TablePivotProperty)
        .Property("Padding", PaddingProperty)
        .Property("Items", ItemsProperty)
        .Member("ScaledPadding", &GUITable::GetScaledPadding);
}

void GUITable::Init(Model::GUI::GUITableModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    if (model.GUIItemTemplate) {
        SetProtected(GUIItemTemplateProperty, Make<GUIItemTemplate>(*model.GUIItemTemplate, this));
        // The template becomes a view model too, but it is no row. Its ids leave the engine's
        // lookup, so that a search there does not end at the template.
        RemoveIdsFromLookup(*GetGUIItemTemplate());
    }
    // The row list must exist before rows are visited, inserted or cleared, since those methods
    // use it without a null check.
    SetProtected(ItemsProperty, Make<BaseCollection<GUIPanel>>(this, false));
    if (GetParent<GUITable>()) {
        throw NotSupportedException("Recursive GUITables are not supported");
    }
}

void GUITable::RemoveIdsFromLookup(const GUIPanel& guiPanel) {
    const Ptr<Core::HierarchicalDictionary> lookup = GetEngineRoot()->GetLookup();
    const auto remove = [lookup](const GUIBase& element) {
        // The id may belong to a namesake elsewhere, such as a row of another table.
        if (lookup->FindOwn(element.GetId()) == &element) {
            lookup->Remove(element.GetId());
        }
        // Returning true makes the walk enter each panel, so ids at every depth are covered. The
        // walk starts with the children, which is why the panel itself is handled separately
        // below.
        return true;
    };
    remove(guiPanel);
    guiPanel.VisitChildren(remove);
}

void GUITable::VisitChildren(const ChildVisitor& visit) const {
    Super::VisitChildren(visit);
    // A row lies below its table like any child, so a search for panels finds the rows themselves.
    for (const Ptr<GUIPanel> row : *GetItems()) {
        if (visit(*row)) {
            row->VisitChildren(visit);
        }
    }
}

void GUITable::OnLoad() {
    Super::OnLoad();
    _rowTemplate = GetModel<Model::GUI::GUITableModel>().GUIItemTemplate;
    // The model's own template stays in use when there is no GUI collection. A table without a
    // template loads normally and fails only when an item needs a row.
    if (const Ptr<GUICollection> gui = GetEngineRoot()->GetGUI(); gui && _rowTemplate) {
        _rowTemplate = gui->ShareRowTemplate(_rowTemplate->GetId(), *_rowTemplate);
    }
}

void GUITable::OnShow() {
    Super::OnShow();
    // Running the handler at once builds the rows for a source that was set before the table was
    // shown.
    AddHandlerAndInvokeOnce(ItemSourceProperty, {this, &GUITable::ItemSourceChangedHandler});
}

void GUITable::Hide() {
    // Changes to the source or its items are not followed from here on; the next OnShow catches up
    // by rebuilding the rows.
    RemoveHandler(ItemSourceProperty, {this, &GUITable::ItemSourceChangedHandler});
    StopFollowingItems();
    Super::Hide();
}

void GUITable::Destroy() {
    // This moves the live rows into the spare queue, so the loop below reaches live and spare rows
    // alike. Spare rows may still be active, because DestroyItem does not deactivate them.
    ClearRows();
    for (const Ref<GUIPanel>& row : std::exchange(_spareRows, {})) {
        if (row->IsActive()) {
            row->Deactivate();
        }
        row->Destroy();
    }
    if (const Ptr<GUIItemTemplate> itemTemplate = GetGUIItemTemplate()) {
        itemTemplate->Destroy();
    }
    Super::Destroy();
}

void GUITable::ItemSourceChangedHandler() {
    // The old collection is let go and its rows are retired before the new one is followed;
    // otherwise rows of both would mix.
    StopFollowingItems();
    ClearRows();
    const Ptr<Tirnel::CollectionBase> items = GetItemSource();
    if (!items) {
        return;
    }
    _followedItems = items;
    items->OnItemInsert += {this, &GUITable::InsertRow};
    items->OnItemRemove += {this, &GUITable::RemoveRow};
    items->OnItemsClear += {this, &GUITable::ClearRows};
    // Items that are already present raise no insert event, so their rows are added by hand. Three
    // items give calls with the positions 0, 1 and 2.
    for (int index = 0; index < items->GetCount(); ++index) {
        InsertRow(*items, index, items->GetBaseItem(index));
    }
}

void GUITable::StopFollowingItems() {
    // When the source changes, the property already holds the new collection, so the old one is
    // reached through this pointer. Setting it to null makes a repeated call do nothing.
    if (const Ptr<Tirnel::CollectionBase> items = std::exchange(_followedItems, nullptr)) {
        items->OnItemInsert.RemoveAllOf(*this);
        items->OnItemRemove.RemoveAllOf(*this);
        items->OnItemsClear.RemoveAllOf(*this);
    }
}

void GUITable::InsertRow(Tirnel::CollectionBase& /*items*/, int position, Ptr<DependencyObject> item) {
    // A row finds its data through the item's id, so an item that is not a view model cannot be
    // shown.
    if (!Is<IViewModel>(item)) {
        throw NotSupportedException("{0} is not a valid item context", item);
    }
    GetItems()->Insert(position, CreateItemTemplateInstance(item->GetId()));
}

void GUITable::RemoveRow(Tirnel::CollectionBase& /*items*/, int position) {
    if (const Ptr<GUIPanel> row = GetItems()->GetItem(position)) {
        GetItems()->RemoveAt(position);
        DestroyItem(*row);
    }
}

void GUITable::ClearRows() {
    // The rows are copied first because Clear empties the list. They are queued from first to last
    // and taken from the front, so with no older spares, rows A, B and C come back in that order
    // on a rebuild.
    const std::vector<Ptr<GUIPanel>> rows = GetItems()->ToVector();
    GetItems()->Clear();
    for (const Ptr<GUIPanel> row : rows) {
        DestroyItem(*row);
    }
}

Ref<GUIPanel> GUITable::CreateItemTemplateInstance(const std::string& source) {
    const Ref<GUIPanel> row = TakeOrMakeRow();
    // Data and source are set before the row is activated and shown, so a new row starts with its
    // item in place.
    row->SetDataContext(GetEngineRoot()->GetLookup()->Find(source));
    row->SetSource(source);
    row->SetDepth(GetDepth() + 1);
    // A reused row is usually still active and shown, since DestroyItem only unbinds it; these
    // checks keep both steps from running twice.
    if (!row->IsActive()) {
        row->Activate();
    }
    if (!row->IsShown()) {
        row->Show();
    }
    return row;
}

void GUITable::DestroyItem(GUIPanel& item) {
    item.SetDataContext(nullptr);
    item.SetSource("");
    // Nothing is destroyed here: the row goes to the end of the queue, and Destroy disposes of it
    // with the table.
    _spareRows.emplace_back(item);
}

Ref<GUIPanel> GUITable::TakeOrMakeRow() {
    if (!_spareRows.empty()) {
        Ref<GUIPanel> row = std::move(_spareRows.front());
        _spareRows.pop_front();
        return row;
    }
    if (!_rowTemplate) {
        throw ElementException(this, "The table has items, but no GUIItemTemplate to show them with.");
    }
    const auto copy = Helpers::Extensions::JvdModelExtensions::CloneFor(
        *_rowTemplate, this, [this](Model::BaseModel& model) { AssignRowId(model); });
    // The row panel itself goes without an id, whatever the cloning gave it.
    copy->SetId("");
    return Make<GUIPanel>(*copy, this);
}

// Copies are named "id", "id_1", "id_2" as everywhere else. Each search goes on where the last one ended, so that
// a long table does not try the ids of all its rows for every new one.
void GUITable::AssignRowId(Model::BaseModel& model) {
    const std::string id = model.GetId();
    if (!model.IsIdAutogenerated && !id.empty() && Helpers::LookupHelper::ShouldBeRegistered(model)) {
        // The reference keeps the counter in the map between calls. For "name" the first copy
        // stays "name"; the second finds that taken and becomes "name_1"; the third starts at 1,
        // finds it taken and becomes "name_2". The counter never goes back, so lower ids that
        // become free are not given out again.
        int& suffix = _lastIdSuffixes[id];
        const auto candidate = [&] { return suffix == 0 ? id : Format("{0}_{1}", id, suffix); };
        while (GetLookup()->ContainsOwnKey(candidate())) {
            ++suffix;
        }
        model.SetId(candidate());
    }
}

} // namespace Zemra::Zarar::ViewModels::GUI
