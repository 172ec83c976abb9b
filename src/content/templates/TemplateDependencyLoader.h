#pragma once

#include <memory>

#include "content/templates/TemplateSettings.h"

namespace Zemra::Zarar::Model::Templates {
class TemplateModel;
}

namespace Zemra::Zarar::Core::Templates {

/// Adds the entries of one section of a template, such as its assets or its rules, to the engine. It has no state.
class TemplateDependencyLoader {
public:
    using Loaders = std::vector<std::unique_ptr<const TemplateDependencyLoader>>;

    /// One for each section, in the order in which they must run.
    static const Loaders& GetLoaders();

    TemplateDependencyLoader(std::string_view rootTag, std::string_view keyAttribute, bool allowSharing)
        : RootTag(rootTag), KeyAttribute(keyAttribute), AllowSharing(allowSharing) {}
    virtual ~TemplateDependencyLoader() = default;

    /// Throws for an entry whose key the engine has already.
    virtual void Load(IEngine& engine, const Model::Templates::TemplateModel& templateModel,
                      TemplateSettings& settings) const = 0;
    virtual Ptr<ViewModels::Base> GetExisting(IEngine& engine, const std::string& key) const = 0;

    const std::string_view RootTag;
    const std::string_view KeyAttribute;
    /// An entry that the engine has already is dropped from the template, which uses the engine's instead.
    const bool AllowSharing;

protected:
    void RequireAbsent(IEngine& engine, const std::string& key) const;
};

/// Whether what a template brings is marked as external, so that the authoring tool does not save it.
bool KeepsExternal(const IEngine& engine, const TemplateSettings& settings);

} // namespace Zemra::Zarar::Core::Templates
