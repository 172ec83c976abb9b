/*
 * Gives a view model its triggers, fields and message handlers, and lets it open an id scope for
 * what lies below it. Init settles for each collection whether it is made at once or left to
 * MakeValue, and activation asks GetIfMade so that it does not make one itself. Click triggers can
 * be held back in this way until their owner's first click. An open scope is a dictionary in
 * Lookup whose parent is the enclosing scope's dictionary.
 */
#include "viewmodels/base/Scopeable.h"

#include "core/scopes/HierarchicalDictionary.h"
#include "engine/IEngine.h"
#include "model/ScopeableModel.h"
#include "model/conditions/TriggerModels.h"
#include "viewmodels/actions/triggers/TriggerCollection.h"
#include "viewmodels/base/Fields.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/base/sync/Synchronize.h"

namespace Zemra::Zarar::ViewModels {

const Property<std::string> Triggable::TitleProperty{{.Flags = Flag::EditorChangeable}};
const Property<Ref<Triggers::TriggerCollection>> Triggable::TriggersProperty{{.Flags = Flag::NonPersistentOnPurpose}};
const Property<std::string> Triggable::DescriptionProperty{{.Flags = Flag::EditorChangeable}};

void Triggable::Describe(TypeBuilder<Triggable>& type) {
    type.Property("Title", TitleProperty)
        .Property("Triggers", TriggersProperty)
        .Property("Description", DescriptionProperty)
        .Member("TitleDisplay", &Triggable::GetTitleDisplay)
        .Member("DescriptionDisplay", &Triggable::GetDescriptionDisplay);
}

namespace {

// Read only in Init, so a change of the switch leaves owners that are already initialized as they
// are.
struct ClickTriggersThatWait {
    bool AreAllowed = true;
};

} // namespace

void Triggable::SetTriggersMadeAtTheFirstClick(bool areAllowed) {
    Global<ClickTriggersThatWait>().AreAllowed = areAllowed;
}

void Triggable::Init(Model::TriggableModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    const bool hasTriggers = !IsNullOrEmpty(model.Triggers);
    // Where they wait, the ids that they would have drawn now are drawn now, in the same order.
    _doTriggersWaitForAClick = hasTriggers && Global<ClickTriggersThatWait>().AreAllowed && MayClickTriggersWait() &&
                               Triggers::TriggerCollection::MayWaitForAClick(*model.Triggers, *GetEngineRoot());
    if (_doTriggersWaitForAClick) {
        Triggers::TriggerCollection::DrawIdsAhead(*model.Triggers);
    }
    // False for triggers that wait: the collection is then left to MakeValue, which the first read
    // of Triggers reaches.
    MakeValueWhenNeeded(TriggersProperty, hasTriggers && !_doTriggersWaitForAClick);
}

// May run long after Activate, which found no collection to activate and only left
// _areTriggersActive set. For example, the first OnClick on an active owner reads Triggers, and
// the collection is made and activated here before Click is raised, so the new triggers already
// see that click. On an inactive owner the collection is made but stays inactive until Activate.
void Triggable::MakeValue(const DependencyProperty& property) {
    if (&property == &TriggersProperty) {
        Set(TriggersProperty, Make<Triggers::TriggerCollection>(GetModel<Model::TriggableModel>().Triggers, *this));
        _doTriggersWaitForAClick = false;
        if (_areTriggersActive) {
            GetTriggers()->Activate();
        }
    }
}

std::string Triggable::GetTitleDisplay() const {
    return GetEngineRoot()->PrepareTextForDisplay(GetTitle());
}

std::string Triggable::GetDescriptionDisplay() const {
    return GetEngineRoot()->PrepareTextForDisplay(GetDescription());
}

void Triggable::Activate() {
    Super::Activate();
    // Kept even when no collection exists yet, since MakeValue reads it later. It stays false for
    // a class that activates its triggers at a time of its own.
    _areTriggersActive = GetActivateTriggersAutomatically();
    if (const auto triggers = GetIfMade(TriggersProperty); triggers && _areTriggersActive) {
        triggers->Activate();
    }
}

void Triggable::Deactivate() {
    Super::Deactivate();
    // Cleared first, so that a collection made after this point is not activated on an inactive
    // owner.
    _areTriggersActive = false;
    // The triggers may be inactive although the owner was active, where the class activates them
    // itself and has not done so.
    if (const auto triggers = GetIfMade(TriggersProperty); triggers && triggers->IsActive()) {
        triggers->Deactivate();
    }
}

const Property<bool> Scopeable::IsScopeProperty{{.Changed = &Scopeable::OnIsScopeChanged}};
const Property<Ref<BaseCollection<MessageHandler>>> Scopeable::MessageHandlersProperty{
    {.Flags = Flag::WriteProtected | Flag::NonPersistentOnPurpose | Flag::Internal}};
const Property<Ref<BaseCollection<Field>>> Scopeable::FieldsProperty{
    {.Flags = Flag::WriteProtected | Flag::NonPersistentOnPurpose}};

void Scopeable::Describe(TypeBuilder<Scopeable>& type) {
    type.Property("IsScope", IsScopeProperty)
        .Property("MessageHandlers", MessageHandlersProperty)
        .Property("Fields", FieldsProperty);
}

void Scopeable::Init(Model::ScopeableModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    // Registered under a number; OnFollowerInPlace maps that number back to the same method, so
    // the two must agree.
    FollowOwnProperty(ParentFollower, ParentProperty, {this, &Scopeable::FollowScopeOfParent});
    MakeValueWhenNeeded(MessageHandlersProperty, !IsNullOrEmpty(model.MessageHandlers));
    MakeValueWhenNeeded(FieldsProperty, !IsNullOrEmpty(model.Fields));
}

// A list that a message or a field's change started and a save caught running goes on in the resumed lab as in the
// lab that went on.
void Scopeable::Activate() {
    // The base goes first, so the triggers that follow the owner's activation are active before
    // any saved list goes on.
    Super::Activate();
    if (const auto handlers = GetIfMade(MessageHandlersProperty)) {
        for (const Ptr<MessageHandler> handler : *handlers) {
            handler->ResumeRunningActions();
        }
    }
    if (const auto fields = GetIfMade(FieldsProperty)) {
        for (const Ptr<Field> field : *fields) {
            field->ResumeRunningActions();
        }
    }
}

// Numbers that this class does not know go up to the base, which has followers of its own.
void Scopeable::OnFollowerInPlace(int follower) {
    if (follower == ParentFollower) {
        FollowScopeOfParent();
    } else {
        Super::OnFollowerInPlace(follower);
    }
}

void Scopeable::MakeValue(const DependencyProperty& property) {
    if (&property == &MessageHandlersProperty) {
        SynchronizeWithModel(MessageHandlersProperty, true);
    } else if (&property == &FieldsProperty) {
        SynchronizeWithModel(FieldsProperty, true);
    } else {
        // The triggers are made by the base, so a property unknown here must be passed on.
        Super::MakeValue(property);
    }
}

void Scopeable::OnIsScopeChanged(bool wasScope, bool isScope) {
    if (wasScope == isScope) {
        throw PlatformException("Unexpected case in IsScopeChangedHandler.");
    }
    if (isScope) {
        OpenScope();
    } else {
        // Without a local value, Lookup is again the one inherited from the enclosing scope.
        ClearLocalValue(LookupProperty);
    }
    // Runs for opening and closing alike, and only once Lookup has its new value.
    InvokeInheritance(LookupToRegisterSelfProperty);
}

void Scopeable::OpenScope() {
    const Ptr<IViewModel> parent = GetParent();
    // While the model is being attached nothing is inherited yet, but the enclosing scope must be known.
    if (parent && GetInheritanceSource() != parent) {
        InheritPropertyValueFrom(*parent, LookupProperty);
    }
    const auto scope = Make<Core::HierarchicalDictionary>();
    // GetLookup still returns the enclosing scope here. Were SetLookup called first, the new
    // dictionary would become its own parent.
    scope->SetParent(GetLookup());
    SetLookup(scope);
    // With no parent there is no enclosing scope to register in, so the element registers itself
    // in the scope it opens. FollowScopeOfParent takes this back once there is a parent.
    if (!parent) {
        SetLookupToRegisterSelf(scope);
    }
}

// Drops the local value that OpenScope sets on an element without a parent, so that the element
// registers where its parent's scope says. While there is no parent the value must stay, as
// nothing could be inherited in its place.
void Scopeable::FollowScopeOfParent() {
    if (GetParent()) {
        ClearLocalValue(LookupToRegisterSelfProperty);
    }
}

} // namespace Zemra::Zarar::ViewModels
