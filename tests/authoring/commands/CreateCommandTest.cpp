/*
 * Exercises the ways the authoring tool makes new objects: whole templates, which load over
 * several frames and enter the undo history, and single children or roots, which a creator suited
 * to the container adds at once. StartLab brings up the scene, the builder and the service; the
 * tests then call the service and look at the scene, the collections and the undo count. Where
 * that count is checked for children, it stays at zero. One test goes through the message link
 * instead, so that the method names and the argument forms of the tool are covered as well.
 */
#include "authoring/commands/CreateCommands.h"

#include "authoring/commands/BuilderTest.h"
#include "authoring/commands/SetterCommand.h"
#include "authoring/protocol/CommunicationManager.h"
#include "authoring/protocol/IObjectExposer.h"
#include "engine/IEngine.h"
#include "engine/managers/ConversationManager.h"
#include "kit/io/File.h"
#include "kit/json/Json.h"
#include "viewmodels/actions/conditions/CompositeCondition.h"
#include "viewmodels/actions/flow/CompositeAction.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/chemistry/phases/PhaseSeparationRule.h"
#include "viewmodels/chemistry/rules/ReactionRule.h"
#include "viewmodels/chemistry/rules/Rule.h"
#include "viewmodels/chemistry/rules/RuleParts.h"
#include "viewmodels/chemistry/substances/Substance.h"
#include "viewmodels/gui/dialogue/Conversation.h"
#include "viewmodels/gui/dialogue/GUIDialogue.h"
#include "viewmodels/gui/panels/GUIPage.h"
#include "viewmodels/gui/panels/GUIScreen.h"
#include "viewmodels/progression/library/Image.h"
#include "viewmodels/progression/quests/Task.h"
#include "viewmodels/progression/quizzes/ConversationOption.h"
#include "viewmodels/progression/quizzes/QuizBlock.h"
#include "viewmodels/progression/quizzes/QuizBlockReference.h"
#include "viewmodels/progression/quizzes/QuizBlockReferenceCollection.h"
#include "viewmodels/scene/containers/Container.h"
#include "viewmodels/scene/containers/Content.h"
#include "viewmodels/scene/containers/ContentCollection.h"
#include "viewmodels/scene/elements/Element.h"

using namespace Zemra::Zarar;
using Builder::CommunicationServices::CreateCommandCommunicationService;
using testing::HasSubstr;
using testing::MatchesRegex;
using ViewModels::Element;

namespace {

// RootObjectId names the element that the creation hands back, which is why the tests can compare
// the result with what they find under the id Bottle.
constexpr std::string_view Bottle =
    R"(<ElementTemplate XmlVersion="85" RootObjectId="Bottle"><Elements><Element Id="Bottle" SourceId="bottle"/>)"
    R"(</Elements></ElementTemplate>)";

class CreateCommandTest : public Testing::BuilderTest {
protected:
    // Has to run before Create or ChildFor, because the service takes the builder and does not
    // exist until then. The default scene has one surface for templates to land on; tests that
    // need only the other sections pass an empty scene.
    void StartLab(std::string_view elements = R"(<Surface Id="Bench"/>)", std::string_view rest = {}) {
        StartBuilder(elements, rest);
        _service = Make<CreateCommandCommunicationService>(&GetBuilder());
    }

    /// Waits for the template and gives what it made.
    Ptr<ViewModels::Base> Create(std::string_view xml, std::string_view target) {
        // An id that finds nothing gives a null target, which is how a test asks for the default
        // place.
        auto task = _service->Create(std::string(xml), "Bottle.xml", nullptr,
                                     Cast<IViewModel>(FindOrNull(std::string(target))));
        // The load finishes on a later frame, so the engine has to be run until the task is done;
        // reading the result straight away would be too early.
        EXPECT_TRUE(RunUntil([&] { return task.IsCompleted(); }, 5));
        return task.GetResult();
    }

