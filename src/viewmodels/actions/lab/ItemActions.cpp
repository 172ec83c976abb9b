/*
 * Creates, replaces and destroys the items that placeholders hold. GetAllTargetPlaceholders turns
 * the target into an ordered list, and the actions walk it, stopping at the first suitable
 * placeholder unless told to handle all. Replacing an item while the player's hands are animating
 * is put off: the placeholder is queued and served when the player reports a change of animation
 * state. Since removing an item can destroy placeholders further down the list, both walks check
 * for destroyed entries.
 */
#include "viewmodels/actions/lab/ItemActions.h"

#include "engine/IEngine.h"
#include "engine/managers/ConversationManager.h"
#include "foundation/Exceptions.h"
#include "foundation/text/StringExtensions.h"
#include "model/actions/SceneActionModels.h"
#include "viewmodels/actions/values/ActionTargets.h"
#include "viewmodels/scene/placeholders/Hand.h"
#include "viewmodels/scene/placeholders/Player.h"

namespace Zemra::Zarar::ViewModels::Actions {

namespace {

// An empty tag accepts whatever item is there, but an empty placeholder never matches, whatever
// the tag.
bool HoldsItemTagged(const Placeholder& placeholder, const std::string& tag) {
    const Ptr<Element> item = placeholder.GetCurrentElement();
    return item && (tag.empty() || std::ranges::count(item->GetTags(), tag) > 0);
}

} // namespace

const Property<bool> ItemOperation::IncludeChildrenProperty{{.Flags = Flag::EditorChangeable | Flag::Internal}};

void ItemOperation::Describe(TypeBuilder<ItemOperation>& type) {
    type.Property("IncludeChildren", IncludeChildrenProperty);
}

// The list depends on what the target is. For a placeholder P with A and B below it, the result is
// P, A, B with children and just P without. For a plain element above A and B it is A, B with
// children, and an exception without. An unresolved target gives an empty list, so callers do
// nothing.
std::vector<Ptr<Placeholder>> ItemOperation::GetAllTargetPlaceholders(bool includeChildren) const {
    const Ptr<Element> target = GetTargetElement();
    if (!target) {
        return {};
    }
    std::vector<Ptr<Placeholder>> placeholders;
    if (includeChildren) {
        placeholders = target->GetChildPlaceholders(false);
    }
    if (const Ptr<Placeholder> own = Cast<Placeholder>(target)) {
        // The target goes to the front so that actions which stop at the first match prefer it to
        // the placeholders below it.
        placeholders.insert(placeholders.begin(), own);
    } else if (!includeChildren) {
        throw ElementException(this, "The target ('{0}') has to be a Placeholder, if we don't include children",
                               GetAuthoredText(*this, TargetElementProperty));
    }
    return placeholders;
}

const Property<bool> CreateItem::CanReplaceProperty{{.Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<std::string> CreateItem::ItemIdProperty{{.Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<std::string> CreateItem::NewIdProperty{{.Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<std::string> CreateItem::ReplaceFromProperty{{.Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<Model::Enums::ReplaceItemMode> CreateItem::ReplaceModeProperty{
    {.Flags = Flag::EditorChangeable | Flag::Internal}};

void CreateItem::Describe(TypeBuilder<CreateItem>& type) {
    type.Property("CanReplace", CanReplaceProperty)
        .Property("ItemId", ItemIdProperty)
        .Property("NewId", NewIdProperty)
        .Property("ReplaceFrom", ReplaceFromProperty)
        .Property("ReplaceMode", ReplaceModeProperty);
}

// Without CanReplace, the first empty placeholder is filled and the walk ends: if A is occupied
// and B and C are empty, only B gets an item. With CanReplace, the first match is handled, or each
// match when the mode is All.
void CreateItem::DoInvoke() {
    Super::DoInvoke();
    const std::vector<Ptr<Placeholder>> targets = GetAllTargetPlaceholders(GetIncludeChildren());
    for (const Ptr<Placeholder> target : targets) {
        if (!CanFill(*target)) {
            continue;
        }
        CreateOrDefer(*target);
        if (!CanReplace() || GetReplaceMode() != Model::Enums::ReplaceItemMode::All) {
            return;
        }
    }
    // Without CanReplace, a filled placeholder has already returned above, so arriving here means
    // that none could be filled. A replacement that matched nothing ends silently.
    if (!CanReplace() && !targets.empty()) {
        ReportOccupied(*targets.back());
    }
}

bool CreateItem::CanFill(const Placeholder& target) const {
    // Replacing an item destroys the placeholders on it, which come later in the list.
    if (target.IsDestroyed()) {
        return false;
    }
    if (!CanReplace()) {
        return !target.GetCurrentElement();
    }
    // With no tag given, an empty placeholder qualifies too and is simply filled. With a tag, it
    // is skipped, because there is no item to carry the tag.
    return GetReplaceFrom().empty() || HoldsItemTagged(target, GetReplaceFrom());
}

void CreateItem::ReportOccupied(Placeholder& target) const {
    // A full hand is an ordinary situation in play, so the player gets a hint. A full placeholder
    // of another kind is reported as an authoring error.
    if (!Is<Hand>(target)) {
        throw ElementException(
            this,
            "Cannot set CurrentElement of {0} to {1} because the target already has an item. To allow "
            "this, set the CanReplace=true property on this action.",
            GetId(), GetNewId());
    }
    GetEngineRoot()->GetConversationManager()->ShowHelperMessage(
        Helpers::Extensions::StringExtensions::Localize("Please drop the current item you are holding first."),
        GetParentElement());
}

void CreateItem::CreateOrDefer(Placeholder& target) {
    // Only a replacement has to wait for the hands. An empty placeholder is filled at once, even
    // during an animation.
    if (!GetEngineRoot()->IsPlayerHandsAnimating() || !target.GetCurrentElement()) {
        CreateItemInPlaceholder(target);
        return;
    }
    // Subscribes for the first queued placeholder only, so one notification serves the whole
    // batch.
    if (_deferredTargets.empty()) {
        GetEngineRoot()->GetPlayer()->IsHandAnimatingChanged += {this, &CreateItem::CreateDeferredItems};
    }
    _deferredTargets.emplace_back(target);
}

void CreateItem::CreateDeferredItems() {
    GetEngineRoot()->GetPlayer()->IsHandAnimatingChanged -= {this, &CreateItem::CreateDeferredItems};
    // The queue is emptied before any item is made. A placeholder queued during this loop
    // therefore starts a new batch with its own subscription, and does not alter the list being
    // walked.
    for (const Weak<Placeholder>& target : std::exchange(_deferredTargets, {})) {
        // The queue holds weak references, and a placeholder may have gone or been destroyed
        // during the wait.
        if (target && !target->IsDestroyed()) {
            CreateItemInPlaceholder(*target);
        }
    }
}

void CreateItem::CreateItemInPlaceholder(Placeholder& target) {
    const Ref<Element> item = target.InstantiateViewModel(GetItemId(), GetNewId(), true);
    item->Show();
    // The old item has to be read before SetCurrentElement puts the new one in its place.
    const Ptr<Element> previous = CanReplace() ? target.GetCurrentElement() : nullptr;
    if (previous && previous->IsShown()) {
        previous->Hide();
    }
    // The new item was shown above, so in an inactive placeholder it is hidden and deactivated
    // again to match its holder.
    if (!target.IsActive()) {
        item->Hide();
        item->Deactivate();
    }
    target.SetCurrentElement(item);
    // The old item is torn down only once the placeholder refers to the new one, so the
    // placeholder is not left pointing at a destroyed element.
    if (previous) {
        if (previous->IsActive()) {
            previous->Deactivate();
        }
        previous->DetachParent();
        previous->Destroy();
    }
}

const Property<bool> DestroyPlaceholderItem::DestroyAllProperty{{.Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<std::string> DestroyPlaceholderItem::TargetTagProperty{
    {.Flags = Flag::EditorChangeable | Flag::Internal}};

void DestroyPlaceholderItem::Describe(TypeBuilder<DestroyPlaceholderItem>& type) {
    type.Property("DestroyAll", DestroyAllProperty).Property("TargetTag", TargetTagProperty);
}

void DestroyPlaceholderItem::DoInvoke() {
    Super::DoInvoke();
    // DestroyAll takes in the child placeholders even when IncludeChildren is false. With only
    // IncludeChildren set, and A empty but B and C holding matching items, B is emptied and C
    // keeps its item.
    for (const Ptr<Placeholder> target : GetAllTargetPlaceholders(GetDestroyAll() || GetIncludeChildren())) {
        if (target->IsDestroyed() || !HoldsItemTagged(*target, GetTargetTag())) {
            continue;
        }
        target->DestroyCurrentElement();
        if (!GetDestroyAll()) {
            return;
        }
    }
}

void DiscardItemInHand::Init(Model::Actions::DiscardItemInHandModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    // Set after the base Init, so these values override whatever it assigned. The primary hand is
    // the target only when the model names none.
    SetDestroyAll(true);
    SetIncludeChildren(true);
    if (!model.TargetElement) {
        SetValueFromString(TargetElementProperty, "{Binding Player.PrimaryHand, ElementId=Engine}");
    }
}

void DiscardItemInHand::DoInvoke() {
    const Ptr<Element> held = GetEngineRoot()->GetPlayerHoldingElement(Model::HandType::Primary);
    // With an empty hand, or an item that may not be trashed, the inherited DoInvoke does not run
    // at all.
    if (held && held->GetAllowTrashing()) {
        Super::DoInvoke();
    }
}

} // namespace Zemra::Zarar::ViewModels::Actions
