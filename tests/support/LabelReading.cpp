#include "support/LabelReading.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <utility>

#include "engine/IEngine.h"
#include "engine/managers/PouringManager.h"
#include "kit/text/Text.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/Renderer.h"
#include "platform/scene/Loop.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/system/Screen.h"
#include "platform/widgets/core/UIPanel.h"
#include "platform/widgets/core/UIWidget.h"
#include "platform/widgets/events/UICamera.h"
#include "platform/widgets/graphics/UILabel.h"
#include "platform/widgets/graphics/UISprite.h"
#include "platform/widgets/graphics/UITexture.h"
#include "platform/widgets/text/Markup.h"
#include "support/ArrowReading.h"
#include "support/DrawingTest.h"
#include "support/SceneTest.h"
#include "viewmodels/scene/containers/Container.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/placeholders/Hand.h"
#include "views/common/DrawnRects.h"
#include "views/gui/bindings/WexaDataContext.h"

namespace Testing {

using namespace Zemra::Zarar;

namespace {

/// Within a pixel and a half of one another, two gaps are read as one: a label between two things as near is read as
/// the one it points at.
constexpr float Slack = 1.5f;

bool IsAmidAPour(const ViewModels::Element& thing) {
    const Ptr<Zemra::Zarar::Interfaces::IEngine> engine = thing.GetEngineRoot();
    const Ptr<Zemra::Zarar::Interfaces::IPouringManager> pouring = engine ? engine->GetPouringManager() : nullptr;
    return pouring && pouring->IsPouringModeActive();
}

/// Whether the hands carry nothing to a thing or from it and nothing pours: amid a move or a pour, a label keeps the
/// side it took, and may stand off the span of its thing for as long as that lasts.
bool IsAtRest(const ViewModels::Element& thing) {
    const Ptr<Zemra::Zarar::Interfaces::IEngine> engine = thing.GetEngineRoot();
    return !engine || (!engine->IsPlayerHandsAnimating() && !IsAmidAPour(thing));
}

bool Overlap(const Kelvo::Rect& a, const Kelvo::Rect& b) {
    return a.x < b.Max().x && b.x < a.Max().x && a.y < b.Max().y && b.y < a.Max().y;
}

bool IsCarried(const ViewModels::Element& element) {
    for (Ptr<IViewModel> above = element.GetParent(); above; above = above->GetParent()) {
        if (Cast<ViewModels::Hand>(above)) {
            return true;
        }
    }
    return false;
}

} // namespace

namespace {

/// Where the main camera draws the outline of one renderer: the corners of the box around its pixels, none where it
/// draws nothing, and whether a point of it lies behind the camera.
struct OutlineDrawn {
    bool IsBehind = false;
    std::optional<std::pair<Kelvo::Vector2, Kelvo::Vector2>> Corners;
};

/// The outlines of the renderers drawn in one frame, each turned into pixels once however many elements hold it: an
/// element is drawn with all that it holds, so a thing's renderer counts for its bench and its room too.
using OutlinesDrawn = std::unordered_map<const Kelvo::Renderer*, OutlineDrawn>;

const OutlineDrawn& OutlineOf(const Kelvo::Renderer& renderer, const Kelvo::Camera::Projector& toScreen,
                              const Kelvo::Camera& camera, OutlinesDrawn& outlines) {
    const auto [found, isNew] = outlines.try_emplace(&renderer);
    OutlineDrawn& drawn = found->second;
    if (!isNew) {
        return drawn;
    }
    std::vector<Kelvo::Vector3> outline;
    renderer.AddOutline(outline);
    for (const Kelvo::Vector3 point : outline) {
        const Kelvo::Vector3 pixel = toScreen(point);
        if (pixel.z <= camera.NearClipPlane) {
            drawn.IsBehind = true;
            return drawn;
        }
        drawn.Corners = drawn.Corners ? std::pair{Kelvo::Vector2::Min(drawn.Corners->first, pixel.XY()),
                                                  Kelvo::Vector2::Max(drawn.Corners->second, pixel.XY())}
                                      : std::pair{pixel.XY(), pixel.XY()};
    }
    return drawn;
}

/// The object of the element nearest above a renderer, which the learner sees it drawn as part of: a burette's tap is
/// an element of its own, held by the burette, and drawn as the tap.
const Kelvo::GameObject* ElementDrawing(const Kelvo::Renderer& renderer) {
    for (Ptr<Kelvo::Transform> up = &renderer.GetTransform(); up; up = up->GetParent()) {
        const Ptr<Helpers::Ploma::WexaRootContext> root =
            up->GetGameObject().GetComponent<Helpers::Ploma::WexaRootContext>();
        if (root && Cast<ViewModels::Element>(root->GetDataContext())) {
            return &up->GetGameObject();
        }
    }
    return nullptr;
}

/// Where the main camera draws an object with all that it holds, or only what it draws of its own, apart from the
/// elements that it holds.
std::optional<Kelvo::Rect> DrawnRectOf(const Kelvo::GameObject& object, OutlinesDrawn& outlines, bool isItsOwnOnly) {
    const Kelvo::Camera& camera = *Kelvo::Camera::GetMain();
    const Kelvo::Camera::Projector toScreen = camera.GetScreenProjector();
    std::optional<std::pair<Kelvo::Vector2, Kelvo::Vector2>> corners;
    for (const Ptr<Kelvo::Renderer>& renderer : object.GetComponentsInChildren<Kelvo::Renderer>()) {
        if (!renderer->IsEnabled() || !renderer->GetGameObject().IsActiveInHierarchy() ||
            (isItsOwnOnly && ElementDrawing(*renderer) != &object)) {
            continue;
        }
        const OutlineDrawn& outline = OutlineOf(*renderer, toScreen, camera, outlines);
        if (outline.IsBehind) {
            return std::nullopt;
        }
        if (outline.Corners) {
            corners = corners ? std::pair{Kelvo::Vector2::Min(corners->first, outline.Corners->first),
                                          Kelvo::Vector2::Max(corners->second, outline.Corners->second)}
                              : *outline.Corners;
        }
    }
    return corners ? std::optional{Kelvo::Rect::FromMinMax(corners->first, corners->second)} : std::nullopt;
}

std::optional<Kelvo::Rect> DrawnRectOf(const Kelvo::GameObject& object, OutlinesDrawn& outlines) {
    return DrawnRectOf(object, outlines, false);
}

/// Where the learner sees an element drawn: what it draws of its own, each element that it holds being drawn as
/// itself, as the burette's tube apart from its tap, which stands out to the side of it and leaves room above it that
/// the box of both would take in. Where nothing of its own shows in the picture, as a place with a flask standing in
/// it, it is seen as what it holds.
std::optional<Kelvo::Rect> DrawnRectAsSeen(const Kelvo::GameObject& object, OutlinesDrawn& outlines) {
    const Kelvo::Rect screen{0, 0, static_cast<float>(Kelvo::Screen::GetWidth()),
                             static_cast<float>(Kelvo::Screen::GetHeight())};
    const std::optional<Kelvo::Rect> own = DrawnRectOf(object, outlines, true);
    const bool isShown =
        own && own->x < screen.Max().x && screen.x < own->Max().x && own->y < screen.Max().y && screen.y < own->Max().y;
    return isShown ? own : DrawnRectOf(object, outlines, false);
}

/// What is drawn of what a thing stands on, piece by piece, as the stand beside a flask and the tile under it: each
/// renderer of an element that holds the thing, and of none that stands on that one, but none drawn around the thing or
/// over a quarter of the screen, as a bench's top or a wall, which lie under every place beside it.
std::vector<ThingDrawn> PiecesDrawnUnder(const Kelvo::GameObject& thing, const Kelvo::Rect& drawn) {
    const Kelvo::Camera& camera = *Kelvo::Camera::GetMain();
    const Kelvo::Camera::Projector toScreen = camera.GetScreenProjector();
    const Kelvo::Rect screen{0, 0, static_cast<float>(Kelvo::Screen::GetWidth()),
                             static_cast<float>(Kelvo::Screen::GetHeight())};
    const float most = screen.width * screen.height / 4;
    std::vector<ThingDrawn> pieces;
    for (Ptr<Kelvo::Transform> up = thing.GetTransform().GetParent(); up; up = up->GetParent()) {
        const Ptr<Helpers::Ploma::WexaRootContext> holder =
            up->GetGameObject().GetComponent<Helpers::Ploma::WexaRootContext>();
        if (!holder || !Cast<ViewModels::Element>(holder->GetDataContext())) {
            continue;
        }
        const bool isAHand = Cast<ViewModels::Hand>(holder->GetDataContext()) != nullptr;
        for (const Ptr<Kelvo::Renderer>& renderer : up->GetGameObject().GetComponentsInChildren<Kelvo::Renderer>()) {
            if (!renderer->IsEnabled() || !renderer->GetGameObject().IsActiveInHierarchy() ||
                renderer->GetComponentInParent<Helpers::Ploma::WexaRootContext>().Get() != holder.Get()) {
                continue;
            }
            // Each part apart, as a stand's foot and the tile under the flask drawn as one mesh.
            std::vector<std::vector<Kelvo::Vector3>> parts;
            renderer->AddOutlinesOfItsParts(parts);
            for (const std::vector<Kelvo::Vector3>& outline : parts) {
                if (isAHand) {
                    // What the learner sees of each piece of the hand that carries the thing, the sleeve that reaches
                    // from behind the eye too: the label keeps off all of them, wherever they are drawn.
                    const std::optional<Kelvo::Rect> drawnOfIt = Views::ScreenRectBeforeTheEye(outline, camera);
                    const Kelvo::Rect seen =
                        drawnOfIt ? Kelvo::Rect::FromMinMax(Kelvo::Vector2::Max(drawnOfIt->Min(), Kelvo::Vector2::Zero),
                                                            Kelvo::Vector2::Min(drawnOfIt->Max(), screen.Max()))
                                  : Kelvo::Rect{};
                    if (seen.width >= 1 && seen.height >= 1) {
                        pieces.push_back(
                            {up->GetGameObject().GetName() + "'s " + renderer->GetGameObject().GetName(), seen});
                    }
                    continue;
                }
                std::optional<Kelvo::Rect> piece;
                for (const Kelvo::Vector3 point : outline) {
                    const Kelvo::Vector3 pixel = toScreen(point);
                    if (pixel.z <= camera.NearClipPlane) {
                        piece.reset();
                        break;
                    }
                    const Kelvo::Rect dot{pixel.x, pixel.y, 0, 0};
                    piece = piece ? Kelvo::Rect::FromMinMax(Kelvo::Vector2::Min(piece->Min(), dot.Min()),
                                                            Kelvo::Vector2::Max(piece->Max(), dot.Max()))
                                  : dot;
                }
                const bool isAround = piece && piece->x <= drawn.x && piece->y <= drawn.y &&
                                      piece->Max().x >= drawn.Max().x && piece->Max().y >= drawn.Max().y;
                // One drawn within a pixel, as the pointer of a hint arrow in a small window, hides nothing.
                const bool isSeen = piece && piece->width >= 1 && piece->height >= 1;
                if (isSeen && piece->width * piece->height < most && !isAround) {
                    pieces.push_back(
                        {up->GetGameObject().GetName() + "'s " + renderer->GetGameObject().GetName(), *piece});
                }
            }
        }
    }
    return pieces;
}

} // namespace

std::optional<Kelvo::Rect> DrawnRectOf(const Kelvo::GameObject& object) {
    OutlinesDrawn outlines;
    return DrawnRectOf(object, outlines);
}

namespace {

/// An element of the scene as the learner sees it now, with where it is drawn: one looked at for every label that a
/// frame shows, each of which stands among the same things.
struct ElementDrawn {
    Ptr<ViewModels::Element> Element;
    Ptr<Kelvo::GameObject> Object;
    bool IsCarried = false;
    std::optional<Kelvo::Rect> Drawn;
};

/// Every element shown in the hierarchy, but the hands, each where it is drawn now, with the outlines of this frame.
std::vector<ElementDrawn> ElementsDrawn(OutlinesDrawn& outlines) {
    std::vector<ElementDrawn> all;
    for (const Ptr<Helpers::Ploma::WexaRootContext>& root :
         Kelvo::FindObjectsOfType<Helpers::Ploma::WexaRootContext>()) {
        const Ptr<ViewModels::Element> element = Cast<ViewModels::Element>(root->GetDataContext());
        Kelvo::GameObject& object = root->GetGameObject();
        if (!element || !object.IsActiveInHierarchy() || !element->IsVisibleInHierarchy() ||
            Cast<ViewModels::Hand>(element)) {
            continue;
        }
        all.push_back({element, &object, IsCarried(*element), DrawnRectAsSeen(object, outlines)});
    }
    return all;
}

std::vector<ElementDrawn> ElementsDrawn() {
    OutlinesDrawn outlines;
    return ElementsDrawn(outlines);
}

/// The things drawn around one, as `ThingsDrawnAround` gives them, with or without what a hand carries.
std::vector<ThingDrawn> ThingsDrawnNear(const Kelvo::GameObject& thing, bool isWithTheCarried,
                                        const std::vector<ElementDrawn>& all) {
    const Kelvo::Transform& own = thing.GetTransform();
    const Kelvo::Rect screen{0, 0, static_cast<float>(Kelvo::Screen::GetWidth()),
                             static_cast<float>(Kelvo::Screen::GetHeight())};
    std::vector<ThingDrawn> things;
    for (const ElementDrawn& each : all) {
        if ((!isWithTheCarried && each.IsCarried) || each.Object->GetTransform().IsChildOf(own) ||
            own.IsChildOf(each.Object->GetTransform())) {
            continue;
        }
        const std::optional<Kelvo::Rect>& drawn = each.Drawn;
        if (drawn && drawn->width > 0 && drawn->height > 0 && Overlap(*drawn, screen) &&
            drawn->width * drawn->height < screen.width * screen.height / 4) {
            things.push_back({each.Element->GetId(), *drawn});
        }
    }
    return things;
}

std::vector<std::string> WhyNotReadAsItsThings(const Kelvo::Rect& label, const std::string& id,
                                               const Kelvo::Rect& thing, const std::vector<ThingDrawn>& around,
                                               bool isAtRest, bool isLeanChecked);

/// Whether other things stand on the element, as on a bench that the learner walks to: elements of their own under its
/// object.
bool IsHoldingOthers(const Kelvo::GameObject& object, const ViewModels::Element& element) {
    if (!element.IsFocusable()) {
        return false;
    }
    for (const Ptr<Helpers::Ploma::WexaRootContext>& root :
         object.GetComponentsInChildren<Helpers::Ploma::WexaRootContext>()) {
        if (&root->GetGameObject() != &object && Cast<ViewModels::Element>(root->GetDataContext())) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> WhatALabelCovers(const Kelvo::Rect& label, const std::string& id,
                                          const std::vector<ThingDrawn>& things,
                                          const std::vector<Kelvo::Rect>& buttons,
                                          const std::vector<Kelvo::Rect>& panels);

/// Where the main camera draws a label's card, or its widgets where it has none: the box of its label keeps the width
/// that it wraps at.
Kelvo::Rect DrawnRectOfLabel(const Kelvo::UIPanel& panel) {
    const Kelvo::Camera& camera = *Kelvo::Camera::GetMain();
    Kelvo::Vector2 low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Kelvo::Vector2 high = -low;
    std::vector<Ptr<Kelvo::UIWidget>> seen;
    for (const Ptr<Kelvo::UISprite>& card : panel.GetGameObject().GetComponentsInChildren<Kelvo::UISprite>()) {
        seen.emplace_back(card.Get());
    }
    if (seen.empty()) {
        seen = panel.GetGameObject().GetComponentsInChildren<Kelvo::UIWidget>();
    }
    for (const Ptr<Kelvo::UIWidget>& widget : seen) {
        for (const Kelvo::Vector3 corner : widget->GetWorldCorners()) {
            const Kelvo::Vector3 pixel = camera.WorldToScreenPoint(corner);
            low = Kelvo::Vector2::Min(low, pixel.XY());
            high = Kelvo::Vector2::Max(high, pixel.XY());
        }
    }
    return Kelvo::Rect::FromMinMax(low, high);
}

/// The hover labels that show now, or with `isFadedOutToo` also those that are up on their thing's screen unseen: a
/// label fades in and out as a whole panel, made from its template under a name of its own.
std::vector<Ptr<Kelvo::UIPanel>> ShownLabelPanels(const std::string& templateId, bool isFadedOutToo = false) {
    std::vector<Ptr<Kelvo::UIPanel>> shown;
    for (const Ptr<Kelvo::UIPanel>& panel : Kelvo::FindObjectsOfType<Kelvo::UIPanel>()) {
        if (panel->GetGameObject().IsActiveInHierarchy() && (isFadedOutToo || panel->GetAlpha() > 0.1f) &&
            panel->GetGameObject().GetName().find(templateId + "_GUID_") != std::string::npos) {
            shown.push_back(panel);
        }
    }
    return shown;
}

/// The thing whose screen a label's panel hangs under, and that thing's object: the screen hangs under the thing's own
/// object. None for a panel that no thing shows.
std::pair<Ptr<ViewModels::Element>, Ptr<Kelvo::GameObject>> ThingOfLabel(const Kelvo::UIPanel& panel) {
    for (Ptr<Kelvo::Transform> up = panel.GetTransform().GetParent(); up; up = up->GetParent()) {
        const Ptr<Helpers::Ploma::WexaRootContext> root =
            up->GetGameObject().GetComponent<Helpers::Ploma::WexaRootContext>();
        if (const Ptr<ViewModels::Element> thing = root ? Cast<ViewModels::Element>(root->GetDataContext()) : nullptr) {
            return {thing, &up->GetGameObject()};
        }
    }
    return {};
}

/// The text as the learner reads it: without its markup, and with its breaks and runs of spaces as one space.
std::string AsRead(std::string_view text) {
    std::string read;
    for (const char each : Kelvo::Markup::Strip(text)) {
        const bool isSpace = each == ' ' || each == '\n' || each == '\t';
        if (!isSpace) {
            read += each;
        } else if (!read.empty() && read.back() != ' ') {
            read += ' ';
        }
    }
    while (!read.empty() && read.back() == ' ') {
        read.pop_back();
    }
    return read;
}

/// The texts of a label's panel one after another, as the learner reads them.
float LetterSizeOfLabel(const Kelvo::UIPanel& panel) {
    const Kelvo::Camera& camera = *Kelvo::Camera::GetMain();
    float smallest = 0;
    for (const Ptr<Kelvo::UILabel>& label : panel.GetGameObject().GetComponentsInChildren<Kelvo::UILabel>()) {
        if (label->GetText().empty() || label->GetHeight() <= 0) {
            continue;
        }
        float low = std::numeric_limits<float>::max();
        float high = -low;
        for (const Kelvo::Vector3 corner : label->GetWorldCorners()) {
            const float y = camera.WorldToScreenPoint(corner).y;
            low = std::min(low, y);
            high = std::max(high, y);
        }
        // The box holds its lines, each as high as the font and its spacing: the font's share is the letters' size.
        const float size =
            (high - low) * static_cast<float>(label->GetFontSize()) / static_cast<float>(label->GetHeight());
        smallest = smallest > 0 ? std::min(smallest, size) : size;
    }
    return smallest;
}

/// How a label's card is turned before the main camera's eye: its card, or its widgets where it has none, turned
/// about the place that turns it to the eye.
LabelTurn TurnOfLabel(const Kelvo::UIPanel& panel) {
    std::vector<Ptr<Kelvo::UIWidget>> seen;
    for (const Ptr<Kelvo::UISprite>& card : panel.GetGameObject().GetComponentsInChildren<Kelvo::UISprite>()) {
        seen.emplace_back(card.Get());
    }
    if (seen.empty()) {
        seen = panel.GetGameObject().GetComponentsInChildren<Kelvo::UIWidget>();
    }
    Kelvo::Vector3 about = panel.GetTransform().GetPosition();
    for (Ptr<Kelvo::Transform> up = panel.GetTransform().GetParent(); up; up = up->GetParent()) {
        if (up->GetGameObject().GetName() == "ScreenScaling") {
            about = up->GetPosition();
            break;
        }
    }
    return TurnOf(seen, about, Kelvo::Camera::GetMain()->GetTransform().GetPosition());
}

std::string TextOfLabel(const Kelvo::UIPanel& panel) {
    std::string all;
    for (const Ptr<Kelvo::UILabel>& label : panel.GetGameObject().GetComponentsInChildren<Kelvo::UILabel>()) {
        all += ' ' + label->GetText();
    }
    return AsRead(all);
}

/// The name that a container's label gives it, where its list of what it holds has taken the place of that label: its
/// own tooltip, in the lab's language; none where its label is its own tooltip still, or it has none.
std::optional<std::string> NameOfAVesselListed(const ViewModels::Element& thing) {
    const auto vessel = Cast<ViewModels::Container>(thing);
    if (!vessel || vessel->IsNotificationTooltip()) {
        return std::nullopt;
    }
    const std::string name = AsRead(vessel->GetOriginalTooltip());
    if (name.empty() || AsRead(vessel->GetTooltip()) == name) {
        return std::nullopt;
    }
    return name;
}

} // namespace

std::vector<ThingDrawn> ThingsDrawnAround(const Kelvo::GameObject& thing) {
    return ThingsDrawnNear(thing, false, ElementsDrawn());
}

std::string SideOf(const Kelvo::Rect& label, const Kelvo::Rect& thing) {
    const float above = label.y - thing.Max().y;
    const float below = thing.y - label.Max().y;
    const float right = label.x - thing.Max().x;
    const float left = thing.x - label.Max().x;
    const float most = std::max({above, below, right, left});
    return most == above ? "above" : most == below ? "below" : most == right ? "right" : "left";
}

float GapBetween(const Kelvo::Rect& a, const Kelvo::Rect& b) {
    const float across = std::max({0.0f, a.x - b.Max().x, b.x - a.Max().x});
    const float up = std::max({0.0f, a.y - b.Max().y, b.y - a.Max().y});
    return std::hypot(across, up);
}

std::vector<std::string> WhyNotReadAsItsThings(const Kelvo::Rect& label, const std::string& id,
                                               const Kelvo::Rect& thing, const Kelvo::GameObject& object) {
    const Ptr<Helpers::Ploma::WexaRootContext> root = object.GetComponent<Helpers::Ploma::WexaRootContext>();
    const Ptr<ViewModels::Element> element = root ? Cast<ViewModels::Element>(root->GetDataContext()) : nullptr;
    return WhyNotReadAsItsThings(label, id, thing, ThingsDrawnAround(object), !element || IsAtRest(*element),
                                 !element || !IsHoldingOthers(object, *element));
}

namespace {

std::vector<std::string> WhyNotReadAsItsThings(const Kelvo::Rect& label, const std::string& id,
                                               const Kelvo::Rect& thing, const std::vector<ThingDrawn>& around,
                                               bool isAtRest, bool isLeanChecked) {
    const std::string where = "the label of " + id + " at " + label.ToString();
    std::vector<std::string> faults;
    const float own = GapBetween(label, thing);
    if (own > 0.1f * static_cast<float>(Kelvo::Screen::GetHeight())) {
        faults.push_back(where + " stands off the " + id + " at " + thing.ToString());
    }
    const auto isBeside = [](float from, float to, float thingFrom, float thingTo) {
        return std::min(to, thingTo) - std::max(from, thingFrom) >= 0.25f * std::min(to - from, thingTo - thingFrom);
    };
    if (!isBeside(label.x, label.Max().x, thing.x, thing.Max().x) &&
        !isBeside(label.y, label.Max().y, thing.y, thing.Max().y)) {
        faults.push_back(where + " hangs off a corner of the " + id + " at " + thing.ToString());
    }
    // It points at its thing from the middle of its edge toward it.
    const std::string side = SideOf(label, thing);
    const Kelvo::Vector2 middle = label.Center();
    const Kelvo::Vector2 anchor = side == "above"   ? Kelvo::Vector2{middle.x, label.y}
                                  : side == "below" ? Kelvo::Vector2{middle.x, label.Max().y}
                                  : side == "right" ? Kelvo::Vector2{label.x, middle.y}
                                                    : Kelvo::Vector2{label.Max().x, middle.y};
    const auto distance = [&](const Kelvo::Rect& box) { return GapBetween({anchor.x, anchor.y, 0, 0}, box); };
    // A label that reaches toward its thing by a corner alone, its middle far off, is read as standing off it.
    if (own <= 0.1f * static_cast<float>(Kelvo::Screen::GetHeight()) &&
        distance(thing) > 0.1f * static_cast<float>(Kelvo::Screen::GetHeight())) {
        faults.push_back(where + " points from " + anchor.ToString() + " at the " + id + " at " + thing.ToString() +
                         " from " + std::to_string(distance(thing)) + " px off");
    }
    // Straight out of the middle of that edge lies its thing: from beyond the thing's span it would point between the
    // thing and its neighbour, or at the neighbour, however near the thing's corner is. One over a part of its thing,
    // as over a bench, is read as the thing's it lies over. Amid a move or a pour the label keeps its side meanwhile.
    const bool isAcross = side == "above" || side == "below";
    const float along = isAcross ? anchor.x : anchor.y;
    const float from = isAcross ? thing.x : thing.y;
    const float to = isAcross ? thing.Max().x : thing.Max().y;
    if (isAtRest && !Overlap(label, thing) && (along < from - Slack || along > to + Slack)) {
        faults.push_back(where + " points from " + anchor.ToString() + " past the " + id + " at " + thing.ToString());
    }
    // At rest it leans over no neighbour: along its side of the thing, it reaches past one end of the thing no farther
    // than past the other but by a third of the thing's span, a sixth of its own or the gap that a label keeps, where
    // straight out of what it reaches past that end, toward the thing, another thing lies within a finger's breadth
    // beyond its own. A label over a bench is read by all that stands on it.
    const bool isAlong = isAcross;
    const float before = std::max(0.0f, from - (isAlong ? label.x : label.y));
    const float after = std::max(0.0f, (isAlong ? label.Max().x : label.Max().y) - to);
    const float height = static_cast<float>(Kelvo::Screen::GetHeight());
    if (isAtRest && isLeanChecked && !Overlap(label, thing) &&
        std::abs(before - after) >
            std::max({(to - from) / 3, (isAlong ? label.width : label.height) / 6, 0.015f * height}) + Slack) {
        const float overFrom = before > after ? (isAlong ? label.x : label.y) : to;
        const float overTo = before > after ? from : (isAlong ? label.Max().x : label.Max().y);
        for (const ThingDrawn& other : around) {
            const Kelvo::Rect& box = other.Drawn;
            const float otherFrom = isAlong ? box.x : box.y;
            const float otherTo = isAlong ? box.Max().x : box.Max().y;
            const bool isToward = side == "above"   ? box.Max().y <= label.y + Slack
                                  : side == "below" ? box.y >= label.Max().y - Slack
                                  : side == "right" ? box.Max().x <= label.x + Slack
                                                    : box.x >= label.Max().x - Slack;
            const bool isAroundIt = box.x <= thing.x + Slack && box.y <= thing.y + Slack &&
                                    box.Max().x >= thing.Max().x - Slack && box.Max().y >= thing.Max().y - Slack;
            if (isToward && !isAroundIt && std::min(overTo, otherTo) - std::max(overFrom, otherFrom) > Slack &&
                GapBetween(label, box) <= own + 0.1f * height) {
                faults.push_back(where + " leans " + std::to_string(before > after ? before - after : after - before) +
                                 " px farther past one end of the " + id + " at " + thing.ToString() +
                                 " than the other, over the " + other.Id + " at " + box.ToString());
            }
        }
    }
    for (const ThingDrawn& other : around) {
        if (distance(other.Drawn) + Slack < distance(thing)) {
            faults.push_back(where + " points from " + anchor.ToString() + " at the " + other.Id + " at " +
                             other.Drawn.ToString() + ", " + std::to_string(distance(other.Drawn)) +
                             " px off, rather than at the " + id + " at " + thing.ToString() + ", " +
                             std::to_string(distance(thing)) + " px off");
        }
    }
    return faults;
}

} // namespace

std::vector<Kelvo::Rect> ShownLabelRects(const std::string& templateId) {
    std::vector<Kelvo::Rect> shown;
    for (const Ptr<Kelvo::UIPanel>& panel : ShownLabelPanels(templateId)) {
        shown.push_back(DrawnRectOfLabel(*panel));
    }
    return shown;
}

LabelTurn TurnOf(const std::vector<Ptr<Kelvo::UIWidget>>& widgets, Kelvo::Vector3 about, Kelvo::Vector3 eye) {
    LabelTurn turn;
    const Kelvo::Vector3 toTheEye = (eye - about).Normalized();
    for (const Ptr<Kelvo::UIWidget>& widget : widgets) {
        // From the foot's left round by the head; one grown to nothing has no face yet.
        const std::array<Kelvo::Vector3, 4> at = widget->GetWorldCorners();
        const Kelvo::Vector3 across = at[3] - at[0];
        const Kelvo::Vector3 up = at[1] - at[0];
        const Kelvo::Vector3 back = Kelvo::Vector3::Cross(across, up);
        if (back.Magnitude() <= 1e-12f) {
            continue;
        }
        // A card is read from its front: the camera looks along the way its back faces.
        const Kelvo::Vector3 face = -back.Normalized();
        turn.FromTheEye = std::max(turn.FromTheEye, Kelvo::Vector3::Angle(face, toTheEye));
        // Upright, it rises along the world's up as far as it faces the eye sideways.
        const Kelvo::Vector3 upright = Kelvo::Vector3::Up - face * Kelvo::Vector3::Dot(Kelvo::Vector3::Up, face);
        if (upright.Magnitude() > 1e-3f) {
            turn.OffLevel = std::max(turn.OffLevel, Kelvo::Vector3::Angle(up, upright));
        }
    }
    return turn;
}

std::vector<LabelShown> ShownLabelsWithTheirThings() {
    std::vector<LabelShown> shown;
    for (const Ptr<Kelvo::UIPanel>& panel : ShownLabelPanels("")) {
        const auto [thing, object] = ThingOfLabel(*panel);
        shown.push_back({DrawnRectOfLabel(*panel), thing, object, TextOfLabel(*panel),
                         panel->GetTransform().GetLocalScale().x >= 0.999f, LetterSizeOfLabel(*panel),
                         TurnOfLabel(*panel)});
    }
    return shown;
}

std::vector<Kelvo::Rect> TheOverlaysButtons() {
    std::vector<Kelvo::Rect> buttons;
    const Kelvo::Camera& player = *Kelvo::Camera::GetMain();
    for (const Ptr<Kelvo::Collider>& collider : Kelvo::FindObjectsOfType<Kelvo::Collider>()) {
        const int layer = collider->GetGameObject().GetLayer();
        const Ptr<Kelvo::UICamera> events = Kelvo::UICamera::FindCameraForLayer(layer);
        const Ptr<Kelvo::Camera> camera = events ? events->GetCamera() : nullptr;
        if (!collider->IsActiveAndEnabled() || !camera || camera.Get() == &player) {
            continue;
        }
        Kelvo::Vector2 low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
        Kelvo::Vector2 high = -low;
        bool isDrawn = false;
        for (const Ptr<Kelvo::UIWidget>& widget :
             collider->GetGameObject().GetComponentsInChildren<Kelvo::UIWidget>()) {
            isDrawn = true;
            for (const Kelvo::Vector3 corner : widget->GetWorldCorners()) {
                const Kelvo::Vector3 pixel = camera->WorldToScreenPoint(corner);
                low = Kelvo::Vector2::Min(low, pixel.XY());
                high = Kelvo::Vector2::Max(high, pixel.XY());
            }
        }
        if (isDrawn) {
            buttons.push_back(Kelvo::Rect::FromMinMax(low, high));
        }
    }
    return buttons;
}

std::vector<Kelvo::Rect> TheOverlaysPanels() {
    std::vector<Kelvo::Rect> panels;
    const Kelvo::Camera& player = *Kelvo::Camera::GetMain();
    for (const Ptr<Kelvo::UIWidget>& widget : Kelvo::FindObjectsOfType<Kelvo::UIWidget>()) {
        const Ptr<Kelvo::UICamera> events = Kelvo::UICamera::FindCameraForLayer(widget->GetGameObject().GetLayer());
        const Ptr<Kelvo::Camera> camera = events ? events->GetCamera() : nullptr;
        const Ptr<Kelvo::UILabel> text = Cast<Kelvo::UILabel>(widget);
        // What draws: a card, a picture or a text that says something, and is not faded out.
        const bool draws =
            Cast<Kelvo::UISprite>(widget) || Cast<Kelvo::UITexture>(widget) || (text && !text->GetText().empty());
        const Ptr<Kelvo::UIPanel> panel = widget->GetPanel();
        if (!draws || !widget->IsEnabled() || !camera || camera.Get() == &player ||
            widget->GetAlpha() * (panel ? panel->GetFinalAlpha() : 1) < 0.05f) {
            continue;
        }
        Kelvo::Vector2 low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
        Kelvo::Vector2 high = -low;
        for (const Kelvo::Vector3 corner : widget->GetWorldCorners()) {
            const Kelvo::Vector3 pixel = camera->WorldToScreenPoint(corner);
            low = Kelvo::Vector2::Min(low, pixel.XY());
            high = Kelvo::Vector2::Max(high, pixel.XY());
        }
        panels.push_back(Kelvo::Rect::FromMinMax(low, high));
    }
    return panels;
}

std::vector<std::string> WhatALabelCovers(const Kelvo::Rect& label, const std::string& id,
                                          const Kelvo::GameObject& object) {
    return WhatALabelCovers(label, id, ThingsDrawnNear(object, true, ElementsDrawn()), TheOverlaysButtons(),
                            TheOverlaysPanels());
}

namespace {

std::vector<std::string> WhatALabelCovers(const Kelvo::Rect& label, const std::string& id,
                                          const std::vector<ThingDrawn>& things,
                                          const std::vector<Kelvo::Rect>& buttons,
                                          const std::vector<Kelvo::Rect>& panels) {
    const std::string where = "the label of " + id + " at " + label.ToString();
    // Within half a pixel, two boxes touch rather than overlap.
    const Kelvo::Rect inner{label.x + 0.5f, label.y + 0.5f, label.width - 1, label.height - 1};
    std::vector<std::string> faults;
    for (const ThingDrawn& other : things) {
        if (Overlap(inner, other.Drawn)) {
            faults.push_back(where + " covers the " + other.Id + " drawn at " + other.Drawn.ToString());
        }
    }
    for (const Kelvo::Rect& button : buttons) {
        if (Overlap(inner, button)) {
            faults.push_back(where + " covers a button of the overlay at " + button.ToString());
        }
    }
    // The overlay is drawn over the scene: a label under its card is partly hidden, and what it hides misleads.
    for (const Kelvo::Rect& panel : panels) {
        if (Overlap(inner, panel)) {
            faults.push_back(where + " lies under the overlay's panel at " + panel.ToString());
        }
    }
    return faults;
}

} // namespace

std::vector<Ptr<ViewModels::Element>> ThingsStandingOn(const Kelvo::GameObject& bench) {
    std::vector<Ptr<ViewModels::Element>> things;
    for (const Ptr<Helpers::Ploma::WexaRootContext>& root :
         Kelvo::FindObjectsOfType<Helpers::Ploma::WexaRootContext>()) {
        const Ptr<ViewModels::Element> element = Cast<ViewModels::Element>(root->GetDataContext());
        const Kelvo::GameObject& object = root->GetGameObject();
        if (element && &object != &bench && object.IsActiveInHierarchy() &&
            object.GetTransform().IsChildOf(bench.GetTransform()) && element->IsVisibleInHierarchy()) {
            things.push_back(element);
        }
    }
    return things;
}

int RestOnEachThingWatching(const Kelvo::GameObject& bench, EveryLabelAtEveryFrame& watch, const std::string& where,
                            const std::function<Kelvo::Vector3(const ViewModels::Element&)>& middleOf) {
    const float width = static_cast<float>(Kelvo::Screen::GetWidth());
    const float height = static_cast<float>(Kelvo::Screen::GetHeight());
    const Kelvo::Vector2 away{2, height / 2};
    Kelvo::InputFeed::MoveMouse(away);
    SceneTest::RunSeconds(0.6);
    int rested = 0;
    for (const Ptr<ViewModels::Element>& thing : ThingsStandingOn(bench)) {
        const Kelvo::Vector3 middle = middleOf(*thing);
        if (!thing->IsClickEnabled() || middle.z <= 0 || middle.x < 0 || middle.y < 0 || middle.x > width ||
            middle.y > height) {
            continue;
        }
        ++rested;
        watch.Watch(Format("{0}: the pointer comes to rest on the {1}", where, thing->GetId()));
        Kelvo::InputFeed::MoveMouse(middle.XY());
        SceneTest::RunSeconds(1.2);
        CapturePicture(Format("at-rest-{0}-{1}", where, thing->GetId()));
        watch.Watch(Format("{0}: the pointer leaves the {1}", where, thing->GetId()));
        Kelvo::InputFeed::MoveMouse(away);
        SceneTest::RunSeconds(0.6);
    }
    watch.Watch("");
    return rested;
}

EveryLabelAtEveryFrame::EveryLabelAtEveryFrame() : _look(Owner(), [this] { Look(); }) {
    Kelvo::Loop::Subscribe(Kelvo::Loop::Phase::EndOfFrame, _look);
}

EveryLabelAtEveryFrame::~EveryLabelAtEveryFrame() {
    Kelvo::Loop::Unsubscribe(Kelvo::Loop::Phase::EndOfFrame, _look);
}

void EveryLabelAtEveryFrame::FollowTheHovers() {
    std::vector<Ptr<ViewModels::Element>> up;
    const auto add = [&](const Ptr<ViewModels::Element>& thing) {
        if (thing && std::ranges::find(up, thing) == up.end()) {
            up.push_back(thing);
        }
    };
    for (const Ptr<Kelvo::UIPanel>& panel : ShownLabelPanels("", true)) {
        add(ThingOfLabel(*panel).first);
    }
    for (const Ptr<Helpers::Ploma::WexaRootContext>& root :
         Kelvo::FindObjectsOfType<Helpers::Ploma::WexaRootContext>()) {
        const Ptr<ViewModels::Element> element = Cast<ViewModels::Element>(root->GetDataContext());
        if (element && element->IsTooltipShown()) {
            add(element);
        }
    }
    // A label that is down has no hover left to follow.
    std::erase_if(_hovers, [&](const Hover& hover) {
        const Ptr<ViewModels::Element> thing = hover.Thing.Get();
        return !thing || std::ranges::find(up, thing) == up.end();
    });
    for (const Ptr<ViewModels::Element>& thing : up) {
        auto found = std::ranges::find_if(_hovers, [&](const Hover& hover) { return hover.Thing.Get() == thing; });
        if (found == _hovers.end()) {
            found = _hovers.insert(_hovers.end(), Hover{thing});
        }
        Hover& hover = *found;
        if (!IsCarried(*thing)) {
            hover = Hover{thing, true};
            continue;
        }
        if (std::exchange(hover.WasUpOutsideAHand, false)) {
            hover.IsRiding = true;
            hover.HasEnded = false;
        }
        if (hover.IsRiding && !thing->IsTooltipShown()) {
            hover.HasEnded = true;
        } else if (hover.IsRiding && hover.HasEnded) {
            // Hovered afresh, by the pointer or the keys.
            hover.IsRiding = false;
        }
    }
}

bool EveryLabelAtEveryFrame::IsRiding(const ViewModels::Element& thing) const {
    return std::ranges::any_of(_hovers,
                               [&](const Hover& hover) { return hover.Thing.Get() == &thing && hover.IsRiding; });
}

void EveryLabelAtEveryFrame::Look() {
    FollowTheHovers();
    if (_moment.empty()) {
        return;
    }
    constexpr size_t MostKept = 12;
    const float width = static_cast<float>(Kelvo::Screen::GetWidth());
    const float height = static_cast<float>(Kelvo::Screen::GetHeight());
    const std::vector<LabelShown> labels = ShownLabelsWithTheirThings();
    if (labels.empty()) {
        return;
    }
    // The labels of one frame stand among the same things, buttons and panels, each drawn where it is in this frame.
    OutlinesDrawn outlines;
    const std::vector<ElementDrawn> all = ElementsDrawn(outlines);
    const std::vector<Kelvo::Rect> buttons = TheOverlaysButtons();
    const std::vector<Kelvo::Rect> panels = TheOverlaysPanels();
    const std::vector<ArrowDrawn> arrows = HintArrowsDrawn();
    // What the window system draws of the resting pointer, where it draws it: a cursor's tip around its point.
    constexpr float Cursor = 12;
    const bool isTheKeysSay = Kelvo::UICamera::GetCurrentScheme() == Kelvo::ControlScheme::Controller &&
                              Kelvo::Input::HasMousePosition() && IsThePointerDrawn();
    const Kelvo::Vector2 at = Kelvo::Input::GetMousePosition();
    const Kelvo::Rect pointer{at.x - Cursor, at.y - Cursor, 2 * Cursor, 2 * Cursor};
    for (const LabelShown& label : labels) {
        ++_looked;
        if (!label.Thing) {
            continue;
        }
        const std::string id = label.Thing->GetId();
        std::vector<std::string> why;
        // The label of the hover that took the thing would ride into the hand, and fade over the bench it was taken
        // from. A message that content sends to it is read, and while a vessel pours, the one poured into shows what it
        // takes.
        if (IsRiding(*label.Thing) && !label.Thing->IsNotificationTooltip() && !IsAmidAPour(*label.Thing)) {
            why.push_back("the label of " + id + " at " + label.Drawn.ToString() +
                          ", up since before a hand took it, shows while a hand carries it");
        }
        // A list of what a vessel holds takes the place of its name: without the name, in a sentence or on a line of
        // its own, it reads as that of whatever the learner's eye falls on beside it.
        if (const std::optional<std::string> name = NameOfAVesselListed(*label.Thing);
            name && Kit::Text::ToLower(label.Text).find(Kit::Text::ToLower(*name)) == std::string::npos) {
            why.push_back("the label of " + id + " at " + label.Drawn.ToString() + " says \"" + label.Text +
                          "\" without its name, \"" + *name + "\"");
        }
        std::vector<std::string> covered =
            WhatALabelCovers(label.Drawn, id, ThingsDrawnNear(*label.Object, true, all), buttons, panels);
        why.insert(why.end(), covered.begin(), covered.end());
        // While the keys choose, the pointer rests where the learner left it, drawn over all: a label under it has its
        // text hidden, and reads as the pointer's choice.
        if (isTheKeysSay && Overlap(label.Drawn, pointer)) {
            why.push_back("the label of " + id + " at " + label.Drawn.ToString() +
                          " lies under the resting pointer at " + pointer.Center().ToString());
        }
        // A guide arrow under another thing's label leads the eye to nothing, and the label reads as what it points
        // at; its own target's label names what it points at.
        for (const ArrowDrawn& arrow : arrows) {
            const bool isItsTarget =
                arrow.Target && (arrow.Target.Get() == label.Object.Get() ||
                                 arrow.Target->GetTransform().IsChildOf(label.Object->GetTransform()) ||
                                 label.Object->GetTransform().IsChildOf(arrow.Target->GetTransform()));
            if (!isItsTarget && Overlap(label.Drawn, arrow.Drawn)) {
                why.push_back("the label of " + id + " at " + label.Drawn.ToString() + " covers the guide arrow at " +
                              arrow.Drawn.ToString());
            }
        }
        // Two labels drawn over each other read as one, and neither names its thing.
        for (const LabelShown& other : labels) {
            if (&other != &label && other.Thing && other.Thing != label.Thing && Overlap(label.Drawn, other.Drawn)) {
                why.push_back("the label of " + id + " at " + label.Drawn.ToString() + " lies over that of " +
                              other.Thing->GetId() + " at " + other.Drawn.ToString());
            }
        }
        // It faces the eye, and its text is upright and level: one turned away is drawn narrow or from behind, its
        // text mirrored, and one rolled off level reads askew. It is turned where it is placed, for the eye as it is
        // then: while it grows in from its thing and glides to its place, and as the eye moves a little after, it
        // stands a few degrees off.
        constexpr float MostTurn = 5;
        constexpr float MostRoll = 1;
        if (label.Turn.FromTheEye > MostTurn || label.Turn.OffLevel > MostRoll) {
            why.push_back(Format("the label of {0} at {1} is turned {2:F1} degrees from the eye and rolled {3:F1} off "
                                 "level",
                                 id, label.Drawn.ToString(), label.Turn.FromTheEye, label.Turn.OffLevel));
        }
        // Within half a pixel of the edge, none of it is cut off.
        constexpr float Pixel = 0.5f;
        if (label.Drawn.x < -Pixel || label.Drawn.y < -Pixel || label.Drawn.Max().x > width + Pixel ||
            label.Drawn.Max().y > height + Pixel) {
            why.push_back("the label of " + id + " at " + label.Drawn.ToString() + " is cut off");
        }
        // A thing that others stand on, as a bench, is read with all that stands on it: a label names it by any of
        // them.
        const bool isHoldingOthers = IsHoldingOthers(*label.Object, *label.Thing);
        if (const std::optional<Kelvo::Rect> drawn =
                isHoldingOthers ? DrawnRectOf(*label.Object, outlines) : DrawnRectAsSeen(*label.Object, outlines)) {
            // Read beside what the learner sees of it: the part of it in the picture, where the edge cuts it.
            const Kelvo::Rect seen = Kelvo::Rect::FromMinMax(Kelvo::Vector2::Max(drawn->Min(), Kelvo::Vector2::Zero),
                                                             Kelvo::Vector2::Min(drawn->Max(), {width, height}));
            const Kelvo::Rect thing = seen.width > 0 && seen.height > 0 ? seen : *drawn;
            // A thing drawn over a quarter of the picture is named by the part of it that the pointer rests on, and a
            // label that grows in or shrinks away is read by the point that it grows out of.
            const bool isLarge = thing.width * thing.height > width * height / 4;
            const std::vector<std::string> reading =
                WhyNotReadAsItsThings(label.Drawn, id, thing, ThingsDrawnNear(*label.Object, false, all),
                                      IsAtRest(*label.Thing), !isHoldingOthers && !isLarge && label.IsGrownWhole);
            why.insert(why.end(), reading.begin(), reading.end());
            // Nor over what its thing stands on, where a free place is left: the foot of a stand, the edge of a tile.
            const Kelvo::Rect inner{label.Drawn.x + 0.5f, label.Drawn.y + 0.5f, label.Drawn.width - 1,
                                    label.Drawn.height - 1};
            for (const ThingDrawn& piece : PiecesDrawnUnder(*label.Object, *drawn)) {
                if (Overlap(inner, piece.Drawn)) {
                    why.push_back("the label of " + id + " at " + label.Drawn.ToString() + " covers " + piece.Id +
                                  " drawn at " + piece.Drawn.ToString());
                }
            }
        }
        for (const std::string& fault : why) {
            if (_faults.size() < MostKept) {
                // Named for the test, which holds the size of its window.
                std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
                std::ranges::replace(test, '/', '-');
                CapturePicture(Format("every-frame-{0}-{1}", test, _faults.size()));
                _faults.push_back(_moment + ", frame " + std::to_string(Kelvo::Time::GetFrameCount()) + ": " + fault);
            }
        }
    }
}

} // namespace Testing
