#include "authoring/remote/ViewableInputFactory.h"

#include "authoring/remote/ViewableInput.h"
#include "authoring/remote/ViewableInputHelper.h"
#include "engine/IEngine.h"
#include "engine/managers/FocusManager.h"
#include "foundation/Exceptions.h"
#include "platform/scene/GameObject.h"
#include "viewmodels/base/Focusable.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/placeholders/Placeholder.h"
#include "viewmodels/scene/screens/GUIBase.h"
#include "viewmodels/scene/screens/Screen.h"

namespace Zemra::Zarar::Builder::Managers::ViewableInputCreation {

using Components::ViewableInput;
using ViewModels::Viewable;

namespace {

/// Elements (placeholders and hands among them), GUI widgets and scene screens are selectable.
bool TakesComponent(const Viewable& viewable) {
    return Is<ViewModels::Element>(viewable) || Is<ViewModels::GUIBase>(viewable) || Is<ViewModels::Screen>(viewable);
}

bool IsClickableForFactory(Interfaces::IBuilder& builder, Viewable& viewable) {
    const Ptr<Zarar::Interfaces::IFocusManager> focusManager = builder.GetEngine().GetFocusManager();
    const Ptr<ViewModels::Focusable> focused = focusManager ? focusManager->GetFocusedObject() : nullptr;
    if (const Ptr<ViewModels::Focusable> focusable = Cast<ViewModels::Focusable>(&viewable);
        focusable && focused && (focusable == focused || focusable->IsParentOnSurface(focused))) {
        return false;
    }
    if (const Ptr<ViewModels::Placeholder> placeholder = Cast<ViewModels::Placeholder>(&viewable);
        placeholder && !Components::ViewableInputHelper::CanBeSelected(*placeholder)) {
        return false;
    }
    return viewable.IsVisibleInHierarchy();
}

} // namespace

void ViewableInputFactory::Init(Interfaces::IBuilder& builder) {
    _builder = &builder;
}

void ViewableInputFactory::ReleaseReferences() {
    _viewableInputs.Clear();
    Super::ReleaseReferences();
}

bool ViewableInputFactory::IsKnown(const Viewable& viewable) const {
    return _viewableInputs.Contains(const_cast<Viewable*>(&viewable));
}

Ptr<ViewableInput> ViewableInputFactory::GetViewableInput(const Viewable& viewable) const {
    const Weak<ViewableInput>* input = _viewableInputs.Find(const_cast<Viewable*>(&viewable));
    return input ? Ptr<ViewableInput>(*input) : nullptr;
}

bool ViewableInputFactory::AddViewableInputComponent(Viewable& viewable) {
    if (!TakesComponent(viewable)) {
        return false;
    }
    const Ptr<Kelvo::GameObject> gameObject = Components::ViewableInputHelper::GetGameObjectByViewable(&viewable);
    if (!gameObject) {
        return false;
    }
    if (IsKnown(viewable)) {
        throw Zarar::Core::Exceptions::PlatformException("ViewableInput already exists for {0}", viewable.GetId());
    }
    viewable.AddHandler(Viewable::IsShowingProperty, {this, &ViewableInputFactory::OnIsShowingChanged});
    ViewableInput& input = CreateAndSetupViewableInput(*gameObject, viewable);
    viewable.AddHandler(ViewModels::Base::IsDestroyedProperty, {this, &ViewableInputFactory::OnIsDestroyedChanged});
    _viewableInputs.Add(&viewable, &input);
    return true;
}

ViewableInput& ViewableInputFactory::CreateAndSetupViewableInput(Kelvo::GameObject& gameObject, Viewable& viewable) {
    ViewableInput& input = gameObject.GetOrAddComponent<ViewableInput>();
    input.Initialize(*_builder);
    input.SetViewable(&viewable);
    viewable.AddHandler(Viewable::IsVisibleInHierarchyProperty,
                        {this, &ViewableInputFactory::OnIsVisibleInHierarchyChanged});
    input.SetIsClickable(ViewableInput::VoteSourceViewableFactoryStrategy, IsClickableForFactory(*_builder, viewable));
    if (const Ptr<ViewModels::Placeholder> placeholder = Cast<ViewModels::Placeholder>(&viewable)) {
        input.SetIsClickable(ViewableInput::VoteSourcePlaceholderFactoryStrategy,
                             Components::ViewableInputHelper::CanBeSelected(*placeholder));
    }
    return input;
}

void ViewableInputFactory::DestroyViewableInput(Viewable& viewable) {
    viewable.RemoveHandler(Viewable::IsVisibleInHierarchyProperty,
                           {this, &ViewableInputFactory::OnIsVisibleInHierarchyChanged});
    if (Weak<ViewableInput>* input = _viewableInputs.Find(&viewable)) {
        if (const Ptr<ViewableInput> live = *input) {
            live->Destroy();
        }
        *input = nullptr;
    }
}

void ViewableInputFactory::RemoveViewableInputComponent(Viewable& viewable) {
    if (!IsKnown(viewable)) {
        return;
    }
    const Ref<Viewable> keep = &viewable;
    DestroyViewableInput(viewable);
    _viewableInputs.Remove(keep);
    viewable.RemoveHandler(ViewModels::Base::IsDestroyedProperty, {this, &ViewableInputFactory::OnIsDestroyedChanged});
    viewable.RemoveHandler(Viewable::IsShowingProperty, {this, &ViewableInputFactory::OnIsShowingChanged});
}

void ViewableInputFactory::RemoveViewableInputComponents() {
    while (!_viewableInputs.IsEmpty()) {
        const Ref<Viewable> first = _viewableInputs.begin()->first;
        RemoveViewableInputComponent(*first);
    }
}

void ViewableInputFactory::OnIsShowingChanged(DependencyObject& sender,
                                              const DependencyPropertyChangedEventArgs& change) {
    Viewable& viewable = CastOrThrow<Viewable>(sender);
    if (!change.NewValue.As<bool>()) {
        DestroyViewableInput(viewable);
        return;
    }
    if (GetViewableInput(viewable)) {
        return;
    }
    if (const Ptr<Kelvo::GameObject> gameObject = Components::ViewableInputHelper::GetGameObjectByViewable(&viewable)) {
        _viewableInputs.At(&viewable) = &CreateAndSetupViewableInput(*gameObject, viewable);
    }
}

void ViewableInputFactory::OnIsDestroyedChanged(DependencyObject& sender,
                                                const DependencyPropertyChangedEventArgs& change) {
    if (change.NewValue.As<bool>()) {
        RemoveViewableInputComponent(CastOrThrow<Viewable>(sender));
    }
}

void ViewableInputFactory::OnIsVisibleInHierarchyChanged(DependencyObject& sender,
                                                         const DependencyPropertyChangedEventArgs& /*change*/) {
    Viewable& viewable = CastOrThrow<Viewable>(sender);
    if (const Ptr<ViewableInput> input = GetViewableInput(viewable)) {
        input->SetIsClickable(ViewableInput::VoteSourceViewableFactoryStrategy,
                              IsClickableForFactory(*_builder, viewable));
    }
}

} // namespace Zemra::Zarar::Builder::Managers::ViewableInputCreation
