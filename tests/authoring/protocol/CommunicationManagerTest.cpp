/*
 * Drives a CommunicationManager with JSON texts and compares the JSON texts it sends back. A probe
 * service is registered in a table under the name "Probe". The fixture builds the manager on that
 * table and appends each output message to a list, in order of sending. A call runs inside
 * HandleMessage until it finishes or waits on the probe's gate, so a test can look at the list
 * right after sending. A derived fixture adds an ObjectExposer, which calls need in order to pass
 * objects by id. The last test stands apart and checks only how a remote method's alias is formed.
 */
#include "authoring/protocol/CommunicationManager.h"

#include "authoring/protocol/ObjectExposer.h"
#include "core/properties/DependencyObject.h"
#include "foundation/logging/DebugHelper.h"
#include "kit/json/Json.h"
#include "support/LogCapture.h"
#include "support/Testing.h"

using namespace Zemra::Zarar;
using namespace Zemra::Zarar::Builder::Managers;
using namespace Zemra::Zarar::Builder::Managers::Communication;
using testing::ElementsAre, testing::HasSubstr, testing::StartsWith;

namespace {

// The object that travels through calls. Its level is a readable value, so a test can tell that an
// id led back to this very instance and not to a fresh one.
class Marker : public DependencyObject {
    OBJECT(Marker, DependencyObject)

public:
    static const Property<int> LevelProperty;

    void SetLevel(int value) { Set(LevelProperty, value); }
};

const Property<int> Marker::LevelProperty{{.Flags = Flag::NonPersistent}};

void Marker::Describe(TypeBuilder<Marker>& type) {
    type.Property("Level", LevelProperty);
}

// Shares only the base class with Marker. Its expose id is valid, yet must be refused where a
// method takes a Marker.
class Other : public DependencyObject {
    OBJECT(Other, DependencyObject)
};

void Other::Describe(TypeBuilder<Other>&) {}

/// A remote service with one method for each way that a call can go.
class ProbeCommunicationService : public Object, public virtual Builder::Interfaces::ICommunicationService {
    PLAIN_OBJECT(ProbeCommunicationService, Object)

public:
    void Init() {}

    // The counter shows that the method ran even when no message reports it, as in the test that
    // removes the output handler.
    void Nothing() { ++Calls; }
    // Returns false, and Zero returns 0, to prove that a falsy result is still written as
    // ReturnedValue. Only a method without a result gets an answer without that field.
    bool No() const { return false; }
    int Zero() const { return 0; }
    int Add(int first, int second) const { return first + second; }
    int AddThree(int first, int second, int third) const { return first + second + third; }
    // The token stands between two ordinary parameters to show that it uses up no argument: "4, 5"
    // gives first = 4 and third = 5, hence 4 * 10 + 5 = 45. A token that was already cancelled
    // would make it 1045.
    int Around(int first, CancellationToken token, int third) const {
        return first * 10 + third + (token.IsCancellationRequested() ? 1000 : 0);
    }
    // Looks at the token only after the gate opens. A cancelled call therefore stays unanswered
    // until then, and the throw is what ends it as cancelled instead of returning 7.
    Task<int> Wait(CancellationToken token) {
        co_await Gate.GetTask();
        token.ThrowIfCancellationRequested();
        co_return 7;
    }
    // Throws after the wait, so the failure comes out of the returned task and not out of the call
    // that started it.
    Task<int> Fail() {
        co_await Gate.GetTask();
        throw IOException("The disk is full.");
    }
    // Runs the action twice, first with arguments of two different types and then with none, so
    // that the empty list is covered as well.
    void Tell(CallbackAction action) {
        action({Value(1), Value("two")});
        action({});
    }
    void LogAnError() { DebugHelper::LogError(LogCategory::Platform, "Something broke"); }
    std::string NameOf(Ptr<Marker> marker) const {
        return marker ? std::to_string(marker->GetValueAnyType(Marker::LevelProperty).As<int>()) : "none";
    }
    Ptr<Marker> Same(Ptr<Marker> marker) const { return marker; }
    // Puts the same object in the list twice. Both elements must be written as full references
    // with the same id.
    std::vector<Ref<Marker>> Twice(Ptr<Marker> marker) const { return {marker, marker}; }
    // The type arrives as the first argument, by its full name, while GetName gives the short one:
    // Marker with the suffix "!" becomes "Marker!".
    std::string KindOf(const Type& type, std::string suffix) const { return type.GetName() + suffix; }
    std::string Raw(RawJson json) const { return json.Text; }
    Ptr<Marker> GetKept() const { return KeptMarker; }
    float Half(float value) const { return value / 2; }
    int Rank(LogCategory category) const { return static_cast<int>(category); }

