#include "engine/managers/EmphasisManager.h"

#include "engine/IEngine.h"
#include "engine/managers/FocusManager.h"
#include "engine/managers/PopupManager.h"
#include "settings/ISetup.h"
#include "viewmodels/base/collections/Collection.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/scenes/Scene.h"

namespace Zemra::Zarar::Core {

void EmphasisManager::Init(IEngine& engine) {
    _engine = engine;
    engine.GetFocusables()->OnChanged += {this, &EmphasisManager::Refresh};
    engine.GetFocusManager()->AddHandler(FocusManager::FocusedObjectProperty, {this, &EmphasisManager::Refresh});
    engine.GetPopupManager()->AddHandler(PopupManager::IsAnyFullScreenPopupProperty,
                                         {this, &EmphasisManager::RefreshEmphasis});
}

bool EmphasisManager::IsEmphasizingAllowed() const {
    return !_engine->GetPopupManager()->IsAnyFullScreenPopup();
}

void EmphasisManager::UpdateEmphasis(Element& element) {
    // A destroyed element asks for nothing, whatever its duration still says.
    if (element.GetEmphasisDuration() != 0 && !element.IsDestroyed()) {
        Emphasize(element);
    } else {
        Release(element);
    }
}

void EmphasisManager::Emphasize(Element& target) {
    if (!_emphasizedByTarget.Contains(target)) {
        _emphasizedByTarget.Add(target, FindElementToEmphasize(target));
    }
    Element& emphasized = *_emphasizedByTarget.At(target);
    emphasized.SetIsEmphasized(IsEmphasizingAllowed());
    // Not the target's duration: content relies on a lit ancestor staying lit.
    if (emphasized.GetEmphasisDuration() >= 1) {
        _engine->StartCoroutine(CountDown(target));
    }
}

void EmphasisManager::Release(Element& target) {
    const Ref<Element> emphasized = _emphasizedByTarget.GetOr(target);
    if (!emphasized) {
        return;
    }
    _emphasizedByTarget.Remove(target);
    if (std::ranges::count(_emphasizedByTarget.GetValues(), emphasized) == 0) {
        emphasized->SetIsEmphasized(false);
        RelightBelow(*emphasized);
    }
}

// A light put out goes out in every part below it, and so in an element there that asks for emphasis in its own right,
// as the pipette on a bench that flashed until the learner walked to it: that one is lit again.
void EmphasisManager::RelightBelow(const Element& darkened) {
    const auto isBelow = [&](const Element& element) {
        for (auto parent = element.GetParentElement(); parent; parent = parent->GetParentElement()) {
            if (parent == &darkened) {
                return true;
            }
        }
        return false;
    };
    std::vector<Ref<Element>> below;
    for (const Ref<Element>& emphasized : _emphasizedByTarget.GetValues()) {
        if (emphasized->IsEmphasized() && isBelow(*emphasized) && std::ranges::count(below, emphasized) == 0) {
            below.push_back(emphasized);
        }
    }
    // Outer ones first, as putting one out puts out what lies below it.
    const auto depth = [](const Element& element) {
        int count = 0;
        for (auto parent = element.GetParentElement(); parent; parent = parent->GetParentElement()) {
            ++count;
        }
        return count;
    };
    std::ranges::stable_sort(below, {}, [&](const Ref<Element>& element) { return depth(*element); });
    for (const Ref<Element>& element : below) {
        element->SetIsEmphasized(false);
        element->SetIsEmphasized(IsEmphasizingAllowed());
    }
}

Routine EmphasisManager::CountDown(Weak<Element> target) {
    co_yield WaitForSeconds{1};
    if (target && target->GetEmphasisDuration() > 0) {
        target->SetEmphasisDuration(target->GetEmphasisDuration() - 1);
    }
}

ViewModels::Element& EmphasisManager::FindElementToEmphasize(Element& target) const {
    // The light goes to the object that the learner must first come to, by focusing it. Walking, the learner comes
    // to it on foot and nothing is focused: the bench would flash, and the hint arrow point at its middle, for every
    // thing on it all along, and never at the thing that the card asks for.
    if (const Ptr<Interfaces::ISetup> setup = _engine->GetSetup(); setup && setup->IsWalkingMode()) {
        return target;
    }
    const auto focused = _engine->GetFocusManager()->GetFocusedObject();
    Ptr<Element> outermost = target;
    for (auto parent = target.GetParentElement(); parent; parent = parent->GetParentElement()) {
        if (Is<ViewModels::Scene>(parent) || parent->IsFocused() || (focused && parent->IsParentOf(focused))) {
            break;
        }
        if (parent->IsFocusableAdjusted()) {
            outermost = parent;
        }
    }
    return *outermost;
}

void EmphasisManager::Refresh() {
    for (const Ref<Element>& target : _emphasizedByTarget.GetKeys()) {
        // Putting a light out runs scripts, which may release other targets.
        if (Ref<Element>* recorded = _emphasizedByTarget.Find(target)) {
            Element& next = FindElementToEmphasize(*target);
            std::exchange(*recorded, next)->SetIsEmphasized(false);
            next.SetIsEmphasized(false);
        }
    }
    RefreshEmphasis();
}

void EmphasisManager::RefreshEmphasis() {
    for (const Ref<Element>& emphasized : _emphasizedByTarget.GetValues()) {
        emphasized->SetIsEmphasized(IsEmphasizingAllowed());
    }
}

} // namespace Zemra::Zarar::Core
