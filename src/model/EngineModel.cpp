/*
 * Describes how the lab as a whole, its clock, its exploration mode and its media centre are
 * written as XML and read back. Each Describe registers members under their XML names, with the
 * value or condition at which they are left out and a text for authoring tools. Members that have
 * no direct XML form, such as optional numbers or a list packed into one attribute, pass through
 * getters and setters that turn them into text and back. The lab's model also decides what a save
 * contains, and lists its parts for code that walks the model tree, so a new part has to be
 * entered in more than one place.
 */
#include "model/EngineModel.h"

#include "kit/text/Number.h"
#include "kit/text/Text.h"
#include "kit/xml/XmlConvert.h"
#include "model/Annotations.h"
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

// A value given to OmittedAt is not written, so it has to be the value that the member starts
// with; otherwise a clock saved at that value would come back with another one.
void TimeModel::Describe(TypeBuilder<TimeModel>& type) {
    // The description is stored as a view of this text, not as a copy, and is kept as long as the
    // process runs. A string literal lasts that long; a text built on the spot would not.
    DescribeElement(type, "The lab's clock, which runs with play and faster in a time lapse.");
    // The default is kept as text and parsed here, so that times are compared and not spellings. A
    // class is described once in a process, so the parsing is done once as well.
    type.Attribute("CurrentTime", &TimeModel::CurrentTime)
        .OmittedAt(DateTime::Parse(DefaultCurrentTime))
        .With(DescriptionAttribute{
            "The date and time of the lab's clock, which runs with play and jumps in a time lapse."});
    type.Attribute("StartTime", &TimeModel::StartTime)
        .OmittedAt(DateTime::Parse(DefaultStartTime))
        .With(DescriptionAttribute{
            "The date and time at which day 1 of the lab begins, from which the lab counts its days; the clock "
            "itself starts at `CurrentTime`."});
    type.Attribute("TimeLapseMultiplier", &TimeModel::TimeLapseMultiplier)
        .OmittedAt(DefaultTimeLapseMultiplier)
        .With(DescriptionAttribute{
            "How many times faster than real time the lab's clock runs during a time lapse; once `TimeLapseMinutes` "
            "is 0 it falls back to 1 at the next frame, so it acts only with `TimeLapseMinutes`."});
    type.Attribute("TimeLapseMinutes", &TimeModel::TimeLapseMinutes)
        .OmittedAt(DefaultTimeLapseMinutes)
        .With(DescriptionAttribute{
            "Kept by a save: the minutes of lab time that the time lapse under way has still to run; 0 outside a "
            "lapse."});
    // Completes the tick that was under way. With 4 iterations per second a tick takes 0.25 lab
    // seconds, so a saved 0.1 leaves 0.15 until the next one; without it a resumed lab would wait
    // the full 0.25.
    type.Attribute("SecondsSinceIteration", &TimeModel::SecondsSinceIteration)
        .OmittedAt(0.0)
        .With(DescriptionAttribute{
            "Kept by a save: the lab seconds since the clock's last whole iteration, which count towards the next "
            "one after a resume, so that timers end when they would have."});
    type.Attribute("IterationsPerSecond", &TimeModel::IterationsPerSecond)
        .OmittedAt(DefaultIterationsPerSecond)
        .With(DescriptionAttribute{
            "How many times a second of lab time the clock ticks; timer conditions are checked at each tick. "
            "Simulations step by their own `MinutesBetweenIterations`."});
    // The one attribute of the clock for which no value to leave out is named.
    type.Attribute("TotalMinutesPlayed", &TimeModel::TotalMinutesPlayed)
        .With(DescriptionAttribute{"Kept by a save: the minutes that the learner has played."});
}

void ExplorationModeModel::Describe(TypeBuilder<ExplorationModeModel>& type) {
    DescribeElement(type, "Whether the learner is exploring, and the exploration scenes that they have been in.");
    // The default is the text "false" and not a bool, because the attribute may hold a binding as
    // well as a plain truth value.
    type.Attribute("IsExploring", &ExplorationModeModel::IsExploring)
        .OmittedAt("false")
        .With(DescriptionAttribute{"The learner is exploring a scene: `true`, `false` or a binding."});
    // The entries are plain ids and not models, so each is written as an Id element that holds
    // just the text.
    type.List("ExplorationHistory", &ExplorationModeModel::ExplorationHistory)
        .Item<std::string>("Id")
        .With(DescriptionAttribute{"Kept by a save: the exploration scenes that the learner has left, oldest first."});
}

