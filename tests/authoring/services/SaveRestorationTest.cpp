/*
 * Saves documents through the builder and compares the text, to check that only real edits reach
 * the file. The fixture starts the engine on a document, writes that document and the save rules
 * to the simulation's folder, and waits until the save service has loaded. The tests then edit
 * elements directly or through commands and save again. They cover instances made from items,
 * comments, undo and redo, and pages overridden for GUI editing. Most of them keep the text saved
 * before an edit and expect exactly that text once the edit is undone.
 */
#include "authoring/commands/CommandService.h"
#include "authoring/commands/SetterCommand.h"
#include "authoring/protocol/Builder.h"
#include "authoring/save/EngineCommentMover.h"
#include "authoring/save/SaveService.h"
#include "authoring/services/GUIScreenServices.h"
#include "core/IoCContainer.h"
#include "kit/io/File.h"
#include "settings/ISetup.h"
#include "support/EngineFixture.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/gui/panels/GUIPage.h"
#include "viewmodels/gui/panels/GUIScreen.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/placeholders/Placeholder.h"
#include "viewmodels/scene/screens/Screen.h"

using namespace Zemra::Zarar;
using testing::HasSubstr;
using testing::Not;

namespace {

// The default document: two placeholders sharing an item, and a screen with its own GUI screen,
// whose second page is hidden while the first says nothing about visibility.
constexpr std::string_view Lab = R"(<?xml version="1.0" encoding="utf-8"?>
<Engine>
  <Items>
    <Element Id="Flask" Title="Flask" />
  </Items>
  <Scenes>
    <Scene Id="Lab" IsStartupScene="true">
      <Elements>
        <Placeholder Id="Left" ItemId="Flask" />
        <Placeholder Id="Right" ItemId="Flask" />
        <Element Id="Board">
          <Screens>
            <Screen Id="Panel">
              <GUIScreen Id="Main">
                <GUIPage Id="One" />
                <GUIPage Id="Two" IsVisible="false" />
              </GUIScreen>
            </Screen>
          </Screens>
        </Element>
      </Elements>
    </Scene>
  </Scenes>
</Engine>)";

/// The builder over a lab whose document and save rules lie in the simulation's folder, as the tool saves it.
class SaveRestorationTest : public Testing::EngineFixture {
protected:
    void StartBuilder(std::string_view document = Lab) {
        // The settings and the comment mover are put in place before Start, so they are there
        // while the document loads.
        SettingsAttributes = R"(IsBuilderMode="true" EngineXML="Engine_Lab.xml")";
        GetRegistry().RegisterInstanceFor<Interfaces::ICommentMover>().To(
            Kit::Value(Make<Builder::Helpers::EngineCommentMover>()));
        Start(document);
        _builder = Make<Builder::Core::Builder>(GetEngine());
        _builder->Initialize();
        std::string folder = _builder->GetPathHelper()->GetPrefix();
        if (folder.starts_with("file://")) {
            folder = folder.substr(7);
        }
        // Creates the missing parent folders too, so both files below have a place to go.
        std::filesystem::create_directories(std::filesystem::path(folder) / "Templates/Builder");
        Kit::File::Write((std::filesystem::path(folder) / GetEngine().GetSetup()->GetEngineXML()).string(), document);
        Kit::File::Write((std::filesystem::path(folder) / "Templates/Builder/Blacklist.json").string(),
                         R"({"attributes": ["XmlVersion", "xsi", "xsd", "IsScope", "DataContext"]})");
        // Loading takes some frames, and the tests may save only once it has finished.
        ASSERT_TRUE(RunUntil([&] { return _builder->GetSaveService()->IsLoaded(); }));
    }

    std::string Saved() { return _builder->GetSaveService()->SaveToString().first; }

    void TearDown() override {
        if (_builder) {
            _builder->Destroy();
        }
        _builder = nullptr;
    }

    Ref<Builder::Core::Builder> _builder;
};