    int Calls = 0;
    // Shared by Wait and Fail. One SetResult resumes whichever of them is waiting, and it does so
    // before returning, so tests check the answer on the next line.
    TaskSource<> Gate;
    // Held by the service, so the plain pointer that GetKept returns stays valid after the call.
    Ref<Marker> KeptMarker = Make<Marker>();
};

// The name lists follow the order of the C++ parameters and must be kept in step with them, tokens
// included, since errors quote these names. "Add" is entered twice on purpose: a call with two
// arguments is then refused as ambiguous, although only one of the two methods takes two.
RemoteServiceTable MakeTable() {
    RemoteServiceTable table;
    table.Add<ProbeCommunicationService>("Probe")
        .Method("Nothing", &ProbeCommunicationService::Nothing)
        .Method("No", &ProbeCommunicationService::No)
        .Method("Zero", &ProbeCommunicationService::Zero)
        .Method("Add", &ProbeCommunicationService::Add, {"first", "second"})
        .Method("Add", &ProbeCommunicationService::AddThree, {"first", "second", "third"})
        .Method("Around", &ProbeCommunicationService::Around, {"first", "token", "third"})
        .Method("Wait", &ProbeCommunicationService::Wait, {"token"})
        .Method("Fail", &ProbeCommunicationService::Fail)
        .Method("Tell", &ProbeCommunicationService::Tell, {"action"})
        .Method("LogAnError", &ProbeCommunicationService::LogAnError)
        .Method("NameOf", &ProbeCommunicationService::NameOf, {"marker"})
        .Method("Same", &ProbeCommunicationService::Same, {"marker"})
        .Method("Twice", &ProbeCommunicationService::Twice, {"marker"})
        .Method("KindOf", &ProbeCommunicationService::KindOf, {"T", "suffix"})
        .Method("Raw", &ProbeCommunicationService::Raw, {"json"})
        .Method("Kept", &ProbeCommunicationService::GetKept)
        .Method("Half", &ProbeCommunicationService::Half, {"value"})
        .Method("Rank", &ProbeCommunicationService::Rank, {"category"});
    return table;
}

class CommunicationManagerTest : public testing::Test {
protected:
    CommunicationManagerTest() {
        RegisterType<Marker, Other>();
        // Runs for each outgoing message, so the positions in Sent also prove the order in which
        // messages left.
        Manager->OutputMessage += {Testing::Owner(), [this](std::string text) { Sent.push_back(text); }};
    }

    /// Sends an "execute-method" of the probe and gives the task of its handling.
    Task<> Call(const std::string& callId, const std::string& method, const std::string& arguments = "") {
        // The arguments are pasted in as JSON, separated by commas, so a text must bring its own
        // quotes. With no arguments the whole field is left out instead of being sent as an empty
        // array.
        const std::string withArguments = arguments.empty() ? "" : R"(,"MethodArguments":[)" + arguments + "]";
        return Manager->HandleMessage(R"({"Type":"execute-method","CallId":")" + callId +
                                      R"(","ClassName":"Probe","MethodName":")" + method + "\"" + withArguments + "}");
    }

    // Gives a null value while nothing was sent, because back() on an empty vector is undefined.
    // The text is parsed anew at each use.
    Json LastSent() const { return Sent.empty() ? Json() : ParseJson(Sent.back()); }

    // Asks the manager's own factory, so the counter and gate seen here belong to the instance
    // that handles the calls.
    ProbeCommunicationService& Probe() {
        return CastOrThrow<ProbeCommunicationService>(Manager->GetServiceFactory().GetService("Probe", {}));
    }