namespace {

/// A number of seconds that may be unset, as an attribute that is left out while it is.
template <std::optional<double> MediaCenterModel::* Seconds>
std::string SecondsText(const MediaCenterModel& model) {
    // The member is a template argument, so each field gets a plain function of its own that can
    // be registered as a getter. An optional that holds 0 is set and gives the text of that
    // number; only an unset one gives the empty text. That keeps a film saved at its very start
    // apart from one that was still loading.
    return model.*Seconds ? XmlConvert::ToString(*(model.*Seconds)) : "";
}

// The counterpart of SecondsText: an empty text unsets the field, and any other text has to be a
// number that XmlConvert can read. Whatever the one writes, the other must be able to take back,
// so the two change together.
template <std::optional<double> MediaCenterModel::* Seconds>
void SetSeconds(MediaCenterModel& model, std::string_view text) {
    // The number is wrapped in an optional because both branches need a common type, which a bare
    // double and nullopt do not have.
    model.*Seconds = text.empty() ? std::nullopt : std::optional(XmlConvert::ToDouble(text));
}

// Tells three states apart: unset gives the empty text, and a set value gives true or false.
std::string SkipOfferedText(const MediaCenterModel& model) {
    // The first test asks whether there is a value at all, the second what it is. An optional that
    // holds false therefore gives "false" and not the empty text.
    return !model.IsMediaUnderWaySkipOffered ? "" : *model.IsMediaUnderWaySkipOffered ? "true" : "false";
}

// Reads back what SkipOfferedText wrote, with the empty text as the unset state, so that not known
// and not offered stay apart after a resume.
void SetSkipOffered(MediaCenterModel& model, std::string_view text) {
    model.IsMediaUnderWaySkipOffered = text.empty() ? std::nullopt : std::optional(XmlConvert::ToBool(text));
}

} // namespace

