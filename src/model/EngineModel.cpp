#include "model/EngineModel.h"

#include "model/FieldModels.h"
#include "model/actions/SimulationModels.h"
#include "model/chemistry/PhaseRuleModels.h"
#include "model/chemistry/RuleModels.h"
#include "model/chemistry/SubstanceModels.h"
#include "model/chemistry/TooltipFormatterModels.h"
#include "model/gui/GUIPanelModels.h"
#include "model/media/AudioModels.h"
#include "model/media/DataSetModels.h"
#include "model/media/MediaModels.h"
#include "model/progression/ConversationModels.h"
#include "model/progression/QuestModels.h"
#include "model/progression/QuizModels.h"
#include "model/scene/ContainerModels.h"
#include "model/scene/ElementModel.h"
#include "model/scene/PlaceholderModels.h"
#include "model/scene/SceneModels.h"

namespace Zemra::Zarar::Model {

void TimeModel::Describe(TypeBuilder<TimeModel>& type) {
    type.Attribute("CurrentTime", &TimeModel::CurrentTime).OmittedAt(DateTime::Parse(DefaultCurrentTime));
    type.Attribute("StartTime", &TimeModel::StartTime).OmittedAt(DateTime::Parse(DefaultStartTime));
    type.Attribute("TimeLapseMultiplier", &TimeModel::TimeLapseMultiplier).OmittedAt(DefaultTimeLapseMultiplier);
    type.Attribute("TimeLapseMinutes", &TimeModel::TimeLapseMinutes).OmittedAt(DefaultTimeLapseMinutes);
    type.Attribute("IterationsPerSecond", &TimeModel::IterationsPerSecond).OmittedAt(DefaultIterationsPerSecond);
    type.Attribute("TotalMinutesPlayed", &TimeModel::TotalMinutesPlayed);
}

void ExplorationModeModel::Describe(TypeBuilder<ExplorationModeModel>& type) {
    type.Attribute("IsExploring", &ExplorationModeModel::IsExploring).OmittedAt("false");
    type.List("ExplorationHistory", &ExplorationModeModel::ExplorationHistory).Item<std::string>("Id");
}

void MediaCenterModel::Describe(TypeBuilder<MediaCenterModel>& type) {
    type.Attribute("MediaList", &MediaCenterModel::MediaList);
    type.Attribute("FullScreenImageURL", &MediaCenterModel::FullScreenImageURL);
}

EngineModel::EngineModel() = default;

void EngineModel::Describe(TypeBuilder<EngineModel>& type) {
    type.XmlRoot("Engine");
    type.Attribute("XmlVersion", &EngineModel::XmlVersion).OmittedAt(DefaultXmlVersion);
    type.Attribute("OriginalXMLName", &EngineModel::OriginalXMLName);
    type.Attribute("ExternalXmlFiles", &EngineModel::ExternalXmlFiles);
    type.Element("Time", &EngineModel::Time);
    type.Element("Player", &EngineModel::Player);
    type.List("Simulations", &EngineModel::Simulations)
        .Item<Simulator::SimulationModel>("Simulation")
        .OmittedWhen(IsEmptyWhileSaving);
    type.List("Assets", &EngineModel::Assets)
        .Item<AssetModel>("Asset")
        .WrittenAs(&EngineModel::GetAssetsSerialized)
        .OmittedWhen(IsEmptyWhileSaving);
    type.Element("MediaCenter", &EngineModel::MediaCenter);
    type.Element("AudioCenter", &EngineModel::AudioCenter);
    type.Element("VoiceManagerData", &EngineModel::VoiceManagerData);
    type.Element("ScoreManager", &EngineModel::ScoreManager);
    type.List("Images", &EngineModel::Images).Item<ImageModel>("Image").OmittedWhen(IsEmptyWhileSaving);
    type.List("Wikis", &EngineModel::Wikis).Item<WikiModel>("Wiki").OmittedWhen(IsEmptyWhileSaving);
    type.Element("GUI", &EngineModel::GUI).WrittenIf(&EngineModel::ShouldSerializeGUI);
    type.Element("Items", &EngineModel::Items);
    type.List("GUIScreenItems", &EngineModel::GUIScreenItems).Item<GUI::GUIScreenModel>("GUIScreen");
    type.List("Rules", &EngineModel::Rules)
        .Item<Rules::ElementRuleModel>("ElementRule")
        .Item<Rules::ReactionRuleModel>("ReactionRule")
        .Item<Rules::MixtureTransferRuleModel>("MixtureTransferRule")
        .Item<Rules::PhaseSeparation::PhaseMergeRuleModel>("PhaseMergeRule")
        .Item<Rules::PhaseSeparation::PhaseOrderRuleModel>("PhaseOrderRule")
        .Item<Rules::PhaseSeparation::PhaseSeparationRuleModel>("PhaseSeparationRule")
        .Item<Rules::SolutionRuleModel>("SolutionRule");
    type.List("ContentTypes", &EngineModel::ContentTypes)
        .Item<ContentTypeModel>("ContentType")
        .OmittedWhen(IsEmptyWhileSaving);
    type.List("SubstanceTypes", &EngineModel::SubstanceTypes)
        .Item<Substances::SubstanceTypeModel>("SubstanceType")
        .OmittedWhen(IsEmptyWhileSaving);
    type.List("Attributes", &EngineModel::Attributes).Item<AttributeModel>("Attribute").OmittedWhen(IsEmptyWhileSaving);
    type.List("ShownConversations", &EngineModel::ShownConversations)
        .Item<std::string>("Id")
        .OmittedWhen(IsEmptyWhileSaving);
    type.List("Conversations", &EngineModel::Conversations)
        .Item<ConversationModel>("Conversation")
        .Item<QuizModel>("Quiz");
    type.Element("QuizBlockReferences", &EngineModel::QuizBlockReferences)
        .WrittenIf(&EngineModel::ShouldSerializeQuizBlockReferences);
    type.List("Quests", &EngineModel::Quests).Item<QuestModel>("Quest");
    type.List("Resources", &EngineModel::Resources)
        .Item<TooltipFormatters::RegularTooltipFormatterModel>("RegularTooltipFormatter")
        .Item<TooltipFormatters::NoNumbersTooltipFormatterModel>("NoNumbersTooltipFormatter")
        .Item<TooltipFormatters::DetailedTooltipFormatterModel>("DetailedTooltipFormatter")
        .Item<Substances::MixtureModel>("Mixture");
    type.List("BroadcastedMessages", &EngineModel::BroadcastedMessages)
        .Item<std::string>("Message")
        .OmittedWhen(IsEmptyWhileSaving);
    type.Attribute("LastShowMessageNotification", &EngineModel::LastShowMessageNotification);
    type.Attribute("LastMediaAnimationNotification", &EngineModel::LastMediaAnimationNotification)
        .OmittedAt(Enums::Notification::None);
    type.Element("ExplorationMode", &EngineModel::ExplorationMode);
    type.Element("Scenes", &EngineModel::Scenes);
    type.Attribute("FocusedElementId", &EngineModel::FocusedElementId);
    type.Attribute("EventConversation", &EngineModel::EventConversation).OmittedAt(DefaultEventConversation);
    type.Attribute("ElementClicks", &EngineModel::ElementClicks).OmittedAt(DefaultClicks);
    type.Attribute("TheoryClicks", &EngineModel::TheoryClicks).OmittedAt(DefaultClicks);
    type.Attribute("LastActionId", &EngineModel::LastActionId);
    type.Attribute("TransifexProject", &EngineModel::TransifexProject);
    type.List("DataSets", &EngineModel::DataSets).Item<DataSetModel>("DataSet");
    type.Attribute("UseStaticFonts", &EngineModel::UseStaticFonts).OmittedAt(false);
}

ChildModels EngineModel::GetChildModels() const {
    return Appended(Super::GetChildModels(), {Time, Player, MediaCenter, AudioCenter, VoiceManagerData, ScoreManager,
                                              GUI, Items, QuizBlockReferences, ExplorationMode, Scenes});
}

ModelLists EngineModel::GetChildModelCollections() const {
    return Appended(Super::GetChildModelCollections(), {Wikis, Attributes, Conversations, Quests, Rules, DataSets,
                                                        Images, Simulations, ContentTypes, SubstanceTypes, Assets});
}

Ref<ListBase> EngineModel::GetAssetsSerialized() const {
    if (!IsSaving() || !Assets) {
        return Assets;
    }
    // Dependencies are found again from the bundles that need them.
    auto declared = Make<List<AssetModel>>();
    for (const auto& asset : *Assets) {
        if (!asset->IsDependency) {
            declared->Add(asset);
        }
    }
    return declared;
}

bool EngineModel::ShouldSerializeGUI() const {
    return IsSaving() && !IsNullOrEmpty(GUI->List);
}

bool EngineModel::ShouldSerializeQuizBlockReferences() const {
    return IsSaving() && !IsNullOrEmpty(QuizBlockReferences->List);
}

} // namespace Zemra::Zarar::Model