TEST_F(SaveRestorationTest, AnUnchangedInstanceIsLeftOutAndAnEditedOneIsWritten) {
    StartBuilder();
    const std::string before = Saved();
    // An untouched instance can be made again from the item's id, so the file holds the
    // placeholder alone.
    EXPECT_THAT(before, Not(HasSubstr("CurrentElement")));
    EXPECT_THAT(before, Not(HasSubstr("ItemIdWasUsed")));

    Find<ViewModels::Placeholder>("Left").GetCurrentElement()->SetTitle("Beaker");
    const std::string after = Saved();
    EXPECT_THAT(after, HasSubstr(R"(Title="Beaker")"));
    EXPECT_THAT(after, HasSubstr(R"(HasOwnChanges="true")"));
    // The searched text ends in ">", which would open a placeholder with content. A bare one
    // closes itself with "/>" and does not match.
    EXPECT_THAT(after, Not(HasSubstr(R"(<Placeholder Id="Right" ItemId="Flask">)"))) << "the other stays bare";
}

// The comments around an item are the item's: a spot's edited instance is a copy made after loading, and writes
// none of them again.
TEST_F(SaveRestorationTest, AnEditedInstanceDoesNotRepeatTheCommentsOfItsItem) {
    StartBuilder(R"(<?xml version="1.0" encoding="utf-8"?>
<Engine>
  <Items>
    <!-- The flask that every spot gets. -->
    <Element Id="Flask" Title="Flask">
      <Elements>
        <!-- Its stopper. -->
        <Element Id="Stopper" Title="Stopper" />
      </Elements>
    </Element>
  </Items>
  <Scenes>
    <Scene Id="Lab" IsStartupScene="true">
      <Elements>
        <Placeholder Id="Left" ItemId="Flask" />
        <Placeholder Id="Right" ItemId="Flask" />
      </Elements>
    </Scene>
  </Scenes>
</Engine>)");
    // Both instances are edited, so the flask is written three times: as the item and once in each
    // placeholder. Copied comments would therefore show up as repeats.
    Find<ViewModels::Placeholder>("Left").GetCurrentElement()->SetTitle("Beaker");
    Find<ViewModels::Placeholder>("Right").GetCurrentElement()->SetTitle("Cup");
    const std::string saved = Saved();
    ASSERT_THAT(saved, HasSubstr(R"(Title="Beaker")"));
    ASSERT_THAT(saved, HasSubstr(R"(Title="Cup")"));
    for (const std::string_view comment : {"<!-- The flask that every spot gets. -->", "<!-- Its stopper. -->"}) {
        const size_t first = saved.find(comment);
        EXPECT_NE(first, std::string::npos) << comment;
        // If the comment is missing, first is npos and adding one wraps to zero. The search then
        // starts from the beginning, finds nothing again, and only the line above fails.
        EXPECT_EQ(saved.find(comment, first + 1), std::string::npos) << "written more than once: " << saved;
    }
    // A comment has to stay directly above its own element, at the same indentation.
    EXPECT_THAT(saved, HasSubstr("    <!-- The flask that every spot gets. -->\n"
                                 "    <Element Id=\"Flask\""));
    EXPECT_THAT(saved, HasSubstr("        <!-- Its stopper. -->\n"
                                 "        <Element Id=\"Stopper\""));
}