// Apart from the first two attributes, these record one moment of playback. MediaUnderWay names
// the animation, and the other fields with that prefix qualify it: before it shows there is the
// camera's fade, while it shows its position, speed and pause, and at its end the time it has been
// on its way out. The optional fields go through the text functions above, and their empty text is
// what OmittedAt leaves out.
void MediaCenterModel::Describe(TypeBuilder<MediaCenterModel>& type) {
    DescribeElement(type, "Plays the media animations, and shows a picture over the whole screen.");
    type.Attribute("MediaList", &MediaCenterModel::MediaList)
        .With(DescriptionAttribute{
            "The `Id` of the popup that lists the media animations that the learner may watch again.",
            "MediaListPopup"});
    type.Attribute("FullScreenImageURL", &MediaCenterModel::FullScreenImageURL)
        .With(DescriptionAttribute{"Kept by a save: the picture that the media centre shows on the whole screen.",
                                   "Images/Titration.png"});
    type.Attribute("MediaUnderWay", &MediaCenterModel::MediaUnderWay)
        .With(DescriptionAttribute{"Kept by a save: the `Source` of the media animation that was on its way or shown. "
                                   "A resumed lab shows it on from `MediaUnderWaySeconds`; without them it is not "
                                   "shown again, and its end is told once the learner is in the resumed lab.",
                                   "Film"});
    type.Attribute("IsMediaUnderWayEnded", &MediaCenterModel::IsMediaUnderWayEnded)
        .OmittedAt(false)
        .With(DescriptionAttribute{"Kept by a save: a lab resumed before has told of the end of `MediaUnderWay`, "
                                   "which is not told again.",
                                   "true"});
    // The field is named twice, once for the getter and once for the setter. Two different fields
    // would still compile, and a save would then write one and load it into the other, so the pair
    // has to be kept alike in each of these attributes.
    type.Attribute("MediaUnderWaySeconds", &SecondsText<&MediaCenterModel::MediaUnderWaySeconds>,
                   &SetSeconds<&MediaCenterModel::MediaUnderWaySeconds>)
        .OmittedAt("")
        .With(DescriptionAttribute{"Kept by a save: how far `MediaUnderWay` had played while it showed, in seconds of "
                                   "its own time; none while it was still loading. A resumed lab shows it on from "
                                   "there.",
                                   "4.52"});
    type.Attribute("MediaUnderWayAction", &MediaCenterModel::MediaUnderWayAction)
        .With(DescriptionAttribute{"Kept by a save: the `Id` of the `ShowMedia` that showed `MediaUnderWay`, while it "
                                   "showed. A resumed lab shows it again by that action.",
                                   "ShowTheFilm"});
    // Left out at the normal speed of 1, and not at 0 as one might expect of a number.
    type.Attribute("MediaUnderWaySpeed", &MediaCenterModel::MediaUnderWaySpeed)
        .OmittedAt(1)
        .With(DescriptionAttribute{"Kept by a save: the speed at which `MediaUnderWay` played.", "0.5"});
    type.Attribute("IsMediaUnderWayPaused", &MediaCenterModel::IsMediaUnderWayPaused)
        .OmittedAt(false)
        .With(DescriptionAttribute{"Kept by a save: `MediaUnderWay` was paused.", "true"});
    // Belongs to the end of the showing: the fade out goes on from this point. With 0.4 saved, the
    // first 0.4 seconds of it are not gone through again.
    type.Attribute("MediaUnderWayStopSeconds", &SecondsText<&MediaCenterModel::MediaUnderWayStopSeconds>,
                   &SetSeconds<&MediaCenterModel::MediaUnderWayStopSeconds>)
        .OmittedAt("")
        .With(DescriptionAttribute{"Kept by a save: for how many seconds `MediaUnderWay` had been on its way out, "
                                   "asked to end by its skip button or its own timeline. A resumed lab takes its fade "
                                   "out up from there.",
                                   "0.4"});
    // Unlike IsMediaUnderWayPaused, which is left out when false, this one is left out only when
    // unset. A saved false is written, since it says that the button was known not to be offered.
    type.Attribute("IsMediaUnderWaySkipOffered", &SkipOfferedText, &SetSkipOffered)
        .OmittedAt("")
        .With(DescriptionAttribute{"Kept by a save: whether `MediaUnderWay` offered its skip button, as its "
                                   "`ShowMedia` or a `ControlMedia` since had it. A resumed lab offers it alike.",
                                   "true"});
    // Counts on from MediaUnderWaySeconds and does not replace it. With 4.52 there and 0.04 here,
    // the resumed lab shows the animation from 4.56 and tells what its timeline passed in between.
    type.Attribute("MediaUnderWayLateSeconds", &SecondsText<&MediaCenterModel::MediaUnderWayLateSeconds>,
                   &SetSeconds<&MediaCenterModel::MediaUnderWayLateSeconds>)
        .OmittedAt("")
        .With(DescriptionAttribute{"Kept by a save: `MediaUnderWay`, shown on from an earlier save, had played on for "
                                   "this many seconds of its own time from `MediaUnderWaySeconds` while its scene "
                                   "loaded again. A resumed lab shows it on from as far, and what its timeline "
                                   "passed meanwhile, as its end, is told as it begins.",
                                   "0.04"});
    // Belongs to the time before the animation shows, when there is no position yet. It times the
    // camera's fade and not the film, so it must not be added to MediaUnderWaySeconds.
    type.Attribute("MediaUnderWayFadeSeconds", &SecondsText<&MediaCenterModel::MediaUnderWayFadeSeconds>,
                   &SetSeconds<&MediaCenterModel::MediaUnderWayFadeSeconds>)
        .OmittedAt("")
        .With(DescriptionAttribute{"Kept by a save: for how many seconds the camera had been fading out before "
                                   "`MediaUnderWay`, which was not yet shown. A resumed lab takes the fade up from "
                                   "there, and then shows it.",
                                   "0.6"});
    // Needs no MediaUnderWay beside it, for this fade comes after the animation has gone.
    type.Attribute("MediaFadeInSeconds", &SecondsText<&MediaCenterModel::MediaFadeInSeconds>,
                   &SetSeconds<&MediaCenterModel::MediaFadeInSeconds>)
        .OmittedAt("")
        .With(DescriptionAttribute{"Kept by a save: for how many seconds the camera had been fading in after the last "
                                   "media animation. A resumed lab takes the fade up from there.",
                                   "0.3"});
}

// Generated here and not in the class definition, so that the members are constructed where the
// headers included above give their full types.
EngineModel::EngineModel() = default;

