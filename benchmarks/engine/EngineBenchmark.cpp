#include "support/Downloads.h"
#include "support/Ratio.h"
#include "support/ViewlessDrivers.h"

#include "app/Modules.h"
#include "engine/document/EngineDocument.h"
#include "engine/document/UrlSecurity.h"
#include "foundation/files/WWWLoaderHelper.h"
#include "foundation/scheduling/CoroutineManager.h"
#include "foundation/scheduling/KelvoTimeProvider.h"
#include "kit/text/Text.h"
#include "model/EngineModel.h"
#include "platform/system/Debug.h"
#include "viewmodels/progression/engine/Engine.h"

#include <libxml/parser.h>

namespace {

using namespace Zemra::Zarar;
using ViewModels::Engine;

constexpr int SmallSize = 2500;
constexpr int LargeSize = 10000;

constexpr const char* PlainElement = R"(<Element Id="E#"/>)";
constexpr const char* ScriptedElement = R"(
    <Element Id="E#" Title="Flask #" SourceId="Flask" IsClickable="{Binding IsVisible, ElementId=E0}">
      <Triggers>
        <EventTrigger Event="Click"><Actions><GotoState TargetElement="{Binding ElementId=E#}" StateId="Open#"/></Actions></EventTrigger>
      </Triggers>
      <StateGroups><StateGroup Id="Lid#"><States>
        <State Id="Closed#" IsDefault="true"/><State Id="Open#" AnimationId="Open"/>
      </States></StateGroup></StateGroups>
    </Element>)";

/// The kinds of the sample labs' benches: a place that holds a jar, and, with the scripted element above, an element
/// with a click and two states. Three elements.
constexpr const char* SampleKindsOfElements = R"(
    <Placeholder Id="P#" Tags="Spot" Tooltip="Place of jar #" AcceptsTags="Jar">
      <CurrentElement xsi:type="ContainerModel" Id="J#" Tags="Jar" SourceId="Jar" Tooltip="Jar #" MaxAmount="0.08"
                      IsPickUpAllowed="false" AllowTrashing="false"/>
    </Placeholder>)";
constexpr int ElementsOfSampleKinds = 3;

std::string MakeDocument(const char* element, int count, std::string_view list = "Elements") {
    std::string text = Format(R"(<Engine XmlVersion="85" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">)"
                              R"(<Scenes><Scene Id="Lab"><{0}>)",
                              list);
    for (int index = 0; index < count; ++index) {
        text += Text::Replace(element, "#", std::to_string(index));
    }
    return text + Format("</{0}></Scene></Scenes></Engine>", list);
}

std::string MakeSampleKindsDocument(int elements) {
    return MakeDocument((std::string(SampleKindsOfElements) + ScriptedElement).c_str(),
                        elements / ElementsOfSampleKinds);
}

/// A process that runs one engine at a time, without views.
class Player {
public:
    Player() {
        Modules::RegisterTypes();
        Kelvo::Debug::SetConsoleEnabled(false);
        Testing::LoadSetup();
        _registry = Core::IoCContainer::GetGlobalInstance();
        Core::EngineIoCMapper(*_registry).RegisterCoroutineManager(*Make<Core::CoroutineManager>(false));
        Modules::RegisterEngineMappings(*_registry);
        Testing::RegisterViewlessDrivers(*_registry, _playback);
    }

    ~Player() {
        Stop();
        _registry = nullptr;
        ResetGlobals();
    }

    Engine& Activate(const std::string& document) {
        const Engine::Collaborators collaborators{.IoCContainer = _registry,
                                                  .Setup = Settings::Setup::Default(),
                                                  .LoaderHelper = Helpers::WWWLoaderHelper::Default()};
        const auto model = Core::EngineDocument::DeserializeEngineModel(document, false);
        const auto engine =
            Make<Engine>(*model, collaborators, Engine::FileMetaData(), *Make<Core::KelvoTimeProvider>());
        Engine::SetDefault(*engine);
        engine->PreInitialize();
        engine->Activate();
        return *engine;
    }

    /// Up to the scene being shown.
    Engine& Start(const std::string& document) {
        Engine& engine = Activate(document);
        engine.StartInitialize();
        for (int step = 0; step < 5; ++step) {
            engine.FixedTick(0.02);
        }
        FreeUnreferencedObjects();
        return engine;
    }

    void Stop() {
        if (Engine::HasDefault()) {
            Engine::GetDefault().Destroy();
        }
        FreeUnreferencedObjects();
    }

private:
    Ref<Core::IoCContainer> _registry;
    std::vector<std::string> _playback;
};

double SecondsToStart(const std::string& document, Engine& (Player::*load)(const std::string&)) {
    Player player;
    return Bench::SecondsOfPrepared([&] {
        player.Stop();
        return [&] { (player.*load)(document); };
    });
}

double SecondsToLoad(int count, Engine& (Player::*load)(const std::string&)) {
    return SecondsToStart(MakeDocument(ScriptedElement, count), load);
}

/// Loads into a lab of its own, each after the one before is taken down, which is not timed.
Bench::Rounds LoadRounds(int count, Engine& (Player::*load)(const std::string&)) {
    const auto player = std::make_shared<Player>();
    const auto document = std::make_shared<const std::string>(MakeDocument(ScriptedElement, count));
    return Bench::RoundsOfPrepared([player, document, load]() -> std::function<void()> {
        player->Stop();
        return [player, document, load] { ((*player).*load)(*document); };
    });
}

