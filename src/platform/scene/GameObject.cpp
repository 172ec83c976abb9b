/*
 * Keeps the object tree, the components and the indexes of active objects in step while hooks run
 * and may change them. A change of activity first goes down the whole tree, and only then does
 * each component that it touched refresh its life. Component searches by template share one
 * walker, and messages reach described methods by name. Destruction switches the tree off, runs
 * the destroy hooks, ends the children and then the components, and leaves a null transform.
 */
#include "platform/scene/GameObject.h"

#include "platform/scene/Cloner.h"
#include "platform/scene/ComponentScheduler.h"
#include "platform/scene/ObjectIndex.h"
#include "platform/scene/ObjectOrigin.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/system/Debug.h"

namespace Kelvo {
namespace {

/// Handlers that answer a message with the same message would otherwise never end.
constexpr int MaxMessageDepth = 10;

struct ActiveObjects {
    ObjectIndex ByName;
    ObjectIndex ByTag;
};

struct MessageState {
    int Depth = 0;
};

struct Hierarchy {
    std::uint64_t Version = 1;
};

// The slash before both sides makes whole names match: "B/C" fits "/A/B/C" but not "/A/XB/C".
bool EndsWithPath(const GameObject& object, std::string_view path) {
    const std::string fullPath = "/" + object.GetTransform().GetPath();
    return path.starts_with('/') ? fullPath == path : fullPath.ends_with("/" + std::string(path));
}

bool IsNamed(const Type& type, std::string_view name) {
    return type.GetName() == name || type.GetFullName() == name || (type.GetBase() && IsNamed(*type.GetBase(), name));
}

/// Content writes numbers without saying of which kind they are.
Value FitTo(const Type& parameter, const Value& argument) {
    if (argument.IsNumber() && parameter == TypeOf<float>()) {
        return static_cast<float>(argument.GetNumber());
    }
    // 2.6 becomes 3. An int passes as it is, since the way through float would turn 16777217 into
    // 16777216.
    if (argument.IsNumber() && parameter == TypeOf<int>() && !argument.Is<int>()) {
        return Mathf::RoundToInt(static_cast<float>(argument.GetNumber()));
    }
    // A null argument still lets a message reach a method that takes a parameter.
    return argument.IsNull() ? parameter.GetDefaultValue() : argument;
}

// Tells whether a fitting method was found, not whether it succeeded: a call that throws inside
// the guard still counts as delivered.
bool Deliver(Component& component, std::string_view name, const Value& argument) {
    const Ptr<const Member> method = component.RuntimeType().FindMember(name);
    if (!method || !method->IsMethod() || method->ParameterTypes.size() > 1) {
        return false;
    }
    Debug::Guard([&] {
        std::vector<Value> arguments;
        for (const Type* parameter : method->ParameterTypes) {
            arguments.push_back(FitTo(*parameter, argument));
        }
        method->Invoke(component, arguments);
    });
    return true;
}

} // namespace

void GameObject::Describe(TypeBuilder<GameObject>& type) {
    type.Member("Tag", &GameObject::GetTag, &GameObject::SetTag)
        .Member("Layer", &GameObject::GetLayer, &GameObject::SetLayer)
        .Member("Active", &GameObject::IsActiveSelf, &GameObject::SetActive);
}

GameObject& GameObject::Create(std::string name) {
    const Ref<GameObject> object = CreateTemplate(std::move(name));
    SceneManager::GetActiveScene().Adopt(*object);
    return *object;
}

GameObject& GameObject::Create(std::string name, Transform& parent) {
    const Ref<GameObject> object = CreateTemplate(std::move(name));
    object->_layer = parent.GetGameObject()._layer;
    object->_transform->SetParent(parent, false);
    return *object;
}

Ref<GameObject> GameObject::CreateTemplate(std::string name) {
    return Make<GameObject>(std::move(name));
}

Ptr<GameObject> GameObject::Find(std::string_view name) {
    const ObjectIndex& index = Global<ActiveObjects>().ByName;
    if (const auto& named = index.Find(name); !named.empty()) {
        return named.begin()->second;
    }
    // For "A/B" the candidates are the active objects named "B". Without a slash, `rfind` gives
    // npos, which wraps to 0 when 1 is added, so the whole name is looked up again.
    for (const auto& [serial, object] : index.Find(name.substr(name.rfind('/') + 1))) {
        if (EndsWithPath(*object, name)) {
            return object;
        }
    }
    return nullptr;
}

Ptr<GameObject> GameObject::FindWithTag(std::string_view tag) {
    const auto& tagged = Global<ActiveObjects>().ByTag.Find(tag);
    return tagged.empty() ? nullptr : tagged.begin()->second.Get();
}

std::vector<Ptr<GameObject>> GameObject::FindAllWithTag(std::string_view tag) {
    std::vector<Ptr<GameObject>> objects;
    for (const auto& [serial, object] : Global<ActiveObjects>().ByTag.Find(tag)) {
        objects.emplace_back(object);
    }
    return objects;
}

GameObject::~GameObject() {
    // A template is freed without being destroyed, and others may still hold its components.
    for (const Ref<Component>& component : _components) {
        component->_gameObject = nullptr;
        // Without the note, a list's next round may skip its search for leavers and keep the dead
        // component.
        if (std::exchange(component->_isLive, false)) {
            ComponentScheduler::NoteLeaving();
        }
        component->Expire();
    }
}

void GameObject::Init(std::string name) {
    Entity::SetName(std::move(name));
    // Uses the template overload, because the one that takes a `Type` refuses a transform.
    _transform = AddComponent<Transform>();
}

void GameObject::SetName(std::string name) {
    // The entry is found by the old name, so it has to go before the name changes.
    SetIndexed(false);
    Entity::SetName(std::move(name));
    SetIndexed(true);
}

void GameObject::SetTag(std::string tag) {
    SetIndexed(false);
    _tag = std::move(tag);
    SetIndexed(true);
}

void GameObject::SetIndexed(bool isIndexed) {
    if (!_isActiveInHierarchy) {
        return;
    }
    Global<ActiveObjects>().ByName.Set(GetName(), *this, isIndexed);
    // Untagged objects are not entered, so a search for that tag finds none.
    if (_tag != Untagged) {
        Global<ActiveObjects>().ByTag.Set(_tag, *this, isIndexed);
    }
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer >= Layers::Count) {
        throw ArgumentOutOfRangeException("'{0}' cannot be on layer {1}: layers go from 0 to 31.", GetName(), layer);
    }
    _layer = layer;
}

