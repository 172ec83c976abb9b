#pragma once

#include "content/templates/TemplateSettings.h"

namespace Zemra::Zarar::Interfaces {

/// Puts one template model into the running engine. The type registry has a class for each kind of model.
class ITemplate {
public:
    virtual ~ITemplate() = default;

    /// Throws when the template cannot be instantiated.
    virtual void Validate() const = 0;
    /// Reports success to the settings; a failure is thrown. The routine ends with the template.
    virtual Routine Instantiate(Ref<Core::Templates::TemplateSettings> settings) = 0;
};

} // namespace Zemra::Zarar::Interfaces
