#include "views/gui/panels/GUITooltip3DView.h"

#include "addons/hints/HintArrow.h"
#include "engine/IEngine.h"
#include "engine/managers/PouringManager.h"
#include "foundation/Exceptions.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/scene/BoundsExtensions.h"
#include "foundation/scene/HierarchyExtensions.h"
#include "kit/Global.h"
#include "kit/text/Text.h"
#include "localization/LocalizationHelper.h"
#include "model/BaseModel.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/Renderer.h"
#include "platform/scene/Loop.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/widgets/core/UIPanel.h"
#include "platform/widgets/events/UICamera.h"
#include "platform/widgets/graphics/UILabel.h"
#include "platform/widgets/graphics/UISprite.h"
#include "settings/ISetup.h"
#include "viewmodels/base/collections/Collection.h"
#include "viewmodels/gui/panels/GUITooltip3D.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/placeholders/Hand.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "viewmodels/scene/screens/Screen.h"
#include "views/common/DrawnRects.h"
#include "views/gui/bindings/WexaBinding.h"
#include "views/gui/bindings/WexaDataContext.h"
#include "views/gui/bindings/WexaTextBinding.h"
#include "views/gui/bindings/properties/LabelResizeBinding.h"
#include "views/scene/elements/ElementView.h"
#include "views/scene/screens/ScreenView.h"

