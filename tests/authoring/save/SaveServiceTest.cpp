/*
 * Runs the save from start to end: an engine and a builder load a document, a test edits it or
 * feeds the service another one, and the saved text is compared with what an author would expect
 * to find. StartBuilder puts the document and the blacklist where the builder's downloads look for
 * them, and saving is possible once frames have run and IsLoaded is true. Some tests ask for the
 * text alone, others also look at the file on disk, and the last ones cover input that is refused
 * and the wording of failures.
 */
#include "authoring/save/SaveService.h"

#include "authoring/protocol/Builder.h"
#include "authoring/save/EngineCommentMover.h"
#include "core/IoCContainer.h"
#include "foundation/files/PathHelper.h"
#include "kit/io/File.h"
#include "kit/text/Text.h"
#include "model/EngineModel.h"
#include "net/queue/ILoadRequest.h"
#include "settings/ISetup.h"
#include "support/EngineFixture.h"
#include "viewmodels/progression/engine/SavingInfo.h"
#include "viewmodels/scene/elements/Element.h"

using namespace Zemra::Zarar;
using Builder::CommunicationServices::SaveCommunicationService;
using Builder::Services::SaveService;
using ViewModels::Element;

namespace {

// Holds what a model does not keep by itself: comments above and below the root tag, a blank line,
// and a SourceId written before the Id.
constexpr std::string_view CommentedLab = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- The titration lab -->
<Engine>
  <Scenes>
    <!-- where it starts -->
    <Scene Id="Lab" IsStartupScene="true">
      <Elements>

        <!-- a cup -->
        <Element SourceId="cup" Id="Cup" Mass="1" />
      </Elements>
    </Scene>
  </Scenes>
</Engine>)";

// The expected text after Mass went from 1 to 2. The serializer adds the empty settings elements,
// CurrentSceneId and IsFocusable, while the comments, the blank line and the attribute order are
// as in CommentedLab.
constexpr std::string_view SavedLab = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- The titration lab -->
<Engine>
  <Time />
  <Player />
  <MediaCenter />
  <AudioCenter />
  <VoiceManagerData />
  <ScoreManager />
  <ExplorationMode />
  <Scenes CurrentSceneId="Lab">
    <!-- where it starts -->
    <Scene Id="Lab" IsStartupScene="true" IsFocusable="true">
      <Elements>

        <!-- a cup -->
        <Element SourceId="cup" Id="Cup" Mass="2" />
      </Elements>
    </Scene>
  </Scenes>
</Engine>)";

// What a deployment strips of the serializer's additions.
constexpr std::string_view LabBlacklist = R"({
  "attributes": ["XmlVersion", "xsi", "xsd", "IsScope", "OriginalXMLName", "TotalMinutesPlayed", "IsFreeLook",
                 "BackgroundFocusedElementId", "DataContext"],
  "elements": [{"name": "Scene", "keepWhenEmpty": " FALSE ",
                "attributes": ["GameObjectId", "Visit", "IsClickable", "SourceId"]}]
})";

std::string LocalPath(const std::string& url) {
    return url.starts_with("file://") ? url.substr(7) : url;
}

class SaveServiceTest : public Testing::EngineFixture {
protected:
    /// Starts the engine on the document, and the builder, which reads the document and the blacklist from the
    /// simulation's folder.
    void StartBuilder(std::string_view document, std::optional<std::string_view> blacklist = LabBlacklist,
                      std::string_view moreSettings = {}) {
        // The extra settings are appended as they are, so they have to be written as XML
        // attributes. They are set before Start, which creates the engine from them.
        SettingsAttributes = std::string(R"(IsBuilderMode="true" EngineXML="Engine_Lab.xml" )").append(moreSettings);
        // Registered before Start so that the mover is in place when the document is loaded and
        // its comments can be packed.
        GetRegistry().RegisterInstanceFor<Interfaces::ICommentMover>().To(
            Kit::Value(Make<Builder::Helpers::EngineCommentMover>()));
        Start(document);
        _builder = Make<Builder::Core::Builder>(GetEngine());
        // The downloads are queued here and read from the next frame on.
        _builder->Initialize();
        // The folder is known once the builder exists, so the files are written after Initialize.
        // No frame may run in between, or the downloads would look for files that are not there
        // yet.
        const std::filesystem::path folder = LocalPath(_builder->GetPathHelper()->GetPrefix());
        std::filesystem::create_directories(folder / "Templates/Builder");
        Kit::File::Write((folder / GetEngine().GetSetup()->GetEngineXML()).string(), document);
        // Passing nullopt leaves the blacklist file out altogether.
        if (blacklist) {
            Kit::File::Write((folder / "Templates/Builder/Blacklist.json").string(), *blacklist);
        }
        _remote = Make<SaveCommunicationService>(Ptr<Builder::Interfaces::IBuilder>(_builder));
    }

