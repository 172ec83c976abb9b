/*
 * Helps widget bindings read their paths and find their data context, and switches drawing and
 * clicking for trees of widgets. A path splits into a depth, which FindRootContext takes to climb
 * the parents, and a clean remainder. The visibility and collider functions recurse through
 * children and reach colliders through a ColliderEnabler, which they add where it is absent. Views
 * nested in the tree, marked by a ViewableHolder, stop the visibility walk but not the collider
 * walk.
 */
#include "views/gui/bindings/WexaUtils.h"

#include "foundation/logging/DebugHelper.h"
#include "platform/physics/Collider.h"
#include "platform/render/components/Renderer.h"
#include "platform/widgets/core/UIPanel.h"
#include "platform/widgets/core/UIWidget.h"
#include "platform/widgets/core/WidgetLocalization.h"
#include "platform/widgets/layout/UIScrollView.h"
#include "viewmodels/gui/controls/GUIButton.h"
#include "viewmodels/scene/screens/GUIBase.h"
#include "views/gui/bindings/WexaDataContext.h"
#include "views/gui/bindings/properties/WexaColliderBinding.h"
#include "views/scene/components/ColliderEnabler.h"
#include "views/scene/components/ViewableHolder.h"

#include <charconv>

namespace Zemra::Zarar::Helpers::Ploma::WexaUtils {

using Components::ColliderEnabler;
using Components::ViewableHolder;

// Reads the part between the leading '#' and the first dot: "Name" gives 0, "#2.Name" gives 2 and
// "##.Name" gives MaxPathDepth. A malformed prefix is logged and counts as 0, so the path then
// resolves against the nearest context.
int GetPathDepth(std::string_view path) {
    if (!path.starts_with('#')) {
        return 0;
    }
    std::string_view prefix = path.substr(1);
    prefix = prefix.substr(0, prefix.find('.'));
    if (prefix == "#") {
        return MaxPathDepth;
    }
    int depth = 0;
    const auto [end, error] = std::from_chars(prefix.data(), prefix.data() + prefix.size(), depth);
    // The number must fill the whole prefix; "#2x.Name" stops at the x and is refused, although 2
    // was parsed.
    if (error == std::errc() && end == prefix.data() + prefix.size() && !prefix.empty()) {
        return depth;
    }
    DebugHelper::LogWarning(LogCategory::General, "Failed to get binding context depth for: " + std::string(path));
    return 0;
}

// Cuts at the first dot only, so "#1.Player.Name" becomes "Player.Name". A prefixed path without a
// dot comes back whole, with its '#'.
std::string GetCleanPath(std::string_view path) {
    if (!path.starts_with('#')) {
        return std::string(path);
    }
    const std::size_t dot = path.find('.');
    return std::string(dot == std::string_view::npos ? path : path.substr(dot + 1));
}

// Climbs from the object itself and remembers the last context met. With a depth of 1 two contexts
// are counted and the second is returned; if there is just one, that one is the result. Null means
// that no context was found, or that there was no object to start from.
Ptr<WexaDataContext> FindRootContext(Ptr<const Kelvo::GameObject> object, int depthToGo) {
    // Counted in 64 bits: the deepest prefix is no reason to overflow.
    std::int64_t remaining = static_cast<std::int64_t>(depthToGo) + 1;
    Ptr<WexaDataContext> result;
    Ptr<const Kelvo::Transform> transform = object ? &object->GetTransform() : nullptr;
    while (transform && remaining >= 1) {
        if (const Ptr<WexaDataContext> context = transform->GetGameObject().GetComponent<WexaDataContext>()) {
            result = context;
            --remaining;
        }
        transform = transform->GetParent();
    }
    return result;
}

// Copies the text between keys as it is and looks up what stands between two '$' signs. "Cost:
// $$5" becomes "Cost: $5", because the two signs enclose nothing.
std::string LocalizeFormat(std::string_view input) {
    std::string output;
    std::size_t position = 0;
    while (position < input.size()) {
        const std::size_t open = input.find('$', position);
        if (open == std::string_view::npos) {
            output.append(input.substr(position));
            break;
        }
        output.append(input.substr(position, open - position));
        const std::size_t close = input.find('$', open + 1);
        if (close == std::string_view::npos) {
            break; // an unclosed key drops the rest, as authored formats expect
        }
        if (close == open + 1) {
            output += '$';
        } else {
            output += Kelvo::WidgetLocalization::Get(input.substr(open + 1, close - open - 1));
        }
        // Continues behind the closing sign, so that it is not taken for the start of another key.
        position = close + 1;
    }
    return output;
}

void SetVisible(Kelvo::GameObject& object, bool visible) {
    SetWexaVisible(object, visible);
    for (const Ptr<Kelvo::Transform>& child : object.GetTransform().GetChildren()) {
        // A child with a holder belongs to another view and is skipped with all that lies below
        // it. The object passed in is switched even if it has a holder itself.
        if (!child->GetGameObject().GetComponent<ViewableHolder>()) {
            SetVisible(child->GetGameObject(), visible);
        }
    }
}

void SetWexaVisible(Kelvo::GameObject& object, bool visible) {
    for (const Ref<Kelvo::Component>& component : object.GetAllComponents()) {
        if (Is<Kelvo::UIWidget>(*component) || Is<Kelvo::UIPanel>(*component) || Is<Kelvo::Renderer>(*component)) {
            component->SetEnabled(visible);
        }
    }
    // The position update is put off to the next frame, and runs as a routine of the panel. It is
    // started when hiding as well as when showing.
    for (const Ptr<Kelvo::UIPanel>& panel : object.GetComponents<Kelvo::UIPanel>()) {
        const Ptr<Kelvo::UIScrollView> scrollView = panel->GetComponent<Kelvo::UIScrollView>();
        if (scrollView && scrollView->IsEnabled()) {
            panel->StartRoutine(UpdateScrollViewAsync(scrollView));
        }
    }
    // Showing a widget must not make it clickable while the screen controller above it is
    // invisible; without such a controller, visibility alone decides.
    bool enabled = visible;
    if (const Ptr<ScreenColliderController> controller = GetComponentInParents<ScreenColliderController>(object)) {
        enabled = enabled && controller->IsVisible();
    }
    object.GetOrAddComponent<ColliderEnabler>().SetCollidersEnabled(enabled);
}

// The reference is weak because the scroll view may be destroyed during the frame of waiting.
Routine UpdateScrollViewAsync(Weak<Kelvo::UIScrollView> scrollView) {
    co_yield NextFrame;
    if (const Ptr<Kelvo::UIScrollView> view = scrollView) {
        view->UpdatePosition();
    }
}

// The search starts at the object itself and passes over holders that have no view model yet, so a
// result had one when it was found.
Ptr<ViewableHolder> GetViewableHolder(const Kelvo::GameObject& object) {
    for (Ptr<const Kelvo::Transform> transform = &object.GetTransform(); transform;
         transform = transform->GetParent()) {
        const Ptr<ViewableHolder> holder = transform->GetGameObject().GetComponent<ViewableHolder>();
        if (holder && holder->GetViewable()) {
            return holder;
        }
    }
    return nullptr;
}

void SetColliderEnabled(Kelvo::GameObject& object, bool isEnabled) {
    // Without this check the recursive walk would add a ColliderEnabler to objects that have
    // nothing to switch.
    if (object.GetComponent<Kelvo::Collider>()) {
        object.GetOrAddComponent<ColliderEnabler>().SetCollidersEnabled(isEnabled);
    }
}

// The first object takes the flag as given; view models are consulted for its descendants only.
// Each child's result is passed down, so once a view is invisible or a button not clickable,
// everything below it stays off, even a visible view.
void SetColliderEnabledRecursive(Kelvo::GameObject& object, bool isEnabled) {
    SetColliderEnabled(object, isEnabled);
    for (const Ptr<Kelvo::Transform>& child : object.GetTransform().GetChildren()) {
        Kelvo::GameObject& childObject = child->GetGameObject();
        bool childEnabled = isEnabled;
        if (const Ptr<ViewableHolder> holder = childObject.GetComponent<ViewableHolder>()) {
            if (const Ptr<ViewModels::GUIBase> viewModel = holder->GetViewable()) {
                childEnabled = childEnabled && viewModel->IsVisibleInHierarchy();
                if (const Ptr<ViewModels::GUI::GUIButton> button = Cast<ViewModels::GUI::GUIButton>(viewModel)) {
                    childEnabled = childEnabled && button->IsClickable();
                }
            }
        }
        SetColliderEnabledRecursive(childObject, childEnabled);
    }
}

// Distance from the target decides, not the order of the candidates: the target is tested first,
// then its parents upwards. An empty list or a null target gives null.
Ptr<Kelvo::GameObject> FindParent(Ptr<Kelvo::GameObject> target,
                                  std::span<const Ptr<Kelvo::GameObject>> possibleParents) {
    for (Ptr<Kelvo::Transform> transform = target ? &target->GetTransform() : nullptr; transform;
         transform = transform->GetParent()) {
        Kelvo::GameObject& candidate = transform->GetGameObject();
        if (std::ranges::find(possibleParents, Ptr<Kelvo::GameObject>(&candidate)) != possibleParents.end()) {
            return &candidate;
        }
    }
    return nullptr;
}

void ForObjectsSubTree(Ptr<Kelvo::GameObject> root, const ObjectAction& action) {
    if (!root) {
        return;
    }
    // Runs before the children are fetched, so the action sees each parent ahead of its
    // descendants.
    action(*root);
    for (const Ptr<Kelvo::Transform>& child : root->GetTransform().GetChildren()) {
        ForObjectsSubTree(&child->GetGameObject(), action);
    }
}

} // namespace Zemra::Zarar::Helpers::Ploma::WexaUtils