    // The result is read with no frame run in between, so this helper relies on children being
    // made synchronously. A refusal comes out of it as an exception, which the tests below catch
    // around the whole call.
    Ptr<ViewModels::Base> ChildFor(Ptr<Object> container, std::vector<Kit::Value> parameters = {}) {
        const auto values = Make<Array<Kit::Value>>();
        for (Kit::Value& value : parameters) {
            values->Add(std::move(value));
        }
        return _service->CreateChildFor(Cast<IViewModel>(container), values).GetResult();
    }

    // Lists direct children only, in the order of the collection, so one comparison covers both
    // membership and order.
    static std::vector<std::string> IdsOf(const Element& element) {
        std::vector<std::string> ids;
        for (const Ptr<Element>& child : *element.GetElements()) {
            ids.push_back(child->GetId());
        }
        return ids;
    }

    Ref<CreateCommandCommunicationService> _service;
};

TEST_F(CreateCommandTest, UndoAndRedoOfATemplatePutTheSameObjectsBackWithoutLoadingItAgain) {
    StartLab();
    auto& bench = Find<Element>("Bench");
    const Ptr<ViewModels::Base> made = Create(Bottle, "Bench");
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetParent(), &bench);
    EXPECT_EQ(IdsOf(bench), std::vector<std::string>{"Bottle"});
    EXPECT_EQ(Commands().GetUndoCount(), 1);

    // Undo has to take the bottle out of the bench and out of the id lookup while keeping the
    // object itself, since the redo below must bring back the same pointer and not load a second
    // one.
    Commands().Undo();
    EXPECT_EQ(IdsOf(bench), std::vector<std::string>{});
    EXPECT_EQ(FindOrNull("Bottle"), nullptr);
    Commands().Redo();
    EXPECT_EQ(IdsOf(bench), std::vector<std::string>{"Bottle"});
    EXPECT_EQ(FindOrNull("Bottle"), made) << "the very same object, found by its id";
    // Being back in the collection is not enough: the object also has to be running again after
    // its time away.
    EXPECT_TRUE(made->IsActive());
}

TEST_F(CreateCommandTest, WhatAnUndoneTemplateMadeIsDestroyedByTheNextCommand) {
    StartLab(R"(<Surface Id="Bench"/><Element Id="Stool" SourceId="stool"/>)");
    // Held by a Ref, so that the object can still be asked whether it was destroyed after the
    // history has let go of it.
    const Ref<ViewModels::Base> made = Create(Bottle, "Bench");
    Commands().Undo();
    EXPECT_FALSE(made->IsDestroyed());
    // Any new command would do here. It discards the undone creation from the redo side, and that
    // final reversal is what destroys the bottle; until then a redo could still have needed it.
    Commands().Execute(
        *Make<Builder::Commands::SetterCommand>(Find<Element>("Stool"), Element::RotationProperty, Kit::Value(10.0f)));
    EXPECT_TRUE(made->IsDestroyed());
}

TEST_F(CreateCommandTest, AnUndoWhileTheTemplateStillLoadsFailsAndDropsTheCommand) {
    IsKelvoAvailable = true;
    // The file has to be in place before the template asks for it. The template names it by the
    // same path relative to the temporary folder.
    const std::filesystem::path quiz = Testing::TempFolder() / "Quizzes/Late.xml";
    std::filesystem::create_directories(quiz.parent_path());
    Kit::File::Write(quiz.string(), R"(<QuizBlock Id="Late"><Quiz Id="Q" Sentence="Why?"><Options>)"
                                    R"(<Option Sentence="Yes" IsCorrectAnswer="true"/></Options></Quiz></QuizBlock>)");
    StartLab();
    // The template waits for its quiz block, which arrives on a later frame.
    const auto command = Make<Builder::Commands::CreateCommand>(
        R"(<ElementTemplate XmlVersion="85" RootObjectId="Bottle"><QuizBlockReferences>)"
        R"(<QuizBlockReference Id="Late" ExternalQuizBlockPath="Quizzes/Late.xml"/></QuizBlockReferences>)"
        R"(<Elements><Element Id="Bottle" SourceId="bottle"/></Elements></ElementTemplate>)",
        "Bottle.xml", std::nullopt, &Find<Element>("Bench"));
    // Executed directly and not through the Create helper, which would wait until the load is over
    // and miss the moment this test is about.
    Commands().Execute(*command);
    // If the template were already loaded here, the undo below would succeed and the test would
    // show nothing, so it stops at once in that case.
    ASSERT_FALSE(command->CanReverse());
    EXPECT_THAT([&] { Commands().Undo(); },
                testing::ThrowsMessage<Exception>(HasSubstr("Cannot reverse command of type CreateCommand")));
    // A refused undo drops the entry altogether: the command is on neither stack, so it can be
    // neither undone nor redone.
    EXPECT_EQ(Commands().GetUndoCount(), 0);
    EXPECT_EQ(Commands().GetRedoCount(), 0);
    // Losing its place in the history does not stop the load. The command still finishes, becomes
    // reversible, and the bottle appears on the bench.
    ASSERT_TRUE(RunUntil([&] { return command->CanReverse(); }, 5));
    EXPECT_EQ(IdsOf(Find<Element>("Bench")), std::vector<std::string>{"Bottle"});
}

