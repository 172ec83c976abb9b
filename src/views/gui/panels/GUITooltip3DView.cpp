#include "views/gui/panels/GUITooltip3DView.h"

#include "engine/IEngine.h"
#include "foundation/Exceptions.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/scene/BoundsExtensions.h"
#include "foundation/scene/HierarchyExtensions.h"
#include "model/BaseModel.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/Renderer.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/widgets/core/UIPanel.h"
#include "platform/widgets/core/WidgetTools.h"
#include "platform/widgets/graphics/UILabel.h"
#include "settings/ISetup.h"
#include "viewmodels/gui/panels/GUITooltip3D.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/screens/Screen.h"
#include "views/gui/bindings/WexaBinding.h"
#include "views/gui/bindings/WexaDataContext.h"
#include "views/gui/bindings/WexaTextBinding.h"
#include "views/gui/bindings/properties/LabelResizeBinding.h"
#include "views/gui/panels/TooltipPlacement.h"
#include "views/scene/elements/ElementView.h"
#include "views/scene/screens/ScreenView.h"

namespace Zemra::Zarar::Views {

using ViewModels::GUI::GUITooltip3D;
namespace KelvoExtensions = Helpers::Extensions::KelvoExtensions;

namespace {

constexpr int IgnoredLayer = 31;
/// The field of view at which a tooltip has its authored size.
constexpr float ReferenceFieldOfView = 65;
/// The world size of a widget pixel of a tooltip one metre away, at the reference field of view.
constexpr float PixelSize = 0.002f;
/// The share of the screen's height at its top and its foot where a label goes only when no place beside its element
/// is free.
constexpr float ScreenBand = 0.15f;

bool IsHeadset(const IEngine& engine) {
    const Ptr<Interfaces::ISetup> setup = engine.GetSetup();
    return setup && setup->IsOVRMode();
}

/// Whether a collider tells where the element is: a "Mesh" child that is switched off still does when its parent's
/// collider is on.
bool CountsForBounds(const Kelvo::Collider& collider) {
    if (collider.GetGameObject().GetLayer() == IgnoredLayer) {
        return false;
    }
    if (!collider.IsEnabled()) {
        const Ptr<Kelvo::Transform> parent = collider.GetTransform().GetParent();
        const Ptr<Kelvo::Collider> parentCollider =
            parent ? parent->GetGameObject().GetComponent<Kelvo::Collider>() : nullptr;
        if (collider.GetGameObject().GetName() != "Mesh" || !parentCollider || !parentCollider->IsEnabled()) {
            return false;
        }
    }
    Kelvo::Vector3 size;
    return KelvoExtensions::TryGetSize(&collider, size) && size != Kelvo::Vector3::Zero;
}

/// The box around the colliders under an object that tell where it is, each read as if it were on.
std::optional<Kelvo::Bounds> ColliderBox(const Kelvo::GameObject& object) {
    std::optional<Kelvo::Bounds> box;
    for (const Ptr<Kelvo::Collider>& collider : object.GetComponentsInChildren<Kelvo::Collider>()) {
        if (!CountsForBounds(*collider)) {
            continue;
        }
        const bool wasEnabled = collider->IsEnabled();
        collider->SetEnabled(true);
        const Kelvo::Bounds bounds = collider->GetBounds();
        collider->SetEnabled(wasEnabled);
        if (box) {
            box->Encapsulate(bounds);
        } else {
            box = bounds;
        }
    }
    return box;
}

/// The box around what is drawn of an element's object, without what the elements held within it draw; for an empty
/// place, that draws nothing, the box of its colliders.
std::optional<Kelvo::Bounds> DrawnBox(const Kelvo::GameObject& object, const Helpers::Ploma::WexaRootContext& owner) {
    const auto isOwn = [&](const Kelvo::Component& part) {
        return part.GetComponentInParent<Helpers::Ploma::WexaRootContext>().Get() == &owner;
    };
    std::optional<Kelvo::Bounds> box;
    const auto add = [&](const Kelvo::Bounds& bounds) {
        if (box) {
            box->Encapsulate(bounds);
        } else {
            box = bounds;
        }
    };
    for (const Ptr<Kelvo::Renderer>& renderer : object.GetComponentsInChildren<Kelvo::Renderer>()) {
        if (renderer->IsEnabled() && renderer->GetGameObject().GetLayer() != IgnoredLayer && isOwn(*renderer)) {
            add(renderer->GetBounds());
        }
    }
    if (!box) {
        for (const Ptr<Kelvo::Collider>& collider : object.GetComponentsInChildren<Kelvo::Collider>()) {
            if (CountsForBounds(*collider) && isOwn(*collider)) {
                const bool wasEnabled = collider->IsEnabled();
                collider->SetEnabled(true);
                add(collider->GetBounds());
                collider->SetEnabled(wasEnabled);
            }
        }
    }
    return box;
}

/// Where the camera draws the points, in pixels: the rectangle around them, or none where one lies behind the camera.
std::optional<Kelvo::Rect> ScreenRectOf(const std::vector<Kelvo::Vector3>& points, const Kelvo::Camera& camera) {
    Kelvo::Vector2 low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Kelvo::Vector2 high = -low;
    for (const Kelvo::Vector3 point : points) {
        const Kelvo::Vector3 pixel = camera.WorldToScreenPoint(point);
        if (pixel.z <= camera.NearClipPlane) {
            return std::nullopt;
        }
        low = Kelvo::Vector2::Min(low, pixel.XY());
        high = Kelvo::Vector2::Max(high, pixel.XY());
    }
    return Kelvo::Rect::FromMinMax(low, high);
}

/// Where the camera draws a box.
std::optional<Kelvo::Rect> ScreenRectOf(const Kelvo::Bounds& box, const Kelvo::Camera& camera) {
    std::vector<Kelvo::Vector3> corners;
    const Kelvo::Vector3 extents = box.Extents();
    for (int corner = 0; corner < 8; ++corner) {
        corners.push_back(box.Center + Kelvo::Vector3{corner & 1 ? extents.x : -extents.x,
                                                      corner & 2 ? extents.y : -extents.y,
                                                      corner & 4 ? extents.z : -extents.z});
    }
    return ScreenRectOf(corners, camera);
}

} // namespace

void GUITooltip3DView::Init(GUITooltip3D& viewModel, Ptr<IView> parent) {
    Super::Init(viewModel, parent);
    viewModel.AddHandler(ViewModels::GUI::GUIScreen::ScreenProperty, {this, &GUITooltip3DView::UIScreenChangedHandler});
    viewModel.AttachedToScreen +=
        {this, [this] {
             if (const Ptr<Kelvo::UIPanel> panel = GetUIPanel()) {
                 for (const Ptr<Helpers::Ploma::WexaBaseBinding>& binding :
                      panel->GetGameObject().GetComponentsInChildren<Helpers::Ploma::WexaBaseBinding>()) {
                     binding->OnParentHierachyChanged();
                 }
             }
         }};
}

GUITooltip3D& GUITooltip3DView::GetViewModel() const {
    return CastOrThrow<GUITooltip3D>(GetViewable());
}

void GUITooltip3DView::UIScreenChangedHandler() {
    const Ptr<ViewModels::Screen> screen = GetViewModel().GetScreen();
    if (!screen) {
        return;
    }
    const Ptr<ViewModels::Element> element = screen->GetParent<ViewModels::Element>();
    _parentElementView = element ? Cast<ElementView>(element->GetView()) : nullptr;
}

void GUITooltip3DView::OnShow() {
    Super::OnShow();
    if (const Ptr<Kelvo::UIPanel> panel = GetUIPanel()) {
        panel->SetEnabled(true);
    }
    OnTweenUpdate(0);
}

void GUITooltip3DView::OnTweenUpdate(float value) {
    if (const Ptr<Kelvo::UIPanel> panel = GetUIPanel()) {
        panel->SetAlpha(value);
        panel->GetTransform().SetLocalScale(Kelvo::Vector3::One * value);
    }
}

float GUITooltip3DView::GetAlpha() const {
    const Ptr<Kelvo::UIPanel> panel = GetUIPanel();
    return panel ? panel->GetAlpha() : 0;
}

void GUITooltip3DView::AttachToUIScreen() {
    Super::AttachToUIScreen();
    const Ptr<Kelvo::GameObject> object = GetGameObject();
    if (!object) {
        return;
    }
    Kelvo::Tween::StopAll(*object);
    const float alpha = GetAlpha();
    // Grown whole, the label is measured where it is drawn, and moves once more where that shows it to fit better.
    Kelvo::Tween::ValueTo(*object, alpha, 1, {this, &GUITooltip3DView::OnTweenUpdate},
                          {.Time = (1 - alpha) * TweenTime,
                           .Delay = 0.000001f,
                           .Ease = Kelvo::EaseType::OutQuad,
                           .OnComplete = {this, [this] { MoveToItsPlace(false); }}});
}

void GUITooltip3DView::DetachFromUIScreen() {
    if (!GetViewModel().GetScreen()) {
        return;
    }
    if (const Ptr<Kelvo::GameObject> object = GetGameObject()) {
        Kelvo::Tween::StopAll(*object);
        const float alpha = GetAlpha();
        Kelvo::Tween::ValueTo(*object, alpha, 0, {this, &GUITooltip3DView::OnTweenUpdate},
                              {.Time = alpha * TweenTime,
                               .Ease = Kelvo::EaseType::InQuad,
                               .OnComplete = {this, &GUITooltip3DView::OnTweenComplete}});
        if (const Ptr<Kelvo::GameObject> screen = GetScreenObject()) {
            Kelvo::Tween::StopAll(*screen);
            Kelvo::Tween::MoveTo(*screen, GetDefaultTooltipPosition(),
                                 {.Time = alpha * TweenTime, .Ease = Kelvo::EaseType::InQuad});
        }
    } else if (GetScreenObject()) {
        LogMissingObject();
    }
    // Without the screen's object either, the tooltip went with the scene it was shown in, as when the lab is left:
    // there is nothing to fade and nothing amiss.
    StopFollowingScreenView();
}

void GUITooltip3DView::LogMissingObject() const {
    std::string text = "DetachFromUIScreen of GUITooltip3DView Error!=============================================";
    text += "Identification: " + GetViewModel().GetId();
    text += "ViewableId: " + GetViewable().GetId();
    text += "ViewModelId: " + GetViewModel().GetId();
    text += "ModelId: " + GetViewModel().GetModel().Id.value_or("");
    text += "GameObjectProperty" + std::string("GameObject");
    for (const DependencyProperty* property : GetDependencyProperties()) {
        text += "DP(s) Name: " + property->GetName();
    }
    Helpers::Logging::DebugHelper::LogError(LogCategory::ContentOrArt, "",
                                            std::make_exception_ptr(PlatformException(text)));
}

void GUITooltip3DView::OnTweenComplete() {
    const Ptr<ViewModels::Screen> screen = GetViewModel().GetScreen();
    if (!screen) {
        return;
    }
    HookLabelResizeBindings(false);
    RemoveFromParent();
    OnFinishHide(GetViewModel(), screen->GetParent<ViewModels::Element>());
}

Ptr<Kelvo::GameObject> GUITooltip3DView::GetScreenObject() const {
    const Ptr<ScreenView> screenView = GetScreenView();
    return screenView ? screenView->GetGameObject() : nullptr;
}

void GUITooltip3DView::HookLabelResizeBindings(bool isHooking) {
    // Its own handler only: a floating screen that carries the tooltip listens to the same bindings.
    if (const Ptr<Kelvo::GameObject> screen = GetScreenObject()) {
        Helpers::Ploma::LabelResizeBinding::Hook(*screen, {this, &GUITooltip3DView::AdjustTooltipPosition}, isHooking,
                                                 false);
    }
}

void GUITooltip3DView::ScreenViewGameObjectChangedHandler() {
    UpdateScreenView();
    HookLabelResizeBindings(true);
    AdjustTooltipScreenTranform();
}

void GUITooltip3DView::UpdateAlign(Kelvo::Pivot pivot) {
    Super::UpdateAlign(pivot);
    AdjustTooltipPosition();
}

Kelvo::Vector3 GUITooltip3DView::GetDefaultTooltipPosition() const {
    const Ptr<Kelvo::GameObject> element = _parentElementView ? _parentElementView->GetGameObject() : nullptr;
    const Kelvo::Bounds bounds = (element ? ColliderBox(*element) : std::nullopt).value_or(Kelvo::Bounds{});
    const Kelvo::Vector2 direction = Kelvo::GetPivotDirection(GetPivot());
    const auto pick = [](float low, float middle, float high, float side) {
        return side < 0 ? low : (side > 0 ? high : middle);
    };
    const float x = pick(bounds.Min().x, bounds.Center.x, bounds.Max().x, direction.x);
    const float y = pick(bounds.Min().y, bounds.Center.y, bounds.Max().y, direction.y);
    const Model::Vector2 offset = GetViewModel().GetOffset();
    return {x + offset.X, y + offset.Y, bounds.Center.z};
}

void GUITooltip3DView::AdjustTooltipPosition() {
    MoveToItsPlace(true);
}

void GUITooltip3DView::MoveToItsPlace(bool isFromTheTemplate) {
    const Ptr<Kelvo::GameObject> screen = GetScreenObject();
    const Ptr<Kelvo::Camera> camera = GetEngineRoot().GetPlayerCamera();
    if (!screen || !camera) {
        return;
    }
    Kelvo::Transform& transform = screen->GetTransform();
    Kelvo::Vector3 point = GetDefaultTooltipPosition();
    for (const Ptr<Helpers::Ploma::WexaTextBinding>& binding :
         screen->GetComponentsInChildren<Helpers::Ploma::WexaTextBinding>(true)) {
        if (binding->Path != "ExtendedTooltip") {
            continue;
        }
        const Ptr<Kelvo::UILabel> label = binding->GetGameObject().GetComponent<Kelvo::UILabel>();
        if (label && label->IsEnabled()) {
            point += Kelvo::Vector3::Up * static_cast<float>(label->GetHeight()) * transform.GetLocalScale().y * 0.002f;
            break;
        }
    }
    const Kelvo::Vector3 target =
        IsHeadset(GetEngineRoot()) ? point : KeepInView(PlaceBesideTheElement(point), transform);
    if (isFromTheTemplate) {
        transform.SetPosition(target);
        Kelvo::Tween::StopByKind(*screen, Kelvo::TweenKind::Move);
        Kelvo::Tween::MoveFrom(*screen, point, {.Time = TweenTime, .Ease = Kelvo::EaseType::OutQuad});
    } else if (Kelvo::Vector3::Distance(transform.GetPosition(), target) > 0.001f) {
        Kelvo::Tween::StopByKind(*screen, Kelvo::TweenKind::Move);
        Kelvo::Tween::MoveTo(*screen, target, {.Time = TweenTime, .Ease = Kelvo::EaseType::OutQuad});
    }
}

Kelvo::Vector3 GUITooltip3DView::PlaceBesideTheElement(Kelvo::Vector3 point) {
    const Kelvo::Camera& camera = *GetEngineRoot().GetPlayerCamera();
    const Ptr<Kelvo::GameObject> element = _parentElementView ? _parentElementView->GetGameObject() : nullptr;
    const Ptr<Kelvo::UIPanel> panel = GetUIPanel();
    // The label stands beside what the learner sees of the thing, which may be less than what takes its clicks: a
    // burette is clicked by its clamp too.
    const Ptr<Helpers::Ploma::WexaRootContext> root =
        element ? element->GetComponent<Helpers::Ploma::WexaRootContext>() : nullptr;
    const std::optional<Kelvo::Bounds> box =
        root ? DrawnBox(*element, *root) : (element ? ColliderBox(*element) : std::nullopt);
    const std::optional<Kelvo::Rect> thing = box ? ScreenRectOf(*box, camera) : std::nullopt;
    const Kelvo::Vector3 anchor = camera.WorldToScreenPoint(point);
    if (!panel || !thing || anchor.z <= camera.NearClipPlane) {
        return point;
    }
    const Kelvo::Bounds widgets = Kelvo::WidgetTools::CalculateRelativeWidgetBounds(panel->GetTransform());
    if (widgets.Extents() == Kelvo::Vector3::Zero) {
        return point;
    }
    // Where the label's box is drawn when it hangs from the point, facing the eye as seen from there: a widget pixel
    // spans PixelSize per metre of distance from the eye, scaled by the field of view.
    const auto height = static_cast<float>(GetEngineRoot().GetScreenHeight());
    const Kelvo::Vector3 eye = GetEngineRoot().GetPlayerEyeWorldPosition();
    const Kelvo::Vector3 toPoint = (point - eye).Normalized();
    const float unit = PixelSize * Kelvo::Vector3::Distance(point, eye) * camera.FieldOfView / ReferenceFieldOfView;
    const auto facing = [&](Kelvo::Vector3 direction) {
        return (direction - toPoint * Kelvo::Vector3::Dot(direction, toPoint)).Normalized() * unit;
    };
    const Kelvo::Vector3 across = facing(camera.GetTransform().GetRight());
    const Kelvo::Vector3 upward = facing(camera.GetTransform().GetUp());
    std::vector<Kelvo::Vector3> corners;
    for (const float x : {widgets.Min().x, widgets.Max().x}) {
        for (const float y : {widgets.Min().y, widgets.Max().y}) {
            corners.push_back(point + across * x + upward * y);
        }
    }
    const std::optional<Kelvo::Rect> measured = DrawnLabelAt(point, camera);
    const std::optional<Kelvo::Rect> label = measured ? measured : ScreenRectOf(corners, camera);
    if (!label) {
        return point;
    }
    TooltipPlacement placement{
        .Thing = *thing,
        .Label = *label,
        .Side = Kelvo::GetPivotDirection(GetPivot()),
        // Bands at the top and the foot of the screen hold the overlay's cards and buttons.
        .View = {0, ScreenBand * height,
                 camera.ViewportRect.width * static_cast<float>(GetEngineRoot().GetScreenWidth()),
                 camera.ViewportRect.height * height - 2 * ScreenBand * height},
        .Gap = 0.015f * height,
        .Reach = 0.09f * height};
    // At the edge of the picture, where the element or the template's place leaves it, the tooltip is only kept in
    // view.
    const Kelvo::Rect whole{0, 0, camera.ViewportRect.width * static_cast<float>(GetEngineRoot().GetScreenWidth()),
                            camera.ViewportRect.height * height};
    const auto isInside = [&](const Kelvo::Rect& inner) {
        return inner.x >= whole.x && inner.y >= whole.y && inner.Max().x <= whole.Max().x &&
               inner.Max().y <= whole.Max().y;
    };
    if (!isInside(*thing) || !isInside(*label)) {
        return point;
    }
    // Every element's object carries the root of its bindings.
    for (const Ptr<Helpers::Ploma::WexaRootContext>& other :
         Kelvo::FindObjectsOfType<Helpers::Ploma::WexaRootContext>()) {
        if (&other->GetGameObject() == element.Get()) {
            continue;
        }
        const std::optional<Kelvo::Bounds> its = DrawnBox(other->GetGameObject(), *other);
        const std::optional<Kelvo::Rect> drawn = its ? ScreenRectOf(*its, camera) : std::nullopt;
        // What the thing stands on, as its bench or the room, is under every place beside it.
        const bool isUnderneath = drawn && element->GetTransform().IsChildOf(other->GetTransform()) &&
                                  drawn->width * drawn->height > placement.View.width * placement.View.height / 4;
        if (drawn && !isUnderneath) {
            placement.Others.push_back(*drawn);
        }
    }
    const Kelvo::Vector2 move = placement.Choose();
    return move == Kelvo::Vector2::Zero ? point
                                        : camera.ScreenToWorldPoint({anchor.x + move.x, anchor.y + move.y, anchor.z});
}

std::optional<Kelvo::Rect> GUITooltip3DView::DrawnLabelAt(Kelvo::Vector3 point, const Kelvo::Camera& camera) const {
    const Ptr<Kelvo::UIPanel> panel = GetUIPanel();
    const Ptr<Kelvo::GameObject> screen = GetScreenObject();
    // The panel grows from nothing as it fades in: too small yet, what it will be is not to be read from it.
    const float grown = panel ? panel->GetTransform().GetLocalScale().x : 0;
    if (!screen || grown < 0.25f) {
        return std::nullopt;
    }
    std::vector<Kelvo::Vector3> corners;
    for (const Ptr<Kelvo::UIWidget>& widget : panel->GetGameObject().GetComponentsInChildren<Kelvo::UIWidget>()) {
        const std::array<Kelvo::Vector3, 4> each = widget->GetWorldCorners();
        corners.insert(corners.end(), each.begin(), each.end());
    }
    const std::optional<Kelvo::Rect> drawn = corners.empty() ? std::nullopt : ScreenRectOf(corners, camera);
    const Kelvo::Vector3 origin = camera.WorldToScreenPoint(panel->GetTransform().GetPosition());
    const Kelvo::Vector3 now = camera.WorldToScreenPoint(screen->GetTransform().GetPosition());
    const Kelvo::Vector3 then = camera.WorldToScreenPoint(point);
    if (!drawn || origin.z <= camera.NearClipPlane || now.z <= camera.NearClipPlane) {
        return std::nullopt;
    }
    // Grown whole about the panel's origin, and carried with the screen to the point.
    const Kelvo::Vector2 low = origin.XY() + (drawn->Min() - origin.XY()) / grown + (then - now).XY();
    return Kelvo::Rect{low.x, low.y, drawn->width / grown, drawn->height / grown};
}

Kelvo::Vector3 GUITooltip3DView::KeepInView(Kelvo::Vector3 point, const Kelvo::Transform& screen) {
    const Kelvo::Camera& camera = *GetEngineRoot().GetPlayerCamera();
    Kelvo::Vector3 onScreen = camera.WorldToScreenPoint(point);
    // The tooltip's box in its own widget pixels about the point it hangs from, whatever the fade scales it by or
    // the scaler holds just now.
    const Ptr<Kelvo::UIPanel> panel = GetUIPanel();
    const Kelvo::Bounds bounds =
        Kelvo::WidgetTools::CalculateRelativeWidgetBounds(panel ? panel->GetTransform() : screen);
    // An empty box, before the label is laid out, keeps the last one known.
    if (bounds.Extents() != Kelvo::Vector3::Zero) {
        _cachedScreenExtents = bounds.Extents();
        _cachedScreenCentre = bounds.Center;
    }
    const auto width = static_cast<float>(GetEngineRoot().GetScreenWidth());
    const auto height = static_cast<float>(GetEngineRoot().GetScreenHeight());
    const float viewWidth = camera.ViewportRect.width * width;
    const float viewHeight = camera.ViewportRect.height * height;
    const float marginY = height * 0.1f;
    onScreen.y = std::clamp(onScreen.y, marginY, std::max(marginY, viewHeight - marginY));

    // Where its left and right edges are drawn when it hangs from the point at pixel x. It glides there from `point`,
    // facing the eye as seen from `point` and sized by the distance from there: a widget pixel spans PixelSize per
    // metre, scaled by the field of view.
    const Kelvo::Vector3 eye = GetEngineRoot().GetPlayerEyeWorldPosition();
    const Kelvo::Vector3 cameraRight = camera.GetTransform().GetRight();
    const Kelvo::Vector3 toPoint = (point - eye).Normalized();
    const Kelvo::Vector3 across =
        (cameraRight - toPoint * Kelvo::Vector3::Dot(cameraRight, toPoint)).Normalized() *
        (PixelSize * Kelvo::Vector3::Distance(point, eye) * camera.FieldOfView / ReferenceFieldOfView);
    const Kelvo::Vector3 toLeft = across * (_cachedScreenCentre.x - _cachedScreenExtents.x);
    const Kelvo::Vector3 toRight = across * (_cachedScreenCentre.x + _cachedScreenExtents.x);
    // An edge that comes round behind the eye reaches without end to its side.
    const auto pixelOf = [&](Kelvo::Vector3 corner, float beyond) {
        const Kelvo::Vector3 pixel = camera.WorldToScreenPoint(corner);
        return pixel.z > camera.NearClipPlane ? pixel.x : beyond;
    };
    const auto edgesAt = [&](float x) {
        const Kelvo::Vector3 anchor = camera.ScreenToWorldPoint({x, onScreen.y, onScreen.z});
        return std::pair{pixelOf(anchor + toLeft, -std::numeric_limits<float>::infinity()),
                         pixelOf(anchor + toRight, std::numeric_limits<float>::infinity())};
    };
    // The edges do not move in step with the point, so the place is found by halving: the pixel x in [low, high]
    // at which `measure` reaches `goal`, `measure` growing with x.
    const auto solve = [](float low, float high, float goal, const auto& measure) {
        for (int pass = 0; pass < 24; ++pass) {
            const float middle = (low + high) / 2;
            (measure(middle) < goal ? low : high) = middle;
        }
        return (low + high) / 2;
    };
    const auto [from, to] = edgesAt(onScreen.x);
    if (from >= 0 && to <= viewWidth) {
        return camera.ScreenToWorldPoint(onScreen);
    }
    // Against the left edge; there it also stays when it is wider than the view, so that it is read from its start.
    const float leftmost = solve(-viewWidth, 2 * viewWidth, 0, [&](float x) { return edgesAt(x).first; });
    if (from < 0 || edgesAt(leftmost).second >= viewWidth) {
        onScreen.x = leftmost;
    } else {
        onScreen.x = solve(leftmost, onScreen.x, viewWidth, [&](float x) { return edgesAt(x).second; });
    }
    return camera.ScreenToWorldPoint(onScreen);
}

void GUITooltip3DView::AdjustTooltipScreenTranform() {
    AdjustTooltipPosition();
    const Ptr<Kelvo::GameObject> screen = GetScreenObject();
    const Ptr<Kelvo::Camera> camera = GetEngineRoot().GetPlayerCamera();
    if (!screen || !camera) {
        return;
    }
    Kelvo::Transform& transform = screen->GetTransform();
    transform.SetEulerAngles({270, 180, 0});
    transform.SetLocalScale(Kelvo::Vector3::One);
    const Kelvo::Vector3 global = KelvoExtensions::GetGlobalScale(transform);
    const Kelvo::Vector3 eye = GetEngineRoot().GetPlayerEyeWorldPosition();
    float distance =
        Kelvo::Vector3::Distance(transform.GetPosition(), eye) * camera->FieldOfView / ReferenceFieldOfView;
    if (IsHeadset(GetEngineRoot())) {
        distance /= 2;
    }
    transform.SetLocalScale({distance / global.z, distance / global.x, distance / global.y});
    if (const Ptr<Kelvo::GameObject> scaler = GetScreenScaler()) {
        scaler->GetTransform().LookAt(eye);
        scaler->GetTransform().Rotate({0, 180, 0});
        scaler->GetTransform().SetLocalScale(Kelvo::Vector3::One * PixelSize);
    }
}

} // namespace Zemra::Zarar::Views