    // Must stay above Manager: members are initialised in the order of declaration, and the
    // manager is built from this table.
    RemoteServiceTable Table = MakeTable();
    Ref<CommunicationManager> Manager = Make<CommunicationManager>(Table);
    std::vector<std::string> Sent;
};

TEST_F(CommunicationManagerTest, AMethodWithoutResultIsAnsweredByTheBareCallback) {
    Call("1", "Nothing");
    EXPECT_THAT(Sent, ElementsAre(R"({"Type":"callback","CallId":"1"})"));
    EXPECT_EQ(1, Probe().Calls);

    Call("2", "No");
    Call("3", "Zero");
    Call("4", "Add", "2, 3");
    EXPECT_EQ(R"({"Type":"callback","CallId":"2","ReturnedValue":false})", Sent[1]);
    EXPECT_EQ(R"({"Type":"callback","CallId":"3","ReturnedValue":0})", Sent[2]);
}

TEST_F(CommunicationManagerTest, EveryFailureOfACallIsAnsweredWithItsMessage) {
    // Each message is paired with the start of the expected error. In the Around case with one
    // argument, 1 goes to first, the token takes none, and third is left without a value.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"Type":"execute-method","CallId":"a","ClassName":"Nope","MethodName":"X"})", "Cannot find type: Nope"},
        {R"({"Type":"execute-method","CallId":"a","ClassName":"Probe","MethodName":"Gone"})",
         "Cannot find method Gone for type ProbeCommunicationService"},
        {R"({"Type":"execute-method","CallId":"a","ClassName":"Probe","MethodName":"Add","MethodArguments":[1,2]})",
         "There are more than one method Add in type ProbeCommunicationService"},
        {R"({"Type":"execute-method","CallId":"a","ClassName":"Probe","MethodName":"Around","MethodArguments":[1]})",
         "Cannot find parameter for 'third'"},
        {R"({"Type":"execute-method","CallId":"a","ClassName":"Probe","MethodName":"Zero","MethodArguments":[1]})", ""},
        {R"({"Type":"execute-method","CallId":"a","ClassName":"Probe","MethodName":"NameOf","MethodArguments":["x"]})",
         "Cannot process exposable object without ObjectExposer"},
        {R"({"Type":"execute-method","CallId":"a","ClassName":"Probe","MethodName":"KindOf",)"
         R"("MethodArguments":["No.Such.Type","s"]})",
         "Unable to find type: No.Such.Type"},
        {R"({"Type":"execute-method","CallId":"a","ClassName":"Probe","MethodName":"Around",)"
         R"("MethodArguments":[{"x":1},2]})",
         "Cannot read a JSON object as"},
    };
    for (const auto& [message, error] : cases) {
        // Cleared for each case so that the size check below counts the answers to this message
        // alone.
        Sent.clear();
        const Task<> handled = Manager->HandleMessage(message);
        // A failed call does not fail the handling task. The error travels in the answer, and the
        // task faults only for messages that get no answer.
        EXPECT_TRUE(handled.IsCompletedSuccessfully()) << message;
        ASSERT_EQ(1u, Sent.size()) << message;
        const Json answer = LastSent();
        EXPECT_EQ("a", answer["CallId"]);
        if (error.empty()) {
            EXPECT_FALSE(answer.contains("ErrorMessage")) << message;
        } else {
            EXPECT_THAT(answer["ErrorMessage"].get<std::string>(), StartsWith(error)) << message;
            // The details are searched and not compared from the start, since they hold more than
            // the message, such as the exception's type name.
            EXPECT_THAT(answer["ErrorDetails"].get<std::string>(), HasSubstr(error));
            EXPECT_FALSE(answer.contains("ReturnedValue"));
        }
    }
}

