/*
 * Shows a ghost of the element in the learner's hand, or being dragged, at the slot that could
 * take it. A change of visibility enters through ApplyNewValue, which switches the renderers and
 * then has UpdateHalo collect candidates, choose one, obtain its meshes and fit the colliders to
 * them. Meshes are built once for each object and kept in a process-wide cache, which all
 * holograms share along with one material. Listeners of OnUpdateHalo get the closure offset last,
 * after the colliders have been fitted.
 */
#include "views/scene/placeholders/PlaceholderHologram.h"

#include "engine/IEngine.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/scene/BoundsExtensions.h"
#include "foundation/scene/HierarchyExtensions.h"
#include "platform/assets/Resources.h"
#include "platform/physics/Collider.h"
#include "platform/render/components/MeshRenderer.h"
#include "platform/render/components/SkinnedMeshRenderer.h"
#include "platform/render/materials/Material.h"
#include "platform/render/materials/Shader.h"
#include "platform/render/meshes/Mesh.h"
#include "platform/render/textures/Texture.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "viewmodels/base/Draggable.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "views/gui/bindings/WexaDataContext.h"
#include "views/player/hands/IHandController.h"
#include "views/scene/components/ColliderEnabler.h"
#include "views/scene/containers/ContainerView.h"
#include "views/scene/player/HandView.h"
#include "views/scene/player/PlayerView.h"

