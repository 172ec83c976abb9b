/*
 * Builds a cylinder mesh in code, has ContentBinding cut it at the liquid level for a beaker
 * tilted by 25 degrees, and draws the result. Probing pixels just below and just above that level
 * shows that the surface stays horizontal in the world while the beaker leans. The level, the cut
 * and the drawn object all depend on the same rotation, so they have to change together.
 */
#include "platform/render/components/MeshRenderer.h"
#include "platform/render/materials/Material.h"
#include "platform/render/meshes/Mesh.h"
#include "support/DrawingTest.h"
#include "views/player/effects/ContentBinding.h"

namespace {

using Kelvo::Color;
using Kelvo::Vector3;
using Testing::Looks;
using Zemra::Zarar::Helpers::Ploma::ContentBinding;
using Zemra::Zarar::Helpers::Ploma::CrossSections;

/// A closed cylinder of radius 0.5 and height 1 standing on its bottom, finely ringed.
Ref<Kelvo::Mesh> MakeBeakerContent() {
    constexpr int Rings = 41;
    constexpr int Segments = 48;
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    for (int ring = 0; ring < Rings; ++ring) {
        // Dividing by Rings - 1 puts the last ring exactly at y = 1, with steps of 1/40 between
        // rings.
        const float y = static_cast<float>(ring) / (Rings - 1);
        for (int segment = 0; segment < Segments; ++segment) {
            const float angle = 6.2831853f * static_cast<float>(segment) / Segments;
            vertices.push_back({0.5f * std::cos(angle), y, 0.5f * std::sin(angle)});
        }
    }
    for (int ring = 0; ring + 1 < Rings; ++ring) {
        for (int segment = 0; segment < Segments; ++segment) {
            const int a = ring * Segments + segment;
            // The remainder closes the seam: in ring 0, segment 47 pairs with vertex 0, whereas 48
            // would be the first vertex of ring 1.
            const int b = ring * Segments + (segment + 1) % Segments;
            triangles.insert(triangles.end(), {a, a + Segments, b, b, a + Segments, b + Segments});
        }
    }
    // Read before the push, so it is the index of the new vertex: 41 * 48 = 1968.
    const int centre = static_cast<int>(vertices.size());
    vertices.push_back({0, 0, 0});
    for (int segment = 0; segment < Segments; ++segment) {
        triangles.insert(triangles.end(), {centre, (segment + 1) % Segments, segment});
    }
    Ref<Kelvo::Mesh> mesh = Make<Kelvo::Mesh>();
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(triangles));
    mesh->RecalculateNormals();
    return mesh;
}

class ContentCutDrawingTest : public Testing::DrawingTest {
protected:
    ContentCutDrawingTest() : DrawingTest(256, 256) {}
};

TEST_F(ContentCutDrawingTest, ATiltedBeakerHoldsItsLiquidLevel) {
    AddCamera({0, 0.5f, -3}, {0, 0.5f, 0});
    AddSun({0.3f, -1, 0.5f});
    const Ref<Kelvo::Mesh> content = MakeBeakerContent();
    Kelvo::GameObject& beaker = Kelvo::GameObject::Create("Beaker");
    beaker.GetTransform().SetEulerAngles({0, 0, 25});

    Ref<Kelvo::GameObject> analysis = Kelvo::GameObject::CreateTemplate("Analysis");
    CrossSections sections{6};
    const auto volumes = ContentBinding::GetSectionVolumes(*content, *analysis, sections);
    const float level = ContentBinding::GetCutHeight(0.4f, beaker.GetTransform().GetRotation(), volumes);
    const Ref<Kelvo::Mesh> cut =
        ContentBinding::CutAtOnce(*content, level, beaker.GetTransform().GetRotation(), sections);

    // As a child of the beaker, the cut mesh takes on the tilt that the cut was computed for.
    Kelvo::GameObject& liquid = Kelvo::GameObject::Create("Content", beaker.GetTransform());
    liquid.AddComponent<Kelvo::MeshFilter>().SetSharedMesh(cut);
    auto& renderer = liquid.AddComponent<Kelvo::MeshRenderer>();
    renderer.GetMaterial().SetColor({0.1f, 0.4f, 0.9f, 1});
    Draw();

    // Both sides of the tilted beaker are filled to the same height of the world, and nothing shows above it.
    const Color background{0, 0, 0, 1};
    // The columns centre on x = -0.2 because the tilt leans the beaker towards negative x. The
    // depth of -0.6 lies just in front of the wall, whose radius is 0.5.
    for (const float x : {-0.5f, -0.2f, 0.1f}) {
        EXPECT_THAT(ColorAt({x, level - 0.12f, -0.6f}), testing::Not(Looks(background))) << x;
        EXPECT_THAT(ColorAt({x, level + 0.12f, -0.6f}), Looks(background)) << x;
    }
}

} // namespace
