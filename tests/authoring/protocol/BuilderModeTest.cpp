/*
 * Runs the builder inside the test process: messages go in as JSON through the
 * CommunicationManager, and what it sends back is gathered in Sent. StartBuilder loads a scene,
 * makes and initializes a builder for the engine and hands it to the manager, which is shared
 * through GetInstance and therefore has to be cleared after a test. Send then plays the part of
 * the tool, and the tests compare callbacks, change notifications and the state of the view
 * models.
 */
#include "authoring/protocol/Builder.h"
#include "authoring/protocol/CommunicationManager.h"
#include "foundation/files/ILoaderHelper.h"
#include "kit/json/Json.h"
#include "settings/ISetup.h"
#include "support/EngineFixture.h"
#include "viewmodels/base/Viewable.h"
#include "viewmodels/progression/quests/Task.h"
#include "viewmodels/scene/elements/Element.h"

using namespace Zemra::Zarar;
using namespace Zemra::Zarar::Builder::Managers;
using testing::ElementsAre, testing::HasSubstr;

namespace {

/// A real engine with its builder attached to the link, as builder mode runs it.
class BuilderModeTest : public Testing::EngineFixture {
protected:
    // The order counts: the scene comes first because the builder is made from its engine, and the
    // builder is initialized before the manager gets it. Listening comes last, so what the setup
    // itself sends is not gathered unless a test listened earlier.
    void StartBuilder(std::string_view elements = R"(<Element Id="Cup" Title="Cup"/>)") {
        StartScene(elements,
                   R"(<Quests><Quest Id="Quest"><Missions><Mission Id="M"><Tasks><Task Id="Pour"/></Tasks></Mission>
                      </Missions></Quest></Quests>)");
        _builder = Make<Zemra::Zarar::Builder::Core::Builder>(GetEngine());
        _builder->Initialize();
        Manager().SetupForBuilderMode(*_builder);
        Listen();
    }

    void Listen() {
        // A test may listen before it starts the builder, and StartBuilder then calls this again.
        // A second subscription would put a message into Sent twice and break the tests that
        // expect exactly one.
        if (!_isListening) {
            Manager().OutputMessage += {Testing::Owner(), [this](std::string text) { Sent.push_back(text); }};
            _isListening = true;
        }
    }

    void TearDown() override {
        // A test that started no builder has nothing to take down. Otherwise the manager lets go
        // of the builder before it is destroyed, so the next test does not find a dead one there.
        if (_builder) {
            Manager().Clear();
            _builder->Destroy();
            _builder = nullptr;
        }
    }

    static CommunicationManager& Manager() { return CommunicationManager::GetInstance(); }

    // Forgets earlier messages, handles the text and returns the last message sent, or a null Json
    // when nothing came. An edit sends its notification before its callback, so the result is the
    // callback while Sent.front() is the notification.
    Json Send(const std::string& text) {
        Sent.clear();
        Manager().HandleMessage(text);
        return Sent.empty() ? Json() : ParseJson(Sent.back());
    }

    // The tool names objects by these ids, so a test has to ask for one before it can put an
    // object into a message.
    std::string IdOf(Object& object) { return Manager().GetObjectExposer()->GetObjectExposeId(object); }

