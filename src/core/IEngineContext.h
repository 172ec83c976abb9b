#pragma once

#include "kit/Kit.h"

namespace Kit {
class Culture;
}

namespace Zemra::Zarar::Core {

namespace MarkupExtensions {
class IMarkupExtensionFactory;
}

/// What properties and expressions need of the engine root. The implementing object is also the
/// source of "{Binding ElementId=Engine}".
class IEngineContext {
public:
    virtual ~IEngineContext() = default;

    virtual Ptr<MarkupExtensions::IMarkupExtensionFactory> GetMarkupExtensionFactory() const = 0;

    /// For each view-model class, the model class that it was first attached to.
    virtual OrderedMap<const Type*, const Type*>& GetAttachedModelTypes() = 0;

    /// The culture of the run's setup, in which expressions format numbers.
    virtual const Culture& GetCulture() const = 0;

    /// Passes a text through the engine's text preparer.
    virtual std::string PrepareTextForDisplay(const std::string& text) const = 0;

    /// Where a model was read from, for a message to the author: "Engine_Lab.xml, line 12", or "" where that is
    /// unknown.
    virtual std::string PlaceOfModel(const Object& /*model*/) const { return {}; }
};

} // namespace Zemra::Zarar::Core
