#include "LeastSimulation.h"
#include "core/scopes/HierarchicalDictionary.h"
#include "kit/io/File.h"
#include "kit/text/Text.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Loop.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "save/SaveWriter.h"
#include "support/LogCapture.h"
#include "support/Testing.h"
#include "viewmodels/progression/engine/Engine.h"
#include "viewmodels/scene/elements/Element.h"

namespace {

using namespace Zemra::Zarar;
using ViewModels::Engine;

/// A box whose lid the artist left half open, and whose clip "Lift" raises the lid from shut (0) to a metre over a
/// second. The clip is rooted at the box's "Mesh", where the lid hangs.
constexpr const char* LiddedScene = R"({
  "asset": {"version": "2.0"},
  "scene": 0,
  "scenes": [{"nodes": [0]}],
  "nodes": [
    {"name": "SceneRoot", "children": [1, 2]},
    {"name": "MainCamera", "translation": [0, 1.6, 0],
     "extras": {"tag": "MainCamera", "components": [{"type": "Camera", "Enabled": true}]}},
    {"name": "Box", "translation": [0, 1, 2], "children": [3],
     "extras": {"components": [{"type": "QuintorElement", "Type": "Element"}]}},
    {"name": "Mesh", "children": [4],
     "extras": {"components": [{"type": "Animation", "PlayAutomatically": false}]}},
    {"name": "Lid", "translation": [0, 0.5, 0]}
  ],
  "animations": [{"name": "Lift", "extras": {"root": "Mesh"},
                  "samplers": [{"input": 0, "output": 1, "interpolation": "LINEAR"}],
                  "channels": [{"sampler": 0, "target": {"node": 4, "path": "translation"}}]}],
  "accessors": [
    {"bufferView": 0, "componentType": 5126, "count": 2, "type": "SCALAR", "min": [0], "max": [1]},
    {"bufferView": 1, "componentType": 5126, "count": 2, "type": "VEC3"}
  ],
  "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 8}, {"buffer": 0, "byteOffset": 8, "byteLength": 24}],
  "buffers": [{"byteLength": 32, "uri": "data:application/octet-stream;base64,AAAAAAAAgD8AAAAAAAAAAAAAAAAAAAAAAACAPwAAAAA="}]
})";

/// The box starts shut, in the state whose clip is its first frame.
constexpr const char* LiddedDocument = R"(<?xml version="1.0" encoding="utf-8"?>
<Engine XmlVersion="85">
  <Assets>
    <Asset AssetPath="Hands"/>
  </Assets>
  <Scenes>
    <Scene Id="Lab" AssetPath="Lab">
      <Elements>
        <Element Id="Box" GameObjectId="Box">
          <StateGroups>
            <StateGroup Id="Lid" TransitionDuration="0">
              <States>
                <State Id="Shut" IsDefault="true" AnimationId="{Reset}"/>
                <State Id="Open" AnimationId="Lift" WrapMode="Once"/>
              </States>
            </StateGroup>
          </StateGroups>
        </Element>
      </Elements>
    </Scene>
  </Scenes>
</Engine>
)";

/// The program, in this process, over the lidded box.
class FirstFrameOfAClipTest : public ::testing::Test {
public:
    void SetUp() override {
        Testing::WriteLeastSimulation(Folder, LiddedDocument, LiddedScene);
        Testing::PrepareProgram(Folder);
    }

    void TearDown() override { Kelvo::SceneManager::DestroyAll(); }

    static void RunFrames(int count) {
        for (int frame = 0; frame < count; ++frame) {
            Kelvo::Loop::RunFrame(0.02);
        }
    }

    static ViewModels::Element& Box() {
        return CastOrThrow<ViewModels::Element>(Engine::GetDefault().GetLookup()->Find("Box"));
    }

    /// The lid's height on the box's mesh, once the box's object is there.
    static float LidHeight() {
        const Ptr<Kelvo::GameObject> lid = Kelvo::GameObject::Find("Lid");
        if (!lid) {
            throw InvalidOperationException("The lid is not in the scene.");
        }
        return lid->GetTransform().GetLocalPosition().y;
    }

    const std::filesystem::path Folder = Testing::TempFolder() / "lidded";
    Testing::LogCapture Log;
};

/// A state whose clip is "{Reset}" shows the first frame of the clip of its element's mesh, at the start, when the
/// learner's lab goes back to it and in a resumed lab, and plays nothing: the lab did not start, "There is no markup
/// extension named 'Reset'".
TEST_F(FirstFrameOfAClipTest, AStateOfTheFirstFrameShowsTheClipsFirstFrameOnTheMesh) {
    ASSERT_EQ(Testing::FailureOf([] { Testing::StartSimulation(); }), "no exception");
    ASSERT_TRUE(Testing::RunProgramUntil([] { return Kelvo::GameObject::Find("Lid") && LidHeight() == 0; }))
        << "the lid stands as the artist left it: " << LidHeight();

    Box().GotoState("Open");
    ASSERT_TRUE(Testing::RunProgramUntil([] { return LidHeight() == 1; })) << LidHeight();
    Box().GotoState("Shut");
    RunFrames(1);
    EXPECT_EQ(LidHeight(), 0);
    RunFrames(25);
    EXPECT_EQ(LidHeight(), 0) << "the clip plays on";

    // The save keeps the state as the document wrote it, and the lab resumed from it starts as the first one did.
    Engine::GetDefault().SaveGame();
    const std::filesystem::path autosave = Folder / "autosave.xml";
    // The save is written on a thread of its own, in its own time: each frame waits for what has been given to it.
    ASSERT_TRUE(Testing::RunProgramUntil([&] {
        Helpers::Serialization::SaveWriter::Settle();
        return std::filesystem::exists(autosave);
    }));
    EXPECT_TRUE(Text::Contains(File::ReadAllText(autosave.string()), R"(AnimationId="{Reset}")"));
    Testing::LeaveSimulation();
    ASSERT_EQ(Testing::FailureOf([] { Testing::StartSimulation(true); }), "no exception");
    EXPECT_TRUE(Testing::RunProgramUntil([] { return Kelvo::GameObject::Find("Lid") && LidHeight() == 0; }))
        << "the lid stands as the artist left it: " << LidHeight();
    EXPECT_EQ(Box().GetActiveStates(), std::vector<std::string>{"Shut"});
}

} // namespace