// The declarations differ in how they treat what is empty or unset. Attributes name a value in
// OmittedAt, many lists are passed over by IsEmptyWhileSaving, and GUI and QuizBlockReferences ask
// a method of this class. A new member has to take one of these ways, or be written each time. If
// it is a model or a list of models, it also has to be considered for the child functions below.
void EngineModel::Describe(TypeBuilder<EngineModel>& type) {
    DescribeElement(type, "The whole lab: its clock, scenes, elements, GUI, chemistry, conversations and quest.");
    type.XmlRoot("Engine");
    type.Attribute("XmlVersion", &EngineModel::XmlVersion)
        .OmittedAt(DefaultXmlVersion)
        .With(DescriptionAttribute{
            "The version of the document's format; an older document is brought up to date when it loads."});
    type.Attribute("OriginalXMLName", &EngineModel::OriginalXMLName)
        .With(DescriptionAttribute{
            "The name of the lab's engine document, which names its translation files and its entry on the server.",
            "Engine_FirstLab.xml"});
    type.Attribute("DocumentDigest", &EngineModel::DocumentDigest)
        .OmittedAt("")
        .With(DescriptionAttribute{
            "Written by the player: the SHA-256 of the engine document that the run began with, once brought up to "
            "date. A resume reads the save against the document at hand only where it is still that one, so that "
            "messages name the author's lines; a lab updated since names none."});
    type.Attribute(ContentVersionAttribute, &EngineModel::ContentVersion)
        .OmittedAt("")
        .With(DescriptionAttribute{
            "Written by the player: the version of the lab's content, as the launcher downloaded it, that the run "
            "played with. A save that names one resumes only with that version on the device; a save that names "
            "none, and a lab that the launcher did not download, resume as they stand."});
    type.Attribute("ExternalXmlFiles", &EngineModel::ExternalXmlFiles)
        .With(DescriptionAttribute{
            "Written by the player: the fragment files that elements' `ExternalXmlPath` loaded, apart by `|`.",
            "document/tablet.xml|document/quiz.xml"});
    type.Element("Time", &EngineModel::Time).With(DescriptionAttribute{"The lab's clock."});
    type.Element("Player", &EngineModel::Player).With(DescriptionAttribute{"The learner, with the two hands."});
    type.List("Simulations", &EngineModel::Simulations)
        .Item<Simulator::SimulationModel>("Simulation")
        .OmittedWhen(IsEmptyWhileSaving)
        .With(DescriptionAttribute{"The processes that run on lab time, such as a culture that grows."});
    // Reading fills Assets itself, while writing goes through GetAssetsSerialized, which can give
    // a shorter list. What is written may thus differ from what the lab holds in memory.
    type.List("Assets", &EngineModel::Assets)
        .Item<AssetModel>("Asset")
        .WrittenAs(&EngineModel::GetAssetsSerialized)
        .OmittedWhen(IsEmptyWhileSaving)
        .With(DescriptionAttribute{"The asset bundles whose objects the lab uses."});
    type.Element("MediaCenter", &EngineModel::MediaCenter)
        .With(DescriptionAttribute{"What plays the media animations."});
    type.Element("AudioCenter", &EngineModel::AudioCenter).With(DescriptionAttribute{"The lab's sounds and music."});
    type.Element("VoiceManagerData", &EngineModel::VoiceManagerData)
        .With(DescriptionAttribute{"The voices that read texts aloud."});
    type.Element("ScoreManager", &EngineModel::ScoreManager).With(DescriptionAttribute{"The learner's score."});
    type.List("Images", &EngineModel::Images)
        .Item<ImageModel>("Image")
        .OmittedWhen(IsEmptyWhileSaving)
        .With(DescriptionAttribute{"The pictures that the learner may look at again."});
    type.List("Wikis", &EngineModel::Wikis)
        .Item<WikiModel>("Wiki")
        .OmittedWhen(IsEmptyWhileSaving)
        .With(DescriptionAttribute{"The theory articles."});
    // The condition is asked of the model at the time of writing, so the GUI is judged by its
    // content then and not when the class is described.
    type.Element("GUI", &EngineModel::GUI)
        .WrittenIf(&EngineModel::ShouldSerializeGUI)
        .With(DescriptionAttribute{"The panels, popups and dialogues over the lab."});
    type.Element("Items", &EngineModel::Items)
        .With(
            DescriptionAttribute{"The item templates: elements that are never shown themselves, which a placeholder's "
                                 "`ItemId` and `ReplacementItemId` and `CreateItem` copy."});
    // The group and its GUIScreen items have the shape that the migration step
    // MoveGUIScreensToSeparateGroup builds beside GUI. A rename here has to reckon with documents
    // that come through that step.
    type.List("GUIScreenItems", &EngineModel::GUIScreenItems)
        .Item<GUI::GUIScreenModel>("GUIScreen")
        .With(DescriptionAttribute{"The GUI screens that screens in the lab show, such as the tablet's."});
    // One list takes seven classes of rule, and the name of the element decides which class is
    // created. A rule whose class has no Item line here has no name under which it could stand in
    // the document.
    type.List("Rules", &EngineModel::Rules)
        .Item<Rules::ElementRuleModel>("ElementRule")
        .Item<Rules::ReactionRuleModel>("ReactionRule")
        .Item<Rules::MixtureTransferRuleModel>("MixtureTransferRule")
        .Item<Rules::PhaseSeparation::PhaseMergeRuleModel>("PhaseMergeRule")
        .Item<Rules::PhaseSeparation::PhaseOrderRuleModel>("PhaseOrderRule")
        .Item<Rules::PhaseSeparation::PhaseSeparationRuleModel>("PhaseSeparationRule")
        .Item<Rules::SolutionRuleModel>("SolutionRule")
        .With(DescriptionAttribute{
            "The rules of chemistry that act by themselves: reactions, dissolving, layers, flows."});
    type.List("ContentTypes", &EngineModel::ContentTypes)
        .Item<ContentTypeModel>("ContentType")
        .OmittedWhen(IsEmptyWhileSaving)
        .With(DescriptionAttribute{"The kinds of simple content that containers hold."});
    type.List("SubstanceTypes", &EngineModel::SubstanceTypes)
        .Item<Substances::SubstanceTypeModel>("SubstanceType")
        .OmittedWhen(IsEmptyWhileSaving)
        .With(DescriptionAttribute{"The substances that mixtures hold."});
    type.List("Attributes", &EngineModel::Attributes)
        .Item<AttributeModel>("Attribute")
        .OmittedWhen(IsEmptyWhileSaving)
        .With(DescriptionAttribute{"Named numbers of the lab."});
    type.List("ShownConversations", &EngineModel::ShownConversations)
        .Item<std::string>("Id")
        .OmittedWhen(IsEmptyWhileSaving)
        .With(DescriptionAttribute{"Kept by a save: the conversations that the learner has seen."});
    // Conversations and quizzes share one list, so code that goes through it has to be ready for
    // either class.
    type.List("Conversations", &EngineModel::Conversations)
        .Item<ConversationModel>("Conversation")
        .Item<QuizModel>("Quiz")
        .With(DescriptionAttribute{"The conversations and quizzes of the lab."});
    type.Element("QuizBlockReferences", &EngineModel::QuizBlockReferences)
        .WrittenIf(&EngineModel::ShouldSerializeQuizBlockReferences)
        .With(DescriptionAttribute{"The quiz blocks of the lab."});
    type.List("Quests", &EngineModel::Quests)
        .Item<QuestModel>("Quest")
        .With(DescriptionAttribute{"The quest, with its missions and tasks."});
    // Four unrelated classes stand together here because what they have in common is only that
    // others refer to them by Id.
    type.List("Resources", &EngineModel::Resources)
        .Item<TooltipFormatters::RegularTooltipFormatterModel>("RegularTooltipFormatter")
        .Item<TooltipFormatters::NoNumbersTooltipFormatterModel>("NoNumbersTooltipFormatter")
        .Item<TooltipFormatters::DetailedTooltipFormatterModel>("DetailedTooltipFormatter")
        .Item<Substances::MixtureModel>("Mixture")
        .With(DescriptionAttribute{"Tooltip formatters and stock mixtures that others name by `Id`."});
    type.List("BroadcastedMessages", &EngineModel::BroadcastedMessages)
        .Item<std::string>("Message")
        .OmittedWhen(IsEmptyWhileSaving)
        .With(DescriptionAttribute{"Kept by a save: the messages shown so far."});
    type.Attribute("LastShowMessageNotification", &EngineModel::LastShowMessageNotification)
        .With(DescriptionAttribute{"Kept by a save: the parameter of the last message notification.", "Welcome"});
    type.Attribute("LastMediaAnimationNotification", &EngineModel::LastMediaAnimationNotification)
        .OmittedAt(Enums::Notification::None)
        .With(DescriptionAttribute{
            "Kept by a save: the last `AnimationEnded`, `ShowMessage` or `MediaAnimationStarted` notification."});
    type.Element("ExplorationMode", &EngineModel::ExplorationMode)
        .With(DescriptionAttribute{"Whether the learner is exploring."});
    type.Element("Scenes", &EngineModel::Scenes).With(DescriptionAttribute{"The rooms of the lab."});
    type.Attribute("FocusedElementId", &EngineModel::FocusedElementId)
        .With(DescriptionAttribute{
            "The `Id` of the element that the learner looks at closely; a save keeps it, and the lab resumes there.",
            "Bench"});
    // Means something only beside FocusMoves: it measures the latest of those moves, and at 0 it
    // is left out.
    type.Attribute("FocusMoveSeconds", &EngineModel::FocusMoveSeconds)
        .OmittedAt(0.0)
        .With(DescriptionAttribute{
            "Kept by a save taken while the view moves to a new focus: how long, in seconds, the latest of the "
            "`FocusMoves` had been under way. The resumed lab's lists and rules wait while its view makes that part "
            "of the move again, and go on as the lab that went on did.",
            "0.36"});
    // This counter and LayerMergeSeconds below belong to two separate rules. Each gathers time
    // from its own last action, so one cannot stand in for the other.
    type.Attribute("LayerOrderSeconds", &EngineModel::LayerOrderSeconds)
        .OmittedAt(0.0)
        .With(DescriptionAttribute{
            "Kept by a save: the seconds of play that the lab's own rule that removes empty layers and sorts the rest "
            "has gathered since it last acted, so that the resumed lab sorts when the lab that went on did; a negative "
            "or not finite value counts as 0.",
            "0.36"});
    type.Attribute("LayerMergeSeconds", &EngineModel::LayerMergeSeconds)
        .OmittedAt(0.0)
        .With(DescriptionAttribute{
            "Kept by a save: the seconds of play that the lab's own rule that lets like layers flow together has "
            "gathered since it last acted, so that the resumed lab merges when the lab that went on did; a negative or "
            "not finite value counts as 0.",
            "0.36"});
    // An entry may be empty, since a move can go to no element at all. Dropping empty entries
    // would lose such a move and change how many the resumed lab makes.
    type.List("FocusMoves", &EngineModel::FocusMoves)
        .Item<std::string>("Move")
        .OmittedWhen(IsEmptyWhileSaving)
        .With(DescriptionAttribute{
            "Kept by a save taken while the view moves to a new focus: the `Id` of the element that each move under "
            "way goes to, empty for one that goes to none. The lab resumes at `FocusedElementId` and makes those moves "
            "again."});
    // Kept apart from FocusMoves because these requests have not begun: they wait until the moves
    // under way have ended, and then come in their turn.
    type.List("RepeatedFocusMoves", &EngineModel::RepeatedFocusMoves)
        .Item<std::string>("Move")
        .OmittedWhen(IsEmptyWhileSaving)
        .With(DescriptionAttribute{
            "Kept by a save taken while the view moves to a new focus: the `Id` of the element of each request that "
            "came during a move and is made again once the moves under way have ended, empty for one that goes to "
            "none."});
    // Holds the state at the last making of the arrows' list and not the latest wishes. An element
    // added before that and taken off afterwards still stands here, and its removal is found in
    // NavigatableRequests.
    type.List("AddedNavigatables", &EngineModel::AddedNavigatables)
        .Item<std::string>("Id")
        .OmittedWhen(IsEmptyWhileSaving)
        .With(DescriptionAttribute{
            "Kept by a save in accessibility mode: the `Id` of each element that `AddNavigatable` put on the arrows' "
            "list in the mission under way, in order, as the list was last made."});
    type.List("RemovedNavigatables", &EngineModel::RemovedNavigatables)
        .Item<std::string>("Id")
        .OmittedWhen(IsEmptyWhileSaving)
        .With(DescriptionAttribute{
            "Kept by a save in accessibility mode: the `Id` of each element that `RemoveNavigatable` took off the "
            "arrows' list in the mission under way, in order, as the list was last made."});
    // The order of the entries has to be kept: an Add and a later Remove of the same element leave
    // it off the list, while the reverse order leaves it on.
    type.List("NavigatableRequests", &EngineModel::NavigatableRequests)
        .Item<std::string>("Request")
        .OmittedWhen(IsEmptyWhileSaving)
        .With(DescriptionAttribute{
            "Kept by a save in accessibility mode: `Add` or `Remove` and the `Id` of each `AddNavigatable` and "
            "`RemoveNavigatable` that came after the arrows' list was last made, in order; the resumed lab makes the "
            "list from `AddedNavigatables` and `RemovedNavigatables`, and takes these up after it."});
    // Several waiting times are packed into one attribute. The text 0.26;0.5 stands for two new
    // makings, one due after 0.26 seconds and one after 0.5; with none waiting the joined text is
    // empty and the attribute is left out.
    type.Attribute("NavigatableRebuildSeconds", &EngineModel::GetNavigatableRebuildSecondsSerialized,
                   &EngineModel::SetNavigatableRebuildSecondsSerialized)
        .OmittedAt("")
        .With(DescriptionAttribute{
            "Kept by a save in accessibility mode: for each new making of the arrows' list that a change asked for, "
            "how many seconds of the lab it still waits, so that the resumed lab makes it when the lab that went on "
            "did.",
            "0.26;0.5"});
    // Has two meanings, told apart by IsNothingChosenByKeys: without it this is the present
    // choice, and with it the element to choose again once the tablet is put away. The two are to
    // be read and changed together.
    type.Attribute("KeyboardChoiceId", &EngineModel::KeyboardChoiceId)
        .With(DescriptionAttribute{
            "Kept by a save in accessibility mode: the `Id` of the element that the arrows had chosen in the room, "
            "or, with `IsNothingChosenByKeys`, of the one that the tablet raised by Space covers, to be chosen again "
            "once it is put away.",
            "Flask"});
    // The buttons are counted from 0, so 0 is a real button and cannot mean none. That is why -1
    // is the value that is left out, and the one that ForgetKeyboardNavigation sets.
    type.Attribute("KeyboardChoiceButton", &EngineModel::KeyboardChoiceButton)
        .OmittedAt(-1)
        .With(DescriptionAttribute{
            "Kept by a save in accessibility mode: which button of the machine `KeyboardChoiceId` the arrows had "
            "chosen, counted from 0; -1 for the element itself.",
            "1"});
    type.Attribute("KeyboardChoiceButtonId", &EngineModel::KeyboardChoiceButtonId)
        .With(DescriptionAttribute{
            "Kept by a save in accessibility mode: the `Id` of the button that the keys had chosen on the raised "
            "tablet or in a dialogue in front of the lab, and not yet pressed, or pressed and still lit. The resumed "
            "lab lights it again, so that Return presses it.",
            "NextButton"});
    type.Attribute("IsNothingChosenByKeys", &EngineModel::IsNothingChosenByKeys)
        .OmittedAt(false)
        .With(DescriptionAttribute{
            "Kept by a save in accessibility mode: the keys had chosen nothing in the room, as after a press of "
            "Return, so that the next arrow goes on from `KeyboardPlaceId`, or without one from what the lab asks "
            "for next or the middle of the view."});
    type.Attribute("KeyboardPlaceId", &EngineModel::KeyboardPlaceId)
        .With(DescriptionAttribute{
            "Kept by a save in accessibility mode: the `Id` of the element where the keys' last choice in the room "
            "stood, or of the placeholder that held it then, so that the next arrow after a press of Return goes on "
            "from there.",
            "SaltSpot"});
    type.Attribute("EventConversation", &EngineModel::EventConversation)
        .OmittedAt(DefaultEventConversation)
        .With(DescriptionAttribute{
            "Kept by a save: the text of the last instruction, a conversation started without a dialogue; when the "
            "lab starts it is shown in the `GUI`'s default conversation dialogue, where it names one.",
            "Take the jug."});
    // Shares its default with TheoryClicks below, so a change of DefaultClicks moves both
    // counters.
    type.Attribute("ElementClicks", &EngineModel::ElementClicks)
        .OmittedAt(DefaultClicks)
        .With(DescriptionAttribute{"Kept by a save: how many clicks on elements the learner has made."});
    type.Attribute("TheoryClicks", &EngineModel::TheoryClicks)
        .OmittedAt(DefaultClicks)
        .With(DescriptionAttribute{"Kept by a save: how many times the learner has looked at the theory."});
    type.Attribute("LastActionId", &EngineModel::LastActionId)
        .With(DescriptionAttribute{"Kept by a save during a replay: the last action of the play history that was done.",
                                   "Pour1"});
    type.List("ReplayShortfalls", &EngineModel::ReplayShortfalls)
        .Item<std::string>("Shortfall")
        .With(DescriptionAttribute{"Kept by a save during a replay: each step so far that did not happen as the play "
                                   "history says, in the words of the verdict."});
    type.Attribute("TransifexProject", &EngineModel::TransifexProject)
        .With(DescriptionAttribute{"The project that the online translation service keeps the lab's texts under.",
                                   "first-lab"});
    type.List("DataSets", &EngineModel::DataSets)
        .Item<DataSetModel>("DataSet")
        .With(DescriptionAttribute{"The data sets that record values for charts and tables."});
    type.Attribute("UseStaticFonts", &EngineModel::UseStaticFonts)
        .OmittedAt(false)
        .With(DescriptionAttribute{"The texts of the GUI are drawn with bitmap fonts in place of outline fonts."});
}

