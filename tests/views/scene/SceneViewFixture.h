#pragma once

#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "support/ContentMesh.h"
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

    /// Gives the player a view that is no more than its camera, 1.6 m above the origin and looking along z with a
    /// field of view of 60 degrees.
    void UseCameraOnlyPlayerView();
    /// Where that camera rests; zero, as at first, stands for none.
    void SetDefaultCameraAngle(Kelvo::Vector3 angles) const;

    Zemra::Zarar::Views::ElementView& ViewOf(const std::string& id) const;
    Kelvo::GameObject& ObjectOf(const std::string& id) const;

    /// Starts the lab after its asset "Templates" has loaded a bundle of these templates, each a glTF document by
    /// its name.
    void StartSceneWithTemplates(std::string_view elements,
                                 const std::vector<std::pair<std::string, std::string>>& templates);
    /// Packs the test's folder `folder` and downloads it as the asset `id`, as the asset loader would from the server.
    void LoadAsset(const std::string& id, const std::string& folder);
    /// The asset that carries the loading screen's font in a real lab; a test whose scenes come through the loading
    /// screen adds it to its document and calls `LoadFonts()` before the lab starts.
    static constexpr std::string_view FontAsset = R"(<Assets><Asset Id="Fonts" AssetPath="fonts"/></Assets>)";
    void LoadFonts();
    /// A template whose root carries the element marker and a box collider of `size`, with a child "Mesh" whose
    /// collider reaches `below` under the root.
    static std::string ElementTemplate(std::string_view name, Kelvo::Vector3 size, float below = 0);

    /// A box of that size with a "Mesh" child that carries a box collider of its own, as artists make them.
    static Kelvo::GameObject& MakeBox(std::string name, Kelvo::Vector3 size, Ptr<Kelvo::GameObject> parent = nullptr);
    /// A container's template as `ElementTemplate` makes it, with its opening "Closure" at the top and its "Content"
    /// mesh, whose data `WriteContentMesh` writes beside it.
    static std::string ContainerTemplate(std::string_view name, Kelvo::Vector3 size);
};

/// Gives the container its "Content" as artists make it: a cylinder of `size` whose pivot is at the bottom of its mesh.
Kelvo::GameObject& MakeContent(Kelvo::GameObject& container, Kelvo::Vector3 size);

} // namespace Testing
