#include "engine/managers/Navigation.h"

#include "engine/IEngine.h"
#include "engine/managers/FocusManager.h"
#include "engine/managers/PouringManager.h"
#include "settings/ISetup.h"
#include "viewmodels/progression/media/MediaCenter.h"
#include "viewmodels/scene/scenes/Scene.h"

namespace Zemra::Zarar::Core {

const Property<bool> Navigation::IsBackButtonVisibleProperty{{.Flags = Flag::NonPersistent | Flag::WriteProtected}};
const Property<bool> Navigation::IsThreeSixtyButtonVisibleProperty{
    {.Flags = Flag::NonPersistent | Flag::WriteProtected}};

void Navigation::Describe(TypeBuilder<Navigation>& type) {
    type.Property("IsBackButtonVisible", IsBackButtonVisibleProperty)
        .Property("IsThreeSixtyButtonVisible", IsThreeSixtyButtonVisibleProperty)
        .Member("IsInitialized", &Navigation::IsInitialized);
}

void Navigation::Init(IEngine& engine) {
    Super::Init();
    _engine = engine;
    engine.Initialized += {this, &Navigation::Initialize};
    engine.GetFocusManager()->AddHandler(FocusManager::IsFocusInProgressProperty, {this, &Navigation::Refresh});
    engine.GetPouringManager()->AddHandler(PouringManager::IsPouringModeActiveProperty, {this, &Navigation::Refresh});
}

void Navigation::Initialize() {
    _engine->GetMediaCenter()->AddHandler(ViewModels::MediaCenter::IsShowMediaProperty, {this, &Navigation::Refresh});
    _isInitialized = true;
}

void Navigation::Refresh() {
    RefreshBackButtonVisibility();
    RefreshThreeSixtyButtonVisibility();
}

void Navigation::RefreshBackButtonVisibility() {
    // Walking, the button is not shown: a focus moves no view there, and the crosshair, held still amid a pour, could
    // not be aimed at it. A plain click ends the pour, and so does the key that steps back.
    SetProtected(IsBackButtonVisibleProperty, CanStepBack() && !IsWalking());
}

void Navigation::RefreshThreeSixtyButtonVisibility() {
    SetProtected(IsThreeSixtyButtonVisibleProperty, false);
}

bool Navigation::IsWalking() const {
    const Ptr<Interfaces::ISetup> setup = _engine->GetSetup();
    return setup && setup->IsWalkingMode();
}

bool Navigation::CanStepBack() const {
    const Interfaces::IFocusManager& focus = *_engine->GetFocusManager();
    if (_engine->GetMediaCenter()->IsShowMedia() || focus.IsFocusInProgress() || !focus.GetFocusedObject()) {
        return false;
    }
    if (_engine->GetPouringManager()->IsPouringModeActive()) {
        return true;
    }
    // From the room itself there is only pouring mode to leave; walking, there is no view at a focus to step back
    // from either.
    return !IsWalking() && !Is<ViewModels::Scene>(focus.GetFocusedObject());
}

} // namespace Zemra::Zarar::Core
