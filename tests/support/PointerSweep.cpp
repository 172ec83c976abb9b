#include "support/PointerSweep.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/Renderer.h"
#include "platform/render/pipeline/Graphics.h"
#include "platform/scene/Loop.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/system/Screen.h"
#include "platform/widgets/core/UIPanel.h"
#include "platform/widgets/events/UICamera.h"
#include "support/PictureDifference.h"
#include "support/SceneTest.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/placeholders/Placeholder.h"
#include "views/gui/bindings/WexaDataContext.h"

using namespace Zemra::Zarar;

namespace Testing {
namespace {

/// Still pictures part nowhere but where something was put out, so a small difference is enough: a clear glass over
/// the bench changes its pixels by little.
constexpr int StillThreshold = 6;

bool IsPartOf(const ViewModels::Element& part, const ViewModels::Element& whole) {
    for (Ptr<ViewModels::Element> up = part.GetParent<ViewModels::Element>(); up;
         up = up->GetParent<ViewModels::Element>()) {
        if (up.Get() == &whole) {
            return true;
        }
    }
    return false;
}

/// What a thing draws itself, and not the things that it holds, which draw as their own.
template <typename Drawer>
std::vector<Ptr<Drawer>> OwnOf(Kelvo::GameObject& object, const Helpers::Ploma::WexaRootContext& root) {
    std::vector<Ptr<Drawer>> own;
    for (const Ptr<Drawer>& drawer : object.GetComponentsInChildren<Drawer>()) {
        if (drawer->IsActiveAndEnabled() &&
            drawer->template GetComponentInParent<Helpers::Ploma::WexaRootContext>().Get() == &root) {
            own.push_back(drawer);
        }
    }
    return own;
}

/// A thing as the eye takes it in: whole from its left edge to its right along each row of the picture. Through a clear
/// glass the learner sees what stands behind it, and points at the glass all the same; a glow in front of it may hide
/// it where it is drawn.
std::vector<bool> FilledAcross(std::vector<bool> pixels, int width) {
    for (size_t row = 0; row + width <= pixels.size(); row += width) {
        const auto begin = pixels.begin() + static_cast<std::ptrdiff_t>(row);
        const auto end = begin + width;
        const auto first = std::find(begin, end, true);
        if (first == end) {
            continue;
        }
        const auto last = std::find(std::make_reverse_iterator(end), std::make_reverse_iterator(first), true).base();
        std::fill(first, last, true);
    }
    return pixels;
}

} // namespace

Kelvo::Image DrawStill() {
    Kelvo::Loop::RunFrame(0);
    return Kelvo::Graphics::CaptureScreen().value();
}

std::vector<bool> WhereDrawn(const std::vector<Ptr<Kelvo::Renderer>>& renderers,
                             const std::vector<Ptr<Kelvo::UIPanel>>& panels) {
    std::vector<Kelvo::ShadowCastingMode> shadows;
    for (const Ptr<Kelvo::Renderer>& renderer : renderers) {
        shadows.push_back(std::exchange(renderer->ShadowCasting, Kelvo::ShadowCastingMode::Off));
    }
    const Kelvo::Image with = DrawStill();
    for (const Ptr<Kelvo::Renderer>& renderer : renderers) {
        renderer->SetEnabled(false);
    }
    std::vector<float> alphas;
    for (const Ptr<Kelvo::UIPanel>& panel : panels) {
        alphas.push_back(panel->GetAlpha());
        panel->SetAlpha(0);
    }
    const Kelvo::Image without = DrawStill();
    for (size_t index = 0; index < renderers.size(); ++index) {
        renderers[index]->SetEnabled(true);
        renderers[index]->ShadowCasting = shadows[index];
    }
    for (size_t index = 0; index < panels.size(); ++index) {
        panels[index]->SetAlpha(alphas[index]);
    }
    return PixelsWherePicturesDiffer(with, without, StillThreshold);
}

std::vector<DrawnThing> ThingsDrawnOn(const Kelvo::GameObject& bench) {
    // The bench as it stands, without the label of a thing under the pointer: a label is no part of what it names.
    LeadThePointerAway();
    std::vector<DrawnThing> things;
    for (const Ptr<Helpers::Ploma::WexaRootContext>& root :
         Kelvo::FindObjectsOfType<Helpers::Ploma::WexaRootContext>()) {
        const Ptr<ViewModels::Element> element = Cast<ViewModels::Element>(root->GetDataContext());
        Kelvo::GameObject& object = root->GetGameObject();
        if (!element || &object == &bench || !object.IsActiveInHierarchy() ||
            !object.GetTransform().IsChildOf(bench.GetTransform())) {
            continue;
        }
        // A hidden place is found nowhere.
        const Ptr<ViewModels::Placeholder> place = Cast<ViewModels::Placeholder>(element);
        const bool isBarePlace = place && element->IsVisibleInHierarchy() && !place->GetCurrentElement() &&
                                 !object.GetTransform().Find("Mesh");
        things.push_back(
            {.Element = element,
             .Object = &object,
             .Pixels = WhereDrawn(OwnOf<Kelvo::Renderer>(object, *root), OwnOf<Kelvo::UIPanel>(object, *root)),
             .IsFoundOnlyWhereDrawn = !isBarePlace,
             .IsClickable = !isBarePlace && element->IsVisibleInHierarchy() && element->IsClickEnabled()});
    }
    std::vector<std::vector<bool>> withParts;
    for (const DrawnThing& thing : things) {
        std::vector<bool> pixels = thing.Pixels;
        for (const DrawnThing& part : things) {
            if (IsPartOf(*part.Element, *thing.Element)) {
                for (size_t at = 0; at < pixels.size(); ++at) {
                    pixels[at] = pixels[at] || part.Pixels[at];
                }
            }
        }
        withParts.push_back(std::move(pixels));
    }
    for (size_t index = 0; index < things.size(); ++index) {
        things[index].Seen = withParts[index];
        things[index].Pixels = FilledAcross(std::move(withParts[index]), Kelvo::Screen::GetWidth());
    }
    return things;
}

void LeadThePointerAway() {
    // Beside the window, where no camera casts a ray: within it, a thing may stand at any edge in some shape of window.
    Kelvo::InputFeed::MoveMouse({-8, static_cast<float>(Kelvo::Screen::GetHeight()) / 2});
    SceneTest::RunSeconds(0.5);
}

int FingersSlack() {
    return std::max(3, Kelvo::Screen::GetHeight() / 100);
}

Strays SweepThePointer(const std::vector<DrawnThing>& things, const std::vector<bool>& furniture, int& found,
                       int slack) {
    const int width = Kelvo::Screen::GetWidth();
    const int height = Kelvo::Screen::GetHeight();
    const auto isDrawnAt = [&](const std::vector<bool>& pixels, int x, int y) {
        return x >= 0 && y >= 0 && x < width && y < height && pixels[static_cast<size_t>(y) * width + x];
    };
    const auto isDrawnNear = [&](const std::vector<bool>& pixels, int x, int y) {
        for (int dy = -slack; dy <= slack; ++dy) {
            for (int dx = -slack; dx <= slack; ++dx) {
                if (isDrawnAt(pixels, x + dx, y + dy)) {
                    return true;
                }
            }
        }
        return false;
    };
    // Seen at the point and all about it, so not at the outline, where a clear glass seen edge-on tints too little.
    const auto isSeenAllAround = [&](const std::vector<bool>& pixels, int x, int y) {
        for (int dy = -EdgeSlack; dy <= EdgeSlack; ++dy) {
            for (int dx = -EdgeSlack; dx <= EdgeSlack; ++dx) {
                if (!isDrawnAt(pixels, x + dx, y + dy)) {
                    return false;
                }
            }
        }
        return true;
    };
    const auto areOne = [](const DrawnThing& a, const DrawnThing& b) {
        return a.Element.Get() == b.Element.Get() || IsPartOf(*a.Element, *b.Element) ||
               IsPartOf(*b.Element, *a.Element);
    };
    Strays strays;
    const auto note = [&](const std::string& what, int x, int y) {
        auto& [count, first] = strays[what];
        if (count++ == 0) {
            first = Format("{0}, {1}", x, y);
        }
    };
    // Why a thing found at a point where it is not drawn should not be found there; empty where it may be.
    const auto whyStray = [&](const DrawnThing& thing, int x, int y, const Kelvo::Ray& ray) {
        std::string there = thing.IsFoundOnlyWhereDrawn ? "where nothing of it is drawn" : "";
        for (const Ptr<Kelvo::Collider>& collider : thing.Object->GetComponents<Kelvo::Collider>()) {
            if (!furniture.empty() && isDrawnAt(furniture, x, y) && collider->IsEnabled() && collider->Raycast(ray)) {
                there = "over a rack or stand of the bench";
            }
        }
        for (const DrawnThing& other : things) {
            if (!areOne(thing, other) && isDrawnAt(other.Pixels, x, y)) {
                there = "over " + other.Element->GetId();
            }
        }
        return there;
    };
    found = 0;
    const int step = std::max(6, height / 60);
    for (int y = step / 2; y < height; y += step) {
        for (int x = step / 2; x < width; x += step) {
            const Kelvo::Vector2 point{static_cast<float>(x), static_cast<float>(y)};
            Kelvo::InputFeed::MoveMouse(point);
            SceneTest::RunFrames(2);
            std::vector<const DrawnThing*> under;
            for (const DrawnThing& thing : things) {
                if (!thing.Element->IsMouseOver()) {
                    continue;
                }
                ++found;
                under.push_back(&thing);
                if (isDrawnNear(thing.Pixels, x, y)) {
                    continue;
                }
                const std::string there = whyStray(thing, x, y, Kelvo::Camera::GetMain()->ScreenPointToRay(point));
                if (!there.empty()) {
                    note("finds the " + thing.Element->GetId() + " " + there, x, y);
                }
            }
            // A thing seen here, in from its outline, is found, or a part of it, or what it is part of, or a thing seen
            // here too, in front of it.
            for (const DrawnThing& thing : things) {
                if (!thing.IsClickable || !isSeenAllAround(thing.Seen, x, y) ||
                    std::ranges::any_of(under, [&](const DrawnThing* other) {
                        return areOne(*other, thing) || isDrawnAt(other->Seen, x, y);
                    })) {
                    continue;
                }
                const Ptr<Kelvo::GameObject> met = Kelvo::UICamera::GetHoveredObject();
                note("misses the " + thing.Element->GetId() + " where it is drawn" +
                         (met ? ", meeting the " + met->GetName() : ""),
                     x, y);
            }
        }
    }
    LeadThePointerAway();
    return strays;
}

} // namespace Testing
