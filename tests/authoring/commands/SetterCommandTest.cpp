/*
 * Checks property edits made through SetterCommand, both run directly and asked for by name
 * through the remote service. StartBuilder loads a scene, puts a builder on its engine and keeps
 * the builder's command service, which holds the undo history the tests read. Set sends a new
 * command through that service, and the remote service is built on the same builder, so its edits
 * can be undone from the same place. A test has to call StartBuilder before it uses either.
 */
#include "authoring/commands/SetterCommand.h"

#include "authoring/commands/CommandService.h"
#include "authoring/protocol/Builder.h"
#include "core/markup/MarkupExtension.h"
#include "support/EngineFixture.h"
#include "viewmodels/scene/elements/Element.h"

using namespace Zemra::Zarar;
using Builder::Commands::SetterCommand;
using Builder::CommunicationServices::SetterCommandCommunicationService;
using Builder::Services::CommandService;
using ViewModels::Base;
using ViewModels::Element;

namespace {

class SetterCommandTest : public Testing::EngineFixture {
protected:
    void StartBuilder(std::string_view elements) {
        StartScene(elements);
        _builder = Make<Builder::Core::Builder>(GetEngine());
        _builder->Initialize();
        _commands = _builder->GetCommandService();
        _remote = Make<SetterCommandCommunicationService>(Ptr<Builder::Interfaces::IBuilder>(_builder), nullptr);
    }

    // The references to both services are let go before the builder is destroyed. Destroy is
    // called without a null check, so a test on this fixture must have called StartBuilder.
    void TearDown() override {
        _remote = nullptr;
        _commands = nullptr;
        _builder->Destroy();
        _builder = nullptr;
    }

    CommandService& Commands() { return *_commands; }
    SetterCommandCommunicationService& Remote() { return *_remote; }

