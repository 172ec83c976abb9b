#include "kit/io/Digest.h"
#include "kit/io/File.h"
#include "kit/io/Zip.h"
#include "kit/text/Text.h"
#include "kit/xml/XmlDocument.h"
#include "kit/xml/XmlWriter.h"
#include "support/Command.h"
#include "support/HeldRun.h"
#include "support/LoopbackServer.h"
#include "support/Testing.h"
#include "support/VirtualScreen.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <random>
#include <regex>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using testing::HasSubstr;
using testing::Not;

const std::string Program = QUINTOR_BUILD_DIR "/bin/quintor";
const std::filesystem::path Fixture = QUINTOR_SOURCE_DIR "/tests/app/fixtures/least";
/// Runs a command on a virtual screen of its own of the size that follows, as WIDTHxHEIGHT.
const std::string OnAScreen = QUINTOR_SOURCE_DIR "/tests/app/fixtures/on-a-screen.sh";

using Outcome = Testing::CommandOutcome;

/// Starts the real program and waits for its end; a run that hangs is stopped after a minute, or `seconds`.
Outcome RunProgram(const std::vector<std::string>& arguments, int seconds = 60) {
    std::vector<std::string> command = {Program};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return Testing::RunCommand(command, seconds);
}

/// The least simulation in a folder of the test's own: settings, a document, and its bundles packed.
class ProgramTest : public ::testing::Test {
public:
    void SetUp() override {
        EXPECT_EQ(Testing::RunCommand(
                      {QUINTOR_BUILD_DIR "/bin/quintor-pack", (Fixture / "bundles").string(), Packed.string()})
                      .ExitCode,
                  0);
        Prepare();
    }

    /// A fresh copy of the simulation, with its bundles where the settings look for them, in `Folder` or another.
    void Prepare() const { Prepare(Folder); }
    void Prepare(const std::filesystem::path& folder) const {
        std::filesystem::remove_all(folder);
        std::filesystem::copy(Fixture, folder, std::filesystem::copy_options::recursive);
        std::filesystem::remove_all(folder / "bundles");
        std::filesystem::create_directories(folder / "Android");
        std::filesystem::copy(Packed, folder / "Android/AssetBundles", std::filesystem::copy_options::recursive);
    }

    Outcome Play(std::vector<std::string> arguments = {}) {
        arguments.insert(arguments.begin(), {"--headless", "--data-dir", (Testing::TempFolder() / "data").string()});
        arguments.push_back(Folder.string());
        return RunProgram(arguments);
    }

    void Write(const std::string& name, const std::string& content) const {
        File::Write((Folder / name).string(), content);
    }

    /// Changes the manifest's entry of the bundle at that path.
    void EditManifestEntry(const std::string& path, const std::function<void(XmlElement&)>& edit) const {
        const std::string manifest = (Folder / "Android/AssetBundles/Assets.manifest").string();
        XmlDocument document = XmlDocument::Parse(File::ReadAllText(manifest));
        for (const XmlElementPtr& entry : document.GetRoot().GetDescendants("Asset")) {
            if (entry->GetAttribute("Path") == path) {
                edit(*entry);
            }
        }
        File::Write(manifest, WriteIndentedXml(document));
    }

    /// A bundle made by hand, as the packer would refuse to, and listed in the manifest as it stands.
    void ReplaceBundle(const std::string& name, const std::map<std::string, std::string>& files) const {
        const std::string fileName = name + ".kelvo3d";
        ZipWriter bundle;
        std::string assets;
        for (const auto& [name, content] : files) {
            bundle.Add(name, content);
            assets += (assets.empty() ? "\"" : ", \"") + name + "\"";
        }
        const Bytes packed =
            bundle.Add("index.json", R"({"name": ")" + name + R"(", "assets": [)" + assets + "]}").ToBytes();
        const std::filesystem::path folder = Folder / "Android/AssetBundles";
        File::Write((folder / fileName).string(), packed);
        XmlDocument manifest = XmlDocument::Parse(File::ReadAllText((folder / "Assets.manifest").string()));
        for (const XmlElementPtr& entry : manifest.GetRoot().GetDescendants("Asset")) {
            if (entry->GetAttribute("Path") == fileName) {
                entry->SetAttribute("Hash", Digest::Md5(packed));
                entry->SetAttribute("Size", std::to_string(packed.size()));
            }
        }
        File::Write((folder / "Assets.manifest").string(), WriteIndentedXml(manifest));
    }

    /// The folder as it is, with an autosave beside it, for a learner who mends a failed start.
    std::filesystem::path MendedFolder() const {
        const std::filesystem::path mended = Testing::TempFolder() / "mended";
        std::filesystem::remove_all(mended);
        std::filesystem::copy(Folder, mended, std::filesystem::copy_options::recursive);
        // A lab saved before: its document as it stands is a save that resumes at its start.
        std::filesystem::copy_file(Folder / "Engine_ABC_Title.xml", mended / "autosave.xml");
        return mended;
    }

    std::filesystem::path Folder = Testing::TempFolder() / "least";
    std::filesystem::path Packed = Testing::TempFolder() / "packed";
};

/// A lab that goes, after a moment, to a scene of that kind whose bundle was never packed.
std::string GoingToAnUnpackedScene(std::string_view kind = "Scene", std::string_view action = "ShowScene") {
    return Format(R"(<Engine XmlVersion="85"><Assets><Asset AssetPath="Hands"/></Assets><Scenes>
  <Scene Id="Lab" AssetPath="Lab"><Elements><Element Id="Box" GameObjectId="MainCamera">
    <Triggers><Trigger><Conditions><TimerCondition Time="0.2"/></Conditions><Actions><{1} SceneId="Hall"/>
    </Actions></Trigger></Triggers></Element></Elements></Scene>
  <{0} Id="Hall" AssetPath="Hall"/></Scenes></Engine>)",
                  kind, action);
}

/// A lab that goes on to the scene "Hall" after a moment, where it saves twice.
std::string SavingInTheNextScene() {
    return R"(<Engine XmlVersion="85"><Assets><Asset AssetPath="Hands"/></Assets><Scenes>
  <Scene Id="Lab" AssetPath="Lab"><Elements><Element Id="Box" GameObjectId="MainCamera" IsScope="true">
    <Fields><Field Id="Note" Type="string" Value=""/></Fields><Triggers><Trigger><Conditions>
      <TimerCondition Time="0.2"/></Conditions><Actions><SetField FieldId="Note" Value="left"/>
      <ShowScene SceneId="Hall"/></Actions></Trigger></Triggers></Element></Elements></Scene>
  <Scene Id="Hall" AssetPath="Hall"><Elements><Element Id="Desk" GameObjectId="MainCamera" IsScope="true">
    <Fields><Field Id="Seen" Type="string" Value=""/></Fields><Triggers><Trigger><Conditions>
      <TimerCondition Time="0.3"/></Conditions><Actions><SetField FieldId="Seen" Value="yes"/><Save/>
      <Wait Duration="0.2"/><Save/></Actions></Trigger></Triggers></Element></Elements></Scene>
  </Scenes></Engine>)";
}

/// A save without what differs from one run to the next: the objects' identities, the time that the run took, and the
/// lab clock's seconds, which a window's frames, as long as the machine makes them, end on either side of a second,
/// and with them the time that the rules have gathered towards their next actions.
std::string ComparableSave(const std::filesystem::path& file) {
    static const std::regex varying(R"( (Id="[0-9a-f-]{36}"|(TotalMinutesPlayed|SecondsSinceIteration|AccumulatedTime|)"
                                    R"(LayerOrderSeconds|LayerMergeSeconds)="[^"]*"))");
    static const std::regex seconds(R"((CurrentTime="[^"]*:)[0-9.]+")");
    return std::regex_replace(std::regex_replace(File::ReadAllText(file.string()), varying, ""), seconds, "$1..\"");
}

/// A lab that, after a moment, acts on an element that it has destroyed and on a scene that it does not have, and then
/// leaves by itself.
std::string ActingOnWhatIsGone() {
    return R"(<Engine XmlVersion="85"><Assets><Asset AssetPath="Hands"/></Assets><Scenes>
  <Scene Id="Lab" AssetPath="Lab"><Elements><Element Id="Gone" GameObjectId="MainCamera"/>
    <Element Id="Box" GameObjectId="MainCamera"><Triggers>
      <Trigger><Conditions><TimerCondition Time="0.2"/></Conditions><Actions><ShowScene SceneId="Nowhere"/></Actions>
      </Trigger>
      <Trigger><Conditions><TimerCondition Time="0.2"/></Conditions><Actions><DestroyItem TargetElement="Gone"/>
        <GotoState TargetElement="Gone" StateId="Open"/><Setter Target="{Binding IsVisible, ElementId=Gone}"
        Value="false"/><Wait Duration="0.2"/><ExitGame/></Actions></Trigger>
    </Triggers></Element></Elements></Scene></Scenes></Engine>)";
}

/// A lab that shows, after a moment, the film "Film", which `assets` may list.
std::string ShowingAFilm(std::string_view assets) {
    return Format(R"(<Engine XmlVersion="85"><Assets><Asset AssetPath="Hands"/>{0}</Assets><Scenes>
  <Scene Id="Lab" AssetPath="Lab"><Elements><Element Id="Box" GameObjectId="MainCamera">
    <Triggers><Trigger><Conditions><TimerCondition Time="0.2"/></Conditions><Actions><ShowMedia Source="Film"/>
    </Actions></Trigger></Triggers></Element></Elements></Scene></Scenes></Engine>)",
                  assets);
}

TEST_F(ProgramTest, AnswersTheCommandLineAsUsersExpect) {
    EXPECT_EQ(RunProgram({"--version"}).Output, "1.0.0\n");
    const Outcome help = RunProgram({"--help"});
    EXPECT_EQ(help.ExitCode, 0);
    EXPECT_THAT(help.Output, HasSubstr("--replay"));
    // The autosave lies beside the simulation's document, wherever the data folder is.
    EXPECT_THAT(help.Output, HasSubstr("a simulation keeps its autosave in its own folder"));
    EXPECT_EQ(RunProgram({"--no-such-option"}).ExitCode, 2);
    EXPECT_EQ(RunProgram({"--replay", "/no/such/history.xml", Folder.string()}).ExitCode, 2);

    const Outcome launcher = RunProgram({"--headless", "--data-dir", (Testing::TempFolder() / "empty").string()});
    EXPECT_EQ(launcher.ExitCode, 2);
    EXPECT_THAT(launcher.Output, HasSubstr("No launcher server is configured. Write " +
                                           (Testing::TempFolder() / "empty/launcher.json").string()));
}

TEST_F(ProgramTest, ResumesFromTheSaveOnDisk) {
    Testing::ExpectLogged("FATAL ERROR: Simulation XML file migration is failed");
    // Saves that the player cannot read, each in its own way, show which one the run began from.
    const std::string save = (Testing::TempFolder() / "data/saves/save__1.xml").string();
    File::Write(save, R"(<Engine XmlVersion="86"/>)");
    const std::string newer = "Simulation XML file is version 86";
    const std::string document = File::ReadAllText((Folder / "Engine_ABC_Title.xml").string());
    const std::string damaged = document.substr(0, document.size() / 2);

    // The player keeps its autosave in the simulation's folder; a save that an older install left in the data folder
    // is older than any autosave written since, so the autosave goes on.
    Write("autosave.xml", damaged);
    const Outcome both = Play({"--resume"});
    EXPECT_EQ(both.ExitCode, 1);
    EXPECT_THAT(both.Output,
                HasSubstr("Simulation XML file migration is failed\n" + (Folder / "autosave.xml").string() + ": "));
    EXPECT_THAT(both.Output, Not(HasSubstr(newer)));
    // An autosave cut short is refused with what is wrong in it, and stays as it was for whoever can mend it.
    EXPECT_EQ(File::ReadAllText((Folder / "autosave.xml").string()), damaged);

    // Without an autosave, the older install's save still resumes.
    std::filesystem::remove(Folder / "autosave.xml");
    const Outcome older = Play({"--resume"});
    EXPECT_EQ(older.ExitCode, 1);
    EXPECT_THAT(older.Output, HasSubstr("Simulation XML file migration is failed\n" + save + ": " + newer));
}

