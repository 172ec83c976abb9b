#include "views/gui/bindings/input/ClickListeners.h"

#include "engine/services/IPauseManager.h"
#include "platform/scene/Time.h"
#include "settings/ISetup.h"
#include "viewmodels/gui/controls/GUIButton.h"
#include "viewmodels/progression/engine/Engine.h"

#include <algorithm>

namespace Zemra::Zarar::Helpers::Ploma {

namespace {

/// Clicks reach view models only while the simulation plays.
bool IsPlaying() {
    if (!ViewModels::Engine::HasDefault()) {
        return false;
    }
    const Ptr<Interfaces::IPauseManager> pauseManager = ViewModels::Engine::GetDefault().GetPauseManager();
    return !pauseManager || pauseManager->GetState() == PauseState::Play;
}

bool IsRecordingPlayHistory() {
    const Ptr<Interfaces::ISetup> setup = ViewModels::Engine::GetDefault().GetSetup();
    return setup && setup->IsPlayHistoryRecordMode();
}

/// The swap button of a widget, which content templates put there, flips its sprites when pressed.
void UpdateSwapButtonOf(Kelvo::GameObject& object) {
    if (object.GetComponent("UISwapButton")) {
        object.SendMessage("IfPressed");
    }
}

} // namespace

void GUIButtonClickListener::Describe(TypeBuilder<GUIButtonClickListener>& type) {
    type.Method("OnClick", &GUIButtonClickListener::OnClick).Method("OnPress", &GUIButtonClickListener::OnPress);
}

Model::GUI::ButtonClickMode GUIButtonClickListener::GetClickMode() const {
    const Ptr<ViewModels::GUI::GUIButton> button = ViewModel;
    return button ? button->GetClickMode() : Model::GUI::ButtonClickMode::Normal;
}

bool GUIButtonClickListener::TakesClicks(Ptr<const ViewModels::GUI::GUIButton> button) {
    // A button that is not clickable shows its disabled look, and a click on it must do nothing either.
    return IsPlaying() && (!button || button->IsClickable());
}

void GUIButtonClickListener::OnClick(Model::HandType handType) {
    if (!TakesClicks(ViewModel.Get())) {
        return;
    }
    UpdateSwapButton();
    OnGameObjectClick(handType);
}

void GUIButtonClickListener::UpdateSwapButton() {
    UpdateSwapButtonOf(GetGameObject());
}

void GUIButtonClickListener::OnGameObjectClick(Model::HandType handType) {
    if (const Ptr<ViewModels::GUI::GUIButton> button = ViewModel) {
        button->OnGameObjectClick(handType, false);
    }
}

void GUIButtonClickListener::OnPress(bool isOver) {
    // A release must always end the repeating, or a button let go during a pause would repeat for ever.
    if (!isOver) {
        _isPressed = false;
    }
    if (!ViewModel || !TakesClicks(ViewModel.Get()) || IsRecordingPlayHistory() ||
        GetClickMode() != Model::GUI::ButtonClickMode::Hold) {
        return;
    }
    _isPressed = isOver;
    if (isOver) {
        StartRoutine(RapidClick());
    }
}

Routine GUIButtonClickListener::RapidClick() {
    UpdateSwapButton();
    float interval = 0;
    {
        const Ptr<ViewModels::GUI::GUIButton> button = ViewModel;
        if (!button) {
            co_return;
        }
        interval = button->GetRapidClickDelay();
    }
    float lastTime = Kelvo::Time::GetTime();
    float accumulated = 0;
    while (_isPressed) {
        const float now = Kelvo::Time::GetTime();
        accumulated += now - lastTime;
        lastTime = now;
        if (interval <= 0) {
            // An authored delay of nothing would never end the loop: one click a frame is the fastest repeat.
            accumulated = 0;
            ClickOnce();
        }
        while (interval > 0 && accumulated >= interval) {
            accumulated -= interval;
            ClickOnce();
        }
        co_yield NextFrame;
    }
}

void GUIButtonClickListener::ClickOnce() {
    // A button made not clickable while it is held repeats no more.
    if (const Ptr<ViewModels::GUI::GUIButton> button = ViewModel; button && button->IsClickable()) {
        button->OnGameObjectClick(Model::HandType::Unknown, false);
    }
}

void GUIClickableClickListener::Describe(TypeBuilder<GUIClickableClickListener>& type) {
    type.Method("OnClick", &GUIClickableClickListener::OnClick);
}

void GUIClickableClickListener::OnClick(Model::HandType handType) {
    if (!IsPlaying()) {
        return;
    }
    UpdateSwapButton();
    OnGameObjectClick(handType);
}

void GUIClickableClickListener::UpdateSwapButton() {
    UpdateSwapButtonOf(GetGameObject());
}

void GUIClickableClickListener::OnGameObjectClick(Model::HandType handType) {
    if (const Ptr<Interfaces::IClickable> clickable = ViewModel) {
        clickable->OnGameObjectClick(handType, false);
    }
}

} // namespace Zemra::Zarar::Helpers::Ploma
