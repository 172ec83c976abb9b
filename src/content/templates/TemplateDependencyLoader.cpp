/*
 * Carries the sections of a template over into the running engine, with one loader for each
 * section in a list that is built once and shared. A loader refuses an entry whose key the engine
 * already has, turns the rest into view models, hands them to the engine and reports each to the
 * template settings. The general loader is steered by two functions, one that reads the models of
 * a section and one that names their destination. Subclasses replace its lookup or its way of
 * adding, while quiz blocks and voices, which are not simply appended to a collection, have
 * loaders of their own.
 */
#include "content/templates/TemplateDependencyLoader.h"

#include "content/assets/IAssetLoader.h"
#include "core/attached/AttachedProperties.h"
#include "engine/IEngine.h"
#include "engine/managers/ConversationManager.h"
#include "engine/services/IVoiceManager.h"
#include "foundation/logging/DebugHelper.h"
#include "kit/text/Text.h"
#include "model/Models.h"
#include "settings/ISetup.h"
#include "viewmodels/base/Fields.h"
#include "viewmodels/base/sync/Synchronize.h"
#include "viewmodels/chemistry/rules/Rule.h"
#include "viewmodels/chemistry/simulations/Simulation.h"
#include "viewmodels/chemistry/substances/Substance.h"
#include "viewmodels/gui/dialogue/Conversation.h"
#include "viewmodels/gui/panels/GUICollection.h"
#include "viewmodels/gui/panels/GUIScreen.h"
#include "viewmodels/progression/library/Asset.h"
#include "viewmodels/progression/library/Image.h"
#include "viewmodels/progression/media/Voice.h"
#include "viewmodels/progression/quests/Mission.h"
#include "viewmodels/progression/quests/Quest.h"
#include "viewmodels/progression/quests/TaskCollection.h"
#include "viewmodels/progression/quizzes/QuizBlock.h"
#include "viewmodels/progression/quizzes/QuizBlockReferenceCollection.h"
#include "viewmodels/scene/containers/ContentType.h"
#include "viewmodels/scene/scenes/SceneCollection.h"

namespace Zemra::Zarar::Core::Templates {

namespace {

using Model::Templates::TemplateModel;
using ViewModels::Base;

constexpr bool Shared = true;
constexpr bool NotShared = false;

using ViewModelFactory = Ref<Base> (*)(Model::BaseModel& model, IViewModel& parent);

// Brings the creation of any view model type to the one signature that Destination stores, so that
// the loaders need not be templates themselves.
template <class V>
Ref<Base> CreateDependency(Model::BaseModel& model, IViewModel& parent) {
    return ModelRemoval::CreateViewModel<V>(model, parent);
}

/// Where the entries of a section go, and what they become there.
struct Destination {
    // May be null: the engine can be without a conversations collection, and the loader for that
    // section checks before it adds.
    Ptr<Tirnel::CollectionBase> Collection;
    Ptr<IViewModel> Parent;
    ViewModelFactory Create;
};

// Has to be called for each new view model, but leaves a mark only on those that come from
// external XML in the builder.
void MarkIfExternal(Base& viewModel, const IEngine& engine, const TemplateSettings& settings) {
    if (KeepsExternal(engine, settings)) {
        AttachedProperties::IsExternal.SetValue(viewModel, true);
    }
}

// The result is passed to GetExisting, so it has to be the same kind of key that the loader's
// lookup compares.
std::string GetKeyOrId(const Model::BaseModel& model) {
    const auto keyed = Cast<const Model::Interfaces::IHaveKey>(model);
    return keyed ? keyed->GetKey() : model.GetId();
}

/// Makes a view model of each entry, and appends it to a collection of the engine.
class CollectionLoader : public TemplateDependencyLoader {
public:
    using ModelsGetter = Ptr<ListBase> (*)(const TemplateModel&);
    using DestinationGetter = Destination (*)(IEngine&);

    // The key attribute comes last here so that it can have a default; the base constructor takes
    // it before the sharing flag.
    CollectionLoader(std::string_view rootTag, bool allowSharing, ModelsGetter getModels,
                     DestinationGetter getDestination, std::string_view keyAttribute = "Id")
        : TemplateDependencyLoader(rootTag, keyAttribute, allowSharing),
          _getModels(getModels),
          _getDestination(getDestination) {}

