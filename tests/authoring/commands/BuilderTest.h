#pragma once

#include "authoring/commands/CommandService.h"
#include "authoring/protocol/Builder.h"
#include "support/EngineFixture.h"

namespace Testing {

/// A real engine in builder mode with its builder, whose command service runs the edits.
class BuilderTest : public EngineFixture {
protected:
    void StartBuilder(std::string_view elements, std::string_view rest = {}) {
        StartScene(elements, rest);
        _builder = Make<Zemra::Zarar::Builder::Core::Builder>(GetEngine());
        _builder->Initialize();
    }

    Zemra::Zarar::Builder::Core::Builder& GetBuilder() { return *_builder; }
    Zemra::Zarar::Builder::Services::CommandService& Commands() { return *_builder->GetCommandService(); }

    void TearDown() override {
        if (_builder) {
            _builder->Destroy();
        }
        _builder = nullptr;
    }

private:
    Ref<Zemra::Zarar::Builder::Core::Builder> _builder;
};

} // namespace Testing