// Names the same eleven members that Describe registers with Element, after those of the base
// class. Nothing checks the two against each other, so a new single part has to be entered in
// both.
ChildModels EngineModel::GetChildModels() const {
    return Appended(Super::GetChildModels(), Time, Player, MediaCenter, AudioCenter, VoiceManagerData, ScoreManager,
                    GUI, Items, QuizBlockReferences, ExplorationMode, Scenes);
}

// Holds lists of models only. Lists of plain texts, such as ShownConversations or FocusMoves, have
// no models in them to visit and stay out. Assets is given here in full, with the dependencies
// that GetAssetsSerialized holds back from a save.
ModelLists EngineModel::GetChildModelCollections() const {
    return Appended(Super::GetChildModelCollections(), Wikis, Attributes, Conversations, Quests, Rules, DataSets,
                    Images, Simulations, ContentTypes, SubstanceTypes, Assets);
}

// Outside a save, or where there is no list, the caller gets Assets itself, null included. During
// a save it gets a new list, so the lab's own list keeps its dependencies while the document goes
// without them. Of three assets, one of them a dependency, two are written and three remain in
// use.
Ref<ListBase> EngineModel::GetAssetsSerialized() const {
    if (!IsSaving() || !Assets) {
        return Assets;
    }
    // Dependencies are found again from the bundles that need them.
    auto declared = Make<List<AssetModel>>();
    for (const auto& asset : *Assets) {
        if (!asset->IsDependency) {
            // The new list refers to the same asset models, so no asset is copied and each is
            // written as it stands at that moment.
            declared->Add(asset);
        }
    }
    return declared;
}

