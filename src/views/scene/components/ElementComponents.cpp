#include "views/scene/components/ElementComponents.h"

#include "engine/IEngine.h"
#include "foundation/scene/HierarchyExtensions.h"
#include "platform/physics/Collider.h"
#include "platform/render/materials/Material.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/widgets/core/UIPanel.h"
#include "platform/widgets/graphics/UIAtlas.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/gui/panels/GUITooltip3D.h"
#include "viewmodels/scene/elements/TooltipController.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "viewmodels/scene/screens/Screen.h"
#include "views/gui/base/GUIViewBase.h"
#include "views/gui/panels/GUITooltip3DView.h"
#include "views/player/comfort/OVRScreenFade.h"
#include "views/scene/elements/ElementView.h"

namespace Zemra::Zarar::Components {

using ViewModels::GUI::GUITooltip3D;

namespace {

Ptr<Views::GUITooltip3DView> TooltipViewOn(const ViewModels::Screen& screen) {
    const Ptr<ViewModels::GUI::GUIScreen> shown = screen.GetGUIScreen();
    return shown ? Cast<Views::GUITooltip3DView>(shown->GetView()) : nullptr;
}

} // namespace

// Tooltip

void TooltipVisibilityBinding::Describe(TypeBuilder<TooltipVisibilityBinding>& type) {
    type.Field("TooltipId", &TooltipVisibilityBinding::TooltipId);
}

void TooltipVisibilityBinding::ApplyNewValue(bool newValue) {
    IEngine& engine = GetEngineRoot();
    const Ptr<ViewModels::TooltipController> controller = engine.GetTooltipController();
    const Ptr<ViewModels::Player> player = engine.GetPlayer();
    const Ptr<ViewModels::Screen> screen = TooltipScreen;
    if ((controller && !controller->HasTooltip()) || (player && player->GetDraggingItem()) || !screen ||
        static_cast<int>(newValue) == static_cast<int>(_tooltipState)) {
        return;
    }
    const FinishAction finish{this, &TooltipVisibilityBinding::OnFinishHide};
    _isShownWhenHidden = newValue && _tooltipState == TooltipState::Hiding && _shownId != TooltipId;
    if (_isShownWhenHidden || (!newValue && _tooltipState == TooltipState::Hiding)) {
        // A label that fades out goes on; where its template is not the one the element names now, one of the new
        // template shows once it has gone.
        return;
    }
    if (newValue) {
        SetAndShowTooltip(engine, TooltipId, Model::GUI::DisplayMode::Hover, *screen, finish);
        if (!screen->IsStartHiding()) {
            _tooltipState = TooltipState::Shown;
            _shownId = TooltipId;
        }
    } else if (Is<GUITooltip3D>(screen->GetGUIScreen())) {
        StartHideTooltip(*screen, finish);
        _tooltipState = TooltipState::Hiding;
    }
}

void TooltipVisibilityBinding::SetTooltipId(const std::string& tooltipId) {
    if (tooltipId == TooltipId) {
        return;
    }
    TooltipId = tooltipId;
    if (_tooltipState == TooltipState::Shown) {
        ApplyNewValue(false);
        _isShownWhenHidden = _tooltipState == TooltipState::Hiding;
    }
}

void TooltipVisibilityBinding::SetAndShowTooltip(IEngine& engine, const std::string& tooltipId,
                                                 Model::GUI::DisplayMode displayMode, ViewModels::Screen& tooltipScreen,
                                                 const FinishAction& finishAction) {
    if (tooltipScreen.IsStartHiding()) {
        if (const Ptr<Views::GUITooltip3DView> view = TooltipViewOn(tooltipScreen)) {
            view->OnFinishHide -= finishAction;
        }
        tooltipScreen.CancelHidingProcess();
        return;
    }
    const Ptr<ViewModels::TooltipController> controller = engine.GetTooltipController();
    if (!controller) {
        return;
    }
    GUITooltip3D& tooltip = controller->GetUnusedTooltip(tooltipId, displayMode);
    if (!tooltip.IsActive()) {
        tooltip.Activate();
    }
    tooltipScreen.UpdateGUIScreen(&tooltip);
    if (!tooltipScreen.IsShown()) {
        tooltipScreen.Show();
    }
    DrawFromFirstChildsQueue(tooltip);
}

// The tooltip's panel keeps the render queue of the atlas that its first child draws with, so that it stays in front
// of what it describes.
void TooltipVisibilityBinding::DrawFromFirstChildsQueue(GUITooltip3D& tooltip) {
    const Ptr<BaseCollection<ViewModels::GUIBase>> children = tooltip.GetGUIChildren();
    if (!children || children->IsEmpty()) {
        return;
    }
    const auto childView = Cast<Views::GUI::GUIViewBase>((*children->begin())->GetView());
    const auto tooltipView = Cast<Views::GUI::GUIViewBase>(tooltip.GetView());
    const Ptr<Kelvo::UIAtlas> atlas = childView ? childView->GetUIAtlas() : nullptr;
    const Ptr<Kelvo::GameObject> object = tooltipView ? tooltipView->GetGameObject() : nullptr;
    const Ptr<Kelvo::UIPanel> panel = object ? object->GetComponent<Kelvo::UIPanel>() : nullptr;
    if (atlas && atlas->SpriteMaterial && panel) {
        panel->StartingRenderQueue = atlas->SpriteMaterial->GetRenderQueue();
    }
}

void TooltipVisibilityBinding::StartHideTooltip(ViewModels::Screen& tooltipScreen, const FinishAction& finishAction) {
    if (!Is<GUITooltip3D>(tooltipScreen.GetGUIScreen())) {
        return;
    }
    if (const Ptr<Views::GUITooltip3DView> view = TooltipViewOn(tooltipScreen)) {
        view->OnFinishHide += finishAction;
    }
    tooltipScreen.StartHide();
}

void TooltipVisibilityBinding::OnFinishHide(GUITooltip3D& tooltip, Ptr<ViewModels::Element> /*target*/) {
    const Ptr<ViewModels::Screen> screen = TooltipScreen;
    if (const Ptr<ViewModels::TooltipController> controller = GetEngineRoot().GetTooltipController()) {
        controller->SetInactive(&tooltip);
    }
    if (screen) {
        screen->FinishHide();
    }
    if (const auto view = Cast<Views::GUITooltip3DView>(tooltip.GetView())) {
        view->OnFinishHide -= {this, &TooltipVisibilityBinding::OnFinishHide};
    }
    if (tooltip.IsActive()) {
        tooltip.Deactivate();
    }
    _tooltipState = TooltipState::Hidden;
    _shownId.clear();
    if (std::exchange(_isShownWhenHidden, false)) {
        ApplyNewValue(true);
    }
}

// Position marker

void PositionMarker::Describe(TypeBuilder<PositionMarker>& type) {
    type.Method("OnClick", &PositionMarker::OnClick);
}

void PositionMarker::OnStart() {
    const Ptr<Views::ElementView> view = _view;
    const Ptr<Kelvo::GameObject> element = view ? view->GetGameObject() : nullptr;
    if (!element) {
        return;
    }
    Helpers::Extensions::KelvoExtensions::SetParentAndResetTransform(GetGameObject(), *element);
    GetGameObject().SetLayer(element->GetLayer());
    if (const Ptr<Kelvo::GameObject> camera = view->GetCamera()) {
        const Kelvo::Vector3 below = camera->GetTransform().GetLocalPosition();
        GetTransform().SetLocalPosition({below.x, 0, below.z});
    }
    for (const Ptr<Kelvo::Collider> collider : GetGameObject().GetComponents<Kelvo::Collider>()) {
        collider->SetEnabled(true);
    }
}

void PositionMarker::OnClick(Model::HandType /*handType*/) {
    if (_onClickAction) {
        _onClickAction();
    }
}

// Switching children

void GameObjectActiveBinding::Describe(TypeBuilder<GameObjectActiveBinding>& type) {
    type.Field("UseFadeIn", &GameObjectActiveBinding::UseFadeIn)
        .Field("UseFadeOut", &GameObjectActiveBinding::UseFadeOut);
}

void GameObjectActiveBinding::ApplyNewValue(bool value) {
    SetEnableEverything(value);
}

void GameObjectActiveBinding::SetEnableEverything(bool value) {
    if (!_isCollected) {
        _isCollected = true;
        for (const Ptr<Kelvo::Component> component : GetGameObject().GetComponentsInChildren<Kelvo::Component>()) {
            if (component != this && !Is<Kelvo::Transform>(component)) {
                _behaviours.push_back(component);
            }
        }
        for (const Ptr<Kelvo::Transform> transform : GetGameObject().GetComponentsInChildren<Kelvo::Transform>()) {
            if (transform != &GetTransform()) {
                _children.push_back(transform);
            }
        }
    }
    SetActive(value);
}

void GameObjectActiveBinding::SetActive(bool value) {
    for (const Weak<Kelvo::Transform>& child : _children) {
        if (const Ptr<Kelvo::Transform> transform = child) {
            transform->GetGameObject().SetActive(value);
        }
    }
}

void GameObjectActiveBinding::OnFadingFinished(::OVRScreenFade& fade) {
    fade.OnFadingFinished -= {this, &GameObjectActiveBinding::OnFadingFinished};
    SetActive(false);
}

} // namespace Zemra::Zarar::Components
