/*
 * Ties an element of the view model to an object in the 3D scene and keeps that object placed as
 * the model says. Show first finds the object by its id, or copies it from a template, then places
 * it, then lets the bindings and the examiner attach to it; the later steps rely on the object
 * being there. Model changes reach the object through handlers that Show adds and Hide removes.
 * Three tables shared by the element views record which view holds which object, which copy
 * numbers are taken, and where names stand below a parent. Destroy gives the object and its
 * entries back.
 */
#include "views/scene/elements/ElementView.h"

#include <cmath>
#include <set>

#include "engine/IEngine.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/scene/BoundsExtensions.h"
#include "foundation/scene/SearchExtensions.h"
#include "kit/text/Number.h"
#include "kit/text/Text.h"
#include "model/BaseModel.h"
#include "platform/physics/Collider.h"
#include "platform/render/components/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "settings/ISetup.h"
#include "viewmodels/progression/media/AudioCenter.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/surfaces/Surface.h"
#include "views/scene/components/QuintorElement.h"
#include "views/scene/elements/ElementBindings.h"
#include "views/scene/elements/ElementExaminer.h"

namespace Zemra::Zarar::Views {

using Helpers::Extensions::KelvoExtensions::FindChildRecursively;
using Kelvo::GameObject;
using ViewModels::Element;

namespace {

/// The element views by the object that each holds, so that a sibling's object is recognised at once.
struct HeldObjects {
    // The keys are plain addresses and keep nothing alive. An entry may outlast its view or its
    // claim, so a reader checks the holder before believing it, as IsHeldByRelative does.
    std::unordered_map<const GameObject*, Weak<ElementView>> Holders;
};

/// The names of template copies: the source id followed by the first number from 1 up that no active object uses.
/// Each source id remembers where its numbers stand and which of its copies are gone, so that naming many copies
/// does not try every number before.
struct CopyNames {
    // Numbers below Next have been handed out or were found in use. Freed holds those among them
    // whose copies are gone, lowest first.
    struct Numbering {
        int Next = 1;
        std::set<int> Freed;
    };
    std::unordered_map<std::string, Numbering> BySource;

    // For the source "Lamp" the first three calls give Lamp1, Lamp2 and Lamp3. Once Lamp2 is
    // released the next call gives Lamp2 again, and the one after it Lamp4.
    std::string Take(const std::string& source) {
        Numbering& numbering = BySource[source];
        while (!numbering.Freed.empty()) {
            const int number = *numbering.Freed.begin();
            // The number leaves the set before its name is tested. If an active object has taken
            // that name meanwhile, the number is dropped and the next freed one is tried, so the
            // loop ends.
            numbering.Freed.erase(numbering.Freed.begin());
            if (std::string name = source + std::to_string(number); !GameObject::Find(name)) {
                return name;
            }
        }
        // Steps over names that objects not numbered here already carry, such as a Lamp4 that came
        // with the scene.
        while (GameObject::Find(source + std::to_string(numbering.Next))) {
            ++numbering.Next;
        }
        // Next moves past the number at once, so a copy that is later switched off, and so no
        // longer found by name, still keeps its number to itself.
        return source + std::to_string(numbering.Next++);
    }

    // Takes a number back only when the name is the source id followed by a number that Next has
    // passed. With Next at 4, "Lamp2" is freed, while "LampLeft" and "Lamp9" are ignored: Take
    // will still come to 9 by counting.
    void Release(const std::string& source, const std::string& name) {
        const auto numbering = BySource.find(source);
        if (numbering == BySource.end() || !name.starts_with(source)) {
            return;
        }
        if (const std::optional<int> number = Kit::Number::TryParseInt(name.substr(source.size()));
            number && *number > 0 && *number < numbering->second.Next) {
            numbering->second.Freed.insert(*number);
        }
    }
};

/// The first descendant of each name below a parent object, in the order of a depth-first search, kept for the
/// frame in which it was made: a scene shows all its elements in one frame, and each would otherwise walk all its
/// siblings. A hit is checked before it is used, and a miss searches the tree again.
struct ChildNameIndexes {
    struct Index {
        bool IsBuilt = false;
        std::unordered_map<std::string, Weak<Kelvo::Transform>> FirstByName;
    };
    // No frame has the number -1, so the first lookup starts with a cleared table.
    int Frame = -1;
    // Keyed by address, which is sound only because the table is emptied when the frame changes; a
    // later object could stand at the same address.
    std::unordered_map<const GameObject*, Index> ByParent;