    SaveService& GetSave() { return *_builder->GetSaveService(); }
    SaveCommunicationService& Remote() { return *_remote; }

    // May be called twice: a test can stop the builder itself, and TearDown then finds both
    // members null. The remote service is released first because it was made for this builder.
    void StopBuilder() {
        _remote = nullptr;
        if (_builder) {
            _builder->Destroy();
        }
        _builder = nullptr;
    }

    void TearDown() override { StopBuilder(); }

private:
    Ref<Builder::Core::Builder> _builder;
    Ref<SaveCommunicationService> _remote;
};

TEST_F(SaveServiceTest, ACommentedDocumentKeepsItsShapeThroughAnEditAndLoadsAgain) {
    StartBuilder(CommentedLab);
    // No frame has run since Initialize, so the downloads are still waiting and a save is refused.
    EXPECT_EQ("PlatformException: SaveCommunicationService isn't ready\n ---> BuilderException: "
              "SaveCommunicationService isn't ready",
              Testing::FailureOf([&] { Remote().SaveToString(); }));
    ASSERT_TRUE(RunUntil([&] { return GetSave().IsLoaded(); }));

    Find<Element>("Cup").Set(Element::MassProperty, 2.0);
    const std::string saved = Remote().SaveToString().Engine;
    EXPECT_EQ(SavedLab, saved);
    // A second save without an edit gives the same text, so saving must not use up the packed
    // comments or change the model.
    EXPECT_EQ(saved, Remote().SaveToString().Engine);

    // The builder goes before its engine is resumed with the saved text. The mass of 2 read
    // afterwards therefore comes from the text and not from the earlier edit.
    StopBuilder();
    Resume(saved);
    EXPECT_EQ(2, Find<Element>("Cup").Get(Element::MassProperty));
}

TEST_F(SaveServiceTest, SaveWritesBothDocumentsAndGivesTheirTexts) {
    StartBuilder(CommentedLab);
    ASSERT_TRUE(RunUntil([&] { return GetSave().IsLoaded(); }));
    Find<Element>("Cup").Set(Element::MassProperty, 2.0);
    // Save gives a task that finishes over later frames, so the engine is stepped until it
    // completes before the result is read.
    const Task<Builder::DataContracts::Save::EngineAndQuizBlocks> saving = Remote().Save();
    ASSERT_TRUE(RunUntil([&] { return saving.IsCompleted(); }));
    EXPECT_EQ(SavedLab, saving.GetResult().Engine);
    // StartBuilder wrote this file with a mass of 1, so finding SavedLab in it shows that it was
    // overwritten.
    EXPECT_EQ(SavedLab,
              Kit::File::ReadAllText(LocalPath(GetEngine().GetPathHelper()->GetSimulationPath("") + "Engine_Lab.xml")));
    EXPECT_NE(std::string::npos, saving.GetResult().QuizBlocks.find("<QuizBlocks"));
}

TEST_F(SaveServiceTest, ADocumentThatTheSaveControllerDeclinesStaysUnwrittenAndTheAnswerNamesIt) {
    // On a stereo display the player keeps nothing on the local disk.
    StartBuilder(CommentedLab, LabBlacklist, R"(CameraMode="ZSpace")");
    ASSERT_TRUE(RunUntil([&] { return GetSave().IsLoaded(); }));
    Find<Element>("Cup").Set(Element::MassProperty, 2.0);
    const Task<Builder::DataContracts::Save::EngineAndQuizBlocks> saving = Remote().Save();
    ASSERT_TRUE(RunUntil([&] { return saving.IsCompleted(); }));
    // A declined write is no failure: the task completes normally, still carries both texts, and
    // lists the files that were not written.
    ASSERT_FALSE(saving.IsFaulted()) << Testing::FailureOf([&] { saving.GetResult(); });
    EXPECT_EQ(SavedLab, saving.GetResult().Engine);
    EXPECT_NE(std::string::npos, saving.GetResult().QuizBlocks.find("<QuizBlocks"));
    EXPECT_EQ(saving.GetResult().Unwritten, (std::vector<std::string>{"Engine_Lab.xml", "QuizBlocks_Lab.xml"}));
    // The file still has the text that StartBuilder put there, with the old mass.
    EXPECT_EQ(CommentedLab,
              Kit::File::ReadAllText(LocalPath(GetEngine().GetPathHelper()->GetSimulationPath("") + "Engine_Lab.xml")));
}

