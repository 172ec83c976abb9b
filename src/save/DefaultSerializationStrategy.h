#pragma once

#include "save/ISerializationStrategy.h"

namespace Assets::Zarar::Helpers::Serialization {

/// Keeps nothing between saves: it asks the engine to write its model.
class DefaultSerializationStrategy : public Object, public Interfaces::ISerializationStrategy {
    PLAIN_OBJECT(DefaultSerializationStrategy, Object)

public:
    bool IsInitialized() const override { return _isInitialized; }
    void Initialize(Ptr<IDependencyObject> /*dependencyObject*/) override { _isInitialized = true; }
    void Save(IEngine& engine, Ptr<IDependencyObject> dependencyObject, const std::string& missionId) override;
    void Update(double /*deltaTime*/) override {}
    void Cleanup() override {}

private:
    bool _isInitialized = false;
};

} // namespace Assets::Zarar::Helpers::Serialization
