#pragma once

#include "launcher/api/APIResponseHandler.h"

namespace Kelvo {
class Texture;
class Transform;
} // namespace Kelvo

namespace Quintor::Portix::Menu::Scripts {
class SimulationObject;
}

namespace Quintor::Portix::Menu::Scripts::DataAndAPI {

/// Each simulation's screenshot textures, by simulation name.
using TextureTable = OrderedMap<std::string, std::vector<Ref<Kelvo::Texture>>>;

/// What the launcher knows of the signed-in learner and the catalogue: the access token, the courses, the
/// simulations with their categories, pages and search, the per-simulation components that download and start
/// them, and which of them is downloading.
class DataController : public Kelvo::Component, public KelvoBehaviourSingleton<DataController> {
    OBJECT(DataController, Kelvo::Component)

public:
    static constexpr const char* TYPE = "BEARER";
    static constexpr int EXPIRES = 36000;
    static constexpr const char* DefaultCategory = "Biology";
    static constexpr const char* DemoCategory = "Demo";

    Ptr<Simulation> GetSimulationDescPageData(std::string_view simName) const;
    TextureTable GetDataForSimulationsPage(std::string_view categoryName) const;
    TextureTable GetSearchQueryData(std::string_view query) const;
    SimulationObject& GetSimulationObject(const std::string& simName);
    /// The first created component of that name, or none.
    Ptr<SimulationObject> FindSimulationObject(std::string_view simName) const;

    void SetSimulationList(std::vector<Ref<Simulation>> simulations);
    /// Replaces the record with the same id, in place, or appends it.
    void AddSimulation(Ref<Simulation> simulation);
    bool GetDebugToken();

    /// The catalogue of the labs downloaded on this computer, for a menu that cannot reach the server: rebuilt as a
    /// catalogue from the server is, until one comes from it.
    void ShowTheLabsOfThisDevice(std::vector<Ref<Simulation>> simulations);
    /// Whether the catalogue shown holds the labs of this computer rather than the server's.
    bool IsShowingTheLabsOfThisDevice() const { return _isShowingTheLabsOfThisDevice; }

    void OnReceivedAccessToken(const AccessTokenResponseData& data);
    void OnReceivedSimulationList(const SimulationsRequestResponseData& data);
    void OnReceivedCourseList(const CoursesRequestResponseData& data);
    void OnReceivedSavePointList(const SavePointsRequestResponseData& data, const std::string& simId);
    void OnReceivedLongDescription(const std::string& description, const std::string& simName,
                                   const std::string& settingsUrl);
    void OnReceivedAttemptList(const std::vector<Attempt>& attempts, const std::string& simName);

    void OnSimDownloadStarted(const std::string& name);
    void OnSimDownloadCompleted(const std::string& engineXmlName);
    void OnSimDownloadCanceled(const std::string& engineXmlName);
    void OnSimDownloadFailed(const std::string& engineXmlName, const std::string& error);

    const AccessTokenResponseData& GetAccessToken() const { return AccessToken; }
    Ptr<Kelvo::Texture> GetDefaultThumbnailTexture() const { return defaultThumbnailTexture; }

    Weak<Kelvo::Transform> simObjectsContainer;
    Ref<Kelvo::Texture> defaultThumbnailTexture;
    AccessTokenResponseData AccessToken;
    AccessTokenResponseData DebugAccessToken;
    std::vector<Ref<Course>> CourseArr;
    std::vector<Ref<Simulation>> AllSimulationsArr;
    std::vector<Ref<Simulation>> ActiveSimulationsArr;
    std::vector<std::string> CategoryList;
    OrderedMap<std::string, std::vector<Ref<Simulation>>> CategoryToSimulationDictionary;
    TextureTable SimulationToTextureDictionary;
    std::vector<Ref<SimulationObject>> CreatedSimulationObjects;
    Weak<SimulationObject> SimObjectBeingDownloaded;
    std::string LastDownloadedSimulationName;

    Event<> AccessTokenInitialized;
    Event<> CoursesDataInitialized;
    Event<> SimulationsDataInitialized;
    Event<> DownloadedDataInitialized;
    Event<const std::string&> SimulationDescriptionUpdated;
    Event<const std::string&> SavePointsDataUpdated;
    Event<const std::string&> OtherSimulationDownloadCanceledOrDownloaded;

    /// Asks for the default images of every simulation; the image loader installs itself here.
    static void SetThumbnailFiller(std::function<void(DataController&)> filler);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void ExtractCategoriesAndSimulations();
    void OnSceneLoaded(Kelvo::Scene& scene, Kelvo::LoadSceneMode mode);
    void StopTrackingDownload(SimulationObject& simulationObject);
    Ptr<Simulation> FindShown(std::string_view simName) const;

    bool _isListeningToSceneLoads = false;
    bool _isShowingTheLabsOfThisDevice = false;
};

} // namespace Quintor::Portix::Menu::Scripts::DataAndAPI
