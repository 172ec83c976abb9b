#pragma once

#include "authoring/protocol/RemoteServiceTable.h"
#include "core/properties/DependencyObject.h"
#include "engine/Forward.h"

namespace Zemra::Zarar::ViewModels {
class Element;
class Scene;
class Scopeable;
} // namespace Zemra::Zarar::ViewModels

namespace Zemra::Zarar::Builder::CommunicationServices {

/// "Scene": shows a scene and answers once it shows.
class SceneCommunicationService : public Object, public virtual Interfaces::ICommunicationService {
    PLAIN_OBJECT(SceneCommunicationService, Object)

public:
    void Init(Ptr<Zarar::Interfaces::IEngine> engine);

    Task<> ShowScene(Ptr<ViewModels::Scene> scene);

    void ReleaseReferences() override;

private:
    Weak<Zarar::Interfaces::IEngine> _engine;
    /// The scenes asked for that have not shown yet.
    std::vector<Ref<Object>> _showings;
};

/// "Scope": what an element's scope offers to expressions.
class ScopeCommunicationService : public Object, public virtual Interfaces::ICommunicationService {
    PLAIN_OBJECT(ScopeCommunicationService, Object)

public:
    void Init() {}

    std::vector<Ptr<DependencyObject>> GetStates(Ptr<ViewModels::Element> element);
    std::vector<Ptr<DependencyObject>> GetParameters(Ptr<ViewModels::Element> element);
    std::vector<Ptr<DependencyObject>> GetLocalFields(Ptr<ViewModels::Scopeable> scopeable);
};

/// "Hierarchy": the ancestors of a view model, for the tool's breadcrumbs.
class HierarchyCommunicationService : public Object, public virtual Interfaces::ICommunicationService {
    PLAIN_OBJECT(HierarchyCommunicationService, Object)

public:
    void Init() {}

    std::vector<Ptr<DependencyObject>> GetParents(Ptr<DependencyObject> viewModel);
    std::vector<Ptr<DependencyObject>> GetGUIParents(Ptr<DependencyObject> viewModel);
};

/// "Lookup": objects of the engine's id scope, by id or by text.
class LookupCommunicationService : public Object, public virtual Interfaces::ICommunicationService {
    PLAIN_OBJECT(LookupCommunicationService, Object)

public:
    void Init(Ptr<Zarar::Interfaces::IEngine> engine);

    Ptr<DependencyObject> GetOne(std::string id);
    std::vector<Ptr<DependencyObject>> Get(std::vector<std::string> properties, std::optional<std::string> filter,
                                           int skip, int take);
    int GetCount(std::vector<std::string> properties, std::optional<std::string> filter);

private:
    Zarar::Core::HierarchicalDictionary& GetLookup() const;

    Weak<Zarar::Core::HierarchicalDictionary> _lookup;
};

/// "Filtration": searches and pages the items of one collection.
class FiltrationCommunicationService : public Object, public virtual Interfaces::ICommunicationService {
    PLAIN_OBJECT(FiltrationCommunicationService, Object)

public:
    void Init() {}

    std::vector<Ptr<DependencyObject>> Filter(const Type& itemType, Ptr<DependencyObject> collection,
                                              std::vector<std::string> properties, std::optional<std::string> filter,
                                              bool keyWordMode, int skip, int take);
    int GetCount(const Type& itemType, Ptr<DependencyObject> collection, std::vector<std::string> properties,
                 std::optional<std::string> filter, bool keyWordMode);
};

/// "EngineVisitor": searches the view models of the current scene.
class EngineVisitorCommunicationService : public Object, public virtual Interfaces::ICommunicationService {
    PLAIN_OBJECT(EngineVisitorCommunicationService, Object)

public:
    void Init(Ptr<Zarar::Interfaces::IEngine> engine);

    std::vector<Ptr<DependencyObject>> Get(std::vector<std::string> properties, std::optional<std::string> filter,
                                           int skip, int take);
    int GetCount(std::vector<std::string> properties, std::optional<std::string> filter);

    /// The scene and, depth first, every view model it owns through its properties and collections, each
    /// before its children.
    static std::vector<Ptr<DependencyObject>> GetSceneViewModels(ViewModels::Scene& scene);

private:
    Weak<Zarar::Interfaces::IEngine> _engine;
};

/// Drops the first `skip` results when it is positive, then keeps at most `take` when that is positive.
std::vector<Ptr<DependencyObject>> Page(std::vector<Ptr<DependencyObject>> results, int skip, int take);

} // namespace Zemra::Zarar::Builder::CommunicationServices
