#pragma once

#include "kit/time/DateTime.h"
#include "model/BaseModel.h"
#include "model/Enums.h"
#include "model/ScopeableModel.h"

namespace Zemra::Zarar::Model {
class AssetModel;
class AttributeModel;
class AudioCenterModel;
class ContentTypeModel;
class ConversationModel;
class DataSetModel;
class ElementsModel;
class ImageModel;
class PlayerModel;
class QuestModel;
class QuizBlockReferenceCollectionModel;
class SceneCollectionModel;
class ScoreManagerModel;
class VoiceManagerDataModel;
class WikiModel;
namespace GUI {
class GUICollectionModel;
class GUIScreenModel;
} // namespace GUI
namespace Rules {
class RuleModel;
}
namespace Simulator {
class SimulationModel;
}
namespace Substances {
class SubstanceTypeModel;
}
} // namespace Zemra::Zarar::Model

namespace Zemra::Zarar::Model {

/// The laboratory clock.
class TimeModel : public BaseModel {
    OBJECT(TimeModel, BaseModel)

public:
    static constexpr std::string_view DateTimeFormat = "s";
    static constexpr std::string_view DefaultCurrentTime = "2015-01-01T08:00:00";
    static constexpr std::string_view DefaultStartTime = "2015-01-01T00:00:00";
    static constexpr double DefaultTimeLapseMultiplier = 1;
    static constexpr double DefaultTimeLapseMinutes = 0;
    static constexpr double DefaultIterationsPerSecond = 1;

    DateTime CurrentTime = DateTime::Parse(DefaultCurrentTime);
    DateTime StartTime = DateTime::Parse(DefaultStartTime);
    /// The speed of laboratory time against real time.
    double TimeLapseMultiplier = DefaultTimeLapseMultiplier;
    /// The minutes that time lapses have added.
    double TimeLapseMinutes = DefaultTimeLapseMinutes;
    double IterationsPerSecond = DefaultIterationsPerSecond;
    double TotalMinutesPlayed = 0;
    /// The lab seconds since the clock's last whole iteration, kept by a save.
    double SecondsSinceIteration = 0;
};

/// Whether the learner is exploring, and which exploration scenes led there.
class ExplorationModeModel : public BaseModel {
    OBJECT(ExplorationModeModel, BaseModel)

public:
    OptionalText IsExploring = "false";
    /// Scene ids, oldest first. Null until read or assigned.
    Ref<List<std::string>> ExplorationHistory;
};

/// What the media center holds and shows.
class MediaCenterModel : public BaseModel {
    OBJECT(MediaCenterModel, BaseModel)

public:
    OptionalText MediaList;
    /// Unset while no image is shown.
    OptionalText FullScreenImageURL;
    /// Unset while no media item is on its way or shown.
    OptionalText MediaUnderWay;
    /// A resumed lab has told of that item's end already.
    bool IsMediaUnderWayEnded = false;
    /// Written as a save begins while the item shows, so that a resumed lab shows it on from there: the `Id` of the
    /// `ShowMedia` that showed it, unset while it does not show.
    OptionalText MediaUnderWayAction;
    /// How far it had played, in seconds of its own time; unset while its scene still loaded.
    std::optional<double> MediaUnderWaySeconds;
    float MediaUnderWaySpeed = 1;
    bool IsMediaUnderWayPaused = false;
    /// It had been asked to end this many seconds before, and was on its way out.
    std::optional<double> MediaUnderWayStopSeconds;
    /// Shown on from a save, it had played on for this many seconds of its own time while its scene loaded again, from
    /// `MediaUnderWaySeconds` on, where its timeline had last announced what it passed.
    std::optional<double> MediaUnderWayLateSeconds;
    /// The camera had been fading out before it for this many seconds, and it was not yet shown.
    std::optional<double> MediaUnderWayFadeSeconds;
    /// Whether it offered its skip button, which the lab may have offered or taken away since it began; unset in saves
    /// from before, whose item offers it as its `ShowMedia` says.
    std::optional<bool> IsMediaUnderWaySkipOffered;
    /// The camera had been fading in after the last item for this many seconds.
    std::optional<double> MediaFadeInSeconds;
};

/// The root of an engine document: a whole simulation, and in a saved game also how far it has got.
class EngineModel : public ScopeableModel {
    OBJECT(EngineModel, ScopeableModel)

public:
    static constexpr int DefaultXmlVersion = -1;
    static constexpr int DefaultClicks = 0;
    static constexpr char DefaultEventConversation[] = "";

    EngineModel();

