/*
 * Defines the concrete kinds of template and registers each under its model type. A kind's Init
 * picks the class of item, the model to make it from and the collection that takes it; the shared
 * base code then validates, creates and inserts. The player and the audio center have no
 * collection and go to a setter of the engine, while a scene is redirected to the engine as its
 * parent. Elements and GUI items come from a list, and compare their parent with the engine's
 * roots to find their collection.
 */
#include "content/templates/kinds/TemplateKinds.h"

#include "content/assets/IAssetLoader.h"
#include "content/templates/kinds/Template.h"
#include "core/IoCContainer.h"
#include "engine/IEngine.h"
#include "model/Models.h"
#include "viewmodels/actions/conditions/CompositeCondition.h"
#include "viewmodels/actions/flow/CompositeAction.h"
#include "viewmodels/actions/triggers/TriggerCollection.h"
#include "viewmodels/base/Fields.h"
#include "viewmodels/base/sync/Synchronize.h"
#include "viewmodels/chemistry/substances/Mixture.h"
#include "viewmodels/gui/dialogue/MultipleChoiceQuiz.h"
#include "viewmodels/gui/panels/GUICollection.h"
#include "viewmodels/gui/panels/GUIPage.h"
#include "viewmodels/gui/panels/GUIScreen.h"
#include "viewmodels/progression/media/AudioCenter.h"
#include "viewmodels/progression/quests/Mission.h"
#include "viewmodels/progression/quests/Task.h"
#include "viewmodels/progression/quizzes/QuizBlock.h"
#include "viewmodels/scene/containers/Container.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "viewmodels/scene/scenes/SceneCollection.h"
#include "viewmodels/scene/states/StateCollections.h"

namespace Zemra::Zarar::ViewModels::Templates {

namespace {

namespace Models = Model::Templates;

// The lambda captures nothing, so that it converts to the plain function pointer in Item::Create.
template <class V>
BaseTemplate::Item ItemOfClass(Ptr<Model::BaseModel> model, Ptr<Tirnel::CollectionBase> collection = nullptr) {
    const auto create = [](Model::BaseModel& itemModel, IViewModel& parent) -> Ref<Base> {
        return ModelRemoval::CreateViewModel<V>(itemModel, parent);
    };
    return {&TypeOf<V>(), create, model, collection};
}

// V is deduced from the collection, so the class to create and the class that a replaced object
// must have both follow its element type. Viewable kinds leave the model null, and their Init
// fills it in from the list.
template <class V>
BaseTemplate::Item ItemFor(BaseCollection<V>& collection, Ptr<Model::BaseModel> model = nullptr) {
    return ItemOfClass<V>(model, collection);
}

/// The player of the simulation. It keeps the tablet and the way of looking of the one that it replaces.
class PlayerTemplate : public BaseTemplate {
    PLAIN_OBJECT(PlayerTemplate, BaseTemplate)

public:
    // No collection is given, so Remove finds no index and has no list to take the old player
    // from.
    void Init(Models::PlayerTemplateModel& model, IEngine& parent) {
        Super::Init(model, parent, ItemOfClass<Player>(model.Player));
    }

protected:
    // Writes into the template's own model, from which the new player is then created. The tag
    // comes from the old player's model, but free look is asked of the object itself.
    void PreserveOriginalValue(Base& replaced) override {
        auto& model = CastOrThrow<Model::PlayerModel>(_item.BaseModel);
        model.KivtabTag = replaced.GetModel<Model::PlayerModel>().KivtabTag;
        model.IsFreeLook = CastOrThrow<Player>(replaced).IsFreeLook();
    }

