#pragma once

#include "authoring/protocol/EngineLoading.h"
#include "foundation/measurement/LogTime.h"

namespace Zemra::Zarar::Model {
class EngineModel;
}

namespace Zemra::Zarar::Builder::Interfaces {
class IBuilder;
}

namespace Zemra::Zarar::Builder::Core::EngineLoading {

/// Loads the edited simulation without starting play: fetches, migrates and deserializes the engine document,
/// runs the steps of the start-up that builder mode keeps, then makes the builder and attaches it to the link.
/// The same loader, given a document as text, serves the reloads and mode switches that the tool asks for.
class DefaultBuilderEngineLoader : public Kit::Object, public IEngineLoader {
    PLAIN_OBJECT(DefaultBuilderEngineLoader, Kit::Object)

public:
    struct EngineData {
        std::string EngineXml;
        std::int64_t EngineSize = 0;
        std::optional<std::string> EngineETag;
        std::optional<std::string> EngineXmlDate;
    };

    void Init(Zarar::Interfaces::ISetup& setup, IBootstrapper& bootstrapper);

    Task<> LoadEngine() override;
    Task<> LoadEngineFromXml(std::string engineXml, std::optional<std::string> quizBlockXml, bool builderMode);

    Task<> LoadEngineFromEngineData(EngineData engineData, std::optional<std::string> quizBlockXml, bool builderMode);
    Task<EngineData> LoadEngineXmlFromRemote();
    EngineData MigrateEngineData(const EngineData& engineData);
    Task<Ref<Model::EngineModel>> DeserializeEngineModel(std::string engineXml, bool isBuilderMode);
    Ref<ViewModels::Engine> CreateEngine(Model::EngineModel& model, const EngineData& engineData);
    Task<> InitEngine(Ref<ViewModels::Engine> engine);
    Ref<Interfaces::IBuilder> CreateBuilder(ViewModels::Engine& engine);

    void ReleaseReferences() override;

private:
    void OnModelDeserialized(Ptr<Model::EngineModel> model);
    void AdjustSetup();
    void Log(std::string_view message) const;

    Weak<Zarar::Interfaces::ISetup> _setup;
    IBootstrapper* _bootstrapper = nullptr;
    Ref<Zarar::Interfaces::IXmlMigrationManager> _migrationManager;
    std::unique_ptr<Utils::LogTimeWithReport> _timing;
    std::optional<TaskSource<Ref<Model::EngineModel>>> _modelSource;
    /// Keeps the loader while it loads: the bootstrap holds only the task.
    Ref<DefaultBuilderEngineLoader> _self;
};

} // namespace Zemra::Zarar::Builder::Core::EngineLoading
