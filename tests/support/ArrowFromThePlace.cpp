/*
 * Remembers where the keys last chose something and judges whether a later arrow press went on
 * from there in the right order. `NoteChosen` keeps only ids, and `Judge` looks the elements up
 * and measures them afresh, so movement in between is taken into account. `Judge` does not compare
 * benches itself; `IsKnown` answers that for the caller beforehand.
 */
#include "support/ArrowFromThePlace.h"

#include "accessibility/KeyboardNavigationController.h"
#include "core/scopes/HierarchicalDictionary.h"
#include "engine/managers/FocusManager.h"
#include "kit/text/Format.h"
#include "support/InTheView.h"
#include "viewmodels/progression/engine/Engine.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/placeholders/Hand.h"

namespace Testing {
namespace {

using namespace Zemra::Zarar;

/// Two things that stand this near across the view stand at one place.
constexpr float SamePlace = 0.03f;

ViewModels::Engine& Engine() {
    return ViewModels::Engine::GetDefault();
}

// Empty when nothing is focused or the focused object is no element.
std::string FocusedId() {
    const auto focused = Cast<ViewModels::Element>(Engine().GetFocusManager()->GetFocusedObject());
    return focused ? focused->GetId() : std::string();
}

Ptr<ViewModels::Element> Find(const std::string& id) {
    return id.empty() ? nullptr : Cast<ViewModels::Element>(Engine().GetLookup()->Find(id));
}

// Looks at the direct parent only, so a thing inside something held does not count as held.
bool IsHeld(const ViewModels::Element& element) {
    return Is<ViewModels::Hand>(element.GetParentElement().Get());
}

} // namespace

// A held thing, or one that is no element, leaves the earlier place and bench as they were.
void ArrowFromThePlace::NoteChosen(const ViewModels::Viewable& chosen) {
    const auto element = Cast<ViewModels::Element>(&chosen);
    if (!element || IsHeld(*element)) {
        return;
    }
    const auto holder = Cast<ViewModels::Placeholder>(element->GetParentElement().Get());
    // The placeholder is kept rather than the thing in it, since it still marks the spot once the
    // thing is taken away.
    _placeId = holder && !Is<ViewModels::Hand>(*holder) ? holder->GetId() : element->GetId();
    _benchId = FocusedId();
}

// With no element focused either then or now, both bench ids are empty and match.
bool ArrowFromThePlace::IsKnown() const {
    return !_placeId.empty() && _benchId == FocusedId();
}

std::optional<std::string> ArrowFromThePlace::Judge(Kelvo::KeyCode key, const std::string& chosenId) const {
    const Ptr<ViewModels::Element> place = Find(_placeId);
    const std::optional<float> at = place ? AcrossTheView(*place) : std::nullopt;
    const Ptr<ViewModels::Element> chosen = Find(chosenId);
    if (!at || !chosen) {
        return Format("from {0}, which is not in view, the arrow chose {1}", _placeId, chosenId);
    }
    // Multiplying by this makes "further along" positive both ways: for Left from 0.5, a thing at
    // 0.2 lies 0.3 beyond. Keys other than Left count as Right.
    const float way = key == Kelvo::KeyCode::LeftArrow ? -1.0f : 1.0f;
    const std::optional<float> chosenAt = IsHeld(*chosen) ? std::nullopt : AcrossTheView(*chosen);
    // Beyond the place that way, or held, which comes after the whole bench.
    const bool isBeyond = !chosenAt || way * (*chosenAt - *at) >= -SamePlace;
    // Looks for a thing that should have been chosen instead. Going Right from 0.5 with the choice
    // at 0.8, one at 0.6 was passed over; one at 0.79 shares the choice's place and is accepted.
    for (const auto& listed : Accessibility::KeyboardNavigationController::GetInstance()->GetNavigatableElements()) {
        const Ptr<ViewModels::Element> element = listed;
        const std::optional<float> x =
            element && !IsHeld(*element) && element != chosen ? AcrossTheView(*element) : std::nullopt;
        // From 0.50, a thing at 0.52 still stands at the place and cannot have been passed over.
        if (!x || way * (*x - *at) <= SamePlace) {
            continue;
        }
        // A thing beyond the place that the arrow passed over, to one further on or back at the other end.
        if (!isBeyond || !chosenAt || way * (*x - *chosenAt) < -SamePlace) {
            return Format("from {0} at {1} the {2} chose {3}{4}, passing over {5} at {6}", _placeId, *at,
                          way > 0 ? "Right" : "Left", chosenId,
                          chosenAt ? Format(" at {0}", *chosenAt) : std::string(" in a hand"), element->GetId(), *x);
        }
    }
    return std::nullopt;
}

// `chosen` may only have grown since `before` was counted, as its last entry is the one judged.
std::optional<std::string> ArrowFromThePlace::JudgeFirst(Kelvo::KeyCode key, size_t before,
                                                         const std::vector<std::string>& chosen) const {
    if (chosen.size() == before) {
        return "the first arrow chose nothing";
    }
    return Judge(key, chosen.back());
}

} // namespace Testing
