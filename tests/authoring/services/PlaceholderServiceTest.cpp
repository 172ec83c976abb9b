/*
 * Checks how placeholders keep track of edits to the elements they create from items, and how such
 * edits are applied to the item or reverted. An instance starts as created by its placeholder; an
 * edit makes it item based and marks the placeholder as having its own changes. Applying turns the
 * edited element into the item and renews the instances, while reverting puts in a fresh copy of
 * the old item. A second fixture nests one placeholder inside another's item, where an inner edit
 * blocks both calls on the outer instance. Since both calls replace elements, the tests look up
 * what a placeholder holds anew each time.
 */
#include "authoring/services/PlaceholderService.h"

#include "authoring/commands/CommandService.h"
#include "authoring/commands/SetterCommand.h"
#include "authoring/protocol/Builder.h"
#include "support/EngineFixture.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/placeholders/Placeholder.h"

using namespace Zemra::Zarar;
using Builder::Services::PlaceholderCleanupDirective;
using Builder::Services::PlaceholderService;
using ViewModels::Element;
using ViewModels::Placeholder;

namespace {

class PlaceholderServiceTest : public Testing::EngineFixture {
protected:
    void StartBuilder() {
        // Left and Right share the item Flask, so an edit on one can be checked for its effect on
        // the other. Empty names no item and starts with nothing in it.
        StartScene(R"(<Placeholder Id="Left" ItemId="Flask"/><Placeholder Id="Right" ItemId="Flask"/>
                      <Placeholder Id="Empty"/>)",
                   R"(<Items><Element Id="Flask" Title="Flask"/></Items>)");
        _builder = Make<Builder::Core::Builder>(GetEngine());
        _builder->Initialize();
    }

    void TearDown() override {
        if (_builder) {
            _builder->Destroy();
            _builder = nullptr;
        }
        EngineFixture::TearDown();
    }

    PlaceholderService& Service() const { return *_builder->GetPlaceholderService(); }
    Placeholder& Slot(const std::string& id) const { return Find<Placeholder>(id); }
    // Only valid for a placeholder that holds an element, as the pointer is followed unchecked.
    // After an apply or a revert it gives the new instance, not the one held before.
    Element& Held(const std::string& id) const { return *Slot(id).GetCurrentElement(); }
    int Directives(const std::string& id) const {
        return static_cast<int>(Service().GetPlaceholderCleanupDirectives(id));
    }

    // Turns a failure into its message, so that the exact text can be compared. A call that
    // succeeds gives "no failure", which then shows up in the failed comparison.
    static std::string FailureOf(const std::function<void()>& call) {
        try {
            call();
        } catch (const std::exception& failure) {
            return failure.what();
        }
        return "no failure";
    }

    Ref<Builder::Core::Builder> _builder;
};

TEST_F(PlaceholderServiceTest, MarksAnEditedInstanceButNotAMoveInsideItsPlaceholder) {
    StartBuilder();
    ASSERT_TRUE(Slot("Left").GetCurrentElement());
    EXPECT_TRUE(Held("Left").IsCreatedByPlaceholder());
    // The numbers differ by state: 5 for an untouched instance, 4 for a placeholder that is empty
    // or holds an edited instance, 0 for an id that does not exist.
    EXPECT_EQ(Directives("Left"), 5);
    EXPECT_EQ(Directives("Empty"), 4);
    EXPECT_EQ(Directives("Nobody"), 0);

    Held("Left").SetRotation(30);
    EXPECT_FALSE(Slot("Left").HasOwnChanges()) << "moving inside the placeholder is no edit";

    // A title, unlike a rotation, belongs to the item's content, so this counts as an edit. Left
    // drops from 5 to 4 while Right, which shares the item, stays at 5.
    Held("Left").SetTitle("Beaker");
    EXPECT_TRUE(Slot("Left").HasOwnChanges());
    EXPECT_TRUE(Held("Left").IsItemBased());
    EXPECT_FALSE(Held("Left").IsCreatedByPlaceholder());
    EXPECT_EQ(Directives("Left"), 4);
    EXPECT_EQ(Directives("Right"), 5);
}

