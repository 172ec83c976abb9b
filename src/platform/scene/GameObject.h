#pragma once

#include "platform/scene/Entity.h"
#include "platform/scene/Layers.h"

namespace Kelvo {

class Component;
class Scene;
class Transform;

/// A node of the scene graph: a transform, and the components that give it looks and behaviour.
/// It lives in its scene until it is destroyed, so others keep a `Weak` to it.
class GameObject : public Entity {
    OBJECT(GameObject, Entity)

public:
    static constexpr std::string_view Untagged = "Untagged";

    /// A new root of the active scene.
    static GameObject& Create(std::string name = "New Game Object");
    /// A new last child of `parent`, at the parent's pose and on its layer.
    static GameObject& Create(std::string name, Transform& parent);
    /// A root outside every scene. Nothing under it is active in the hierarchy or can be found, and no
    /// hook runs. It lives while a `Ref` holds it. Loaders build trees this way, then copy them or move them to a
    /// scene.
    static Ref<GameObject> CreateTemplate(std::string name);

    /// The oldest active object of that name. "A/B" also names its parent, and "/A" a root.
    static Ptr<GameObject> Find(std::string_view name);
    static Ptr<GameObject> FindWithTag(std::string_view tag);
    static std::vector<Ptr<GameObject>> FindAllWithTag(std::string_view tag);
    /// Grows whenever an object gains or loses a component, changes its parent or is switched on or off, so that
    /// what a search of the tree found stays true while it holds.
    static std::uint64_t GetHierarchyVersion();

    ~GameObject() override;
    void Init(std::string name);

    void SetName(std::string name) override;
    const std::string& GetTag() const { return _tag; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int GetLayer() const { return _layer; }
    void SetLayer(int layer);
    void SetLayerRecursively(int layer);
    /// A promise by the author that the object never moves.
    bool IsStatic() const { return _isStatic; }
    void SetStatic(bool isStatic) { _isStatic = isStatic; }

    bool IsActiveSelf() const { return _isActiveSelf; }
    bool IsActiveInHierarchy() const { return _isActiveInHierarchy; }
    void SetActive(bool isActive);

    /// Throws once the object is destroyed.
    Transform& GetTransform() const;
    /// Asks the processor, without waiting, for the memory that the layer and the transform are read from.
    void PrefetchPlace() const {
        __builtin_prefetch(&_layer);
        __builtin_prefetch(&_transform);
    }
    /// None for a template.
    Ptr<Scene> GetScene() const;
    /// Makes this object's root outlive the unloading of its scene.
    void KeepAcrossSceneLoads();

    /// A deep copy, named "Name(Clone)", under `parent` or as a root of the active scene, with the same
    /// local pose. Described fields are copied; those that point into the tree point into the copy.
    GameObject& Instantiate(Ptr<Transform> parent = nullptr) const;

    /// `OnCreate` and `OnEnable` run inside this call when the object is active, `OnStart` later.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        Ref<T> component = Make<T>(std::forward<Args>(args)...);
        Attach(*component);
        return *component;
    }
    Component& AddComponent(const Type& type);
    template <class T>
    T& GetOrAddComponent() {
        Ptr<T> component = GetComponent<T>();
        return component ? *component : AddComponent<T>();
    }
    /// Adds a component that was made with `Make`, and whose fields may already be set.
    void Attach(Component& component);

    /// In the order of adding, the transform first.
    const std::vector<Ref<Component>>& GetAllComponents() const { return _components; }
    /// By full or short class name, of the class or one of its bases.
    Ptr<Component> GetComponent(std::string_view typeName) const;
    Ptr<Component> GetComponent(const Type& type) const;

    /// In these searches `T` is a component class or an interface. Each begins with this object itself,
    /// active or not, and goes on depth first or up to the root.
    template <class T>
    Ptr<T> GetComponent() const {
        return First<T>(Reach::Self, true);
    }
    template <class T>
    std::vector<Ptr<T>> GetComponents() const {
        return All<T>(Reach::Self, true);
    }
    template <class T>
    Ptr<T> GetComponentInChildren(bool includeInactive = false) const {
        return First<T>(Reach::Children, includeInactive);
    }
    template <class T>
    std::vector<Ptr<T>> GetComponentsInChildren(bool includeInactive = false) const {
        return All<T>(Reach::Children, includeInactive);
    }
    template <class T>
    Ptr<T> GetComponentInParent(bool includeInactive = false) const {
        return First<T>(Reach::Parents, includeInactive);
    }
    template <class T>
    std::vector<Ptr<T>> GetComponentsInParent(bool includeInactive = false) const {
        return All<T>(Reach::Parents, includeInactive);
    }

    /// Calls the described method of that name on each component that has one, enabled or not; a method
    /// without parameters ignores the argument. An inactive object hears nothing. Tells whether any did.
    bool SendMessage(std::string_view method, const Value& argument = {});
    /// The same for this object and all below it.
    bool BroadcastMessage(std::string_view method, const Value& argument = {});
    /// Calls `hook` for each active and enabled component, and logs what it throws.
    void Notify(const std::function<void(Component&)>& hook);

private:
    friend class Component;
    friend class Transform;
    friend class Scene;

    static void NoteHierarchyChange();

    enum class Reach { Self, Children, Parents };
    /// Returns true to end the search.
    using Visitor = bool (*)(Object& component, void* result);

    template <class T>
    Ptr<T> First(Reach reach, bool includeInactive) const {
        Ptr<T> found;
        Search(reach, includeInactive, &found, [](Object& component, void* result) {
            return static_cast<bool>(*static_cast<Ptr<T>*>(result) = Cast<T>(component));
        });
        return found;
    }
    template <class T>
    std::vector<Ptr<T>> All(Reach reach, bool includeInactive) const {
        std::vector<Ptr<T>> found;
        Search(reach, includeInactive, &found, [](Object& component, void* result) {
            if (Ptr<T> match = Cast<T>(component)) {
                static_cast<std::vector<Ptr<T>>*>(result)->push_back(match);
            }
            return false;
        });
        return found;
    }
    bool Search(Reach reach, bool includeInactive, void* result, Visitor visit) const;

    void TearDown() override;
    void RefreshActivity();
    void SetIndexed(bool isIndexed);
    void PropagateActivity(std::vector<Ref<Component>>& affected);

    std::string _tag{Untagged};
    int _layer = Layers::Default;
    bool _isStatic = false;
    bool _isActiveSelf = true;
    bool _isActiveInHierarchy = false;
    Ref<Transform> _transform;
    std::vector<Ref<Component>> _components;
    /// Set for roots only.
    Weak<Scene> _scene;
};

} // namespace Kelvo