TEST_F(CommunicationManagerTest, AMessageThatIsNoCallGetsNoAnswer) {
    Testing::LogCapture log;
    const std::string messages[] = {
        "not json",
        R"({"Type":"execute-method","ClassName":"Probe","MethodName":"Nothing"})",
        R"({"Type":"execute-method","CallId":"","ClassName":"Probe","MethodName":"Nothing"})",
        R"({"Type":"reset-kelvo","CallId":""})",
        R"({"Type":"dance","CallId":"1"})",
        R"([1, 2])",
        R"({"Type":"execute-method","CallId":"1","MethodArguments":7})",
    };
    // Even a message that carries a CallId gets no answer if its type is unknown or its arguments
    // are not a list. The fault of the task is then the only sign of the failure.
    for (const std::string& message : messages) {
        const Task<> handled = Manager->HandleMessage(message);
        EXPECT_TRUE(handled.IsFaulted()) << message;
    }
    EXPECT_TRUE(Sent.empty());
    // Picks messages by position, here and below, so a change in the order of the list above must
    // be carried over to these indices.
    EXPECT_EQ("Couldn't handle message without Id",
              std::string(ExceptionOf(Manager->HandleMessage(messages[1]).GetException()).what()));
    EXPECT_EQ("Unexpected message Type: dance",
              std::string(ExceptionOf(Manager->HandleMessage(messages[4]).GetException()).what()));
}

TEST_F(CommunicationManagerTest, ATokenTakesNoArgumentAndACancelledCallSaysSo) {
    Call("1", "Around", "4, 5");
    EXPECT_EQ(45, LastSent()["ReturnedValue"]);

    Call("2", "Wait");
    // Wait is held at the gate, so the only message so far is the answer to call 1.
    EXPECT_EQ(1u, Sent.size());
    // The cancellation is a call of its own: it has its own id and is answered at once, before the
    // call it targets. Call 2 answers only when the gate opens, with IsCancelled as the text
    // "true".
    Manager->HandleMessage(R"({"Type":"cancel-execution","CallId":"3","TargetCallId":"2"})");
    EXPECT_EQ(R"({"Type":"callback","CallId":"3","ReturnedValue":true})", Sent.back());
    Probe().Gate.SetResult();
    EXPECT_EQ(R"({"Type":"callback","CallId":"2","IsCancelled":"true"})", Sent.back());

    // An answered call, and one that takes no token, cannot be cancelled.
    Manager->HandleMessage(R"({"Type":"cancel-execution","CallId":"4","TargetCallId":"2"})");
    EXPECT_EQ(false, LastSent()["ReturnedValue"]);
    Call("5", "Add", "1, 2, 3");
    Manager->HandleMessage(R"({"Type":"cancel-execution","CallId":"6","TargetCallId":"1"})");
    EXPECT_EQ(false, LastSent()["ReturnedValue"]);
}

TEST_F(CommunicationManagerTest, AWaitingCallHoldsNothingBackAndAnswersWithItsTasksFailure) {
    // The task is kept to show that it is still open while call 2, sent later, is already
    // answered.
    const Task<> failing = Call("1", "Fail");
    Call("2", "Zero");
    EXPECT_FALSE(failing.IsCompleted());
    EXPECT_EQ("2", LastSent()["CallId"]);

    Probe().Gate.SetResult();
    EXPECT_TRUE(failing.IsCompletedSuccessfully());
    EXPECT_EQ("The disk is full.", LastSent()["ErrorMessage"]);
    EXPECT_THAT(LastSent()["ErrorDetails"].get<std::string>(), HasSubstr("IOException"));
}

// Tell runs its action before it returns, so both execute-action messages precede the callback.
// They repeat the id of the call that received the action, which lets the receiver match them.
TEST_F(CommunicationManagerTest, AServiceRunsTheToolsActionByItsId) {
    Call("9", "Tell", R"("act-1")");
    ASSERT_EQ(3u, Sent.size());
    EXPECT_EQ(R"({"Type":"execute-action","CallId":"9","ActionId":"act-1","Arguments":[1,"two"]})", Sent[0]);
    EXPECT_EQ(R"({"Type":"execute-action","CallId":"9","ActionId":"act-1","Arguments":[]})", Sent[1]);
    EXPECT_EQ(R"({"Type":"callback","CallId":"9"})", Sent[2]);
}

// The error is logged while the method runs, so its notification leaves before the callback.
// Logging an error does not turn the call itself into a failure.
TEST_F(CommunicationManagerTest, AnErrorLoggedDuringACallReachesTheToolFirst) {
    Testing::ExpectLogged("Something broke");
    Testing::LogCapture log;
    Call("1", "LogAnError");
    ASSERT_EQ(2u, Sent.size());
    const Json notification = ParseJson(Sent[0]);
    EXPECT_EQ("scene-activity-notification", notification["Type"]);
    EXPECT_EQ("Error", notification["SceneActivityType"]);
    EXPECT_THAT(notification["SceneActivityParams"][0].get<std::string>(), HasSubstr("Something broke"));
    EXPECT_EQ("callback", LastSent()["Type"]);
}