TEST_F(CreateCommandTest, AnEmptyTemplateOrAMissingTargetIsRefused) {
    StartLab();
    // The refusal comes out of the call itself and not out of the returned task, so no frames have
    // to be run.
    EXPECT_THAT([&] { _service->Create("", "Bottle.xml", nullptr, &Find<Element>("Bench")); },
                testing::ThrowsMessage<Exception>(HasSubstr("Cannot execute command of type")));
    // Here the template is whole and the bench exists; the empty second argument alone is enough
    // for a refusal.
    EXPECT_THAT([&] { _service->Create(std::string(Bottle), "", nullptr, &Find<Element>("Bench")); },
                testing::ThrowsMessage<Exception>(HasSubstr("Cannot execute command of type")));
    EXPECT_EQ(Commands().GetUndoCount(), 0);
}

TEST_F(CreateCommandTest, WithoutATargetATemplateGoesOnTheFirstSurfaceOfTheScene) {
    // Lamp stands first but is no surface, and Shelf is a surface but comes later, so only a
    // choice by type and then by document order gives Bench.
    StartLab(R"(<Element Id="Lamp" SourceId="lamp"/><Surface Id="Bench"/><Surface Id="Shelf"/>)");
    EXPECT_EQ(_service->GetTarget(), &Find<Element>("Bench"));
    const Ptr<ViewModels::Base> made = Create(Bottle, "");
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetParent(), &Find<Element>("Bench"));
}

TEST_F(CreateCommandTest, AConversationGetsANumberedOptionWithAGeneratedId) {
    StartLab({}, R"(<Conversations><Conversation Id="Ask" Sentence="Which?"><Options><Option Sentence="A"/>
                    <Option Sentence="B"/><Option Sentence="C"/></Options></Conversation></Conversations>)");
    auto& conversation = Find<ViewModels::GUI::Dialogue::Conversation>("Ask");
    const auto option = Cast<ViewModels::ConversationOption>(ChildFor(&conversation));
    ASSERT_TRUE(option);
    // Numbers start at one: with A, B and C in place the new option is number 4, which is also the
    // new count.
    EXPECT_EQ(option->GetIndex(), 4);
    // Generated ids join the type's short name and a number with an underscore. Only the pattern
    // is checked, as the number itself is not part of the contract.
    EXPECT_THAT(option->GetId(), MatchesRegex("ConversationOption_[0-9]+"));
    EXPECT_EQ(conversation.GetOptions()->GetCount(), 4);
    EXPECT_EQ(Commands().GetUndoCount(), 0) << "not undoable";
}

