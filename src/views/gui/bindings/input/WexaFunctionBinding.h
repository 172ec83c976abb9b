#pragma once

#include "views/gui/bindings/WexaBinding.h"

namespace Zemra::Zarar::Helpers::Ploma {

/// A target for the events of authored widgets. Its path names a described method of the data context, which it
/// calls with `Parameter1` and the text of the first label below it.
class WexaFunctionBinding : public WexaBinding {
    OBJECT(WexaFunctionBinding, WexaBinding)

public:
    std::string Parameter1;
    std::string Parameter2;

    void CallCommand();

protected:
    void Bind() override {}
};

} // namespace Zemra::Zarar::Helpers::Ploma