/// A window stays open on the error screen until the learner closes it.
TEST_F(ProgramTest, AWindowShowsTheErrorOfAFailedStart) {
    Testing::ExpectLogged("FATAL ERROR: Case Not Found!");
    Write("Settings.xml",
          R"(<Settings EngineXML="Engine_ABC_Title.xml" Error="x"><Server IsOffline="true"/></Settings>)");
    // The window stays up with the error, so the run ends only when it is stopped; it has time to start on a busy
    // machine.
    const Outcome outcome = RunProgram({"--data-dir", (Testing::TempFolder() / "data").string(), Folder.string()}, 15);
    EXPECT_EQ(outcome.ExitCode, 124) << outcome.Output;
    EXPECT_THAT(outcome.Output, HasSubstr("Case Not Found!"));
    EXPECT_THAT(outcome.Output, Not(HasSubstr("window")));
}

/// There is nobody to press Retry in an automated run: a start that cannot go on fails the run at once.
TEST_F(ProgramTest, AnAutomatedRunThatCannotStartFails) {
    const std::string history = (Testing::TempFolder() / "history.xml").string();
    File::Write(history, "<PlayHistory/>");
    const std::pair<std::function<void(ProgramTest&)>, std::vector<const char*>> faults[] = {
        {[](ProgramTest& test) {
             test.Write(
                 "Settings.xml",
                 R"(<Settings EngineXML="Engine_ABC_Title.xml" Error="x"><Server IsOffline="true"/></Settings>)");
         },
         {"It seems that we cannot find the case that you're looking for.",
          "Bootstrapper.Initialize failed with error [The settings could not be loaded.]"}},
        {[](ProgramTest& test) { std::filesystem::remove(test.Folder / "Engine_ABC_Title.xml"); },
         {"Engine_ABC_Title.xml\"."}},
    };
    for (const auto& [cause, logged] : faults) {
        for (const char* text : logged) {
            Testing::ExpectLogged(text);
        }
        Prepare();
        cause(*this);
        const Outcome outcome = Play({"--replay", history});
        EXPECT_EQ(outcome.ExitCode, 1) << outcome.Output;
        EXPECT_THAT(outcome.Output, HasSubstr("Failed: "));
        Testing::VerifyLogged();
    }
}

/// A bundle that would unfold far beyond its size, or that is not the one the manifest lists, is refused, and the log
/// says why, not only that an asset is missing.
TEST_F(ProgramTest, ARefusedBundleIsNamedWithItsReason) {
    const std::string hands = File::ReadAllText((Fixture / "bundles/Hands/Hands.gltf").string());
    const struct {
        const char* Fault;
        std::function<void(ProgramTest&)> Cause;
        const char* Reason;
    } cases[] = {
        {"a bundle that unpacks far beyond its size",
         [&](ProgramTest& test) {
             test.ReplaceBundle("Hands", {{"Hands.gltf", hands}, {"filler.bin", Bytes(std::size_t{128} << 20, '\0')}});
         },
         "more than 100 times its size"},
        {"a bundle that the manifest lists with another checksum",
         [](ProgramTest& test) {
             test.EditManifestEntry("Hands.kelvo3d", [](XmlElement& entry) {
                 entry.SetAttribute("Hash", "0123456789abcdef0123456789abcdef");
             });
         },
         "does not match the manifest"},
        // Without a checksum the size still holds: an empty one turned every check off.
        {"a bundle that the manifest lists without a checksum and with another size",
         [](ProgramTest& test) {
             test.EditManifestEntry("Hands.kelvo3d", [](XmlElement& entry) {
                 entry.SetAttribute("Hash", "");
                 entry.SetAttribute("Size", std::to_string(std::stoll(entry.GetAttribute("Size")) + 1));
             });
         },
         "does not match the manifest: it has"},
    };
    // The run goes on without the asset, and would not end by itself; an empty replay ends it.
    const std::string history = (Testing::TempFolder() / "history.xml").string();
    File::Write(history, R"(<ActionBasedPlayHistoryModel RandomSeed="1"><Actions/></ActionBasedPlayHistoryModel>)");
    for (const auto& [fault, cause, reason] : cases) {
        Prepare();
        cause(*this);
        for (const char* consequence : {"_assetBundle is null, Asset: Hands", "Could not find Asset 'Hands'",
                                        "Please include the 'Hand' asset", "Could not find Asset 'OpenSansRegular'"}) {
            Testing::ExpectLogged(consequence);
        }
        Testing::ExpectLogged(reason);
        const Outcome outcome = Play({"--replay", history});
        EXPECT_THAT(outcome.Output, HasSubstr("Hands.kelvo3d")) << fault;
        EXPECT_THAT(outcome.Output, HasSubstr(reason)) << fault;
        Testing::VerifyLogged();
    }
}

/// A template whose picture or glTF file is faulty ends the start, naming the file and the fault, however far ahead
/// of the import the file was unpacked and decoded.
TEST_F(ProgramTest, AFaultyTemplateIsNamedWithItsFault) {
    const std::string nodes = R"("nodes": [
        {"name": "HandsRoot", "children": [1, 2, 3]}, {"name": "LeftHand"}, {"name": "RightHand"},
        {"name": "OpenSansRegular", "extras": {"components": [{"type": "UIFont"},
            {"type": "UIAtlas", "Texture": "#Label"}]}})";
    const std::string picture = R"("images": [{"uri": "art/label.png"}], "textures": [{"source": 0, "name": "Label"}])";
    const std::string gltf = R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}], )";
    const struct {
        const char* Fault;
        std::map<std::string, std::string> Files;
        const char* Reason;
    } cases[] = {
        {"a picture that is none",
         {{"Hands.gltf", gltf + picture + ", " + nodes + "]}"}, {"art/label.png", "not a picture at all"}},
         R"(Image 0 ("art/label.png") is no PNG, JPEG or BMP picture.)"},
        {"a node with two parents",
         {{"Hands.gltf", gltf + nodes + R"(, {"name": "Stray", "children": [1]}]})"}},
         "Node 1 has two parents."},
        {"a glTF file cut short", {{"Hands.gltf", gltf + nodes}}, "is not valid JSON"},
    };
    const std::string history = (Testing::TempFolder() / "history.xml").string();
    File::Write(history, R"(<ActionBasedPlayHistoryModel RandomSeed="1"><Actions/></ActionBasedPlayHistoryModel>)");
    for (const auto& [fault, files, reason] : cases) {
        Prepare();
        ReplaceBundle("Hands", files);
        Testing::ExpectLogged("The template of the asset \"Hands\" could not be loaded");
        Testing::ExpectLogged(R"(Cannot load "Hands.gltf" of the bundle "Hands": )");
        const Outcome outcome = Play({"--replay", history});
        EXPECT_NE(outcome.ExitCode, 0) << fault;
        EXPECT_THAT(outcome.Output, HasSubstr(R"(Cannot load "Hands.gltf" of the bundle "Hands": )")) << fault;
        EXPECT_THAT(outcome.Output, HasSubstr(reason)) << fault;
        Testing::VerifyLogged();
    }
}

/// Content names files of its own folder only: neither a climb out of it nor a file address elsewhere is read.
TEST_F(ProgramTest, ContentThatNamesAFileOutsideItsFolderIsRefused) {
    const std::string outside = (Testing::TempFolder() / "outside.xml").string();
    File::Write(outside, R"(<Engine XmlVersion="85"/>)");
    const std::string quizBlock = R"(<Engine XmlVersion="85"><Assets><Asset AssetPath="Hands"/></Assets>
        <Scenes><Scene Id="Lab" AssetPath="Lab"/></Scenes>
        <QuizBlockReferences><QuizBlockReference Id="Q" ExternalQuizBlockPath="{0}"/></QuizBlockReferences></Engine>)";
    const struct {
        std::string Settings;
        std::string Document;
        std::string Refused;
    } cases[] = {
        {"../outside.xml", "", "../outside.xml"},
        {"Interface/../../outside.xml", "", "Interface/../../outside.xml"},
        {"file://" + outside, "", "file://" + outside},
        {"Engine_ABC_Title.xml", Format(quizBlock, "../outside.xml"), "../outside.xml"},
        {"Engine_ABC_Title.xml", Format(quizBlock, "file://" + outside), "file://" + outside},
    };
    for (const auto& [engineXml, document, refused] : cases) {
        Prepare();
        Write("Settings.xml", Format(R"(<Settings EngineXML="{0}"><Server IsOffline="true"/></Settings>)", engineXml));
        if (!document.empty()) {
            Write("Engine_ABC_Title.xml", document);
        }
        Testing::ExpectLogged("\"" + refused + "\"");
        Testing::ExpectLogged("FATAL ERROR: The simulation could not be started");
        const Outcome outcome = Play();
        EXPECT_EQ(outcome.ExitCode, 1) << refused << "\n" << outcome.Output;
        EXPECT_THAT(outcome.Output, HasSubstr("The address \"" + refused + "\"")) << outcome.Output;
    }
}

/// A file of this machine that is missing is not a lost network: the error says which file and why.
TEST_F(ProgramTest, AMissingLocalFileIsNamedAndNotTakenForALostNetwork) {
    const struct {
        const char* Fault;
        std::function<void(ProgramTest&)> Cause;
        std::string Missing;
    } cases[] = {
        {"no such folder", [](ProgramTest& test) { std::filesystem::remove_all(test.Folder); }, "Settings.xml"},
        {"no engine document", [](ProgramTest& test) { std::filesystem::remove(test.Folder / "Engine_ABC_Title.xml"); },
         "Engine_ABC_Title.xml"},
    };
    for (const auto& [fault, cause, missing] : cases) {
        Prepare();
        cause(*this);
        const std::string path = (Folder / missing).string();
        // The download that failed says so beside the error screen.
        Testing::ExpectLogged("FATAL ERROR: A file could not be read");
        Testing::ExpectLogged("A file could not be read. Error: Could not read \"" + path + "\".");
        const Outcome outcome = Play();
        EXPECT_EQ(outcome.ExitCode, 1) << fault << "\n" << outcome.Output;
        EXPECT_THAT(outcome.Output, HasSubstr("A file could not be read\nCould not read \"" + path +
                                              "\".\nCould not find '" + path + "'."))
            << fault;
        EXPECT_THAT(outcome.Output, Not(HasSubstr("internet"))) << fault;
        EXPECT_THAT(outcome.Output, Not(HasSubstr("Lost connection"))) << fault;
    }
}

/// Resuming needs an autosave; without one the command line asked for what is not there.
TEST_F(ProgramTest, ResumingWithoutAnAutosaveSaysSoAndExitsAsAUsageError) {
    Testing::ExpectLogged("There is no autosave to resume");
    Testing::ExpectLogged("FATAL ERROR: The simulation could not be started");
    const Outcome outcome = Play({"--resume"});
    EXPECT_EQ(outcome.ExitCode, 2) << outcome.Output;
    EXPECT_THAT(outcome.Output, HasSubstr("There is no autosave to resume: neither " +
                                          (Testing::TempFolder() / "data/saves/save__1.xml").string() + " nor " +
                                          (Folder / "autosave.xml").string() + " exists."));
    EXPECT_THAT(outcome.Output, Not(HasSubstr("internet")));
}