    // The index is always -1 here, since there is no collection to have a position in.
    void InsertItem(Base& item, int /*index*/) override { GetEngine().SetPlayer(CastOrThrow<Player>(item)); }
};

/// The sounds of the simulation.
class AudioCenterTemplate : public BaseTemplate {
    PLAIN_OBJECT(AudioCenterTemplate, BaseTemplate)

public:
    void Init(Models::AudioCenterTemplateModel& model, IEngine& parent) {
        Super::Init(model, parent, ItemOfClass<AudioCenter>(model.AudioCenter));
    }

protected:
    void InsertItem(Base& item, int /*index*/) override { GetEngine().SetAudioCenter(CastOrThrow<AudioCenter>(item)); }
};

/// A scene, which belongs to the engine whatever the template is aimed at.
class SceneTemplate : public BaseTemplate {
    PLAIN_OBJECT(SceneTemplate, BaseTemplate)

public:
    // The engine is passed on as the parent, so GetParent gives the engine and the scene is
    // created under it, even if the template was aimed at something else.
    void Init(Models::SceneTemplateModel& model, IViewModel& parent) {
        IEngine& engine = *parent.GetEngineRoot();
        Super::Init(model, engine, ItemFor(*engine.GetScenes(), model.Scene));
    }

protected:
    Ref<Base> CreateItem() override {
        const Ref<Base> scene = Super::CreateItem();
        // Done while the scene is still outside the collection, and so before InsertItem can
        // activate it.
        if (const auto assetLoader = GetEngine().GetAssetLoader()) {
            assetLoader->SetSceneUrl(CastOrThrow<Scene>(scene));
        }
        return scene;
    }
};

/// A child of an element, or one of the engine's items.
class ElementTemplate : public ViewableTemplate {
    PLAIN_OBJECT(ElementTemplate, ViewableTemplate)

public:
    void Init(Models::ElementTemplateModel& model, Element& parent) {
        const IEngine& engine = *parent.GetEngineRoot();
        // The items root is told by identity, not by class: for that one object the new item joins
        // the engine's items, for another element its children.
        const auto siblings = engine.GetItemsRoot() == &parent ? engine.GetItems() : parent.GetElements();
        Super::Init(model, parent, model.Elements ? model.Elements->List : nullptr, ItemFor(*siblings));
    }

protected:
    // The base call covers the dependencies in the model's Items. The element to be made sits in
    // the separate list, so it is handled on its own, and needs the BaseModel that Init sets for a
    // list of one entry.
    void RemoveGameObjectIds() override {
        Super::RemoveGameObjectIds();
        RemoveGameObjectIdsOf(CastOrThrow<Model::ElementModel>(_item.BaseModel));
    }
};

/// By its parent: a top-level panel, a screen item, a page of a screen, or a child of a panel.
class GUITemplate : public ViewableTemplate {
    PLAIN_OBJECT(GUITemplate, ViewableTemplate)

public:
    void Init(Models::GUITemplateModel& model, GUIBase& parent) {
        Super::Init(model, parent, model.GUIElements, ChooseItem(model, parent));
    }

protected:
    void InsertItem(Base& item, int index) override {
        const auto screen = Cast<GUI::GUIScreen>(GetParent());
        // The parent's class is not enough to tell a page, as a screen may also take an item
        // through another collection; the chosen collection decides.
        if (!screen || _item.ParentCollection != screen->GetGUIPages()) {
            Super::InsertItem(item, index);
            return;
        }
        auto& page = CastOrThrow<GUI::GUIPage>(item);
        screen->GetGUIPages()->Insert(index, page);
        // Activation follows the parent of the screen, not the collection as in the base version.
        // If that owner is inactive, the page is inserted without being activated.
        if (const auto owner = Cast<Base>(screen->GetParent()); owner && owner->IsActive() && !page.IsActive()) {
            page.Activate();
        }
        if (screen->IsShown() && !page.IsShown()) {
            page.Show();
        }
    }

private:
    // Only the first entry decides. A list of a page and a panel gives true here, and Validate
    // then refuses its count of 2.
    static bool IsGUIPage(const Models::GUITemplateModel& model) {
        return model.GUIElements && !model.GUIElements->IsEmpty() &&
               Is<Model::GUI::GUIPageModel>(model.GUIElements->At(0));
    }

