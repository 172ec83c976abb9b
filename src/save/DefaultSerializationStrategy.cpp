/*
 * Saves by handing the mission id straight to the engine; the dependency object plays no part in
 * it.
 */
#include "save/DefaultSerializationStrategy.h"

#include "engine/IEngine.h"

namespace Assets::Zarar::Helpers::Serialization {

void DefaultSerializationStrategy::Save(IEngine& engine, Ptr<IDependencyObject> /*dependencyObject*/,
                                        const std::string& missionId) {
    engine.SaveGame(missionId);
}

} // namespace Assets::Zarar::Helpers::Serialization