TEST_F(SaveServiceTest, TheLinesAboveTheRootComeBackAsTheFileHasThem) {
    StartBuilder(CommentedLab);
    ASSERT_TRUE(RunUntil([&] { return GetSave().IsLoaded(); }));
    const std::string root = R"(<Engine><Scenes><Scene Id="Lab" IsStartupScene="true"/></Scenes></Engine>)";
    // The headers cover blank lines, single quotes with a carriage return, two comments on one
    // line, no header at all and a processing instruction. All of them must come back character
    // for character.
    for (const std::string header : {"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n\n<!-- c -->\n\n",
                                     "<?xml version='1.0' standalone='yes'?>\r\n<!--a--><!--b-->\n", "",
                                     "<?xml version=\"1.0\"?>\n<?stylesheet href=\"lab.css\"?>\n<!-- c -->\n"}) {
        // The text is handed straight to the service in place of a download. The byte order mark
        // in front is not part of the expected header.
        GetSave().OnEngineDocumentRead("\xEF\xBB\xBF" + header + root);
        // Saving twice shows that the header is neither used up nor doubled by the first save.
        for (int save = 0; save < 2; ++save) {
            const std::string saved = Remote().SaveToString().Engine;
            EXPECT_EQ(header, saved.substr(0, saved.find("<Engine"))) << "save " << save;
        }
    }
}

TEST_F(SaveServiceTest, AMergedDocumentOrABlacklistThatIsNoJsonNeverLoads) {
    // Both messages are expected twice because both faults are met twice: in the files that
    // StartBuilder writes, and in the direct calls below.
    Testing::ExpectLogged("Blacklist.json is no valid JSON file");
    Testing::ExpectLogged("Builder does not support merged XML format!");
    Testing::ExpectLogged("Builder does not support merged XML format!");
    Testing::ExpectLogged("Blacklist.json is no valid JSON file");
    StartBuilder(R"(<Engine XmlMerged="1"><Scenes><Scene Id="Lab"/></Scenes></Engine>)", "not json");
    // There is no event to wait for, as IsLoaded is expected to stay false, so the engine simply
    // runs for a fixed time.
    RunFor(1);
    EXPECT_FALSE(GetSave().IsLoaded());
    // The file above marks the merge with "1" and this text with "true"; both values are refused.
    EXPECT_EQ("PlatformException: Builder does not support merged XML format!",
              Testing::FailureOf([&] { GetSave().OnEngineDocumentRead(R"(<Engine XmlMerged="true"/>)"); }));
    EXPECT_EQ("Exception: Blacklist.json is no valid JSON file",
              Testing::FailureOf([&] { GetSave().OnBlacklistRead("{", "Blacklist.json"); }));
    // The text is valid JSON, but "yes" is not accepted for keepWhenEmpty, whereas LabBlacklist
    // gets by with " FALSE " in capitals and with spaces.
    EXPECT_NE("no exception", Testing::FailureOf([&] {
                  GetSave().OnBlacklistRead(R"({"elements": [{"name": "A", "keepWhenEmpty": "yes"}]})",
                                            "Blacklist.json");
              }));
    EXPECT_FALSE(GetSave().IsLoaded());
}

TEST_F(SaveServiceTest, AFailureNamesTheMessagesOfItsChainAndTheDetailsOfADownload) {
    using Components::LoadRequestExtendedException;
    // The text is copied while the enhanced exception is still held.
    const auto textOf = [](std::exception_ptr failure) {
        return std::string(Kit::ExceptionOf(SaveCommunicationService::EnhanceException(failure)).what());
    };
    // A download exception that wraps another gives way to it, so neither "download" nor "details"
    // appears here. In the next check it wraps nothing and its details are shown in place of its
    // message. Every entry ends with a line feed.
    EXPECT_EQ("inner\n", textOf(std::make_exception_ptr(LoadRequestExtendedException(
                             "download", "details", std::make_exception_ptr(Exception("inner"))))));
    EXPECT_EQ("outer\ndetails\n",
              std::string(textOf(std::make_exception_ptr(
                  Exception("outer", std::make_exception_ptr(LoadRequestExtendedException("download", "details")))))));
    // No failure in means no failure out, so a caller may pass on a null pointer without checking
    // it first.
    EXPECT_EQ(nullptr, SaveCommunicationService::EnhanceException(nullptr));
}

} // namespace
