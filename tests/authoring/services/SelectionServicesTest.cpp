/*
 * Checks what the authoring tool does around a selection: which states open to show an object,
 * which tags the catalogue lists, and how an image is added together with its texts. Each test
 * first calls StartBuilder, which starts an engine with one small scene and then makes a Builder
 * on it. The services come from that builder or are made by hand, and their effect is read back
 * from the engine's view models, the tag lists and the undo count.
 */
#include "authoring/services/SelectionServices.h"

#include "authoring/commands/CommandService.h"
#include "authoring/commands/DeleteCommands.h"
#include "authoring/protocol/Builder.h"
#include "authoring/remote/SmallCommunicationServices.h"
#include "authoring/services/WorkFlowService.h"
#include "support/EngineFixture.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/progression/library/Image.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/states/State.h"
#include "viewmodels/scene/states/StateGroup.h"

using namespace Zemra::Zarar;
using Builder::CommunicationServices::ImageInTextCommunicationService;
using Builder::CommunicationServices::TagCommunicationService;
using Builder::Managers::StateManager;

namespace {

class SelectionServicesTest : public Testing::EngineFixture {
protected:
    // Bow lies two state groups deep: it belongs to Ribbon of Wrap, and Wrap sits on Gift, which
    // belongs to Open of Lid. From the defaults Shut and Plain, showing Bow therefore takes two
    // switches. Stool lies outside every state and starts without tags.
    void StartBuilder() {
        StartScene(R"(<Element Id="Box" Tags="Glass;Lab">
              <StateGroups><StateGroup Id="Lid">
                <States><State Id="Shut" IsDefault="true"/><State Id="Open"><Elements><Element Id="Gift" Tags="Gift">
                  <StateGroups><StateGroup Id="Wrap"><States><State Id="Plain" IsDefault="true"/>
                    <State Id="Ribbon"><Elements><Element Id="Bow"/></Elements></State></States></StateGroup></StateGroups>
                </Element></Elements></State></States>
              </StateGroup></StateGroups></Element>
            <Placeholder Id="Slot" AcceptsTags="Lab;Cup"/><Element Id="Stool" SourceId="stool"/>)");
        _builder = Make<Builder::Core::Builder>(GetEngine());
        _builder->Initialize();
    }

    // The builder was made on the engine, so it goes first, while the engine still stands. The
    // null check covers a test that ended before a builder was made.
    void TearDown() override {
        if (_builder) {
            _builder->Destroy();
            _builder = nullptr;
        }
        EngineFixture::TearDown();
    }

    // Gives an empty string when the group has no current state, so a comparison fails with a
    // readable message instead of a null access.
    std::string StateOf(const std::string& group) const {
        const Ptr<ViewModels::State> state = Read(group, "CurrentState").As<Ptr<ViewModels::State>>();
        return state ? state->GetId() : "";
    }
    std::vector<std::string> Tags() const { return _builder->GetTagService()->GetTags().ToVector(); }

