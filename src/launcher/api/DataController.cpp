/*
 * Keeps the launcher's token, courses and simulation catalogue up to date from the replies that
 * APIResponseHandler announces, and tracks the download in progress. A new catalogue, from the
 * server or from this computer, replaces AllSimulationsArr and goes through
 * ExtractCategoriesAndSimulations, which rebuilds the shown list, the categories and the thumbnail
 * table before listeners hear of it. Later replies with descriptions, attempts and save points are
 * written into the same shared records. A SimulationObject is created when first asked for, and
 * its download events lead back here, so that the bookkeeping ends whether the download completes,
 * is cancelled or fails.
 */
#include "launcher/api/DataController.h"

#include "engine/startup/Ministrapper.h"
#include "launcher/api/APIHandler.h"
#include "launcher/api/LauncherSettings.h"
#include "launcher/menu/PortixScene.h"
#include "launcher/menu/SimulationObject.h"
#include "platform/render/textures/Texture.h"
#include "platform/system/CredentialStore.h"

namespace Quintor::Portix::Menu::Scripts::DataAndAPI {
namespace {

using Zemra::Zarar::LogCategory;
namespace DebugHelper = Zemra::Zarar::Helpers::Logging::DebugHelper;

// Held through Global rather than in the component, so that the static SetThumbnailFiller needs no
// DataController to install a filler.
struct ThumbnailState {
    std::function<void(DataController&)> Filler;
};

// An empty query is found in any text, so a search for nothing yields the whole shown catalogue.
bool Contains(std::string_view text, std::string_view query) {
    return Text::ToLower(text).find(Text::ToLower(query)) != std::string::npos;
}

} // namespace

void DataController::Describe(TypeBuilder<DataController>& type) {
    type.Member("LastDownloadedSimulationName", &DataController::LastDownloadedSimulationName);
}

// The filler is not run here but at the next rebuild of the catalogue; one installed after a
// catalogue has arrived waits for the following one.
void DataController::SetThumbnailFiller(std::function<void(DataController&)> filler) {
    Global<ThumbnailState>().Filler = std::move(filler);
}

void DataController::OnCreate() {
    AccessToken = {};
    // The access token itself stays empty until GetDebugToken picks the one that fits the server
    // in use.
    DebugAccessToken = {
        .token_type = TYPE, .expires_in = EXPIRES, .refresh_token = LauncherSettings::Current().REFRESH_TOKEN};
    CategoryList.clear();
    CreatedSimulationObjects.clear();
}

void DataController::OnEnable() {
    // Nothing unsubscribes when the component is disabled, so the flag keeps a second enabling
    // from adding the listener twice.
    if (!_isListeningToSceneLoads) {
        Kelvo::SceneManager::SceneLoaded() += {this, &DataController::OnSceneLoaded};
        _isListeningToSceneLoads = true;
    }
}

// Each subscription made here has its counterpart in OnDestroy. Add new ones in both places, or
// the handler would keep a listener that points to a destroyed component.
void DataController::OnStart() {
    APIResponseHandler& responses = APIResponseHandler::Instance();
    responses.AddListenerForAccessTokenResponseData({this, &DataController::OnReceivedAccessToken});
    responses.AddListenerForSimulationsResponseData({this, &DataController::OnReceivedSimulationList});
    responses.AddListenerCoursesResponseData({this, &DataController::OnReceivedCourseList});
    responses.AddListenerSavePointsResponseData({this, &DataController::OnReceivedSavePointList});
    responses.LongDescriptionObtained += {this, &DataController::OnReceivedLongDescription};
    responses.AttemptsObtained += {this, &DataController::OnReceivedAttemptList};
}

void DataController::OnDestroy() {
    Kelvo::SceneManager::SceneLoaded() -= {this, &DataController::OnSceneLoaded};
    _isListeningToSceneLoads = false;
    // The response handler may be gone before this component; then there is nothing left to
    // unsubscribe from.
    if (!APIResponseHandler::HasInstance()) {
        return;
    }
    APIResponseHandler& responses = APIResponseHandler::Instance();
    responses.RemoveListenerForAccessTokenResponseData({this, &DataController::OnReceivedAccessToken});
    responses.RemoveListenerForSimulationsResponseData({this, &DataController::OnReceivedSimulationList});
    responses.RemoveListenerCoursesResponseData({this, &DataController::OnReceivedCourseList});
    responses.RemoveListenerSavePointsResponseData({this, &DataController::OnReceivedSavePointList});
    responses.LongDescriptionObtained -= {this, &DataController::OnReceivedLongDescription};
    responses.AttemptsObtained -= {this, &DataController::OnReceivedAttemptList};
}

// Looks for the exact name, case included, in the shown list only, so a simulation that demo mode
// filters out is not found. The first of several equal names wins, and the result is null when
// there is none.
Ptr<Simulation> DataController::FindShown(std::string_view simName) const {
    const auto found =
        std::ranges::find_if(ActiveSimulationsArr, [&](const Ref<Simulation>& s) { return s->name == simName; });
    return found == ActiveSimulationsArr.end() ? nullptr : Ptr<Simulation>(*found);
}

Ptr<Simulation> DataController::GetSimulationDescPageData(std::string_view simName) const {
    return FindShown(simName);
}

// The name should be one of CategoryList, since the table is read with At here, while the search
// uses GetOr. Rows are keyed by simulation name, so two simulations of one name share a row.
TextureTable DataController::GetDataForSimulationsPage(std::string_view categoryName) const {
    TextureTable table;
    for (const Ref<Simulation>& simulation : CategoryToSimulationDictionary.At(std::string(categoryName))) {
        table[simulation->name] = SimulationToTextureDictionary.GetOr(simulation->name);
    }
    return table;
}

// Gathers the simulations of each matching category first, then those whose own name matches. With
// "bio", all of "Biology" comes in, followed by a "Biosafety" lab filed under "Chemistry".
TextureTable DataController::GetSearchQueryData(std::string_view query) const {
    std::vector<Ref<Simulation>> found;
    for (const std::string& category : CategoryList) {
        if (Contains(category, query)) {
            const auto simulations = CategoryToSimulationDictionary.GetOr(category);
            found.insert(found.end(), simulations.begin(), simulations.end());
        }
    }
    for (const Ref<Simulation>& simulation : ActiveSimulationsArr) {
        if (Contains(simulation->name, query)) {
            found.push_back(simulation);
        }
    }
    TextureTable table;
    std::vector<Ptr<Simulation>> seen;
    for (const Ref<Simulation>& simulation : found) {
        // A simulation that matches by category and by name is taken once. Records are compared by
        // identity here, not by name.
        if (std::ranges::find(seen, Ptr<Simulation>(simulation)) == seen.end()) {
            seen.push_back(simulation);
            table[simulation->name] = SimulationToTextureDictionary.GetOr(simulation->name);
        }
    }
    return table;
}

Ptr<SimulationObject> DataController::FindSimulationObject(std::string_view simName) const {
    for (const Ref<SimulationObject>& object : CreatedSimulationObjects) {
        // The list can still hold components that were destroyed elsewhere or that have no record,
        // so both are passed over.
        if (!object->IsDestroyed() && object->SimulationData && object->SimulationData->name == simName) {
            return object;
        }
    }
    return nullptr;
}

SimulationObject& DataController::GetSimulationObject(const std::string& simName) {
    // Only the component asked for last reports the start of a download. Removing the listener
    // from all of them first also keeps it from being added twice when the same simulation is
    // asked for again.
    for (const Ref<SimulationObject>& object : CreatedSimulationObjects) {
        object->DownloadStarted -= {this, &DataController::OnSimDownloadStarted};
    }
    Ptr<SimulationObject> object = FindSimulationObject(simName);
    if (!object) {
        const Ptr<Kelvo::Transform> container = simObjectsContainer.Get();
        // The game object carries the simulation's name, which OnSimDownloadCanceled reads back to
        // tell listeners whose download ended.
        Kelvo::GameObject& holder =
            container ? Kelvo::GameObject::Create(simName, *container) : Kelvo::GameObject::Create(simName);
        object = &holder.AddComponent<SimulationObject>();
        object->InitSimObject(FindShown(simName));
        CreatedSimulationObjects.push_back(object);
    }
    object->DownloadStarted += {this, &DataController::OnSimDownloadStarted};
    return *object;
}

void DataController::SetSimulationList(std::vector<Ref<Simulation>> simulations) {
    // The copy must come before the move, which gives up the contents of the argument. Categories
    // and thumbnails are not rebuilt, and no event is raised.
    AllSimulationsArr = simulations;
    ActiveSimulationsArr = std::move(simulations);
}

void DataController::AddSimulation(Ref<Simulation> simulation) {
    // Matched by id, so a record whose name has changed still takes the place of its predecessor.
    const auto same =
        std::ranges::find_if(AllSimulationsArr, [&](const Ref<Simulation>& s) { return s->id == simulation->id; });
    if (same != AllSimulationsArr.end()) {
        *same = simulation;
    } else {
        AllSimulationsArr.push_back(simulation);
    }
    ActiveSimulationsArr = AllSimulationsArr;
}

// Returns false and leaves AccessToken alone when the settings hold no token for the current
// server, so that the caller goes on to the normal login. On success neither the credential store
// is written nor AccessTokenInitialized raised.
bool DataController::GetDebugToken() {
    APIHandler& api = APIHandler::Instance();
    const LauncherSettings& settings = LauncherSettings::Current();
    const std::string token = api.IsUsingDefaultProduction()   ? settings.ACCESS_TOKEN
                              : api.IsUsingDefaultContentDev() ? settings.CONTENT_ACCESS_TOKEN
                                                               : std::string();
    if (token.empty()) {
        DebugHelper::LogWarning(LogCategory::Platform, "No Access Token found for server URL " + api.GetBaseUrl() +
                                                           ". Normal Login will be used.");
        return false;
    }
    DebugAccessToken.access_token = token;
    AccessToken = DebugAccessToken;
    return true;
}

// The token is in memory and in the credential store before the event, so a listener can issue
// requests with it at once.
void DataController::OnReceivedAccessToken(const AccessTokenResponseData& data) {
    AccessToken = data;
    Kelvo::CredentialStore::Set("ID_TOKEN", data.access_token);
    Kelvo::CredentialStore::Set("REFRESH_TOKEN", data.refresh_token);
    AccessTokenInitialized();
}

void DataController::OnReceivedSimulationList(const SimulationsRequestResponseData& data) {
    DebugHelper::Log(LogCategory::Platform, "OnReceiveSimList");
    // Set before the rebuild, because SimulationsDataInitialized is raised inside it and its
    // listeners may ask which catalogue they are being shown.
    _isShowingTheLabsOfThisDevice = false;
    AllSimulationsArr = data.Simulations;
    ExtractCategoriesAndSimulations();
}

void DataController::ShowTheLabsOfThisDevice(std::vector<Ref<Simulation>> simulations) {
    DebugHelper::Log(LogCategory::Platform, Format("The labs of this device: {0}", simulations.size()));
    _isShowingTheLabsOfThisDevice = true;
    AllSimulationsArr = std::move(simulations);
    ExtractCategoriesAndSimulations();
}

// Rebuilds everything derived from AllSimulationsArr, in an order that matters: categories, sorted
// list, demo filter, category table, thumbnail rows, and the event last.
void DataController::ExtractCategoriesAndSimulations() {
    CategoryToSimulationDictionary = {};
    SimulationToTextureDictionary = {};
    // The components belong to records of the previous catalogue; GetSimulationObject makes new
    // ones on demand.
    CreatedSimulationObjects.clear();

    CategoryList.clear();
    for (const Ref<Simulation>& simulation : AllSimulationsArr) {
        // The default is written into the shared record itself, so the grouping below and the
        // catalogue translations see "Biology" as if the server had sent it.
        if (simulation->category.empty()) {
            simulation->category = DefaultCategory;
        }
        if (std::ranges::find(CategoryList, simulation->category) == CategoryList.end()) {
            CategoryList.push_back(simulation->category);
        }
    }

    // AllSimulationsArr keeps the order it came in, and CategoryList follows it by first
    // appearance; only the shown list is sorted. If "Zoology" in "Biology" comes before "Acids" in
    // "Chemistry", the categories are Biology, Chemistry, while the list shows Acids, Zoology.
    // Equal names keep their order.
    ActiveSimulationsArr = AllSimulationsArr;
    std::ranges::stable_sort(ActiveSimulationsArr, [](const Ref<Simulation>& left, const Ref<Simulation>& right) {
        return Text::Collate(left->name, right->name) < 0;
    });

    const Ptr<PortixScene> root = PortixScene::Instance();
    // Must run before the category table is built, so that the table holds demo entries only.
    // AllSimulationsArr stays whole, and without a scene root nothing is filtered.
    if (root && root->IsDemoMode()) {
        const auto isDemo = [](std::string_view category) {
            return Text::ToLower(category) == Text::ToLower(DemoCategory);
        };
        std::erase_if(CategoryList, [&](const std::string& category) { return !isDemo(category); });
        std::erase_if(ActiveSimulationsArr, [&](const Ref<Simulation>& s) { return !isDemo(s->category); });
    }

    for (const std::string& category : CategoryList) {
        std::vector<Ref<Simulation>> members;
        // Going through the sorted list gives each category its members in sorted order too.
        for (const Ref<Simulation>& simulation : ActiveSimulationsArr) {
            if (simulation->category == category) {
                members.push_back(simulation);
            }
        }
        CategoryToSimulationDictionary[category] = std::move(members);
    }

    // Every simulation gets an empty row, also one that demo mode hides, before the filler runs.
    for (const Ref<Simulation>& simulation : AllSimulationsArr) {
        SimulationToTextureDictionary[simulation->name] = {};
    }
    if (const auto& filler = Global<ThumbnailState>().Filler) {
        filler(*this);
    }
    // Raised last, since listeners read the lists and tables built above.
    SimulationsDataInitialized();
}

void DataController::OnReceivedCourseList(const CoursesRequestResponseData& data) {
    CourseArr = data.Courses;
    CoursesDataInitialized();
}

void DataController::OnReceivedLongDescription(const std::string& description, const std::string& simName,
                                               const std::string& settingsUrl) {
    // A reply that comes after its simulation has left the shown list is dropped without an event.
    if (const Ptr<Simulation> simulation = FindShown(simName)) {
        simulation->description = description;
        simulation->settings_xml = settingsUrl;
        SimulationDescriptionUpdated(simName);
    }
}

// Second step of a chain: the attempts are stored, and only a resumable newest attempt leads to a
// request for its save points, whose reply ends in OnReceivedSavePointList.
void DataController::OnReceivedAttemptList(const std::vector<Attempt>& attempts, const std::string& simName) {
    const Ptr<Simulation> simulation = FindShown(simName);
    if (!simulation) {
        return;
    }
    simulation->attempts = attempts;
    if (const std::optional<Attempt> last = simulation->GetLastAttemptWithSavePoint()) {
        APIHandler::Instance().IssueGetSavePointsRequest(simulation->id, last->id);
    }
}

// This reply is matched by id, unlike descriptions and attempts, which go by name. The event is
// raised even when no shown simulation has the id.
void DataController::OnReceivedSavePointList(const SavePointsRequestResponseData& data, const std::string& simId) {
    const auto found =
        std::ranges::find_if(ActiveSimulationsArr, [&](const Ref<Simulation>& s) { return s->id == simId; });
    if (found != ActiveSimulationsArr.end()) {
        (*found)->SavePoints = data.SavePoints;
    }
    SavePointsDataUpdated(simId);
}

// The three listeners added here stay until StopTrackingDownload removes them, which both ways of
// ending a download call.
void DataController::OnSimDownloadStarted(const std::string& name) {
    const Ptr<SimulationObject> object = FindSimulationObject(name);
    SimObjectBeingDownloaded = object;
    if (object) {
        object->OnDownloadCompleted->Listeners += {this, &DataController::OnSimDownloadCompleted};
        object->OnDownloadCancelled->Listeners += {this, &DataController::OnSimDownloadCanceled};
        // A failed download ends the bookkeeping as a cancelled one does, or every other page would stay at
        // "OTHER DOWNLOAD IN PROGRESS".
        object->OnDownloadError->Listeners += {this, &DataController::OnSimDownloadFailed};
    }
}

// Must mirror the listeners added in OnSimDownloadStarted; one left behind would run twice after
// the next download of the same object.
void DataController::StopTrackingDownload(SimulationObject& simulationObject) {
    simulationObject.OnDownloadCompleted->Listeners -= {this, &DataController::OnSimDownloadCompleted};
    simulationObject.OnDownloadCancelled->Listeners -= {this, &DataController::OnSimDownloadCanceled};
    simulationObject.OnDownloadError->Listeners -= {this, &DataController::OnSimDownloadFailed};
}

void DataController::OnSimDownloadFailed(const std::string& engineXmlName, const std::string&) {
    OnSimDownloadCanceled(engineXmlName);
}

// Also ends a failed download. The argument is the engine document name, so the name for listeners
// is taken from the game object instead. A second ending event finds no tracked object and
// announces nothing.
void DataController::OnSimDownloadCanceled(const std::string&) {
    const Ptr<SimulationObject> object = SimObjectBeingDownloaded.Get();
    if (!object) {
        return;
    }
    StopTrackingDownload(*object);
    const std::string name = object->GetGameObject().GetName();
    // Cleared before the event, so listeners already see that no download is running.
    SimObjectBeingDownloaded = nullptr;
    OtherSimulationDownloadCanceledOrDownloaded(name);
}

void DataController::OnSimDownloadCompleted(const std::string&) {
    const Ptr<SimulationObject> object = SimObjectBeingDownloaded.Get();
    if (!object) {
        return;
    }
    StopTrackingDownload(*object);
    // Taken from the record while the component is still in use; both events below come after it,
    // and the second passes it on.
    LastDownloadedSimulationName = object->SimulationData ? object->SimulationData->name : std::string();
    // Forgetting the component makes the next GetSimulationObject create a new one for this
    // simulation.
    std::erase_if(CreatedSimulationObjects, [&](const Ref<SimulationObject>& created) { return created == object; });
    // Those who go on using the object in this notification still may; it goes at the end of the frame.
    object->GetGameObject().Destroy();
    SimObjectBeingDownloaded = nullptr;
    DownloadedDataInitialized();
    OtherSimulationDownloadCanceledOrDownloaded(LastDownloadedSimulationName);
}

// Runs at each scene load, but creates a Ministrapper only while there is no default one.
void DataController::OnSceneLoaded(Kelvo::Scene&, Kelvo::LoadSceneMode) {
    if (!Zemra::Zarar::Ministrapper::GetDefault()) {
        Kelvo::GameObject::Create("Ministrapper").AddComponent<Zemra::Zarar::Ministrapper>();
    }
}

} // namespace Quintor::Portix::Menu::Scripts::DataAndAPI
