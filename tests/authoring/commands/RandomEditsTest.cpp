/*
 * Sends a long seeded run of random edits to a sample lab as JSON messages, undoes them round by
 * round and compares the saved text with the one taken at the start. StartBuilder has to come
 * first: it writes the files, waits for the load, collects the replies of the link and fills the
 * pools of targets. RandomEdit draws a kind of edit and a target, and Call sends it and looks for
 * the reply with the same call id. The pools are filled once and stay the same through all rounds.
 */
#include "authoring/commands/CommandService.h"
#include "authoring/protocol/Builder.h"
#include "authoring/protocol/CommunicationManager.h"
#include "authoring/protocol/IObjectExposer.h"
#include "authoring/save/EngineCommentMover.h"
#include "authoring/save/SaveService.h"
#include "core/IoCContainer.h"
#include "engine/visiting/EngineVisitor.h"
#include "foundation/files/PathHelper.h"
#include "kit/io/File.h"
#include "kit/json/Json.h"
#include "kit/text/Format.h"
#include "settings/ISetup.h"
#include "support/EngineFixture.h"
#include "viewmodels/actions/conditions/Condition.h"
#include "viewmodels/base/Action.h"
#include "viewmodels/progression/quests/Mission.h"
#include "viewmodels/progression/quests/Task.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/scenes/Scene.h"

#include <random>

using namespace Zemra::Zarar;
using Builder::Managers::CommunicationManager;

namespace {

const std::string SampleDocument = QUINTOR_BUILD_DIR "/samples/titration/Engine_Titration.xml";

constexpr std::string_view Blacklist = R"({"attributes": ["XmlVersion", "xsi", "xsd", "IsScope", "OriginalXMLName",
    "TotalMinutesPlayed", "IsFreeLook", "BackgroundFocusedElementId", "DataContext"], "elements": []})";

/// The sample lab in builder mode, edited through the link as the tool edits it: by JSON messages that name
/// services and methods of the remote-call table.
class RandomEditsTest : public Testing::EngineFixture {
protected:
    void StartBuilder() {
        const std::string document = Kit::File::ReadAllText(SampleDocument);
        // EngineXML names the file that is written into the builder's folder below; the two names
        // have to stay equal.
        SettingsAttributes = R"(IsBuilderMode="true" EngineXML="Engine_Lab.xml")";
        GetRegistry().RegisterInstanceFor<Interfaces::ICommentMover>().To(
            Kit::Value(Make<Builder::Helpers::EngineCommentMover>()));
        Start(document);
        _builder = Make<Builder::Core::Builder>(GetEngine());
        _builder->Initialize();
        const std::string prefix = _builder->GetPathHelper()->GetPrefix();
        const std::filesystem::path folder = prefix.starts_with("file://") ? prefix.substr(7) : prefix;
        std::filesystem::create_directories(folder / "Templates/Builder");
        Kit::File::Write((folder / "Engine_Lab.xml").string(), document);
        Kit::File::Write((folder / "Templates/Builder/Blacklist.json").string(), Blacklist);
        // The files are written before this wait, and the targets are collected only after it. A
        // failed assertion leaves just this function, and the test body then stops at its checks
        // for empty pools.
        ASSERT_TRUE(RunUntil([&] { return _builder->GetSaveService()->IsLoaded(); }));
        Manager().SetupForBuilderMode(*_builder);
        Manager().OutputMessage += {Testing::Owner(), [this](std::string text) { _sent.push_back(std::move(text)); }};
        CollectTargets();
    }

    void TearDown() override {
        // Null when the start failed before the builder was made. The manager is a shared
        // instance, so it is cleared while the builder it was set up with still exists.
        if (_builder) {
            Manager().Clear();
            _builder->Destroy();
            _builder = nullptr;
        }
    }

    static CommunicationManager& Manager() { return CommunicationManager::GetInstance(); }

    /// Sends one call and tells whether its callback reports success.
    bool Call(std::string_view className, std::string_view methodName, std::string_view arguments = "") {
        // Drops the replies to earlier calls, so the search below sees only what this call sends
        // back.
        _sent.clear();
        // Doubled braces stand for single ones in the format. The arguments go between the
        // brackets unchanged, so the caller must pass valid JSON, with quotes around strings.
        Manager().HandleMessage(Format(R"({{"Type":"execute-method","CallId":"{0}","ClassName":"{1}",)"
                                       R"("MethodName":"{2}","MethodArguments":[{3}]}})",
                                       ++_calls, className, methodName, arguments));
        // The replies are read as soon as HandleMessage returns, so the callback has to arrive
        // during that call. A reply with an error gives false, while a missing reply fails the
        // test.
        for (const std::string& text : _sent) {
            const Json message = ParseJson(text);
            if (message["Type"] == "callback" && message["CallId"] == std::to_string(_calls)) {
                return !message.contains("ErrorMessage");
            }
        }
        ADD_FAILURE() << "no callback for " << className << "." << methodName;
        return false;
    }