    Ref<Builder::Core::Builder> _builder;
};

TEST_F(SelectionServicesTest, ASelectionOpensTheStatesAroundItAndTheNextOneClosesThem) {
    StartBuilder();
    auto states = Make<StateManager>();
    ASSERT_EQ(StateOf("Lid"), "Shut");

    // One call switches both groups, the outer Lid from Shut to Open and the inner Wrap from Plain
    // to Ribbon.
    states->UpdateStatesFor(&Find<ViewModels::Element>("Bow"));
    EXPECT_EQ(StateOf("Lid"), "Open");
    EXPECT_EQ(StateOf("Wrap"), "Ribbon");

    // Open itself needs Lid switched but nothing inside Wrap, so just the inner group falls back.
    states->UpdateStatesFor(Read("Lid", "States.Open").As<Ptr<ViewModels::State>>());
    EXPECT_EQ(StateOf("Lid"), "Open") << "a state itself is shown";
    EXPECT_EQ(StateOf("Wrap"), "Plain") << "the group switched before goes back to its default";

    states->UpdateStatesFor(&Find<ViewModels::Element>("Stool"));
    EXPECT_EQ(StateOf("Lid"), "Shut");
    // Lid is already back at Shut, and a null selection must leave it there.
    states->UpdateStatesFor(nullptr);
    EXPECT_EQ(StateOf("Lid"), "Shut");
}

// The expected order is that of the scene: Glass and Lab from Box, Gift from the nested element
// although its state is not showing, then Cup from the placeholder, whose Lab is listed already.
TEST_F(SelectionServicesTest, CollectsTagsOfViewablesAndPlaceholdersUntilRefreshed) {
    StartBuilder();
    EXPECT_EQ(Tags(), (std::vector<std::string>{"Glass", "Lab", "Gift", "Cup"}));

    // Wood is new and goes to the end, Lab is known and adds nothing, so four tags become five.
    Find<ViewModels::Element>("Stool").SetTags({"Wood", "Lab"});
    EXPECT_EQ(Tags().back(), "Wood");
    Find<ViewModels::Element>("Stool").SetTags({});
    EXPECT_EQ(Tags().size(), 5u) << "tags stay until the catalogue is refreshed";

    auto remote = Make<TagCommunicationService>(_builder);
    // The refresh reads the scene again. Stool has no tags by now, so Wood drops out and four
    // remain.
    remote->Refresh();
    EXPECT_EQ(remote->GetTags(), (std::vector<std::string>{"Glass", "Lab", "Gift", "Cup"}));
    EXPECT_THROW(Make<TagCommunicationService>(nullptr)->GetTags(), InvalidOperationException);
}

TEST_F(SelectionServicesTest, ATagStaysInTheCatalogueWhenItsOnlyElementIsDeletedForGood) {
    StartBuilder();
    Find<ViewModels::Element>("Stool").SetTags({"Wood"});
    Builder::Services::CommandService& commands = *_builder->GetCommandService();
    commands.Execute(*Builder::Commands::DeleteCommandCreator::Create(&Find<ViewModels::Element>("Stool")));
    // Leaving Edit mode empties the history, which destroys the deleted element.
    _builder->GetWorkFlowService()->SwitchToRecordMode();
    _builder->GetWorkFlowService()->SwitchToEditMode();
    FreeUnreferencedObjects();
    // Without this check Wood could still be coming from a living Stool, and the next line would
    // prove nothing.
    ASSERT_EQ(FindOrNull("Stool"), nullptr);
    EXPECT_EQ(Tags(), (std::vector<std::string>{"Glass", "Lab", "Gift", "Cup", "Wood"}));
    _builder->GetTagService()->Refresh();
    EXPECT_EQ(Tags(), (std::vector<std::string>{"Glass", "Lab", "Gift", "Cup"}));
}

TEST_F(SelectionServicesTest, AddsAnImageAtOnceAndItsTextsAsOneUndoStep) {
    StartBuilder();
    auto images = Make<ImageInTextCommunicationService>(_builder);
    Builder::Services::CommandService& commands = *_builder->GetCommandService();
    const int before = GetEngine().GetImages()->GetCount();

    images->AddOrUpdateImage("Logo", "logo.png", "Logo", "Our logo");
    ASSERT_EQ(GetEngine().GetImages()->GetCount(), before + 1);
    const auto& image = CastOrThrow<ViewModels::Image>(GetEngine().GetImages()->FindBaseItem("Logo"));
    EXPECT_EQ(image.GetURL(), "logo.png");
    // URL and title share this single step, and adding the image makes none of its own.
    EXPECT_EQ(commands.GetUndoCount(), 1);

    images->AddOrUpdateImage("Logo", "logo.png", "Logo", "Our logo");
    EXPECT_EQ(commands.GetUndoCount(), 1) << "the same texts add no step";

    // The reference taken above stays usable after the undo, because only the texts go back while
    // the collection keeps the image.
    commands.Undo();
    EXPECT_EQ(image.GetURL(), "");
    EXPECT_EQ(image.GetTitle(), "");
    EXPECT_EQ(GetEngine().GetImages()->GetCount(), before + 1) << "the image itself stays";
}

} // namespace