TEST_F(CreateCommandTest, AContentTakesTheNextFreeTypeUntilNoneIsLeft) {
    StartLab(
        R"(<Container Id="Cup"><Contents><Content Type="Acid" Amount="1"/></Contents></Container>)",
        R"(<ContentTypes><ContentType Id="Water"/><ContentType Id="Acid"/><ContentType Id="Base"/></ContentTypes>)");
    const Ptr<ViewModels::Collections::ContentCollection> contents = Find<ViewModels::Container>("Cup").GetContents();
    const auto first = Cast<ViewModels::Content>(ChildFor(contents));
    ASSERT_TRUE(first);
    // Acid is taken, so Water and Base are free. The new content gets Base first and Water second;
    // a plain search from the start of the list would give them the other way round. With all
    // three used, the third request fails instead of repeating a type.
    EXPECT_EQ(first->GetType(), "Base");
    EXPECT_THAT(first->GetId(), MatchesRegex("Content_[0-9]+"));
    EXPECT_EQ(Cast<ViewModels::Content>(ChildFor(contents))->GetType(), "Water");
    EXPECT_THAT([&] { ChildFor(contents); },
                testing::ThrowsMessage<Exception>(HasSubstr("There's no available Content Type")));
}

TEST_F(CreateCommandTest, ARuleIsMadeByItsKindName) {
    StartLab({}, R"(<Rules><ReactionRule Id="Existing"/></Rules>)");
    const auto rules = GetEngine().GetRules();
    // A rule collection can hold several kinds, so the kind has to be passed as a parameter:
    // leaving it out fails just as an unknown name does.
    EXPECT_THAT([&] { ChildFor(rules); }, testing::Throws<Exception>());
    EXPECT_THAT([&] { ChildFor(rules, {std::string("Nope")}); },
                testing::ThrowsMessage<Exception>(HasSubstr("Unexpected rule type: Nope")));
    const auto phases = Cast<ViewModels::Rules::PhaseSeparation::PhaseSeparationRule>(
        ChildFor(rules, {std::string("PhaseSeparationRule")}));
    ASSERT_TRUE(phases);
    // The two phases are made together with the rule, so code that reads them needs no null check
    // on a fresh rule.
    EXPECT_TRUE(phases->GetPhase1());
    EXPECT_TRUE(phases->GetPhase2());
    // One rule from the document and one made here: the two refused requests added nothing.
    EXPECT_EQ(rules->GetCount(), 2);
}

TEST_F(CreateCommandTest, AQuizBlockAnswersWithItselfHoldingOneMoreQuiz) {
    StartLab({}, R"(<QuizBlockReferences><QuizBlockReference Id="Block"/></QuizBlockReferences>)");
    const auto references = GetEngine().GetQuizBlockReferences();
    // The request names the collection of blocks, yet a block is held through a reference. The
    // creation therefore has to add a reference as well, which the checks below look for at the
    // end of the reference list.
    const Ptr<ViewModels::QuizBlock> block =
        Cast<ViewModels::QuizBlock>(ChildFor(references->GetQuizBlockCollection()));
    ASSERT_TRUE(block);
    EXPECT_THAT(block->GetId(), MatchesRegex("QuizBlock_[0-9]+"));
    const auto reference = references->GetItem(references->GetCount() - 1);
    EXPECT_EQ(reference->GetQuizBlock(), block);
    EXPECT_EQ(reference->GetGUIDialogueId(), "Conversation_Kivtab");
    EXPECT_TRUE(references->GetQuizBlockCollection()->Contains(block)) << "so that deleting it finds its place";

    // Asked for a child, a block gives back itself and not the new quiz, so a caller sees the
    // addition only in the block's quizzes, here going from none to one.
    EXPECT_EQ(ChildFor(block), block);
    EXPECT_EQ(block->GetQuizzes()->GetCount(), 1);
}

// The texts are compared whole, because creating a child and asking about its type word the
// refusal differently: "supported yet" in the one, "yet supported" in the other. Merging the two
// messages would break this test.
TEST_F(CreateCommandTest, ContainersWithoutACreatorAreRefusedInTwoWordings) {
    StartLab(R"(<Element Id="Lamp" SourceId="lamp"/>)");
    auto& lamp = Find<Element>("Lamp");
    EXPECT_THAT([&] { ChildFor(&lamp); },
                testing::ThrowsMessage<Exception>(testing::StrEq("This functionality is not supported yet")));
    EXPECT_THAT([&] { _service->IsChildOfType(TypeOf<Element>(), &lamp, false); },
                testing::ThrowsMessage<Exception>(testing::StrEq("This functionality is not yet supported")));
}