// Undo gives the model back the text it held, not the value's own spelling of it: a property that the author left
// out stays out.
TEST_F(SaveRestorationTest, EditsThatAreAllUndoneSaveTheDocumentAsItWas) {
    StartBuilder(R"(<?xml version="1.0" encoding="utf-8"?>
<Engine>
  <Scenes>
    <Scene Id="Lab" IsStartupScene="true">
      <Elements>
        <Element Id="Cup" Title="Cup" />
        <Element Id="Lid" Title="Lid" Mass="0.50" IsVisible="True" />
      </Elements>
    </Scene>
  </Scenes>
</Engine>)");
    const std::string before = Saved();
    // Cup leaves out the three properties edited below, so undo has to remove them again. Lid
    // spells its values "0.50" and "True", which formatting the values anew need not give back.
    ASSERT_THAT(before, HasSubstr(R"(<Element Id="Cup" Title="Cup" />)"));
    // Each property is changed once on each element, so every Undo has one original text to bring
    // back.
    const std::vector<std::tuple<std::string, const DependencyProperty*, Kit::Value>> edits = {
        {"Cup", &ViewModels::Element::MassProperty, 2.5},
        {"Cup", &ViewModels::Element::RotationProperty, 40.0f},
        {"Cup", &ViewModels::Element::IsVisibleProperty, false},
        {"Lid", &ViewModels::Element::MassProperty, 0.75},
        {"Lid", &ViewModels::Element::RotationProperty, 21.0f},
        {"Lid", &ViewModels::Element::IsVisibleProperty, false},
    };
    Builder::Services::CommandService& commands = *_builder->GetCommandService();
    for (const auto& [id, property, value] : edits) {
        commands.Execute(*Make<Builder::Commands::SetterCommand>(Find<ViewModels::Element>(id), *property, value));
    }
    const std::string edited = Saved();
    EXPECT_THAT(edited, HasSubstr(R"(Mass="2.5")"));
    EXPECT_THAT(edited, HasSubstr(R"(Mass="0.75")"));
    // One Undo for each executed command, six in all, taking the edits back from last to first.
    for (size_t i = 0; i < edits.size(); ++i) {
        commands.Undo();
    }
    EXPECT_EQ(before, Saved());
    for (size_t i = 0; i < edits.size(); ++i) {
        commands.Redo();
    }
    // Redo must give the same text as the first time, not merely the same values.
    EXPECT_EQ(edited, Saved());
}

// An instance whose edits are all undone is the item's again: the document leaves it out, so that it keeps
// following the item.
TEST_F(SaveRestorationTest, AnInstanceWhoseEditsAreUndoneIsLeftOutAgainAndRedoWritesItOnceMore) {
    StartBuilder();
    const std::string before = Saved();
    // The same object is used to the end: undo and redo change the instance in place and do not
    // replace it.
    ViewModels::Element& flask = *Find<ViewModels::Placeholder>("Left").GetCurrentElement();
    Builder::Services::CommandService& commands = *_builder->GetCommandService();
    const auto edit = [&](const DependencyProperty& property, Kit::Value value) {
        commands.Execute(*Make<Builder::Commands::SetterCommand>(flask, property, std::move(value)));
    };
    // Two edits on one instance, so that one Undo leaves it still edited. It may drop out of the
    // document only when the last edit is gone.
    edit(ViewModels::Element::TitleProperty, std::string("Beaker"));
    edit(ViewModels::Element::MassProperty, 0.25);
    const std::string edited = Saved();
    ASSERT_THAT(edited, HasSubstr(R"(HasOwnChanges="true")"));
    ASSERT_THAT(edited, HasSubstr(R"(Title="Beaker")"));

    commands.Undo();
    const std::string titled = Saved();
    EXPECT_THAT(titled, HasSubstr(R"(Title="Beaker")")) << "the first edit stands";
    EXPECT_THAT(titled, HasSubstr(R"(HasOwnChanges="true")"));
    commands.Undo();
    EXPECT_EQ(before, Saved());
    // The flags must go back along with the text, since a placeholder holding an item based
    // instance counts as edited.
    EXPECT_TRUE(flask.IsCreatedByPlaceholder());
    EXPECT_FALSE(flask.IsItemBased());

    // Two redos bring the instance from left out to written with both the title and the mass.
    commands.Redo();
    commands.Redo();
    EXPECT_EQ(edited, Saved());
}

TEST_F(SaveRestorationTest, PagesOverriddenForGUIEditingAreSavedAsTheyWere) {
    StartBuilder();
    const std::string before = Saved();
    // Index 1 is page Two, which the document hides, so selecting it makes the model differ from
    // what has to be saved.
    ViewModels::GUI::GUIPage& two = *Find<ViewModels::Screen>("Panel").GetGUIScreen()->GetGUIPages()->GetItem(1);
    _builder->GetGUIPageVisibilityService()->UpdateVisibilityFor(&two, true);
    // Proves that the override is in force; without it the equal texts at the end would show
    // nothing.
    ASSERT_TRUE(two.IsVisible());
    // Makes sure the pages are part of the saved text, so the comparison below really covers them.
    ASSERT_NE(Saved().find(R"(<GUIPage Id="One")"), std::string::npos);
    EXPECT_EQ(Saved(), before);
}

} // namespace