    Ptr<GameObject> Find(const GameObject& parent, const std::string& name) {
        // The index knows single, trimmed names. A path, a name with an asterisk or one with
        // blanks around it goes straight to the full search.
        const bool isPlainName = name.find_first_of("/*") == std::string::npos && Text::TrimView(name) == name;
        if (!isPlainName) {
            return FindChildRecursively(parent, name, true, false, true);
        }
        if (Frame != Kelvo::Time::GetFrameCount()) {
            Frame = Kelvo::Time::GetFrameCount();
            ByParent.clear();
        }
        Index& index = ByParent[&parent];
        if (!index.IsBuilt) {
            Rebuild(parent, index);
        }
        const auto first = index.FirstByName.find(name);
        const Ptr<Kelvo::Transform> hit = first != index.FirstByName.end() ? first->second.Get() : nullptr;
        // Within the frame the object may have been destroyed, renamed or moved out from under the
        // parent since the index was built, so all three are tested before the hit counts.
        if (hit && Text::TrimView(hit->GetGameObject().GetName()) == name && hit->IsChildOf(parent.GetTransform())) {
            return &hit->GetGameObject();
        }
        // A child added after the index was built, such as a template copy made earlier in the
        // same frame, is missing from it and is found only by this walk.
        return FindChildRecursively(parent, name, true, false, true);
    }