namespace Zemra::Zarar::Views {

using ViewModels::GUI::GUITooltip3D;
namespace KelvoExtensions = Helpers::Extensions::KelvoExtensions;

namespace {

/// The labels that fade out now, of whatever thing: as the keys or the pointer go from one thing to the next, the
/// label of the last one would shrink away over the next one's as it grows.
struct LeavingLabels {
    std::vector<Weak<GUITooltip3DView>> Views;
};

using Views::ScreenRectOf;

constexpr int IgnoredLayer = 31;
/// The field of view at which a tooltip has its authored size.
constexpr float ReferenceFieldOfView = 65;
/// The world size of a widget pixel of a tooltip one metre away, at the reference field of view.
constexpr float PixelSize = 0.002f;
/// How long after a label of an element was placed the next one keeps to its side, in seconds: the list that a flask
/// shows again after each stroke of a pour keeps its side; a label shown for a later step goes afresh where it is
/// best read then.
constexpr float KeptFor = 1.5f;
/// The share of the screen's height at its top and its foot where a label goes only when no place beside its element
/// is free.
constexpr float ScreenBand = 0.15f;

/// The list that a vessel's label gives of what it holds: the head before it, the things it lists a line each, and
/// whether the label's colour ends after it. The list follows the last change to white.
struct ListedText {
    std::string Head;
    std::vector<std::string> Things;
    bool IsEnded = false;
};

constexpr std::string_view ColourEnd = "[-]";

std::optional<ListedText> ListIn(const std::string& text) {
    constexpr std::string_view White = "[ffffff]";
    const size_t start = text.rfind(White);
    if (start == std::string::npos) {
        return std::nullopt;
    }
    const size_t from = start + White.size();
    std::string_view list = std::string_view{text}.substr(from);
    const bool isEnded = list.ends_with(ColourEnd);
    if (isEnded) {
        list.remove_suffix(ColourEnd.size());
    }
    return ListedText{text.substr(0, from), Text::Split(list, '\n'), isEnded};
}

/// Whether the text lists more things than `count`.
bool HasMoreThan(const std::string& text, size_t count) {
    const std::optional<ListedText> listed = ListIn(text);
    return listed && listed->Things.size() > count;
}

/// The text with the things it lists so many to a line: none where it lists no more than that many.
std::string InRowsOf(const std::string& text, size_t perRow) {
    constexpr std::string_view Between = " \u00b7 ";
    const std::optional<ListedText> listed = ListIn(text);
    if (!listed || perRow < 2 || listed->Things.size() <= perRow) {
        return {};
    }
    std::string rows = listed->Head;
    for (size_t line = 0; line < listed->Things.size(); ++line) {
        rows += (line == 0 ? "" : (line % perRow == 0 ? "\n" : std::string{Between})) + listed->Things[line];
    }
    return rows + (listed->IsEnded ? std::string{ColourEnd} : "");
}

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
    return KelvoExtensions::GetCollidersBounds(object, false, CountsForBounds);
}

/// Where the camera draws a box.
std::optional<Kelvo::Rect> ScreenRectOf(const Kelvo::Bounds& box, const Kelvo::Camera& camera) {
    return ScreenRectOf(Views::CornersOf(box), camera);
}

/// Whether a rectangle of the screen shows in the picture, however little of it.
bool ShowsIn(const Kelvo::Rect& drawn, const Kelvo::Rect& picture) {
    return drawn.x < picture.Max().x && picture.x < drawn.Max().x && drawn.y < picture.Max().y &&
           picture.y < drawn.Max().y;
}

/// Where the camera draws what an element's object shows, without what the elements held within it draw: the rectangle
/// around the outlines of its renderers, which hugs a round or slanted thing where the corners of its bounds stand off
/// it. Where nothing of its own shows in the picture, it is seen as what it holds, as the jug put back in its empty
/// place, or the other bench whose stands and racks lie beyond the edge of a wide window while the meter and the
/// bottles on it show: beside its own drawing off the picture, a label would stand nowhere near what the learner sees
/// of it. Where nothing of that shows either, the box of its colliders, also while they are off, as while a thing is
/// poured from that goes back there after.
std::optional<Kelvo::Rect> DrawnRect(const Kelvo::GameObject& object, const Helpers::Ploma::WexaRootContext& owner,
                                     const Kelvo::Camera& camera, const Kelvo::Rect& picture) {
    const auto isOwn = [&](const Kelvo::Component& part) {
        return part.GetComponentInParent<Helpers::Ploma::WexaRootContext>().Get() == &owner;
    };
    const auto outlineOf = [&](bool isWithWhatItHolds) {
        std::vector<Kelvo::Vector3> outline;
        for (const Ptr<Kelvo::Renderer>& renderer : object.GetComponentsInChildren<Kelvo::Renderer>()) {
            if (renderer->IsEnabled() && renderer->GetGameObject().GetLayer() != IgnoredLayer &&
                (isWithWhatItHolds || isOwn(*renderer))) {
                renderer->AddOutline(outline);
            }
        }
        return outline;
    };
    std::optional<Kelvo::Rect> drawn;
    for (const bool isWithWhatItHolds : {false, true}) {
        const std::vector<Kelvo::Vector3> outline = outlineOf(isWithWhatItHolds);
        drawn = outline.empty() ? std::nullopt : ScreenRectOf(outline, camera);
        if (drawn && ShowsIn(*drawn, picture)) {
            return drawn;
        }
    }
    const std::optional<Kelvo::Bounds> box =
        KelvoExtensions::GetCollidersBounds(object, false, [&](const Kelvo::Collider& collider) {
            Kelvo::Vector3 size;
            return collider.GetGameObject().GetLayer() != IgnoredLayer && isOwn(collider) &&
                   KelvoExtensions::TryGetSize(&collider, size) && size != Kelvo::Vector3::Zero;
        });
    const std::optional<Kelvo::Rect> boxDrawn = box ? ScreenRectOf(*box, camera) : std::nullopt;
    // Wholly off the picture, it stands where its drawing is, which the things around weigh as it is.
    return boxDrawn && (!drawn || ShowsIn(*boxDrawn, picture)) ? boxDrawn : drawn;
}

/// Where the camera draws an object with all that stands on it or hangs from it, as a bench with its things.
std::optional<Kelvo::Rect> DrawnWithAllItHolds(const Kelvo::GameObject& object, const Kelvo::Camera& camera) {
    std::vector<Kelvo::Vector3> outline;
    for (const Ptr<Kelvo::Renderer>& renderer : object.GetComponentsInChildren<Kelvo::Renderer>()) {
        if (renderer->IsEnabled() && renderer->GetGameObject().GetLayer() != IgnoredLayer) {
            renderer->AddOutline(outline);
        }
    }
    return outline.empty() ? std::nullopt : ScreenRectOf(outline, camera);
}

/// Whether a hand carries the element, as the vessel that pours.
bool IsHeld(const ViewModels::Element& element) {
    for (Ptr<IViewModel> above = element.GetParent(); above; above = above->GetParent()) {
        if (Cast<ViewModels::Hand>(above)) {
            return true;
        }
    }
    return false;
}

/// The list of the things around a label that a thing of the scene belongs in: what the learner reads or is asked to
/// take next, what takes a click now, what takes none, or what the hands are and carry.
std::vector<Kelvo::Rect>& WhatItIsToTheLearner(Ptr<DependencyObject> context, TooltipPlacement& placement) {
    const Ptr<ViewModels::Element> element = Cast<ViewModels::Element>(context);
    if (!element) {
        return placement.Others;
    }
    // No label is read as the learner's own hand's, but one over it hides what the hand does; nor as what the hand
    // carries, which the learner knows, but that hidden hides the pour.
    if (Cast<ViewModels::Hand>(element)) {
        return placement.Pieces;
    }
    if (IsHeld(*element)) {
        return placement.Held;
    }
    const Ptr<BaseCollection<ViewModels::Screen>> screens = element->GetScreens();
    if (element->IsEmphasized() || (screens && screens->GetCount() > 0)) {
        return placement.Watched;
    }
    return element->IsClickEnabled() ? placement.Others : placement.Idle;
}

/// What is drawn of what a thing stands on, as a bench, piece by piece: its racks, its stands and the tiles on them,
/// but not its top or the room's walls, which lie under every place.
void AddItsPieces(const Helpers::Ploma::WexaRootContext& underneath, const Kelvo::Camera& camera,
                  TooltipPlacement& placement) {
    const float most = placement.View.width * placement.View.height / 4;
    for (const Ptr<Kelvo::Renderer>& renderer : underneath.GetGameObject().GetComponentsInChildren<Kelvo::Renderer>()) {
        if (!renderer->IsEnabled() || renderer->GetGameObject().GetLayer() == IgnoredLayer ||
            renderer->GetComponentInParent<Helpers::Ploma::WexaRootContext>().Get() != &underneath) {
            continue;
        }
        // What the thing hangs on, as a burette on its stand, is part of where it is seen. Each part is measured
        // apart: a stand drawn with its foot and the tile under the flask stands around the flask as a whole.
        std::vector<std::vector<Kelvo::Vector3>> parts;
        renderer->AddOutlinesOfItsParts(parts);
        const auto isAround = [&](const Kelvo::Rect& piece) {
            return piece.x <= placement.Thing.x && piece.y <= placement.Thing.y &&
                   piece.Max().x >= placement.Thing.Max().x && piece.Max().y >= placement.Thing.Max().y;
        };
        for (const std::vector<Kelvo::Vector3>& outline : parts) {
            const std::optional<Kelvo::Rect> drawn = ScreenRectOf(outline, camera);
            if (drawn && drawn->width * drawn->height < most && !isAround(*drawn)) {
                placement.Pieces.push_back(*drawn);
            }
        }
    }
}

/// What is drawn of the hand that carries a thing, piece by piece, as its glove, its fingers and its sleeve, each as
/// much of it as lies before the eye and in the picture: the sleeve reaches from behind the eye, and the box of the
/// whole hand, or of a piece with a point behind the eye, is none. A label of what it carries stands off each, as off
/// what the hands carry: over the glove, it hides the hand that holds the thing, and what the hand does with it.
void AddTheCarryingHand(const Helpers::Ploma::WexaRootContext& hand, const Kelvo::Camera& camera,
                        TooltipPlacement& placement) {
    for (const Ptr<Kelvo::Renderer>& renderer : hand.GetGameObject().GetComponentsInChildren<Kelvo::Renderer>()) {
        if (!renderer->IsEnabled() || !renderer->GetGameObject().IsActiveInHierarchy() ||
            renderer->GetGameObject().GetLayer() == IgnoredLayer ||
            renderer->GetComponentInParent<Helpers::Ploma::WexaRootContext>().Get() != &hand) {
            continue;
        }
        std::vector<std::vector<Kelvo::Vector3>> parts;
        renderer->AddOutlinesOfItsParts(parts);
        for (const std::vector<Kelvo::Vector3>& outline : parts) {
            if (const std::optional<Kelvo::Rect> drawn = Views::ScreenRectBeforeTheEye(outline, camera)) {
                const Kelvo::Rect seen =
                    Kelvo::Rect::FromMinMax(Kelvo::Vector2::Max(drawn->Min(), placement.Picture.Min()),
                                            Kelvo::Vector2::Min(drawn->Max(), placement.Picture.Max()));
                if (seen.width > 0 && seen.height > 0) {
                    placement.Held.push_back(seen);
                }
            }
        }
    }
}

/// How far around the pointer the part of a large thing that a label names it by reaches, and how far from that part
/// the label stands at most, each a share of the screen's height: together, no more than a finger's breadth from the
/// pointer.
constexpr float PartPointedAtReach = 0.025f;
constexpr float LabelReachFromThePart = 0.06f;

/// Whether the point lies in the box or on its edge, within a pixel.
bool IsWithin(Kelvo::Vector2 point, const Kelvo::Rect& box) {
    return point.x >= box.x - 1 && point.y >= box.y - 1 && point.x <= box.Max().x + 1 && point.y <= box.Max().y + 1;
}

/// Whether the learner's pointer rests on the element now, rather than the keys having chosen it: the keys hover what
/// they choose as the pointer does, wherever the pointer rests, and only the pointer's hover makes the pointer the
/// mouse's again.
bool IsPointedAtByThePointer(const ViewModels::Element& element) {
    return element.IsMouseOver() && Kelvo::Input::HasMousePosition() &&
           Kelvo::UICamera::GetCurrentScheme() == Kelvo::ControlScheme::Mouse;
}

/// Whether other things stand on the element, as on a bench that the learner walks to: elements of their own under its
/// object.
bool HoldsOthers(const Kelvo::GameObject& object, const ViewModels::Element& element) {
    return element.IsFocusable() &&
           std::ranges::any_of(Kelvo::FindObjectsOfType<Helpers::Ploma::WexaRootContext>(), [&](const auto& other) {
               return &other->GetGameObject() != &object && other->GetTransform().IsChildOf(object.GetTransform()) &&
                      Cast<ViewModels::Element>(other->GetDataContext());
           });
}

/// Where what stands on the thing whose object this is is drawn in the picture: each element under its object.
std::vector<Kelvo::Rect> DrawnRectsOfWhatItHolds(const Kelvo::GameObject& object, const Kelvo::Camera& camera,
                                                 const Kelvo::Rect& picture) {
    std::vector<Kelvo::Rect> held;
    for (const Ptr<Helpers::Ploma::WexaRootContext>& other :
         Kelvo::FindObjectsOfType<Helpers::Ploma::WexaRootContext>()) {
        if (&other->GetGameObject() != &object && other->GetTransform().IsChildOf(object.GetTransform()) &&
            Cast<ViewModels::Element>(other->GetDataContext())) {
            if (const std::optional<Kelvo::Rect> drawn = DrawnRect(other->GetGameObject(), *other, camera, picture);
                drawn && ShowsIn(*drawn, picture)) {
                held.push_back(*drawn);
            }
        }
    }
    return held;
}

/// The part of a thing drawn at `thing` that a label names it by, where the pointer rests on a place that the view goes
/// to with things standing on it, as a bench seen before the learner walks to it, or on one drawn over a quarter of the
/// view: beside its whole box the label stood a hand's breadth from where the learner pointed, over whatever lay
/// between. The part lies around the pointer. A place with things standing on it that the keys chose is named by the
/// part amid what is drawn of it where that lies clear of all that stands on it (`held`), wherever the pointer rests
/// meanwhile: beside its whole box the label stood among them, as over a bench's back edge by the jug on it, and was
/// read as theirs. None for any other thing.
std::optional<Kelvo::Rect> PartNamed(const Kelvo::Rect& thing, const ViewModels::Element& element,
                                     const TooltipPlacement& placement, float height,
                                     const std::function<std::vector<Kelvo::Rect>()>& held) {
    const float half = PartPointedAtReach * height;
    const bool isPointedAt = IsPointedAtByThePointer(element);
    if (!isPointedAt) {
        if (!element.IsMouseOver() || !placement.IsHoldingOthers) {
            return std::nullopt;
        }
        // Clear by as far as a label stands from the part, and the part's own reach.
        const float clear = (LabelReachFromThePart + PartPointedAtReach) * height;
        const Kelvo::Vector2 middle = thing.Center();
        const bool isClear = std::ranges::all_of(held(), [&](const Kelvo::Rect& other) {
            const float across = std::max({0.0f, other.x - middle.x, middle.x - other.Max().x});
            const float up = std::max({0.0f, other.y - middle.y, middle.y - other.Max().y});
            return std::hypot(across, up) >= clear;
        });
        if (!isClear) {
            return std::nullopt;
        }
    }
    const bool isLarge = thing.width * thing.height > placement.View.width * placement.View.height / 4;
    // The pointer may rest on what stands on the thing, past what is drawn of the thing itself.
    const Kelvo::Vector2 pointer = isPointedAt ? Kelvo::Input::GetMousePosition() : thing.Center();
    const bool isSmall = thing.width <= 2 * half && thing.height <= 2 * half;
    if ((isSmall && IsWithin(pointer, thing)) || (!isLarge && !placement.IsHoldingOthers)) {
        return std::nullopt;
    }
    const Kelvo::Rect around =
        Kelvo::Rect::FromMinMax(Kelvo::Vector2::Min(thing.Min(), pointer), Kelvo::Vector2::Max(thing.Max(), pointer));
    const Kelvo::Vector2 reach{half, half};
    return Kelvo::Rect::FromMinMax(Kelvo::Vector2::Max(around.Min(), pointer - reach),
                                   Kelvo::Vector2::Min(around.Max(), pointer + reach));
}

/// The buttons and other widgets that take a click over the scene, where another camera than the player's draws them
/// as the overlay's: a label over them would hide what the learner clicks next as a thing of the bench would.
void AddTheOverlaysButtons(const Kelvo::Camera& player, TooltipPlacement& placement) {
    for (const Ptr<Kelvo::UICamera>& events : Kelvo::FindObjectsOfType<Kelvo::UICamera>()) {
        const Ptr<Kelvo::Camera> camera = events->GetCamera();
        if (!camera || camera.Get() == &player || !events->IsActiveAndEnabled() || !camera->IsEnabled()) {
            continue;
        }
        for (const Ptr<Kelvo::Collider>& collider : Kelvo::FindObjectsOfType<Kelvo::Collider>()) {
            if (collider->IsActiveAndEnabled() && camera->SeesLayer(collider->GetGameObject().GetLayer()) &&
                !player.SeesLayer(collider->GetGameObject().GetLayer()) &&
                collider->GetGameObject().GetComponentInChildren<Kelvo::UIWidget>()) {
                if (const std::optional<Kelvo::Rect> drawn = ScreenRectOf(collider->GetBounds(), *camera)) {
                    placement.Others.push_back(*drawn);
                }
            }
        }
    }
}

/// Where the hint arrows and their pointers are drawn: the learner is led to look there, and a label over one hides
/// where it leads. An arrow at the view's edge is taken all the way that it bounces, which keeps it where it is from
/// frame to frame. A pointer is taken piece by piece, now and once it has turned to its target: one that has just come
/// into view turns for a few frames from the middle of the view toward its target, and a label placed meanwhile keeps
/// off where it will rest too.
std::vector<Kelvo::Rect> HintPointersDrawn(const Kelvo::Camera& camera) {
    std::vector<Kelvo::Rect> drawn;
    for (const Ptr<Components::HintArrow>& arrow : Kelvo::FindObjectsOfType<Components::HintArrow>()) {
        if (const std::optional<Kelvo::Rect> atTheEdge = arrow->GetDrawnAtTheEdge(camera)) {
            drawn.push_back(*atTheEdge);
        }
        const Ptr<Kelvo::GameObject> pointer = arrow->GetPointer();
        const Ptr<Kelvo::GameObject> holder = arrow->GetArrow();
        if (!pointer || !holder || !pointer->IsActiveInHierarchy()) {
            continue;
        }
        const Kelvo::Vector3 tip = camera.WorldToScreenPoint(holder->GetTransform().GetPosition());
        const Kelvo::Vector3 aim = camera.WorldToScreenPoint(arrow->GetAimPoint());
        const Kelvo::Vector2 toGo =
            tip.z > camera.NearClipPlane && aim.z > camera.NearClipPlane ? aim.XY() - tip.XY() : Kelvo::Vector2::Zero;
        // Shown, the pointer stands there whole: it is shown and put away as one.
        for (const Ptr<Kelvo::Renderer>& renderer : pointer->GetComponentsInChildren<Kelvo::Renderer>()) {
            std::vector<std::vector<Kelvo::Vector3>> parts;
            renderer->AddOutlinesOfItsParts(parts);
            for (const std::vector<Kelvo::Vector3>& outline : parts) {
                if (const std::optional<Kelvo::Rect> piece = ScreenRectOf(outline, camera)) {
                    drawn.push_back(*piece);
                    if (toGo.SqrMagnitude() > 0.25f) {
                        drawn.push_back({piece->x + toGo.x, piece->y + toGo.y, piece->width, piece->height});
                    }
                }
            }
        }
    }
    return drawn;
}

bool AreTheSame(const std::vector<Kelvo::Rect>& seen, const std::vector<Kelvo::Rect>& now) {
    constexpr float Pixel = 0.5f;
    return seen.size() == now.size() && std::ranges::equal(seen, now, [&](const Kelvo::Rect& a, const Kelvo::Rect& b) {
               return std::abs(a.x - b.x) <= Pixel && std::abs(a.y - b.y) <= Pixel &&
                      std::abs(a.width - b.width) <= Pixel && std::abs(a.height - b.height) <= Pixel;
           });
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
    _shownShare = value;
    if (const Ptr<Kelvo::UIPanel> panel = GetUIPanel()) {
        _wasUnseenInTheHand = IsUnseenInTheHand();
        panel->SetAlpha(HasSomethingToSay() && !_wasUnseenInTheHand ? value : 0);
        Kelvo::Transform& transform = panel->GetTransform();
        transform.SetLocalScale(Kelvo::Vector3::One * (_isGrowing ? value : 1));
        // It grows out of the point of its edge toward its element, and shrinks into it.
        const Kelvo::Vector3 rest = PanelsRest();
        _grownBy = _isGrowing ? GrowthCentreWithin() * (1 - value) : Kelvo::Vector3::Zero;
        transform.SetLocalPosition(rest + _grownBy);
    }
}

bool GUITooltip3DView::HasSomethingToSay() const {
    const Ptr<Kelvo::UIPanel> panel = GetUIPanel();
    if (!panel) {
        return false;
    }
    for (const Ptr<Kelvo::UILabel>& label : panel->GetGameObject().GetComponentsInChildren<Kelvo::UILabel>()) {
        if (label->IsEnabled() && !Text::TrimView(label->GetText()).empty()) {
            return true;
        }
    }
    return false;
}

bool GUITooltip3DView::IsUnseenInTheHand() {
    const Ptr<ViewModels::Screen> screen = GetViewModel().GetScreen();
    const Ptr<ViewModels::Element> element = screen ? screen->GetParent<ViewModels::Element>() : nullptr;
    if (!element || GetViewModel().GetDisplayMode() != Model::GUI::DisplayMode::Hover ||
        element->IsNotificationTooltip()) {
        return false;
    }
    if (!IsHeld(*element)) {
        _wasOutOfTheHand = true;
        return false;
    }
    return _wasOutOfTheHand || GetEngineRoot().IsPlayerHandsAnimating();
}

float GUITooltip3DView::GetAlpha() const {
    return _shownShare;
}

void GUITooltip3DView::AttachToUIScreen() {
    _isAtItsPlace = false;
    _isLeaving = false;
    // A hover begins, or begins again while the label fades out.
    _wasOutOfTheHand = false;
    if (const Ptr<ElementView> owner = _parentElementView.Get()) {
        if (const Ptr<GUITooltip3DView> before = owner->ShownLabel.Get(); before && before != this) {
            before->GiveWay();
        }
        owner->ShownLabel = this;
    }
    // Nor does one that fades out beside another thing stay under or over this one.
    for (const Weak<GUITooltip3DView>& leaving : std::exchange(Kit::Global<LeavingLabels>().Views, {})) {
        if (const Ptr<GUITooltip3DView> before = leaving.Get(); before && before != this) {
            before->GiveWay();
        }
    }
    Super::AttachToUIScreen();
    FollowTheMotion(true);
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

void GUITooltip3DView::FollowTheThingsAround(const std::vector<Ptr<ViewModels::Element>>& things) {
    StopFollowingTheThingsAround();
    for (const Ptr<ViewModels::Element>& thing : things) {
        thing->AddHandler(ViewModels::Element::IsClickEnabledProperty,
                          {this, &GUITooltip3DView::ThingAroundChangedHandler});
        thing->AddHandler(ViewModels::Element::IsEmphasizedProperty,
                          {this, &GUITooltip3DView::ThingAroundChangedHandler});
        _thingsAround.emplace_back(thing);
    }
    // What the hands carry to a thing and back stands in the way only while they move: a label placed then, beside the
    // pipette held over a bottle, would keep that place once the hand is back, over the thing asked for next.
    if (const Ptr<ViewModels::Player> player = GetEngineRoot().GetPlayer()) {
        player->IsHandAnimatingChanged += {this, &GUITooltip3DView::HandsMovedHandler};
        _player = player;
    }
    // A vessel that pours falls back upright after each stroke, on its way for a while after the label was placed.
    if (const Ptr<Core::PouringManager> pouring = Cast<Core::PouringManager>(GetEngineRoot().GetPouringManager())) {
        pouring->AddHandler(Core::PouringManager::TiltProperty, {this, &GUITooltip3DView::TiltChangedHandler});
        // A label placed amid the pour may stand off its thing's span; once it ends, it goes where it would at rest.
        pouring->AddHandler(Core::PouringManager::IsPouringModeActiveProperty,
                            {this, &GUITooltip3DView::PourModeChangedHandler});
        _pouring = pouring;
    }
}

void GUITooltip3DView::StopFollowingTheThingsAround() {
    for (const Weak<ViewModels::Element>& each : std::exchange(_thingsAround, {})) {
        if (const Ptr<ViewModels::Element> thing = each.Get()) {
            thing->RemoveHandler(ViewModels::Element::IsClickEnabledProperty,
                                 {this, &GUITooltip3DView::ThingAroundChangedHandler});
            thing->RemoveHandler(ViewModels::Element::IsEmphasizedProperty,
                                 {this, &GUITooltip3DView::ThingAroundChangedHandler});
        }
    }
    if (const Ptr<ViewModels::Player> player = std::exchange(_player, nullptr).Get()) {
        player->IsHandAnimatingChanged -= {this, &GUITooltip3DView::HandsMovedHandler};
    }
    if (const Ptr<Core::PouringManager> pouring = std::exchange(_pouring, nullptr).Get()) {
        pouring->RemoveHandler(Core::PouringManager::TiltProperty, {this, &GUITooltip3DView::TiltChangedHandler});
        pouring->RemoveHandler(Core::PouringManager::IsPouringModeActiveProperty,
                               {this, &GUITooltip3DView::PourModeChangedHandler});
    }
}

void GUITooltip3DView::FollowTheMotion(bool isFollowing) {
    if (std::exchange(_isFollowingTheMotion, isFollowing) == isFollowing) {
        return;
    }
    // After the hands, the tweens and the view have moved in the frame, and before it is drawn.
    if (isFollowing) {
        Kelvo::Loop::Subscribe(Kelvo::Loop::Phase::LateUpdate, {this, &GUITooltip3DView::MotionHandler});
    } else {
        Kelvo::Loop::Unsubscribe(Kelvo::Loop::Phase::LateUpdate, {this, &GUITooltip3DView::MotionHandler});
        _thingsSeen.clear();
    }
}

void GUITooltip3DView::MotionHandler() {
    if (!GetViewModel().GetScreen()) {
        FollowTheMotion(false);
        return;
    }
    // Taken into the hand while it shows or fades, it is gone in that frame, and it is placed again only once it is
    // seen again: its thing put down, or the hands at rest with a thing hovered afresh on its way.
    if (IsUnseenInTheHand() != _wasUnseenInTheHand) {
        OnTweenUpdate(_shownShare);
    }
    if (_wasUnseenInTheHand) {
        return;
    }
    if (_isAtItsPlace && HasAnythingMoved()) {
        _isKeepingItsSide = true;
        MoveToItsPlace(false);
        _isKeepingItsSide = false;
    }
}

void GUITooltip3DView::NoteWhereAllStands(const Kelvo::Camera& camera,
                                          const std::vector<Ptr<Kelvo::Transform>>& things) {
    _viewSeen = camera.GetViewProjectionMatrix();
    _thingsSeen.clear();
    for (const Ptr<Kelvo::Transform>& thing : things) {
        _thingsSeen.emplace_back(thing, thing->GetLocalToWorldMatrix());
    }
}

bool GUITooltip3DView::HasAnythingMoved() const {
    const Ptr<Kelvo::Camera> camera = GetEngineRoot().GetPlayerCamera();
    if (!camera || _thingsSeen.empty()) {
        return false;
    }
    // A card that grows with the next task, or a notice that comes up, may come to lie over the label.
    // So may the pointer of a hint arrow that comes into view, or turns toward another thing.
    if (!(camera->GetViewProjectionMatrix() == _viewSeen) || !AreTheSame(_panelsSeen, OverlaysPanels(*camera)) ||
        !AreTheSame(_pointersSeen, HintPointersDrawn(*camera))) {
        return true;
    }
    // The pointer moved on over a large thing, beyond the part that the label names it by.
    if (_partPointedAt && !IsWithin(Kelvo::Input::GetMousePosition(), *_partPointedAt) && IsPointedAtStill()) {
        return true;
    }
    return std::ranges::any_of(_thingsSeen, [](const auto& seen) {
        const Ptr<Kelvo::Transform> thing = seen.first.Get();
        return !thing || !(thing->GetLocalToWorldMatrix() == seen.second);
    });
}

bool GUITooltip3DView::IsPointedAtStill() const {
    const Ptr<Kelvo::GameObject> element = _parentElementView ? _parentElementView->GetGameObject() : nullptr;
    const Ptr<Helpers::Ploma::WexaRootContext> root =
        element ? element->GetComponent<Helpers::Ploma::WexaRootContext>() : nullptr;
    const Ptr<ViewModels::Element> own = root ? Cast<ViewModels::Element>(root->GetDataContext()) : nullptr;
    return own && IsPointedAtByThePointer(*own);
}

void GUITooltip3DView::TiltChangedHandler() {
    // Once it stands upright again, it stands where it rests.
    const Ptr<Core::PouringManager> pouring = _pouring.Get();
    if (pouring && !(pouring->GetTilt() > 0) && GetViewModel().GetScreen()) {
        MoveToItsPlace(false);
    }
}

void GUITooltip3DView::ThingAroundChangedHandler() {
    if (GetViewModel().GetScreen()) {
        MoveToItsPlace(false);
    }
}

void GUITooltip3DView::HandsMovedHandler() {
    if (GetViewModel().GetScreen() && !GetEngineRoot().IsPlayerHandsAnimating()) {
        // The side that the hands kept it to is free again, and it goes where it would go now.
        ForgetTheKeptSide();
        MoveToItsPlace(false);
    }
}

void GUITooltip3DView::PourModeChangedHandler() {
    const Ptr<Core::PouringManager> pouring = _pouring.Get();
    if (pouring && !pouring->IsPouringModeActive()) {
        HandsMovedHandler();
    }
}

void GUITooltip3DView::ForgetTheKeptSide() {
    // While a vessel pours, the hands move on and on: the list of what the other holds keeps its side all the while.
    const Ptr<Interfaces::IPouringManager> pouring = GetEngineRoot().GetPouringManager();
    const Ptr<ElementView> owner = _parentElementView.Get();
    if (owner && (!pouring || !pouring->IsPouringModeActive())) {
        owner->KeptLabelSide.reset();
    }
}

void GUITooltip3DView::GiveWay() {
    const Ptr<Kelvo::GameObject> object = GetGameObject();
    if (!_isLeaving || !GetViewModel().GetScreen() || !object) {
        return;
    }
    // Gone in the next frame, through the end of its fade.
    Kelvo::Tween::StopAll(*object);
    OnTweenUpdate(0);
    Kelvo::Tween::ValueTo(*object, 0, 0, {this, &GUITooltip3DView::OnTweenUpdate},
                          {.Time = 0, .OnComplete = {this, &GUITooltip3DView::OnTweenComplete}});
}

void GUITooltip3DView::DetachFromUIScreen() {
    _isLeaving = true;
    if (!GetViewModel().GetScreen()) {
        StopFollowingTheThingsAround();
        FollowTheMotion(false);
        return;
    }
    if (const Ptr<Kelvo::GameObject> object = GetGameObject()) {
        Kelvo::Tween::StopAll(*object);
        Kit::Global<LeavingLabels>().Views.emplace_back(this);
        const float alpha = GetAlpha();
        Kelvo::Tween::ValueTo(*object, alpha, 0, {this, &GUITooltip3DView::OnTweenUpdate},
                              {.Time = alpha * TweenTime,
                               .Ease = Kelvo::EaseType::InQuad,
                               .OnComplete = {this, &GUITooltip3DView::OnTweenComplete}});
        // It shrinks into the point of its edge toward its element where it stands: gliding back to the element's
        // anchor, it would pass over what lies between.
    } else {
        // Nothing fades, and nothing is left to give way.
        StopFollowingTheThingsAround();
        FollowTheMotion(false);
        if (GetScreenObject()) {
            LogMissingObject();
        }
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
    std::erase_if(Kit::Global<LeavingLabels>().Views,
                  [this](const Weak<GUITooltip3DView>& leaving) { return leaving.Get() == this; });
    // Faded out, it no longer gives way to what moves around it.
    StopFollowingTheThingsAround();
    FollowTheMotion(false);
    HookLabelResizeBindings(false);
    RemoveFromParent();
    _growthCentre = Kelvo::Vector3::Zero;
    _isGrowing = true;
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
    // Laid out anew as it is placed, it is placed already; and a list in rows whose text is bound again, the same, as
    // each step of a pour sets what the vessel holds, is laid out in its rows again where it stands.
    if (_isLayingOutTheList || IsTheSameListInRowsAgain()) {
        return;
    }
    // Its label's text changed: one that came to say something, or to say nothing, is seen or hidden at once. Shown
    // already, it moves from where it stands, as the list of what a vessel holds grows while it is poured into: glided
    // in again from the template's place each time, it would leap from one side of the vessel to the other.
    OnTweenUpdate(_shownShare);
    MoveToItsPlace(!_isAtItsPlace);
}

Kelvo::Vector3 GUITooltip3DView::TemplatePlace() const {
    Kelvo::Vector3 point = GetDefaultTooltipPosition();
    const Ptr<Kelvo::GameObject> screen = GetScreenObject();
    if (!screen) {
        return point;
    }
    for (const Ptr<Helpers::Ploma::WexaTextBinding>& binding :
         screen->GetComponentsInChildren<Helpers::Ploma::WexaTextBinding>(true)) {
        if (binding->Path != "ExtendedTooltip") {
            continue;
        }
        const Ptr<Kelvo::UILabel> label = binding->GetGameObject().GetComponent<Kelvo::UILabel>();
        if (label && label->IsEnabled()) {
            point += Kelvo::Vector3::Up * static_cast<float>(label->GetHeight()) *
                     screen->GetTransform().GetLocalScale().y * 0.002f;
            break;
        }
    }
    return point;
}

void GUITooltip3DView::MoveToItsPlace(bool isFromTheTemplate) {
    const Ptr<Kelvo::GameObject> screen = GetScreenObject();
    const Ptr<Kelvo::Camera> camera = GetEngineRoot().GetPlayerCamera();
    if (!screen || !camera) {
        return;
    }
    Kelvo::Transform& transform = screen->GetTransform();
    const Kelvo::Vector3 point = TemplatePlace();
    Glide glide{point, isFromTheTemplate ? point : transform.GetPosition()};
    if (!IsHeadset(GetEngineRoot())) {
        glide = PlaceBesideTheElement(point, glide.From);
    }
    const Kelvo::Vector3 target = glide.To;
    const Kelvo::Vector3 from = glide.From;
    // Hung from the same point, it may still be drawn at another size, as when a vessel carried to its thing comes
    // to take the room beside it.
    if (!isFromTheTemplate && Kelvo::Vector3::Distance(transform.GetPosition(), target) <= 0.001f &&
        _fit == _fitDrawn) {
        return;
    }
    // It is turned and sized for where it comes to rest, which is where it was measured, and glides there.
    _isAtItsPlace = true;
    transform.SetPosition(target);
    FaceTheEye();
    _fitDrawn = _fit;
    SetTheGrowthCentre(glide.Growth, glide.IsGrowing);
    Kelvo::Tween::StopByKind(*screen, Kelvo::TweenKind::Move);
    // While the view or the things around move, it stands at each frame where it is placed for that frame: a glide
    // would lag behind, over what the motion brings into its way.
    if (!_isKeepingItsSide) {
        Kelvo::Tween::MoveFrom(*screen, from, {.Time = TweenTime, .Ease = Kelvo::EaseType::OutQuad});
    }
}

GUITooltip3DView::Glide GUITooltip3DView::PlaceBesideTheElement(Kelvo::Vector3 point, Kelvo::Vector3 from) {
    // Measured at every place that it tries, by the widgets that it has now: placing it moves them and adds none.
    _widgetsMeasured = WidgetsSeen();
    const Kit::Finally measured{[this] { _widgetsMeasured.reset(); }};
    GatherTheMeasuresSetting();
    const Kelvo::Camera& camera = *GetEngineRoot().GetPlayerCamera();
    const Kelvo::Vector3 anchor = camera.WorldToScreenPoint(point);
    if (anchor.z <= camera.NearClipPlane) {
        return {point, from};
    }
    const auto shifted = [&](Kelvo::Vector2 move) {
        return camera.ScreenToWorldPoint({anchor.x + move.x, anchor.y + move.y, anchor.z});
    };
    const auto width = static_cast<float>(GetEngineRoot().GetScreenWidth());
    const auto height = static_cast<float>(GetEngineRoot().GetScreenHeight());
    const Kelvo::Rect picture{camera.ViewportRect.x * width, camera.ViewportRect.y * height,
                              camera.ViewportRect.width * width, camera.ViewportRect.height * height};
    TooltipPlacement placement{
        .Side = Kelvo::GetPivotDirection(GetPivot()),
        .Picture = picture,
        // Bands at the top and the foot of the screen hold the overlay's cards and buttons.
        .View = {picture.x, picture.y + ScreenBand * height, picture.width, picture.height - 2 * ScreenBand * height},
        .Gap = 0.015f * height,
        .Reach = 0.09f * height};
    // The label stands beside what the learner sees of the thing, which may be less than what takes its clicks (a
    // burette is clicked by its clamp too), and only of what lies in the picture.
    const Ptr<Kelvo::GameObject> element = _parentElementView ? _parentElementView->GetGameObject() : nullptr;
    const Ptr<Helpers::Ploma::WexaRootContext> root =
        element ? element->GetComponent<Helpers::Ploma::WexaRootContext>() : nullptr;
    const std::optional<Kelvo::Bounds> box = !root && element ? ColliderBox(*element) : std::nullopt;
    if (const std::optional<Kelvo::Rect> thing =
            root ? DrawnRect(*element, *root, camera, picture) : (box ? ScreenRectOf(*box, camera) : std::nullopt)) {
        const Kelvo::Rect seen = Kelvo::Rect::FromMinMax(Kelvo::Vector2::Max(thing->Min(), picture.Min()),
                                                         Kelvo::Vector2::Min(thing->Max(), picture.Max()));
        placement.Thing = seen.width > 0 && seen.height > 0 ? seen : Kelvo::Rect{};
    }
    const Ptr<ViewModels::Element> own = root ? Cast<ViewModels::Element>(root->GetDataContext()) : nullptr;
    placement.IsHoldingOthers = own && placement.Thing.width > 0 && HoldsOthers(*element, *own);
    _partPointedAt = own && placement.Thing.width > 0
                         ? PartNamed(placement.Thing, *own, placement, height,
                                     [&] { return DrawnRectsOfWhatItHolds(*element, camera, picture); })
                         : std::nullopt;
    if (_partPointedAt) {
        const Kelvo::Rect whole = DrawnWithAllItHolds(*element, camera).value_or(placement.Thing);
        const Kelvo::Rect seen = Kelvo::Rect::FromMinMax(Kelvo::Vector2::Max(whole.Min(), picture.Min()),
                                                         Kelvo::Vector2::Min(whole.Max(), picture.Max()));
        placement.Whole = seen.width > 0 && seen.height > 0 ? seen : placement.Thing;
        placement.WholeReach = placement.Reach;
        placement.Thing = *_partPointedAt;
        placement.Reach = LabelReachFromThePart * height;
    }
    // The label's size is taken where it is drawn over the thing, or amid the picture: hung from a point near the
    // picture's edge, a label that faces the eye is drawn larger, and past it without bound.
    const bool hasThing = placement.Thing.width > 0;
    const Kelvo::Vector2 amid = (hasThing ? placement.Thing.Center() : picture.Center()) - anchor.XY();
    // Measured whole, as its text is bound: a size or layout chosen for the last place is chosen again.
    _fit = 1;
    LayOutTheList(1);
    const std::optional<Kelvo::Rect> there = DrawnLabelAt(shifted(amid));
    if (!there) {
        return {point, from};
    }
    placement.Label = {there->x - amid.x, there->y - amid.y, there->width, there->height};
    placement.DrawnAt = [&](Kelvo::Vector2 move) {
        const std::optional<Kelvo::Rect> drawn = DrawnLabelAt(shifted(move));
        return drawn ? *drawn
                     : Kelvo::Rect{placement.Label.x + move.x, placement.Label.y + move.y, placement.Label.width,
                                   placement.Label.height};
    };
    // Every element's object carries the root of its bindings.
    std::vector<Ptr<ViewModels::Element>> around;
    std::vector<Ptr<Kelvo::Transform>> placedAmong;
    if (element) {
        placedAmong.emplace_back(&element->GetTransform());
    }
    for (const Ptr<Helpers::Ploma::WexaRootContext>& other :
         element ? Kelvo::FindObjectsOfType<Helpers::Ploma::WexaRootContext>()
                 : std::vector<Ptr<Helpers::Ploma::WexaRootContext>>{}) {
        if (&other->GetGameObject() == element.Get()) {
            continue;
        }
        if (Cast<ViewModels::Hand>(other->GetDataContext()) &&
            element->GetTransform().IsChildOf(other->GetTransform())) {
            AddTheCarryingHand(*other, camera, placement);
            around.push_back(CastOrThrow<ViewModels::Element>(other->GetDataContext()));
            placedAmong.emplace_back(&other->GetTransform());
            continue;
        }
        const std::optional<Kelvo::Rect> drawn = DrawnRect(other->GetGameObject(), *other, camera, picture);
        // What the thing stands on, as its bench or the room, is under every place beside it: whatever holds it and is
        // drawn around it, however small it is drawn, as a bench seen from afar or framed by the width of a tall
        // window, and whatever holds it and fills a fair part of the view.
        const bool isUnderneath =
            drawn && element->GetTransform().IsChildOf(other->GetTransform()) &&
            (drawn->width * drawn->height > placement.View.width * placement.View.height / 4 ||
             (hasThing && drawn->x <= placement.Thing.x && drawn->y <= placement.Thing.y &&
              drawn->Max().x >= placement.Thing.Max().x && drawn->Max().y >= placement.Thing.Max().y &&
              drawn->width * drawn->height > 4 * placement.Thing.width * placement.Thing.height));
        if (isUnderneath) {
            AddItsPieces(*other, camera, placement);
        }
        // Named by the part that the pointer rests on, the thing is named for all that stands on it: from afar, a
        // click on any of them walks to it. What the label covers of them it would rather not, as an idle thing, but
        // none is a neighbour to stand clear of out of the pointer's reach.
        const bool isPartOfIt = _partPointedAt && other->GetTransform().IsChildOf(element->GetTransform());
        if (drawn && !isUnderneath) {
            std::vector<Kelvo::Rect>& kind =
                isPartOfIt ? placement.Pieces : WhatItIsToTheLearner(other->GetDataContext(), placement);
            kind.push_back(*drawn);
            if (const Ptr<ViewModels::Element> thing = Cast<ViewModels::Element>(other->GetDataContext())) {
                around.push_back(thing);
                placedAmong.emplace_back(&other->GetTransform());
            }
        }
    }
    AddTheOverlaysButtons(camera, placement);
    placement.Panels = OverlaysPanels(camera);
    _panelsSeen = placement.Panels;
    _pointersSeen = HintPointersDrawn(camera);
    // As what the hands carry, it weighs as a thing that takes a click, but no label is read as its.
    placement.Held.insert(placement.Held.end(), _pointersSeen.begin(), _pointersSeen.end());
    placement.KeepToThePicture();
    FollowTheThingsAround(around);
    NoteWhereAllStands(camera, placedAmong);
    // Drawn where it was, within a pixel or two, the element has not moved for the learner.
    const float still = std::max(2.0f, 0.004f * height);
    const auto isStill = [&](const Kelvo::Rect& was) {
        return std::abs(was.x - placement.Thing.x) <= still && std::abs(was.y - placement.Thing.y) <= still &&
               std::abs(was.Max().x - placement.Thing.Max().x) <= still &&
               std::abs(was.Max().y - placement.Thing.Max().y) <= still;
    };
    const Ptr<ElementView> owner = _parentElementView.Get();
    const float now = Kelvo::Time::GetTime();
    if (hasThing && owner && owner->KeptLabelSide && isStill(owner->KeptLabelSide->Drawn) &&
        now - owner->KeptLabelSide->At <= KeptFor) {
        placement.KeptSide = owner->KeptLabelSide->Side;
    }
    // While all moves, it keeps to the side that it stands on, where the learner sees it.
    if (hasThing && !placement.KeptSide && _isKeepingItsSide) {
        if (const std::optional<Kelvo::Rect> now = DrawnLabelAt(from)) {
            placement.KeptSide = TooltipPlacement::SideOf(*now, placement.Thing);
        }
    }
    const Ptr<Interfaces::IPouringManager> pouring = GetEngineRoot().GetPouringManager();
    placement.IsAmidAPour = pouring && pouring->IsPouringModeActive();
    placement.AreTheHandsMoving = GetEngineRoot().IsPlayerHandsAnimating();
    const Kelvo::Vector2 move = ChooseTheSizeAndPlace(placement, [&] { return DrawnLabelAt(shifted(amid)); }, amid);
    // Only a label measured whole in the picture tells the side that it keeps: one placed as it comes up, before its
    // text is laid out, is measured at another size far off its thing, and would hold the label to a side that no
    // place chose, another than the same label takes when it comes up otherwise, by the keys or the pointer.
    if (hasThing && owner && placement.IsInThePicture(move)) {
        owner->KeptLabelSide = ElementView::LabelSide{
            placement.Thing, TooltipPlacement::SideOf(placement.DrawnAt(move), placement.Thing), now};
    }
    // It glides from where it starts toward its place only as far back as the way is clear, and from there.
    const Kelvo::Vector3 start = camera.WorldToScreenPoint(from);
    const Kelvo::Vector2 startMove = start.z > camera.NearClipPlane ? start.XY() - anchor.XY() : move;
    const float clear = placement.ClearShareOfTheWay(startMove, move);
    const Kelvo::Vector3 to = move == Kelvo::Vector2::Zero ? point : shifted(move);
    const std::optional<Kelvo::Vector2> centre =
        hasThing ? placement.GrowthCentreOf(placement.DrawnAt(move)) : std::nullopt;
    return {.To = to,
            .From = clear >= 1 ? from : (clear <= 0 ? to : shifted(move + (startMove - move) * clear)),
            .Growth = centre ? std::optional{shifted(*centre - anchor.XY())} : std::nullopt,
            .IsGrowing = !hasThing || centre};
}

Kelvo::Vector2 GUITooltip3DView::ChooseTheSizeAndPlace(TooltipPlacement& placement,
                                                       const std::function<std::optional<Kelvo::Rect>()>& measure,
                                                       Kelvo::Vector2 amid) {
    // Where every place beside its element covers something, as where the view looks closely into a crowded bench, a
    // list is laid out two, three or four to a line, lower each time, at the size of every other label; then it is
    // drawn smaller in its column, as far as it is still read with ease, where that leaves a place free.
    constexpr std::array<float, 4> Smaller{0.85f, 0.72f, 0.62f, 0.55f};
    constexpr size_t MostInARow = 4;
    const Kelvo::Rect whole = placement.Label;
    const Kelvo::Vector2 wholeMove = placement.Choose();
    if (placement.Thing.width <= 0) {
        return wholeMove;
    }
    const TooltipPlacement::Judgement wholeJudged = placement.JudgeAt(wholeMove);
    if (wholeJudged.IsFree) {
        return wholeMove;
    }
    // Where none is free, the layout and size whose place covers least, as a share of the label: the whole before a
    // list in rows, and that before a smaller.
    struct Tried {
        float Fit;
        size_t PerRow;
        Kelvo::Rect Label;
        Kelvo::Vector2 Move;
        double Cost;
    };
    // Rows of two, three and four at the whole size; then the column smaller.
    std::vector<std::pair<float, size_t>> tries;
    for (size_t perRow = 2; perRow <= MostInARow && _listLaidOut && HasMoreThan(_listLaidOut->Bound, perRow);
         ++perRow) {
        tries.emplace_back(1.0f, perRow);
    }
    for (const float fit : Smaller) {
        tries.emplace_back(fit, 1);
    }
    Tried least{1, 1, whole, wholeMove, wholeJudged.Cost};
    for (const auto& [fit, perRow] : tries) {
        _fit = fit;
        LayOutTheList(perRow);
        const std::optional<Kelvo::Rect> there = measure();
        if (!there) {
            break;
        }
        placement.Label = {there->x - amid.x, there->y - amid.y, there->width, there->height};
        const Kelvo::Vector2 move = placement.Choose();
        const TooltipPlacement::Judgement judged = placement.JudgeAt(move);
        if (judged.IsFree) {
            return move;
        }
        if (judged.Cost < least.Cost) {
            least = {fit, perRow, placement.Label, move, judged.Cost};
        }
    }
    _fit = least.Fit;
    LayOutTheList(least.PerRow);
    placement.Label = least.Label;
    return least.Move;
}

bool GUITooltip3DView::IsTheSameListInRowsAgain() {
    const Ptr<Helpers::Ploma::LabelResizeBinding> binding =
        _listLaidOut && _listLaidOut->PerRow > 1 ? ListsBinding() : nullptr;
    const Ptr<Kelvo::UILabel> label = binding ? binding->Label.Get() : nullptr;
    if (!label || label->GetText() != _listLaidOut->Bound) {
        return false;
    }
    LayOutTheList(_listLaidOut->PerRow);
    return true;
}

Ptr<Helpers::Ploma::LabelResizeBinding> GUITooltip3DView::ListsBinding() const {
    const Ptr<Kelvo::GameObject> screen = GetScreenObject();
    if (!screen) {
        return nullptr;
    }
    for (const Ptr<Helpers::Ploma::LabelResizeBinding>& binding :
         screen->GetComponentsInChildren<Helpers::Ploma::LabelResizeBinding>()) {
        if (binding->Label && binding->Sprite) {
            return binding;
        }
    }
    return nullptr;
}

bool GUITooltip3DView::LayOutTheList(size_t perRow) {
    const Ptr<Helpers::Ploma::LabelResizeBinding> binding = ListsBinding();
    const Ptr<Kelvo::UILabel> label = binding ? binding->Label.Get() : nullptr;
    if (!label) {
        return false;
    }
    // A text other than the one laid out in rows and the one bound before is the bound one, come anew.
    if (!_listLaidOut || (label->GetText() != _listLaidOut->InRows && label->GetText() != _listLaidOut->Bound)) {
        _listLaidOut = ListLayout{label->GetText(), {}, _listLaidOut ? _listLaidOut->Width : binding->MaxWidth};
    }
    ListLayout& layout = *_listLaidOut;
    // Right to left, the bound text is in the order of display already, broken where it wraps: its lines are no
    // longer the things it lists.
    const Ptr<Helpers::LocalizationHelper> localization = Helpers::LocalizationHelper::GetDefault();
    const bool isRightToLeft = localization && localization->IsCurrentLanguageRtl();
    const std::string rows = perRow > 1 && !isRightToLeft ? InRowsOf(layout.Bound, perRow) : std::string{};
    const bool isInRows = !rows.empty();
    const std::string& text = isInRows ? rows : layout.Bound;
    // In rows, a line is as wide as what it holds, and wraps no more.
    const int width = isInRows ? std::numeric_limits<int>::max() / 4 : layout.Width;
    layout.InRows = isInRows ? rows : std::string{};
    layout.PerRow = isInRows ? perRow : 1;
    if (label->GetText() != text || binding->MaxWidth != width) {
        const Kit::Finally laidOut{[this, was = _isLayingOutTheList] { _isLayingOutTheList = was; }};
        _isLayingOutTheList = true;
        binding->MaxWidth = width;
        label->SetOverflow(Kelvo::TextOverflow::ResizeFreely);
        label->SetText(text);
        binding->UpdateSize();
    }
    return isInRows || perRow <= 1;
}

std::optional<Kelvo::Rect> GUITooltip3DView::DrawnLabelAt(Kelvo::Vector3 point) {
    const Ptr<Kelvo::UIPanel> panel = GetUIPanel();
    const Ptr<Kelvo::GameObject> screen = GetScreenObject();
    if (!panel || !screen) {
        return std::nullopt;
    }
    const Kelvo::Vector3 rest = PanelsRest();
    const std::vector<Ptr<Kelvo::UIWidget>> found =
        _widgetsMeasured ? std::vector<Ptr<Kelvo::UIWidget>>{} : WidgetsSeen();
    const std::vector<Ptr<Kelvo::UIWidget>>& seen = _widgetsMeasured ? *_widgetsMeasured : found;
    if (LabelMeasureCache::GetUse() == LabelMeasureCache::Use::Off) {
        return MeasureLabelAt(point, rest, seen);
    }
    if (!_widgetsMeasured) {
        GatherTheMeasuresSetting();
    }
    // The rest of what the measure reads: how large the label is drawn, and each widget seen with what it hangs from
    // below the screen, but for what the measure sets.
    const Kelvo::Transform& hung = screen->GetTransform();
    const Ptr<Kelvo::GameObject> scaler = GetScreenScaler();
    _measures.BeginInputs();
    _measures.Add(_fit);
    _measures.Add(rest);
    const Kelvo::Transform* const scaling = scaler ? &scaler->GetTransform() : nullptr;
    for (const Ptr<Kelvo::UIWidget>& widget : seen) {
        _measures.Add(widget->GetLocalRect());
        _measures.AddPosesUpFrom(widget->GetTransform(), &hung,
                                 {{scaling, LabelMeasureCache::Rotation | LabelMeasureCache::Scale},
                                  {&panel->GetTransform(), LabelMeasureCache::Position | LabelMeasureCache::Scale}});
    }
    return _measures.At(point, [&] { return MeasureLabelAt(point, rest, seen); });
}

void GUITooltip3DView::GatherTheMeasuresSetting() {
    _measures.BeginSetting();
    const Ptr<Kelvo::GameObject> screen = GetScreenObject();
    const Ptr<Kelvo::Camera> camera = GetEngineRoot().GetPlayerCamera();
    if (!screen || !camera) {
        return;
    }
    _measures.AddPosesUpFrom(camera->GetTransform(), nullptr);
    for (const float each : {camera->FieldOfView, camera->FramedAspect, camera->GetAspect(), camera->OrthographicSize,
                             camera->NearClipPlane, camera->IsOrthographic ? 1.0f : 0.0f}) {
        _measures.Add(each);
    }
    _measures.Add(camera->GetPixelRect());
    _measures.Add(GetEngineRoot().GetPlayerEyeWorldPosition());
    _measures.Add(IsHeadset(GetEngineRoot()) ? 1.0f : 0.0f);
    if (const Ptr<Kelvo::Transform> parent = screen->GetTransform().GetParent()) {
        _measures.AddPosesUpFrom(*parent, nullptr);
    }
}

std::optional<Kelvo::Rect> GUITooltip3DView::MeasureLabelAt(Kelvo::Vector3 point, Kelvo::Vector3 rest,
                                                            const std::vector<Ptr<Kelvo::UIWidget>>& seen) {
    const Ptr<Kelvo::UIPanel> panel = GetUIPanel();
    const Ptr<Kelvo::GameObject> screen = GetScreenObject();
    // Put there for a moment, turned, sized and grown whole as it will be drawn at rest, and put back.
    Kelvo::Transform& transform = screen->GetTransform();
    const Ptr<Kelvo::GameObject> scaler = GetScreenScaler();
    const auto poseOf = [](const Kelvo::Transform& each) {
        return Kelvo::LocalPose{each.GetLocalPosition(), each.GetLocalRotation(), each.GetLocalScale()};
    };
    const auto restore = [](Kelvo::Transform& each, const Kelvo::LocalPose& pose) {
        each.SetLocalPosition(pose.Position);
        each.SetLocalRotation(pose.Rotation);
        each.SetLocalScale(pose.Scale);
    };
    const Kelvo::LocalPose screenPose = poseOf(transform);
    const Kelvo::LocalPose scalerPose = scaler ? poseOf(scaler->GetTransform()) : Kelvo::LocalPose{};
    const Kelvo::Vector3 grown = panel->GetTransform().GetLocalScale();
    const Kelvo::Vector3 grownAt = panel->GetTransform().GetLocalPosition();
    transform.SetPosition(point);
    FaceTheEye();
    panel->GetTransform().SetLocalScale(Kelvo::Vector3::One);
    panel->GetTransform().SetLocalPosition(rest);
    // A corner that comes round behind the eye reaches without end to its side, which here is far off.
    const Kelvo::Camera& camera = *GetEngineRoot().GetPlayerCamera();
    constexpr float Far = 1e6f;
    const auto pixelOf = [&](Kelvo::Vector3 corner) {
        const Kelvo::Vector3 pixel = camera.WorldToScreenPoint(corner);
        if (pixel.z > camera.NearClipPlane) {
            return Kelvo::Vector2{std::clamp(pixel.x, -Far, Far), std::clamp(pixel.y, -Far, Far)};
        }
        const Kelvo::Vector3 seen = camera.GetTransform().InverseTransformPoint(corner);
        return Kelvo::Vector2{seen.x < 0 ? -Far : Far, seen.y < 0 ? -Far : Far};
    };
    std::optional<Kelvo::Rect> drawn;
    for (const Ptr<Kelvo::UIWidget>& widget : seen) {
        for (const Kelvo::Vector3 corner : widget->GetWorldCorners()) {
            const Kelvo::Vector2 pixel = pixelOf(corner);
            drawn = drawn ? Kelvo::Rect::FromMinMax(Kelvo::Vector2::Min(drawn->Min(), pixel),
                                                    Kelvo::Vector2::Max(drawn->Max(), pixel))
                          : Kelvo::Rect{pixel.x, pixel.y, 0, 0};
        }
    }
    panel->GetTransform().SetLocalScale(grown);
    panel->GetTransform().SetLocalPosition(grownAt);
    if (scaler) {
        restore(scaler->GetTransform(), scalerPose);
    }
    restore(transform, screenPose);
    // Before its text is laid out it has no size to place by.
    return drawn && drawn->width > 0 && drawn->height > 0 ? drawn : std::nullopt;
}

std::vector<Ptr<Kelvo::UIWidget>> GUITooltip3DView::WidgetsSeen() const {
    const Ptr<Kelvo::UIPanel> panel = GetUIPanel();
    if (!panel) {
        return {};
    }
    // What the learner sees of it is its card, which grows with its text, where it has one: its label's box keeps the
    // width that the text wraps at, wider than a short text. Without a card, the boxes of its widgets.
    std::vector<Ptr<Kelvo::UIWidget>> seen;
    for (const Ptr<Kelvo::UISprite>& card : panel->GetGameObject().GetComponentsInChildren<Kelvo::UISprite>()) {
        seen.emplace_back(card.Get());
    }
    if (seen.empty()) {
        seen = panel->GetGameObject().GetComponentsInChildren<Kelvo::UIWidget>();
    }
    return seen;
}

Kelvo::Vector3 GUITooltip3DView::PanelsRest() {
    const Ptr<Kelvo::UIPanel> panel = GetUIPanel();
    if (!panel) {
        return _panelsRest;
    }
    // Put elsewhere since it was grown, as when it is hung on a screen or laid out anew, it rests there.
    const Kelvo::Vector3 now = panel->GetTransform().GetLocalPosition();
    if (Kelvo::Vector3::Distance(now, _panelsRest + _grownBy) > 1e-4f) {
        _panelsRest = now;
        _grownBy = Kelvo::Vector3::Zero;
    }
    return _panelsRest;
}

void GUITooltip3DView::SetTheGrowthCentre(std::optional<Kelvo::Vector3> centre, bool isGrowing) {
    _isGrowing = isGrowing;
    const Ptr<Kelvo::UIPanel> panel = GetUIPanel();
    const Ptr<Kelvo::Transform> parent = panel ? panel->GetTransform().GetParent() : nullptr;
    if (!parent) {
        return;
    }
    const Kelvo::Vector3 rest = PanelsRest();
    _growthCentre = centre ? parent->InverseTransformPoint(*centre) - rest : Kelvo::Vector3::Zero;
    // Its depth among the widgets stays.
    _growthCentre.z = 0;
    OnTweenUpdate(_shownShare);
}

Kelvo::Vector3 GUITooltip3DView::GrowthCentreWithin() const {
    // Drawn small about a point within the box that it rests in, it lies within that box at every size on its way. The
    // point was chosen on the edge of the label as it was measured, which may be wider than the text laid out since,
    // as the label of one thing that comes up with another's text and is laid out anew as it grows.
    const std::optional<Kelvo::Rect> box = PanelsBox();
    if (!box || box->width <= 0 || box->height <= 0) {
        return _growthCentre;
    }
    return {std::clamp(_growthCentre.x, box->x, box->Max().x), std::clamp(_growthCentre.y, box->y, box->Max().y),
            _growthCentre.z};
}

std::optional<Kelvo::Rect> GUITooltip3DView::PanelsBox() const {
    const Ptr<Kelvo::UIPanel> panel = GetUIPanel();
    if (!panel) {
        return std::nullopt;
    }
    // The widgets' corners in the panel's own frame, which its growth scales about its position.
    const Kelvo::Transform& frame = panel->GetTransform();
    std::optional<Kelvo::Rect> box;
    for (const Ptr<Kelvo::UIWidget>& widget : WidgetsSeen()) {
        const Kelvo::Rect local = widget->GetLocalRect();
        if (local.width <= 0 || local.height <= 0) {
            continue;
        }
        for (const Kelvo::Vector2 corner : {local.Min(), local.Max(), Kelvo::Vector2{local.x, local.Max().y},
                                            Kelvo::Vector2{local.Max().x, local.y}}) {
            const Kelvo::Vector3 at = frame.InverseTransformPoint(
                widget->GetTransform().TransformPoint(Kelvo::Vector3{corner.x, corner.y, 0}));
            const Kelvo::Vector2 point = (frame.GetLocalRotation() * Kelvo::Vector3{at.x, at.y, 0}).XY();
            box = box ? Kelvo::Rect::FromMinMax(Kelvo::Vector2::Min(box->Min(), point),
                                                Kelvo::Vector2::Max(box->Max(), point))
                      : Kelvo::Rect{point.x, point.y, 0, 0};
        }
    }
    return box;
}

void GUITooltip3DView::AdjustTooltipScreenTranform() {
    // Placing it turns it to the eye and sizes it for the place where it comes to rest.
    AdjustTooltipPosition();
}

void GUITooltip3DView::FaceTheEye() {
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
    // Its size follows its distance from the eye and the field of view, so that it is seen as large wherever it
    // stands; in a headset it is half as large.
    float size =
        Kelvo::Vector3::Distance(transform.GetPosition(), eye) * camera->FieldOfView / ReferenceFieldOfView * _fit;
    if (IsHeadset(GetEngineRoot())) {
        size /= 2;
    }
    transform.SetLocalScale({size / global.z, size / global.x, size / global.y});
    if (const Ptr<Kelvo::GameObject> scaler = GetScreenScaler()) {
        // It faces the eye, as a card held up to be read does, on a flat picture as in a headset.
        scaler->GetTransform().LookAt(eye);
        scaler->GetTransform().Rotate({0, 180, 0});
        scaler->GetTransform().SetLocalScale(Kelvo::Vector3::One * PixelSize);
    }
}

} // namespace Zemra::Zarar::Views
