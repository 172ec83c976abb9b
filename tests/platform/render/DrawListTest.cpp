#include "platform/render/components/Camera.h"
#include "platform/render/components/MeshRenderer.h"
#include "platform/render/materials/Material.h"
#include "platform/render/meshes/Primitives.h"
#include "platform/render/pipeline/DrawList.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "support/SceneTest.h"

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

    auto operator<=>(const Expected&) const = default;
};

Expected ExpectedKey(const DrawList::Item& item, Vector3 eye) {
    const float distance = Vector3::Distance(item.WorldBounds.Center, eye) + item.DistanceBias;
    const std::vector<Ref<Material>>& materials = item.Source->GetSharedMaterials();
    const auto slot = std::ranges::find(materials, item.Look, [](const Ref<Material>& look) { return look.Get(); });
    return {item.Queue, item.SortingOrder,
            item.Queue > RenderQueue::LastOpaque ? -distance : distance + item.WorldBounds.Size.Magnitude(),
            item.Source->GetSerial(), static_cast<size_t>(slot - materials.begin())};
}

TEST_F(DrawListTest, DrawsGoByQueueSortingOrderAndDistanceAndTiesByRendererThenMaterial) {
    // Mirrored pairs lie at one distance; sorting orders below zero; some renderers draw twice.
    std::mt19937 random(7);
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
                if (materials[1] == materials[0]) {
                    materials.pop_back();
                }
            }
            renderer.SetSharedMaterials(materials);
        }
        const Camera& camera = GameObject::Create().AddComponent<Camera>();
        DrawList list;
        list.CollectVisible(camera);
        ASSERT_GT(list.GetCount(), count / 2);

        std::vector<Expected> drawn;
        for (int place = 0; place < list.GetCount(); place++) {
            drawn.push_back(ExpectedKey(list[place], camera.GetTransform().GetPosition()));
        }
        std::vector<Expected> sorted = drawn;
        std::ranges::sort(sorted);
        EXPECT_EQ(drawn, sorted) << count << " cubes";
        SceneManager::DestroyAll();
    }
}

} // namespace