    void Set(DependencyObject& target, const DependencyProperty& property, Kit::Value value) {
        Commands().Execute(*Make<SetterCommand>(target, property, std::move(value)));
    }

private:
    Ref<Builder::Core::Builder> _builder;
    Ref<CommandService> _commands;
    Ref<SetterCommandCommunicationService> _remote;
};

TEST_F(SetterCommandTest, UndoOverABoundPropertyRestoresTheExpressionText) {
    StartBuilder(
        R"(<Element Id="Cup" SourceId="cup" Mass="2"/><Element Id="Lid" SourceId="lid" Mass="{Binding Mass, ElementId=Cup}"/>)");
    Element& lid = Find<Element>("Lid");
    EXPECT_EQ(2, lid.Get(Element::MassProperty));

    // Writing a plain value replaces the binding, so from here Lid no longer follows Cup.
    Set(lid, Element::MassProperty, 5.0);
    EXPECT_FALSE(lid.HasMarkupExtensionForProperty(Element::MassProperty));
    EXPECT_EQ(5, lid.Get(Element::MassProperty));

    Commands().Undo();
    ASSERT_TRUE(lid.HasMarkupExtensionForProperty(Element::MassProperty));
    // Cup moves from 2 to 3 because 2 alone could be a restored plain value; Lid reading 3 shows
    // that the binding is live again.
    Find<Element>("Cup").Set(Element::MassProperty, 3.0);
    EXPECT_EQ(3, lid.Get(Element::MassProperty));
}

TEST_F(SetterCommandTest, AnExpressionTextGivenAsAValueBecomesAnExpression) {
    StartBuilder(R"(<Element Id="Cup" SourceId="cup" Comments="a"/><Element Id="Lid" SourceId="lid"/>)");
    Element& lid = Find<Element>("Lid");
    Set(lid, Base::CommentsProperty, "{Binding Comments, ElementId=Cup}");
    EXPECT_TRUE(lid.HasMarkupExtensionForProperty(Base::CommentsProperty));
    EXPECT_EQ("a", lid.Get(Base::CommentsProperty));
}

TEST_F(SetterCommandTest, AnIdMustBeABuilderIdThatItsScopeDoesNotHold) {
    StartBuilder(R"(<Element Id="Cup" SourceId="cup"/><Element Id="Lid" SourceId="lid"/>)");
    Element& cup = Find<Element>("Cup");
    // Word characters are letters, combining marks, decimal digits and joining punctuation, as the tool counts
    // them: a decomposed accent belongs to an id, a superscript or a Roman numeral does not.
    const struct {
        Kit::Value Id;
        bool Accepted;
    } cases[] = {{"Mug-2_ü", true},  {"Cafe\u0301", true}, {"a\u203Fb", true}, {"two words", false}, {"line\n", false},
                 {"x\u00B2", false}, {"\u216B", false},    {42, false},        {{}, false},          {"Lid", false}};
    // CanExecute is asked without running the command, so Cup keeps its id and the cases do not
    // affect each other. The last three are refused for other reasons than their characters: 42 is
    // a number, {} is empty, and Lid is taken by the other element.
    for (const auto& each : cases) {
        EXPECT_EQ(each.Accepted, Make<SetterCommand>(cup, DependencyObject::IdProperty, each.Id)->CanExecute())
            << Kit::ToText(each.Id);
    }
    EXPECT_EQ("Cup", cup.GetId());
}

TEST_F(SetterCommandTest, AnIdWithABlankThatTheDocumentGaveCanBeRenamedAndRestored) {
    StartBuilder(R"(<Element Id="Old cup" SourceId="cup"/>)");
    Element& cup = Find<Element>("Old cup");
    // The old id has a blank, which the rule for new ids refuses; undo must put it back all the
    // same.
    Set(cup, DependencyObject::IdProperty, "Cup");
    EXPECT_EQ(&cup, FindOrNull("Cup"));
    Commands().Undo();
    EXPECT_EQ("Old cup", cup.GetId());
    EXPECT_EQ(&cup, FindOrNull("Old cup"));
    EXPECT_EQ(nullptr, FindOrNull("Cup"));
    EXPECT_EQ(1, Commands().GetRedoCount());
}

TEST_F(SetterCommandTest, TheRemoteServiceNamesTheObjectWhenItRefusesAnEdit) {
    StartBuilder(
        R"(<Element Id="Cup" SourceId="cup" Comments="{Binding Path=Id}"/><Element Id="Lid" SourceId="lid"/>)");
    Element& cup = Find<Element>("Cup");
    Element& lid = Find<Element>("Lid");
    EXPECT_EQ("BuilderException: Can't set Lid.Comments: binding string is empty",
              Testing::FailureOf([&] { Remote().SetValueFromBindingString(&lid, "Comments", ""); }));
    EXPECT_EQ("BuilderException: Can't remove MarkupExtension for Lid.Comments: the property doesn't have "
              "MarkupExtension",
              Testing::FailureOf([&] { Remote().RemoveMarkupExtension(&lid, "Comments"); }));
    // Refused edits must leave no entry in the undo history.
    EXPECT_EQ(0, Commands().GetUndoCount());
    EXPECT_NE("no exception", Testing::FailureOf([&] { Remote().SetValue(&lid, "NoSuchProperty", {"1"}); }));
    EXPECT_EQ("PlatformException: Cannot execute command of type SetterCommand",
              Testing::FailureOf([&] { Remote().SetValue(&lid, "TotalMass", {"1"}); }));

    // The remote service takes the value as text and gives back the number 4.5.
    EXPECT_EQ(Kit::Value(4.5), Remote().SetValue(&lid, "Mass", {"4.5"}));
    EXPECT_EQ(Kit::Value(), Remote().RemoveMarkupExtension(&cup, "Comments"));
    EXPECT_FALSE(cup.HasMarkupExtensionForProperty(Base::CommentsProperty));
    // The last entry is the removal, so one undo brings the binding back and leaves Lid's mass at
    // 4.5, which the final check relies on.
    Commands().Undo();
    ASSERT_TRUE(cup.HasMarkupExtensionForProperty(Base::CommentsProperty));
    EXPECT_EQ("{Binding Path=Id}", cup.GetMarkupExtension(Base::CommentsProperty)->GetText());
    EXPECT_TRUE(Make<SetterCommand>(lid, Element::MassProperty, 4.5)->AreValuesEqual());
}

} // namespace
