// The engine root from pre-initialization to destruction, and its loop.
#include "engine/EngineBase.h"

#include "core/attached/AttachedProperties.h"
#include "core/collections/ObservableDictionary.h"
#include "core/scopes/HierarchicalDictionary.h"
#include "engine/managers/ConversationManager.h"
#include "engine/managers/FocusManager.h"
#include "engine/managers/MessageDialog.h"
#include "engine/managers/PouringManager.h"
#include "engine/managers/RuleManager.h"
#include "engine/managers/SimulationManager.h"
#include "engine/managers/StateManager.h"
#include "engine/services/IPauseManager.h"
#include "engine/services/IPlayHistoryRecorder.h"
#include "engine/services/IPlayHistoryReplayer.h"
#include "engine/services/IVoiceManager.h"
#include "engine/services/PauseManager.h"
#include "foundation/files/PathHelper.h"
#include "foundation/scheduling/ICoroutineManager.h"
#include "model/AuthoredLines.h"
#include "model/Models.h"
#include "save/DefaultSerializationStrategy.h"
#include "save/SaveWriter.h"
#include "settings/ISetup.h"
#include "viewmodels/actions/flow/IAsyncManager.h"
#include "viewmodels/base/Fields.h"
#include "viewmodels/base/sync/Synchronize.h"
#include "viewmodels/chemistry/rules/Rule.h"
#include "viewmodels/chemistry/simulations/Simulation.h"
#include "viewmodels/chemistry/substances/ReactionHelper.h"
#include "viewmodels/chemistry/substances/Substance.h"
#include "viewmodels/chemistry/tooltips/TooltipFormatterHelper.h"
#include "viewmodels/chemistry/tooltips/TooltipFormatters.h"
#include "viewmodels/gui/dialogue/Conversation.h"
#include "viewmodels/gui/panels/GUICollection.h"
#include "viewmodels/gui/panels/GUIScreen.h"
#include "viewmodels/progression/data/DataSet.h"
#include "viewmodels/progression/library/Asset.h"
#include "viewmodels/progression/library/Image.h"
#include "viewmodels/progression/library/Wiki.h"
#include "viewmodels/progression/media/AudioCenter.h"
#include "viewmodels/progression/media/MediaCenter.h"
#include "viewmodels/progression/media/Voice.h"
#include "viewmodels/progression/quests/Quest.h"
#include "viewmodels/progression/quests/ScoreManager.h"
#include "viewmodels/progression/quizzes/QuizBlockReferenceCollection.h"
#include "viewmodels/scene/containers/ContentType.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "viewmodels/scene/scenes/ExplorationMode.h"
#include "viewmodels/scene/scenes/SceneCollection.h"
#include "viewmodels/scene/screens/GUIBase.h"