/// A lab that its own list saves, resumed by the program from that save, steps on as the lab that went on: its list,
/// the time that its rules have gathered and its clock, to the tick, come to its end where those of the lab that was
/// never stopped came, whether the save fell on a second of its clock or between two.
TEST_F(ProgramTest, ALabResumedFromItsOwnSaveStepsOnAsTheLabThatWentOn) {
    Testing::ExpectLogged("CompositeAction becomes inactive after invoking 'ExitGame'");
    // Counts its steps, saves after `before` of them, leaves when `Leave` is set, and counts 30 more.
    const auto lab = [](int before, bool leave) {
        const auto count = [](int steps) {
            std::string actions;
            for (int step = 0; step < steps; ++step) {
                actions +=
                    R"(<Setter Target="{Binding Value, ElementId=Count}" Adjustment="+1"/><Wait Duration="0.02"/>)";
            }
            return actions;
        };
        return Format(R"(<Engine XmlVersion="85"><Fields><Field Id="Count" Type="double" Value="0"/>
  <Field Id="Leave" Type="bool" Value="{0}"/></Fields><Assets><Asset AssetPath="Hands"/></Assets>
  <Scenes><Scene Id="Lab" AssetPath="Lab"><Elements><Element Id="Box" GameObjectId="MainCamera"><Triggers>
    <Trigger><Conditions><TimerCondition Time="0.1"/></Conditions><Actions>{1}<Save/>
      <ExitGame><Conditions><DataCondition Target="{{Binding Value, ElementId=Leave}}" Value="true"/></Conditions>
      </ExitGame>{2}<Save/><ExitGame/></Actions></Trigger></Triggers></Element></Elements></Scene></Scenes></Engine>)",
                      leave ? "true" : "false", count(before), count(30));
    };
    // Only what each run draws anew, the minutes that it took and the digest of the document that it began with (which
    // here differs in the field that holds the lab) may differ.
    static const std::regex digest(R"( DocumentDigest="[^"]*")");
    const auto drawnless = [&] {
        static const std::regex drawn(R"( (Id="[0-9a-f-]{36}"|TotalMinutesPlayed="[^"]*"|DocumentDigest="[^"]*"))");
        return std::regex_replace(File::ReadAllText((Folder / "autosave.xml").string()), drawn, "");
    };
    for (const int before : {7, 20, 33}) {
        SCOPED_TRACE(Format("saved after {0} steps", before));
        Write("Engine_ABC_Title.xml", lab(before, false));
        std::filesystem::remove(Folder / "autosave.xml");
        ASSERT_EQ(Play().ExitCode, 0);
        const std::string wentOn = drawnless();
        ASSERT_THAT(wentOn, HasSubstr(Format(R"(<Field Id="Count" Value="{0}")", before + 30)));

        Write("Engine_ABC_Title.xml", lab(before, true));
        std::filesystem::remove(Folder / "autosave.xml");
        ASSERT_EQ(Play().ExitCode, 0);
        const std::string saved = File::ReadAllText((Folder / "autosave.xml").string());
        ASSERT_THAT(saved, HasSubstr(Format(R"(<Field Id="Count" Value="{0}")", before)));
        Write("autosave.xml", std::regex_replace(saved, std::regex(R"(<Field Id="Leave" Value="True")"),
                                                 R"(<Field Id="Leave" Value="False")"));
        const Outcome resumed = Play({"--resume"});
        ASSERT_EQ(resumed.ExitCode, 0) << resumed.Output;
        EXPECT_EQ(drawnless(), wentOn);
        // The resumed run goes on with the document that the saved one began with.
        std::smatch kept;
        std::smatch resumedDigest;
        const std::string again = File::ReadAllText((Folder / "autosave.xml").string());
        ASSERT_TRUE(std::regex_search(saved, kept, digest));
        ASSERT_TRUE(std::regex_search(again, resumedDigest, digest));
        EXPECT_EQ(resumedDigest.str(), kept.str());
    }
}

/// Each way a start can fail: what makes it fail, the command line's own arguments, and what the screen says.
struct FailedStart {
    const char* Fault;
    std::function<void(ProgramTest&)> Cause;
    std::vector<std::string> Arguments;
    const char* Message;
    /// What else the run logs on the way.
    std::vector<std::string> AlsoLogged = {};
    /// How a run ends whose window is closed on the error. A resume without an autosave is a command line that asks for
    /// what is not there: in a window the learner could still make one and press Retry, but one who closes the window
    /// on the error has met a usage error.
    int ExitCodeUnmended = 1;
    /// What mending takes beyond a folder whose files are all in order, written into that folder.
    std::function<void(const std::filesystem::path&)> MendsAlso = {};
};

/// Settings that fetch the lab's document from `url`.
std::string FetchingTheDocumentFrom(const std::string& url) {
    return Format(R"(<?xml version="1.0" encoding="utf-8"?>
<Settings EngineXML="{0}" Language="en_US"><Server IsOffline="true"/></Settings>
)",
                  url);
}

/// The mark, in the lab's folder, that the network is back for the server of a lab that needs one.
constexpr std::string_view NetworkIsBack = "network-is-back";

std::vector<FailedStart> FailedStarts(const std::string& document, const std::string& documentUrl) {
    return {
        {"unreadable settings",
         [](ProgramTest& test) { test.Write("Settings.xml", "<Settings"); },
         {},
         "The settings could not be loaded"},
        {"no such folder",
         [](ProgramTest& test) { std::filesystem::remove_all(test.Folder); },
         {},
         "A file could not be read"},
        {"no settings",
         [](ProgramTest& test) { std::filesystem::remove(test.Folder / "Settings.xml"); },
         {},
         "A file could not be read"},
        {"nothing to resume", [](ProgramTest&) {}, {"--resume"}, "There is no autosave to resume", {}, 2},
        {"an empty autosave",
         [](ProgramTest& test) { test.Write("autosave.xml", ""); },
         {"--resume"},
         "Simulation XML file migration is failed"},
        {"an autosave that is no document",
         [](ProgramTest& test) { test.Write("autosave.xml", "\x89PNG\r\n"); },
         {"--resume"},
         "Simulation XML file migration is failed"},
        {"an autosave of a later version",
         [=](ProgramTest& test) {
             test.Write("autosave.xml", Text::Replace(document, R"(XmlVersion="85")", R"(XmlVersion="99")"));
         },
         {"--resume"},
         "Simulation XML file migration is failed"},
        {"an autosave cut short",
         [](ProgramTest& test) { test.Write("autosave.xml", R"(<Engine XmlVersion="85"><Scenes>)"); },
         {"--resume"},
         "Simulation XML file migration is failed"},
        {"no engine document",
         [](ProgramTest& test) { std::filesystem::remove(test.Folder / "Engine_ABC_Title.xml"); },
         {},
         "A file could not be read"},
        {"a document of a later version",
         [=](ProgramTest& test) {
             test.Write("Engine_ABC_Title.xml", Text::Replace(document, R"(XmlVersion="85")", R"(XmlVersion="99")"));
         },
         {},
         "Simulation XML file migration is failed"},
        {"a document cut short",
         [=](ProgramTest& test) { test.Write("Engine_ABC_Title.xml", document.substr(0, 40)); },
         {},
         "Simulation XML file migration is failed"},
        // The engine stands in part when its scene cannot be loaded.
        {"a bundle missing",
         [](ProgramTest& test) { std::filesystem::remove(test.Folder / "Android/AssetBundles/Hands.kelvo3d"); },
         {},
         "Please include the 'Hand' asset",
         {"Asset Download Error", "Could not find Asset"}},
        // The lab fetches its document from a server whose connection drops until the network is back; mending is
        // the network coming back, not other settings.
        {"no network for a lab that needs one",
         [=](ProgramTest& test) { test.Write("Settings.xml", FetchingTheDocumentFrom(documentUrl)); },
         {},
         "Lost connection to server",
         {},
         1,
         [=](const std::filesystem::path& mended) {
             File::Write((mended / "Settings.xml").string(), FetchingTheDocumentFrom(documentUrl));
             File::Write((mended / NetworkIsBack).string(), "");
         }},
    };
}

/// How the learner answers the error screen of a failed start.
enum class Answer {
    /// Mends the folder, then presses Retry: the lab starts.
    MendThenRetry,
    /// Presses Retry on the folder as it is: the same message shows again.
    RetryAsItIs,
    /// Presses Retry on the folder as it is, and once the same message is back mends the folder and presses Retry
    /// again: the lab starts.
    RetryThenMendAndRetry,
};

/// Plays each failed start in a window, answers its error screen with the pointer and holds what follows.
/// `mendedFolder` is the folder to mend from.
void ExpectRetryAfterEachFailedStart(ProgramTest& test, Answer answer, const std::filesystem::path& mendedFolder) {
    Testing::ExpectLogged("FATAL ERROR");
    const std::string document = File::ReadAllText((test.Folder / "Engine_ABC_Title.xml").string());
    Testing::LoopbackServer server;
    server.Respond("/Engine_ABC_Title.xml", [&test, document](const Testing::LoopbackServer::Request&) {
        return std::filesystem::exists(test.Folder / NetworkIsBack)
                   ? Testing::LoopbackServer::Reply{.Body = document}
                   : Testing::LoopbackServer::Reply{.Body = document, .IsCutOff = true};
    });
    for (const auto& [fault, cause, arguments, message, alsoLogged, exitCodeUnmended, mendsAlso] :
         FailedStarts(document, server.UrlOf("/Engine_ABC_Title.xml"))) {
        Testing::ExpectLogged(message);
        for (const std::string& logged : alsoLogged) {
            Testing::ExpectLogged(logged);
        }
        test.Prepare();
        cause(test);
        std::filesystem::path mended = mendedFolder;
        if (mendsAlso) {
            mended = Testing::TempFolder() / "mended-also";
            std::filesystem::remove_all(mended);
            std::filesystem::copy(mendedFolder, mended, std::filesystem::copy_options::recursive);
            mendsAlso(mended);
        }
        std::vector<std::string> command = {
            "env",
            "MENDED_LATER=" + (answer == Answer::RetryThenMendAndRetry ? mended.string() : ""),
            OnAScreen,
            "1280x800",
            QUINTOR_SOURCE_DIR "/tests/app/fixtures/retry-after-mending.sh",
            Program,
            (Testing::TempFolder() / "data").string(),
            test.Folder.string(),
            answer == Answer::MendThenRetry ? mended.string() : "-",
            (Testing::TempFolder() / "window.log").string()};
        command.insert(command.end(), arguments.begin(), arguments.end());
        const Outcome outcome = Testing::RunCommand(command, 120);
        EXPECT_EQ(outcome.ExitCode, 0) << fault << "\n" << outcome.Output;
        EXPECT_THAT(outcome.Output, HasSubstr(message)) << fault;
        // Each start that failed says so once: a press of Retry starts the lab once.
        const std::size_t failedStarts = answer == Answer::MendThenRetry ? 1 : 2;
        EXPECT_EQ(Text::Split(outcome.Output, "FATAL ERROR: ").size() - 1, failedStarts) << fault << "\n"
                                                                                         << outcome.Output;
        // A start that Retry mended ended well; one that still shows its error when the window closes did not.
        EXPECT_THAT(outcome.Output, HasSubstr(Format("The program ended with exit code {0}.",
                                                     answer == Answer::RetryAsItIs ? exitCodeUnmended : 0)))
            << fault;
    }
}

