#pragma once

#include "content/templates/TemplateSettings.h"

namespace Kit {
class XmlElement;
}

namespace Zemra::Zarar::Interfaces {
class ITemplate;
}

namespace Zemra::Zarar::Model::Templates {
class TemplateModel;
}

namespace Zemra::Zarar::Services {

/// Turns the text of a template into live view models under a target object. What the engine has already and can
/// share is dropped from it, and its ids are made unique. The loader is not needed once the call has returned.
class TemplateLoader : public Object {
    PLAIN_OBJECT(TemplateLoader, Object)

public:
    /// Each value stands in for "${name}", in this order.
    using Variables = OrderedMap<std::string, std::string>;

    void Init(IEngine& engine, IViewModel& targetObject);

    /// A text that is no template document throws. Every other outcome goes to the settings, now or later.
    /// What was added to the engine before a failure stays there.
    void LoadFromXmlString(std::string xml, const std::string& filePath, const Variables& variables,
                           Core::Templates::TemplateSettings& settings);

private:
    void RemoveDuplicates(XmlElement& root, const Core::Templates::TemplateSettings& settings) const;
    void FixIds(XmlElement& root, const Core::Templates::TemplateSettings& settings) const;
    void InstantiateTemplate(Model::Templates::TemplateModel& model, Core::Templates::TemplateSettings& settings) const;
    Ref<Interfaces::ITemplate> CreateTemplate(Model::Templates::TemplateModel& model) const;

    Weak<IEngine> _engine;
    Weak<IViewModel> _targetObject;
};

} // namespace Zemra::Zarar::Services
