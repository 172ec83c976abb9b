/*
 * Creates new parts of a simulation for the tool, in two ways. Create wraps a piece of XML in a
 * CreateCommand and runs it through the command service, so it can be undone; the command records
 * an inverted deletion for each item that the template loader reports and later replays those.
 * CreateChildFor and CreateRoot instead look up a creator function, by container type or by
 * property, and call it directly. The Is... queries read the same two maps, so what the tool is
 * told it may create and what can be created come from one place.
 */
#include "authoring/commands/CreateCommands.h"

#include "authoring/commands/CommandService.h"
#include "authoring/commands/DeleteCommands.h"
#include "authoring/protocol/BuilderException.h"
#include "authoring/remote/MetadataCommunicationService.h"
#include "content/templates/TemplateLoader.h"
#include "core/attached/AttachedProperties.h"
#include "engine/IEngine.h"
#include "engine/managers/ConversationManager.h"
#include "engine/managers/FocusManager.h"
#include "model/actions/ActionModel.h"
#include "model/chemistry/PhaseRuleModels.h"
#include "model/chemistry/RuleModels.h"
#include "model/chemistry/SubstanceModels.h"
#include "model/conditions/ConditionModels.h"
#include "model/gui/GUIPanelModels.h"
#include "model/gui/GUIPopupModels.h"
#include "model/media/MediaModels.h"
#include "model/progression/ConversationModels.h"
#include "model/progression/QuizModels.h"
#include "model/scene/ContainerModels.h"
#include "viewmodels/actions/conditions/CompositeCondition.h"
#include "viewmodels/actions/flow/CompositeAction.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/base/sync/Synchronize.h"
#include "viewmodels/chemistry/phases/PhaseSeparationRule.h"
#include "viewmodels/chemistry/rules/MixtureTransferRule.h"
#include "viewmodels/chemistry/rules/ReactionRule.h"
#include "viewmodels/chemistry/rules/Rule.h"
#include "viewmodels/chemistry/rules/RuleParts.h"
#include "viewmodels/chemistry/rules/SolutionRule.h"
#include "viewmodels/chemistry/substances/Substance.h"
#include "viewmodels/gui/dialogue/Conversation.h"
#include "viewmodels/gui/dialogue/GUIDialogue.h"
#include "viewmodels/gui/dialogue/MultipleChoiceQuiz.h"
#include "viewmodels/gui/panels/GUIPage.h"
#include "viewmodels/gui/panels/GUIScreen.h"
#include "viewmodels/progression/library/Image.h"
#include "viewmodels/progression/quests/Task.h"
#include "viewmodels/progression/quizzes/ConversationOption.h"
#include "viewmodels/progression/quizzes/QuizBlock.h"
#include "viewmodels/progression/quizzes/QuizBlockReference.h"
#include "viewmodels/progression/quizzes/QuizBlockReferenceCollection.h"
#include "viewmodels/scene/containers/Content.h"
#include "viewmodels/scene/containers/ContentCollection.h"
#include "viewmodels/scene/containers/ContentType.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/scenes/Scene.h"
#include "viewmodels/scene/scenes/SceneCollection.h"
#include "viewmodels/scene/screens/Screen.h"
#include "viewmodels/scene/surfaces/Surface.h"