    int XmlVersion = DefaultXmlVersion;
    /// Names the translation files and the simulation's entry on the server.
    OptionalText OriginalXMLName;
    /// The document on whose lines the models were written, where the run read another in its place: the engine
    /// document that a resumed run began with, as the settings name it. Not written.
    std::string SourceDocument;
    /// The digest of the engine document that the run began with, which a save keeps so that a resume can tell
    /// whether the document at hand is still that one.
    OptionalText DocumentDigest;
    /// The version of the simulation's content that the run played with, which a save keeps so that it is resumed
    /// only with that content: its screens and things are drawn on that version's pictures and models.
    OptionalText ContentVersion;
    static constexpr const char* ContentVersionAttribute = "ContentVersion";
    /// Paths of fragments to load into the document, separated by "|".
    OptionalText ExternalXmlFiles;
    Ref<TimeModel> Time = Make<TimeModel>();
    Ref<PlayerModel> Player;
    OnDemand<List<Simulator::SimulationModel>> Simulations;
    OnDemand<List<AssetModel>> Assets;
    Ref<MediaCenterModel> MediaCenter = Make<MediaCenterModel>();
    Ref<AudioCenterModel> AudioCenter = Make<AudioCenterModel>();
    Ref<VoiceManagerDataModel> VoiceManagerData = Make<VoiceManagerDataModel>();
    Ref<ScoreManagerModel> ScoreManager;
    OnDemand<List<ImageModel>> Images;
    OnDemand<List<WikiModel>> Wikis;
    Ref<GUI::GUICollectionModel> GUI = Make<GUI::GUICollectionModel>();
    Ref<ElementsModel> Items = Make<ElementsModel>();
    OnDemand<List<GUI::GUIScreenModel>> GUIScreenItems;
    OnDemand<List<Rules::RuleModel>> Rules;
    OnDemand<List<ContentTypeModel>> ContentTypes;
    OnDemand<List<Substances::SubstanceTypeModel>> SubstanceTypes;
    OnDemand<List<AttributeModel>> Attributes;
    OnDemand<List<std::string>> ShownConversations;
    OnDemand<List<ConversationModel>> Conversations;
    Ref<QuizBlockReferenceCollectionModel> QuizBlockReferences = Make<QuizBlockReferenceCollectionModel>();
    OnDemand<List<QuestModel>> Quests;
    /// Tooltip formatters and mixtures that content refers to by id.
    OnDemand<List<BaseModel>> Resources;
    /// The messages shown so far. Null until read or assigned.
    Ref<List<std::string>> BroadcastedMessages;
    OptionalText LastShowMessageNotification;
    Enums::Notification LastMediaAnimationNotification = Enums::Notification::None;
    Ref<ExplorationModeModel> ExplorationMode = Make<ExplorationModeModel>();
    Ref<SceneCollectionModel> Scenes = Make<SceneCollectionModel>();
    OptionalText FocusedElementId;
    /// While the view moves: the elements that the moves under way go to, in the order they
    /// began, empty for none; and those of the requests that run again once the move under way has ended.
    Ref<List<std::string>> FocusMoves;
    Ref<List<std::string>> RepeatedFocusMoves;
    /// How long the latest of the moves under way had been under way, in seconds.
    double FocusMoveSeconds = 0;
    /// The laboratory time that the engine's own rules, which sort and merge layers, have gathered since they last
    /// acted.
    double LayerOrderSeconds = 0;
    double LayerMergeSeconds = 0;
    /// In accessibility mode: what content put on the arrows' list and took off it in the mission under way, as the
    /// list's last rebuild had it, the requests made since, and the seconds that the rebuilds they asked for still
    /// wait.
    Ref<List<std::string>> AddedNavigatables;
    Ref<List<std::string>> RemovedNavigatables;
    Ref<List<std::string>> NavigatableRequests;
    std::vector<double> NavigatableRebuildSeconds;
    /// What the keys had chosen in the room: the element, and the button of its machine, counted from 0, when the
    /// choice was inside it.
    OptionalText KeyboardChoiceId;
    int KeyboardChoiceButton = -1;
    /// The button that the keys had chosen on the raised tablet or in a dialogue in front of the lab.
    OptionalText KeyboardChoiceButtonId;
    bool IsNothingChosenByKeys = false;
    /// Where the keys' last choice in the room stood, for the arrows to go on from once nothing is chosen.
    OptionalText KeyboardPlaceId;
    OptionalText EventConversation = DefaultEventConversation;
    int ElementClicks = DefaultClicks;
    int TheoryClicks = DefaultClicks;
    /// The last action that a replayed play history completed.
    OptionalText LastActionId;
    /// What a replayed play history has seen not happen as it says, so far, for the verdict of a run resumed from here.
    Ref<List<std::string>> ReplayShortfalls;
    /// The project key for the online translation service.
    OptionalText TransifexProject;
    OnDemand<List<DataSetModel>> DataSets;
    bool UseStaticFonts = false;

    ChildModels GetChildModels() const override;
    /// Leaves out of the next save what the keys' navigation kept, which only a lab in accessibility mode writes again.
    void ForgetKeyboardNavigation();
    ModelLists GetChildModelCollections() const override;

private:
    Ref<ListBase> GetAssetsSerialized() const;
    std::string GetNavigatableRebuildSecondsSerialized() const;
    void SetNavigatableRebuildSecondsSerialized(std::string_view text);
    bool ShouldSerializeGUI() const;
    bool ShouldSerializeQuizBlockReferences() const;
};

} // namespace Zemra::Zarar::Model
