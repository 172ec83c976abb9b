/*
 * Checks the draw list that a camera collects from the scene: first the order of its items, then
 * which renderers appear in it and how often. The order test fills a scene with random cubes,
 * recomputes a sort key for each collected item and compares the keys in list order with a sorted
 * copy. The membership test counts items per renderer, changes the scene and collects again into
 * the same list, so state kept from the first pass must not leak into the second. Both tests read
 * the list only after CollectVisible has run.
 */
#include "platform/render/components/Camera.h"
#include "platform/render/components/LineRenderer.h"
#include "platform/render/components/MeshRenderer.h"
#include "platform/render/materials/Material.h"
#include "platform/render/meshes/Primitives.h"
#include "platform/render/pipeline/DrawList.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "support/SceneTest.h"

#include <map>
#include <random>

using namespace Kelvo;

namespace {

using DrawListTest = Testing::SceneTest;

/// The order that the list promises, worked out one draw against another.
struct Expected {
    int Queue;
    int SortingOrder;
    float Distance;
    uint64_t Source;
    size_t Slot;

    // The defaulted comparison goes through the fields in the order they are declared, so
    // reordering them changes the order under test.
    auto operator<=>(const Expected&) const = default;
};

// Rebuilds the key from public data of the item and its renderer. The bias is added before the
// sign is chosen, so a positive bias moves an opaque draw later and a transparent one earlier.
Expected ExpectedKey(const DrawList::Item& item, Vector3 eye) {
    const float distance = Vector3::Distance(item.WorldBounds.Center, eye) + item.DistanceBias;
    const std::vector<Ref<Material>>& materials = item.Source->GetSharedMaterials();
    // Finds the first slot holding the item's material; a material listed twice would give both
    // draws the same slot.
    const auto slot = std::ranges::find(materials, item.Look, [](const Ref<Material>& look) { return look.Get(); });
    // Past LastOpaque the distance is negated so that far draws come first: distances 4 and 7
    // become -4 and -7, and the one at 7 leads. Up to LastOpaque near draws come first, and the
    // length of the bounds' size is added: at distance 4, a size of (1, 1, 1) gives about 5.73.
    return {item.Queue, item.SortingOrder,
            item.Queue > RenderQueue::LastOpaque ? -distance : distance + item.WorldBounds.Size.Magnitude(),
            item.Source->GetSerial(), static_cast<size_t>(slot - materials.begin())};
}

TEST_F(DrawListTest, DrawsGoByQueueSortingOrderAndDistanceAndTiesByRendererThenMaterial) {
    // Mirrored pairs lie at one distance; sorting orders below zero; some renderers draw twice.
    std::mt19937 random(7);
    // Both ends of the distribution are inclusive, hence the size minus one. A value listed twice
    // is twice as likely, and an empty list would wrap the upper end.
    const auto pick = [&](std::initializer_list<int> values) {
        return std::data(values)[std::uniform_int_distribution<size_t>(0, values.size() - 1)(random)];
    };
    std::vector<Ref<Material>> looks;
    for (const int queue :
         {RenderQueue::Background, RenderQueue::Geometry, 2450, RenderQueue::Transparent, RenderQueue::Overlay}) {
        looks.push_back(Make<Material>(Primitives::GetDefaultMaterial().GetShader()));
        looks.back()->SetRenderQueue(queue);
    }
    for (const int count : {12, 400}) {
        for (int index = 0; index < count; index++) {
            GameObject& cube = Primitives::Create(PrimitiveType::Cube);
            const float x = static_cast<float>(pick({1, 2, 3, 5}));
            cube.GetTransform().SetPosition(
                {index % 2 == 0 ? x : -x, static_cast<float>(pick({0, 1})), static_cast<float>(pick({2, 4, 7, 30}))});
            cube.GetTransform().SetLocalScale(Vector3::One * static_cast<float>(pick({1, 2})));
            MeshRenderer& renderer = *cube.GetComponent<MeshRenderer>();
            renderer.SortingOrder = pick({-70000, -1, 0, 0, 3, 1 << 20});
            std::vector<Ref<Material>> materials{looks[pick({0, 1, 2, 3, 4})]};
            if (index % 3 == 0) {
                materials.push_back(looks[pick({0, 1, 2, 3, 4})]);
                // Drops a repeated material, because ExpectedKey tells a renderer's draws apart by
                // material.
                if (materials[1] == materials[0]) {
                    materials.pop_back();
                }
            }
            renderer.SetSharedMaterials(materials);
        }
        const Camera& camera = GameObject::Create().AddComponent<Camera>();
        DrawList list;
        list.CollectVisible(camera);
        // An empty or nearly empty list would pass the order check without proving anything.
        ASSERT_GT(list.GetCount(), count / 2);

        std::vector<Expected> drawn;
        for (int place = 0; place < list.GetCount(); place++) {
            drawn.push_back(ExpectedKey(list[place], camera.GetTransform().GetPosition()));
        }
        std::vector<Expected> sorted = drawn;
        std::ranges::sort(sorted);
        EXPECT_EQ(drawn, sorted) << count << " cubes";
        // Clears the 12 cubes and their camera so that they don't take part in the round of 400.
        SceneManager::DestroyAll();
    }
}

/// Which renderers a pass drew, and how often.
std::map<const Renderer*, int> DrawsBySource(const DrawList& list) {
    // Indexing starts a new count at zero, and a renderer that wasn't drawn has no entry at all.
    // Expected maps therefore erase such renderers instead of setting them to 0.
    std::map<const Renderer*, int> draws;
    for (int place = 0; place < list.GetCount(); place++) {
        draws[list[place].Source]++;
    }
    return draws;
}

TEST_F(DrawListTest, APassOverRenderersOfEveryKindDrawsWhatIsInViewAsItIsNow) {
    // Cubes in view with their filters, mesh renderers without one or whose filter went after the first pass,
    // lines, and cubes that move, switch off or swap their mesh between passes, mixed along the list.
    const Camera& camera = GameObject::Create().AddComponent<Camera>();
    std::vector<Ptr<MeshRenderer>> cubes;
    std::vector<Ptr<MeshRenderer>> bare;
    std::vector<Ptr<LineRenderer>> lines;
    for (int index = 0; index < 60; index++) {
        // Spreads x over -3 to 3 and z over 5 to 8; index 10 lands at x 0, z 7.
        const Vector3 place{static_cast<float>(index % 7 - 3), 0, static_cast<float>(5 + index % 4)};
        switch (index % 3) {
        case 0: {
            GameObject& object = GameObject::Create("Bare");
            object.GetTransform().SetPosition(place);
            bare.push_back(&object.AddComponent<MeshRenderer>());
            break;
        }
        case 1: {
            GameObject& object = GameObject::Create("Line");
            LineRenderer& line = object.AddComponent<LineRenderer>();
            line.Positions = {place, place + Vector3::Up};
            lines.push_back(&line);
            break;
        }
        default:
            GameObject& cube = Primitives::Create(PrimitiveType::Cube);
            cube.GetTransform().SetPosition(place);
            cubes.push_back(cube.GetComponent<MeshRenderer>());
        }
    }
    DrawList list;
    list.CollectVisible(camera);
    // Bare renderers are left out on purpose: the maps are compared whole, so drawing one of them
    // fails the test.
    std::map<const Renderer*, int> expected;
    for (const Ptr<MeshRenderer>& cube : cubes) {
        expected[cube.Get()] = 1;
    }
    for (const Ptr<LineRenderer>& line : lines) {
        expected[line.Get()] = 1;
    }
    ASSERT_EQ(DrawsBySource(list), expected);

    // The first cube goes behind the camera, the second switches off, the third draws a mesh of two parts with two
    // materials, the fourth loses its filter, and a bare renderer gains one.
    cubes[0]->GetTransform().SetPosition({0, 0, -20});
    cubes[1]->SetEnabled(false);
    // Works on a copy, since the other cubes and the bare renderer below use the shared cube mesh.
    const Ref<Mesh> twoParts = Primitives::GetMesh(PrimitiveType::Cube).Copy();
    // The second part repeats the triangles of the first, which gives the renderer one draw per
    // part and material.
    twoParts->SetTriangles(twoParts->GetTriangles(0), 1);
    cubes[2]->GetComponent<MeshFilter>()->SetSharedMesh(twoParts);
    cubes[2]->SetSharedMaterials({Primitives::GetDefaultMaterial().Copy(), Primitives::GetDefaultMaterial().Copy()});
    cubes[3]->GetComponent<MeshFilter>()->DestroyImmediate();
    bare[0]->GetGameObject().AddComponent<MeshFilter>().SetSharedMesh(Primitives::GetMesh(PrimitiveType::Cube));
    list.CollectVisible(camera);
    expected.erase(cubes[0].Get());
    expected.erase(cubes[1].Get());
    expected[cubes[2].Get()] = 2;
    expected.erase(cubes[3].Get());
    expected[bare[0].Get()] = 1;
    EXPECT_EQ(DrawsBySource(list), expected);
}

} // namespace