TEST_F(CommunicationManagerTest, TypesRawTextAndLeadingTypeArgumentsArePassedAsTheyCame) {
    Call("1", "KindOf", "\"" + TypeOf<Marker>().GetFullName() + R"(", "!")");
    EXPECT_EQ("Marker!", LastSent()["ReturnedValue"]);
    Call("2", "Raw", R"({"a": [1, 2]})");
    // The text reaches the method as compact JSON: the spaces that were sent are gone, while the
    // content is the same.
    EXPECT_EQ(R"({"a":[1,2]})", LastSent()["ReturnedValue"]);
}

TEST_F(CommunicationManagerTest, NumbersWithoutAJsonFormTravelAsTexts) {
    // JSON has no literals for infinity or NaN, so they go both ways as quoted texts. Halving
    // leaves them unchanged, while 3 becomes the ordinary number 1.5. Both columns hold JSON,
    // quotes included.
    const std::pair<const char*, const char*> cases[] = {{"3", "1.5"},
                                                         {R"("Infinity")", R"("Infinity")"},
                                                         {R"("-Infinity")", R"("-Infinity")"},
                                                         {R"("NaN")", R"("NaN")"}};
    for (const auto& [sent, answered] : cases) {
        Call("1", "Half", sent);
        EXPECT_EQ(std::string(R"({"Type":"callback","CallId":"1","ReturnedValue":)") + answered + "}", Sent.back());
    }
}

TEST_F(CommunicationManagerTest, AnEnumerationIsReadFromItsNameOrANumberInAText) {
    // Only texts are accepted: the exact name, or digits within quotes. A bare 3 and the name in
    // lower case both end in an error, so matching is case-sensitive.
    Call("1", "Rank", R"("Platform")");
    EXPECT_EQ(3, LastSent()["ReturnedValue"]);
    Call("2", "Rank", R"("3")");
    EXPECT_EQ(3, LastSent()["ReturnedValue"]);
    Call("3", "Rank", "3");
    EXPECT_TRUE(LastSent().contains("ErrorMessage"));
    Call("4", "Rank", R"("platform")");
    EXPECT_TRUE(LastSent().contains("ErrorMessage"));
}

TEST_F(CommunicationManagerTest, ResetInPlayModeStillAnswers) {
    Manager->HandleMessage(R"({"Type":"reset-kelvo","CallId":"r"})");
    EXPECT_THAT(Sent, ElementsAre(R"({"Type":"callback","CallId":"r"})"));
}

TEST_F(CommunicationManagerTest, WithoutATransportCallsStillRun) {
    // Removes the fixture's handler, so Sent can no longer show anything and the probe's counter
    // is the only evidence.
    Manager->OutputMessage.Clear();
    Call("1", "Nothing");
    EXPECT_EQ(1, Probe().Calls);
}

// Sets the exposer that the base fixture leaves out. Tests that expect the "without ObjectExposer"
// error must therefore stay on the base fixture.
class ExposedCallTest : public CommunicationManagerTest {
protected:
    ExposedCallTest() { Manager->SetObjectExposer(Exposer); }

    Ref<ObjectExposer> Exposer = Make<ObjectExposer>(nullptr, std::vector<std::pair<std::string, Ref<Object>>>());
};

