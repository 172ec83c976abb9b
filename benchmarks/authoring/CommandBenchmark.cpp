/*
 * Measures whether structural edits in builder mode stay about as fast when the document grows a
 * hundredfold. A generated document is loaded into an engine without views, a builder is attached
 * to it, and edits then arrive as JSON messages through CommunicationManager, the way the tool
 * sends them. Engine, builder and link are process-wide state, so a lab sets them up in a fixed
 * order and takes them down again when its last owner lets go.
 */
#include "support/BuilderProcess.h"
#include "support/Downloads.h"
#include "support/Ratio.h"
#include "support/ViewlessDrivers.h"

#include "app/Modules.h"
#include "authoring/protocol/Builder.h"
#include "authoring/protocol/CommunicationManager.h"
#include "authoring/protocol/IObjectExposer.h"
#include "core/scopes/HierarchicalDictionary.h"
#include "engine/document/EngineDocument.h"
#include "foundation/files/WWWLoaderHelper.h"
#include "foundation/scheduling/CoroutineManager.h"
#include "foundation/scheduling/KelvoTimeProvider.h"
#include "kit/text/Text.h"
#include "model/EngineModel.h"
#include "platform/system/Debug.h"
#include "viewmodels/progression/engine/Engine.h"

namespace {

using namespace Zemra::Zarar;
using Builder::Managers::CommunicationManager;
using ViewModels::Engine;

/// A lab of many flasks on benches of a hundred each, and a procedure of as many tasks in missions of a hundred,
/// each task with two actions: the document grows, the lists that one edit changes do not.
std::string MakeEditedLab(int count) {
    constexpr int GroupSize = 100;
    std::string benches;
    std::string missions;
    // One pass for each bench and its mission, the last of which may be part full: a count of 250
    // gives groups 0, 1 and 2, with 200 to 249 in the last. A count of zero gives none.
    for (int group = 0; group * GroupSize < count; ++group) {
        std::string elements;
        std::string tasks;
        for (int index = group * GroupSize; index < std::min(count, (group + 1) * GroupSize); ++index) {
            const std::string number = std::to_string(index);
            elements += Text::Replace(R"(<Element Id="E#" Title="Flask #" SourceId="Flask"/>)", "#", number);
            tasks += Text::Replace(R"(<Task Id="T#"><StartActions><CompositeAction><Debug Id="A#" Message="-"/>)"
                                   R"(<Debug Id="B#" Message="-"/></CompositeAction></StartActions></Task>)",
                                   "#", number);
        }
        const std::string id = std::to_string(group);
        benches += "<Surface Id=\"Bench" + id + "\"><Elements>" + elements + "</Elements></Surface>";
        missions += "<Mission Id=\"M" + id + "\"><Tasks>" + tasks + "</Tasks></Mission>";
    }
    return R"(<Engine XmlVersion="85"><Scenes><Scene Id="Lab" IsStartupScene="true"><Elements>)" + benches +
           R"(</Elements></Scene></Scenes><Quests><Quest Id="Quest"><Missions>)" + missions +
           "</Missions></Quest></Quests></Engine>";
}

/// One engine in builder mode without views, its builder attached to the link.
class EditedLab {
public:
    // The order matters: the registry goes into the engine's collaborators, the engine is made the
    // default and activated before a builder is made on it, and the link gets the builder only
    // once that is initialized.
    explicit EditedLab(int count) {
        _registry = Benchmarks::PrepareBuilderProcess(_playback);
        const Engine::Collaborators collaborators{.IoCContainer = _registry,
                                                  .Setup = Settings::Setup::Default(),
                                                  .LoaderHelper = Helpers::WWWLoaderHelper::Default()};
        const auto model = Core::EngineDocument::DeserializeEngineModel(MakeEditedLab(count), true);
        _engine = Make<Engine>(*model, collaborators, Engine::FileMetaData(), *Make<Core::KelvoTimeProvider>());
        Engine::SetDefault(*_engine);
        _engine->PreInitialize();
        _engine->Activate();
        _builder = Make<Builder::Core::Builder>(*_engine);
        _builder->Initialize();
        CommunicationManager::GetInstance().SetupForBuilderMode(*_builder);
    }

    // Takes down in reverse: the link lets go of the builder before it is destroyed, and the
    // builder goes before its engine. The references are cleared before FreeUnreferencedObjects,
    // since an object still held here would not count as unreferenced.
    ~EditedLab() {
        CommunicationManager::GetInstance().Clear();
        _builder->Destroy();
        _engine->Destroy();
        _builder = nullptr;
        _engine = nullptr;
        FreeUnreferencedObjects();
        _registry = nullptr;
        ResetGlobals();
    }

    // Turns an Id written in the document into the id by which messages name the object. The Id
    // must exist in the lab, as the result of the lookup is dereferenced at once.
    std::string IdOf(const std::string& id) const {
        return CommunicationManager::GetInstance().GetObjectExposer()->GetObjectExposeId(
            *_engine->GetLookup()->Find(id));
    }

    // The arguments are pasted as they are between the brackets of the JSON list, so the caller
    // supplies quotes and commas, and an empty text gives an empty list. Each message gets a new
    // CallId, starting at 1.
    void Call(std::string_view className, std::string_view methodName, std::string_view arguments) {
        CommunicationManager::GetInstance().HandleMessage(
            Format(R"({{"Type":"execute-method","CallId":"{0}","ClassName":"{1}","MethodName":"{2}",)"
                   R"("MethodArguments":[{3}]}})",
                   ++_calls, className, methodName, arguments));
    }

private:
    Ref<Core::IoCContainer> _registry;
    std::vector<std::string> _playback;
    Ref<Engine> _engine;
    Ref<Builder::Core::Builder> _builder;
    int _calls = 0;
};

/// A deletion and its undo, a step of an action and its undo, as the tool asks for them.
/// With the lab that they edit.
Bench::Rounds StructuralEditsOf(int count) {
    const auto lab = std::make_shared<EditedLab>(count);
    const std::string flask = "\"" + lab->IdOf("E50") + "\"";
    const std::string action = "\"" + lab->IdOf("A50") + "\"";
    // The rounds share ownership of the lab, which keeps it alive between them. Each edit is
    // followed by its undo, so every round starts from the same document and can use the ids
    // looked up above.
    return Bench::RoundsOf([lab, flask, action] {
        lab->Call("DeleteCommand", "Delete", flask);
        lab->Call("UndoRedo", "Undo", "");
        // A50 is the first of the two actions of task T50, so it has a place to move down to,
        // behind B50.
        lab->Call("MoveCommand", "Move", action + R"(,"Down")");
        lab->Call("UndoRedo", "Undo", "");
    });
}

} // namespace

// At 100 the lab is one bench and one mission, at 10000 a hundred of each. E50 and T50 are in a
// group of a hundred in both.
RATIO(DeleteAndMoveLargeToSmall, 3) {
    return Bench::RatioInTurns([] { return StructuralEditsOf(100); }, [] { return StructuralEditsOf(10000); });
}
