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
    void StartBuilder() {
        SettingsAttributes = R"(IsBuilderMode="true" EngineXML="Engine_Lab.xml")";
        GetRegistry().RegisterInstanceFor<Interfaces::ICommentMover>().To(
            Kit::Value(Make<Builder::Helpers::EngineCommentMover>()));
        Start(Lab);
        _builder = Make<Builder::Core::Builder>(GetEngine());
        _builder->Initialize();
        std::string folder = _builder->GetPathHelper()->GetPrefix();
        if (folder.starts_with("file://")) {
            folder = folder.substr(7);
        }
        std::filesystem::create_directories(std::filesystem::path(folder) / "Templates/Builder");
        Kit::File::Write((std::filesystem::path(folder) / GetEngine().GetSetup()->GetEngineXML()).string(), Lab);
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
