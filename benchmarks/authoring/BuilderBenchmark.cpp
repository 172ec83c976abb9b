#include "support/BuilderProcess.h"
#include "support/Downloads.h"
#include "support/Ratio.h"
#include "support/ViewlessDrivers.h"

#include "app/Modules.h"
#include "authoring/protocol/Builder.h"
#include "authoring/protocol/CommunicationManager.h"
#include "authoring/protocol/IObjectExposer.h"
#include "authoring/save/SaveService.h"
#include "core/scopes/HierarchicalDictionary.h"
#include "engine/document/EngineDocument.h"
#include "foundation/files/WWWLoaderHelper.h"
#include "foundation/scheduling/CoroutineManager.h"
#include "foundation/scheduling/KelvoTimeProvider.h"
#include "kit/text/Text.h"
#include "model/EngineModel.h"
#include "platform/system/Debug.h"
#include "viewmodels/progression/engine/Engine.h"

#include <memory>

namespace {

using namespace Zemra::Zarar;
using Builder::Managers::CommunicationManager;
using ViewModels::Engine;

constexpr int SmallSize = 1000;

constexpr const char* AuthoredElement = R"(
    <!-- flask # -->
    <Element Id="E#" Title="Flask #" SourceId="Flask" IsClickable="{Binding IsVisible, ElementId=E0}">
      <StateGroups><StateGroup Id="Lid#"><States>
        <State Id="Closed#" IsDefault="true"/><State Id="Open#" AnimationId="Open"/>
      </States></StateGroup></StateGroups>
    </Element>)";

std::string MakeDocument(int count) {
    std::string text = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- A lab of many flasks -->
<Engine XmlVersion="85"><Scenes><Scene Id="Lab" IsStartupScene="true"><Elements>)";
    for (int index = 0; index < count; ++index) {
        text += Text::Replace(AuthoredElement, "#", std::to_string(index));
    }
    return text + "</Elements></Scene></Scenes></Engine>";
}

/// A process that edits one engine at a time in builder mode, without views.
class BuilderProcess {
public:
    BuilderProcess() { _registry = Benchmarks::PrepareBuilderProcess(_playback); }

    ~BuilderProcess() {
        Stop();
        _registry = nullptr;
        ResetGlobals();
    }

    /// What the builder's loader does with a document: read it as the builder reads it, activate the engine
    /// and give it its builder, which reads its own copy of the document for saving.
    Builder::Core::Builder& Load(const std::string& document) {
        const Engine::Collaborators collaborators{.IoCContainer = _registry,
                                                  .Setup = Settings::Setup::Default(),
                                                  .LoaderHelper = Helpers::WWWLoaderHelper::Default()};
        const auto model = Core::EngineDocument::DeserializeEngineModel(document, true);
        _engine = Make<Engine>(*model, collaborators, Engine::FileMetaData(), *Make<Core::KelvoTimeProvider>());
        Engine::SetDefault(*_engine);
        _engine->PreInitialize();
        _engine->Activate();
        _builder = Make<Builder::Core::Builder>(*_engine);
        _builder->Initialize();
        CommunicationManager::GetInstance().SetupForBuilderMode(*_builder);
        _builder->GetSaveService()->OnEngineDocumentRead(document);
        _builder->GetSaveService()->OnBlacklistRead("", "Blacklist.json");
        return *_builder;
    }

    void Stop() {
        if (_builder) {
            CommunicationManager::GetInstance().Clear();
            _builder->Destroy();
            _builder = nullptr;
        }
        if (_engine) {
            _engine->Destroy();
            _engine = nullptr;
        }
        FreeUnreferencedObjects();
    }

    Engine& GetEngine() const { return *_engine; }

private:
    Ref<Core::IoCContainer> _registry;
    std::vector<std::string> _playback;
    Ref<Engine> _engine;
    Ref<Builder::Core::Builder> _builder;
};

double SecondsToLoad(int count) {
    const std::string document = MakeDocument(count);
    BuilderProcess process;
    return Bench::SecondsOfPrepared([&] {
        process.Stop();
        return [&] { process.Load(document); };
    });
}

/// The rounds of saving a lab of `count` flasks, with the lab they save.
Bench::Rounds SavesOf(int count) {
    const auto process = std::make_shared<BuilderProcess>();
    Builder::Core::Builder& builder = process->Load(MakeDocument(count));
    return Bench::RoundsOf([process, &builder] { builder.GetSaveService()->SaveToString(); });
}

/// One edit as the tool makes it: a call that renames an element, undone by the next one; with the lab it edits.
Bench::Rounds EditsOf(int count) {
    const auto process = std::make_shared<BuilderProcess>();
    process->Load(MakeDocument(count));
    const std::string id = CommunicationManager::GetInstance().GetObjectExposer()->GetObjectExposeId(
        *process->GetEngine().GetLookup()->Find("E50"));
    return Bench::RoundsOf([process, id, edit = 0]() mutable {
        CommunicationManager::GetInstance().HandleMessage(
            Format(R"({{"Type":"execute-method","CallId":"{0}","ClassName":"SetterCommand",)"
                   R"("MethodName":"SetValue","MethodArguments":["{1}","Title","Flask {0}"]}})",
                   ++edit, id));
    });
}

} // namespace

RATIO(BuilderLoadGrowth, Bench::LinearLimit) {
    return Bench::GrowthOf(SmallSize, SecondsToLoad);
}

// Both labs are ready at once and saved in turn: a save costs as much for each flask at either size, and one size
// saved seconds after the other could meet another speed of the machine.
RATIO(BuilderSaveGrowth, Bench::LinearLimit) {
    return Bench::GrowthInTurns(SmallSize, SavesOf);
}

RATIO(BuilderEditLargeToSmall, 3) {
    return Bench::RatioInTurns([] { return EditsOf(100); }, [] { return EditsOf(10000); });
}