/// A learner who mends the folder while the error screen shows presses Retry, in a window and with the pointer, and
/// the lab starts, whatever step of the start failed, where a failure after the settings left the window black for
/// good.
TEST_F(ProgramTest, RetryAfterMendingAFailedStartStartsTheLab) {
    ExpectRetryAfterEachFailedStart(*this, Answer::MendThenRetry, MendedFolder());
}

/// A scene that cannot be shown in the middle of a run says why on the error screen; once its bundle is where the lab
/// looks for it, Retry in the window shows the scene, and the run that goes on ends well. A Retry that finds the bundle
/// still missing shows the error again, and a window closed on it ends the run as failed.
TEST_F(ProgramTest, RetryOnASceneThatCouldNotBeShownShowsItOnceItIsThere) {
    const std::filesystem::path mended = Testing::TempFolder() / "mended";
    for (const bool isMended : {true, false}) {
        SCOPED_TRACE(isMended ? "the bundle put in place" : "nothing mended");
        Testing::ExpectLogged(R"(the bundle of AssetPath="Hall" is not in Assets.manifest)");
        Testing::ExpectLogged("LoadScene failed with error [Scene Hall AssetBundle is not loaded.]");
        Testing::ExpectLogged("FATAL ERROR: The scene could not be shown");
        Prepare();
        Write("Engine_ABC_Title.xml", GoingToAnUnpackedScene());
        std::filesystem::remove_all(mended);
        std::filesystem::create_directories(mended / "Android");
        std::filesystem::copy_file(Folder / "Android/AssetBundles/Lab.kelvo3d", mended / "Android/Hall.kelvo3d");
        // The player shows once in the first scene, and again when the learner arrives in the second.
        const Outcome outcome =
            Testing::RunCommand({"env", "ARRIVED=Show Player View", "ARRIVED_TIMES=2", OnAScreen, "1280x800",
                                 QUINTOR_SOURCE_DIR "/tests/app/fixtures/retry-after-mending.sh", Program,
                                 (Testing::TempFolder() / "data").string(), Folder.string(),
                                 isMended ? mended.string() : "-", (Testing::TempFolder() / "window.log").string()},
                                120);
        EXPECT_EQ(outcome.ExitCode, 0) << outcome.Output;
        EXPECT_THAT(outcome.Output, HasSubstr("The lab could not go on to the scene 'Hall'."));
        EXPECT_THAT(outcome.Output, HasSubstr(Format("The program ended with exit code {0}.", isMended ? 0 : 1)));
        Testing::VerifyLogged();
    }
}

/// A lab whose next scene could be shown only after Retry goes on as one that never failed: what it saves there is what
/// the lab saves where the scene's bundle was in place from the start.
TEST_F(ProgramTest, RetryOnASceneThatCouldNotBeShownLeavesTheLabAsIfItHadNeverFailed) {
    const std::string saved = "SaveAsync In Progress...";
    const std::string window = (Testing::TempFolder() / "window.log").string();
    const std::string data = (Testing::TempFolder() / "data").string();
    Testing::ExpectLogged(R"(the bundle of AssetPath="Hall" is not in Assets.manifest)");
    Write("Engine_ABC_Title.xml", SavingInTheNextScene());
    std::filesystem::copy_file(Folder / "Android/AssetBundles/Lab.kelvo3d", Folder / "Android/Hall.kelvo3d");
    const Outcome plain =
        Testing::RunCommand({"env", "UNTIL_TIMES=2", QUINTOR_SOURCE_DIR "/tests/app/fixtures/stop-with-signal.sh",
                             window, saved, "TERM", Program, "--data-dir", data, "--headless", Folder.string()},
                            120);
    ASSERT_EQ(plain.ExitCode, 0) << plain.Output;
    const std::string neverFailed = ComparableSave(Folder / "autosave.xml");
    ASSERT_THAT(neverFailed, HasSubstr(R"(FieldId="Seen" Value="yes")"));
    Testing::VerifyLogged();

    Testing::ExpectLogged(R"(the bundle of AssetPath="Hall" is not in Assets.manifest)");
    Testing::ExpectLogged("LoadScene failed with error [Scene Hall AssetBundle is not loaded.]");
    Testing::ExpectLogged("FATAL ERROR: The scene could not be shown");
    const std::filesystem::path mended = Testing::TempFolder() / "mended";
    std::filesystem::remove_all(mended);
    std::filesystem::create_directories(mended / "Android");
    std::filesystem::rename(Folder / "Android/Hall.kelvo3d", mended / "Android/Hall.kelvo3d");
    std::filesystem::remove(Folder / "autosave.xml");
    std::filesystem::remove_all(data);
    const Outcome retried = Testing::RunCommand({"env", "ARRIVED=" + saved, "ARRIVED_TIMES=2", OnAScreen, "1280x800",
                                                 QUINTOR_SOURCE_DIR "/tests/app/fixtures/retry-after-mending.sh",
                                                 Program, data, Folder.string(), mended.string(), window},
                                                120);
    ASSERT_EQ(retried.ExitCode, 0) << retried.Output;
    EXPECT_THAT(retried.Output, HasSubstr("The program ended with exit code 0."));
    EXPECT_EQ(ComparableSave(Folder / "autosave.xml"), neverFailed);
    Testing::VerifyLogged();
}

/// Retry on a start that fails again, with nothing mended, shows the same message again rather than a black window.
TEST_F(ProgramTest, RetryOnAFailedStartThatNothingMendedShowsTheSameMessageAgain) {
    ExpectRetryAfterEachFailedStart(*this, Answer::RetryAsItIs, MendedFolder());
}

/// The error screen that a Retry brought back takes Retry as the first one did: once the folder is mended, the lab
/// starts.
TEST_F(ProgramTest, RetryOnTheErrorThatCameBackStartsTheLabOnceTheFolderIsMended) {
    ExpectRetryAfterEachFailedStart(*this, Answer::RetryThenMendAndRetry, MendedFolder());
}

/// Each place that the command line or the lab's folder names (the data folder, the lab's folder, its settings and its
/// autosave) that is a file where a folder belongs or the other way round, lies under a file, cannot be written or is a
/// link that leads back to itself says so on the error screen of the window, with Retry; Retry on it as it is names it
/// again, a window closed on it ends the run as failed, and a headless run prints the same and fails. A data folder
/// that does not exist yet is made, and the lab starts.
TEST_F(ProgramTest, EachPlaceThatCannotBeUsedIsNamedOnTheScreenAndRetryNamesItAgain) {
    const std::filesystem::path places = Testing::TempFolder() / "places";
    const std::filesystem::path file = places / "a-file";
    const std::filesystem::path loop = places / "a-loop";
    const struct {
        const char* Place;
        /// Makes the place as the case has it and gives the data folder and the lab's folder that the run is given.
        std::function<std::pair<std::filesystem::path, std::filesystem::path>(ProgramTest&)> Cause;
        std::vector<std::string> Arguments;
        std::string Message;
        /// What else the run logs on the way.
        const char* AlsoLogged = nullptr;
    } cases[] = {
        {"a data folder that is a file",
         [&](ProgramTest& test) { return std::pair{file, test.Folder}; },
         {},
         file.string() + ", but it is a file, not a folder"},
        {"a data folder under a file",
         [&](ProgramTest& test) { return std::pair{file / "data", test.Folder}; },
         {},
         "but it cannot be made: Not a directory"},
        {"a data folder that is a link to itself",
         [&](ProgramTest& test) { return std::pair{loop, test.Folder}; },
         {},
         "but it cannot be made: Too many levels of symbolic links"},
        {"a data folder that cannot be written",
         [&](ProgramTest& test) { return std::pair{std::filesystem::path("/sys/kernel"), test.Folder}; },
         {},
         "but nothing can be written in it: Permission denied"},
        {"a lab folder that is a file",
         [&](ProgramTest&) { return std::pair{places / "data", file}; },
         {},
         "Not a directory",
         "A file could not be read"},
        {"a lab folder that is a link to itself",
         [&](ProgramTest&) { return std::pair{places / "data", loop}; },
         {},
         "Too many levels of symbolic links",
         "A file could not be read"},
        {"settings that are a folder",
         [&](ProgramTest& test) {
             std::filesystem::remove(test.Folder / "Settings.xml");
             std::filesystem::create_directories(test.Folder / "Settings.xml");
             return std::pair{places / "data", test.Folder};
         },
         {},
         "Settings.xml': Is a directory",
         "A file could not be read"},
        {"an autosave that is a folder",
         [&](ProgramTest& test) {
             std::filesystem::create_directories(test.Folder / "autosave.xml");
             return std::pair{places / "data", test.Folder};
         },
         {"--resume"},
         "autosave.xml is a folder, not a file",
         "Bootstrapper.Initialize failed"},
    };
    for (const auto& [place, cause, arguments, message, alsoLogged] : cases) {
        SCOPED_TRACE(place);
        Testing::ExpectLogged("FATAL ERROR");
        if (alsoLogged) {
            Testing::ExpectLogged(alsoLogged);
        }
        std::filesystem::remove_all(places);
        std::filesystem::create_directories(places);
        File::Write(file.string(), "");
        std::filesystem::create_symlink(loop, loop);
        Prepare();
        const auto [data, folder] = cause(*this);
        std::vector<std::string> command = {OnAScreen,
                                            "1280x800",
                                            QUINTOR_SOURCE_DIR "/tests/app/fixtures/retry-after-mending.sh",
                                            Program,
                                            data.string(),
                                            folder.string(),
                                            "-",
                                            (Testing::TempFolder() / "window.log").string()};
        command.insert(command.end(), arguments.begin(), arguments.end());
        const Outcome shown = Testing::RunCommand(command, 120);
        EXPECT_EQ(shown.ExitCode, 0) << "no error screen whose Retry shows it again\n" << shown.Output;
        EXPECT_THAT(shown.Output, HasSubstr(message));
        EXPECT_EQ(Text::Split(shown.Output, "FATAL ERROR: ").size() - 1, 2U) << shown.Output;
        EXPECT_THAT(shown.Output, HasSubstr("The program ended with exit code 1."));

        std::vector<std::string> headless = {"--headless", "--data-dir", data.string()};
        headless.insert(headless.end(), arguments.begin(), arguments.end());
        headless.push_back(folder.string());
        const Outcome printed = RunProgram(headless);
        EXPECT_EQ(printed.ExitCode, 1) << printed.Output;
        EXPECT_THAT(printed.Output, HasSubstr(message));
        Testing::VerifyLogged();
    }
    std::filesystem::remove_all(places);
    const Outcome started =
        Testing::RunCommand({OnAScreen, "1280x800", QUINTOR_SOURCE_DIR "/tests/app/fixtures/run-in-window.sh",
                             (Testing::TempFolder() / "window.log").string(), "(Simulation Load, Finish)", Program,
                             "--data-dir", (places / "not/made/yet").string(), Folder.string()},
                            120);
    EXPECT_THAT(started.Output, HasSubstr("(Simulation Load, Finish)")) << started.Output;
    EXPECT_THAT(started.Output, HasSubstr("The program ended with exit code 0.")) << started.Output;
    EXPECT_TRUE(std::filesystem::is_directory(places / "not/made/yet"));
}

