#include "support/LabelReading.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/render/components/Camera.h"
#include "platform/render/components/Renderer.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/system/Screen.h"
#include "platform/widgets/core/UIPanel.h"
#include "platform/widgets/core/UIWidget.h"
#include "platform/widgets/graphics/UISprite.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/placeholders/Hand.h"
#include "views/gui/bindings/WexaDataContext.h"

namespace Testing {

using namespace Zemra::Zarar;

namespace {

/// Within a pixel and a half of one another, two gaps are read as one: a label between two things as near is read as
/// the one it points at.
constexpr float Slack = 1.5f;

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

std::optional<Kelvo::Rect> DrawnRectOf(const Kelvo::GameObject& object) {
    const Kelvo::Camera& camera = *Kelvo::Camera::GetMain();
    std::optional<Kelvo::Rect> drawn;
    for (const Ptr<Kelvo::Renderer>& renderer : object.GetComponentsInChildren<Kelvo::Renderer>()) {
        if (!renderer->IsEnabled() || !renderer->GetGameObject().IsActiveInHierarchy()) {
            continue;
        }
        std::vector<Kelvo::Vector3> outline;
        renderer->AddOutline(outline);
        for (const Kelvo::Vector3 point : outline) {
            const Kelvo::Vector3 pixel = camera.WorldToScreenPoint(point);
            if (pixel.z <= camera.NearClipPlane) {
                return std::nullopt;
            }
            drawn = drawn ? Kelvo::Rect::FromMinMax(Kelvo::Vector2::Min(drawn->Min(), pixel.XY()),
                                                    Kelvo::Vector2::Max(drawn->Max(), pixel.XY()))
                          : Kelvo::Rect{pixel.x, pixel.y, 0, 0};
        }
    }
    return drawn;
}

std::vector<ThingDrawn> ThingsDrawnAround(const Kelvo::GameObject& thing) {
    const Kelvo::Transform& own = thing.GetTransform();
    const Kelvo::Rect screen{0, 0, static_cast<float>(Kelvo::Screen::GetWidth()),
                             static_cast<float>(Kelvo::Screen::GetHeight())};
    std::vector<ThingDrawn> things;
    for (const Ptr<Helpers::Ploma::WexaRootContext>& root :
         Kelvo::FindObjectsOfType<Helpers::Ploma::WexaRootContext>()) {
        const Ptr<ViewModels::Element> element = Cast<ViewModels::Element>(root->GetDataContext());
        const Kelvo::GameObject& object = root->GetGameObject();
        if (!element || !object.IsActiveInHierarchy() || !element->IsVisibleInHierarchy() ||
            Cast<ViewModels::Hand>(element) || IsCarried(*element) || object.GetTransform().IsChildOf(own) ||
            own.IsChildOf(object.GetTransform())) {
            continue;
        }
        const std::optional<Kelvo::Rect> drawn = DrawnRectOf(object);
        if (drawn && drawn->width > 0 && drawn->height > 0 && Overlap(*drawn, screen) &&
            drawn->width * drawn->height < screen.width * screen.height / 4) {
            things.push_back({element->GetId(), *drawn});
        }
    }
    return things;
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
    for (const ThingDrawn& other : ThingsDrawnAround(object)) {
        if (distance(other.Drawn) + Slack < distance(thing)) {
            faults.push_back(where + " points from " + anchor.ToString() + " at the " + other.Id + " at " +
                             other.Drawn.ToString() + ", " + std::to_string(distance(other.Drawn)) +
                             " px off, rather than at the " + id + " at " + thing.ToString() + ", " +
                             std::to_string(distance(thing)) + " px off");
        }
    }
    return faults;
}

std::vector<Kelvo::Rect> ShownLabelRects(const std::string& templateId) {
    const Kelvo::Camera& camera = *Kelvo::Camera::GetMain();
    std::vector<Kelvo::Rect> shown;
    for (const Ptr<Kelvo::UIPanel>& panel : Kelvo::FindObjectsOfType<Kelvo::UIPanel>()) {
        if (!panel->GetGameObject().IsActiveInHierarchy() || panel->GetAlpha() <= 0.1f ||
            panel->GetGameObject().GetName().find(templateId + "_GUID_") == std::string::npos) {
            continue;
        }
        Kelvo::Vector2 low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
        Kelvo::Vector2 high = -low;
        // The card that the learner sees, where it has one: the box of its label keeps the width that it wraps at.
        std::vector<Ptr<Kelvo::UIWidget>> seen;
        for (const Ptr<Kelvo::UISprite>& card : panel->GetGameObject().GetComponentsInChildren<Kelvo::UISprite>()) {
            seen.emplace_back(card.Get());
        }
        if (seen.empty()) {
            seen = panel->GetGameObject().GetComponentsInChildren<Kelvo::UIWidget>();
        }
        for (const Ptr<Kelvo::UIWidget>& widget : seen) {
            for (const Kelvo::Vector3 corner : widget->GetWorldCorners()) {
                const Kelvo::Vector3 pixel = camera.WorldToScreenPoint(corner);
                low = Kelvo::Vector2::Min(low, pixel.XY());
                high = Kelvo::Vector2::Max(high, pixel.XY());
            }
        }
        shown.push_back(Kelvo::Rect::FromMinMax(low, high));
    }
    return shown;
}

} // namespace Testing
