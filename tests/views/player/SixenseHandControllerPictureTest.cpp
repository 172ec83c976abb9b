/*
 * Renders the hand rig offscreen and checks single pixels to show that a picked-up flask is in
 * view and later leans over a beaker. Helpers hang painted shapes on the rig's objects, and a
 * check projects a world point through the main camera into a captured picture. Each capture
 * follows a call to Save, which runs one more frame first, whether or not it writes a file.
 */
#include "views/player/HandRig.h"

#include "platform/render/components/Camera.h"
#include "platform/render/components/Light.h"
#include "platform/render/components/Renderer.h"
#include "platform/render/materials/Material.h"
#include "platform/render/meshes/Primitives.h"
#include "platform/render/pipeline/Graphics.h"
#include "platform/scene/Loop.h"
#include "platform/system/Application.h"
#include "platform/window/Window.h"
#include "support/DrawingTest.h"

namespace Testing {
namespace {

using namespace Kelvo;

const Color Skin{0.85f, 0.62f, 0.5f, 1};
const Color FlaskBlue{0.2f, 0.45f, 0.95f, 1};
const Color BeakerGreen{0.25f, 0.8f, 0.35f, 1};

/// What the learner sees: a hand of boxes lifting a blue flask and pouring it into a green beaker.
class SixenseHandControllerPictureTest : public HandRigTest {
protected:
    // Position and scale are set once the shape has its parent, so both are in the parent's space
    // and the shape moves along with the hand or container.
    static GameObject& Paint(PrimitiveType type, Transform& parent, Vector3 position, Vector3 scale, Color color) {
        GameObject& shape = Primitives::Create(type);
        shape.GetTransform().SetParent(parent, false);
        shape.GetTransform().SetLocalPosition(position);
        shape.GetTransform().SetLocalScale(scale);
        Material& material = shape.GetComponent<Renderer>()->GetMaterial();
        material.SetShader(Shader::Get(ShaderNames::Standard));
        material.SetColor(color);
        return shape;
    }

    void Dress(GameObject& hand) {
        Transform& model = *hand.GetTransform().Find("Hand");
        Paint(PrimitiveType::Cube, model, {0, -0.03f, -0.02f}, {0.08f, 0.03f, 0.1f}, Skin);
        // Fingers 0.015 wide at a spacing of 0.02 leave gaps of 0.005. They start at z = 0.02,
        // inside the palm that ends at 0.03, so they join it without a hole.
        for (const float x : {-0.03f, -0.01f, 0.01f, 0.03f}) {
            Paint(PrimitiveType::Cube, model, {x, -0.01f, 0.05f}, {0.015f, 0.02f, 0.06f}, Skin);
        }
        Paint(PrimitiveType::Cube, model, {-0.05f, -0.01f, 0.0f}, {0.015f, 0.02f, 0.05f}, Skin);
    }

    static void Fill(GameObject& container, Color color) {
        Paint(PrimitiveType::Cylinder, container.GetTransform(), {0, 0.1f, 0}, {0.1f, 0.1f, 0.1f}, color);
    }

    // Clamping keeps a point outside the picture from indexing past its edge: in a picture 480
    // wide, x = 500 reads column 479. A main camera must exist.
    static Color At(const Image& picture, Vector3 point) {
        const Vector3 pixel = Camera::GetMain()->WorldToScreenPoint(point);
        const int x = std::clamp(int(pixel.x), 0, picture.Width - 1);
        const int y = std::clamp(int(pixel.y), 0, picture.Height - 1);
        return picture.At(x, y).ToColor();
    }

    std::string Save(const std::string& name) {
        Kelvo::Loop::RunFrame(FixedStep);
        // The variable is tested first because a std::string can't be built from the null that
        // getenv gives when it is unset; no file is written then.
        const std::string folder = std::getenv("QUINTOR_PICTURES") ? std::getenv("QUINTOR_PICTURES") : "";
        if (!folder.empty()) {
            Graphics::SaveScreenshot(Format("{0}/{1}.png", folder, name));
        }
        return folder;
    }
};

TEST_F(SixenseHandControllerPictureTest, AHandPoursAFlaskIntoABeaker) {
    StartLab();
    Application::SetHeadless(false);
    const Ref<Window> window = Make<Window>(WindowOptions{.Width = 480, .Height = 360, .IsOffscreen = true});
    GameObject& eye = GameObject::Create("Eye");
    eye.SetTag(std::string(Camera::MainTag));
    eye.GetTransform().SetPosition({0.15f, 0.05f, 0.2f});
    eye.GetTransform().LookAt({0.1f, -0.2f, 1.1f});
    Camera& camera = eye.AddComponent<Camera>();
    camera.BackgroundColor = Color{0.12f, 0.12f, 0.15f, 1};
    camera.NearClipPlane = 0.05f;
    GameObject& sun = GameObject::Create("Sun");
    sun.GetTransform().SetForward({0.3f, -1, 0.5f});
    sun.AddComponent<Light>().Kind = LightType::Directional;

    Dress(Right->GetGameObject());
    GameObject& table = AddFlaskOnTable({0.3f, -0.3f, 1.2f}, "Flask").GetTransform().GetParent()->GetGameObject();
    // The slab is 0.02 thick and centred at -0.01, so its top lies at the table's own y = 0, the
    // height at which the beaker is placed.
    Paint(PrimitiveType::Cube, table.GetTransform(), {-0.15f, -0.01f, 0}, {0.8f, 0.02f, 0.5f}, {0.5f, 0.35f, 0.2f, 1});
    GameObject& flask = table.GetTransform().Find("Flask")->GetGameObject();
    Fill(flask, FlaskBlue);
    GameObject& beaker = AddContainer(table, "Beaker", {-0.3f, 0, 0.1f});
    Fill(beaker, BeakerGreen);

    Right->PickupObject(&flask, nullptr, nullptr);
    Run(1.2);
    Save("hand-holding-flask");
    const auto picture = Graphics::CaptureScreen();
    ASSERT_TRUE(picture);
    EXPECT_THAT(At(*picture, flask.GetTransform().GetPosition() + Vector3{0, 0.1f, 0}), Looks(FlaskBlue, 0.35f))
        << "the flask is in view";

    Right->PourContent(&beaker, nullptr, Note("poured"), nullptr);
    // Stops as soon as the pour is noted, so the picture catches the flask still leaning; the
    // bound of 80 ends the wait if the note never comes.
    for (int frame = 0; frame < 80 && !TimeOf("poured"); ++frame) {
        Run(Frame);
    }
    Save("hand-pouring-flask");
    const auto pouring = Graphics::CaptureScreen();
    ASSERT_TRUE(pouring);
    // The two paints differ by 0.6 in blue, 0.95 against 0.35, so the beaker's plain green can't
    // pass for the flask within a tolerance of 0.35.
    EXPECT_THAT(At(*pouring, beaker.GetTransform().Find("Closure")->GetPosition() + Vector3{0, 0.06f, 0}),
                Looks(FlaskBlue, 0.35f))
        << "the flask leans over the beaker";
    Application::SetHeadless(true);
}

} // namespace
} // namespace Testing
