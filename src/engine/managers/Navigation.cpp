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
    SetProtected(IsBackButtonVisibleProperty, CanStepBack());
}

void Navigation::RefreshThreeSixtyButtonVisibility() {
    SetProtected(IsThreeSixtyButtonVisibleProperty, false);
}

bool Navigation::CanStepBack() const {
    const Interfaces::IFocusManager& focus = *_engine->GetFocusManager();
    if (_engine->GetMediaCenter()->IsShowMedia() || focus.IsFocusInProgress() || !focus.GetFocusedObject()) {
        return false;
    }
    // Walking, a focus moves no view, so there is no view to step back from, and the crosshair, held still amid a
    // pour, could not be aimed at the button: a plain click ends the pour.
    if (const Ptr<Interfaces::ISetup> setup = _engine->GetSetup(); setup && setup->IsWalkingMode()) {
        return false;
    }
    // From the room itself there is only pouring mode to leave.
    return !Is<ViewModels::Scene>(focus.GetFocusedObject()) || _engine->GetPouringManager()->IsPouringModeActive();
}

} // namespace Zemra::Zarar::Core