/// A thousand idle steps of a lab of its own, which the rounds keep.
Bench::Rounds IdleStepRounds(int count) {
    const auto player = std::make_shared<Player>();
    Engine* engine = &player->Start(MakeDocument(ScriptedElement, count));
    return Bench::RoundsOf([player, engine] {
        for (int step = 0; step < 1000; ++step) {
            engine->FixedTick(0.02);
        }
    });
}

} // namespace

RATIO(EngineActivationGrowth, Bench::LinearLimit) {
    return Bench::GrowthOf(SmallSize, [](int count) { return SecondsToLoad(count, &Player::Activate); });
}

RATIO(EngineFirstSceneGrowth, Bench::LinearLimit) {
    return Bench::GrowthOf(SmallSize, [](int count) { return SecondsToLoad(count, &Player::Start); });
}

/// A bench of jars on their places and scripted elements, up to its first scene shown: the chemistry rules follow
/// every container.
RATIO(EngineFirstSceneOfSampleKindsGrowth, Bench::LinearLimit) {
    return Bench::GrowthOf(1500,
                           [](int count) { return SecondsToStart(MakeSampleKindsDocument(count), &Player::Start); });
}

RATIO(EngineActivationToParsing, 6) {
    return Bench::RatioInTurns(
        [] {
            return Bench::RoundsOf([document = MakeDocument(ScriptedElement, LargeSize)] {
                xmlFreeDoc(xmlReadMemory(document.data(), static_cast<int>(document.size()), nullptr, nullptr, 0));
            });
        },
        [] { return LoadRounds(LargeSize, &Player::Activate); });
}

namespace {

/// The elements of a lab made first, in a player of their own, before one is measured.
constexpr int ElementsOfTheFirstLab = 9;

/// The heap that a started lab keeps for each of its elements, the lab written by `document` for a count of
/// elements. A lab of a few of the same elements is started and taken down first, in a player of its own: what a
/// process makes once, on the first lab that it starts (the tables of its classes' properties, the layouts of the
/// documents' elements, the cultures, the description of the system), is not the elements', and a figure that
/// counted it would depend on whether other labs ran before it in the same process.
double KilobytesForEachElement(const std::function<std::string(int)>& document, int elements) {
    {
        Player first;
        first.Start(document(ElementsOfTheFirstLab));
    }
    Player player;
    const std::string text = document(elements);
    const double before = Bench::HeldBytes();
    player.Start(text);
    return (Bench::HeldBytes() - before) / elements / 1024;
}

/// What the memory of a lab of many elements comes to against a hundred times that of a lab of few: 1 where each
/// element costs the same.
double HundredfoldLabAgainstHundredSmallOnes(const std::function<std::string(int)>& document) {
    return KilobytesForEachElement(document, 100'000) / KilobytesForEachElement(document, 1000);
}

/// The peak of the memory of reading a document and starting its lab, against the document's bytes.
double PeakAgainstBytesOfStarting(const std::string& document) {
    Player player;
    return Bench::PeakBytesOf([&] { player.Start(document); }) / static_cast<double>(document.size());
}

} // namespace

RATIO(EngineKilobytesForEachPlainElement, 1) {
    return KilobytesForEachElement([](int count) { return MakeDocument(PlainElement, count); }, LargeSize);
}

RATIO(EngineKilobytesForEachElement, 2) {
    return KilobytesForEachElement(MakeSampleKindsDocument, LargeSize);
}

RATIO(EngineKilobytesForEachPlainElementAt100000AgainstAt1000, 1.25) {
    return HundredfoldLabAgainstHundredSmallOnes([](int count) { return MakeDocument(PlainElement, count); });
}

/// At fifty times the size: 100,000 elements of these kinds are written in more XML elements than a document may
/// hold.
RATIO(EngineKilobytesForEachElementAt50000AgainstAt1000, 1.25) {
    return KilobytesForEachElement(MakeSampleKindsDocument, 50'000) /
           KilobytesForEachElement(MakeSampleKindsDocument, 1000);
}

/// Each of the peaks below is that of a document within every limit that reading it sets.
RATIO(EnginePeakAgainstBytesOfPlainElements, 100) {
    return PeakAgainstBytesOfStarting(MakeDocument(PlainElement, 200'000));
}

RATIO(EnginePeakAgainstBytesOfFields, 100) {
    return PeakAgainstBytesOfStarting(MakeDocument(R"(<Field/>)", 200'000, "Fields"));
}

RATIO(EnginePeakAgainstBytesOfALongLabel, 100) {
    const std::string label(std::size_t{4} << 20, 'x');
    return PeakAgainstBytesOfStarting(
        Format(R"(<Engine XmlVersion="85"><Scenes><Scene Id="Lab"/></Scenes><GUI><GUIPanel><GUILabel Text="{0}"/>)"
               R"(</GUIPanel></GUI></Engine>)",
               label));
}

RATIO(EngineIdleStepLargeToSmall, 2) {
    return Bench::RatioInTurns([] { return IdleStepRounds(100); }, [] { return IdleStepRounds(LargeSize); });
}

RATIO(UrlCheckOfOneLineGrowth, Bench::LinearLimit) {
    return Bench::GrowthOf(SmallSize, [](int count) {
        const std::string line =
            Text::Repeat(R"(<OpenURL URL="https://a"/><Label Text="a href=&quot;b&quot; <!-- "/>)", count) +
            "quintor.example";
        return Bench::SecondsOf([&] { Core::EngineDocument::CheckUrlsSecurity(line); });
    });
}