    // The order matters: the two engine roots are compared first and so win over the class tests.
    // A screen whose entry is not a page goes on to the panel test, and throws if it is no panel
    // either. As this runs within Init, an unfit parent fails before Validate is reached.
    static Item ChooseItem(const Models::GUITemplateModel& model, GUIBase& parent) {
        const IEngine& engine = *parent.GetEngineRoot();
        if (engine.GetGUIRoot() == &parent) {
            return ItemFor(*engine.GetGUI());
        }
        if (engine.GetGUIScreenItemsRoot() == &parent) {
            return ItemFor(*engine.GetGUIScreenItems());
        }
        if (const auto screen = Cast<GUI::GUIScreen>(parent); screen && IsGUIPage(model)) {
            return ItemFor(*screen->GetGUIPages());
        }
        if (const auto panel = Cast<GUI::GUIPanel>(parent)) {
            return ItemFor(*panel->GetGUIChildren());
        }
        throw ArgumentException("Unexpected parent for GUI template: {0}\nParameter name: parent", model.GetId());
    }
};

// The remaining kinds differ only in their parent, and in which of its collections takes the item.

class MultipleChoiceQuizTemplate : public BaseTemplate {
    PLAIN_OBJECT(MultipleChoiceQuizTemplate, BaseTemplate)

public:
    // The new quiz gets the block as its parent, not the collection into which it goes.
    void Init(Models::MultipleChoiceQuizTemplateModel& model, QuizBlock& parent) {
        Super::Init(model, parent, ItemFor(*parent.GetQuizzes(), model.Quiz));
    }
};

class ConditionTemplate : public BaseTemplate {
    PLAIN_OBJECT(ConditionTemplate, BaseTemplate)

public:
    // A replaced condition may be of another concrete class than the new one, as the check asks
    // only for the collection's element type.
    void Init(Models::ConditionTemplateModel& model, Conditions::CompositeCondition& parent) {
        Super::Init(model, parent, ItemFor(*parent.GetConditions(), model.Condition));
    }
};

class ActionTemplate : public BaseTemplate {
    PLAIN_OBJECT(ActionTemplate, BaseTemplate)

public:
    void Init(Models::ActionTemplateModel& model, Actions::CompositeAction& parent) {
        Super::Init(model, parent, ItemFor(*parent.GetActions(), model.Action));
    }
};

class MixtureTemplate : public BaseTemplate {
    PLAIN_OBJECT(MixtureTemplate, BaseTemplate)

public:
    void Init(Models::MixtureTemplateModel& model, Container& parent) {
        Super::Init(model, parent, ItemFor(*parent.GetMixtures(), model.Mixture));
    }
};

class SubstanceTemplate : public BaseTemplate {
    PLAIN_OBJECT(SubstanceTemplate, BaseTemplate)

public:
    void Init(Models::SubstanceTemplateModel& model, Substances::Mixture& parent) {
        Super::Init(model, parent, ItemFor(*parent.GetSubstances(), model.Substance));
    }
};

class StateGroupTemplate : public BaseTemplate {
    PLAIN_OBJECT(StateGroupTemplate, BaseTemplate)

public:
    // ElementTemplate takes an Element as parent too; the type of the model decides between them,
    // and so between adding a child and adding a state group.
    void Init(Models::StateGroupTemplateModel& model, Element& parent) {
        Super::Init(model, parent, ItemFor(*parent.GetStateGroups(), model.StateGroup));
    }
};

class StateTemplate : public BaseTemplate {
    PLAIN_OBJECT(StateTemplate, BaseTemplate)

public:
    void Init(Models::StateTemplateModel& model, StateGroup& parent) {
        Super::Init(model, parent, ItemFor(*parent.GetStates(), model.State));
    }
};

class TriggerTemplate : public BaseTemplate {
    PLAIN_OBJECT(TriggerTemplate, BaseTemplate)

public:
    // The parent is itself the collection, so the item is created under the same object into which
    // it is inserted. Fields, tasks and missions work alike.
    void Init(Models::TriggerTemplateModel& model, Triggers::TriggerCollection& parent) {
        Super::Init(model, parent, ItemFor(parent, model.Trigger));
    }
};

class FieldTemplate : public BaseTemplate {
    PLAIN_OBJECT(FieldTemplate, BaseTemplate)

public:
    void Init(Models::FieldTemplateModel& model, BaseCollection<Field>& parent) {
        Super::Init(model, parent, ItemFor(parent, model.Field));
    }
};

class TaskTemplate : public BaseTemplate {
    PLAIN_OBJECT(TaskTemplate, BaseTemplate)

public:
    void Init(Models::TaskTemplateModel& model, BaseCollection<Task>& parent) {
        Super::Init(model, parent, ItemFor(parent, model.Task));
    }
};

class MissionTemplate : public BaseTemplate {
    PLAIN_OBJECT(MissionTemplate, BaseTemplate)

public:
    void Init(Models::MissionTemplateModel& model, BaseCollection<Mission>& parent) {
        Super::Init(model, parent, ItemFor(parent, model.Mission));
    }
};

// Kind must have a single Init of its own: To reads the parameter types from its address, which an
// overload would make ambiguous.
template <class TemplateModel, class Kind>
void Map(Core::IoCContainer& registry) {
    registry.RegisterFor<TemplateModel>().template TypeOf<Interfaces::ITemplate>().template To<Kind>();
}

} // namespace

void RegisterTemplateMappings(Core::IoCContainer& registry) {
    // The registry finds exact types only, so a model class needs its own line even if it derives
    // from a listed one. This plain model gets the base Template, which adds dependencies and
    // yields a null item.
    Map<Models::TemplateModel, Template>(registry);
    Map<Models::PlayerTemplateModel, PlayerTemplate>(registry);
    Map<Models::AudioCenterTemplateModel, AudioCenterTemplate>(registry);
    Map<Models::SceneTemplateModel, SceneTemplate>(registry);
    Map<Models::ElementTemplateModel, ElementTemplate>(registry);
    Map<Models::GUITemplateModel, GUITemplate>(registry);
    Map<Models::MultipleChoiceQuizTemplateModel, MultipleChoiceQuizTemplate>(registry);
    Map<Models::ConditionTemplateModel, ConditionTemplate>(registry);
    Map<Models::ActionTemplateModel, ActionTemplate>(registry);
    Map<Models::MixtureTemplateModel, MixtureTemplate>(registry);
    Map<Models::SubstanceTemplateModel, SubstanceTemplate>(registry);
    Map<Models::StateGroupTemplateModel, StateGroupTemplate>(registry);
    Map<Models::StateTemplateModel, StateTemplate>(registry);
    Map<Models::TriggerTemplateModel, TriggerTemplate>(registry);
    Map<Models::FieldTemplateModel, FieldTemplate>(registry);
    Map<Models::TaskTemplateModel, TaskTemplate>(registry);
    Map<Models::MissionTemplateModel, MissionTemplate>(registry);
}

} // namespace Zemra::Zarar::ViewModels::Templates
