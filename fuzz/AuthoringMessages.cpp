#include "authoring/commands/CommandService.h"
#include "authoring/protocol/Builder.h"
#include "authoring/protocol/CommunicationManager.h"
#include "authoring/protocol/IObjectExposer.h"
#include "authoring/protocol/Messages.h"
#include "kit/json/Json.h"
#include "kit/text/Text.h"
#include "support/EngineFixture.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>

// The authoring tool's texts, one per line, against a running engine in builder mode. "@Cup", "@Lab", "@Pour" and
// "@Engine" stand for the expose ids of those view models. Whatever arrives, the program goes on; a text that the
// link takes in is answered by exactly one callback and any other gets none; and a run of texts whose calls all
// failed leaves the document as it was.
namespace {

using namespace Zemra::Zarar;
using Builder::Managers::CommunicationManager;

class AuthoringLink : public Testing::EngineFixture {
public:
    AuthoringLink() {
        StartScene(R"(<Element Id="Cup" Title="Cup" Mass="1"/><Element Id="Flask"><Elements><Element Id="Drop"/>
                      </Elements></Element>)",
                   R"(<Quests><Quest Id="Quest"><Missions><Mission Id="M"><Tasks><Task Id="Pour"/></Tasks>
                      </Mission></Missions></Quest></Quests>)");
        _builder = Make<Builder::Core::Builder>(GetEngine());
        _builder->Initialize();
        Manager().SetupForBuilderMode(*_builder);
        Manager().OutputMessage += {Testing::Owner(), [this](std::string text) { Sent.push_back(std::move(text)); }};
    }

    void TestBody() override {}

    using EngineFixture::Log;
    using EngineFixture::Save;

    static CommunicationManager& Manager() { return CommunicationManager::GetInstance(); }

    /// The stand-ins replaced by the ids that the link gives those objects now.
    std::string WithIds(std::string text) {
        for (const char* id : {"Cup", "Lab", "Pour", "Flask", "Drop"}) {
            if (text.find(std::string("@") + id) != std::string::npos) {
                text = Text::Replace(text, std::string("@") + id,
                                     Manager().GetObjectExposer()->GetObjectExposeId(Find<Object>(id)));
            }
        }
        if (text.find("@Engine") != std::string::npos) {
            text = Text::Replace(text, "@Engine", Manager().GetObjectExposer()->GetObjectExposeId(GetEngine()));
        }
        return text;
    }

    void UndoAll() {
        Builder::Services::CommandService& commands = *_builder->GetCommandService();
        while (commands.GetUndoCount() > 0) {
            commands.Undo();
        }
    }

    /// The call id and kind of a text that the link takes in, or none for one that it drops: one that is no
    /// envelope, or has no id, or a kind of its own.
    static std::optional<std::pair<std::string, std::string>> Accepted(const std::string& text) {
        std::optional<Builder::DataContracts::Api::MessageFromUi> message;
        try {
            message = Builder::DataContracts::Api::MessageFromUi::Parse(text);
        } catch (const Exception&) {
            return std::nullopt;
        }
        const std::string kind = message->Type.value_or("");
        if (message->CallId.value_or("").empty() ||
            (kind != "execute-method" && kind != "cancel-execution" && kind != "reset-kelvo")) {
            return std::nullopt;
        }
        return std::pair(*message->CallId, kind);
    }

    std::vector<std::string> Sent;

private:
    Ref<Builder::Core::Builder> _builder;
};

AuthoringLink& Link() {
    static AuthoringLink* const link = [] {
        std::cout.rdbuf(nullptr);
        // The engine's files, and what it keeps for the learner, go to a folder of their own.
        Testing::BeginTest();
        std::atexit([] { std::filesystem::remove_all(Testing::TempFolder()); });
        // A folder of its own for the engine's files, as a test has.
        Testing::BeginTest();
        return new AuthoringLink();
    }();
    return *link;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    AuthoringLink& link = Link();
    // No time passes within one input, so that two saves of the same document are the same text.
    const std::string before = link.Save();
    link.Sent.clear();
    link.Log.Clear();
    std::map<std::string, int> expected;
    std::set<std::string> calls;
    std::vector<Task<>> handlings;
    for (const std::string& line : Text::Split(std::string_view(reinterpret_cast<const char*>(data), size), '\n')) {
        const std::string text = link.WithIds(line);
        if (const auto accepted = AuthoringLink::Accepted(text)) {
            ++expected[accepted->first];
            if (accepted->second == "execute-method") {
                calls.insert(accepted->first);
            }
        }
        handlings.push_back(AuthoringLink::Manager().HandleMessage(text));
    }

    std::map<std::string, int> answered;
    bool anySucceeded = false;
    for (const std::string& text : link.Sent) {
        const Json answer = ParseJson(text);
        if (answer["Type"] != "callback") {
            continue;
        }
        const std::string callId = answer["CallId"].get<std::string>();
        ++answered[callId];
        anySucceeded = anySucceeded || (calls.contains(callId) && !answer.contains("ErrorMessage"));
    }
    const bool allDone = std::ranges::all_of(handlings, [](const Task<>& task) { return task.IsCompleted(); });
    for (const auto& [callId, count] : answered) {
        const auto found = expected.find(callId);
        if (found == expected.end() || count > found->second) {
            __builtin_trap(); // an answer to a text that was to be dropped, or a second answer
        }
    }
    if (allDone && answered.size() != expected.size()) {
        __builtin_trap(); // a call that was taken in and never answered
    }

    link.UndoAll();
    const std::string now = link.Save();
    if (!anySucceeded && now != before) {
        __builtin_trap(); // failed calls changed the document
    }
    FreeUnreferencedObjects();
    return 0;
}