namespace Zemra::Zarar::Builder::Commands {

using Zarar::Core::Templates::TemplateSettings;

void CreateCommand::Init(std::string xml, std::string filePath, std::optional<Variables> variables,
                         Ptr<IViewModel> target, Ptr<TemplateSettings> templateSettings) {
    _xml = std::move(xml);
    _filePath = std::move(filePath);
    _variables = std::move(variables);
    _target = target;
    // Replaced by fresh settings when none are given, so Execute can attach its handlers without a
    // null check.
    _templateSettings = templateSettings ? Ref<TemplateSettings>(templateSettings) : Make<TemplateSettings>();
}

bool CreateCommand::CanExecute() {
    // Execute dereferences the target unchecked and relies on this having been asked just before,
    // as CommandService does.
    return !_xml.empty() && !_filePath.empty() && _target.Get();
}

void CreateCommand::Execute() {
    // A redo does not load the XML again: it runs the recorded commands, each of which undoes a
    // deletion, and so brings the items back.
    if (_started) {
        for (const Ref<Interfaces::ICommand>& command : _commands) {
            command->Execute();
        }
        return;
    }
    _started = true;
    // Attached before the load starts, so that items reported from inside the loading call are
    // recorded too.
    _templateSettings->Callback += {this, &CreateCommand::OnInstantiated};
    _templateSettings->DependencyInstantiated += {this, &CreateCommand::OnDependencyInstantiated};
    IViewModel& target = *_target.Get();
    const auto loader = Make<Zarar::Services::TemplateLoader>(Require(target.GetEngineRoot(), "engine"), target);
    try {
        loader->LoadFromXmlString(_xml, _filePath, _variables.value_or(Variables()), *_templateSettings);
    } catch (...) {
        // A failure of the call itself: the command is not pushed, and a later run starts afresh.
        _templateSettings->Callback -= {this, &CreateCommand::OnInstantiated};
        _templateSettings->DependencyInstantiated -= {this, &CreateCommand::OnDependencyInstantiated};
        _started = false;
        throw;
    }
}

void CreateCommand::OnDependencyInstantiated(ViewModels::Base& item) {
    // Creating is recorded as a deletion turned round: Reverse on the wrapper executes the
    // deletion, and Execute reverses it. The wrapper is not executed now, because the item already
    // exists.
    _commands.push_back(Make<InvertCommand>(*DeleteCommandCreator::Create(&item)));
}

void CreateCommand::OnInstantiated(bool success, Ptr<ViewModels::Base>, std::exception_ptr) {
    // The result decides whether Reverse has anything to do. The handlers go at once, since the
    // settings object belongs to the caller as well and may outlive this load.
    _instantiated = success;
    _templateSettings->Callback -= {this, &CreateCommand::OnInstantiated};
    _templateSettings->DependencyInstantiated -= {this, &CreateCommand::OnDependencyInstantiated};
}

void CreateCommand::Reverse() {
    // Nothing is taken back unless the load has reported success.
    if (!_instantiated) {
        return;
    }
    // Last made, first removed: if A was reported before B, then B is deleted before A, and a redo
    // restores A before B.
    for (auto command = _commands.rbegin(); command != _commands.rend(); ++command) {
        (*command)->Reverse();
    }
}

void CreateCommand::FinalExecute() {
    // Through the inversion this calls FinalReverse of each deletion: the creation stands, so the
    // deletion will not be run again.
    for (const Ref<Interfaces::ICommand>& command : _commands) {
        command->FinalExecute();
    }
}

void CreateCommand::FinalReverse() {
    for (auto command = _commands.rbegin(); command != _commands.rend(); ++command) {
        (*command)->FinalReverse();
    }
}

} // namespace Zemra::Zarar::Builder::Commands

