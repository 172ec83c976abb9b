#include "platform/render/meshes/Mesh.h"
#include "platform/scene/GameObject.h"
#include "support/Ratio.h"
#include "views/player/effects/ContentBinding.h"

namespace Zemra::Zarar::Helpers::Ploma {
namespace {

/// An open cylinder of `rings` rings of `segments` points, with a seam, standing on its bottom.
Ref<Kelvo::Mesh> Cylinder(int rings, int segments) {
    std::vector<Kelvo::Vector3> vertices;
    std::vector<int> triangles;
    const int perRing = segments + 1;
    for (int ring = 0; ring < rings; ++ring) {
        const float y = static_cast<float>(ring) / static_cast<float>(rings - 1);
        for (int segment = 0; segment <= segments; ++segment) {
            const float angle = 6.2831853f * static_cast<float>(segment % segments) / static_cast<float>(segments);
            vertices.push_back({0.5f * std::cos(angle), y, 0.5f * std::sin(angle)});
        }
    }
    for (int ring = 0; ring + 1 < rings; ++ring) {
        for (int segment = 0; segment < segments; ++segment) {
            const int a = ring * perRing + segment;
            triangles.insert(triangles.end(), {a, a + perRing, a + 1, a + 1, a + perRing, a + perRing + 1});
        }
    }
    Ref<Kelvo::Mesh> mesh = Make<Kelvo::Mesh>();
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(triangles));
    return mesh;
}

/// The analysis of the mesh and one cut of it at half its volume, tilted as a pour tilts it.
double SecondsToCut(int rings, int segments) {
    const Ref<Kelvo::Mesh> mesh = Cylinder(rings, segments);
    const Ref<Kelvo::GameObject> container = Kelvo::GameObject::CreateTemplate("Beaker");
    return Bench::SecondsOf([&] {
        CrossSections sections{6};
        const auto volumes = ContentBinding::GetSectionVolumes(*mesh, *container, sections);
        const Kelvo::Quaternion tilt = Kelvo::Quaternion::Euler(0, 0, 20);
        const float height = ContentBinding::GetCutHeight(0.5f, tilt, volumes);
        benchmark::DoNotOptimize(ContentBinding::CutAtOnce(*mesh, height, tilt, sections));
    });
}

} // namespace

/// A finer mesh: more rings, and more points on each.
RATIO(ContentMeshCutGrowth, Bench::LinearLimit) {
    return Bench::GrowthOf(4096, [](int vertices) {
        const int side = static_cast<int>(std::sqrt(static_cast<double>(vertices)));
        return SecondsToCut(side, side);
    });
}

/// Rounder rings alone: the points above the cut, and those they are matched with, grow together.
RATIO(ContentMeshCutGrowthWithRingSize, Bench::LinearLimit) {
    return Bench::GrowthOf(4096, [](int vertices) { return SecondsToCut(16, vertices / 16); });
}

} // namespace Zemra::Zarar::Helpers::Ploma
