// A stand-in for the learning platform's web API, on this machine, that serves the sample lab: the launcher can be
// tried against it from sign-in to play. It writes the launcher's settings into the data folder that it is given,
// and runs until it is stopped. SIGUSR1 publishes a newer version of the lab, which the launcher then offers as an
// update.

#include "kit/io/File.h"
#include "kit/json/Json.h"
#include "support/LoopbackServer.h"
#include "support/WebApiStandIn.h"

#include <csignal>
#include <filesystem>
#include <iostream>
#include <thread>

#include <unistd.h>

namespace {

constexpr const char* Email = "learner@example.org";
constexpr const char* Password = "quintor";

volatile std::sig_atomic_t isStopping = 0;
volatile std::sig_atomic_t versionsAsked = 0;

void Stop(int /*signal*/) {
    isStopping = 1;
}

void AskForNewVersion(int /*signal*/) {
    versionsAsked = versionsAsked + 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: quintor-standin DATA_FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    Testing::LoopbackServer server;
    Testing::WebApiStandIn api(server);
    api.AddAccount(Email, Password);
    Testing::WebApiStandIn::Lab lab = Testing::WebApiStandIn::SampleLab();
    if (lab.EngineXml.empty()) {
        std::cerr << "The sample lab has not been built: run \"make run-launcher\", which builds it first.\n";
        return 1;
    }
    // Slow enough to watch the bar of the download move, for some six seconds, however much its fonts weigh.
    api.ContentBytesPerSecond = Testing::WebApiStandIn::PaceOver(lab, 6);
    const std::string id = lab.Id;
    api.AddSimulation(std::move(lab));
    api.WatchSaves(folder);

    // Ready for the signals that it names before it says that it is up: a launcher that ends at once is followed by
    // the signal that ends the stand-in, and USR1 would otherwise end it too.
    std::signal(SIGINT, Stop);
    std::signal(SIGTERM, Stop);
    std::signal(SIGUSR1, AskForNewVersion);
    const std::string settings = WriteJson(Json{{"DefaultBaseUrl", api.BaseUrl()}});
    Kit::File::WriteAtomically((folder / "launcher.json").string(), settings);
    std::cout << "The web API stands in at " << api.BaseUrl() << ". Sign in as " << Email << " with the password "
              << Password << ". \"kill -USR1 " << getpid() << "\" publishes a newer version of the lab." << std::endl;

    for (int published = 0; !isStopping;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        for (; published < versionsAsked; ++published) {
            const Testing::WebApiStandIn::Lab newer = api.PublishNewVersion(id);
            std::cout << "Published version " << newer.Version << " of " << newer.Name << " at "
                      << api.VersionUrl(newer) << "." << std::endl;
        }
    }
    return 0;
}