TEST_F(CreateCommandTest, TypeQuestionsCompareWithWhatTheCreatorMakes) {
    StartLab({}, R"(<Conversations><Conversation Id="Ask"/></Conversations>
                    <Quests><Quest Id="Quest"><Missions><Mission Id="M"><Tasks><Task Id="Pour"/></Tasks></Mission>
                    </Missions></Quest></Quests>)");
    auto& conversation = Find<ViewModels::GUI::Dialogue::Conversation>("Ask");
    // With the last argument true only the very type that would be made counts, so its base type
    // is turned down on the next line.
    EXPECT_TRUE(_service->IsChildOfType(TypeOf<ViewModels::ConversationOption>(), &conversation, true));
    EXPECT_FALSE(_service->IsChildOfType(TypeOf<ViewModels::Base>(), &conversation, true));

    auto& task = Find<ViewModels::Task>("Pour");
    // For StartActions the type compared with is Action. With the flag off its base type is
    // accepted too, but the narrower CompositeAction is not, even though the roots made in the
    // next test are composites. A property that holds no root, such as Id, is refused.
    EXPECT_TRUE(_service->IsRootOfType(TypeOf<ViewModels::Action>(), &task, "StartActions", true));
    EXPECT_TRUE(_service->IsRootOfType(TypeOf<ViewModels::Base>(), &task, "StartActions", false));
    EXPECT_FALSE(_service->IsRootOfType(TypeOf<ViewModels::Actions::CompositeAction>(), &task, "StartActions", false));
    EXPECT_THAT([&] { _service->IsRootOfType(TypeOf<ViewModels::Action>(), &task, "Id", false); },
                testing::ThrowsMessage<Exception>(testing::StrEq("This functionality is not supported yet")));
}

TEST_F(CreateCommandTest, ATaskGetsEmptyRootsForItsActionsAndConditions) {
    StartLab({}, R"(<Quests><Quest Id="Quest"><Missions><Mission Id="M"><Tasks><Task Id="Pour"/></Tasks></Mission>
                    </Missions></Quest></Quests>)");
    auto& task = Find<ViewModels::Task>("Pour");
    // The root is chosen by the name of the task's property and is also stored there, so the
    // caller has nothing to assign. An action property gets a composite action, a condition
    // property such as FailedWhen a composite condition.
    const auto actions = Cast<ViewModels::Actions::CompositeAction>(_service->CreateRoot(&task, "CompletedActions"));
    ASSERT_TRUE(actions);
    EXPECT_EQ(task.GetCompletedActions(), actions);
    EXPECT_TRUE(actions->IsTransientInstance());
    const auto conditions = Cast<ViewModels::Conditions::CompositeCondition>(_service->CreateRoot(&task, "FailedWhen"));
    ASSERT_TRUE(conditions);
    EXPECT_EQ(task.GetFailedWhen(), conditions);
}

} // namespace