void GameObject::SetLayerRecursively(int layer) {
    SetLayer(layer);
    for (const Ref<GameObject>& child : GetTransform()._children) {
        child->SetLayerRecursively(layer);
    }
}

std::uint64_t GameObject::GetHierarchyVersion() {
    return Global<Hierarchy>().Version;
}

void GameObject::NoteHierarchyChange() {
    ++Global<Hierarchy>().Version;
}

void GameObject::SetActive(bool isActive) {
    // Raised before any hook runs, so that a hook does not rely on a search from before the
    // switch.
    NoteHierarchyChange();
    _isActiveSelf = isActive;
    RefreshActivity();
}

void GameObject::RefreshActivity() {
    // The whole tree takes its new state before any hook sees it.
    std::vector<Ref<Component>> affected;
    PropagateActivity(affected);
    for (const Ref<Component>& component : affected) {
        component->RefreshLife();
    }
}

void GameObject::PropagateActivity(std::vector<Ref<Component>>& affected) {
    if (!_transform) {
        return;
    }
    const Ptr<Transform> parent = _transform->GetParent();
    const bool isPlaceActive = parent ? parent->GetGameObject()._isActiveInHierarchy : static_cast<bool>(_scene);
    const bool isActive = isPlaceActive && _isActiveSelf && IsIntact();
    // Objects below depend on this one only through this state, so if it stays the same, nothing
    // below changes either.
    if (isActive == _isActiveInHierarchy) {
        return;
    }
    // Just one of the two calls acts, as `SetIndexed` ignores inactive objects: switching off, the
    // first removes the entries; switching on, the second adds them.
    SetIndexed(false);
    _isActiveInHierarchy = isActive;
    SetIndexed(true);
    affected.insert(affected.end(), _components.begin(), _components.end());
    for (const Ref<GameObject>& child : _transform->_children) {
        child->PropagateActivity(affected);
    }
}

Transform& GameObject::GetTransform() const {
    if (!_transform) {
        throw NullReferenceException("The object '{0}' has been destroyed.", GetName());
    }
    return *_transform;
}

Ptr<Scene> GameObject::GetScene() const {
    return GetTransform().GetRoot().GetGameObject()._scene;
}

void GameObject::KeepAcrossSceneLoads() {
    SceneManager::GetPersistentScene().Adopt(GetTransform().GetRoot().GetGameObject());
}

GameObject& GameObject::Instantiate(Ptr<Transform> parent) const {
    const Ref<GameObject> copy = Cloner().Clone(*this);
    // Named before it is placed, so that hooks which placing sets off see the final name. A copy
    // of "Gun(Clone)" becomes "Gun(Clone)(Clone)".
    copy->SetName(GetName() + "(Clone)");
    copy->GetTransform().SetParent(parent, false);
    ObjectOrigin::Pass(*this, *copy);
    return *copy;
}

Component& GameObject::AddComponent(const Type& type) {
    if (!type.IsA(TypeOf<Component>()) || type == TypeOf<Transform>()) {
        throw ArgumentException("{0} is not a component that can be added.", type.GetFullName());
    }
    Component& component = CastOrThrow<Component>(type.Create());
    Attach(component);
    return component;
}

void GameObject::Attach(Component& component) {
    if (!IsIntact()) {
        throw NullReferenceException("The object '{0}' has been destroyed.", GetName());
    }
    if (component._gameObject) {
        throw InvalidOperationException("The component is on '{0}' already.", component.GetName());
    }
    component._gameObject = this;
    NoteHierarchyChange();
    _components.emplace_back(component);
    // Comes last, because it may run `OnCreate` and `OnEnable`, which can then find the owner and
    // see this component in its list.
    component.RefreshLife();
}

