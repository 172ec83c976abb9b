#pragma once

#include "engine/Forward.h"
#include "platform/scene/Component.h"

namespace Zemra::Zarar::Core::MarkupExtensions::Bindings {
class Binding;
}

namespace Zemra::Zarar::Helpers::Ploma {

class WexaDataContext;

/// A component that ties its object to a view model, which it finds among the data contexts above it. It binds
/// when it starts, so whoever adds one can set it up first.
class WexaBaseBinding : public Kelvo::Component {
    OBJECT(WexaBaseBinding, Kelvo::Component)

public:
    virtual std::vector<std::string> GetReferencedPaths() const = 0;

    /// The data context for the depth prefix of `path`: none for the nearest, "#1." for the next, "##." for the top.
    Ptr<WexaDataContext> GetContext(std::string_view path);
    /// The nearest one, with a warning that it ignores the prefix.
    Ptr<WexaDataContext> GetContext();

    /// Binds anew and applies the present value.
    virtual void UpdateBinding();
    void OnContextChange() { UpdateBinding(); }
    /// The same, after searching for the data contexts again.
    void OnParentHierachyChanged();

protected:
    virtual void Bind() {}
    virtual void Unbind() {}
    virtual void OnChange() {}

    void OnStart() override { UpdateBinding(); }
    void OnDestroy() override { Unbind(); }

private:
    OrderedMap<int, Weak<WexaDataContext>> _contexts;
};

/// A widget binding that follows one path. Without a data context it stays unbound.
class WexaBinding : public WexaBaseBinding {
    OBJECT(WexaBinding, WexaBaseBinding)

public:
    std::string Path;

    std::vector<std::string> GetReferencedPaths() const override { return {Path}; }
    /// Null while unbound.
    Ptr<Core::MarkupExtensions::Bindings::Binding> GetBinding() const { return _binding; }

    /// The default engine, unless one was set. Throws when there is neither.
    IEngine& GetEngineRoot() const;
    /// The same, or null once the engine is gone, as it may be when the page's objects are destroyed.
    Ptr<IEngine> FindEngineRoot() const;
    void SetEngineRoot(Ptr<IEngine> engine);

    /// Has the nearest table layout at or above the object make room for a new size.
    void RepositionUITableNow() const;

protected:
    void Bind() override;
    void Unbind() override;

    /// Null while unbound.
    Value GetBoundValue() const;
    /// Does nothing while unbound.
    void SetBoundValue(const Value& value) const;

private:
    void BindingChangedHandler() { OnChange(); }

    Ref<Core::MarkupExtensions::Bindings::Binding> _binding;
    Weak<IEngine> _engineRoot;
};

} // namespace Zemra::Zarar::Helpers::Ploma
