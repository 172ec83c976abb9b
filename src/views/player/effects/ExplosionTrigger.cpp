/*
 * Runs an explosion as a routine: it spawns the effect, throws nearby elements, waits, takes the
 * physics changes back, waits again and removes the effect. Push counts, in a global list, how
 * many blasts hold each element, and the routine lowers that count after the flight, so
 * overlapping blasts share one clean-up. Scene objects are remembered across the waits through
 * weak references, because they may be destroyed meanwhile.
 */
#include "views/player/effects/ExplosionTrigger.h"

#include "engine/IEngine.h"
#include "engine/services/IEngineHost.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/scene/SearchExtensions.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "viewmodels/actions/lab/ElementActions.h"
#include "viewmodels/progression/engine/Engine.h"
#include "viewmodels/progression/media/AudioCenter.h"
#include "views/scene/components/QuintorElement.h"

namespace Zemra::Zarar::Helpers::Ploma {

namespace {

// The effect stays for both spans, 5 + 3 = 8 seconds, while thrown elements come to rest after the
// first.
constexpr float FlightSeconds = 5;
constexpr float LingerSeconds = 3;

// A single static element found in the hierarchy keeps the whole object in place.
bool HasStaticPart(const Kelvo::GameObject& object) {
    return std::ranges::any_of(object.GetComponentsInChildren<QuintorElement>(),
                               [](const Ptr<QuintorElement>& element) { return element->IsStatic; });
}

struct Blast {
    std::vector<Weak<Kelvo::GameObject>> Affected;
    std::vector<Weak<Kelvo::Collider>> SwitchedOnColliders;
};

/// What the blasts still under way hold of one element: it flies until the last of them is over, and the collider
/// that the first of them switched on stays on until then.
struct Held {
    Weak<Kelvo::GameObject> Element;
    int Blasts = 0;
    Weak<Kelvo::Collider> SwitchedOnCollider;
};

/// The elements that blasts under way hold, in whatever engine throws them.
struct HeldByBlasts {
    std::vector<Held> Elements;
};

/// The elements that blasts hold now; what was destroyed meanwhile is forgotten.
std::vector<Held>& HeldElements() {
    std::vector<Held>& held = Global<HeldByBlasts>().Elements;
    std::erase_if(held, [](const Held& entry) { return !entry.Element; });
    return held;
}

// The iterator holds only until the vector changes. HeldElements may erase entries too, so call it
// before searching, not between the search and the use of its result.
std::vector<Held>::iterator FindHeld(std::vector<Held>& held, const Kelvo::GameObject& object) {
    return std::ranges::find_if(held, [&](const Held& entry) { return entry.Element == &object; });
}

/// Throws the loose elements and containers around `centre` away, each once.
Blast Push(Kelvo::Vector3 centre, float force, float radius, float upwardsModifier) {
    Blast blast;
    std::vector<Ptr<Kelvo::GameObject>> pushed;
    for (const Ptr<Kelvo::Collider> collider : Kelvo::Physics::OverlapSphere(centre, radius)) {
        const Ptr<QuintorElement> element = collider->GetComponentInParent<QuintorElement>(true);
        if (!element || (element->Type != QuintorElement::ElementTypes::Element &&
                         element->Type != QuintorElement::ElementTypes::Container)) {
            continue;
        }
        Kelvo::GameObject& object = element->GetGameObject();
        // Several colliders in the sphere can belong to one element; without the search in
        // `pushed`, it would take the force once for each of them.
        if (HasStaticPart(object) || std::ranges::find(pushed, &object) != pushed.end()) {
            continue;
        }
        const Ptr<Kelvo::Transform> physicCollider =
            Extensions::KelvoExtensions::FindDescendant(object.GetTransform(), "PhysicCollider");
        // This test comes before any counting, so an element that is skipped leaves no entry in
        // the global list.
        if (!physicCollider) {
            continue;
        }
        std::vector<Held>& all = HeldElements();
        auto found = FindHeld(all, object);
        if (found == all.end()) {
            found = all.insert(all.end(), Held{.Element = &object});
        }
        Held& held = *found;
        // Each increment is matched by one entry in `Affected`, through which the routine lowers
        // the count again. Adding one without the other would leave the element held or release it
        // too early.
        ++held.Blasts;
        if (const Ptr<Kelvo::Collider> shape = physicCollider->GetComponent<Kelvo::Collider>()) {
            // Only a collider found disabled is recorded. A second blast finds it already enabled
            // and leaves the first blast's record alone, so the last one still knows to switch it
            // off.
            if (!shape->IsEnabled()) {
                held.SwitchedOnCollider = shape;
            }
            shape->SetEnabled(true);
        }
        object.GetOrAddComponent<Kelvo::Rigidbody>().AddExplosionForce(force, centre, radius, upwardsModifier);
        pushed.push_back(&object);
        blast.Affected.emplace_back(&object);
    }
    return blast;
}

Routine DoExplode(Weak<Kelvo::GameObject> own, std::string assetName, float explosionForce, float explosionRadius,
                  float upwardsModifier) {
    Ref<Interfaces::IEngine> engine = &ViewModels::Engine::GetDefault();
    // Read before the first wait, since the object that triggered the blast may be gone
    // afterwards.
    const Kelvo::Vector3 centre = own->GetTransform().GetPosition();
    Weak<Kelvo::GameObject> explosion;
    Blast blast;
    if (const Ptr<Kelvo::GameObject> effect = engine->FindAsset(assetName)) {
        Kelvo::GameObject& instance = effect->Instantiate(own->GetTransform().GetParent());
        instance.GetTransform().ResetLocal();
        instance.GetTransform().SetPosition(centre);
        explosion = &instance;
        // Elements are thrown only when the effect was found. Otherwise `blast` stays empty: the
        // sound still plays and both waits still pass, but there is nothing to undo.
        blast = Push(centre, explosionForce, explosionRadius, upwardsModifier);
    } else {
        DebugHelper::LogError(LogCategory::ContentOrArt,
                              "Cannot find explosion asset. Please make sure you load the asset.",
                              NullReferenceException("Object reference not set to an instance of an object"));
    }
    if (const Ptr<Interfaces::IAudioCenter> audio = engine->GetAudioCenter()) {
        audio->Play("Explode");
    }
    co_yield WaitForSeconds{FlightSeconds};

    // An element that a later blast threw again flies on until that blast is over, and comes to rest then.
    std::vector<Held>& all = HeldElements();
    for (const Weak<Kelvo::GameObject>& affected : blast.Affected) {
        const Ptr<Kelvo::GameObject> object = affected;
        const auto held = object ? FindHeld(all, *object) : all.end();
        // Say one element is thrown at second 0 and again at second 2, giving a count of 2. At
        // second 5 the first blast lowers it to 1 and moves on; at second 7 the second reaches 0
        // and cleans up.
        if (held == all.end() || --held->Blasts > 0) {
            continue;
        }
        if (const Ptr<Kelvo::Collider> collider = held->SwitchedOnCollider) {
            blast.SwitchedOnColliders.emplace_back(collider);
        }
        // Erased before the test for `own`, so the list also lets go of the exploding object,
        // although its body and collider are left as they are.
        all.erase(held);
        if (object == own) {
            continue;
        }
        if (const Ptr<Kelvo::Rigidbody> body = object->GetComponent<Kelvo::Rigidbody>()) {
            body->DestroyImmediate();
        }
    }
    // Colliders are switched off in a second pass, after the bodies of all released elements have
    // been removed.
    for (const Weak<Kelvo::Collider>& switched : blast.SwitchedOnColliders) {
        try {
            const Ptr<Kelvo::Collider> collider = switched;
            if (collider && &collider->GetGameObject() != own) {
                collider->SetEnabled(false);
            }
        } catch (const std::exception&) { // NOLINT(bugprone-empty-catch): a collider gone meanwhile is no matter
        }
    }
    co_yield WaitForSeconds{LingerSeconds};
    if (const Ptr<Kelvo::GameObject> effect = explosion) {
        effect->Destroy();
    }
}

} // namespace

void ExplosionTrigger::Explode(Ptr<ViewModels::Actions::ExplodeAction> explodeAction) {
    // DoExplode fetches the default engine without a check of its own, so the test has to come
    // before it is started.
    if (!explodeAction || !ViewModels::Engine::HasDefault()) {
        return;
    }
    // The bootstrap outlives the element, whose object goes at once; without one the engine carries the routine.
    Routine explosion = DoExplode(&GetGameObject(), explodeAction->GetSourceId(), explodeAction->GetForce(),
                                  explodeAction->GetRadius(), explodeAction->GetUpwardsModifier());
    if (const Ptr<Kelvo::Component> host = Cast<Kelvo::Component>(Interfaces::IEngineHost::GetDefault())) {
        host->StartRoutine(std::move(explosion));
    } else {
        ViewModels::Engine::GetDefault().StartCoroutine(explosion);
    }
}

} // namespace Zemra::Zarar::Helpers::Ploma
