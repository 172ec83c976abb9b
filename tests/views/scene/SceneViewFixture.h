#pragma once

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "support/EngineFixture.h"
#include "support/SceneTest.h"
#include "viewmodels/scene/elements/Element.h"
#include "views/scene/elements/ElementView.h"

namespace Testing {

/// A real engine whose elements get their real views; scenes are there at once, as without views, and their
/// objects are built by the test in the active scene.
class SceneViewFixture : public EngineFixture {
protected:
    SceneViewFixture();

    Zemra::Zarar::Views::ElementView& ViewOf(const std::string& id) const;
    Kelvo::GameObject& ObjectOf(const std::string& id) const;

    /// A box of that size with a "Mesh" child that carries a box collider of its own, as artists make them.
    static Kelvo::GameObject& MakeBox(std::string name, Kelvo::Vector3 size, Ptr<Kelvo::GameObject> parent = nullptr);
};

} // namespace Testing