TEST_F(PlaceholderServiceTest, ApplyingMakesTheEditTheItemsAndRenewsEveryInstance) {
    StartBuilder();
    // Kept from before the call, because Left holds another element afterwards and this one is
    // then looked for among the items.
    Element& edited = Held("Left");
    edited.SetTitle("Beaker");
    const Ptr<ViewModels::Base> fresh = Service().ApplyChangesToItem(&edited);
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh.Get(), &edited);
    EXPECT_EQ(Held("Left").GetTitle(), "Beaker");
    // Right was never edited; it has the new title because its instance was made again from the
    // new item.
    EXPECT_EQ(Held("Right").GetTitle(), "Beaker");
    EXPECT_FALSE(Slot("Left").HasOwnChanges());
    EXPECT_TRUE(Held("Left").IsCreatedByPlaceholder());
    const Ptr<DependencyObject> item = GetEngine().GetItems()->FindBaseItem("Flask");
    ASSERT_TRUE(item);
    EXPECT_EQ(item.Get(), &edited) << "the edited instance is the item now";
    EXPECT_EQ(CastOrThrow<Element>(item).GetTitle(), "Beaker");
}

TEST_F(PlaceholderServiceTest, RevertingGivesAFreshInstanceOfTheUnchangedItem) {
    StartBuilder();
    Element& edited = Held("Right");
    edited.SetTitle("Beaker");
    const Ptr<ViewModels::Base> fresh = Service().RevertChanges(&edited);
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh.Get(), &edited);
    EXPECT_EQ(Held("Right").GetTitle(), "Flask");
    EXPECT_FALSE(Slot("Right").HasOwnChanges());

    // Right now holds the fresh instance, which has no edits, so there is nothing to revert or
    // apply and both calls refuse.
    EXPECT_EQ(FailureOf([&] { Service().RevertChanges(&Held("Right")); }),
              "Only changes of Item based Elements can be reverted");
    EXPECT_EQ(FailureOf([&] { Service().ApplyChangesToItem(&Held("Right")); }),
              "Only changes of Item based Elements can be applied");
}

} // namespace

namespace {

TEST_F(PlaceholderServiceTest, ApplyingPassesOverAPlaceholderOfTheItemThatHoldsNothing) {
    StartBuilder();
    // Right was set up with the same item but now holds nothing, so renewing the instances meets a
    // placeholder without an element. It has to be skipped, and must not be filled either.
    Slot("Right").DetachCurrentElement();
    ASSERT_FALSE(Slot("Right").GetCurrentElement());
    Held("Left").SetTitle("Beaker");
    ASSERT_NO_THROW(Service().ApplyChangesToItem(&Held("Left")));
    EXPECT_EQ(Held("Left").GetTitle(), "Beaker");
    EXPECT_FALSE(Slot("Right").GetCurrentElement());
}

} // namespace

namespace {

// Adds a scene in which the item Rack contains a placeholder for the item Flask, so Stand holds a
// rack whose hook holds a flask. Accessors and teardown are inherited.
class NestedPlaceholderTest : public PlaceholderServiceTest {
protected:
    void StartRack() {
        StartScene(R"(<Placeholder Id="Stand" ItemId="Rack"/>)",
                   R"(<Items><Element Id="Flask" Title="Flask"/>
                      <Element Id="Rack" Title="Rack"><Elements><Placeholder Id="Hook" ItemId="Flask"/></Elements></Element>
                      </Items>)");
        _builder = Make<Builder::Core::Builder>(GetEngine());
        _builder->Initialize();
    }

