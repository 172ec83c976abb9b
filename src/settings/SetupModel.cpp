/*
 * Ties the settings document to its objects: each Describe pairs the XML names with members, the
 * values at which they may be left out, and a text that explains them. SetupModel is the root and
 * holds one ServerModel, which in turn holds a list of ServerAPIModel entries that Find searches
 * by service. ContentVersionOf stands apart from the mapping and turns two addresses of the loaded
 * settings into one identifier.
 */
#include "settings/SetupModel.h"

#include "kit/io/Digest.h"

#include "model/Annotations.h"

namespace Zemra::Zarar::Settings {

using namespace Model::Enums;

void ServerAPIModel::Describe(TypeBuilder<ServerAPIModel>& type) {
    Model::DescribeElement(type, "Where one web service of the server is found, and how it is called.");
    type.XmlRoot("ServerAPI");
    // The service passes through a pair of text accessors instead of being bound as an enum, so
    // that SetIdSerialized decides what an unrecognised name becomes. The document calls the
    // attribute `Id`.
    type.Attribute("IdSerialized", &Self::GetIdSerialized, &Self::SetIdSerialized)
        .As("Id")
        .With(Model::DescriptionAttribute{
            "The web service that this entry gives the address of, one of `GameProgress`, `DeviceInfo`, "
            "`QuizStatistic`, `SaveGame`, `SaveEngine`, `TranslationService`, `PlayerStartEnd`, `Wiki`, `QuizBlock`, "
            "`SaveQuizBlock`, `LearningGoalQuizBlock`, `Login`, `Tts`, `Help`, `Event`, `Authentication`, "
            "`RefreshToken`, `SettingsXml`, `Version`, `PlayHistoryDownload` and `PlayHistorySave`, in these letters; "
            "any other name is `Unknown` and never used.",
            "SaveGame"});
    type.Attribute("Path", &Self::Path)
        .With(Model::DescriptionAttribute{"The address of the service, whole or after the server's `Url`; it may hold "
                                          "`{MISSION_ID}`, `{TOKEN}` and `{0}` for the call's suffix.",
                                          "saves/{MISSION_ID}"});
    // Omitted at `true`, unlike the other flags, because the member starts as `true`; an entry has
    // to write `false` to turn it off.
    type.Attribute("CatchError", &Self::CatchError)
        .OmittedAt(true)
        .With(Model::DescriptionAttribute{
            "A failed call shows the connection error with a button to try again; `false` only logs it."});
    type.Attribute("AllowCache", &Self::AllowCache)
        .OmittedAt(false)
        .With(Model::DescriptionAttribute{"A call to an address already fetched takes the answer kept from before."});
    // The member is optional and names no omitted value, so an absent format stays distinct from
    // an empty one. With `?slug={0}` and the suffix `heart`, the call's address ends in
    // `?slug=heart`.
    type.Attribute("SuffixFormat", &Self::SuffixFormat)
        .With(Model::DescriptionAttribute{"How the call's suffix, such as a wiki article's slug, is written after the "
                                          "path, with `{0}` for it; empty adds it as it is.",
                                          "?slug={0}"});
    type.Attribute("Token", &Self::Token)
        .OmittedAt("")
        .With(Model::DescriptionAttribute{
            "A fixed authorization for this service, sent in place of the learner's token."});
    // Registered as a field and not as an attribute, since it is working state that does not
    // belong in the document.
    type.Field("PathFormat", &Self::PathFormat);
}

std::string ServerAPIModel::GetIdSerialized() const {
    // Must give the same spelling that SetIdSerialized searches for, or an entry would not survive
    // being written and read again. A name that was not recognised is not kept: `savegame` is read
    // as `Unknown` and comes back as that.
    return ToText(Id);
}

void ServerAPIModel::SetIdSerialized(const std::string& name) {
    const auto apis = TypeOf<Api>().GetEnumerators();
    // The comparison is exact, letter case included: `SaveGame` is found, `savegame` runs to the
    // end and becomes `Unknown`. The list is held in a local so that the iterator, its end and the
    // entry read below belong to one living sequence.
    const auto found = std::ranges::find(apis, name, &Enumerator::Name);
    Id = found == apis.end() ? Api::Unknown : static_cast<Api>(found->Number);
}

void ServerModel::Describe(TypeBuilder<ServerModel>& type) {
    Model::DescribeElement(type, "The web server of the lab, with one entry for each web service.");
    type.XmlRoot("Server");
    type.Attribute("Url", &Self::Url)
        .With(
            Model::DescriptionAttribute{"The address of the web server, before every relative `Path` of a `ServerAPI`.",
                                        "https://api.example.org/"});
    // Both tokens and the address are optional members without an omitted value, so one that is
    // missing can be told from one that is present but empty.
    type.Attribute("Token", &Self::Token)
        .With(Model::DescriptionAttribute{"The learner's token: sent with each call when there is no `AccessToken`, "
                                          "and put in place of `{TOKEN}` in a `Path`."});
    type.Attribute("AccessToken", &Self::AccessToken)
        .With(Model::DescriptionAttribute{
            "The sign-in's access token, sent as a bearer token with each call and renewed when it runs out."});
    type.Attribute("IsOffline", &Self::IsOffline)
        .With(Model::DescriptionAttribute{"The lab plays without a server: calls to a web service that has no "
                                          "`ServerAPI` end quietly, and quiz results are also kept in a file."});
    type.Attribute("ClientId", &Self::ClientId)
        .OmittedAt(DefaultClientId)
        .With(Model::DescriptionAttribute{"The name by which the player signs in to the server's sign-in service."});
    // The order of the entries matters: when two carry the same `Id`, Find reaches only the
    // earlier one.
    type.Repeated("ServerAPI", &Self::ServerAPI).Item<ServerAPIModel>("ServerAPI");
}

// Walks the list from the front and skips null entries. The result is the entry held by the list,
// not a copy, so a change made through it is seen by later callers; null means that the service
// has no entry and must be checked for. Asking for `Unknown` is no miss by itself: it finds the
// first entry whose name was not recognised.
Ptr<ServerAPIModel> ServerModel::Find(Api api) const {
    for (const Ptr<ServerAPIModel> entry : *ServerAPI) {
        if (entry && entry->Id == api) {
            return entry;
        }
    }
    return nullptr;
}

// Each value given to OmittedAt has to equal the initial value of its member in the class. An
// attribute that is left out leaves the member at that initial value, so if the two drifted apart,
// a setting would change by being written and read again. Where a Default constant exists, both
// places use it; the plain values such as `1` and `false` have to be kept in step by hand.
void SetupModel::Describe(TypeBuilder<SetupModel>& type) {
    Model::DescribeElement(type, "The settings of one run of a lab: where its files are, its language and its modes.");
    type.XmlRoot("Settings");
    type.Attribute("URLPrefix", &Self::URLPrefix)
        .OmittedAt("")
        .With(Model::DescriptionAttribute{
            "The address before the web build's own files; empty takes that of the page that hosts the player.",
            "https://labs.example.org/player/"});
    type.Attribute("PlayerUrlPrefix", &Self::PlayerUrlPrefix)
        .OmittedAt("")
        .With(Model::DescriptionAttribute{"Kept for the launcher, which empties it when it copies a lab to this "
                                          "computer; the player does not read it.",
                                          "https://labs.example.org/player/"});
    // ContentVersionOf reads this prefix and AssetUrlPrefix, so a different spelling of either
    // one, even by a closing slash, makes another content version.
    type.Attribute("SimulationUrlPrefix", &Self::SimulationUrlPrefix)
        .OmittedAt("")
        .With(Model::DescriptionAttribute{
            "The folder or address before every relative file of the lab, the engine document among them.",
            "https://labs.example.org/first-lab/"});
    type.Attribute("AssetUrlPrefix", &Self::AssetUrlPrefix)
        .OmittedAt("")
        .With(Model::DescriptionAttribute{"The folder or address of the asset bundles and their manifests; a kept "
                                          "`SavedSettings.xml` gives it at start.",
                                          "https://labs.example.org/first-lab/"});
    type.Attribute("InterfaceUrlPrefix", &Self::InterfaceUrlPrefix)
        .OmittedAt("")
        .With(Model::DescriptionAttribute{
            "The address put before a relative file address that holds `interface/`, which is then taken out.",
            "https://labs.example.org/"});
    type.Attribute("TemplatesUrlPrefix", &Self::TemplatesUrlPrefix)
        .OmittedAt(DefaultTemplatesUrlPrefix)
        .With(Model::DescriptionAttribute{"The folder of the lab's templates, below `SimulationUrlPrefix`."});
    type.Attribute("TemplateLibraryPath", &Self::TemplateLibraryPath)
        .OmittedAt(DefaultTemplateLibraryPath)
        .With(Model::DescriptionAttribute{"Kept for the authoring tool; the player does not read it."});
    // Optional: when it is missing, SetupBase::GetEngineXML gives an empty text.
    type.Attribute("EngineXML", &Self::EngineXML)
        .With(Model::DescriptionAttribute{"The file of the engine document, beside the settings."});
    // Written with an underscore. SetupBase::IsDefaultLanguage compares the text exactly, so
    // `en-US` does not count as the default language, although the built-in resolver takes it to
    // the same culture as `en_US`.
    type.Attribute("Language", &Self::Language)
        .OmittedAt(DefaultLanguage)
        .With(Model::DescriptionAttribute{"The language of the texts, such as `en_US` or `de_DE`."});
    type.Attribute("IsAccessibilityMode", &Self::IsAccessibilityMode)
        .OmittedAt(false)
        .With(Model::DescriptionAttribute{"The lab is played with the keyboard and read aloud by the screen reader."});
    type.Attribute("IsDebugMode", &Self::IsDebugMode)
        .OmittedAt(false)
        .With(Model::DescriptionAttribute{"The player logs more and checks more as it goes, for the author."});
    type.Attribute("IsPlayHistoryReplayMode", &Self::IsPlayHistoryReplayMode)
        .OmittedAt(false)
        .With(Model::DescriptionAttribute{"The run replays a recorded play history in place of the learner."});
    type.Attribute("PlayHistoryCreator", &Self::PlayHistoryCreator)
        .With(Model::DescriptionAttribute{"The name kept as the creator of a play history that this run saves.",
                                          "author"});
    type.Attribute("ReplaySpeed", &Self::ReplaySpeed)
        .OmittedAt(1)
        .With(Model::DescriptionAttribute{"How many times faster than real time a replay runs."});
    type.Attribute("IsReplayCheckingCollider", &Self::IsReplayCheckingCollider)
        .OmittedAt(false)
        .With(Model::DescriptionAttribute{"A replay clicks only what the pointer could reach."});
    type.Attribute("IsBuilderMode", &Self::IsBuilderMode)
        .OmittedAt(false)
        .With(Model::DescriptionAttribute{
            "The run opens the authoring link, by which the authoring tool edits the lab while it plays."});
    type.Attribute("BuilderWebSocketAddress", &Self::BuilderWebSocketAddress)
        .OmittedAt(DefaultBuilderWebSocketAddress)
        .With(Model::DescriptionAttribute{"The address at which the authoring link listens for the authoring tool."});
    type.Attribute("BuilderWebSocketPort", &Self::BuilderWebSocketPort)
        .OmittedAt(DefaultBuilderWebSocketPort)
        .With(Model::DescriptionAttribute{"The port, from 1 to 65535, at which the authoring link listens."});
    type.Attribute("BuilderAllowedOrigins", &Self::BuilderAllowedOrigins)
        .OmittedAt("")
        .With(Model::DescriptionAttribute{
            "The web origins, apart by `;`, from which a page may reach the authoring link; none when empty.",
            "https://builder.example.org"});
    type.Attribute("IsPlayHistoryRecordMode", &Self::IsPlayHistoryRecordMode)
        .OmittedAt(false)
        .With(Model::DescriptionAttribute{"The run records what the learner does as a play history."});
    type.Attribute("IsResume", &Self::IsResume)
        .OmittedAt(false)
        .With(Model::DescriptionAttribute{"The run continues from the lab's saved game."});
    type.Attribute("IsLocalAssets", &Self::IsLocalAssets)
        .OmittedAt(false)
        .With(Model::DescriptionAttribute{
            "Media and translations are read from the lab's folder, not from their web addresses."});
    type.Attribute("PlayCount", &Self::PlayCount)
        .OmittedAt(1)
        .With(Model::DescriptionAttribute{"How many times the lab has been played; sent with the quiz results."});
    // SetupBase derives IsOVRMode and IsZSpaceMode from this one value, so they cannot both be
    // true, and with `Standard` both are false.
    type.Attribute("CameraMode", &Self::CameraMode)
        .OmittedAt(CameraModes::Standard)
        .With(Model::DescriptionAttribute{
            "`OculusRift` plays in a headset, `ZSpace` on a stereo display, `Standard` in a window."});
    type.Attribute("NavigationMode", &Self::NavigationMode)
        .OmittedAt(NavigationModes::Pointing)
        .With(Model::DescriptionAttribute{
            "How the learner moves: `Pointing` stands at the room's \"PlayerSpawn\", looks around and clicks "
            "at any distance; `Walking` walks from there too and clicks only within 3 units; `Classic` moves "
            "the camera to the \"SceneCamera\" of the room and of each element that the learner focuses."});
    type.Attribute("Quality", &Self::Quality)
        .OmittedAt(GraphicsLevel::Highest)
        .With(Model::DescriptionAttribute{
            "Kept for the launcher; the player draws at the same quality whatever it says."});
    type.Attribute("Error", &Self::Error)
        .With(Model::DescriptionAttribute{"Any text stops the start on the \"Case Not Found!\" screen.", "Not found"});
    type.Attribute("SendEvents", &Self::SendEvents)
        .With(Model::DescriptionAttribute{
            "How many analytics events are sent to the server: those at this level and below."});
    // SetupBase keeps its own event counter and its own analytics level, and its SetModel fills
    // neither from here. They have to be handed over through SetNextEventIndex and SetSendEvents;
    // until the first is called, SetupBase::GetNextEventIndex throws. The number -1 would leave
    // the counter unset, as it is the mark for that.
    type.Attribute("NextEventIndex", &Self::NextEventIndex)
        .With(Model::DescriptionAttribute{"The number of the first analytics event that this run sends."});
    type.Attribute("AssetFolder", &Self::AssetFolder)
        .OmittedAt(DefaultAssetFolder)
        .With(Model::DescriptionAttribute{"The folder of the asset bundles below `AssetUrlPrefix`."});
    // SetupBase::GetAssetBundleManifests splits this text: the default gives `Animations`, `Lab`
    // and `LabCharacters`. Writing the attribute as empty therefore asks for no manifests, while
    // leaving it out asks for these three.
    type.Attribute("AssetBundleManifests", &Self::AssetBundleManifests)
        .OmittedAt(DefaultAssetBundleManifests)
        .With(Model::DescriptionAttribute{"The names of the asset-bundle manifests to load, apart by `;`."});
    // The member is not created in advance, unlike the list in ServerModel, so settings without
    // this element have no server object and a reader must allow for that.
    type.Element("Server", &Self::Server).With(Model::DescriptionAttribute{"The web server and its services."});
}

std::string ContentVersionOf(const SetupModel& settings) {
    // Returns an empty text and not the digest of a lone space, so that a caller can tell settings
    // without a version. One prefix is enough to get a digest.
    if (settings.SimulationUrlPrefix.empty() && settings.AssetUrlPrefix.empty()) {
        return {};
    }
    // Named by a digest: a document may hold no address of the web, and a save is one.
    return Kit::Digest::Sha256(settings.SimulationUrlPrefix + " " + settings.AssetUrlPrefix);
}

} // namespace Zemra::Zarar::Settings