    // Each entry is added before the next one is checked, so the lookup also sees what this
    // template has already brought. When an entry throws, those before it stay in the engine.
    void Load(IEngine& engine, const TemplateModel& templateModel, TemplateSettings& settings) const final {
        for (const Value& entry : _getModels(templateModel)->GetValues()) {
            auto& model = entry.As<Model::BaseModel&>();
            RequireAbsent(engine, GetKeyOrId(model));
            // Asked for inside the loop, so that an empty section never calls the getter. The one
            // for missions throws when there is no quest, which must not stop a template without
            // missions.
            const Destination destination = _getDestination(engine);
            const Ref<Base> viewModel = destination.Create(model, *destination.Parent);
            // Marked before it is added, so that whatever reacts to the addition already finds the
            // mark.
            MarkIfExternal(*viewModel, engine, settings);
            Add(engine, *viewModel);
            settings.OnDependencyInstantiated(*viewModel);
        }
    }

    Ptr<Base> GetExisting(IEngine& engine, const std::string& key) const override {
        return Cast<Base>(_getDestination(engine).Collection->FindBaseItem(key));
    }

protected:
    // The step that subclasses replace. Load itself is final, so the check, the mark and the
    // report stay the same for them all.
    virtual void Add(IEngine& engine, Base& viewModel) const {
        _getDestination(engine).Collection->AddValue(viewModel);
    }

private:
    ModelsGetter _getModels;
    DestinationGetter _getDestination;
};

// Differs in the lookup alone: asset paths are compared without regard to case, so "UI/Icon.png"
// clashes with "ui/icon.png".
class TemplateAssetsLoader : public CollectionLoader {
public:
    using CollectionLoader::CollectionLoader;

    Ptr<Base> GetExisting(IEngine& engine, const std::string& key) const override {
        for (const auto asset : *engine.GetAssets()) {
            if (Text::EqualsIgnoreCase(asset->GetAssetPath(), key)) {
                return asset;
            }
        }
        return nullptr;
    }
};

class TemplateScenesLoader : public CollectionLoader {
public:
    using CollectionLoader::CollectionLoader;

protected:
    /// An asset loader that is made later finds the scene by itself.
    void Add(IEngine& engine, Base& viewModel) const override {
        if (const auto assetLoader = engine.GetAssetLoader()) {
            // Done before the scene joins the collection, so that its URL is set by the time
            // anything reacts to the new scene.
            assetLoader->SetSceneUrl(CastOrThrow<ViewModels::Scene>(viewModel));
        }
        CollectionLoader::Add(engine, viewModel);
    }
};

/// The conversation manager takes the engine's conversations over when the engine is activated.
class TemplateConversationsLoader : public CollectionLoader {
public:
    using CollectionLoader::CollectionLoader;

    Ptr<Base> GetExisting(IEngine& engine, const std::string& key) const override {
        return engine.GetConversationManager()->GetConversation(key);
    }

protected:
    void Add(IEngine& engine, Base& viewModel) const override {
        auto& conversation = CastOrThrow<ViewModels::GUI::Dialogue::Conversation>(viewModel);
        // After activation the takeover is past, so an entry put into the engine's collection
        // would come too late and has to go straight to the manager. Before it, the collection is
        // the right place, and the only failure is that there is none.
        if (engine.IsActive()) {
            engine.GetConversationManager()->AddConversation(conversation, true);
        } else if (const auto conversations = engine.GetConversations()) {
            conversations->Add(conversation);
        } else {
            throw PlatformException(
                "TemplateConversationsLoader could not add conversation [{0}] since engine.Conversations is null.",
                conversation.GetId());
        }
    }
};

/// Only the builder takes quiz blocks from a template; the player downloads them.
class TemplateQuizBlocksLoader : public TemplateDependencyLoader {
public:
    TemplateQuizBlocksLoader() : TemplateDependencyLoader("QuizBlocks", "Id", NotShared) {}