// Puts back the nine members that a save keeps for accessibility mode. They describe one state
// between them, such as a chosen button and the machine it belongs to, so clearing only some would
// leave a choice without its place. A new member of this kind needs its line here too.
void EngineModel::ForgetKeyboardNavigation() {
    // The three lists are let go and not emptied, so other code that still holds one of them keeps
    // its entries. Afterwards the members are null and not empty lists.
    AddedNavigatables = nullptr;
    RemovedNavigatables = nullptr;
    NavigatableRequests = nullptr;
    NavigatableRebuildSeconds.clear();
    KeyboardChoiceId = {};
    // Not 0, which would stand for the first button of a machine.
    KeyboardChoiceButton = -1;
    KeyboardChoiceButtonId = {};
    IsNothingChosenByKeys = false;
    KeyboardPlaceId = {};
}

// Writes the waiting times in their order with a semicolon between them, so 0.26 and 0.5 give
// 0.26;0.5. No entries give an empty text, the value at which the attribute is left out.
std::string EngineModel::GetNavigatableRebuildSecondsSerialized() const {
    return Text::Join(";", NavigatableRebuildSeconds, [](double seconds) { return Number::ToString(seconds); });
}

// Replaces the waiting times and does not add to them, so reading a second text leaves nothing of
// the first. It takes apart what the getter above puts together, and both have to use the same
// separator.
void EngineModel::SetNavigatableRebuildSecondsSerialized(std::string_view text) {
    NavigatableRebuildSeconds.clear();
    // An empty text means that nothing waits. Returning before the split makes sure that no empty
    // piece is handed to the number parser.
    if (text.empty()) {
        return;
    }
    for (const std::string& seconds : Text::Split(text, ';')) {
        // The entries keep the order of the text, so a list that is written and read again comes
        // back in the same order.
        NavigatableRebuildSeconds.push_back(Number::ParseDouble(seconds));
    }
}

// The GUI is written only while saving, and then only when its list has something in it; a null
// list counts as empty. IsSaving is asked first, so outside a save GUI is not touched. During one
// it has to be set, since its list is read directly.
bool EngineModel::ShouldSerializeGUI() const {
    return IsSaving() && !IsNullOrEmpty(GUI->List);
}

// Follows the same rule for the quiz blocks: nothing is written outside a save or for an empty or
// null list, and QuizBlockReferences has to be set while saving.
bool EngineModel::ShouldSerializeQuizBlockReferences() const {
    return IsSaving() && !IsNullOrEmpty(QuizBlockReferences->List);
}

} // namespace Zemra::Zarar::Model
