/*
 * Draws the same scene three times, before an image effect is added to the camera, with it, and
 * after it is disabled, and compares the pictures pixel by pixel. The first picture is the
 * reference for both others, so camera, sun and cube must stay as they are between the draws.
 */
#include "addons/AddonTypes.h"
#include "addons/effects/EffectScripts.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/materials/Material.h"
#include "platform/scene/SceneTypes.h"
#include "support/DrawingTest.h"

#include <gmock/gmock.h>

namespace {

using Kelvo::Vector3;

class ImageEffect : public Testing::DrawingTest {
protected:
    ImageEffect() {
        Kelvo::RegisterSceneTypes();
        Kelvo::RegisterRenderTypes();
        Zemra::Zarar::Components::RegisterAddonTypes();
    }
};

TEST_F(ImageEffect, AcidVisionDistortsThePictureUntilDisabled) {
    Kelvo::Camera& camera = AddCamera({0, 0, -4}, {0, 0, 0});
    AddSun({0.3f, -1, 0.5f});
    AddShape(Kelvo::PrimitiveType::Cube, {0, 0, 0}, {1, 1, 1}, Kelvo::Color(0.9f, 0.2f, 0.1f));
    const Kelvo::Image plain = Draw();
    // Counts the pixels whose red value moved by more than 40 either way: 200 against 240 is not
    // counted, 200 against 241 is. Both pictures must have the same size, since one pair of
    // coordinates reads both.
    const auto differences = [&](const Kelvo::Image& picture) {
        int count = 0;
        for (int y = 0; y < picture.Height; ++y) {
            for (int x = 0; x < picture.Width; ++x) {
                count += std::abs(picture.At(x, y).r - plain.At(x, y).r) > 40 ? 1 : 0;
            }
        }
        return count;
    };

    auto& effect = camera.GetGameObject().AddComponent<Zemra::Zarar::Components::AcidVision>();
    EXPECT_TRUE(effect.GetEffectMaterial());
    const Kelvo::Image blurred = Draw();
    EXPECT_GT(Testing::CountPixels(blurred, [](Kelvo::Color32 pixel) { return pixel.r > 100; }), 1000);
    EXPECT_GT(differences(blurred), 200) << "the picture is distorted";

    effect.SetEnabled(false);
    EXPECT_FALSE(effect.GetEffectMaterial());
    const Kelvo::Image again = Draw();
    EXPECT_EQ(differences(again), 0);
}

} // namespace