namespace Zemra::Zarar::Components {

namespace KelvoExtensions = Helpers::Extensions::KelvoExtensions;
using Kelvo::GameObject;
using Kelvo::Vector3;

namespace {

/// Halos are costly to make, so each element's is kept for as long as the process runs. They are found by the
/// object's serial number, which unlike its address is never given to another object.
struct HologramCaches {
    // The two maps are separate because one object can have both a plain and a skinned halo under
    // the same serial number.
    OrderedMap<std::uint64_t, Ref<Hologram>> Meshes;
    OrderedMap<std::uint64_t, Ref<Hologram>> SkinnedMeshes;
    Ref<Kelvo::Material> Material;
    Ref<Kelvo::Texture> Texture;
};

HologramCaches& Caches() {
    return Global<HologramCaches>();
}

// A failed load is not remembered, so the next call tries again. The result may be null, and
// HologramMaterial passes it on as it is.
Ptr<Kelvo::Texture> HologramTexture() {
    HologramCaches& caches = Caches();
    if (!caches.Texture) {
        caches.Texture = Kelvo::Resources::Load<Kelvo::Texture>(PlaceholderHologram::DEFAULT_HIGHLIGHT_TEXTURE);
    }
    if (!caches.Texture) {
        DebugHelper::LogError(LogCategory::ContentOrArt, "Cannot find hologram texture 'HoloRef'. Using no texture as "
                                                         "default.");
    }
    return caches.Texture;
}

// Built on the first call and then shared, so changing the returned material changes every halo
// that uses it. The fallback material gets no halo texture.
Kelvo::Material& HologramMaterial() {
    HologramCaches& caches = Caches();
    if (caches.Material) {
        return *caches.Material;
    }
    if (const Ptr<Kelvo::Shader> shader = Kelvo::Shader::Find(PlaceholderHologram::DEFAULT_HIGHLIGHT_SHADER)) {
        caches.Material = Make<Kelvo::Material>(*shader);
        caches.Material->SetMainTexture(HologramTexture());
    } else {
        DebugHelper::LogError(LogCategory::ContentOrArt, "Could not find Hologram shader with Id "
                                                         "'Plumvexor/Special/HologramSimple'. Using simple Diffuse "
                                                         "shader instead.");
        caches.Material = Make<Kelvo::Material>("Diffuse");
    }
    return *caches.Material;
}

// Gives zero for a view that is no container and for a container without a closure, so callers
// need not tell these cases apart.
Vector3 ClosureOffsetOf(Ptr<Views::ElementView> view) {
    const Ptr<Views::ContainerView> container = Cast<Views::ContainerView>(view);
    const Ptr<GameObject> closure = container ? container->GetClosureGameObject() : nullptr;
    return closure ? closure->GetTransform().GetLocalPosition() : Vector3::Zero;
}

/// Combines the meshes into one, as they lie under the object when that stands at the origin, unturned and at its
/// natural size.
template <class Source>
Ref<Kelvo::Mesh> CombineAtOrigin(GameObject& object, const std::vector<Ptr<Source>>& sources) {
    // The object itself is moved for the measurement, so its placement is saved first and put back
    // below. Position and angles are saved in world terms, the scale in local terms.
    Kelvo::Transform& transform = object.GetTransform();
    const Vector3 position = transform.GetPosition();
    const Vector3 angles = transform.GetEulerAngles();
    const Vector3 scale = transform.GetLocalScale();
    transform.SetPosition(Vector3::Zero);
    transform.SetEulerAngles(Vector3::Zero);
    // Has to be read before the local scale changes, because the division below needs the world
    // scale that belongs to the saved local one.
    const Vector3 worldScale = transform.GetLossyScale();
    const auto divide = [](float a, float b) { return b != 0 ? a / b : a; };
    // Cancels the scale of the parents. With a local scale of 3 under a parent scaled by 2, the
    // world scale is 6, so the local scale becomes 3 / 6 = 0.5 and the world scale 0.5 * 2 = 1. An
    // axis whose world scale is zero keeps its local value, which avoids dividing by zero.
    transform.SetLocalScale(
        {divide(scale.x, worldScale.x), divide(scale.y, worldScale.y), divide(scale.z, worldScale.z)});
    std::vector<Kelvo::CombineInstance> parts;
    for (const Ptr<Source>& source : sources) {
        const Ptr<Kelvo::Mesh> mesh = source->GetSharedMesh();
        if (!mesh) {
            continue;
        }
        // A mesh that reports no sub-meshes is still added once, as sub-mesh 0. The matrix is
        // taken while the object stands at the origin, so it holds only the part's place relative
        // to the object.
        for (int subMesh = 0; subMesh < std::max(1, mesh->GetSubMeshCount()); ++subMesh) {
            parts.push_back({mesh, subMesh, source->GetTransform().GetLocalToWorldMatrix()});
        }
    }
    Ref<Kelvo::Mesh> combined = Make<Kelvo::Mesh>();
    combined->Combine(parts, true);
    transform.SetLocalScale(scale);
    transform.SetEulerAngles(angles);
    transform.SetPosition(position);
    return combined;
}

// Only the part's own name is compared, and exactly: a part called "Shadow" is left out, but one
// below it with another name stays in.
template <class Source>
std::vector<Ptr<Source>> PartsOutsideShadows(const GameObject& object) {
    std::vector<Ptr<Source>> parts;
    for (const Ptr<Source> part : object.GetComponentsInChildren<Source>(true)) {
        if (part->GetGameObject().GetName() != "Shadow") {
            parts.push_back(part);
        }
    }
    return parts;
}

// Returns the cached halo if there is one, and otherwise builds it from the mesh filters. The
// closure offset is stored along with the mesh, so candidate.ClosureOffset counts only on the call
// that builds the halo. A failure is not cached: an object without filters is searched, and the
// error logged, on each call.
Ptr<Hologram> MainHaloOf(const ContainerObject& candidate) {
    const Ptr<GameObject> object = candidate.GameObject;
    if (!object) {
        return nullptr;
    }
    HologramCaches& caches = Caches();
    if (const Ref<Hologram>* cached = caches.Meshes.Find(object->GetSerial())) {
        return *cached;
    }
    const auto filters = PartsOutsideShadows<Kelvo::MeshFilter>(*object);
    if (filters.empty()) {
        DebugHelper::LogError(LogCategory::ContentOrArt,
                              "Holding an object without any MeshFilter, so cannot show Halo effect. Please make sure "
                              "all objects being held have a MeshFilter to create a Halo effect from.");
        return nullptr;
    }
    const Ref<Hologram> halo = Make<Hologram>(*CombineAtOrigin(*object, filters), candidate.ClosureOffset);
    caches.Meshes.Add(object->GetSerial(), halo);
    return halo;
}

// Works as MainHaloOf does, but finding no renderer is normal here, since many elements have no
// skinned part, and so nothing is logged.
Ptr<Hologram> SkinnedHaloOf(const ContainerObject& candidate) {
    const Ptr<GameObject> object = candidate.GameObject;
    if (!object) {
        return nullptr;
    }
    HologramCaches& caches = Caches();
    if (const Ref<Hologram>* cached = caches.SkinnedMeshes.Find(object->GetSerial())) {
        return *cached;
    }
    const auto renderers = PartsOutsideShadows<Kelvo::SkinnedMeshRenderer>(*object);
    if (renderers.empty()) {
        return nullptr;
    }
    Ref<Kelvo::Mesh> mesh;
    // A lone renderer lends its own mesh, with no copy made and no part transform applied. With
    // several renderers, or when the lone one has no mesh, a combined mesh is built.
    if (renderers.size() == 1) {
        mesh = renderers.front()->GetSharedMesh();
    }
    if (!mesh) {
        mesh = CombineAtOrigin(*object, renderers);
    }
    const Ref<Hologram> halo = Make<Hologram>(*mesh, candidate.ClosureOffset);
    caches.SkinnedMeshes.Add(object->GetSerial(), halo);
    return halo;
}

} // namespace

// The mesh is kept by reference and not copied, so it can be the very mesh that a renderer of the
// element uses.
void Hologram::Init(Kelvo::Mesh& mesh, Kelvo::Vector3 offset) {
    Super::Init();
    Mesh = mesh;
    Offset = offset;
}

// Looked up through the binding path on each call. Null when there is no context or when its data
// is not a placeholder.
Ptr<ViewModels::Placeholder> PlaceholderHologram::GetPlaceholder() {
    const Ptr<Helpers::Ploma::WexaDataContext> context = GetContext(Path);
    return context ? Cast<ViewModels::Placeholder>(context->GetDataContext()) : nullptr;
}

// Distances run from this hologram to each controller that holds something; empty hands are passed
// over. With hands at 0.5 and 0.3 the second replaces the first, while at equal distances the
// earlier one stays.
Ptr<Interfaces::IHandController> PlaceholderHologram::ClosestHandHoldingObject() const {
    const Ptr<Views::PlayerView> playerView = Views::PlayerView::Of(GetEngineRoot());
    if (!playerView) {
        return nullptr;
    }
    const Vector3 here = GetTransform().GetPosition();
    Ptr<Interfaces::IHandController> closest;
    float closestDistance = Kelvo::Mathf::Infinity;
    for (const Weak<Views::HandView>& handView : playerView->GetHandViews()) {
        const Ptr<Interfaces::IHandController> controller = handView ? handView->GetHandController() : nullptr;
        if (!controller || !controller->IsHoldingObject()) {
            continue;
        }
        const float distance = Vector3::Distance(controller->GetSceneObject().GetTransform().GetPosition(), here);
        if (!closest || distance < closestDistance) {
            closest = controller;
            closestDistance = distance;
        }
    }
    return closest;
}

// SetVisibility runs first so that the renderer exists before UpdateHalo may copy this object for
// the skinned halo. Hiding leaves the meshes and the list of shown halos in place and turns off
// only the renderers and colliders.
void PlaceholderHologram::ApplyNewValue(bool newHologramVisibility) {
    SetVisibility(newHologramVisibility);
    if (newHologramVisibility) {
        if (const Ptr<ViewModels::Placeholder> placeholder = GetPlaceholder()) {
            UpdateHalo(*placeholder);
        }
    } else if (_dropBox) {
        _dropBox->SetEnabled(false);
    }
}

void PlaceholderHologram::SetVisibility(bool isVisible) {
    GameObject& object = GetGameObject();
    Ptr<Kelvo::MeshRenderer> renderer = object.GetComponent<Kelvo::MeshRenderer>();
    // The renderer is added on the first show, so a hologram that was never visible has none and
    // hiding it is harmless.
    if (isVisible && !renderer) {
        renderer = object.AddComponent<Kelvo::MeshRenderer>();
        renderer->ShadowCasting = Kelvo::ShadowCastingMode::Off;
        renderer->ReceivesShadows = false;
        renderer->SetSharedMaterial(HologramMaterial());
    }
    if (renderer) {
        renderer->SetEnabled(isVisible);
    }
    // The skinned copy has a renderer of its own, which has to be switched along with this one.
    if (_skinnedCopy) {
        if (const Ptr<Kelvo::MeshRenderer> copyRenderer = _skinnedCopy->GetComponent<Kelvo::MeshRenderer>()) {
            copyRenderer->SetEnabled(isVisible);
        }
    }
    // The slot is the parent object. Its colliders are switched only if it already has one; on a
    // first show FitColliders may add it later.
    const Ptr<Kelvo::Transform> slot = GetTransform().GetParent();
    if (slot && slot->GetGameObject().GetComponent<Kelvo::Collider>()) {
        slot->GetGameObject().GetOrAddComponent<ColliderEnabler>().SetCollidersEnabled(isVisible);
    }
}

// Held elements come first, in hand order, and the dragged item last; Choose depends on these
// positions. Only held elements are tested with Accepts. Without a player the list is empty and
// showsMainHalo stays true.
std::vector<ContainerObject> PlaceholderHologram::FindCandidates(ViewModels::Placeholder& placeholder,
                                                                 bool& showsMainHalo) const {
    std::vector<ContainerObject> candidates;
    showsMainHalo = true;
    const Ptr<ViewModels::Player> player = GetEngineRoot().GetPlayer();
    if (!player) {
        return candidates;
    }
    if (const auto hands = player->GetHands()) {
        for (const Ptr<ViewModels::Hand> hand : *hands) {
            const Ptr<ViewModels::Element> held = hand->GetCurrentElement();
            if (!held || !placeholder.Accepts(*held)) {
                continue;
            }
            const Ptr<Views::ElementView> view = Cast<Views::ElementView>(held->GetView());
            if (view && view->GetGameObject()) {
                candidates.push_back({view->GetGameObject(), ClosureOffsetOf(view)});
            }
        }
    }
    if (const Ptr<ViewModels::Draggable> dragged = player->GetDraggingItem()) {
        const Ptr<Views::ElementView> view = Cast<Views::ElementView>(dragged->GetView());
        if (view) {
            if (view->GetGameObject()) {
                candidates.push_back({view->GetGameObject(), ClosureOffsetOf(view)});
            }
            // Applies to the halo as a whole, so it counts even when Choose then takes a held
            // element.
            showsMainHalo = dragged->GetTargetHighlight();
        }
    }
    return candidates;
}

// The list must not be empty. The result refers into it, so the list has to outlive the result and
// stay unchanged meanwhile. When neither of the first two has a collider, the second is taken.
const ContainerObject& PlaceholderHologram::Choose(const std::vector<ContainerObject>& candidates) const {
    if (candidates.size() == 1) {
        return candidates[0];
    }
    const Ptr<Kelvo::Collider> first =
        candidates[0].GameObject ? candidates[0].GameObject->GetComponent<Kelvo::Collider>() : nullptr;
    const Ptr<Kelvo::Collider> second =
        candidates[1].GameObject ? candidates[1].GameObject->GetComponent<Kelvo::Collider>() : nullptr;
    // Of two where only one can be measured, that one is taken.
    if (!first || !second) {
        return first ? candidates[0] : candidates[1];
    }
    return KelvoExtensions::IsBiggerThan(*first, *second) ? candidates[0] : candidates[1];
}

// Requires a main halo: an element with skinned parts but no mesh filter ends in ClearHalo and
// shows nothing.
void PlaceholderHologram::UpdateHalo(ViewModels::Placeholder& placeholder) {
    Kelvo::MeshFilter& filter = GetGameObject().GetOrAddComponent<Kelvo::MeshFilter>();
    bool showsMainHalo = true;
    std::vector<ContainerObject> candidates = FindCandidates(placeholder, showsMainHalo);
    // With nothing to show, clearing is needed only if an earlier halo is still recorded.
    if (candidates.empty()) {
        if (!_shownHalos.empty()) {
            ClearHalo();
        }
        return;
    }
    const ContainerObject& chosen = Choose(candidates);
    const Ptr<Hologram> mainHalo = MainHaloOf(chosen);
    if (!mainHalo) {
        ClearHalo();
        return;
    }
    // A null mesh hides the main halo only. Its bounds are still used below, so the colliders fit
    // the element even when its outline is not drawn.
    filter.SetSharedMesh(showsMainHalo ? Ptr<Kelvo::Mesh>(mainHalo->Mesh) : nullptr);
    const Ptr<Hologram> skinnedHalo = SkinnedHaloOf(chosen);
    ShowSkinnedHalo(skinnedHalo ? Ptr<Kelvo::Mesh>(skinnedHalo->Mesh) : nullptr);

    // Copied by value, so growing it to take in the skinned mesh leaves the cached mesh's own
    // bounds alone.
    Kelvo::Bounds bounds = mainHalo->Mesh->GetBounds();
    if (skinnedHalo) {
        bounds.Encapsulate(skinnedHalo->Mesh->GetBounds());
    }
    FitColliders(bounds);
    // Comes after FitColliders because a listener may shift a collider centre, and fitting would
    // overwrite that shift.
    if (OnUpdateHalo) {
        OnUpdateHalo(mainHalo->Offset);
    }
    // Moved only at the end, because chosen refers to an entry of candidates.
    _shownHalos = std::move(candidates);
}

// A null mesh removes the copy. Otherwise the copy is made once and only its mesh is exchanged
// from then on.
void PlaceholderHologram::ShowSkinnedHalo(Ptr<Kelvo::Mesh> mesh) {
    if (!mesh) {
        if (_skinnedCopy) {
            _skinnedCopy->DestroyImmediate();
        }
        _skinnedCopy = nullptr;
        return;
    }
    if (!_skinnedCopy) {
        GameObject& copy = GetGameObject().Instantiate();
        // The copy must not keep a binding of its own, or it would react to visibility as a second
        // hologram and make copies in turn.
        if (const Ptr<PlaceholderHologram> binding = copy.GetComponent<PlaceholderHologram>()) {
            binding->DestroyImmediate();
        }
        copy.SetName("SkinnedHologram");
        KelvoExtensions::SetParentAndResetTransform(copy, GetGameObject());
        _skinnedCopy = copy;
    }
    _skinnedCopy->GetOrAddComponent<Kelvo::MeshFilter>().SetSharedMesh(mesh);
}

// Fits two colliders to the same centre: the slot's at full size and this object's own drop box at
// a reduced one.
void PlaceholderHologram::FitColliders(const Kelvo::Bounds& bounds) {
    if (const Ptr<Kelvo::Transform> slot = GetTransform().GetParent()) {
        GameObject& slotObject = slot->GetGameObject();
        Ptr<Kelvo::Collider> collider = slotObject.GetComponent<Kelvo::Collider>();
        if (!collider) {
            auto& box = slotObject.AddComponent<Kelvo::BoxCollider>();
            // Only a collider made here is turned into a trigger; one that the slot already had
            // keeps its setting.
            box.SetTrigger(true);
            collider = box;
        }
        KelvoExtensions::UpdateCenterAndSize(collider, bounds.Center, bounds.Size);
    }
    if (!_dropBox) {
        _dropBox = GetGameObject().AddComponent<Kelvo::BoxCollider>();
    }
    _dropBox->SetCenter(bounds.Center);
    // The drop box has 0.7 of the size on each axis, so bounds of 1 by 2 by 1 give a box of 0.7 by
    // 1.4 by 0.7.
    _dropBox->SetSize(bounds.Size * 0.7f);
    // Hiding and clearing both disable the box, so it has to be enabled again on each fit.
    _dropBox->SetEnabled(true);
}

// Leaves the slot's collider as last fitted. An empty _shownHalos then tells UpdateHalo that there
// is nothing left to clear.
void PlaceholderHologram::ClearHalo() {
    if (const Ptr<Kelvo::MeshFilter> filter = GetGameObject().GetComponent<Kelvo::MeshFilter>()) {
        filter->SetSharedMesh(nullptr);
    }
    ShowSkinnedHalo(nullptr);
    if (_dropBox) {
        _dropBox->SetEnabled(false);
    }
    _shownHalos.clear();
}

} // namespace Zemra::Zarar::Components
