#include "views/player/input/PouringModeController.h"

#include "engine/IEngine.h"
#include "engine/managers/PouringManager.h"
#include "engine/services/IPauseManager.h"
#include "foundation/scheduling/ICoroutineManager.h"
#include "platform/input/Input.h"
#include "platform/render/effects/LiquidRenderer.h"
#include "platform/tween/Tween.h"
#include "settings/Setup.h"
#include "viewmodels/scene/containers/Container.h"
#include "views/scene/base/ViewableView.h"
#include "views/scene/player/PlayerView.h"

namespace Zemra::Zarar::Helpers {

namespace {

/// A tilt of 1 takes this long to sink back to level; smaller ones are quicker.
constexpr float FallBackSeconds = 0.7f;
constexpr float FallBackExponent = 0.25f;

bool IsHeadsetRun() {
    return Settings::Setup::Default().IsOVRMode();
}

} // namespace

void PouringModeController::Init(Views::PlayerView& playerView) {
    Super::Init();
    _playerView = playerView;
    _engine = playerView.GetEngineRoot();
    _pouringManager = _engine->GetPouringManager();
    if (!_pouringManager) {
        return;
    }
    _pouringManager->ValidatePouringModeFromView += {this, &PouringModeController::OnValidatePouringMode};
    CastOrThrow<DependencyObject>(*_pouringManager)
        .AddHandler(Core::PouringManager::IsReadyToPourProperty,
                    {this, &PouringModeController::OnIsReadyToPourChanged});
}

bool PouringModeController::OnValidatePouringMode(ViewModels::Container& /*source*/, ViewModels::Container& /*target*/,
                                                  std::string& errorMessage) {
    errorMessage.clear();
    return true;
}

bool PouringModeController::OnGetSpillAmount(float& spillAmount) {
    spillAmount = 0;
    const Ptr<Kelvo::LiquidRenderer> liquid = _liquid;
    if (!liquid) {
        return false;
    }
    const std::optional<Kelvo::LiquidSpill> spill = liquid->GetSpill(1);
    if (!spill) {
        return false;
    }
    spillAmount = spill->Amount;
    return true;
}

void PouringModeController::OnIsReadyToPourChanged() {
    const Ptr<Interfaces::IPouringManager> manager = _pouringManager;
    if (!manager) {
        return;
    }
    if (!manager->IsReadyToPour()) {
        if (!IsHeadsetRun()) {
            _dragRoutine.Stop();
        }
        return;
    }
    RenewSpillHook();
    if (IsHeadsetRun()) {
        return;
    }
    _dragRoutine.Stop();
    _dragRoutine = FollowDrag();
    _engine->GetCoroutineManager()->StartCoroutineNative(_dragRoutine);
}

void PouringModeController::RenewSpillHook() {
    Interfaces::IPouringManager& manager = *_pouringManager;
    manager.GetSpillAmount -= {this, &PouringModeController::OnGetSpillAmount};
    _liquid = nullptr;
    if (manager.GetTreatAsSolid()) {
        return;
    }
    // A source that is not drawn has no liquid to measure; the manager then uses its own flow.
    const Ptr<ViewModels::Container> source = manager.GetSourceContainer();
    const Ptr<Views::ViewableView> view = source ? Cast<Views::ViewableView>(source->GetView()) : nullptr;
    const Ptr<Kelvo::GameObject> object = view ? view->GetGameObject() : nullptr;
    if (!object) {
        return;
    }
    _liquid = object->GetComponentInChildren<Kelvo::LiquidRenderer>(true);
    if (_liquid) {
        manager.GetSpillAmount += {this, &PouringModeController::OnGetSpillAmount};
    }
}

float PouringModeController::TiltOf(Kelvo::Vector2 drag) const {
    const float larger = std::abs(drag.x) > std::abs(drag.y) ? drag.x : drag.y;
    return larger / DragDistance;
}

Routine PouringModeController::FollowDrag() {
    // A press that began while the hand was still on its way is taken up from where the pointer is now: measured
    // from the corner of the screen, its first step would tip the container back by the pointer's whole distance
    // from there. Its release ends a drag, not pouring mode.
    Kelvo::Vector2 lastPosition = Kelvo::Input::GetMousePosition();
    bool hasMoved = Kelvo::Input::GetMouseButton(0);
    _workingTilt = 0;
    while (_pouringManager && _pouringManager->IsPouringModeActive()) {
        const Kelvo::Vector2 position = Kelvo::Input::GetMousePosition();
        // A lab that is frozen or paused takes no pointer, as it takes no click: the hand could not follow, and once
        // the lab plays again a press that began meanwhile neither ends the pour nor tips by the way it went.
        if (!IsLabPlaying()) {
            lastPosition = position;
            hasMoved = true;
            co_yield NextFrame;
            continue;
        }
        if (Kelvo::Input::GetMouseButtonDown(0)) {
            StopFallingBack();
            lastPosition = position;
            _workingTilt = _pouringManager->GetTilt();
            hasMoved = false;
        }
        if (Kelvo::Input::GetMouseButton(0) || Kelvo::Input::GetMouseButtonDown(0)) {
            Kelvo::Vector2 delta = lastPosition - position;
            lastPosition = position;
            hasMoved |= delta != Kelvo::Vector2::Zero;
            if (Settings::Setup::Default().GetHandedness() == Model::Enums::HandednessEnum::Left) {
                delta = -delta;
            }
            _workingTilt += TiltOf(delta);
        }
        if (Kelvo::Input::GetMouseButtonUp(0)) {
            StopFallingBack();
            // A press that the window ended, losing the focus, ends the tilt as a drag does: it is no click.
            if (!hasMoved && !Kelvo::Input::GetMouseButtonCanceled(0)) {
                co_yield NextFrame;
                if (_pouringManager && _pouringManager->IsPouringModeActive()) {
                    _pouringManager->ExitPouringMode();
                }
                co_return;
            }
            StartFallingBack();
        }
        _pouringManager->SetTilt(_workingTilt);
        co_yield NextFrame;
    }
}

bool PouringModeController::IsLabPlaying() const {
    const Ptr<IEngine> engine = _engine;
    const Ptr<Interfaces::IPauseManager> pause = engine ? engine->GetPauseManager() : nullptr;
    return !pause || pause->GetState() == PauseState::Play;
}

void PouringModeController::StartFallingBack() {
    // A drag the other way leaves the container upright, with nothing to sink back from.
    if (!(_workingTilt > 0)) {
        _workingTilt = 0;
        return;
    }
    const Ptr<Views::PlayerView> playerView = _playerView;
    const Ptr<Kelvo::GameObject> playerObject = playerView ? playerView->GetGameObject() : nullptr;
    if (!playerObject) {
        _workingTilt = 0;
        return;
    }
    const float seconds = std::pow(_workingTilt, FallBackExponent) * FallBackSeconds;
    _tween = Kelvo::Tween::ValueTo(
        *playerObject, _workingTilt, 0, {this, [this](float tilt) { _workingTilt = tilt; }},
        {.Time = seconds, .Ease = Kelvo::EaseType::OutQuint, .OnComplete = {this, [this] { _tween = nullptr; }}});
}

void PouringModeController::StopFallingBack() {
    if (const Ptr<Kelvo::Tween> tween = _tween) {
        tween->Stop();
    }
    _tween = nullptr;
}

} // namespace Zemra::Zarar::Helpers