    // The quotes are part of the result, so it can be put straight into the arguments of Call.
    std::string IdOf(Object& object) { return "\"" + Manager().GetObjectExposer()->GetObjectExposeId(object) + "\""; }

    std::string SavedText() { return _builder->GetSaveService()->SaveToString().first; }
    int UndoCount() const { return _builder->GetCommandService()->GetUndoCount(); }

    /// One random edit, undo or redo. Tells whether the link carried it out.
    bool RandomEdit(std::mt19937& random) {
        // Both ends of the range are included, hence size() - 1. The pool must not be empty, or
        // the subtraction wraps round to the largest size_t.
        const auto pick = [&](const std::vector<Ref<ViewModels::Base>>& pool) -> ViewModels::Base& {
            return *pool[std::uniform_int_distribution<size_t>(0, pool.size() - 1)(random)];
        };
        const std::string direction = random() % 2 ? R"("Up")" : R"("Down")";
        // Eight equal cases: rotation takes two of them, and title, delete, move, position, undo
        // and redo take one each.
        switch (random() % 8) {
        case 0:
        case 1:
            return Call("SetterCommand", "SetValue",
                        Format(R"({0},"Rotation",{1})", IdOf(pick(_elements)), static_cast<int>(random() % 360)));
        case 2:
            return Call("SetterCommand", "SetValue",
                        Format(R"({0},"Title","Edit {1}")", IdOf(pick(_elements)), static_cast<int>(random() % 100)));
        case 3:
            // The object stays in the pools, which also keeps it alive, so a later edit may pick
            // one that is already deleted. If the link refuses such an edit, it merely isn't
            // counted as carried out.
            return Call("DeleteCommand", "Delete", IdOf(pick(_deletable)));
        case 4:
            return Call("MoveCommand", "Move", IdOf(pick(_procedure)) + "," + direction);
        case 5:
            return Call("SetterCommand", "SetValue",
                        Format(R"({0},"Position",{{"X":{1},"Y":{2}}})", IdOf(pick(_elements)),
                               static_cast<int>(random() % 5), static_cast<int>(random() % 5)));
        case 6:
            return Call("UndoRedo", "Undo");
        default:
            return Call("UndoRedo", "Redo");
        }
    }

    std::vector<Ref<ViewModels::Base>> _elements;
    std::vector<Ref<ViewModels::Base>> _deletable;
    std::vector<Ref<ViewModels::Base>> _procedure;

private:
    void CollectTargets() {
        using Core::EngineVisiting::EngineNode;
        using Core::EngineVisiting::EngineVisitor;
        EngineVisitor visitor(
            [&](EngineNode& node) {
                const Ref<ViewModels::Base> viewModel = Cast<ViewModels::Base>(node.ViewModel.Get());
                if (const auto element = Cast<ViewModels::Element>(viewModel)) {
                    _elements.push_back(viewModel);
                    // Scenes and elements without a source id stay in the element pool and can be
                    // edited, but are not offered for deletion.
                    if (!element->GetSourceId().empty() && !Is<ViewModels::Scene>(*element)) {
                        _deletable.push_back(viewModel);
                    }
                } else if (Is<ViewModels::Task>(viewModel) || Is<ViewModels::Mission>(viewModel) ||
                           Is<ViewModels::Action>(viewModel) || Is<ViewModels::Conditions::Condition>(viewModel)) {
                    _procedure.push_back(viewModel);
                }
            },
            Core::EngineVisiting::EngineVisitorSettings(true, false, false));
        visitor.Visit(CastOrThrow<IViewModel>(GetEngine()));
    }

    Ref<Builder::Core::Builder> _builder;
    std::vector<std::string> _sent;
    int _calls = 0;
};

TEST_F(RandomEditsTest, ALongRandomSequenceOfEditsAllUndoneSavesTheSameText) {
    StartBuilder();
    ASSERT_FALSE(_elements.empty());
    ASSERT_FALSE(_deletable.empty());
    ASSERT_FALSE(_procedure.empty());
    const std::string before = SavedText();
    // The seed is fixed, so a failing run can be repeated with the same build.
    std::mt19937 random(27);
    int carried = 0;
    // In rounds that stay within the history's capacity, so that every edit can still be undone.
    for (int round = 0; round < 20; ++round) {
        for (int edit = 0; edit < 150; ++edit) {
            carried += RandomEdit(random) ? 1 : 0;
        }
        while (UndoCount() > 0) {
            // Asserted, because a refused undo would leave the count above 0 and the loop would
            // never end.
            ASSERT_TRUE(Call("UndoRedo", "Undo"));
        }
        // Compared with the text from before the first round, so a small difference left by any
        // round shows up at once and can't become the new base.
        ASSERT_EQ(before, SavedText()) << "after round " << round;
    }
    // 20 rounds of 150 make 3000 calls, so more than two thirds must succeed. Without this check
    // the test would pass even if the link refused every edit.
    EXPECT_GT(carried, 2000) << "most edits must reach the document";
}

} // namespace