    void Load(IEngine& engine, const TemplateModel& templateModel, TemplateSettings& settings) const override {
        const std::string name = templateModel.Name.value_or("");
        // Outside the builder a filled section is skipped as a whole with a warning, not an error.
        // An empty one passes on to the loop, which then does nothing.
        if (!templateModel.QuizBlocks->IsEmpty() && !engine.GetSetup()->IsBuilderMode()) {
            DebugHelper::LogWarning(
                LogCategory::ContentOrArt,
                Format("Template '{0}' with non empty QuizBlocks is loading as external XML", name));
            return;
        }
        for (const auto model : *templateModel.QuizBlocks) {
            // A block can only be loaded through a reference with the same id. A template may
            // bring that reference itself, and CreateLoaders lists the references ahead of the
            // blocks.
            const auto reference = engine.GetQuizBlockReferences()->GetItem(model->GetId());
            if (!reference) {
                DebugHelper::LogWarning(
                    LogCategory::ContentOrArt,
                    Format("QuizBlock '{0}' from Template '{1}' doesn't correspond to an any QuizBlockReference",
                           model->GetId(), name));
                return;
            }
            const auto block =
                Make<ViewModels::QuizBlock>(*model, engine.GetQuizBlockReferences()->GetQuizBlockCollection());
            // The block is handed to its reference rather than added to a collection, which is why
            // the general loader does not serve here.
            reference->LoadQuizBlock(block);
            settings.OnDependencyInstantiated(*block);
        }
    }

    // Load does not call RequireAbsent in this class, so it never gets here itself.
    Ptr<Base> GetExisting(IEngine& /*engine*/, const std::string& /*key*/) const override {
        throw PlatformException("Can't find existing QuizBlock");
    }
};

/// The voice manager makes the view models itself, all of them anew.
class TemplateVoicesLoader : public TemplateDependencyLoader {
public:
    TemplateVoicesLoader() : TemplateDependencyLoader("Voices", "Id", Shared) {}

    void Load(IEngine& engine, const TemplateModel& templateModel, TemplateSettings& settings) const override {
        // Leaves before the refresh, so that a template without voices does not make the manager
        // rebuild all its view models.
        if (templateModel.Voices->IsEmpty()) {
            return;
        }
        Model::VoiceManagerDataModel& data = *engine.GetModel()->VoiceManagerData;
        for (const auto model : *templateModel.Voices) {
            RequireAbsent(engine, model->GetId());
            // Only the data grows here. The manager learns of the new models from the one refresh
            // after the loop, not from one for each voice.
            data.Voices->Add(model);
        }
        engine.GetVoiceManager()->RefreshVoices(data);
        // A second pass is needed because the refresh replaces the view models: one fetched before
        // it would no longer be the manager's.
        for (const auto model : *templateModel.Voices) {
            Base& voice = GetVoiceOf(engine, *model);
            MarkIfExternal(voice, engine, settings);
            settings.OnDependencyInstantiated(voice);
        }
    }

