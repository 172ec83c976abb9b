#pragma once

#include "authoring/protocol/EngineLoading.h"
#include "authoring/protocol/IBuilder.h"
#include "authoring/protocol/RemoteServiceTable.h"

namespace Zemra::Zarar::Builder::CommunicationServices {

/// "PlayMode": lets the author try the simulation as a learner would, and come back to editing. Each call throws
/// the running engine away and loads it again from the document text that the tool sends, with a builder or
/// without one. It is the one service that answers in play mode, where there is no builder.
class PlayModeCommunicationService : public Object, public virtual Interfaces::ICommunicationService {
    PLAIN_OBJECT(PlayModeCommunicationService, Object)

public:
    void Init(Ptr<Interfaces::IBuilder> builder) { _builder = builder; }

    /// Loads the document again in builder mode.
    Task<> Reload(std::string engineXml, std::optional<std::string> quizBlockXml);
    Task<> SwitchToPlayMode(std::string engineXml, std::optional<std::string> quizBlockXml);
    Task<> SwitchToBuilderMode(std::string engineXml, std::optional<std::string> quizBlockXml);

private:
    /// Tears the engine and the builder down and loads the document in the given mode. The tests of the mode and
    /// of the settings come first, so that a refused call leaves everything running.
    Task<> LoadAgain(std::string engineXml, std::optional<std::string> quizBlockXml, bool builderMode);
    /// Asks the builder and the engine to go.
    void TearDown();

    Weak<Interfaces::IBuilder> _builder;
};

} // namespace Zemra::Zarar::Builder::CommunicationServices
