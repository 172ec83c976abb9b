#pragma once

#include "kit/Kit.h"

namespace Kelvo {

/// What game objects, components and assets have in common: a name and an end.
/// Once one is destroyed, every `Weak` to it reads as null.
class Entity : public Object {
    OBJECT(Entity, Object)

public:
    /// A component goes by the name of its object.
    virtual const std::string& GetName() const { return _name; }
    virtual void SetName(std::string name) { _name = std::move(name); }

    /// Destroys this at the end of the frame. Until then it works as before.
    void Destroy() { DestroyAfter(0); }
    /// The same, once `seconds` of scaled time have passed.
    void DestroyAfter(float seconds);
    /// Destroys this before returning. Destroying twice does nothing.
    void DestroyImmediate();
    bool IsDestroyed() const { return IsExpired(); }

protected:
    /// False from the moment that destruction begins, while the hooks still run.
    bool IsIntact() const { return _isIntact; }
    virtual void TearDown() {}

private:
    std::string _name;
    bool _isIntact = true;
};

} // namespace Kelvo