namespace Zemra::Zarar::Builder::CommunicationServices {

using ViewModels::Base;
using ViewModels::Element;
namespace Dialogue = ViewModels::GUI::Dialogue;
namespace Rules = ViewModels::Rules;
using Zarar::Core::Templates::TemplateSettings;

namespace {

const char* const NotSupported = "This functionality is not supported yet";
constexpr std::string_view KivtabDialogueId = "Conversation_Kivtab";

// A view model that is not attached to an engine cannot take new items, so a missing engine is an
// error here and not a null to pass on.
Zarar::Interfaces::IEngine& EngineOf(const IViewModel& viewModel) {
    return Require(viewModel.GetEngineRoot(), "engine");
}

// Makes the view model under its parent but does not put it into a collection; that is left to the
// caller, because parent and collection are not the same for each kind of item.
template <class V, class M>
Ref<V> MakeItem(Ref<M> model, IViewModel& parent) {
    return ModelRemoval::CreateViewModel<V>(*model, parent);
}

// For creators whose container is the collection itself. The cast fails if the container is of
// another type, and the item is handed back so that the creator can return it in one expression.
template <class Collection, class V>
Ref<V> Append(IViewModel& container, Ref<V> item) {
    CastOrThrow<Collection>(container).Add(item);
    return item;
}

// For collections that are a member of the container and may be null, which Require reports.
template <class V>
void AppendTo(Ptr<BaseCollection<V>> collection, Ptr<V> item) {
    Require(collection, "collection").Add(item);
}

/// An option of a quiz or a conversation, numbered after the last.
Ref<Base> CreateOption(IViewModel& container, const std::vector<Kit::Value>&) {
    // Registered for both quizzes and conversations; a quiz is handled here as the Conversation it
    // also is.
    auto& conversation = CastOrThrow<Dialogue::Conversation>(container);
    const auto model = Make<Model::ConversationOptionModel>();
    model->Id = EngineOf(conversation).GenerateUniqueId("ConversationOption_");
    const Ptr<BaseCollection<ViewModels::ConversationOption>> options = conversation.GetOptions();
    // Counted from 1 and taken before the option is added: with three options the new one gets 4,
    // and the first gets 1.
    const int index = (options ? options->GetCount() : 0) + 1;
    const auto option = Make<ViewModels::ConversationOption>(*model, &conversation, index);
    AppendTo(options, Ptr<ViewModels::ConversationOption>(option));
    return option;
}

/// The content types of the engine in ascending order, without those the collection already has.
std::optional<std::string> NextFreeContentType(ViewModels::Collections::ContentCollection& collection) {
    // With the engine's types "C", "A" and "B" and a collection that has "A", the result is "B".
    // The order is that of std::string, so a key "10" would come before "9".
    std::vector<std::string> keys;
    if (const auto types = EngineOf(collection).GetContentTypes()) {
        for (const Ptr<ViewModels::ContentType>& type : *types) {
            keys.push_back(type->GetKey());
        }
    }
    std::ranges::stable_sort(keys);
    for (const std::string& key : keys) {
        const bool used =
            std::ranges::any_of(*static_cast<BaseCollection<ViewModels::Content>*>(&collection),
                                [&](const Ptr<ViewModels::Content>& content) { return content->GetType() == key; });
        if (!used) {
            return key;
        }
    }
    // Reached when each type is in use and also when the engine has none.
    return std::nullopt;
}

Ref<Base> CreateContent(IViewModel& container, const std::vector<Kit::Value>&) {
    auto& collection = CastOrThrow<ViewModels::Collections::ContentCollection>(container);
    const std::optional<std::string> type = NextFreeContentType(collection);
    // Checked before the model is made, so a full collection costs no unique id and stays as it
    // was.
    if (!type) {
        throw Core::Exceptions::BuilderException("There's no available Content Type");
    }
    const auto model = Make<Model::ContentModel>();
    model->Id = EngineOf(collection).GenerateUniqueId("Content_");
    model->Type = *type;
    return Append<BaseCollection<ViewModels::Content>>(container, MakeItem<ViewModels::Content>(model, collection));
}

Ref<Base> CreateQuizBlockChild(IViewModel& container, const std::vector<Kit::Value>&) {
    auto& block = CastOrThrow<ViewModels::QuizBlock>(container);
    const auto quiz = MakeItem<Dialogue::MultipleChoiceQuiz>(Make<Model::QuizModel>(), block);
    // The quiz goes into the block's own collection, since the container here is the block and not
    // a collection.
    AppendTo(block.GetQuizzes(), Ptr<Dialogue::MultipleChoiceQuiz>(quiz));
    return &block;
}

Ref<Base> CreateReagent(IViewModel& container, const std::vector<Kit::Value>&) {
    const auto reagent = MakeItem<Rules::Reagent>(Make<Model::Rules::ReagentModel>(), container);
    const auto types = EngineOf(container).GetSubstanceTypes();
    // A new reagent starts with the engine's first substance type, or with none if the engine has
    // no types. It is set before the reagent joins the collection.
    reagent->SetSubstanceType(types && types->GetCount() > 0 ? types->GetItem(0) : nullptr);
    return Append<BaseCollection<Rules::Reagent>>(container, reagent);
}

// The conversation goes to the engine's conversation manager, with its model, in place of the collection.
Ref<Base> CreateConversation(IViewModel& container, const std::vector<Kit::Value>&) {
    Zarar::Interfaces::IEngine& engine = EngineOf(container);
    const auto model = Make<Model::ConversationModel>();
    model->Id = engine.GenerateUniqueId("Conversation_");
    // The conversation needs a dialogue as its parent, so an empty one is made for it under the
    // engine. The container serves only to find the engine.
    const auto dialogue = MakeItem<ViewModels::GUI::GUIDialogue>(Make<Model::GUI::GUIDialogueModel>(), engine);
    const auto conversation = MakeItem<Dialogue::Conversation>(model, *dialogue);
    Require(engine.GetConversationManager(), "conversationManager").AddConversation(*conversation, true);
    return conversation;
}

Ref<Base> CreateQuizBlock(IViewModel& container, const std::vector<Kit::Value>&) {
    Zarar::Interfaces::IEngine& engine = EngineOf(container);
    const auto model = Make<Model::QuizBlockModel>();
    model->Id = engine.GenerateUniqueId("QuizBlock_");
    const auto block = MakeItem<ViewModels::QuizBlock>(model, container);
    const auto referenceModel = Make<Model::QuizBlockReferenceModel>();
    // The reference is tied to its block by carrying the same id, so the block's id has to be
    // generated first.
    referenceModel->Id = model->Id;
    auto& references = Require(engine.GetQuizBlockReferences(), "quizBlockReferences");
    const auto reference = MakeItem<ViewModels::QuizBlockReference>(referenceModel, references);
    // The dialogue id is in place before the block is loaded into the reference.
    reference->InitializeProperty(ViewModels::QuizBlockReference::GUIDialogueIdProperty,
                                  Kit::Value(std::string(KivtabDialogueId)));
    reference->LoadQuizBlock(block);
    // It is the reference that is added, to the engine's collection; this function does not add
    // the block to the container. The block is still what the caller gets back.
    references.Add(reference);
    return block;
}

Ref<Base> CreateImage(IViewModel& container, const std::vector<Kit::Value>&) {
    // The engine is the parent, although the image is added to the container.
    const auto image = MakeItem<ViewModels::Image>(Make<Model::ImageModel>(), EngineOf(container));
    return Append<BaseCollection<ViewModels::Image>>(container, image);
}

Ref<Base> CreatePage(IViewModel& container, const std::vector<Kit::Value>&) {
    // A page belongs to the screen that owns the collection, so the parent is one level above the
    // container. A collection without a parent is refused.
    IViewModel& screen = Require(container.GetParent(), "screen");
    const auto page = MakeItem<ViewModels::GUI::GUIPage>(Make<Model::GUI::GUIPageModel>(), screen);
    return Append<BaseCollection<ViewModels::GUI::GUIPage>>(container, page);
}

/// The kinds of rule that the tool may add, by name.
Ref<Rules::Rule> MakeRule(const std::string& kind, IViewModel& collection) {
    using namespace Model::Rules;
    // The names are compared exactly, case included. A new kind needs a branch here; the creator
    // map has a single entry for all rules and does not change.
    if (kind == "ElementRule") {
        return MakeItem<Rules::ElementRule>(Make<ElementRuleModel>(), collection);
    }
    if (kind == "ReactionRule") {
        return MakeItem<Rules::ReactionRule>(Make<ReactionRuleModel>(), collection);
    }
    if (kind == "SolutionRule") {
        return MakeItem<Rules::SolutionRule>(Make<SolutionRuleModel>(), collection);
    }
    if (kind == "MixtureTransferRule") {
        return MakeItem<Rules::MixtureTransferRule>(Make<MixtureTransferRuleModel>(), collection);
    }
    if (kind == "PhaseSeparationRule") {
        const auto model = Make<PhaseSeparation::PhaseSeparationRuleModel>();
        // Both phases are filled in before the view model is made from the model, so it does not
        // start with missing ones.
        model->Phase1 = Make<PhaseSeparation::PhaseModel>();
        model->Phase2 = Make<PhaseSeparation::PhaseModel>();
        return MakeItem<Rules::PhaseSeparation::PhaseSeparationRule>(model, collection);
    }
    throw Core::Exceptions::BuilderException("Unexpected rule type: " + kind);
}

Ref<Base> CreateRule(IViewModel& container, const std::vector<Kit::Value>& parameters) {
    // The kind is the first parameter and must be a string; further parameters are ignored.
    // Checking here gives a clear message before anything is made.
    if (parameters.empty() || !parameters.front().Is<std::string>()) {
        throw ArgumentException("The kind of rule is missing.");
    }
    return Append<BaseCollection<Rules::Rule>>(container, MakeRule(parameters.front().As<std::string>(), container));
}

// For items that need nothing beyond a default model. The third template argument names the
// collection to cast to, for containers such as dictionaries that are not a BaseCollection of the
// item.
template <class V, class M, class Collection = BaseCollection<V>>
Ref<Base> CreatePlain(IViewModel& container, const std::vector<Kit::Value>&) {
    return Append<Collection>(container, MakeItem<V>(Make<M>(), container));
}

Ref<Base> CreateAssociatedSubstance(IViewModel& container, const std::vector<Kit::Value>&) {
    using Rules::PhaseSeparation::AssociatedSubstance;
    // AssociatedSubstance makes itself, without a model from here, so CreatePlain does not fit.
    return Append<BaseCollection<AssociatedSubstance>>(container, AssociatedSubstance::Create(&container));
}

Ref<Base> CreateActionsRoot(Base& owner, const DependencyProperty& property) {
    const auto model = Make<Model::Actions::CompositeActionModel>();
    // The mark is set on the model before the view model is made from it, and then on the view
    // model as well.
    model->IsTransientInstance = true;
    const auto root = MakeItem<ViewModels::Actions::CompositeAction>(model, owner);
    root->SetIsTransientInstance(true);
    // The value is passed as a pointer to DependencyObject, the common base, because the property
    // is known only at run time. Whatever the property held before is replaced without being
    // looked at.
    owner.SetValueAnyType(property, Kit::Value(Ptr<DependencyObject>(root)));
    return root;
}

Ref<Base> CreateConditionsRoot(Base& owner, const DependencyProperty& property) {
    const auto root =
        MakeItem<ViewModels::Conditions::CompositeCondition>(Make<Model::Conditions::CompositeConditionModel>(), owner);
    // The owner is both the parent of the new root and the object whose property holds it, as with
    // the actions.
    owner.SetValueAnyType(property, Kit::Value(Ptr<DependencyObject>(root)));
    return root;
}

} // namespace

void CreateCommandCommunicationService::Init(Ptr<Interfaces::IBuilder> builder) {
    _builder = builder;
    // The maps are filled once, here; the calls that follow only read them.
    AddChildCreators();
    AddRootCreators();
}

void CreateCommandCommunicationService::AddChildCreators() {
    using Model::Rules::RuleConditionModel;
    using Model::Substances::SubstanceTypeModel;
    // Keyed by the address of the exact container type, so a container of a derived type is not
    // found through its base and needs its own entry. Adding the same container type twice would
    // replace the first entry.
    const auto add = [this](const Type& container, const Type& made, ChildFunction create) {
        _childCreators[&container] = {&made, std::move(create)};
    };
    add(TypeOf<ViewModels::QuizBlock>(), TypeOf<Dialogue::MultipleChoiceQuiz>(), &CreateQuizBlockChild);
    // The quiz and the conversation get separate entries for the same function because the lookup
    // does not follow base classes.
    add(TypeOf<Dialogue::MultipleChoiceQuiz>(), TypeOf<ViewModels::ConversationOption>(), &CreateOption);
    add(TypeOf<Dialogue::Conversation>(), TypeOf<ViewModels::ConversationOption>(), &CreateOption);
    add(TypeOf<ViewModels::Collections::ContentCollection>(), TypeOf<ViewModels::Content>(), &CreateContent);
    add(TypeOf<BaseCollection<Rules::RuleCondition>>(), TypeOf<Rules::RuleCondition>(),
        &CreatePlain<Rules::RuleCondition, RuleConditionModel>);
    // A dictionary rather than a collection, hence the explicit third argument.
    add(TypeOf<BaseDictionary<ViewModels::Substances::SubstanceType>>(),
        TypeOf<ViewModels::Substances::SubstanceType>(),
        &CreatePlain<ViewModels::Substances::SubstanceType, SubstanceTypeModel,
                     BaseDictionary<ViewModels::Substances::SubstanceType>>);
    add(TypeOf<BaseCollection<Rules::Reagent>>(), TypeOf<Rules::Reagent>(), &CreateReagent);
    add(TypeOf<BaseCollection<Dialogue::Conversation>>(), TypeOf<Dialogue::Conversation>(), &CreateConversation);
    add(TypeOf<ViewModels::Collections::QuizBlockCollection>(), TypeOf<ViewModels::QuizBlock>(), &CreateQuizBlock);
    add(TypeOf<BaseCollection<ViewModels::Image>>(), TypeOf<ViewModels::Image>(), &CreateImage);
    add(TypeOf<BaseCollection<ViewModels::GUI::GUIPage>>(), TypeOf<ViewModels::GUI::GUIPage>(), &CreatePage);
    // The made type is the base class Rule, whichever kind the parameter then selects; the type
    // queries answer by this entry.
    add(TypeOf<BaseCollection<Rules::Rule>>(), TypeOf<Rules::Rule>(), &CreateRule);
    add(TypeOf<BaseCollection<Rules::PhaseSeparation::AssociatedSubstance>>(),
        TypeOf<Rules::PhaseSeparation::AssociatedSubstance>(), &CreateAssociatedSubstance);
}

void CreateCommandCommunicationService::AddRootCreators() {
    using ViewModels::Task;
    const Type& action = TypeOf<ViewModels::Action>();
    const Type& condition = TypeOf<ViewModels::Conditions::Condition>();
    // The keys are the addresses of the property objects, so two properties with the same name on
    // different classes stay apart. A property missing from these two lists is answered with
    // NotSupportedException.
    for (const DependencyProperty* property : std::initializer_list<const DependencyProperty*>{
             &Task::StartActionsProperty, &Task::CompletedActionsProperty, &Task::FailedActionsProperty,
             &Task::SkippedActionsProperty, &Task::AutoPlayActionsProperty, &Rules::ReactionRule::ActionProperty,
             &Rules::ElementRule::ApplyActionProperty, &Rules::ElementRule::RevertActionProperty}) {
        _rootCreators[property] = {&action, &CreateActionsRoot};
    }
    for (const DependencyProperty* property : std::initializer_list<const DependencyProperty*>{
             &Task::CompletedWhenProperty, &Task::FailedWhenProperty, &Task::SkippedWhenProperty}) {
        _rootCreators[property] = {&condition, &CreateConditionsRoot};
    }
}

Interfaces::IBuilder& CreateCommandCommunicationService::GetBuilder() const {
    // Looked up on each call because the service may have been made without a builder.
    const Ptr<Interfaces::IBuilder> builder = _builder;
    if (!builder) {
        throw Core::Exceptions::BuilderException("Builder is not available");
    }
    return *builder;
}

Kit::Task<Ptr<Base>> CreateCommandCommunicationService::Create(std::string xml, std::string filePath,
                                                               Ptr<Zarar::Core::Dictionary<std::string>> variables,
                                                               Ptr<IViewModel> target) {
    Interfaces::IBuilder& builder = GetBuilder();
    // Shared with the callback, which may run after this method has returned and its locals are
    // gone.
    auto source = std::make_shared<Kit::TaskSource<Ptr<Base>>>();
    const auto settings = Make<TemplateSettings>();
    settings->AllowIdDuplication = false;
    settings->Callback += {this, [source](bool success, Ptr<Base> viewModel, std::exception_ptr exception) {
                               if (success) {
                                   source->SetResult(viewModel);
                               } else {
                                   // A load that fails by callback ends the task with the error.
                                   // An exception thrown by the command service itself, for
                                   // instance when the command refuses to run, leaves this method
                                   // directly instead.
                                   source->SetException(DebugHelper::WrapWithUserFriendlySummary(exception));
                               }
                           }};
    // Without a target from the tool, the place is chosen from the focus; GetTarget throws when it
    // finds none, so the command is not made without a target.
    if (!target) {
        target = GetTarget();
    }
    // Stays empty when the tool sends no variables, and the command then loads with an empty set.
    std::optional<Commands::CreateCommand::Variables> values;
    if (variables) {
        values.emplace();
        for (const auto& [name, value] : *variables) {
            (*values)[name] = value;
        }
    }
    const auto command =
        Make<Commands::CreateCommand>(std::move(xml), std::move(filePath), std::move(values), target, settings);
    // Run by the command service, so the creation enters the undo history. The task may already be
    // finished when this returns.
    Require(builder.GetCommandService(), "commandService").Execute(*command);
    return source->GetTask();
}

Ptr<IViewModel> CreateCommandCommunicationService::GetTarget() {
    Zarar::Interfaces::IEngine& engine = GetBuilder().GetEngine();
    const auto focusManager = engine.GetFocusManager();
    // A missing focus manager is treated like a missing focus.
    const Ptr<ViewModels::Focusable> focused = focusManager ? focusManager->GetFocusedObject() : nullptr;
    // A focused screen is taken as it is, without the surface checks below.
    if (const Ptr<ViewModels::Screen> screen = Cast<ViewModels::Screen>(focused)) {
        return screen;
    }
    Ptr<Element> start = Cast<Element>(focused);
    if (!start) {
        const auto scenes = engine.GetScenes();
        // With no element in focus the search begins at the current scene; if there is none
        // either, both searches are skipped and the call throws.
        start = scenes ? scenes->GetCurrentScene() : nullptr;
    }
    // New items go onto a surface that is neither made by a placeholder nor marked as external.
    const auto accepts = [](const Element& element) {
        return Is<ViewModels::Surface>(element) && !element.IsCreatedByPlaceholder() &&
               !Zarar::Core::AttachedProperties::IsExternal.GetValue(element);
    };
    if (start) {
        // Direct children come first, and the first that fits wins; deeper levels are not
        // searched. For a focused table with a fitting top surface, that surface is the target and
        // not the table.
        if (const auto children = start->GetElements()) {
            for (const Ptr<Element>& child : *children) {
                if (accepts(*child)) {
                    return child;
                }
            }
        }
    }
    // Then the element itself and its ancestors, nearest first. The walk ends at the first parent
    // that is not an element.
    for (Ptr<IViewModel> current = start; current; current = current->GetParent()) {
        const Ptr<Element> element = Cast<Element>(current);
        if (!element) {
            break;
        }
        if (accepts(*element)) {
            return element;
        }
    }
    throw Core::Exceptions::BuilderException("Can't find target");
}

Kit::Task<Ptr<Base>> CreateCommandCommunicationService::CreateChildFor(Ptr<IViewModel> viewModel,
                                                                       Ptr<Array<Kit::Value>> parameters) {
    IViewModel& container = Require(viewModel, "viewModel");
    // Looks up the runtime type of the container, not the interface type it arrives as, because
    // the map has concrete types as keys.
    const Creator<ChildFunction>* creator = _childCreators.Find(&CastOrThrow<Object>(container).RuntimeType());
    if (!creator) {
        throw NotSupportedException(NotSupported);
    }
    std::vector<Kit::Value> values;
    // No parameters is the same as an empty list; a creator that needs one, such as CreateRule,
    // checks for itself.
    if (parameters) {
        values.assign(parameters->begin(), parameters->end());
    }
    Kit::TaskSource<Ptr<Base>> source;
    // The creator runs right here and the task is returned already finished. An exception from the
    // creator leaves this method and is not put into the task.
    source.SetResult(creator->Create(container, values));
    return source.GetTask();
}

const DependencyProperty& CreateCommandCommunicationService::FindProperty(Base& viewModel,
                                                                          const std::string& propertyName) {
    return CommunicationServices::MetadataCommunicationService::GetDependencyProperty(viewModel, propertyName);
}

Ptr<Base> CreateCommandCommunicationService::CreateRoot(Ptr<Base> viewModel, const std::string& propertyName) {
    Base& owner = Require(viewModel, "viewModel");
    const DependencyProperty& property = FindProperty(owner, propertyName);
    // Found by address, so FindProperty has to return the same static property object that
    // AddRootCreators stored, not a copy.
    const Creator<RootFunction>* creator = _rootCreators.Find(&property);
    if (!creator) {
        throw NotSupportedException(NotSupported);
    }
    return creator->Create(owner, property);
}

bool CreateCommandCommunicationService::IsChildTypeOfType(const Type& type, const Type& containerType, bool isStrict) {
    const Creator<ChildFunction>* creator = _childCreators.Find(&containerType);
    // A container without an entry is an error and not a plain false, so the tool can tell "cannot
    // be created here" from "of another type".
    if (!creator) {
        throw NotSupportedException("This functionality is not yet supported");
    }
    if (type == *creator->MadeType) {
        return true;
    }
    // For a collection of rules the made type is Rule: asking about ReactionRule gives true when
    // isStrict is false and false when it is true, while Rule itself gives true either way.
    return !isStrict && type.IsA(*creator->MadeType);
}

bool CreateCommandCommunicationService::IsChildOfType(const Type& type, Ptr<DependencyObject> dependencyObject,
                                                      bool isStrict) {
    // Asks about the object as the container, by its runtime type.
    return IsChildTypeOfType(type, Require(dependencyObject, "dependencyObject").RuntimeType(), isStrict);
}

bool CreateCommandCommunicationService::IsPropertyChildOfType(const Type& type, Ptr<DependencyObject> dependencyObject,
                                                              const std::string& propertyName, bool isStrict) {
    DependencyObject& object = Require(dependencyObject, "dependencyObject");
    const DependencyProperty& property = MetadataCommunicationService::GetDependencyProperty(object, propertyName);
    // Uses the declared type of the property and not its present value, so the answer is the same
    // while the property is null. That declared type must itself be a key of the map.
    return IsChildTypeOfType(type, property.GetValueType(), isStrict);
}

bool CreateCommandCommunicationService::IsRootOfType(const Type& type, Ptr<Base> viewModel,
                                                     const std::string& propertyName, bool isStrict) {
    const DependencyProperty& property = FindProperty(Require(viewModel, "viewModel"), propertyName);
    // The same lookup as in CreateRoot, so a property that this query rejects as unsupported is
    // one that CreateRoot rejects too.
    const Creator<RootFunction>* creator = _rootCreators.Find(&property);
    if (!creator) {
        throw NotSupportedException(NotSupported);
    }
    if (type == *creator->MadeType) {
        return true;
    }
    return !isStrict && creator->MadeType->IsA(type) && *creator->MadeType != type;
}

} // namespace Zemra::Zarar::Builder::CommunicationServices
