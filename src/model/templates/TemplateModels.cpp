/*
 * Tells the type builder how each kind of template maps to a document: the root name that marks
 * the kind, and the attribute, element and list names that fill its members. The base class
 * describes the shared items once, and the subclasses add their own piece. Where several names are
 * listed for one member, the name found in the document chooses the concrete model. These strings
 * are the document format, so renaming one changes which documents can be read. The model headers
 * are included here because the template header just forward-declares most of those types.
 */
#include "model/templates/TemplateModels.h"

#include "model/ElementNames.h"
#include "model/FieldModels.h"
#include "model/actions/ActionModel.h"
#include "model/actions/SimulationModels.h"
#include "model/chemistry/RuleModels.h"
#include "model/chemistry/SubstanceModels.h"
#include "model/conditions/ConditionModels.h"
#include "model/conditions/TriggerModels.h"
#include "model/gui/GUIPanelModels.h"
#include "model/gui/GUIWidgetModels.h"
#include "model/media/AudioModels.h"
#include "model/media/MediaModels.h"
#include "model/progression/ConversationModels.h"
#include "model/progression/QuizModels.h"
#include "model/scene/ContainerModels.h"
#include "model/scene/ElementModel.h"
#include "model/scene/PlaceholderModels.h"
#include "model/scene/SceneModels.h"
#include "model/scene/StateModels.h"