    std::vector<std::string> Sent;

private:
    Ref<Zemra::Zarar::Builder::Core::Builder> _builder;
    bool _isListening = false;
};

TEST_F(BuilderModeTest, ACallIsAnsweredByOneCallbackAndAnUnknownServiceNamed) {
    StartBuilder();
    Send(R"({"Type":"execute-method","CallId":"1","ClassName":"UndoRedo","MethodName":"Undo"})");
    // A method that returns nothing is answered without ReturnedValue or ErrorMessage, even when
    // there is nothing to undo.
    EXPECT_THAT(Sent, ElementsAre(R"({"Type":"callback","CallId":"1"})"));
    EXPECT_EQ("Cannot find type: Nope",
              Send(R"({"Type":"execute-method","CallId":"2","ClassName":"Nope","MethodName":"X"})")["ErrorMessage"]);
}

// A tool that connects while the lab loads is answered by the services of the builder that comes.
TEST_F(BuilderModeTest, ACallBeforeTheBuilderExistsLeavesNoServiceWithoutIt) {
    // Listens by hand, since the first messages are sent before StartBuilder runs.
    Listen();
    const std::string lookup = R"({"Type":"execute-method","CallId":"1","ClassName":"Lookup","MethodName":"GetOne",)"
                               R"("MethodArguments":["Cup"]})";
    const std::string undo = R"({"Type":"execute-method","CallId":"2","ClassName":"UndoRedo","MethodName":"Undo"})";
    EXPECT_EQ("There is no engine to query", Send(lookup)["ErrorMessage"]);
    EXPECT_TRUE(Send(undo).contains("ErrorMessage"));
    StartBuilder();
    // The same two messages succeed now, so a service asked for too early must not linger without
    // its engine or builder.
    EXPECT_TRUE(Send(lookup)["ReturnedValue"].contains("$value")) << Sent.back();
    EXPECT_EQ(R"({"Type":"callback","CallId":"2"})", WriteJson(Send(undo)));
}

TEST_F(BuilderModeTest, AnExposedViewModelReportsAnEditAndItsUndo) {
    StartBuilder();
    const std::string cup = IdOf(Find<ViewModels::Element>("Cup"));
    // Requesting the object does two things for this test: it returns the record to look at, and
    // it exposes the element whose edit is reported below.
    const Json record = Send(R"({"Type":"execute-method","CallId":"1","ClassName":"ObjectExposer",)"
                             R"("MethodName":"RequestExposableObject","MethodArguments":[")" +
                             cup + R"("]})")["ReturnedValue"];
    EXPECT_EQ("Element", record["Type"]);
    bool listsTitle = false;
    for (const Json& property : record["Properties"]) {
        listsTitle |= property["Name"] == "Title";
    }
    EXPECT_TRUE(listsTitle);

    Send(R"({"Type":"execute-method","CallId":"2","ClassName":"SetterCommand","MethodName":"SetValue",)"
         R"("MethodArguments":[")" +
         cup + R"(","Title","Beaker"]})");
    // The edit must give at least its notification and its callback; with fewer, Sent.front()
    // would be the callback or nothing.
    ASSERT_GE(Sent.size(), 2u);
    const Json change = ParseJson(Sent.front());
    EXPECT_EQ("change-notification", change["Type"]);
    EXPECT_EQ("property-changed", change["ChangeNotificationType"]);
    EXPECT_EQ(cup, change["ChangeInfo"]["ObjectExposeId"].get<std::string>());
    EXPECT_EQ("Cup", change["ChangeInfo"]["OldValue"]);
    EXPECT_EQ("Beaker", change["ChangeInfo"]["NewValue"]);

    Send(R"({"Type":"execute-method","CallId":"3","ClassName":"UndoRedo","MethodName":"Undo"})");
    ASSERT_GE(Sent.size(), 2u);
    // An undo is reported as a change of its own, with the old title as the new value.
    EXPECT_EQ("Cup", ParseJson(Sent.front())["ChangeInfo"]["NewValue"]);
    EXPECT_EQ("Cup", Find<ViewModels::Element>("Cup").GetTitle());
}

TEST_F(BuilderModeTest, ATaskListsTheBuildersAttachedValuesAfterItsOwnProperties) {
    StartBuilder();
    const std::string task = IdOf(Find<ViewModels::Task>("Pour"));
    const Json record = Send(R"({"Type":"execute-method","CallId":"1","ClassName":"ObjectExposer",)"
                             R"("MethodName":"RequestExposableObject","MethodArguments":[")" +
                             task + R"("]})")["ReturnedValue"];
    std::vector<std::string> names;
    for (const Json& property : record["Properties"]) {
        names.push_back(property["Name"]);
    }
    // Keeps names.end() - 3 inside the vector.
    ASSERT_GE(names.size(), 3u);
    // IsDeleted closes the task's own properties; the two names after it are the values that the
    // builder attaches.
    EXPECT_THAT(std::vector(names.end() - 3, names.end()),
                ElementsAre("IsDeleted", "TaskConversationReferences", "TaskQuizBlockReferences"));
}

TEST_F(BuilderModeTest, AfterAResetOnlyTheFixedIdsResolve) {
    StartBuilder();
    const std::string cup = IdOf(Find<ViewModels::Element>("Cup"));
    Send(R"({"Type":"reset-kelvo","CallId":"r"})");
    EXPECT_THAT(Sent, ElementsAre(R"({"Type":"callback","CallId":"r"})"));
    // Left open on purpose: an id and the closing quote, bracket and brace are added behind it, so
    // one prefix serves three requests.
    const std::string expose = R"({"Type":"execute-method","CallId":"1","ClassName":"ObjectExposer",)"
                               R"("MethodName":"RequestExposableObject","MethodArguments":[")";
    // The id was valid before the reset, so this shows that the table of exposed objects was
    // emptied, while Scenes and GUIScreens below still resolve.
    EXPECT_EQ("Cannot find object by ExposeId: " + cup,
              Send(expose + cup + R"("]})")["ErrorMessage"].get<std::string>());
    EXPECT_EQ("SceneCollection", Send(expose + R"(Scenes"]})")["ReturnedValue"]["Type"]);
    EXPECT_EQ("GUIScreens", Send(expose + R"(GUIScreens"]})")["ReturnedValue"]["ExposeId"]);
}