namespace Zemra::Zarar::Core {

namespace {

/// A root for templates: a scope of its own, in which expressions are kept but not computed.
template <class Root, class RootModel>
Ref<Root> MakeHiddenRoot(std::string_view id, IViewModel& engine) {
    const auto model = Make<RootModel>();
    model->SetId(std::string(id));
    auto root = Make<Root>(*model, engine);
    root->SetIsScope(true);
    AttachedProperties::DoNotResolveMarkupExtensionsForChildProperties.SetValue(*root, true);
    return root;
}

void RefuseReentry(bool isRunning, std::string_view method) {
    if (isRunning) {
        throw PlatformException("{0} method is called recursively or error happened on one of previous frames.",
                                method);
    }
}

} // namespace

void EngineBase::PreInitialize() {
    SynchronizeContent();
    CreateHiddenRoots();
    AddHandler(IsSavingProperty, {this, [this](bool isSaving) {
                                      if (isSaving) {
                                          // What a resumed lab took up from its save is not saved again unless the
                                          // keys' navigation writes it anew.
                                          GetModel()->ForgetKeyboardNavigation();
                                          SaveStarting();
                                      }
                                      Model::BaseModel::SetIsSaving(isSaving);
                                      Model::SetKeepsAuthoredLines(isSaving && !_setup->IsBuilderMode());
                                  }});
    _pathHelper.emplace(_setup->GetSimulationUrlPrefix(), _setup->GetInterfaceUrlPrefix(),
                        _setup->GetTemplatesUrlPrefix(), _setup->GetAssetUrlPrefix());
    _serializationStrategy = Make<::Assets::Zarar::Helpers::Serialization::DefaultSerializationStrategy>();
    _serializationStrategy->Initialize(nullptr);
    InitializeCommands();
}

void EngineBase::SynchronizeContent() {
    const auto makeGui = [this](const Value& model) -> Value {
        return Make<ViewModels::GUI::GUICollection>(model.As<Model::GUI::GUICollectionModel&>(), this, "GUIRoot");
    };
    AddSynchronizers({
        Synchronizer::Create(*this, GUIProperty).SetInitialValueGetter(makeGui).Initialize(),
        Synchronizer::Create(*this, RulesProperty)
            .SubItemCreator<Model::Rules::RuleModel>(&ViewModels::Rules::Rule::Instantiate)
            .Initialize(),
        Synchronizer::Create(*this, ResourcesProperty)
            .SubItemCreator<Model::BaseModel>(&ViewModels::TooltipFormatters::TooltipFormatterHelper::Instantiate)
            .Initialize(),
    });
    SynchronizeWithModel(SimulationsProperty, true);
    SynchronizeWithModel(AssetsProperty, false);
    SynchronizeWithModel(ImagesProperty, true);
    SynchronizeWithModel(WikisProperty, true);
    SynchronizeWithModel(ContentTypesProperty, false);
    SynchronizeWithModel(SubstanceTypesProperty, false);
    SynchronizeWithModel(PlayerProperty, false);
    SynchronizeWithModel(AttributesProperty, true);
    SynchronizeWithModel(QuizBlockReferencesProperty, false);
    SynchronizeWithModel(QuestsProperty, false);
    SynchronizeWithModel(ScenesProperty, false);
    SynchronizeWithModel(DataSetsProperty, true);
    SynchronizeWithModel(VoiceManagerDataProperty, false);
    SynchronizeWithModel(ScoreManagerProperty, false);
    SynchronizeWithModel(ConversationsProperty, false);
    SynchronizeWithModel(ExplorationModeProperty, false);
}

void EngineBase::CreateHiddenRoots() {
    using ViewModels::Element;
    using ViewModels::GUI::GUIScreen;

    _itemsRoot = MakeHiddenRoot<Element, Model::ElementModel>(ItemsRootId, *this);
    const auto makeItem = [this](Model::ElementModel& model, IViewModel&) {
        return Element::Instantiate(model, *_itemsRoot);
    };
    SetProtected(ItemsProperty, BaseCollection<Element>::Create(GetModel()->Items->List, makeItem, _itemsRoot, false));

    _guiScreenItemsRoot =
        MakeHiddenRoot<ViewModels::GUIBase, Model::GUI::GUIViewBaseModel>(GUIScreenItemsRootId, *this);
    const auto makeScreen = [this](Model::GUI::GUIScreenModel& model, IViewModel&) {
        return Make<GUIScreen>(model, _guiScreenItemsRoot);
    };
    SetProtected(GUIScreenItemsProperty,
                 BaseCollection<GUIScreen>::Create(GetModel()->GUIScreenItems, makeScreen, _guiScreenItemsRoot, false));
}

void EngineBase::Activate() {
    if (IsActive()) {
        return;
    }
    // Before anything activates: a vessel in the player's hand, as in a lab saved while it was carried, lists what it
    // holds through this formatter as it activates, and would list nothing.
    AssignDefaultTooltipFormatter();
    GetPlayer()->Activate();
    GetAudioCenter()->Activate();
    GetMediaCenter()->Activate();
    GetImages()->Activate();
    GetWikis()->Activate();
    GetAttributes()->Activate();
    for (const auto conversation : GetConversations()->ToVector()) {
        _conversationManager->AddConversation(*conversation, false);
    }
    GetQuizBlockReferences()->Activate();
    Get(ScoreManagerProperty)->Activate();
    if (GetQuests()->HasItems()) {
        SetActiveQuest(GetQuests()->GetItem(0));
    }
    GetGUI()->Activate();
    GetSimulations()->Activate();
    if (!_setup->IsBuilderMode()) {
        GetRules()->Activate();
        _ruleManager->Activate();
    }
    GetDataSets()->Activate();
    Super::Activate();
}

void EngineBase::AssignDefaultTooltipFormatter() {
    for (const auto resource : *GetResources()) {
        if (Is<ViewModels::TooltipFormatters::ITooltipFormatter>(resource)) {
            _defaultTooltipFormatter = resource;
            return;
        }
    }
    _defaultTooltipFormatter = Make<ViewModels::TooltipFormatters::RegularTooltipFormatter>(
        *Make<Model::TooltipFormatters::RegularTooltipFormatterModel>(), this);
}

void EngineBase::OnInitialized() {
    _isInitialized = true;
    // What the author wrote has been read whole: from now on an object that comes while the lab runs is registered
    // whole, whatever waits for it refuses.
    Core::DependencyObject::SetToldRefusals(Core::DependencyObject::ToldRefusals::OfChanges);
    Initialized();
}

void EngineBase::RestoreFocusWhenPlayerShows() {
    GetPlayer()->AddHandler(ViewModels::Viewable::IsShowingProperty,
                            {this, &EngineBase::PlayerIsShowingChangedHandler});
}

void EngineBase::PlayerIsShowingChangedHandler() {
    GetPlayer()->RemoveHandler(ViewModels::Viewable::IsShowingProperty,
                               {this, &EngineBase::PlayerIsShowingChangedHandler});
    CheckAndSetFocusedElement();
}

void EngineBase::CheckAndSetFocusedElement() {
    _focusManager->EnableFocusedElementIdSaving();
    if (const std::string id = GetFocusedElementId(); !id.empty()) {
        FindElementToFocus(id).Focus(true);
    }
    _focusManager->ResumeSavedMoves([this](const std::string& id) -> Ptr<ViewModels::Focusable> {
        return id.empty() ? nullptr : &FindElementToFocus(id);
    });
}

ViewModels::Element& EngineBase::FindElementToFocus(const std::string& id) const {
    const Ptr<DependencyObject> found = GetLookup()->Find(id);
    if (!found) {
        throw Exception("Failed to find Element with Id:\"{0}\", please check engine xml", id);
    }
    const Ptr<ViewModels::Element> element = Cast<ViewModels::Element>(found);
    if (!element) {
        throw Exception("Engine: FocusedElementId \"{0}\" is not a Element, it is a {1}. Please check the XML.", id,
                        found->RuntimeType().GetName());
    }
    return *element;
}

void EngineBase::Deactivate() {
    if (!_setup->IsBuilderMode()) {
        GetRules()->Deactivate();
    }
    GetMediaCenter()->Deactivate();
    Super::Deactivate();
}

// A start-up that failed leaves an engine without its content.
void EngineBase::Destroy() {
    // The next engine may resume from what this one saved, and this one's saves hear how they went while it lives.
    Helpers::Serialization::SaveWriter::Settle();
    if (IsActive()) {
        Deactivate();
    }
    _setup->AccessibilityModeChanged -= {this, &EngineBase::SetupOnAccessibilityModeChanged};
    GetTagLookup()->Destroy();
    _messageDialog->Destroy();
    _playHistoryRecorder->Destroy();
    _pouringManager->Destroy();
    EngineBase::OnExitCleanUp();
    if (const auto references = GetQuizBlockReferences()) {
        references->Destroy();
    }
    _stateManager->Destroy();
    if (const auto pauseManager = Cast<Helpers::PauseManager>(_pauseManager)) {
        pauseManager->Release();
    }
    Super::Destroy();
    Core::DependencyObject::SetToldRefusals(Core::DependencyObject::ToldRefusals::None);
    // Whatever still follows the layers of a container of this engine is let go of with it.
    Helpers::ReactionHelper::ForceDisposeTrackers();
}

EngineBase::KeptWhole::KeptWhole(Ptr<EngineBase> engine) : _engine(engine.Get()) {}

// The entry ends first, and carries out a close asked inside it while this still holds the lab.
EngineBase::KeptWhole::~KeptWhole() = default;

bool EngineBase::PostponeClose() {
    if (!Kelvo::Entry::IsUnderWay()) {
        return false;
    }
    if (!std::exchange(_isClosePostponed, true)) {
        Kelvo::Entry::AfterOutermost({this, &EngineBase::ClosePostponed});
    }
    return true;
}

void EngineBase::ClosePostponed() {
    if (!std::exchange(_isClosePostponed, false)) {
        return;
    }
    try {
        Destroy();
    } catch (...) {
        DebugHelper::LogHandlerError(LogCategory::General, "Engine.Destroy", std::current_exception());
    }
}

void EngineBase::OnExitCleanUp() {
    Helpers::Serialization::SaveWriter::Settle();
    if (_serializationStrategy) {
        _serializationStrategy->Cleanup();
    }
}

bool EngineBase::IsFrozen() const {
    return _pauseManager->GetState() == Helpers::PauseState::Freeze;
}

void EngineBase::FrameTick(double deltaTime) {
    RefuseReentry(_invokingFrameTick, "FrameTick");
    if (IsDestroyed() || IsFrozen() || _setup->IsBuilderMode()) {
        return;
    }
    const KeptWhole framing{this};
    _invokingFrameTick = true;
    const Finally leave{[&] { _invokingFrameTick = false; }};

    EngineUpdate(deltaTime);
    _simulationManager->Update();
    _focusManager->AdvanceMoves(deltaTime);
}

void EngineBase::FixedTick(double deltaTime) {
    RefuseReentry(_invokingFixedTick, "FixedTick");
    if (IsDestroyed()) {
        return;
    }
    const KeptWhole stepping{this};
    // A frozen lab hears of its saves too: one that failed is told to the learner whatever the clock does.
    Helpers::Serialization::SaveWriter::Deliver();
    // One who heard may have asked the lab to close: it takes no step more.
    if (IsClosePostponed() || IsFrozen()) {
        return;
    }
    _invokingFixedTick = true;
    const Finally leave{[&] { _invokingFixedTick = false; }};

    if (_setup->IsBuilderMode()) {
        _coroutineManager->Update(deltaTime);
        return;
    }

    // Recorded runs depend on this order.
    EngineFixedUpdate(deltaTime);
    _playHistoryRecorder->Update(deltaTime);
    if (_playHistoryReplayer && !_isLegacyPhMode) {
        _playHistoryReplayer->Update(deltaTime);
    }
    // A resumed lab's rules and actions go on from where the save left them once the learner is in the lab, not behind
    // the loader for as many frames as its opening takes; or, when the save broke into moves of the view, during which
    // the saved lab's went on, once the view has made those moves again as far as they had come at the save, and on
    // from there without a pause until the learner starts. A hand that was on its way makes its move again from its
    // start, and the lab waits until it has come as far. No lab goes on behind the loading screen of a film either,
    // whose length is the machine's: a film ends at the same step of the lab's time on every machine, and in a lab
    // resumed from a save taken while it loaded as in the lab that went on.
    const bool isInLab = !_setup->IsResume() || _isPlayerStart || _focusManager->HasResumedSavedMoves();
    const Ptr<ViewModels::Player> player = GetPlayer();
    const bool isWaitingForHands = player && player->StepMovesUnderWay(isInLab, deltaTime);
    const Ptr<Interfaces::IMediaCenter> media = GetMediaCenter();
    _isHeldByMedia = media && media->IsHoldingTheLab();
    _isLabGoingOn = isInLab && !isWaitingForHands && !_isHeldByMedia;
    // Every owner of a list that the save broke into takes it up before the lab's first step on: the quests' tasks
    // and missions open only as the learner starts, which comes after the saved moves have let the lab go on.
    if (_isLabGoingOn && _setup->IsResume() && !_isPlayerStart) {
        _taskManager->TakeUpQuests();
    }
    if (_isLabGoingOn) {
        if (player) {
            player->TakeUpSavedMoves();
        }
        _ruleManager->Update(deltaTime);
        _asyncManager->Update(deltaTime);
    }
    _pouringManager->Update(deltaTime);
    _serializationStrategy->Update(deltaTime);
    _coroutineManager->Update(deltaTime);
    if (_voiceManager->IsEnabled()) {
        _voiceManager->Update(deltaTime);
    }
    if (const auto quest = GetActiveQuest(); quest && quest->IsActive()) {
        quest->Update();
    }
}

void EngineBase::StartCoroutine(const Routine& routine) {
    _coroutineManager->StartCoroutine(routine);
}

void EngineBase::StopCoroutine(const Routine& routine) {
    _coroutineManager->StopCoroutine(routine);
}

} // namespace Zemra::Zarar::Core
