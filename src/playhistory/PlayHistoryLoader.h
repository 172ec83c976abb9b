#pragma once

#include "engine/Forward.h"
#include "kit/async/Task.h"
#include "model/Interfaces.h"

namespace Zemra::Zarar::Interfaces {
class ILoadRequest;
}

namespace Zemra::Zarar::Core::PlayHistory {

/// Fetches the history to replay: from the server if the settings name its address, else from their path, else
/// from beside the engine document. It may be plain XML or lie in an archive.
class PlayHistoryLoader : public Object {
public:
    /// A history of more steps is refused before any of them is read: each step becomes objects to replay.
    static constexpr std::size_t MostSteps = 100'000;

    /// The root element tells which of the two forms a history has. A history is a test's script: one that holds
    /// an element or attribute that the player does not know, which would do nothing, is refused, naming each by
    /// `name` and line.
    static Ref<Model::IPlayHistoryModel> Read(std::string_view xml, std::string_view name = "the play history");
    static bool IsLegacy(const Model::IPlayHistoryModel& history);

    /// `xmlName` is the engine document that the run began with, also when it is resumed from a save.
    void Init(std::string xmlName, Interfaces::ISetup& setup, Interfaces::ILoaderHelper& loaderHelper,
              Interfaces::ILoadController& loadController);

    /// A history that cannot be fetched or read fails the task with "Failed to load play history from ...".
    Task<Ref<Model::IPlayHistoryModel>> LoadXml();

private:
    std::string GetAddress() const;
    void PreparePlayHistory(Interfaces::ILoadRequest& request);

    std::string _xmlName;
    Weak<Interfaces::ISetup> _setup;
    Weak<Interfaces::ILoaderHelper> _loaderHelper;
    Weak<Interfaces::ILoadController> _loadController;
    TaskSource<Ref<Model::IPlayHistoryModel>> _result;
};

} // namespace Zemra::Zarar::Core::PlayHistory
