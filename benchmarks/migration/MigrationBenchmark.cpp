/*
 * Generates a document without a version attribute and measures what migrating it costs: how the
 * time grows with size, and how it compares with libxml2's parse of the same text. The document is
 * put together from repeated templates, whose shared running number makes references in one
 * section match ids in another. The last measurement migrates once beforehand and then times a
 * manager on that output.
 */
#include "kit/text/Text.h"
#include "migration/ActionPathHasher.h"
#include "migration/XmlMigrationManager.h"
#include "support/Ratio.h"

#include <libxml/parser.h>

using namespace Zemra::Zarar;

namespace {

struct Section {
    std::string_view Opening;
    /// Repeated, with "#" standing for a running number.
    std::string_view Part;
    std::string_view Closing;
};

/// Together the parts hold 20 elements, and meet each search that would be quadratic without an index.
constexpr int ElementsPerRepeat = 20;
// The 20 elements are one item, one conversation, a screen and its label, one voice, eight in the
// scene and seven in the task. A part that gains or loses an element must change the constant too,
// or the sizes asked for are no longer element counts.
constexpr Section Sections[] = {
    {"<Items>", R"(
    <Element ItemId="Item#" />)",
     "</Items>"},
    {"<Conversations>", R"(
    <Conversation Id="Lamp#" Sentence="[b]Look[/b] &amp; learn" />)",
     "</Conversations>"},
    {"<GUI>", R"(
    <GUIScreen Id="Screen#">
      <Label Text="{Binding EngineRoot.Time.Minutes}" Format="{0:0.0}" />
    </GUIScreen>)",
     "</GUI>"},
    {"<Voices>", R"(
    <Voice Id="Voice#" GameObjectId="LampObject#" />)",
     "</Voices>"},
    {"<Scenes><Scene Id=\"Room\">", R"(
    <Element Id="Lamp#" GameObjectId="LampObject#" Tooltip="A lamp">
      <Click>
        <Setter Target="Lamp#" Property="IsVisible" Value="false" />
        <CreateItem ItemId="Item#" />
        <StartConversation ConversationId="Lamp#" />
      </Click>
    </Element>
    <Screen Id="Screen#" GUIScreenId="Screen#" />
    <Container Id="Beaker#">
      <Mixture />
    </Container>)",
     "</Scene></Scenes>"},
    {"<Quest><Missions><Mission><Tasks>", R"(
    <Task Id="Task#" Title="Switch the lamp off">
      <CompletedWhen>
        <DataCondition Target="{Binding EngineRoot}" Property="ConversationManager.ShownConversations"
                       Comparison="Contains" Value="Lamp#" />
        <DataCondition Target="Beaker#" Property="Mixture.Volume" Value="1" />
      </CompletedWhen>
      <CompletedActions>
        <PlaySound Target="Lamp#" />
        <Wait Duration="1" />
      </CompletedActions>
    </Task>)",
     "</Tasks></Mission></Missions></Quest>"},
};

std::string Version0Document(int elementCount) {
    std::string text = "<Engine Id=\"Engine\">\n  <Assets><Asset AssetPath=\"Lab\" /></Assets>";
    for (const Section& section : Sections) {
        text.append("\n  ").append(section.Opening);
        // The division drops any remainder: 2500 elements give 125 repeats of each part, and fewer
        // than 20 give empty sections.
        for (int i = 0; i < elementCount / ElementsPerRepeat; ++i) {
            // One number fills the whole part, so in repeat 7 the setter's target Lamp7 is the
            // element around it, and the task of repeat 7 refers to Lamp7 and Beaker7 as well.
            text += Text::Replace(section.Part, "#", std::to_string(i));
        }
        text.append("\n  ").append(section.Closing);
    }
    return text + "\n</Engine>";
}

Ref<Core::XmlMigrationManager> MakeManager() {
    std::vector<Converter::Migrations::MigrationScriptPtr> scripts = {std::make_shared<Core::ActionPathHasher>()};
    return Make<Core::XmlMigrationManager>(85, scripts);
}

/// The migration against libxml2's parse of the same text, their rounds taken in turn, so that a stretch of the
/// machine's speed falls on both.
double OverLibxml2(const std::string& text) {
    const int size = static_cast<int>(text.size());
    return Bench::RatioOfRoundsInTurns(
        Bench::RoundsOf([&] { xmlFreeDoc(xmlReadMemory(text.data(), size, nullptr, nullptr, 0)); }),
        Bench::RoundsOf([&, manager = MakeManager()] { manager->Migrate(text, "Lab.xml"); }));
}

} // namespace

RATIO(MigrationGrowth, Bench::LinearLimit) {
    return Bench::GrowthInTurns(2500, [](int size) {
        // Text and manager are made in the capture, once for each size, so making them is not part
        // of a round, and the closure still owns them after this lambda has returned.
        return Bench::RoundsOf(
            [text = Version0Document(size), manager = MakeManager()] { manager->Migrate(text, "Lab.xml"); });
    });
}

RATIO(Migration2500OverLibxml2, 30) {
    return OverLibxml2(Version0Document(2500));
}

RATIO(Migration10000OverLibxml2, 30) {
    return OverLibxml2(Version0Document(10000));
}

RATIO(UpToDateDocumentOverLibxml2, 2) {
    // The migrated text is also what libxml2 parses here, so both sides read the same document.
    return OverLibxml2(MakeManager()->Migrate(Version0Document(10000), "Lab.xml"));
}
