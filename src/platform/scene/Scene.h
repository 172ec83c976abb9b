#pragma once

#include "platform/scene/GameObject.h"

namespace Kelvo {

/// A named set of root objects that are loaded and unloaded together.
class Scene : public Object {
    PLAIN_OBJECT(Scene, Object)

public:
    void Init(std::string name) { _name = std::move(name); }

    const std::string& GetName() const { return _name; }
    std::vector<Ptr<GameObject>> GetRootGameObjects() const;
    /// Makes `object` a root of this scene, keeping its world pose. A template comes to life by this.
    void Adopt(GameObject& object);

private:
    friend class Transform;

    std::string _name;
    /// By serial, so that roots keep their order of creation and leave cheaply.
    std::map<std::uint64_t, Ref<GameObject>> _roots;
};

} // namespace Kelvo
