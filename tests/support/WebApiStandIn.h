#pragma once

#include "kit/json/JsonFwd.h"
#include "support/LoopbackServer.h"

#include <atomic>
#include <filesystem>

namespace Testing {

/// The learning platform's web API as the launcher sees it, on a loopback server: e-mail sign-in with one data
/// region, courses, the catalogue with its details, and each simulation's settings document, engine document,
/// manifest and the two content archives. `SampleLab` is the titration lab as the build makes it.
///
///     WebApiStandIn api(server);
///     api.AddAccount("learner@example.org", "secret");
///     api.AddSimulation(WebApiStandIn::SampleLab());
class WebApiStandIn {
public:
    /// One simulation's files, by their paths inside the simulation's folder; "Android/..." are assets.
    struct Lab {
        std::string Id;
        std::string Name;
        std::string EngineXml;
        std::string Category;
        std::map<std::string, std::string> Files;
        /// Pictures of the lab for its page in the catalogue, as PNG files.
        std::vector<std::string> Screenshots = {};
        /// Its page's texts; empty for a sentence made from the name.
        std::string ShortDescription = {};
        std::string Description = {};
        /// The platform serves each version's content at an address of its own, which its settings document names.
        int Version = 1;
    };

    static constexpr const char* Token = "access-3f9c1e7a";
    static constexpr const char* RefreshToken = "refresh-5d20b8c4";

    explicit WebApiStandIn(LoopbackServer& server);
    /// Its answers read what it holds, so the server stops before it goes; details it holds go out first.
    ~WebApiStandIn() {
        HoldDetails(false);
        HoldContent(false);
        _server.Stop();
    }
    WebApiStandIn(const WebApiStandIn&) = delete;
    WebApiStandIn& operator=(const WebApiStandIn&) = delete;

    /// How fast the content archives of simulations added later go out; 0 for as fast as the machine allows.
    int ContentBytesPerSecond = 0;
    /// The pace at which a lab's files take about that many seconds to go out, and at least 300 kB a second.
    static int PaceOver(const Lab& lab, double seconds);

    /// The base address of the API, ending in "/".
    std::string BaseUrl() const { return _server.UrlOf("/"); }
    /// Where a simulation's settings document and its first version's content lie.
    std::string ContentUrl(const Lab& lab) const;
    /// Where the content of the simulation's version lies.
    std::string VersionUrl(const Lab& lab) const { return _server.UrlOf(VersionPath(lab)); }
    std::string SettingsUrl(const Lab& lab) const { return ContentUrl(lab) + "Settings.xml"; }
    /// Where the pictures of a simulation's page lie, as a JSON array.
    Json ScreenshotUrls(const Lab& lab) const;

    void AddAccount(const std::string& email, const std::string& password);
    void AddSimulation(Lab lab);
    /// The learner's save points, which the platform keeps, follow the autosaves in the launcher's data folder: a
    /// simulation whose folder there holds one has a current attempt with a save point.
    void WatchSaves(std::filesystem::path dataFolder);

    /// While held, the details of every simulation wait on the server, as a slow server keeps them, until they are let
    /// go; the requests made meanwhile are answered then.
    void HoldDetails(bool isHeld) { *_areDetailsHeld = isHeld; }
    /// While held, the content archives of every simulation wait on the server until they are let go, so that a
    /// download stays under way for as long as a test needs it, however slow the machine.
    void HoldContent(bool isHeld) { *_isContentHeld = isHeld; }

    /// The settings document as served; its prefixes point at this server.
    std::string SettingsOf(const Lab& lab) const;
    /// The content version that a save made with this version of the lab names.
    std::string ContentVersionOf(const Lab& lab) const;
    /// The lab's content archive as served: its files but the assets, and its settings document.
    std::string ContentArchiveOf(const Lab& lab) const;
    /// The lab's asset archive as served: its files under "Android/".
    static std::string AssetArchiveOf(const Lab& lab);

    /// The titration sample as the build makes it, or an empty lab when it has not been built.
    static Lab SampleLab();
    /// A lab of a few files: a settings document, an engine document and one asset.
    static Lab SmallLab(std::string code);
    static Lab FromFolder(const std::filesystem::path& folder, std::string id, std::string name);

    /// Serves the simulation's files again, in place of whatever a test put there.
    void ServeContent(const Lab& lab);
    /// Publishes a newer version of the simulation of that id, with these files changed (an empty text removes one),
    /// as an author does: its settings document then names the new version's content, so that a launcher that
    /// downloaded the last one offers the update. Returns the new version.
    Lab PublishNewVersion(const std::string& id, const std::map<std::string, std::string>& changes = {});
    /// Takes that version's content off the server, as a platform does once no version of its day is served any more;
    /// its settings are still given for the save points made with it.
    void WithdrawVersion(const std::string& id, int version);
    /// The platform keeps the save point of the simulation of that id as one made with that version, whatever the
    /// autosave on the device names; 0 follows the autosave again.
    void KeepSavePointOf(const std::string& id, int version);

private:
    void ServeCatalogue();
    /// The settings document of the simulation of that id: the current version's, and for a save point the version's
    /// that its save was made with, as the save's own content version names it.
    void ServeSettings(const std::string& id);
    static std::string VersionPath(const Lab& lab);

    LoopbackServer& _server;
    std::filesystem::path _dataFolder;
    std::map<std::string, std::string> _passwords;
    std::vector<Lab> _labs;
    /// Every version published of each simulation, by its id, the first one first.
    std::map<std::string, std::vector<Lab>> _versions;
    std::map<std::string, int> _savePointVersions;
    /// Read on the server's threads.
    std::shared_ptr<std::atomic<bool>> _areDetailsHeld = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<bool>> _isContentHeld = std::make_shared<std::atomic<bool>>(false);
};

} // namespace Testing
