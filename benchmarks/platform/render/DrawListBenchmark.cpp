/*
 * Measures how collecting the visible objects for a camera grows with the number of cubes, and how
 * many allocations a steady frame makes. Both fill the process's scene and leave it to a Finally,
 * made before the room is built, to destroy the objects and reset the globals.
 */
#include "platform/render/components/Camera.h"
#include "platform/render/components/Light.h"
#include "platform/render/components/MeshRenderer.h"
#include "platform/render/effects/LiquidRenderer.h"
#include "platform/render/effects/ParticleSystem.h"
#include "platform/render/meshes/Primitives.h"
#include "platform/render/pipeline/DrawList.h"
#include "platform/scene/Loop.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/window/Window.h"
#include "support/Ratio.h"

using namespace Kelvo;

namespace {

/// About half of the cubes are in view.
Camera& BuildRoom(int cubes) {
    for (int i = 0; i < cubes; i++) {
        GameObject& cube = GameObject::Create();
        // The remainders scatter the cubes the same way on every run: cube 3 stands at x = 111 %
        // 101 - 50 = -40 and z = 39. No place repeats within the first 101 * 53 = 5353 cubes.
        cube.GetTransform().SetPosition({static_cast<float>(i * 37 % 101 - 50), 0, static_cast<float>(i * 13 % 53)});
        cube.AddComponent<MeshFilter>().SetSharedMesh(Primitives::GetMesh(PrimitiveType::Cube));
        cube.AddComponent<MeshRenderer>();
    }
    return GameObject::Create().AddComponent<Camera>();
}

void ClearRoom() {
    SceneManager::DestroyAll();
    ResetGlobals();
}

} // namespace

RATIO(CullingAndSortingGrowth, Bench::LinearLimit) {
    return Bench::GrowthOf(1000, [](int cubes) {
        // Locals are destroyed in reverse order, so the list goes before the scene it was
        // collected from.
        const Finally clear(ClearRoom);
        const Camera& camera = BuildRoom(cubes);
        DrawList list;
        return Bench::SecondsOf([&] { list.CollectVisible(camera); });
    });
}

RATIO(SteadyFrameAllocations, 0) {
    const Finally clear(ClearRoom);
    // Nothing below names the window, but this reference holds it through both runs of frames.
    const auto window = Make<Window>(WindowOptions{.Width = 64, .Height = 64, .IsOffscreen = true});
    BuildRoom(200);
    GameObject::Create().AddComponent<Light>().Kind = LightType::Directional;
    GameObject& vessel = Primitives::Create(PrimitiveType::Cylinder);
    vessel.GetTransform().SetPosition({0, 0, 3});
    vessel.AddComponent<LiquidRenderer>().Layers = {{.Amount = 0.5f}};
    auto& smoke = GameObject::Create("Smoke", vessel.GetTransform()).AddComponent<ParticleSystem>();
    smoke.MaxParticles = 5;
    const auto runFrames = [] {
        for (int frame = 0; frame < 60; frame++) {
            Loop::RunFrame(0.02);
        }
    };
    // What the first 60 frames allocate is not counted; the limit of 0 applies to the 60 after
    // them.
    runFrames();
    return Bench::AllocationsOf(runFrames);
}