namespace {

using Builder::Managers::CommunicationManager;

TEST_F(CreateCommandTest, TheToolCreatesThroughTheLinkWithVariablesParametersAndTypeArguments) {
    StartLab(R"(<Surface Id="Bench"/>)", R"(<Rules><ReactionRule Id="Existing"/></Rules>
        <Conversations><Conversation Id="Ask" Sentence="Which?"/></Conversations>)");
    CommunicationManager& manager = CommunicationManager::GetInstance();
    // The manager needs the builder before the first message arrives, since the messages below act
    // on that builder's engine.
    manager.SetupForBuilderMode(GetBuilder());
    std::vector<std::string> sent;
    manager.OutputMessage += {Testing::Owner(), [&](std::string text) { sent.push_back(std::move(text)); }};
    // The tool refers to live objects by the id under which the exposer knows them, written as a
    // quoted JSON string ready to be put among the arguments.
    const auto idOf = [&](Object& object) {
        return "\"" + manager.GetObjectExposer()->GetObjectExposeId(object) + "\"";
    };
    const auto call = [&](const std::string& method, const std::string& arguments) {
        // Emptied before every call, so that what is read afterwards belongs to this call and not
        // to an earlier one.
        sent.clear();
        manager.HandleMessage(R"({"Type":"execute-method","CallId":"7","ClassName":"CreateCommand","MethodName":")" +
                              method + R"(","MethodArguments":[)" + arguments + "]}");
        // The answer to a template creation comes only after its load, so frames are run until
        // something has been sent. If nothing comes, the check fails and an empty value is
        // returned, which avoids reading the last item of an empty list.
        EXPECT_TRUE(RunUntil([&] { return !sent.empty(); }, 5));
        return sent.empty() ? Json() : ParseJson(sent.back());
    };

    // The arguments are the template, its file name, the variables and the target. Both places
    // with ${name} are filled from the variables, so the element arrives as Jug; the null target
    // sends it to the first surface, Bench.
    const Json created =
        call("Create", R"("<ElementTemplate XmlVersion=\"85\" RootObjectId=\"${name}\"><Elements>)"
                       R"(<Element Id=\"${name}\" SourceId=\"bottle\"/></Elements></ElementTemplate>",)"
                       R"("Bottle.xml",{"name":"Jug"},null)");
    EXPECT_FALSE(created.contains("ErrorMessage")) << WriteJson(created);
    EXPECT_EQ(IdsOf(Find<Element>("Bench")), std::vector<std::string>{"Jug"});

    // The nested list carries the creator's parameters, here the kind of rule, just as the second
    // argument of ChildFor does.
    const Json rule = call("CreateChildFor", idOf(*GetEngine().GetRules()) + R"(,["SolutionRule"])");
    EXPECT_FALSE(rule.contains("ErrorMessage")) << WriteJson(rule);
    EXPECT_EQ(GetEngine().GetRules()->GetCount(), 2);

    // A type argument travels as a string holding the type's full name.
    const std::string option = "\"" + TypeOf<ViewModels::ConversationOption>().GetFullName() + "\"";
    const auto& conversation = Find<ViewModels::GUI::Dialogue::Conversation>("Ask");
    EXPECT_EQ(
        call("IsChildOfType", option + "," + idOf(const_cast<ViewModels::GUI::Dialogue::Conversation&>(conversation)) +
                                  ",true")["ReturnedValue"],
        true);
    // The manager is a shared instance that outlives this test, so it is cleared while the builder
    // it was set up with still exists.
    manager.Clear();
}

} // namespace