    Ptr<Base> GetExisting(IEngine& engine, const std::string& key) const override {
        const auto& voices = engine.GetVoiceManager()->GetVoices();
        const auto found = std::ranges::find_if(voices, [&](const auto& voice) { return voice->GetId() == key; });
        return found == voices.end() ? nullptr : found->Get();
    }

private:
    // Finds the voice by the address of its model and not by its id. That works because the
    // template's own model objects were put into the data; a manager that held copies of them
    // would make this throw, as would two voices for one model.
    static Base& GetVoiceOf(IEngine& engine, const Model::VoiceModel& model) {
        const auto& voices = engine.GetVoiceManager()->GetVoices();
        const auto isMadeOfModel = [&](const auto& voice) { return &voice->GetModel() == &model; };
        if (std::ranges::count_if(voices, isMadeOfModel) != 1) {
            throw PlatformException("The voice manager does not have exactly one voice for {0}.", model.GetId());
        }
        return **std::ranges::find_if(voices, isMadeOfModel);
    }
};

// The section is a pointer to a member given as a template argument, so each use is a plain
// function that fits ModelsGetter, with nothing to capture.
template <auto Section>
Ptr<ListBase> ListOf(const TemplateModel& templateModel) {
    return templateModel.*Section;
}

// For sections whose models lie one level deeper, in the List of an object of their own.
template <auto Section>
Ptr<ListBase> ListInside(const TemplateModel& templateModel) {
    return (templateModel.*Section)->List;
}

// The view model type follows from the collection, so the factory cannot make something that the
// collection does not hold. The parent is given apart, as it may be the engine or a root object.
template <class V>
Destination Into(BaseCollection<V>& collection, IViewModel& parent) {
    return {collection, parent, CreateDependency<V>};
}

/// The view models have the collection itself as their parent.
template <class V>
Destination Into(BaseCollection<V>& collection) {
    return Into(collection, collection);
}

TemplateDependencyLoader::Loaders CreateLoaders() {
    using T = TemplateModel;
    TemplateDependencyLoader::Loaders loaders;
    // Keeps the concrete type of each loader up to its allocation. A parameter of the base type
    // would cut off the overrides of the subclasses.
    const auto add = [&]<class Loader>(Loader loader) {
        loaders.push_back(std::make_unique<Loader>(std::move(loader)));
    };

    // Assets are identified by their path, hence the other key attribute in place of the default
    // "Id".
    add(TemplateAssetsLoader(
        "Assets", Shared, ListOf<&T::Assets>, [](IEngine& engine) { return Into(*engine.GetAssets()); }, "AssetPath"));
    add(CollectionLoader("GUI", NotShared, ListInside<&T::GUI>,
                         [](IEngine& engine) { return Into(*engine.GetGUI(), *engine.GetGUIRoot()); }));
    add(CollectionLoader("Items", Shared, ListInside<&T::Items>,
                         [](IEngine& engine) { return Into(*engine.GetItems(), *engine.GetItemsRoot()); }));
    add(CollectionLoader("GUIScreenItems", Shared, ListOf<&T::GUIScreenItems>, [](IEngine& engine) {
        return Into(*engine.GetGUIScreenItems(), *engine.GetGUIScreenItemsRoot());
    }));
    add(CollectionLoader("ContentTypes", Shared, ListOf<&T::ContentTypes>,
                         [](IEngine& engine) { return Into(*engine.GetContentTypes()); }));
    add(CollectionLoader("Simulations", NotShared, ListOf<&T::Simulations>,
                         [](IEngine& engine) { return Into(*engine.GetSimulations()); }));
    add(CollectionLoader("Attributes", NotShared, ListOf<&T::Attributes>,
                         [](IEngine& engine) { return Into(*engine.GetAttributes(), engine); }));
    add(CollectionLoader("Images", NotShared, ListOf<&T::Images>,
                         [](IEngine& engine) { return Into(*engine.GetImages(), engine); }));
    add(TemplateConversationsLoader("Conversations", NotShared, ListOf<&T::Conversations>, [](IEngine& engine) {
        // Written out because Into needs a reference, and this collection may be null. The null
        // does no harm in the base class, since this loader replaces both methods that would use
        // the collection.
        return Destination{engine.GetConversations(), engine,
                           CreateDependency<ViewModels::GUI::Dialogue::Conversation>};
    }));
    add(CollectionLoader("QuizBlockReferences", NotShared, ListOf<&T::QuizBlockReferences>,
                         [](IEngine& engine) { return Into(*engine.GetQuizBlockReferences()); }));
    add(TemplateQuizBlocksLoader());
    add(CollectionLoader("SubstanceTypes", Shared, ListOf<&T::SubstanceTypes>,
                         [](IEngine& engine) { return Into(*engine.GetSubstanceTypes()); }));
    add(CollectionLoader("Rules", Shared, ListOf<&T::Rules>,
                         [](IEngine& engine) { return Into(*engine.GetRules(), engine); }));
    add(TemplateVoicesLoader());
    add(CollectionLoader("Missions", NotShared, ListOf<&T::Missions>, [](IEngine& engine) {
        if (engine.GetQuests()->IsEmpty()) {
            throw PlatformException("The missions of a template need a quest to go into.");
        }
        // With several quests, the missions go into the first.
        return Into(*engine.GetQuests()->GetItem(0)->GetMissions());
    }));
    add(TemplateScenesLoader("Scenes", NotShared, ListOf<&T::Scenes>,
                             [](IEngine& engine) { return Into(*engine.GetScenes()); }));
    add(CollectionLoader("Fields", NotShared, ListOf<&T::Fields>,
                         [](IEngine& engine) { return Into(*engine.GetFields()); }));
    return loaders;
}

} // namespace

const TemplateDependencyLoader::Loaders& TemplateDependencyLoader::GetLoaders() {
    // Made on the first call, which the language guards against concurrent callers. The loaders
    // are shared from then on, so they must keep no state between loads; Load and GetExisting are
    // const.
    static const Loaders loaders = CreateLoaders();
    return loaders;
}

void TemplateDependencyLoader::RequireAbsent(IEngine& engine, const std::string& key) const {
    if (!key.empty() && GetExisting(engine, key)) {
        throw PlatformException("{0}.{1} already exists. It should be {2} during loading", RootTag, key,
                                AllowSharing ? "removed" : "updated");
    }
}

// Both conditions are needed: the player does not mark external XML, and the builder does not mark
// its other templates.
bool KeepsExternal(const IEngine& engine, const TemplateSettings& settings) {
    return settings.IsFromExternalXml && engine.GetSetup()->IsBuilderMode();
}

} // namespace Zemra::Zarar::Core::Templates