// A lab may show its conversations elsewhere than on the tablet's own dialogue: the canvas has no conversation to
// stop there, and the selection goes on to the GUI editing.
TEST_F(BuilderModeTest, ASelectionInALabWithoutTheTabletsDialogueIsShownAndReachesTheGUIPages) {
    StartBuilder(R"(<Element Id="Cup" Title="Cup"/><Element Id="Board"><Screens><Screen Id="Panel"><GUIScreen Id="Main">
                      <GUIPage Id="One" IsDefault="true"/><GUIPage Id="Two" IsVisible="false"/></GUIScreen></Screen>
                    </Screens></Element>)");
    // The id of the call is also the name under which its callback is compared. The last argument
    // is written without quotes because it must arrive as a JSON boolean.
    const auto select = [this](const std::string& id, Object& viewModel, bool isGUIEditing) {
        return Send(R"({"Type":"execute-method","CallId":")" + id +
                    R"(","ClassName":"Interactivity","MethodName":"ApplySelectionTo3dScene","MethodArguments":[")" +
                    IdOf(viewModel) + "\"," + (isGUIEditing ? "true" : "false") + "]}");
    };
    // One character for a page, One before Two: "V-" means that One is shown and Two is hidden.
    const auto pages = [this] {
        std::string visible;
        for (const char* id : {"One", "Two"}) {
            visible += Find<ViewModels::Viewable>(id).IsVisible() ? "V" : "-";
        }
        return visible;
    };
    EXPECT_EQ(R"({"Type":"callback","CallId":"cup"})",
              WriteJson(select("cup", Find<ViewModels::Element>("Cup"), false)));
    // Selecting page Two for GUI editing shows it in place of the default page, hence "-V".
    EXPECT_EQ(R"({"Type":"callback","CallId":"two"})",
              WriteJson(select("two", Find<ViewModels::Viewable>("Two"), true)));
    EXPECT_EQ("-V", pages());
    // Selecting something outside the GUI puts the default page back, hence "V-".
    EXPECT_EQ(R"({"Type":"callback","CallId":"back"})",
              WriteJson(select("back", Find<ViewModels::Element>("Cup"), false)));
    EXPECT_EQ("V-", pages());
}

TEST_F(BuilderModeTest, ADestroyedBuilderStaysDestroyedAndFindsItsTemplates) {
    StartBuilder();
    // The cast on a reference throws if the manager holds another kind of builder. The reference
    // stays good after Clear below, because the test class keeps its own hold on the builder.
    auto& builder = dynamic_cast<Zemra::Zarar::Builder::Core::Builder&>(*Manager().GetBuilder());
    using Zemra::Zarar::Builder::Core::BuilderPathType;
    // The paths lie in the simulation's own folder, where the engine document was read from.
    const std::string document = GetEngine().GetSetup()->GetEngineXML();
    EXPECT_EQ(GetEngine().GetLoaderHelper()->GeneratePath(document),
              builder.GetPathHelper()->GetPath(BuilderPathType::Simulations, document));
    EXPECT_EQ(GetEngine().GetLoaderHelper()->GeneratePath("Templates/Builder/Blacklist.json"),
              builder.GetPathHelper()->GetPath(BuilderPathType::Settings, "Blacklist.json"));
    EXPECT_EQ(GetEngine().GetLoaderHelper()->GeneratePath("Templates/Lamp.xml"),
              builder.GetPathHelper()->GetPath(BuilderPathType::Templates, "Lamp.xml"));

    // The same order as in TearDown, which runs both calls once more after this test, so both have
    // to bear being repeated.
    Manager().Clear();
    builder.Destroy();
    EXPECT_TRUE(builder.IsDestroyed());
    // Marked once, it may be marked again; nothing brings it back.
    EXPECT_NO_THROW(builder.Destroy());
    EXPECT_TRUE(builder.IsDestroyed());
}

} // namespace