namespace {

/// The plain model items: each row names a collection of the lab and what the tool asks to add to it.
TEST_F(CreateCommandTest, PlainItemsJoinTheirCollectionWithTheRightParent) {
    // Every collection used below already holds at least one item, so a new item put at the front
    // would be told apart from one appended at the end.
    StartLab(R"(<Surface Id="Bench"/>)",
             R"(<SubstanceTypes><SubstanceType Id="Water"/><SubstanceType Id="Salt"/></SubstanceTypes>
                <Images><Image Id="Curve"/></Images>
                <GUI><GUIScreen Id="Home"><GUIPage Id="Lab"/></GUIScreen></GUI>
                <Rules><ReactionRule Id="Reaction"><Reactants><Reagent SubstanceType="Salt"/></Reactants>
                  <Conditions><Condition RequiredImpact="stirring"/></Conditions></ReactionRule>
                  <PhaseSeparationRule Id="Split"><Phase1 Type="Water"><AssociatedSubstances>
                    <AssociatedSubstance Type="Salt"/></AssociatedSubstances></Phase1><Phase2 Type="Water"/>
                  </PhaseSeparationRule></Rules>)");
    auto& engine = GetEngine();
    auto& reaction = Find<ViewModels::Rules::ReactionRule>("Reaction");
    auto& split = Find<ViewModels::Rules::PhaseSeparation::PhaseSeparationRule>("Split");
    auto& screen = Find<ViewModels::GUI::GUIScreen>("Home");
    struct Row {
        const char* what;
        Ptr<Object> collection;
        const Kit::Type& made;
        Ptr<IViewModel> parent; // null: the collection itself
    };
    // An image hangs under the engine and a page under its screen, while the other four have the
    // collection itself as parent.
    const Row rows[] = {
        {"image", engine.GetImages(), TypeOf<ViewModels::Image>(), &engine},
        {"page", screen.GetGUIPages(), TypeOf<ViewModels::GUI::GUIPage>(), &screen},
        {"reagent", reaction.GetReactants(), TypeOf<ViewModels::Rules::Reagent>(), nullptr},
        {"substance type", engine.GetSubstanceTypes(), TypeOf<ViewModels::Substances::SubstanceType>(), nullptr},
        {"rule condition", reaction.GetConditions(), TypeOf<ViewModels::Rules::RuleCondition>(), nullptr},
        {"associated substance", split.GetPhase1()->GetAssociatedSubstances(),
         TypeOf<ViewModels::Rules::PhaseSeparation::AssociatedSubstance>(), nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(row.collection);
        // The collections hold different item types, so they are reached through the untyped
        // sequence interface, which lets one loop serve all the rows.
        auto& items = CastOrThrow<Kit::ISequence>(*row.collection);
        const int before = items.GetCount();
        const Ptr<ViewModels::Base> item = ChildFor(row.collection);
        ASSERT_TRUE(item);
        // Comparing the addresses of the type objects demands the exact type; an item of a derived
        // type would fail.
        EXPECT_EQ(&item->RuntimeType(), &row.made);
        EXPECT_EQ(items.GetCount(), before + 1);
        EXPECT_EQ(items.GetValueAt(before).As<Ptr<Object>>(), Ptr<Object>(item)) << "appended last";
        EXPECT_EQ(item->GetParent(), row.parent ? row.parent : Cast<IViewModel>(row.collection));
    }
    EXPECT_EQ(Commands().GetUndoCount(), 0) << "none of these is undoable";
}

TEST_F(CreateCommandTest, ANewReagentTakesTheFirstSubstanceTypeOrNone) {
    StartLab({}, R"(<SubstanceTypes><SubstanceType Id="Water"/><SubstanceType Id="Salt"/></SubstanceTypes>
                    <Rules><ReactionRule Id="Reaction"><Reactants><Reagent SubstanceType="Salt"/></Reactants>
                    </ReactionRule></Rules>)");
    const auto reactants = Find<ViewModels::Rules::ReactionRule>("Reaction").GetReactants();
    const auto types = GetEngine().GetSubstanceTypes();
    // The existing reagent uses Salt, yet the new one gets Water: the choice is simply the first
    // type of the lab and does not follow the neighbours. Once the types are cleared, a reagent is
    // still made, only with no substance type.
    EXPECT_EQ(Cast<ViewModels::Rules::Reagent>(ChildFor(reactants))->GetSubstanceType(), types->GetItem(0));
    EXPECT_EQ(types->GetItem(0)->GetId(), "Water");
    types->Clear();
    EXPECT_EQ(Cast<ViewModels::Rules::Reagent>(ChildFor(reactants))->GetSubstanceType(), nullptr);
}

TEST_F(CreateCommandTest, ANewConversationGoesToTheConversationManagerUnderItsOwnDialogue) {
    StartLab({}, R"(<Conversations><Conversation Id="Ask"/></Conversations>)");
    auto& engine = GetEngine();
    // The request goes to the list of conversations, but the result has two levels: a new dialogue
    // under the engine and the conversation under that dialogue. It also has to be known to the
    // conversation manager by its generated id.
    const auto conversation = Cast<ViewModels::GUI::Dialogue::Conversation>(ChildFor(engine.GetConversations()));
    ASSERT_TRUE(conversation);
    EXPECT_THAT(conversation->GetId(), MatchesRegex("Conversation_[0-9]+"));
    const auto dialogue = Cast<ViewModels::GUI::GUIDialogue>(conversation->GetParent());
    ASSERT_TRUE(dialogue) << "the conversation hangs under a new dialogue";
    EXPECT_EQ(dialogue->GetParent(), &engine);
    EXPECT_EQ(engine.GetConversationManager()->GetConversation(conversation->GetId()), conversation);
}

} // namespace
