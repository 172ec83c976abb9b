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
        std::filesystem::create_directories(std::filesystem::path(folder) / "Templates/Builder");
        Kit::File::Write((std::filesystem::path(folder) / GetEngine().GetSetup()->GetEngineXML()).string(), document);
        Kit::File::Write((std::filesystem::path(folder) / "Templates/Builder/Blacklist.json").string(),
                         R"({"attributes": ["XmlVersion", "xsi", "xsd", "IsScope", "DataContext"]})");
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
    EXPECT_THAT(before, Not(HasSubstr("CurrentElement")));
    EXPECT_THAT(before, Not(HasSubstr("ItemIdWasUsed")));

    Find<ViewModels::Placeholder>("Left").GetCurrentElement()->SetTitle("Beaker");
    const std::string after = Saved();
    EXPECT_THAT(after, HasSubstr(R"(Title="Beaker")"));
    EXPECT_THAT(after, HasSubstr(R"(HasOwnChanges="true")"));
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
    Find<ViewModels::Placeholder>("Left").GetCurrentElement()->SetTitle("Beaker");
    Find<ViewModels::Placeholder>("Right").GetCurrentElement()->SetTitle("Cup");
    const std::string saved = Saved();
    ASSERT_THAT(saved, HasSubstr(R"(Title="Beaker")"));
    ASSERT_THAT(saved, HasSubstr(R"(Title="Cup")"));
    for (const std::string_view comment : {"<!-- The flask that every spot gets. -->", "<!-- Its stopper. -->"}) {
        const size_t first = saved.find(comment);
        EXPECT_NE(first, std::string::npos) << comment;
        EXPECT_EQ(saved.find(comment, first + 1), std::string::npos) << "written more than once: " << saved;
    }
    EXPECT_THAT(saved, HasSubstr("    <!-- The flask that every spot gets. -->\n"
                                 "    <Element Id=\"Flask\""));
    EXPECT_THAT(saved, HasSubstr("        <!-- Its stopper. -->\n"
                                 "        <Element Id=\"Stopper\""));
}

TEST_F(SaveRestorationTest, PagesOverriddenForGUIEditingAreSavedAsTheyWere) {
    StartBuilder();
    const std::string before = Saved();
    ViewModels::GUI::GUIPage& two = *Find<ViewModels::Screen>("Panel").GetGUIScreen()->GetGUIPages()->GetItem(1);
    _builder->GetGUIPageVisibilityService()->UpdateVisibilityFor(&two, true);
    ASSERT_TRUE(two.IsVisible());
    ASSERT_NE(Saved().find(R"(<GUIPage Id="One")"), std::string::npos);
    EXPECT_EQ(Saved(), before);
}

} // namespace
