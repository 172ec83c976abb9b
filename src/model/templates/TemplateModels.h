#pragma once

#include "model/Interfaces.h"
#include "model/progression/QuestModels.h"

namespace Zemra::Zarar::Model {
class AssetModel;
class AttributeModel;
class AudioCenterModel;
class ContentTypeModel;
class ConversationModel;
class ElementsModel;
class FieldModel;
class ImageModel;
class PlayerModel;
class QuizBlockModel;
class QuizBlockReferenceModel;
class QuizModel;
class SceneModel;
class StateGroupModel;
class StateModel;
class VoiceModel;
namespace Actions {
class ActionModel;
}
namespace Conditions {
class ConditionModel;
}
namespace GUI {
class GUICollectionModel;
class GUIScreenModel;
class GUIViewBaseModel;
} // namespace GUI
namespace Rules {
class RuleModel;
}
namespace Simulator {
class SimulationModel;
}
namespace Substances {
class MixtureModel;
class SubstanceModel;
class SubstanceTypeModel;
} // namespace Substances
namespace Triggers {
class TriggerModel;
}
} // namespace Zemra::Zarar::Model

namespace Zemra::Zarar::Model::Templates {

/// A ready-made piece of a simulation in a document of its own, with the shared items that it needs.
/// Each subclass adds the piece itself; the name of the document's root says which.
class TemplateModel : public Object, public Interfaces::IBaseModel {
    OBJECT(TemplateModel, Object)

public:
    TemplateModel();

    int XmlVersion = -1;
    OptionalText Name;
    OnDemand<List<AssetModel>> Assets;
    Ref<GUI::GUICollectionModel> GUI = Make<GUI::GUICollectionModel>();
    Ref<ElementsModel> Items = Make<ElementsModel>();
    OnDemand<List<GUI::GUIScreenModel>> GUIScreenItems;
    OnDemand<List<ContentTypeModel>> ContentTypes;
    OnDemand<List<Simulator::SimulationModel>> Simulations;
    OnDemand<List<AttributeModel>> Attributes;
    OnDemand<List<ImageModel>> Images;
    OnDemand<List<ConversationModel>> Conversations;
    OnDemand<List<QuizBlockModel>> QuizBlocks;
    OnDemand<List<QuizBlockReferenceModel>> QuizBlockReferences;
    OnDemand<List<Substances::SubstanceTypeModel>> SubstanceTypes;
    OnDemand<List<Rules::RuleModel>> Rules;
    OnDemand<List<VoiceModel>> Voices;
    OnDemand<List<MissionModel>> Missions;
    OnDemand<List<SceneModel>> Scenes;
    OnDemand<List<FieldModel>> Fields;
    OptionalText Id;
    /// The id of the object that the template creates.
    OptionalText RootObjectId;

    std::string GetId() const override { return Id.value_or(""); }
    void SetId(std::string id) override { Id = std::move(id); }
};

/// A template of one action.
class ActionTemplateModel : public TemplateModel {
    OBJECT(ActionTemplateModel, TemplateModel)

public:
    Ref<Actions::ActionModel> Action;
};

/// A template of the audio center.
class AudioCenterTemplateModel : public TemplateModel {
    OBJECT(AudioCenterTemplateModel, TemplateModel)

public:
    Ref<AudioCenterModel> AudioCenter;
};

/// A template of one condition.
class ConditionTemplateModel : public TemplateModel {
    OBJECT(ConditionTemplateModel, TemplateModel)

public:
    Ref<Conditions::ConditionModel> Condition;
};

/// A template of elements.
class ElementTemplateModel : public TemplateModel {
    OBJECT(ElementTemplateModel, TemplateModel)

public:
    Ref<ElementsModel> Elements;
};

/// A template of one field.
class FieldTemplateModel : public TemplateModel {
    OBJECT(FieldTemplateModel, TemplateModel)

public:
    Ref<FieldModel> Field;
};

/// A template of GUI elements. Unlike a panel it may hold screens, tooltips and pages.
class GUITemplateModel : public TemplateModel {
    OBJECT(GUITemplateModel, TemplateModel)

public:
    /// Null until read or assigned.
    Ref<List<GUI::GUIViewBaseModel>> GUIElements;
};

/// A template of a mission or a task.
class AssignmentTemplateModel : public TemplateModel {
    OBJECT(AssignmentTemplateModel, TemplateModel)

public:
    virtual Ptr<AssignmentModel> GetAssignment() const = 0;
};

/// A template of one mission.
class MissionTemplateModel : public AssignmentTemplateModel {
    OBJECT(MissionTemplateModel, AssignmentTemplateModel)

public:
    Ref<MissionModel> Mission;

    Ptr<AssignmentModel> GetAssignment() const override;
};

/// A template of one task.
class TaskTemplateModel : public AssignmentTemplateModel {
    OBJECT(TaskTemplateModel, AssignmentTemplateModel)

public:
    Ref<TaskModel> Task;

    Ptr<AssignmentModel> GetAssignment() const override;
};

/// A template of one mixture.
class MixtureTemplateModel : public TemplateModel {
    OBJECT(MixtureTemplateModel, TemplateModel)

public:
    Ref<Substances::MixtureModel> Mixture;
};

/// A template of one quiz.
class MultipleChoiceQuizTemplateModel : public TemplateModel {
    OBJECT(MultipleChoiceQuizTemplateModel, TemplateModel)

public:
    Ref<QuizModel> Quiz;
};

/// A template of the player.
class PlayerTemplateModel : public TemplateModel {
    OBJECT(PlayerTemplateModel, TemplateModel)

public:
    Ref<PlayerModel> Player;
};

/// A template of one scene.
class SceneTemplateModel : public TemplateModel {
    OBJECT(SceneTemplateModel, TemplateModel)

public:
    Ref<SceneModel> Scene;
};

/// A template of one state group.
class StateGroupTemplateModel : public TemplateModel {
    OBJECT(StateGroupTemplateModel, TemplateModel)

public:
    Ref<StateGroupModel> StateGroup;
};

/// A template of one state.
class StateTemplateModel : public TemplateModel {
    OBJECT(StateTemplateModel, TemplateModel)

public:
    Ref<StateModel> State;
};

/// A template of one substance.
class SubstanceTemplateModel : public TemplateModel {
    OBJECT(SubstanceTemplateModel, TemplateModel)

public:
    Ref<Substances::SubstanceModel> Substance;
};

/// A template of one trigger.
class TriggerTemplateModel : public TemplateModel {
    OBJECT(TriggerTemplateModel, TemplateModel)

public:
    Ref<Triggers::TriggerModel> Trigger;
};

} // namespace Zemra::Zarar::Model::Templates