    /// The placeholder inside the rack that "Stand" holds.
    Placeholder& InnerHook() const {
        // Found by elimination, because the copy inside the rack need not keep the id "Hook". This
        // relies on there being just two placeholders in the scene.
        for (const Ptr<Placeholder>& placeholder : Service().GetAllPlaceholders()) {
            if (placeholder != &Slot("Stand")) {
                return *placeholder;
            }
        }
        throw KeyNotFoundException("No hook in the stand's rack.");
    }
};

TEST_F(NestedPlaceholderTest, AnEditInsideANestedInstanceMarksOnlyItsPlaceholderAndBlocksTheOuterApply) {
    StartRack();
    ASSERT_EQ(Service().GetAllPlaceholders().size(), 2U) << "the hook of the item itself is never listed";
    Placeholder& hook = InnerHook();
    // The lookup goes by id: if the copy kept "Hook" it is an untouched instance and gives 5,
    // otherwise the id is unknown and gives 0.
    EXPECT_EQ(static_cast<int>(Service().GetPlaceholderCleanupDirectives("Hook")), hook.GetId() == "Hook" ? 5 : 0);
    ASSERT_EQ(Service().GetNestedPlaceholders(&Held("Stand")).size(), 1U);

    hook.GetCurrentElement()->SetTitle("Beaker");
    EXPECT_TRUE(hook.HasOwnChanges());
    EXPECT_FALSE(Slot("Stand").HasOwnChanges()) << "only the placeholder whose element was edited";
    EXPECT_TRUE(Held("Stand").IsItemBased()) << "the enclosing instance contains an edit";
    // The rack already counts as item based, so the refusal comes from the edit nested in it and
    // not from a lack of changes.
    EXPECT_EQ(FailureOf([&] { Service().ApplyChangesToItem(&Held("Stand")); }),
              "There are nested Placeholder with changed CurrentElement");
    EXPECT_EQ(FailureOf([&] { Service().RevertChanges(&Held("Stand")); }),
              "There are nested Placeholder with changed CurrentElement");

    Service().RevertChanges(hook.GetCurrentElement());
    EXPECT_FALSE(hook.HasOwnChanges());
    EXPECT_TRUE(Held("Stand").IsCreatedByPlaceholder()) << "re-instantiating the inner one restores the outer";
    EXPECT_FALSE(Held("Stand").IsItemBased());
}

// An edit inside the nested instance, undone, leaves both instances as their items make them; an edit made after
// another one on the same instance takes back only what it changed.
TEST_F(NestedPlaceholderTest, UndoingAnEditInsideANestedInstanceLeavesBothUnchanged) {
    StartRack();
    Placeholder& hook = InnerHook();
    Builder::Services::CommandService& commands = *_builder->GetCommandService();
    // Goes through the command service, so that Undo can take the edit back.
    const auto retitle = [&](Element& element, const std::string& title) {
        commands.Execute(*Make<Builder::Commands::SetterCommand>(element, Element::TitleProperty, Kit::Value(title)));
    };
    // The hook is edited first and the stand second, so the first Undo reaches only the stand. The
    // rack then has no edit of its own but still contains one, which is why it stays item based
    // until the second Undo.
    retitle(*hook.GetCurrentElement(), "Beaker");
    retitle(Held("Stand"), "Shelf");
    ASSERT_TRUE(hook.HasOwnChanges());
    ASSERT_TRUE(Slot("Stand").HasOwnChanges());

    commands.Undo();
    EXPECT_FALSE(Slot("Stand").HasOwnChanges()) << "the stand's own edit is gone";
    EXPECT_TRUE(Held("Stand").IsItemBased()) << "the hook's edit is still inside it";
    EXPECT_TRUE(hook.HasOwnChanges());

    commands.Undo();
    EXPECT_FALSE(hook.HasOwnChanges());
    EXPECT_TRUE(hook.GetCurrentElement()->IsCreatedByPlaceholder());
    EXPECT_TRUE(Held("Stand").IsCreatedByPlaceholder());
    EXPECT_FALSE(Held("Stand").IsItemBased());
    EXPECT_EQ(static_cast<int>(Service().GetPlaceholderCleanupDirectives("Stand")), 5);
}

} // namespace