Ptr<Component> GameObject::GetComponent(std::string_view typeName) const {
    const auto found =
        std::ranges::find_if(_components, [&](const auto& each) { return IsNamed(each->RuntimeType(), typeName); });
    return found == _components.end() ? nullptr : found->Get();
}

Ptr<Component> GameObject::GetComponent(const Type& type) const {
    const auto found =
        std::ranges::find_if(_components, [&](const auto& each) { return each->RuntimeType().IsA(type); });
    return found == _components.end() ? nullptr : found->Get();
}

// Ends as soon as `visit` returns true, and hands it `result` untouched to fill. `First` thus
// stops at the first match, while `All` returns false each time to see the rest.
bool GameObject::Search(Reach reach, bool includeInactive, void* result, Visitor visit) const {
    const auto visitOwn = [&](const GameObject& object) {
        return std::ranges::any_of(object._components,
                                   [&](const Ref<Component>& each) { return visit(*each, result); });
    };
    if (visitOwn(*this)) {
        return true;
    }
    if (reach == Reach::Self || !_transform) {
        return false;
    }
    if (reach == Reach::Children) {
        return std::ranges::any_of(_transform->_children, [&](const Ref<GameObject>& child) {
            // A child that is switched off hides everything below it. The child's own flag is
            // tested, not its state in the hierarchy, so that the search also works in a template,
            // where nothing is active.
            return (includeInactive || child->_isActiveSelf) && child->Search(reach, includeInactive, result, visit);
        });
    }
    for (Ptr<Transform> above = _transform->GetParent(); above; above = above->GetParent()) {
        const GameObject& object = above->GetGameObject();
        // Unlike on the way down, a switched-off object is only passed over here; the walk goes on
        // above it.
        if ((includeInactive || object._isActiveSelf) && visitOwn(object)) {
            return true;
        }
    }
    return false;
}

bool GameObject::SendMessage(std::string_view method, const Value& argument) {
    int& depth = Global<MessageState>().Depth;
    // The depth is shared by all objects: ten nested messages go through, and the eleventh is
    // dropped.
    if (depth >= MaxMessageDepth) {
        Debug::LogWarning(
            Format("The message '{0}' to '{1}' is nested too deeply and was dropped.", method, GetName()));
        return false;
    }
    ++depth;
    const Finally leave{[&] { --depth; }};

    bool isReceived = false;
    if (_isActiveInHierarchy) {
        // Iterates over a copy, since a handler may add or remove components; those that an
        // earlier handler destroyed are skipped.
        for (const Ref<Component>& component : std::vector(_components)) {
            isReceived |= !component->IsDestroyed() && Deliver(*component, method, argument);
        }
    }
    return isReceived;
}

bool GameObject::BroadcastMessage(std::string_view method, const Value& argument) {
    bool isReceived = false;
    for (Ptr<Transform> transform : GetComponentsInChildren<Transform>()) {
        isReceived |= transform->GetGameObject().SendMessage(method, argument);
    }
    return isReceived;
}

void GameObject::Notify(const std::function<void(Component&)>& hook) {
    // A hook may add or remove components. Nothing is allocated here, because cameras notify in every frame.
    for (std::size_t index = 0; index < _components.size();) {
        Component& component = *_components[index];
        if (component._isLive) {
            Debug::Guard([&] { hook(component); });
        }
        // The hook may have shifted the list, so the place is looked up again. If the component at
        // 2 removes the one at 0, it is now at 1 and the round goes on at 2. If it removes itself,
        // the next one has moved into its place and the index stays.
        const auto position = std::ranges::find(_components, &component, &Ref<Component>::Get);
        index = position == _components.end() ? index : position - _components.begin() + 1;
    }
}

void GameObject::TearDown() {
    // `IsIntact` is false by now, so this switches an active tree off and takes it out of the
    // indexes while it is still whole.
    RefreshActivity();
    // Each hook still finds the object's other components and its children.
    const std::vector<Ref<Component>> components = _components;
    for (const Ref<Component>& component : components) {
        component->SendDestroyHook();
    }
    // The list is emptied before the walk, so that children can unlink without changing what is
    // iterated. Hooks may add children meanwhile, hence the outer loop; a child that a hook
    // destroyed or moved to another parent is left alone.
    while (!_transform->_children.empty()) {
        for (const Ref<GameObject>& child : std::exchange(_transform->_children, {})) {
            if (child->_transform && child->_transform->GetParent() == _transform) {
                child->DestroyImmediate();
            }
        }
    }
    // Waits until the children are gone, so that their hooks can still climb through this
    // transform.
    _transform->Unlink();
    for (const Ref<Component>& component : components) {
        component->DestroyImmediate();
    }
    // From here on `GetTransform` throws and `PropagateActivity` returns at once.
    _transform = nullptr;
}

} // namespace Kelvo