TEST_F(ExposedCallTest, ObjectsTravelAsExposeIdsAndAreCheckedForTheirClass) {
    const Ref<Marker> marker = Make<Marker>();
    // The level comes back as "12" from NameOf, which ties the id to this object.
    marker->SetLevel(12);
    const std::string id = Exposer->GetObjectExposeId(*marker);
    EXPECT_THAT(id, testing::MatchesRegex("expid_[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}"));

    Call("1", "NameOf", "\"" + id + "\"");
    EXPECT_EQ("12", LastSent()["ReturnedValue"]);
    Call("2", "NameOf", R"("")");
    EXPECT_EQ("none", LastSent()["ReturnedValue"]);
    Call("3", "Twice", "\"" + id + "\"");
    const Json reference = {{"$type", "exposable-object"}, {"$value", id}};
    EXPECT_EQ(Json::array({reference, reference}), LastSent()["ReturnedValue"]);

    // An id that is known but leads to the wrong class fails just as an unknown id does, so the
    // method never sees an object of another type.
    const Ref<Other> other = Make<Other>();
    Call("4", "NameOf", "\"" + Exposer->GetObjectExposeId(*other) + "\"");
    EXPECT_TRUE(LastSent().contains("ErrorMessage"));
    Call("5", "NameOf", R"("expid_unknown")");
    EXPECT_EQ("Cannot find object by ExposeId: expid_unknown", LastSent()["ErrorMessage"]);
}

TEST_F(CommunicationManagerTest, AResultThatCannotBeWrittenIsAnsweredAsAFailure) {
    // The method itself succeeds; the failure arises when its result is written, as a Marker needs
    // an expose id. The call must still get exactly one answer, carrying the error.
    Call("1", "Kept");
    EXPECT_THAT(Sent,
                ElementsAre(HasSubstr(R"("ErrorMessage":"Cannot process exposable object without ObjectExposer")")));
}

TEST_F(ExposedCallTest, EveryTenThousandEightHundredthFrameTheIdsOfObjectsThatAreGoneAreForgotten) {
    // Leaves behind an id whose object is gone. The id has to be taken while the object lives;
    // then the last reference is dropped and the object is freed. The id is returned because the
    // later error names it.
    const auto dropExposedObject = [this] {
        Ref<Marker> marker = Make<Marker>();
        const std::string id = Exposer->GetObjectExposeId(*marker);
        Exposer->ExposeObject(id);
        marker = nullptr;
        FreeUnreferencedObjects();
        return id;
    };
    const std::string first = dropExposedObject();
    // Counting from 1 makes CleanupFrame - 1 updates, which must all be silent. The single update
    // after the loop is the one that triggers the clean-up.
    for (uint32_t frame = 1; frame < CommunicationManager::CleanupFrame; ++frame) {
        Manager->UpdateHandler();
    }
    EXPECT_TRUE(Sent.empty());
    Manager->UpdateHandler();
    ASSERT_EQ(1u, Sent.size());
    EXPECT_EQ("error-notification", LastSent()["Type"]);
    EXPECT_EQ("Exposed object is destroyed: " + first, LastSent()["ErrorMessage"].get<std::string>());

    // A failed clean-up does not end the clean-ups.
    const std::string second = dropExposedObject();
    // Counting from 0 makes a full round of CleanupFrame updates, ending on the next clean-up.
    // Exactly one more message arrives and it names the second id, so the first was forgotten
    // although its clean-up reported an error.
    for (uint32_t frame = 0; frame < CommunicationManager::CleanupFrame; ++frame) {
        Manager->UpdateHandler();
    }
    ASSERT_EQ(2u, Sent.size());
    EXPECT_EQ("Exposed object is destroyed: " + second, LastSent()["ErrorMessage"].get<std::string>());
}

} // namespace

// The second name of a remote method is its name with the first character lowered, in any script.
TEST(RemoteMethodInfoTest, AnAliasIsGivenOrTheNameWithItsFirstCharacterLowered) {
    using Builder::DataContracts::Api::RemoteMethodInfo;
    // A given alias is taken as it stands, such as "tags" for "GetTags". The accented and Greek
    // names start with a character that takes two bytes in UTF-8, so lowering single bytes would
    // not be enough: U+00C9 must become U+00E9.
    const struct {
        const char* Name;
        const char* Alias;
        const char* Expected;
    } cases[] = {{"GetTags", "", "getTags"},
                 {"GetTags", "tags", "tags"},
                 {"\u00C9bauche", "", "\u00E9bauche"},
                 {"\u0394elta", "", "\u03B4elta"},
                 {"", "", ""}};
    for (const auto& each : cases) {
        EXPECT_EQ(each.Expected, RemoteMethodInfo::Create(each.Name, each.Alias).Alias) << each.Name;
    }
}
