#pragma once

#include "authoring/protocol/IBuilder.h"
#include "core/properties/DependencyObject.h"

namespace Zemra::Zarar::Builder::Services {

/// The base of every builder service: it knows its builder and the edited engine, and does nothing when
/// started or stopped until a service says otherwise.
class Service : public DependencyObject, public virtual Interfaces::IService {
    OBJECT(Service, DependencyObject)

public:
    void Init(Interfaces::IBuilder& builder);

    Interfaces::IBuilder& GetBuilder() const { return *_builder; }
    Zarar::Interfaces::IEngine& GetEngine() const { return *_engine; }

    void Initialize() override {}
    void Destroy() override {}

private:
    Weak<Interfaces::IBuilder> _builder;
    Weak<Zarar::Interfaces::IEngine> _engine;
};

} // namespace Zemra::Zarar::Builder::Services