    // Walks the tree with a stack of its own instead of recursion, visiting a parent before its
    // children.
    static void Rebuild(const GameObject& parent, Index& index) {
        index.IsBuilt = true;
        std::vector<Ptr<Kelvo::Transform>> pending{&parent.GetTransform()};
        while (!pending.empty()) {
            const Ptr<Kelvo::Transform> node = pending.back();
            pending.pop_back();
            if (node != &parent.GetTransform()) {
                // An entry that exists is left as it is, so the first object of a name in walking
                // order wins, as it would in the direct search.
                index.FirstByName.try_emplace(std::string(Text::TrimView(node->GetGameObject().GetName())), node);
            }
            // Children are pushed last to first, so that the first is popped next. With children A
            // and B, and C below A, the order of visit is A, C, B.
            for (int child = node->GetChildCount() - 1; child >= 0; --child) {
                pending.push_back(&node->GetChild(child));
            }
        }
    }
};

// An infinite coordinate or surface offset means that the model gives none. Rotation marks the
// same with NaN, so it is tested with isnan instead.
bool IsUnset(float coordinate) {
    return std::isinf(coordinate);
}

} // namespace

void ElementView::Describe(TypeBuilder<ElementView>& type) {
    type.Implements<IDestroyableView>().Implements<Interfaces::IHaveCollider>();
}

void ElementView::Init(Element& viewModel, Ptr<IView> parent) {
    Super::Init(viewModel, parent);
    // Subscribed for the life of the view rather than for a show, so a hidden element is still
    // cleaned up. Destroy takes the handler off again.
    viewModel.OnDestroy += {this, &ElementView::Destroy};
    _bindings = Make<ElementBindings>(*this);
    _examiner = Make<ElementExaminer>(*this);
}

Element& ElementView::GetElement() const {
    return CastOrThrow<Element>(GetViewable());
}

ElementBindings& ElementView::GetBindings() const {
    return *_bindings;
}

ElementExaminer& ElementView::GetExaminer() const {
    return *_examiner;
}

// Each handler added here or in PrepareElement has to be taken off in Hide, since an element can
// be shown again and would otherwise answer twice.
void ElementView::Show() {
    Element& element = GetElement();
    element.PreviewClick += {_examiner.Get(), &ElementExaminer::OnPreviewClick};
    _examiner->ListenForInstantFocus(true);
    element.AddHandler(ViewModels::Focusable::IsPositionMarkerVisibleProperty,
                       {_bindings.Get(), &ElementBindings::IsPositionMarkerVisibleChangedHandler});
    PrepareElement();
    Super::Show();
}

// The object comes first, because the placement reads its transform without testing for null. The
// examinable state is decided a step later by a coroutine, which checks that the object still
// exists by then.
void ElementView::PrepareElement() {
    SetupGameObject();
    SetupPositionAndRotation();
    SetupBindings();
    _bindings->SetupEmphasis();
    GetEngine().StartCoroutine(_examiner->RefreshIsExaminableAsync());
    GetEngine().StartCoroutine(_bindings->SetupShadowHandlerAsync());
}

// Model changes that come while the element is hidden are not applied to the object; the next show
// places it afresh from the model. The object stays assigned here and is let go in Destroy.
void ElementView::Hide() {
    Element& element = GetElement();
    _examiner->RemoveFocusEventListeners();
    _examiner->ListenForInstantFocus(false);
    _bindings->RemoveHandlers();
    element.RemoveHandler(Element::PositionProperty, {this, &ElementView::PositionChangedHandler});
    element.RemoveHandler(Element::SurfaceOffsetProperty, {this, &ElementView::SurfaceOffsetChangedHandler});
    element.RemoveHandler(Element::RotationProperty, {this, &ElementView::RotationChangedHandler});
    element.RemoveHandler(ViewModels::Focusable::IsPositionMarkerVisibleProperty,
                          {_bindings.Get(), &ElementBindings::IsPositionMarkerVisibleChangedHandler});
    _bindings->RemoveShadowHandlers();
    element.PreviewClick -= {_examiner.Get(), &ElementExaminer::OnPreviewClick};
    _bindings->DisableEmphasis();
    Super::Hide();
}

void ElementView::SetupBindings() {
    _bindings->SetupBindings();
}

void ElementView::SetupRootContext() {
    _bindings->SetupRootContext();
}

void ElementView::UpdateShadowActivation() {
    _bindings->UpdateShadowActivation();
}

// Finding and making the object

void ElementView::SetupGameObject() {
    // A repeated show keeps the object it has, so the lookup, the copying and the hiding of decals
    // below happen once for each object.
    if (GetGameObject()) {
        return;
    }
    CreateGameObject();
    const Ptr<GameObject> object = GetGameObject();
    if (!object) {
        throw ElementException(this, "GameObject has not yet been found or instantiated. GameObject Id: '" +
                                         GetElement().GetGameObjectId() + "'. Element Id: '" + GetElement().GetId() +
                                         "'.");
    }
    for (const Ptr<QuintorElement> marker : object->GetComponentsInChildren<QuintorElement>(true)) {
        if (marker->Type == QuintorElement::ElementTypes::Decal) {
            marker->GetGameObject().SetActive(false);
        }
    }
    // From here on a sibling that looks up the same name learns through IsHeldByRelative that this
    // object is taken.
    Global<HeldObjects>().Holders[object.Get()] = this;
}

// An object that already exists under the given id wins over the template; a copy is made only
// when none is found and a source id is given. With neither id the method leaves the view without
// an object, and SetupGameObject throws.
void ElementView::CreateGameObject() {
    Element& element = GetElement();
    const std::string name = element.GetGameObjectId();
    Ptr<GameObject> object;
    if (!name.empty()) {
        ValidateGameObjectId();
        object = DoFindGameObject();
    }
    if (object || element.GetSourceId().empty()) {
        if (name.empty()) {
            return;
        }
        // Reached without a source id when the search below the parent failed. The search widens
        // to the whole scene before the element is given up.
        if (!object) {
            object = Find(name);
        }
        // The search does not ask whether an object is active, so one that was switched off in the
        // scene can be found and is switched on here.
        if (object && !object->IsActiveSelf()) {
            object->SetActive(true);
        }
        SetGameObject(object);
        return;
    }
    SetGameObject(InstantiateGameObjectFromAsset(name));
    // Marks the object as a copy: its mesh is lifted onto its place in UpdateGameObjectPosition,
    // and its number is given back in Destroy.
    _isLoadingFromSourceId = true;
}

Ptr<GameObject> ElementView::FindGameObject() {
    ValidateGameObjectId();
    return DoFindGameObject();
}

void ElementView::ValidateGameObjectId() const {
    const Element& element = GetElement();
    const std::string id = element.GetGameObjectId();
    if (id.empty()) {
        throw ElementException(&element, "Element with Id '" + element.GetId() +
                                             "' tried to lookup GameObject but no GameObjectId was specified. Please "
                                             "provide a GameObjectId.");
    }
    if (id.find("./") != std::string::npos) {
        throw ElementException(&element, "You cannot use './' in the GameObjectId anymore. Please just remove it in '" +
                                             id + "' on Element with Id '" + element.GetId() +
                                             "'. Please check that the GameObject exists as a child of the parent as "
                                             "well.");
    }
}

// With a source id, null means that a copy should be made. Without one, a missing object throws
// when there is no parent view or the parent has no object, but is only logged when the search
// below the parent fails, because CreateGameObject still tries the whole scene.
Ptr<GameObject> ElementView::DoFindGameObject() {
    Element& element = GetElement();
    const std::string id = element.GetGameObjectId();
    const Ptr<ElementView> parentView = GetParent<ElementView>();
    if (!parentView) {
        const Ptr<GameObject> found = GameObject::Find(id);
        if (!found && element.GetSourceId().empty()) {
            throw ElementException(this, "Could not find the GameObject Id '{0}'.", id);
        }
        return found;
    }
    const Ptr<GameObject> parentObject = parentView->GetGameObject();
    if (!parentObject) {
        if (!element.GetSourceId().empty()) {
            return nullptr;
        }
        throw ElementException(this, "Failed to find GameObject on {0} parent of {1}",
                               parentView->RuntimeType().GetName(), element.GetId());
    }
    if (Ptr<GameObject> found = Global<ChildNameIndexes>().Find(*parentObject, id)) {
        // Elements may share an object id. If two siblings name "Flask" and the first has taken
        // it, the second looks for a child named after its own element id instead.
        if (IsHeldByRelative(*found)) {
            found = Global<ChildNameIndexes>().Find(*parentObject, element.GetId());
        }
        return found;
    }
    if (element.GetSourceId().empty()) {
        const ElementException failure(&element, "Could not find the GameObject Id '" + id +
                                                     "' as a child of GameObject with Id '" + parentObject->GetName() +
                                                     "'. Please check that the GameObject exists.");
        DebugHelper::LogError(LogCategory::Platform, "", failure);
    }
    return nullptr;
}

// Whether an element beside or below this one in the tree already took the object. Looked up by object rather than
// by walking the siblings, which would make showing many elements quadratic.
bool ElementView::IsHeldByRelative(const GameObject& object) const {
    auto& holders = Global<HeldObjects>().Holders;
    const auto held = holders.find(&object);
    if (held == holders.end()) {
        return false;
    }
    const Ptr<ElementView> holder = held->second;
    // The entry is stale when its view is gone or has moved on to another object, and a view is no
    // rival to itself. The entry is dropped in each case; SetupGameObject enters this view again
    // once it has its object.
    if (!holder || holder == this || holder->GetGameObject() != &object) {
        holders.erase(held);
        return false;
    }
    const Ptr<Element> family = GetElement().GetParent<Element>();
    if (!family) {
        return false;
    }
    // The climb starts above the holder, so siblings and whatever lies below them count as
    // relatives, but the parent itself does not. A holder two levels below a sibling is recognised
    // when the climb reaches the common parent.
    for (Ptr<Interfaces::IViewModel> ancestor = holder->GetElement().GetParent(); ancestor;
         ancestor = ancestor->GetParent()) {
        if (ancestor == family.Get()) {
            return true;
        }
    }
    return false;
}

// Takes a name or a parent and a name: "Bench/Flask" finds a Flask directly below a Bench. The
// search goes level by level from the scene roots, so of several matches the one nearest to a root
// is returned.
Ptr<GameObject> ElementView::Find(std::string_view name) {
    std::string_view parentName;
    if (const size_t slash = name.find('/'); slash != std::string_view::npos) {
        parentName = name.substr(0, slash);
        name = name.substr(slash + 1);
    }
    std::vector<Ptr<Kelvo::Transform>> pending;
    for (const Ptr<GameObject> root : Kelvo::SceneManager::GetAllRoots()) {
        pending.push_back(root->GetTransform());
    }
    // Counts by index because the list grows inside the loop, which would invalidate iterators.
    for (size_t next = 0; next < pending.size(); ++next) {
        Kelvo::Transform& transform = *pending[next];
        const GameObject& candidate = transform.GetGameObject();
        if (candidate.GetName() == name) {
            const Ptr<Kelvo::Transform> parent = transform.GetParent();
            if (parentName.empty() || (parent && parent->GetGameObject().GetName() == parentName)) {
                return transform.GetGameObject();
            }
        }
        for (const Ptr<Kelvo::Transform> child : transform.GetChildren()) {
            pending.push_back(child);
        }
    }
    return nullptr;
}

GameObject& ElementView::FindTemplate() const {
    const Element& element = GetElement();
    const Ptr<GameObject> found = GetEngine().FindAsset(element.GetSourceId());
    if (!found) {
        const Ptr<ISetup> setup = element.GetEngineRoot() ? element.GetEngineRoot()->GetSetup() : nullptr;
        throw ElementException(&element, "Could not find Asset GameObject with Id '" + element.GetSourceId() +
                                             "'. Element " + element.GetId() + " is trying to create it (" +
                                             element.GetModel().PlaceIn(setup ? setup->GetEngineXML() : "") + ").");
    }
    return *found;
}

GameObject& ElementView::InstantiateGameObjectFromAsset(std::string name) {
    Element& element = GetElement();
    GameObject& source = FindTemplate();
    const Ptr<QuintorElement> marker = source.GetComponent<QuintorElement>();
    if (!marker) {
        throw ElementException(&element, "No QuintorElement component provided on GameObject " + element.GetSourceId() +
                                             " in Element " + element.GetId());
    }
    // A type that does not fit is logged as a content error, and the copy is made all the same;
    // only a missing marker component stops it.
    if (!CheckTypeOfQuintorElement(*marker)) {
        const PlatformException failure(
            Format("The Object with SourceId {0} and type {1} is not the right type of Element {2}.\n",
                   element.GetSourceId(), marker->Type, RuntimeType().GetName()) +
            "You need to either change the type of Element, or change the type of QuintorElement from the "
            "assetbundle.");
        DebugHelper::LogError(LogCategory::ContentOrArt, "", failure);
    }
    // The page build strips lens flares from a template before copying it; this renderer draws none.
    if (name.empty()) {
        name = Global<CopyNames>().Take(element.GetSourceId());
    }
    // Without a parent element, or while the parent has no view, the transform is null and the
    // copy is made without a parent.
    const Ptr<ElementView> parentView =
        element.GetParent<Element>() ? Cast<ElementView>(element.GetParent<Element>()->GetView()) : nullptr;
    const Ptr<Kelvo::Transform> parentTransform = parentView ? parentView->GetTransform() : nullptr;
    GameObject& copy = source.Instantiate(parentTransform);
    copy.SetName(name);
    // Drops the offset and turn stored in the template, so the copy starts at its parent's origin.
    // UpdateGameObjectPosition then reads this zero position as the default.
    copy.GetTransform().SetLocalPosition(Kelvo::Vector3::Zero);
    copy.GetTransform().SetLocalEulerAngles(Kelvo::Vector3::Zero);
    copy.SetLayer(Kelvo::Layers::Dynamics);
    if (const Ptr<Interfaces::IAudioCenter> audio = GetEngine().GetAudioCenter()) {
        audio->UpdateVolumeIndividually(copy);
    }
    return copy;
}

// Parts of the object

Ptr<Kelvo::Collider> ElementView::GetCollider() {
    // The collider is kept after the first lookup and looked up again once it has been destroyed.
    // It is made a trigger whenever it is fetched afresh.
    if (!IsAlive(_collider)) {
        const Ptr<GameObject> object = GetGameObject();
        if (!object) {
            return nullptr;
        }
        _collider = object->GetComponent<Kelvo::Collider>();
        if (_collider) {
            _collider->SetTrigger(true);
        }
    }
    return _collider;
}

Ptr<Kelvo::Transform> ElementView::GetTransform() {
    const Ptr<GameObject> object = GetGameObject();
    return object ? &object->GetTransform() : nullptr;
}

Ptr<GameObject> ElementView::GetMeshGameObject() {
    if (!IsAlive(_meshGameObject)) {
        const Ptr<Kelvo::Transform> transform = GetTransform();
        const Ptr<Kelvo::Transform> mesh =
            transform ? Helpers::Extensions::KelvoExtensions::FindChild(*transform, "Mesh") : nullptr;
        _meshGameObject = mesh ? &mesh->GetGameObject() : nullptr;
    }
    return _meshGameObject;
}

Ptr<Kelvo::Collider> ElementView::GetMeshCollider() {
    if (!IsAlive(_meshCollider)) {
        const Ptr<GameObject> mesh = GetMeshGameObject();
        _meshCollider = mesh ? mesh->GetComponent<Kelvo::Collider>() : nullptr;
    }
    return _meshCollider;
}

Ptr<GameObject> ElementView::GetGripGameObject() {
    if (!IsAlive(_gripGameObject)) {
        const Ptr<Kelvo::Transform> transform = GetTransform();
        const Ptr<Kelvo::Transform> grip =
            transform ? Helpers::Extensions::KelvoExtensions::FindChild(*transform, "Grip") : nullptr;
        _gripGameObject = grip ? &grip->GetGameObject() : nullptr;
    }
    return _gripGameObject;
}

float ElementView::GetColliderSurfaceArea() {
    using namespace Helpers::Extensions::KelvoExtensions;
    const Ptr<Kelvo::Collider> meshCollider = GetMeshCollider();
    Kelvo::Vector3 size;
    // The collider of the mesh child is preferred to the one on the object itself. Without a
    // measurable collider the area is 0, and the examiner compares that with its size limits like
    // any other area.
    if (!TryGetSize(meshCollider ? meshCollider : GetCollider(), size)) {
        return 0;
    }
    return GetBiggestSurfaceArea(size);
}

// The examiner switches the mesh collider on while the element is focused for examining and off
// when the focus leaves. Does nothing for an element without a mesh child or a collider on it.
void ElementView::EnableMeshCollider(bool isEnabled) {
    if (GetMeshGameObject()) {
        if (const Ptr<Kelvo::Collider> collider = GetMeshCollider()) {
            collider->SetEnabled(isEnabled);
            collider->SetTrigger(true);
        }
    }
}

// Placement

void ElementView::SetupPositionAndRotation() {
    Element& element = GetElement();
    element.AddHandler(Element::PositionProperty, {this, &ElementView::PositionChangedHandler});
    element.AddHandler(Element::SurfaceOffsetProperty, {this, &ElementView::SurfaceOffsetChangedHandler});
    element.AddHandler(Element::RotationProperty, {this, &ElementView::RotationChangedHandler});
    UpdateGameObjectPosition();
    // Has to follow the position update, which switches the mesh collider on for a copy in order
    // to measure it.
    EnableMeshCollider(false);
    UpdateGameObjectRotation();
}

void ElementView::UpdateGameObjectPosition() {
    // Read before the model's position is applied, since GetSurfaceOffset and GetLocalPosition
    // fall back on it where the model gives no value.
    _defaultPosition = GetTransform()->GetLocalPosition();
    const Model::Vector2 position = GetElement().GetPosition();
    bool isApplied = false;
    if (GetAllowTransformUpdate() && !IsUnset(position.X) && !IsUnset(position.Y)) {
        UpdatePosition();
        isApplied = true;
    }
    // Only copies are lifted. An object found in the scene keeps the height it has there or gets
    // from the model.
    if (_isLoadingFromSourceId) {
        FindMeshGameObject(isApplied);
    }
}

void ElementView::UpdateGameObjectRotation() {
    _defaultRotation = GetTransform()->GetLocalEulerAngles();
    if (GetAllowTransformUpdate() && !std::isnan(GetElement().GetRotation())) {
        UpdateRotation();
    }
}

float ElementView::GetSurfaceOffset() const {
    const float offset = GetElement().GetSurfaceOffset();
    // With a default height of 0.9, an unset offset gives 0.9 and an offset of 0.2 gives 0.2; the
    // offset replaces the height and is not added to it.
    return IsUnset(offset) ? _defaultPosition.y : offset;
}

// The model's position lies in the plane of the surface, so its Y becomes z. Position (1.5, -0.4)
// with offset 0.1 gives (1.5, 0.1, -0.4). If either coordinate is unset the whole default position
// is used. The examiner flies the element home to this value.
Kelvo::Vector3 ElementView::GetLocalPosition() const {
    const Model::Vector2 position = GetElement().GetPosition();
    if (IsUnset(position.X) || IsUnset(position.Y)) {
        return _defaultPosition;
    }
    return {position.X, GetSurfaceOffset(), position.Y};
}

float ElementView::GetRotation() const {
    const float rotation = GetElement().GetRotation();
    return std::isnan(rotation) ? _defaultRotation.y : rotation;
}

// The model turns the element about the vertical only; the tilt about x and z stays as the object
// had it.
Kelvo::Vector3 ElementView::GetLocalRotation() const {
    return {_defaultRotation.x, GetRotation(), _defaultRotation.z};
}

// When the model gives no position, this puts the object back on its default one.
void ElementView::UpdatePosition() {
    if (const Ptr<Kelvo::Transform> transform = GetTransform()) {
        transform->SetLocalPosition(GetLocalPosition());
    }
}

void ElementView::UpdateRotation() {
    if (const Ptr<Kelvo::Transform> transform = GetTransform()) {
        transform->SetLocalEulerAngles(GetLocalRotation());
    }
}

// Raises a copy so that the lowest point of its mesh collider comes to the height at which the
// object's origin stood. A copy without such a collider is reported and left where it is.
void ElementView::FindMeshGameObject(bool adjustPosition) {
    Element& element = GetElement();
    const Ptr<GameObject> mesh = GetMeshGameObject();
    const Ptr<Kelvo::Collider> meshCollider = GetMeshCollider();
    if (!mesh || !meshCollider) {
        const auto failure = std::make_exception_ptr(NullReferenceException("The element has no mesh collider."));
        DebugHelper::LogError(LogCategory::ContentOrArt,
                              "[Error code: 7] 3D Artist: No Mesh GameObject with a Collider found on Element '" +
                                  element.GetId() + "' with GameObjectId '" + element.GetGameObjectId() +
                                  "' and SourceId '" + element.GetSourceId() +
                                  "'. Please ask 3D artist to add the Mesh GameObject plus a Collider.",
                              failure);
        return;
    }
    // Switched on before its bounds are read below, as the lift is measured from them.
    meshCollider->SetEnabled(true);
    meshCollider->SetTrigger(true);
    if (const Ptr<Kelvo::Collider> collider = GetCollider()) {
        collider->SetTrigger(true);
    }
    // A show that took the height from the model lifts again from there. Without a surface offset the height is
    // the object's own, which already holds the first lift.
    if (adjustPosition && (!_isLifted || !IsUnset(element.GetSurfaceOffset()))) {
        Kelvo::Transform& transform = *GetTransform();
        // With the origin at 1.0 and the collider's bottom at 0.85 the lift is 0.15: the origin
        // moves to 1.15 and the bottom to 1.0. A mesh that starts above the origin gives a
        // negative lift and is lowered.
        const float lift = transform.GetPosition().y - meshCollider->GetBounds().Min().y;
        transform.Translate({0, lift, 0}, Kelvo::Space::Self);
        // Keeps the lift in the default height, so that later moves without a surface offset, and
        // the flight home, do not sink the element again.
        _defaultPosition.y += lift;
        _isLifted = true;
    }
}

void ElementView::PositionChangedHandler() {
    UpdatePosition();
}

void ElementView::SurfaceOffsetChangedHandler() {
    UpdatePosition();
}

void ElementView::RotationChangedHandler() {
    UpdateRotation();
}

// Makes a focus camera for a focusable element, as a child of its object so that it moves and
// turns with it. Returns null for an element that cannot be focused or has no object.
Ptr<GameObject> ElementView::AutoCreateSceneCamera(const std::string& name) {
    const Ptr<GameObject> object = GetGameObject();
    if (!GetElement().IsFocusableAdjusted() || !object) {
        return nullptr;
    }
    GameObject& camera = GameObject::Create(name, object->GetTransform());
    // The camera stands 2.05 above and 2.2 behind the origin, tilted down by 30 degrees. Over 2.2
    // the line of sight drops about 1.27, so it passes some 0.78 above the element's origin.
    camera.GetTransform().SetLocalPosition({0, 2.05f, -2.2f});
    camera.GetTransform().SetLocalEulerAngles(Kelvo::Vector3::Zero);
    camera.GetTransform().Rotate(Kelvo::Vector3::Right, 30, Kelvo::Space::Self);
    camera.AddComponent<Kelvo::Camera>().SetEnabled(false);
    return camera;
}

void ElementView::SetRotationToCameraRotation(const ViewModels::Surface& surface) {
    const Ptr<ElementView> view = Cast<ElementView>(surface.GetView());
    if (!view || !view->GetGameObject()) {
        DebugHelper::Log(LogCategory::Platform, "Unable to find View for Surface. Rotation is not adjusted.");
        return;
    }
    SetRotationToCameraRotation(*view->GetGameObject());
}

void ElementView::SetRotationToCameraRotation(const GameObject& surface) {
    Element& element = GetElement();
    // On a surface that does not face straight up, such as a wall, the camera's heading is not
    // used and the rotation is set to 0.
    if (surface.GetTransform().GetUp() != Kelvo::Vector3::Up) {
        element.SetRotation(0);
        return;
    }
    const Ptr<Kelvo::Camera> camera = Kelvo::Camera::GetMain();
    const Ptr<Kelvo::Transform> transform = GetTransform();
    if (!camera || !transform) {
        return;
    }
    // The transform itself converts the camera's world heading into a local one. With the camera
    // at 40 degrees and the parent at 90, the local heading is -50 degrees, give or take a full
    // turn.
    transform->SetRotation(Kelvo::Quaternion::Identity);
    transform->Rotate(Kelvo::Vector3::Up, camera->GetTransform().GetEulerAngles().y, Kelvo::Space::World);
    element.SetRotation(transform->GetLocalEulerAngles().y);
    // The half turn sets the element's heading opposite to the camera's: -50 becomes 130. The sum
    // is not brought back into one turn.
    element.SetRotation(element.GetRotation() + 180);
}

// The table entry and the copy's number are given up first, as both need the living object, its
// address and its name. The object is then destroyed at once, so that its name is free when the
// next copy asks for one.
void ElementView::Destroy() {
    GetElement().OnDestroy -= {this, &ElementView::Destroy};
    if (const Ptr<GameObject> object = GetGameObject()) {
        Global<HeldObjects>().Holders.erase(object.Get());
        if (_isLoadingFromSourceId) {
            Global<CopyNames>().Release(GetElement().GetSourceId(), object->GetName());
        }
        object->DestroyImmediate();
    }
    SetGameObject(nullptr);
}

} // namespace Zemra::Zarar::Views
