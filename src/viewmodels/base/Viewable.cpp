/*
 * Ties a view model to its view and keeps its visibility, showing state and tags up to date. Init
 * makes the view, ancestors first, and then follows the parent's visibility, so that a change
 * passes down the tree one level at a time. Show and Hide set IsShown and then call OnShow or
 * OnHide, which by default move IsShowing along. Tags are mirrored in a lookup at the engine root,
 * which must be emptied of this element before it leaves the engine.
 */
#include "viewmodels/base/Viewable.h"

#include "core/IoCContainer.h"
#include "core/collections/ObservableCollection.h"
#include "core/collections/ObservableDictionary.h"
#include "engine/IEngine.h"
#include "model/scene/ViewableModel.h"

namespace Zemra::Zarar::ViewModels {

const Property<bool> Viewable::IsVisibleProperty{
    {.Default = true, .Flags = Flag::EditorChangeable, .Changed = &Viewable::OnIsVisibleChanged}};
const Property<bool> Viewable::IsVisibleInHierarchyProperty{
    {.Default = true, .Flags = Flag::NonPersistent | Flag::WriteProtected}};
const Property<bool> Viewable::WasShownProperty{{.Flags = Flag::WriteProtected}};
const Property<bool> Viewable::IsShownProperty{
    {.Flags = Flag::NonPersistent, .Changed = &Viewable::ForgetWasShownWhenHidden}};
const Property<bool> Viewable::IsShowingProperty{{.Flags = Flag::NonPersistent}};
const Property<std::vector<std::string>> Viewable::TagsProperty{
    {.Flags = Flag::EditorChangeable, .Changed = &Viewable::OnTagsChanged}};

void Viewable::Describe(TypeBuilder<Viewable>& type) {
    type.Property("IsVisible", IsVisibleProperty)
        .Property("IsVisibleInHierarchy", IsVisibleInHierarchyProperty)
        .Property("WasShown", WasShownProperty)
        .Property("IsShown", IsShownProperty)
        .Property("IsShowing", IsShowingProperty)
        .Property("Tags", TagsProperty)
        .Member("HasClickEvents", &Viewable::HasClickEvents)
        .Method("Show", &Viewable::Show)
        .Method("Hide", &Viewable::Hide);
}

void Viewable::Init(Model::ViewableModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    EnsureViewInstantiated();
    FollowVisibilityOf(parent);
    // Set last, so that a change of IsShown during Init does not clear a WasShown that came with
    // the model.
    _isFollowingShowing = true;
}

// The view is made with the view of the nearest viewable ancestor, so that one is ensured first;
// the recursion ends at an ancestor that has its view or has no viewable above it. If the registry
// yields null, _view stays null and the next call asks again.
void Viewable::EnsureViewInstantiated() {
    if (_view) {
        return;
    }
    const Ptr<Viewable> ancestor = GetParent<Viewable>();
    if (ancestor) {
        ancestor->EnsureViewInstantiated();
    }
    const Ptr<Core::IoCContainer> registry = GetEngineRoot()->GetIoCContainer();
    if (!registry) {
        throw ElementException(this, "Failed to find IoC Container for {0}: {1}", RuntimeType().GetFullName(), GetId());
    }
    _view = registry->GetInstance<Views::IView>(RuntimeType(), *this, ancestor ? ancestor->GetView() : nullptr);
}

// Both checks come before any change, so a refused call leaves the state as it was. A second Show
// without a Hide in between is an error, not a no-op.
void Viewable::Show() {
    if (IsShown()) {
        throw ElementException(this, "Trying to show an element({0}): \"{1}\", which is already shown. ",
                               RuntimeType().GetFullName(), GetId());
    }
    if (!IsActive()) {
        throw ElementException(this, "Cannot show an element, which is not yet active");
    }
    SetIsShown(true);
    OnShow();
}

void Viewable::Hide() {
    if (!IsShown()) {
        throw ElementException(this,
                               "Trying to hide element({0}) \"{1}\", which is not shown. Element is currently hidden",
                               RuntimeType().GetFullName(), GetId());
    }
    // Clears WasShown through the property's handler before OnHide runs.
    SetIsShown(false);
    OnHide();
}

void Viewable::Deactivate() {
    // Hiding comes before the base deactivates, so the triggers are still active while OnHide
    // runs.
    if (IsShowing()) {
        Hide();
    }
    Super::Deactivate();
}

void Viewable::ReleaseReferences() {
    _view = nullptr;
    Super::ReleaseReferences();
}

void Viewable::ParentChangedHandler(Ptr<IViewModel> oldParent, Ptr<IViewModel> newParent) {
    Super::ParentChangedHandler(oldParent, newParent);
    if (const Ptr<Viewable> viewable = Cast<Viewable>(oldParent)) {
        // Without this the old parent would go on updating an element that is no longer below it.
        viewable->RemoveHandler(IsVisibleInHierarchyProperty, {this, &Viewable::UpdateIsVisibleInHierarchy});
    }
    FollowVisibilityOf(newParent);
}

void Viewable::UnregisterFromEngine() {
    if (const auto view = Cast<Views::IDestroyableView>(_view)) {
        view->Destroy();
    }
    _view = nullptr;
    // Clearing the tags runs OnTagsChanged, which takes this element out of the tag lookup. That
    // handler needs the engine root, so it must happen before the base unregisters.
    SetValueAnyType(TagsProperty, nullptr);
    Super::UnregisterFromEngine();
}

void Viewable::FollowVisibilityOf(Ptr<IViewModel> parent) {
    if (const Ptr<Viewable> viewable = Cast<Viewable>(parent)) {
        viewable->AddHandler(IsVisibleInHierarchyProperty, {this, &Viewable::UpdateIsVisibleInHierarchy});
        // The handler reports only later changes, so the parent's present state is taken over
        // here.
        UpdateIsVisibleInHierarchy();
    }
}

void Viewable::OnIsVisibleChanged() {
    // Comes first, so that the follower already finds the new IsVisibleInHierarchy.
    UpdateIsVisibleInHierarchy();
    RunFollowerInPlace(IsVisibleFollower);
}

// Under a parent whose own value is false, an element with IsVisible true still gets false, and
// its viewable children then recompute in turn. A parent that is missing or is no Viewable hides
// nothing.
void Viewable::UpdateIsVisibleInHierarchy() {
    const Ptr<Viewable> parent = Cast<Viewable>(GetParent());
    SetProtected(IsVisibleInHierarchyProperty, IsVisible() && (!parent || parent->IsVisibleInHierarchy()));
}

void Viewable::ForgetWasShownWhenHidden(bool isShown) {
    if (_isFollowingShowing && !isShown) {
        SetWasShown(false);
    }
}

// Reads the stored sequence in place instead of copying the vector as GetTags does. Unset tags
// count as an empty list, and the comparison is exact, case included.
bool Viewable::HasTag(std::string_view tag) const {
    const Value tags = GetValueAnyType(TagsProperty);
    const auto sequence = tags.As<Ptr<ISequence>>();
    for (int index = 0, count = sequence ? sequence->GetCount() : 0; index < count; ++index) {
        if (sequence->GetValueAt(index).GetText() == tag) {
            return true;
        }
    }
    return false;
}

// Touches the lookup only for real differences, and once for each tag however often it is
// repeated. From [a, b, b] to [b, c, c], the first loop removes this element under a and keeps it
// under b; the second skips b as handled, adds it under c and skips the second c.
void Viewable::OnTagsChanged(const std::vector<std::string>& oldTags, const std::vector<std::string>& newTags) {
    const auto index = GetEngineRoot()->GetTagLookup();
    OrderedSet<std::string> handled;
    for (const std::string& tag : oldTags) {
        if (handled.Add(tag) && std::ranges::count(newTags, tag) == 0) {
            index->At(tag)->Remove(this);
        }
    }
    for (const std::string& tag : newTags) {
        if (!handled.Add(tag)) {
            continue;
        }
        // The collection for a tag is made at its first use and stays in the lookup when its last
        // element goes.
        if (!index->ContainsKey(tag)) {
            index->Add(tag, Make<ObservableCollection<Viewable>>());
        }
        index->At(tag)->Add(this);
    }
}

} // namespace Zemra::Zarar::ViewModels
