/*
 * Plays a painting minigame with simulated mouse strokes over a textured plane and checks score,
 * clock, texture and the messages sent out. The fixture builds the scene that the controller works
 * on, with camera, surface and spatula tagged by the controller's own constants, and adds the
 * controller last. The single test then runs through one whole game in order, from loading through
 * painting and running out of time to completion, so each step relies on the state the one before
 * left.
 */
#include "addons/AddonTypes.h"
#include "addons/media/AnimEventToolkit.h"
#include "addons/minigames/PetridishMinigameController.h"
#include "audio/AudioTypes.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/components/MeshRenderer.h"
#include "platform/render/materials/Material.h"
#include "platform/render/textures/Texture.h"
#include "platform/scene/SceneTypes.h"
#include "support/DrawingTest.h"
#include "viewmodels/progression/media/IMediaManager.h"

#include <gmock/gmock.h>

namespace {

using Kelvo::GameObject;
using Kelvo::Vector2;
using Kelvo::Vector3;
using testing::ElementsAre;

/// A dish seen from above: a 10 × 10 plane with a 64 × 64 picture, and a spatula a tenth of its width.
class PetridishGame : public Testing::DrawingTest {
protected:
    // The order counts: types are registered before objects use them, and the tagged objects, the
    // toolkit and the listeners exist before the controller is added and the first frame runs.
    PetridishGame() {
        Kelvo::RegisterSceneTypes();
        Kelvo::RegisterRenderTypes();
        Zemra::Zarar::HAL::RegisterAudioTypes();
        Zemra::Zarar::Components::RegisterAddonTypes();
        Kelvo::Camera& camera = AddCamera({0, 10, 0}, {0, 0, 0});
        camera.GetGameObject().SetTag(std::string(PetridishMinigameController::CameraTag));
        camera.IsOrthographic = true;
        camera.OrthographicSize = 5;

        GameObject& surface = AddShape(Kelvo::PrimitiveType::Plane, {0, 0, 0}, {1, 1, 1}, Kelvo::Color::White);
        surface.SetTag(std::string(PetridishMinigameController::SurfaceTag));
        surface.GetTransform().SetEulerAngles({0, 180, 0});
        surface.AddComponent<Kelvo::MeshCollider>().SetSharedMesh(
            surface.GetComponent<Kelvo::MeshFilter>()->GetSharedMesh());
        auto& picture = *Make<Kelvo::Texture2D>(64, 64);
        // One colour for each pixel, 64 × 64 = 4096 in all, so the vector's length has to follow
        // the texture's size.
        picture.SetPixels(std::vector<Kelvo::Color>(64 * 64, Kelvo::Color(0.9f, 0.85f, 0.5f)));
        picture.Apply();
        Kelvo::Material& material = surface.GetComponent<Kelvo::Renderer>()->GetMaterial();
        material.SetShader(Kelvo::Shader::Get(Kelvo::ShaderNames::UnlitTexture));
        material.SetMainTexture(picture);
        // Kept so that the test can tell the picture handed in from the one the game paints on.
        _original = picture;

        GameObject& spatula = GameObject::Create("Spatula");
        spatula.SetTag(std::string(PetridishMinigameController::SpatulaTag));
        spatula.GetTransform().SetPosition({0, 0.5f, 0});
        spatula.AddComponent<Kelvo::BoxCollider>().SetSize({1, 0.1f, 1});

        GameObject& animRoot = GameObject::Create("AnimRoot");
        GameObject& game = GameObject::Create("Game", animRoot.GetTransform());
        game.AddComponent<Zemra::Zarar::Components::AnimEventToolkit>();
        // Both listeners write to one list, which keeps the order of notifications and completion
        // across the two events. They are attached before the controller is added, so "GameLoaded"
        // is caught as well.
        Global<Zemra::Zarar::Interfaces::AnimationEvents>().BroadcastNotification +=
            {Testing::Owner(), [this](auto, const std::string& id) { Messages.push_back(id); }};
        Global<Zemra::Zarar::Interfaces::AnimationEvents>().OnCompleted +=
            {Testing::Owner(), [this] { Messages.push_back("completed"); }};
        Game = game.AddComponent<PetridishMinigameController>();
        RunFrames(1);
    }

    /// Drags with the button held through screen points, a frame each.
    void Stroke(std::initializer_list<Vector2> points) {
        // The pointer goes to the first point before the button is pressed, so a stroke does not
        // start with a drag from where the last one ended. The list must not be empty, as its
        // first element is read unconditionally.
        Kelvo::InputFeed::MoveMouse(*points.begin());
        RunFrames(2);
        Kelvo::InputFeed::SetMouseButton(0, true);
        for (const Vector2 point : points) {
            Kelvo::InputFeed::MoveMouse(point);
            RunFrames(2);
        }
        Kelvo::InputFeed::SetMouseButton(0, false);
        RunFrames(2);
    }

    Weak<PetridishMinigameController> Game;
    std::vector<std::string> Messages;
    Weak<Kelvo::Texture2D> _original;
};

TEST_F(PetridishGame, StrokesPaintTheDishOnceAndTheClockRunsOnlyDuringTheGame) {
    EXPECT_THAT(Messages, ElementsAre("GameLoaded"));
    EXPECT_EQ(Game->GetMaxScore(), 3217);
    // Frames have run since the controller was added, yet the clock still shows the full 60
    // seconds: it waits for `ResumeGame`.
    EXPECT_EQ(Game->GetTimeText(), "Time Remaining = 60.00 seconds");
    Stroke({{100, 128}, {110, 130}, {120, 132}});
    EXPECT_EQ(Game->GetCurrentScore(), 0) << "nothing is painted before the start";

    Game->ResumeGame();
    Stroke({{100, 128}, {110, 130}, {120, 132}, {130, 134}});
    const int painted = Game->GetCurrentScore();
    EXPECT_GT(painted, 50);
    // The same points again, so nearly all of the stroke falls on painted pixels. The gain must
    // stay below a quarter of the first score: after 100 points, at most 24 more.
    Stroke({{100, 128}, {110, 130}, {120, 132}, {130, 134}});
    EXPECT_LT(Game->GetCurrentScore() - painted, painted / 4) << "painting the same place again counts little";
    EXPECT_NE(Game->GetModifiedTexture(), _original.Get());
    EXPECT_THAT(_original->GetPixels(32, 32, 1, 1)[0], Testing::Looks({0.9f, 0.85f, 0.5f})) << "the asset stays clean";
    Draw();

    // One second more than the whole clock, so the time is up whatever the strokes have used of
    // it.
    RunSeconds(61);
    EXPECT_THAT(Messages, ElementsAre("GameLoaded", "GameResultFailed"));
    EXPECT_EQ(Game->GetTimeText(), "Time Remaining = 0.00 seconds");
    // Two calls after the end, yet "completed" may appear only once in the list.
    Game->ResumeGame();
    Game->ResumeGame();
    EXPECT_THAT(Messages, ElementsAre("GameLoaded", "GameResultFailed", "completed"));
}

} // namespace