/// The launcher started in a window without a server, or with settings it cannot read, shows why on its error screen
/// rather than a black window that closes at once; Retry reads the settings again, and starts the launcher once they
/// are written or shows the reason again.
TEST_F(ProgramTest, ALauncherWithoutAServerSaysWhyOnScreenAndRetryReadsTheSettingAgain) {
    Testing::ExpectLogged("FATAL ERROR: No launcher server");
    Testing::ExpectLogged("FATAL ERROR: The launcher settings could not be read");
    const std::string settings = (Testing::TempFolder() / "launcher.json").string();
    File::Write(settings, R"({"DefaultBaseUrl": "http://127.0.0.1:9/"})");
    const std::string missing = "No launcher server is configured. Write ";
    const std::string broken = "are no JSON object";
    const struct {
        const char* Found;
        std::string Written;
        std::string Shown;
    } cases[] = {
        {nullptr, "-", missing}, {nullptr, settings, missing}, {"[1]", "-", broken}, {"[1]", settings, broken}};
    int round = 0;
    for (const auto& [found, written, shown] : cases) {
        const std::filesystem::path data = Testing::TempFolder() / ("data" + std::to_string(++round));
        std::filesystem::create_directories(data);
        if (found) {
            File::Write((data / "launcher.json").string(), found);
        }
        const Outcome outcome = Testing::RunCommand(
            {OnAScreen, "1280x720", QUINTOR_SOURCE_DIR "/tests/app/fixtures/launcher-without-server.sh", Program,
             data.string(), written, (Testing::TempFolder() / "window.log").string()},
            120);
        EXPECT_EQ(outcome.ExitCode, 0) << round << "\n" << outcome.Output;
        EXPECT_THAT(outcome.Output, HasSubstr(shown)) << round;
        // Once the settings are written, Retry has mended the start.
        EXPECT_THAT(outcome.Output, HasSubstr(Format("The program ended with exit code {0}.", written == "-" ? 1 : 0)))
            << round;
    }
}

/// The window opens whole on the screen: a screen too small for its own size gets a window of the whole screen, of
/// whatever shape, so that no edge of the lab, such as the task card in its corner, lies off the screen and the lab
/// uses the screen's whole height, where a 4:3 screen showed it in a 16:9 band between empty ones.
TEST_F(ProgramTest, TheWindowLiesWhollyOnTheScreen) {
    const struct {
        const char* Screen;
        int Width;
        int Height;
    } cases[] = {{"800x600", 800, 600},   {"1024x768", 1024, 768},  {"1152x720", 1152, 720}, {"1280x800", 1280, 720},
                 {"1440x900", 1280, 720}, {"1920x1080", 1280, 720}, {"1280x600", 1280, 600}, {"640x480", 640, 480}};
    for (const auto& [screen, width, height] : cases) {
        const Outcome outcome =
            Testing::RunCommand({OnAScreen, screen, QUINTOR_SOURCE_DIR "/tests/app/fixtures/window-on-the-screen.sh",
                                 Program, (Testing::TempFolder() / "data").string(), Folder.string(),
                                 (Testing::TempFolder() / "window.log").string()},
                                120);
        ASSERT_EQ(outcome.ExitCode, 0) << screen << "\n" << outcome.Output;
        const size_t line = outcome.Output.find("screen ");
        ASSERT_NE(line, std::string::npos) << outcome.Output;
        int screenWidth = 0, screenHeight = 0, x = -1, y = -1, shownWidth = 0, shownHeight = 0;
        ASSERT_EQ(std::sscanf(outcome.Output.c_str() + line, "screen %dx%d window %d %d %dx%d", &screenWidth,
                              &screenHeight, &x, &y, &shownWidth, &shownHeight),
                  6)
            << outcome.Output;
        EXPECT_EQ(shownWidth, width) << screen;
        EXPECT_EQ(shownHeight, height) << screen;
        EXPECT_TRUE(x >= 0 && y >= 0 && x + shownWidth <= screenWidth && y + shownHeight <= screenHeight)
            << "on a screen of " << screen << " the window lies at " << x << ", " << y;
    }
}

/// A bundle that the manifest does not list is never loaded; the author learns which line names it.
TEST_F(ProgramTest, AnAssetThatTheManifestLacksIsNamedWithItsLine) {
    Write("Engine_ABC_Title.xml", R"(<Engine XmlVersion="85">
  <Assets>
    <Asset AssetPath="Hands"/>
    <Asset AssetPath="Glasware"/>
  </Assets>
  <Scenes><Scene Id="Lab" AssetPath="Lab"/></Scenes>
</Engine>)");
    const std::string warning = R"(Engine_ABC_Title.xml, line 4: the bundle of AssetPath="Glasware" is not in )"
                                "Assets.manifest, so it is never loaded.";
    Testing::ExpectLogged(warning);
    const std::string history = (Testing::TempFolder() / "history.xml").string();
    File::Write(history, R"(<ActionBasedPlayHistoryModel RandomSeed="1"><Actions/></ActionBasedPlayHistoryModel>)");
    const Outcome outcome = Play({"--replay", history});
    EXPECT_EQ(outcome.ExitCode, 0) << outcome.Output;
    EXPECT_THAT(outcome.Output, HasSubstr(warning));
}

/// Each fault of the content ends a headless run with the title and text of the error screen.
TEST_F(ProgramTest, AFaultyFolderEndsTheRunWithTheErrorScreensText) {
    const struct {
        const char* Fault;
        std::function<void(ProgramTest&)> Cause;
        const char* Shown;
        /// What the run logs besides the error screen's own line.
        std::vector<const char*> Logged;
    } cases[] = {
        {"no such folder",
         [](ProgramTest& test) { std::filesystem::remove_all(test.Folder); },
         "Could not find",
         {"A file could not be read"}},
        {"unreadable settings",
         [](ProgramTest& test) { test.Write("Settings.xml", "<Settings"); },
         "The settings could not be loaded",
         {"The settings could not be loaded"}},
        {"a case that is not found",
         [](ProgramTest& test) {
             test.Write(
                 "Settings.xml",
                 R"(<Settings EngineXML="Engine_ABC_Title.xml" Error="x"><Server IsOffline="true"/></Settings>)");
         },
         "Case Not Found!",
         {}},
        {"a document that is not XML",
         [](ProgramTest& test) { test.Write("Engine_ABC_Title.xml", "not a document"); },
         "/Engine_ABC_Title.xml: ",
         {}},
        {"a capacity that is not a number",
         [](ProgramTest& test) {
             test.Write("Engine_ABC_Title.xml", R"(<Engine XmlVersion="85"><Assets><Asset AssetPath="Hands"/></Assets>
                 <Scenes><Scene Id="Lab" AssetPath="Lab"><Elements>
                 <Container Id="Jug" MaxAmount="NaN"/></Elements></Scene></Scenes></Engine>)");
         },
         R"(/Engine_ABC_Title.xml: MaxAmount="NaN" of the element 'Container' is no amount: give a number of 0 or )"
         R"(more, or "infinite" for no limit. Line 3.)",
         {"is no amount: give a number of 0 or more"}},
        {"a document newer than the player",
         [](ProgramTest& test) { test.Write("Engine_ABC_Title.xml", R"(<Engine XmlVersion="86"/>)"); },
         "Simulation XML file migration is failed",
         {}},
        {"a corrupt scene bundle",
         [](ProgramTest& test) { test.Write("Android/AssetBundles/Lab.kelvo3d", "not a bundle"); },
         "The simulation could not be started",
         {"does not match the manifest", "Scene Lab AssetBundle is not loaded."}},
        {"a template that names a node it lacks",
         [](ProgramTest& test) {
             Testing::ExpectLogged("There is no node 7.");
             Testing::ExpectLogged("FATAL ERROR: The simulation could not be started");
             test.ReplaceBundle("Hands", {{"Hands.gltf", R"({"asset": {"version": "2.0"},
                 "nodes": [{"name": "HandsRoot", "children": [7]}]})"}});
         },
         R"(Could not initialize Engine [Cannot load "Hands.gltf" of the bundle "Hands": There is no node 7.])",
         {}},
        {"an id that holds a dot",
         [](ProgramTest& test) {
             Testing::ExpectLogged("Invalid Id ('a.b')");
             Testing::ExpectLogged("FATAL ERROR: The simulation could not be started");
             test.Write("Engine_ABC_Title.xml", R"(<Engine XmlVersion="85"><Assets><Asset AssetPath="Hands"/></Assets>
                 <Scenes><Scene Id="Lab" AssetPath="Lab"><Elements><Element Id="a.b"/></Elements></Scene></Scenes>
                 </Engine>)");
         },
         "The simulation could not be started\nElement 'a.b' error: Invalid Id ('a.b')",
         {}},
        {"a document beyond its limit",
         [](ProgramTest& test) {
             test.Write("Engine_ABC_Title.xml",
                        R"(<Engine XmlVersion="85"><!--)" + std::string(std::size_t{64} << 20, '-') + "--></Engine>");
         },
         "Engine_ABC_Title.xml is 67108904 bytes long, more than the 67108864 that one may hold: split it into "
         "fragments",
         {"A file could not be read. Error: Could not read", "more than the 67108864 that one may hold"}},
        {"a document of more elements than its limit",
         [](ProgramTest& test) {
             test.Write("Engine_ABC_Title.xml", R"(<Engine XmlVersion="85"><Scenes><Scene Id="Lab"><Elements>)" +
                                                    Text::Repeat("<Element/>", 250'000) +
                                                    "</Elements></Scene></Scenes></Engine>");
         },
         "Engine_ABC_Title.xml: The document holds more than the 250000 elements that a document may hold: split it "
         "into documents of their own.",
         {"more than the 250000 elements that a document may hold"}},
        {"a setting beyond its limit",
         [](ProgramTest& test) {
             test.Write("Settings.xml", R"(<Settings EngineXML="Engine_ABC_Title.xml" Language=")" +
                                            std::string(std::size_t{5} << 20, 'x') +
                                            R"("><Server IsOffline="true"/></Settings>)");
         },
         "The value of the attribute 'Language' is longer than the 4194304 bytes that a value may hold.",
         {"longer than the 4194304 bytes that a value may hold"}},
        {"no manifest",
         [](ProgramTest& test) { std::filesystem::remove(test.Folder / "Android/AssetBundles/Assets.manifest"); },
         "The lab's models have not been packed: there is no ",
         {"Could not initialize Asset Loader.", "The lab's models have not been packed"}},
    };
    for (const auto& [fault, cause, shown, logged] : cases) {
        SCOPED_TRACE(fault);
        Testing::ExpectLogged("FATAL ERROR: ");
        for (const char* text : logged) {
            Testing::ExpectLogged(text);
        }
        Prepare();
        cause(*this);
        const Outcome outcome = Play();
        EXPECT_EQ(outcome.ExitCode, 1) << fault << "\n" << outcome.Output;
        EXPECT_THAT(outcome.Output, HasSubstr(shown)) << fault;
        Testing::VerifyLogged();
    }
}

/// A lab that saves twice and then leaves by itself: the first save holds a field of `noteSize` bytes twice over, its
/// value and the text that the document sets it to, and the second, after the field is emptied, once.
std::string SavingTwiceAndLeaving(std::size_t noteSize) {
    std::mt19937 random{7};
    std::string note(noteSize, '0');
    for (char& digit : note) {
        digit = "0123456789abcdef"[random() % 16];
    }
    return Format(R"(<Engine XmlVersion="85"><Assets><Asset AssetPath="Hands"/></Assets>
  <Scenes><Scene Id="Lab" AssetPath="Lab"><Elements>
    <Element Id="Box" GameObjectId="MainCamera" IsScope="true"><Fields><Field Id="Note" Type="string" Value=""/></Fields>
      <Triggers><Trigger><Conditions><TimerCondition Time="0.2"/></Conditions><Actions>
        <SetField FieldId="Note" Value="{0}"/><Save/><Wait Duration="0.2"/>
        <SetField FieldId="Note" Value=""/><Save/><Wait Duration="0.2"/><ExitGame/>
      </Actions></Trigger></Triggers></Element>
  </Elements></Scene></Scenes></Engine>)",
                  note);
}

/// One way for a run to end, as the program meets it headless and in a window.
struct RunEnd {
    std::string Way;
    std::function<void(ProgramTest&)> Cause;
    /// What stands on the command line before the folder, and the wrapper that the program runs in.
    std::vector<std::string> Arguments;
    std::vector<std::string> Wrapper;
    /// What the log holds when a learner closes the window; empty where the run ends by itself.
    std::string CloseWhen;
    /// The exit codes headless and in a window; nullopt where the mode has no such run.
    std::optional<int> Headless;
    std::optional<int> InWindow;
    std::vector<std::string> Said;
    std::vector<std::string> NotSaid;
    std::vector<std::string> Logged;
    /// The signal that stops the run once the log holds `CloseWhen`. In a window the window library takes SIGTERM and
    /// SIGINT as the request to close, which the rows of a closed window try.
    std::string Signal;
};

/// Permissions bind a superuser only without its power to override them.
std::vector<std::string> Unprivileged() {
    return geteuid() == 0 ? std::vector<std::string>{"setpriv", "--bounding-set", "-dac_override", "--"}
                          : std::vector<std::string>{};
}

std::vector<RunEnd> RunEnds(ProgramTest& test) {
    const std::string document = File::ReadAllText((test.Folder / "Engine_ABC_Title.xml").string());
    const std::string passing = (Testing::TempFolder() / "passing.xml").string();
    File::Write(passing, R"(<ActionBasedPlayHistoryModel RandomSeed="1"><Actions/></ActionBasedPlayHistoryModel>)");
    const std::string failing = (Testing::TempFolder() / "failing.xml").string();
    File::Write(failing, R"(<PlayHistoryModel RandomSeed="1"><Replays/><Asserts>
        <Assert Target="{Binding ScoreManager.Score, ElementId=Engine}" Value="7"/></Asserts></PlayHistoryModel>)");
    // Each step waits for what never comes, until the replay gives it up, 48 lab seconds later.
    const std::string unending = (Testing::TempFolder() / "unending.xml").string();
    std::string steps;
    for (int step = 0; step < 40; ++step) {
        steps += Format(R"(<Wait Id="Step{0}" Duration="1000000"/>)", step);
    }
    File::Write(unending, R"(<PlayHistoryModel RandomSeed="1"><Replays><Replay>)" + steps +
                              R"(</Replay></Replays><Asserts/></PlayHistoryModel>)");
    constexpr std::size_t noteSize = 2 << 20;
    const auto savingLab = [](ProgramTest& test) {
        test.Write("Engine_ABC_Title.xml", SavingTwiceAndLeaving(noteSize));
    };
    const std::string notSaved = "The lab's progress was not saved: ";
    const std::string saveFailed = "An exception occured during SaveGame";

    std::vector<RunEnd> ends;
    // Nothing answers at that address.
    for (const auto& [fault, cause, arguments, message, alsoLogged, code, mendsAlso] :
         FailedStarts(document, "http://127.0.0.1:9/Engine_ABC_Title.xml")) {
        std::vector<std::string> logged = alsoLogged;
        logged.insert(logged.end(), {"FATAL ERROR", message});
        ends.push_back({Format("a start that fails: {0}", fault),
                        cause,
                        arguments,
                        {},
                        "FATAL ERROR",
                        code,
                        code,
                        {message},
                        {},
                        logged});
    }
    ends.push_back(
        {"the lab's own end after saves that worked", savingLab, {}, {}, "", 0, 0, {}, {notSaved, saveFailed}});
    ends.push_back({"a save folder that cannot be written",
                    [=](ProgramTest& test) {
                        savingLab(test);
                        std::filesystem::permissions(test.Folder, std::filesystem::perms::owner_write,
                                                     std::filesystem::perm_options::remove);
                    },
                    {},
                    Unprivileged(),
                    "",
                    1,
                    1,
                    {notSaved + "Could not write '" + (test.Folder / "autosave.xml").string() + "'"},
                    {},
                    {saveFailed}});
    // The first save finds no room on the disk, the second does, and keeps all that the first would have. A full disk
    // fails a write; the signal that the kernel sends for a file beyond the limit instead is ignored, as for it.
    ends.push_back(
        {"a full disk for one save that a later save mended",
         savingLab,
         {},
         {"sh", "-c", "trap '' XFSZ; exec \"$@\"", "sh", "prlimit", Format("--fsize={0}", noteSize * 3 / 2), "--"},
         "",
         0,
         0,
         {saveFailed},
         {notSaved},
         {saveFailed}});
    ends.push_back({"a replay that passes", nullptr, {"--replay", passing}, {}, "", 0, 0, {"Passed"}, {"Failed"}});
    ends.push_back({"a replay that fails", nullptr, {"--replay", failing}, {}, "", 1, 1, {"Failed: "}, {"Passed"}, {}});
    // What cannot be shown in the middle of a run would leave the learner before a loading screen or a black one,
    // waiting for good: the error screen says what is missing.
    // An exploration scene also finds no element to explore in what did not come.
    const std::vector<std::tuple<std::string, std::string, std::string>> scenes = {
        {"Scene", "ShowScene", ""},
        {"ExplorationScene", "ShowExplorationScene", "Cannot find ExplorationSceneElement in 'null'."},
    };
    for (const auto& [kind, action, alsoLogged] : scenes) {
        const std::string document = GoingToAnUnpackedScene(kind, action);
        std::vector<std::string> logged = {R"(the bundle of AssetPath="Hall" is not in Assets.manifest)",
                                           "LoadScene failed with error [Scene Hall AssetBundle is not loaded.]",
                                           "FATAL ERROR: The scene could not be shown"};
        if (!alsoLogged.empty()) {
            logged.push_back(alsoLogged);
        }
        ends.push_back({Format("a scene that cannot be shown in the middle of a run, by {0}", action),
                        [=](ProgramTest& test) { test.Write("Engine_ABC_Title.xml", document); },
                        {},
                        {},
                        "FATAL ERROR",
                        1,
                        1,
                        {"The scene could not be shown\nThe lab could not go on to the scene 'Hall'.\nScene Hall "
                         "AssetBundle is not loaded.\nCould not find '" +
                         (test.Folder / "Android/Hall.kelvo3d").string() + "'."},
                        {},
                        logged});
    }
    const std::vector<std::tuple<std::string, std::string, std::string, std::string>> films = {
        {"whose bundle was never packed", R"(<Asset AssetPath="Film"/>)",
         "Its bundle could not be loaded from 'file://" + (test.Folder / "Android/Film.kelvo3d").string() + "'.",
         "doesn't have 'AnimRoot' GameObject"},
        {"that the document does not list", "", "The lab's document lists no asset of that path among its <Assets>.",
         "LoadMedia: Cannot find asset bundle named 'Film'."},
    };
    for (const auto& [fault, assets, why, logged] : films) {
        const std::string document = ShowingAFilm(assets);
        std::vector<std::string> alsoLogged = {logged, "FATAL ERROR: The film could not be shown"};
        if (!assets.empty()) {
            alsoLogged.emplace_back(R"(the bundle of AssetPath="Film" is not in Assets.manifest)");
        }
        ends.push_back({Format("a film {0}, in the middle of a run", fault),
                        [=](ProgramTest& test) { test.Write("Engine_ABC_Title.xml", document); },
                        {},
                        {},
                        "FATAL ERROR",
                        1,
                        1,
                        {"The film could not be shown\nThe lab could not show the film 'Film'.\n" + why},
                        {},
                        alsoLogged});
    }
    // A replay has nobody to press Retry: it fails at once, with the reason.
    ends.push_back({"a scene that cannot be shown in the middle of a replay",
                    [](ProgramTest& test) { test.Write("Engine_ABC_Title.xml", GoingToAnUnpackedScene()); },
                    {"--replay", unending},
                    {},
                    "",
                    1,
                    1,
                    {"Failed: Exception: The lab could not go on to the scene 'Hall'."},
                    {"Passed", "The replay was stopped"},
                    {R"(the bundle of AssetPath="Hall" is not in Assets.manifest)",
                     "LoadScene failed with error [Scene Hall AssetBundle is not loaded.]",
                     "The lab could not go on to the scene 'Hall'."}});
    // What an author must mend and the lab can do without is logged, and the lab goes on to its own end.
    ends.push_back({"actions whose target is gone, in the middle of a run",
                    [](ProgramTest& test) { test.Write("Engine_ABC_Title.xml", ActingOnWhatIsGone()); },
                    {},
                    {},
                    "",
                    0,
                    0,
                    {"Can't find state with Id 'Open' in Gone", "No scene with id 'Nowhere' could be found."},
                    {"FATAL ERROR", notSaved},
                    {"Can't find state with Id 'Open' in Gone", "Binding path 'Lookup.Gone.IsVisible' is not found",
                     "No scene with id 'Nowhere' could be found."}});
    // A signal stops a headless run as closing the window stops one in a window, and tells that the run did not come
    // to its end. A terminal that closes stops a run in a window so too.
    const struct {
        const char* Signal;
        int Code;
        std::optional<int> InWindow;
    } signals[] = {{"TERM", 143, std::nullopt}, {"INT", 130, std::nullopt}, {"HUP", 129, 129}};
    for (const auto& [signal, code, inWindow] : signals) {
        ends.push_back({Format("a run stopped by SIG{0} while the lab plays", signal),
                        nullptr,
                        {},
                        {},
                        "(Simulation Load, Finish)",
                        code,
                        inWindow,
                        {Format("The run was stopped by SIG{0} before it came to its end.", signal)},
                        {notSaved, "FATAL ERROR"},
                        {},
                        signal});
    }
    ends.push_back({"a replay stopped before its verdict",
                    nullptr,
                    {"--replay", unending},
                    {},
                    "(Simulation Load, Finish)",
                    std::nullopt,
                    1,
                    {"The replay was stopped before it gave its verdict."},
                    {"Passed"}});
    ends.push_back({"a window closed while the lab plays",
                    nullptr,
                    {},
                    {},
                    "(Simulation Load, Finish)",
                    std::nullopt,
                    0,
                    {},
                    {notSaved, "FATAL ERROR"}});
    return ends;
}

/// The ways to end of one mode, headless or in a window, and of one share of the table: every third way from the
/// first, second or third. All the runs in one test came near the time that a test may take on a busy machine.
class ProgramEndTest : public ProgramTest, public testing::WithParamInterface<std::tuple<bool, int>> {};

constexpr int ProgramEndShares = 3;

INSTANTIATE_TEST_SUITE_P(Modes, ProgramEndTest, testing::Combine(testing::Bool(), testing::Range(0, ProgramEndShares)),
                         [](const testing::TestParamInfo<std::tuple<bool, int>>& share) {
                             return Format("{0}{1}", std::get<0>(share.param) ? "Headless" : "InAWindow",
                                           std::get<1>(share.param) + 1);
                         });

/// Every way a run can end gives the exit code that tells how it went, the same headless and in a window, and the
/// console says what failed: a failed start, a scene or a film that cannot be shown in the middle of a run, a save
/// that no later save mended, a replay that fails or is stopped before its verdict end with an error, and a signal
/// with the code that tells of it; the lab's own end, a passing replay and a window closed on a lab that kept its
/// progress end well.
TEST_P(ProgramEndTest, EveryWayARunEndsGivesTheExitCodeThatTellsHowItWent) {
    const auto [isHeadless, share] = GetParam();
    const std::string mode = isHeadless ? "headless" : "in a window";
    const std::string window = (Testing::TempFolder() / "window.log").string();
    const std::string data = (Testing::TempFolder() / "data").string();
    const std::vector<RunEnd> ends = RunEnds(*this);
    for (std::size_t way = static_cast<std::size_t>(share); way < ends.size(); way += ProgramEndShares) {
        const RunEnd& end = ends[way];
        const std::optional<int> expected = isHeadless ? end.Headless : end.InWindow;
        if (!expected) {
            continue;
        }
        SCOPED_TRACE(end.Way + ", " + mode);
        for (const std::string& text : end.Logged) {
            Testing::ExpectLogged(text);
        }
        Prepare();
        if (end.Cause) {
            end.Cause(*this);
        }
        std::vector<std::string> command;
        if (!end.Signal.empty()) {
            command = {QUINTOR_SOURCE_DIR "/tests/app/fixtures/stop-with-signal.sh", window, end.CloseWhen, end.Signal};
            if (!isHeadless) {
                command.insert(command.begin(), {OnAScreen, "1280x720"});
            }
        } else if (!isHeadless) {
            command = {OnAScreen, "1280x720", QUINTOR_SOURCE_DIR "/tests/app/fixtures/run-in-window.sh", window,
                       end.CloseWhen.empty() ? "-" : end.CloseWhen};
        }
        const bool isToldByFixture = !command.empty();
        command.insert(command.end(), end.Wrapper.begin(), end.Wrapper.end());
        command.insert(command.end(), {Program, "--data-dir", data});
        if (isHeadless) {
            command.push_back("--headless");
        }
        command.insert(command.end(), end.Arguments.begin(), end.Arguments.end());
        command.push_back(Folder.string());
        const Outcome outcome = Testing::RunCommand(command, 120);
        if (std::filesystem::exists(Folder)) {
            std::filesystem::permissions(Folder, std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::add);
        }
        const int code = !isToldByFixture
                             ? outcome.ExitCode
                             : (outcome.Output.find("The program ended with exit code ") == std::string::npos
                                    ? -1
                                    : std::stoi(outcome.Output.substr(outcome.Output.rfind("exit code ") + 10)));
        EXPECT_EQ(code, *expected) << outcome.Output;
        if (isToldByFixture) {
            EXPECT_EQ(outcome.ExitCode, 0) << outcome.Output;
        }
        for (const std::string& text : end.Said) {
            EXPECT_THAT(outcome.Output, HasSubstr(text));
        }
        for (const std::string& text : end.NotSaid) {
            EXPECT_THAT(outcome.Output, Not(HasSubstr(text)));
        }
        Testing::VerifyLogged();
    }
}

/// A headless run of the least simulation whose output goes into a pipe of the test's, as a terminal's or a log
/// reader's: the test reads it until it names `until` for the `time`th time, and then lets nothing more out.
class StalledRun {
public:
    StalledRun(const std::vector<std::string>& arguments, const std::string& until, int time = 1) {
        int ends[2];
        EXPECT_EQ(pipe2(ends, O_CLOEXEC), 0);
        _output = ends[0];
        _input = ends[1];
        // The program runs at most a page of output ahead of what the test has read.
        EXPECT_EQ(fcntl(_input, F_SETPIPE_SZ, PipeSize), PipeSize);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, _input, STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, _input, STDERR_FILENO);
        // As a program started from a terminal has them, whatever the test was started with.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t signals;
        sigemptyset(&signals);
        posix_spawnattr_setsigmask(&attributes, &signals);
        for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
            sigaddset(&signals, signal);
        }
        posix_spawnattr_setsigdefault(&attributes, &signals);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        std::vector<char*> argv = {const_cast<char*>(Program.c_str())};
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        EXPECT_EQ(posix_spawn(&_player, Program.c_str(), &actions, &attributes, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        // Read a byte at a time, what the program wrote after `until` stays in the pipe.
        const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        for (int said = 0; said < time;) {
            char byte = 0;
            if (!IsReadable(end) || read(_output, &byte, 1) <= 0) {
                ADD_FAILURE() << "The run did not say " << until << " " << time << " times within a minute:\n"
                              << Output;
                return;
            }
            Output += byte;
            said += Output.ends_with(until) ? 1 : 0;
        }
        Hold(_input);
    }

    /// Fills the pipe of that end until it takes not one byte more, so that it holds every write of the program's until
    /// someone reads it. It is filled through an opening of its own, so that the program's writes still wait rather
    /// than fail. A page's worth is refused while the pipe's last page still has room, where a line that the program
    /// wrote amid the filling began it: that room is filled a byte at a time. `amid` is called before each page.
    static void Hold(int input, const std::function<void(int filling, int pages)>& amid = {}) {
        const int filling = open(("/proc/self/fd/" + std::to_string(input)).c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        EXPECT_GE(filling, 0);
        const std::string filler(4096, Filling);
        for (int pages = 0;; ++pages) {
            if (amid) {
                amid(filling, pages);
            }
            if (write(filling, filler.data(), filler.size()) <= 0) {
                break;
            }
        }
        while (write(filling, filler.data(), 1) > 0) {
        }
        close(filling);
    }

    ~StalledRun() {
        if (_player > 0 && waitpid(_player, nullptr, WNOHANG) == 0) {
            kill(_player, SIGKILL);
            waitpid(_player, nullptr, 0);
        }
        close(_input);
        close(_output);
    }

    /// Sends the signal, and waits until one of the program's threads has taken it, so that a signal sent after it
    /// is one more and not the same one again.
    bool Signal(int signal) const {
        // Once the program is collected there is none to signal: a kill of 0 would signal the whole process group.
        if (_player <= 0) {
            ADD_FAILURE() << "a signal sent after the program was collected";
            return false;
        }
        kill(_player, signal);
        return Within([&] { return !IsPending(signal); });
    }

    /// Whether the program waits to write its output, on whichever of its threads: the others then wait for that one.
    bool IsStuckWriting() const {
        std::error_code error;
        for (const auto& thread :
             std::filesystem::directory_iterator("/proc/" + std::to_string(_player) + "/task", error)) {
            std::ifstream wchan(thread.path() / "wchan");
            std::string where;
            std::getline(wchan, where);
            if (where.ends_with("pipe_write")) {
                return true;
            }
        }
        return false;
    }

    /// What the program is writing where it waits for its held output: the bytes of the write that waits.
    std::string GetWaitingWrite() const {
        std::error_code error;
        for (const auto& thread :
             std::filesystem::directory_iterator("/proc/" + std::to_string(_player) + "/task", error)) {
            std::ifstream call(thread.path() / "syscall");
            long number = -1;
            std::uint64_t descriptor = 0;
            std::uint64_t address = 0;
            std::uint64_t length = 0;
            call >> number >> std::hex >> descriptor >> address >> length;
            if (number != SYS_write || (descriptor != STDOUT_FILENO && descriptor != STDERR_FILENO)) {
                continue;
            }
            std::string bytes(length, '\0');
            std::ifstream memory("/proc/" + std::to_string(_player) + "/mem", std::ios::binary);
            memory.seekg(static_cast<std::streamoff>(address));
            memory.read(bytes.data(), static_cast<std::streamsize>(length));
            return memory ? bytes : std::string();
        }
        return {};
    }

    /// Reads all that the pipe holds, and all that the program writes after, until it ends; the filling is left out.
    void Release() {
        // The pipe ends once the program's end is its last writing end.
        close(std::exchange(_input, -1));
        const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        char buffer[4096];
        for (ssize_t count; (count = IsReadable(end) ? read(_output, buffer, sizeof buffer) : -1) != 0;) {
            if (count < 0) {
                ADD_FAILURE() << "The run did not end within a minute of its output's release";
                return;
            }
            std::copy_if(buffer, buffer + count, std::back_inserter(Output), [](char each) { return each != Filling; });
        }
    }

    /// The program's exit code once it has ended, or nothing while it runs on.
    std::optional<int> ExitCode() {
        int status = 0;
        if (_player <= 0 || waitpid(_player, &status, WNOHANG) != _player) {
            return std::nullopt;
        }
        _player = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    /// Whether `condition` comes true within a minute.
    static bool Within(const std::function<bool()>& condition) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    std::string Output;
    /// What the pipe holds: once the test has read a step's line, the program writes at most this much more before it
    /// waits.
    static constexpr int PipeSize = 4096;

private:
    /// What the pipe is filled with: the program writes no such byte.
    static constexpr char Filling = '\0';

    /// Whether the output has something to read, or its end, before `end`.
    bool IsReadable(std::chrono::steady_clock::time_point end) const {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        pollfd output = {.fd = _output, .events = POLLIN, .revents = 0};
        return left.count() > 0 && poll(&output, 1, static_cast<int>(left.count())) == 1;
    }

    bool IsPending(int signal) const {
        std::ifstream status("/proc/" + std::to_string(_player) + "/status");
        for (std::string line; std::getline(status, line);) {
            if (line.starts_with("ShdPnd:")) {
                return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1) & 1) != 0;
            }
        }
        return false;
    }

    pid_t _player = 0;
    int _output = -1;
    int _input = -1;
};

/// Whatever the program writes while its output is being held, and wherever it falls amid the filling, the held pipe
/// then takes nothing more: a write of the program's that found room would let it end where it was to wait.
TEST(StalledRunTest, AHeldOutputTakesNoMoreWhereverTheProgramsLinesFallAmidTheHolding) {
    for (const std::size_t line : {std::size_t{1}, std::size_t{243}, std::size_t{4095}, std::size_t{4097}}) {
        for (int page = 0; page < 16; ++page) {
            SCOPED_TRACE(Format("a line of {0} bytes before page {1}", line, page));
            int ends[2];
            ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
            StalledRun::Hold(ends[1], [&](int filling, int pages) {
                if (pages == page) {
                    const std::string written(line, 'x');
                    EXPECT_GT(write(filling, written.data(), written.size()), 0);
                }
            });
            const int probe = open(("/proc/self/fd/" + std::to_string(ends[1])).c_str(), O_WRONLY | O_NONBLOCK);
            EXPECT_EQ(write(probe, "y", 1), -1);
            EXPECT_EQ(errno, EAGAIN);
            close(probe);
            close(ends[0]);
            close(ends[1]);
        }
    }
}

/// Whatever step of its start the program is at, a request to stop ends the run as one that came while it played: its
/// quit is orderly, tells which signal stopped it, and loses no line, not even the one whose write the signal came
/// amid. The steps are the lines of a start, read up to each: with a page of its start still to write after it, the
/// program waits there for its held output as the signal comes; nearer the end, it may have gone on to play.
/// One step of a start, as the test reads the program's output up to it: the text that it reads up to, the time that
/// the output says it then, and how much of the start's output follows.
struct StartStep {
    std::string Text;
    int Time;
    std::size_t After;
};

/// How many times `text` stands in `output`, also where one time overlaps another, as a reader who looks for it after
/// each byte finds it.
int TimesSaid(std::string_view output, std::string_view text) {
    int times = 0;
    for (std::size_t at = output.find(text); at != std::string_view::npos; at = output.find(text, at + 1)) {
        ++times;
    }
    return times;
}

/// The steps of the start that the output shows up to `started`. A line is found by its text up to the first word with
/// a figure in it: times, sizes and ids differ from run to run. Lines that are alike up to there, as the start's
/// reports of each scene are, are told apart by how many times their text has come. A wait's report, which the log
/// writes once a second while a wait of the start lasts, is no step: a start that waits less, as the next one may,
/// never writes it.
std::vector<StartStep> StepsOfTheStart(const std::string& output, const std::string& started) {
    const std::vector<std::string> lines = Kit::Text::Split(output, '\n');
    std::size_t after = output.size() + 1;
    std::vector<StartStep> steps;
    for (const std::string& line : lines) {
        const std::size_t begins = output.size() + 1 - after;
        after -= line.size() + 1;
        const std::size_t figure = line.find_first_of("0123456789");
        const std::size_t word = figure == std::string::npos ? line.size() - 1 : line.find_last_of(" /[(\t", figure);
        const std::string step{line.substr(0, word == std::string::npos ? 0 : word + 1)};
        const bool isAWaitsReport = line.find("WaitYield [") != std::string::npos;
        if (step.size() >= 12 && step.find(started) == std::string::npos && !isAWaitsReport) {
            steps.push_back({step, TimesSaid(std::string_view(output).substr(0, begins + step.size()), step), after});
        }
    }
    return steps;
}

/// What a start writes up to `started`, where it waited over a second for its first scene, as a start on a busy machine
/// does: it is held at its first look at whether the scene has come, which is the start's second wait, after the one
/// for the first phrase of its voices.
std::string OutputOfASlowStart(const std::vector<std::string>& arguments, const std::string& started) {
    Testing::HeldRun run(Program, arguments, "Zemra::Zarar::Helpers::Logging::WaitYield::True", 2);
    EXPECT_TRUE(run.IsHeld()) << run.Failure;
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    run.Release(0);
    std::string output;
    EXPECT_TRUE(StalledRun::Within([&] { return (output = run.GetOutputSoFar()).find(started) != std::string::npos; }))
        << output;
    EXPECT_THAT(output, HasSubstr("WaitYield [Engine.Initialize wait for DefaultSceneLoaded]"))
        << "the start was not held";
    return output.substr(0, output.find(started) + started.size());
}

const struct {
    int Number;
    const char* Name;
} StopSignals[] = {{SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}};

/// What the runs of a start are given: the arguments of a run of the copy of the simulation in `lab` with the data
/// folder `data`, and how that copy is made.
struct RunsOfTheStart {
    std::function<std::vector<std::string>(const std::filesystem::path& lab, const std::filesystem::path& data)>
        Arguments;
    std::function<void(const std::filesystem::path& lab)> Prepare;
};

/// Starts a run and stops it with `signal` at `step` of its start. A signal that `isAClose` tells the window library
/// takes ends the run as a closed window does, with 0; any other ends it with the code that tells which signal
/// stopped it, and says so. Either way no line is lost.
void StopAtStep(const StartStep& step, const std::vector<std::string>& arguments, int signal, const char* name,
                const std::function<bool(int signal)>& isAClose) {
    SCOPED_TRACE(Format("{0} after \"{1}\", said {2} times", name, step.Text, step.Time));
    StalledRun run(arguments, step.Text, step.Time);
    std::string waiting;
    if (step.After > 2 * StalledRun::PipeSize) {
        ASSERT_TRUE(StalledRun::Within([&] { return !(waiting = run.GetWaitingWrite()).empty(); })) << run.Output;
    }
    ASSERT_TRUE(run.Signal(signal));
    run.Release();
    std::optional<int> ended;
    ASSERT_TRUE(StalledRun::Within([&] { return (ended = run.ExitCode()).has_value(); })) << run.Output;
    EXPECT_THAT(run.Output, HasSubstr(waiting));
    const std::string stopped = Format("The run was stopped by {0} before it came to its end.", name);
    if (isAClose(signal)) {
        EXPECT_EQ(ended, 0) << run.Output;
        EXPECT_THAT(run.Output, Not(HasSubstr(stopped)));
    } else {
        EXPECT_EQ(ended, 128 + signal) << run.Output;
        EXPECT_THAT(run.Output, HasSubstr(stopped));
    }
}

/// How many runs of the steps go at once, each with a copy of the simulation and a data folder of its own: one after
/// another, the eighty starts in a window took over two minutes on a busy machine, most of it in the window library's
/// own start.
constexpr int RunsAtOnce = 4;

/// Starts a run once for each step of its start, and stops it there with the signals in turn, as `StopAtStep` does.
/// The steps are read from a start that waited long for its first scene, and each is come to by a start that waits
/// less. Every run begins with a fresh copy of the simulation, and with the data folder that the long start and the
/// runs before it in the same place left, as a learner's next start finds what a stopped one left behind.
void StopAtEachStepOfTheStart(const RunsOfTheStart& runs, const std::function<bool(int signal)>& isAClose) {
    const std::string started = "(Simulation Load, Finish)";
    const auto lab = [](int place) { return Testing::TempFolder() / Format("least-{0}", place); };
    const auto data = [](int place) { return Testing::TempFolder() / Format("data-{0}", place); };
    runs.Prepare(lab(0));
    const std::vector<StartStep> steps =
        StepsOfTheStart(OutputOfASlowStart(runs.Arguments(lab(0), data(0)), started), started);
    for (int place = 1; place < RunsAtOnce; ++place) {
        std::filesystem::copy(data(0), data(place), std::filesystem::copy_options::recursive);
    }
    std::atomic<std::size_t> next = 0;
    std::vector<std::thread> places;
    for (int place = 0; place < RunsAtOnce; ++place) {
        places.emplace_back([&, place] {
            for (std::size_t index; (index = next++) < steps.size();) {
                const auto& [signal, name] = StopSignals[index % std::size(StopSignals)];
                runs.Prepare(lab(place));
                StopAtStep(steps[index], runs.Arguments(lab(place), data(place)), signal, name, isAClose);
            }
        });
    }
    for (std::thread& place : places) {
        place.join();
    }
    EXPECT_GT(steps.size(), 20U);
}

TEST_F(ProgramTest, ARequestToStopAtAnyStepOfTheStartEndsTheRunInOrder) {
    StopAtEachStepOfTheStart({[](const std::filesystem::path& lab, const std::filesystem::path& data) {
                                  return std::vector<std::string>{"--headless", "--data-dir", data.string(),
                                                                  lab.string()};
                              },
                              [this](const std::filesystem::path& lab) { Prepare(lab); }},
                             [](int) { return false; });
}

using Testing::VirtualScreen;

/// A run in a window takes a request to stop, at any step of its start, as the request that closing its window makes,
/// and loses no line to it, not even the one whose write the signal came amid: the window library's own handlers did
/// not go on with a write that waits for output that nobody reads yet, so the line was lost. The window library takes
/// no SIGHUP, which a closed terminal sends: the run takes it as a headless run does, and a run that it ended at once
/// lost the line and its orderly quit.
TEST_F(ProgramTest, ARequestToStopAtAnyStepOfTheStartOfAWindowRunClosesItInOrder) {
    const VirtualScreen screen;
    StopAtEachStepOfTheStart({[](const std::filesystem::path& lab, const std::filesystem::path& data) {
                                  return std::vector<std::string>{"--data-dir", data.string(), lab.string()};
                              },
                              [this](const std::filesystem::path& lab) { Prepare(lab); }},
                             [](int signal) { return signal != SIGHUP; });
}

/// A request to stop that comes at any moment of the program's start, from the first instruction of `main` on, also
/// before the log has written a line, the window is open or the saves' writer has begun, ends the run as one that
/// came while the lab played: a headless run and a run in a window stopped by SIGHUP quit in order, end with 128 and
/// the signal's number and say so; a window asked to close by SIGINT or SIGTERM closes with 0. A signal that came
/// before the run's own handlers were there ended it by the default action, with nothing said. Each moment is the
/// first instruction of a function of the program's, where the test holds the program and lets the signal in.
TEST_F(ProgramTest, ARequestToStopAtAnyMomentOfTheStartBeforeItsLinesEndsTheRunInOrder) {
    // The lab saves at its first steps, so that the saves' writer starts, and leaves within a second.
    Write("Engine_ABC_Title.xml", SavingTwiceAndLeaving(16));
    const std::vector<std::string> startOfBoth = {"main",
                                                  "Zemra::Zarar::Program::ParseOptions",
                                                  "Zemra::Zarar::Program::Run",
                                                  "Kelvo::WindowLibrary::LoadAhead",
                                                  "Zemra::Zarar::Modules::RegisterTypes",
                                                  "Kelvo::SceneManager::LoadSceneAsync",
                                                  "Kelvo::Loop::RunFrame",
                                                  "Zemra::Zarar::Helpers::Serialization::SaveWriter::Write",
                                                  "Kit::QueueThread::QueueThread"};
    std::vector<std::string> startOfAWindow = startOfBoth;
    startOfAWindow.insert(startOfAWindow.begin() + 5,
                          {"Kelvo::Window::Open", "Kelvo::AudioDevice::Open", "Kelvo::CredentialStore::UseKeyring"});
    const std::string data = (Testing::TempFolder() / "data").string();
    const struct {
        const char* Mode;
        std::vector<std::string> Arguments;
        const std::vector<std::string>& Moments;
        bool IsAWindow;
    } modes[] = {
        {"headless", {"--headless", "--data-dir", data, Folder.string()}, startOfBoth, false},
        {"in a window", {"--data-dir", data, Folder.string()}, startOfAWindow, true},
    };
    for (const auto& [mode, arguments, moments, isAWindow] : modes) {
        const std::optional<VirtualScreen> screen =
            isAWindow ? std::optional<VirtualScreen>(std::in_place) : std::nullopt;
        for (const std::string& moment : moments) {
            for (const auto& [signal, name] : StopSignals) {
                SCOPED_TRACE(Format("{0} at {1}, {2}", name, moment, mode));
                Prepare();
                Write("Engine_ABC_Title.xml", SavingTwiceAndLeaving(16));
                Testing::HeldRun run(Program, arguments, moment);
                ASSERT_TRUE(run.IsHeld()) << run.Failure;
                run.Release(signal);
                const std::optional<int> ended = run.Finish();
                const std::string stopped = Format("The run was stopped by {0} before it came to its end.", name);
                if (isAWindow && signal != SIGHUP) {
                    EXPECT_EQ(ended, 0) << run.Output;
                    EXPECT_THAT(run.Output, Not(HasSubstr(stopped)));
                } else {
                    EXPECT_EQ(ended, 128 + signal) << run.Output;
                    EXPECT_THAT(run.Output, HasSubstr(stopped));
                }
                // What the lab kept, if it kept anything, is one whole save, and nothing of a save on its way is left.
                if (std::filesystem::exists(Folder / "autosave.xml")) {
                    EXPECT_NO_THROW(XmlDocument::Parse(File::ReadAllText((Folder / "autosave.xml").string())));
                }
                for (const auto& entry : std::filesystem::directory_iterator(Folder)) {
                    EXPECT_THAT(entry.path().filename().string(), Not(HasSubstr("autosave.xml.")));
                }
            }
        }
    }
}

/// A learner who stops a run and is left waiting, on output that nobody reads or on any other step of the quit, stops
/// it again: the second signal ends the run at once, with the code that tells which signal stopped it.
TEST_F(ProgramTest, ASecondSignalEndsARunThatTheFirstCouldNotEnd) {
    const struct {
        int First;
        int Second;
        int Code;
    } cases[] = {{SIGINT, SIGINT, 130}, {SIGTERM, SIGTERM, 143}, {SIGTERM, SIGINT, 130}, {SIGHUP, SIGTERM, 143}};
    for (const auto& [first, second, code] : cases) {
        SCOPED_TRACE(Format("{0} then {1}", strsignal(first), strsignal(second)));
        Prepare();
        StalledRun run({"--headless", "--data-dir", (Testing::TempFolder() / "data").string(), Folder.string()},
                       "(Simulation Load, Finish)");
        ASSERT_TRUE(run.Signal(first));
        // Its output held, it cannot come to its end.
        ASSERT_TRUE(StalledRun::Within([&] { return run.IsStuckWriting(); })) << run.Output;
        EXPECT_FALSE(run.ExitCode());
        ASSERT_TRUE(run.Signal(second));
        std::optional<int> ended;
        EXPECT_TRUE(StalledRun::Within([&] { return (ended = run.ExitCode()).has_value(); }))
            << "The run goes on after a second " << strsignal(second);
        EXPECT_EQ(ended, code);
    }
}

} // namespace