namespace Zemra::Zarar::Model::Templates {

// Defined here and not in the header, because the initializers of GUI and Items call Make on types
// that the header only declares. Here both types are complete.
TemplateModel::TemplateModel() = default;

void TemplateModel::Describe(TypeBuilder<TemplateModel>& type) {
    type.XmlRoot("Template");
    type.Implements<Interfaces::IBaseModel>();
    // The -1 must stay equal to the initial value of XmlVersion in the header. It marks a template
    // without a version, for which the attribute is left out.
    type.Attribute("XmlVersion", &TemplateModel::XmlVersion).OmittedAt(-1);
    type.Attribute("Name", &TemplateModel::Name);
    // The first string names the list and the one given to Item names an entry, so Assets holds
    // Asset elements. The lists below follow the same pattern.
    type.List("Assets", &TemplateModel::Assets).Item<AssetModel>("Asset");
    type.Element("GUI", &TemplateModel::GUI);
    type.Element("Items", &TemplateModel::Items);
    type.List("GUIScreenItems", &TemplateModel::GUIScreenItems).Item<GUI::GUIScreenModel>("GUIScreen");
    type.List("ContentTypes", &TemplateModel::ContentTypes).Item<ContentTypeModel>("ContentType");
    type.List("Simulations", &TemplateModel::Simulations).Item<Simulator::SimulationModel>("Simulation");
    type.List("Attributes", &TemplateModel::Attributes).Item<AttributeModel>("Attribute");
    type.List("Images", &TemplateModel::Images).Item<ImageModel>("Image");
    type.List("Conversations", &TemplateModel::Conversations).Item<ConversationModel>("Conversation");
    type.List("QuizBlocks", &TemplateModel::QuizBlocks).Item<QuizBlockModel>("QuizBlock");
    type.List("QuizBlockReferences", &TemplateModel::QuizBlockReferences)
        .Item<QuizBlockReferenceModel>("QuizBlockReference");
    type.List("SubstanceTypes", &TemplateModel::SubstanceTypes).Item<Substances::SubstanceTypeModel>("SubstanceType");
    // The list is typed by the base RuleModel, so each concrete rule needs an element name of its
    // own. A new kind of rule has to be added here before a template can hold it.
    type.List("Rules", &TemplateModel::Rules)
        .Item<Rules::ElementRuleModel>("ElementRule")
        .Item<Rules::ReactionRuleModel>("ReactionRule")
        .Item<Rules::MixtureTransferRuleModel>("MixtureTransferRule");
    type.List("Voices", &TemplateModel::Voices).Item<VoiceModel>("Voice");
    type.List("Missions", &TemplateModel::Missions).Item<MissionModel>("Mission");
    // Both kinds of scene share one list and are told apart by element name.
    type.List("Scenes", &TemplateModel::Scenes)
        .Item<SceneModel>("Scene")
        .Item<ExplorationSceneModel>("ExplorationScene");
    // The same two names are given in FieldTemplateModel::Describe, so a new kind of field belongs
    // in both places.
    type.List("Fields", &TemplateModel::Fields).Item<FieldModel>("Field").Item<LocalFieldModel>("LocalField");
    // Registered through Field, unlike Name and RootObjectId, which are attributes. GetId gives
    // the empty text while this is unset.
    type.Field("Id", &TemplateModel::Id);
    type.Attribute("RootObjectId", &TemplateModel::RootObjectId);
}

void ActionTemplateModel::Describe(TypeBuilder<ActionTemplateModel>& type) {
    type.XmlRoot("ActionTemplate");
    // Action is typed by its base class. The element names come from ActionElements(), so a new
    // kind of action is named there and not here.
    type.Element("Action", &ActionTemplateModel::Action).Items(ActionElements());
}

void AudioCenterTemplateModel::Describe(TypeBuilder<AudioCenterTemplateModel>& type) {
    type.XmlRoot("AudioCenterTemplate");
    type.Element("AudioCenter", &AudioCenterTemplateModel::AudioCenter);
}

void ConditionTemplateModel::Describe(TypeBuilder<ConditionTemplateModel>& type) {
    type.XmlRoot("ConditionTemplate");
    // Condition is typed by its base class, and here the concrete types are spelled out instead of
    // coming from a shared function. A new kind of condition must be added to this chain to be
    // usable in a template.
    type.Element("Condition", &ConditionTemplateModel::Condition)
        .Item<Conditions::DataConditionModel>("DataCondition")
        .Item<Conditions::TaskCompletedModel>("TaskCompleted")
        .Item<Conditions::TaskNotCompletedModel>("TaskNotCompleted")
        .Item<Conditions::TaskSkippedModel>("TaskSkipped")
        .Item<Conditions::TimerConditionModel>("TimerCondition")
        .Item<Conditions::CompositeConditionModel>("CompositeCondition")
        .Item<Conditions::ConversationShownModel>("ConversationShown")
        .Item<Conditions::QuizBlockCompletedModel>("QuizBlockCompleted");
}

void ElementTemplateModel::Describe(TypeBuilder<ElementTemplateModel>& type) {
    type.XmlRoot("ElementTemplate");
    type.Element("Elements", &ElementTemplateModel::Elements);
}

void FieldTemplateModel::Describe(TypeBuilder<FieldTemplateModel>& type) {
    type.XmlRoot("FieldTemplate");
    type.Element("Field", &FieldTemplateModel::Field).Item<FieldModel>("Field").Item<LocalFieldModel>("LocalField");
}

void GUITemplateModel::Describe(TypeBuilder<GUITemplateModel>& type) {
    type.XmlRoot("GUITemplate");
    // A list, where most templates hold a single piece. Its entry names come from
    // TemplateGUIElements().
    type.List("GUIElements", &GUITemplateModel::GUIElements).Items(TemplateGUIElements());
}

// Sets no root name, since the class is abstract and a document is either a mission template or a
// task template. It exposes the getter as the member Assignment, so that both kinds can be asked
// for their piece under one name.
void AssignmentTemplateModel::Describe(TypeBuilder<AssignmentTemplateModel>& type) {
    type.Member("Assignment", &AssignmentTemplateModel::GetAssignment);
}

void MissionTemplateModel::Describe(TypeBuilder<MissionTemplateModel>& type) {
    type.XmlRoot("MissionTemplate");
    type.Element("Mission", &MissionTemplateModel::Mission);
}

// Answers the Assignment member of the base with the object that the Mission element fills.
Ptr<AssignmentModel> MissionTemplateModel::GetAssignment() const {
    return Mission;
}

void TaskTemplateModel::Describe(TypeBuilder<TaskTemplateModel>& type) {
    type.XmlRoot("TaskTemplate");
    type.Element("Task", &TaskTemplateModel::Task);
}

// The counterpart for tasks: the base's Assignment member and the Task element lead to the same
// object.
Ptr<AssignmentModel> TaskTemplateModel::GetAssignment() const {
    return Task;
}

void MixtureTemplateModel::Describe(TypeBuilder<MixtureTemplateModel>& type) {
    type.XmlRoot("MixtureTemplate");
    type.Element("Mixture", &MixtureTemplateModel::Mixture);
}

void MultipleChoiceQuizTemplateModel::Describe(TypeBuilder<MultipleChoiceQuizTemplateModel>& type) {
    type.XmlRoot("MultipleChoiceQuizTemplate");
    type.Element("Quiz", &MultipleChoiceQuizTemplateModel::Quiz);
}

void PlayerTemplateModel::Describe(TypeBuilder<PlayerTemplateModel>& type) {
    type.XmlRoot("PlayerTemplate");
    type.Element("Player", &PlayerTemplateModel::Player);
}

void SceneTemplateModel::Describe(TypeBuilder<SceneTemplateModel>& type) {
    type.XmlRoot("SceneTemplate");
    type.Element("Scene", &SceneTemplateModel::Scene);
}

void StateGroupTemplateModel::Describe(TypeBuilder<StateGroupTemplateModel>& type) {
    type.XmlRoot("StateGroupTemplate");
    type.Element("StateGroup", &StateGroupTemplateModel::StateGroup);
}

void StateTemplateModel::Describe(TypeBuilder<StateTemplateModel>& type) {
    type.XmlRoot("StateTemplate");
    type.Element("State", &StateTemplateModel::State);
}

void SubstanceTemplateModel::Describe(TypeBuilder<SubstanceTemplateModel>& type) {
    type.XmlRoot("SubstanceTemplate");
    type.Element("Substance", &SubstanceTemplateModel::Substance);
}

void TriggerTemplateModel::Describe(TypeBuilder<TriggerTemplateModel>& type) {
    type.XmlRoot("TriggerTemplate");
    // As with actions, the concrete types and their names come from a shared function, here
    // TriggerElements().
    type.Element("Trigger", &TriggerTemplateModel::Trigger).Items(TriggerElements());
}

} // namespace Zemra::Zarar::Model::Templates
