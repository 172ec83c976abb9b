/*
 * Answers the tool's searches over the running engine and shows scenes on request. The searches
 * collect objects from the id scope, a given collection, the parent chain or the current scene's
 * tree; those that accept filter text then narrow the result and cut it with Page, in that order,
 * so skip and take count matches. ShowScene is the one call that finishes later: a SceneShowing
 * object turns the scene's or the collection's events into a task, and the service keeps it until
 * it has an outcome.
 */
#include "authoring/remote/QueryCommunicationServices.h"

#include "authoring/remote/DependencyObjectEnumerableExtensions.h"
#include "core/scopes/HierarchicalDictionary.h"
#include "engine/IEngine.h"
#include "foundation/logging/DebugHelper.h"
#include "viewmodels/base/Fields.h"
#include "viewmodels/base/Scopeable.h"
#include "viewmodels/base/collections/Collection.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/scenes/Scene.h"
#include "viewmodels/scene/scenes/SceneCollection.h"
#include "viewmodels/scene/screens/GUIBase.h"
#include "viewmodels/scene/states/State.h"
#include "viewmodels/scene/states/StateCollections.h"
#include "viewmodels/scene/states/StateGroup.h"

namespace Zemra::Zarar::Builder::CommunicationServices {

using Extensions::DependencyObjectEnumerableExtensions::Filter;
using Helpers::Logging::DebugHelper::Log;

namespace {

// The engine is held weakly by its users, so it is tested on each query and not once at the start.
Zarar::Interfaces::IEngine& RequireEngine(const Weak<Zarar::Interfaces::IEngine>& engine) {
    if (!engine) {
        throw InvalidOperationException("There is no engine to query");
    }
    return *engine;
}

// Treats a missing collection as an empty one, which lets the callers loop without a null test.
// The result is a separate list, so changing it leaves the collection as it was.
template <class T>
std::vector<Ptr<DependencyObject>> ItemsOf(Ptr<T> collection) {
    std::vector<Ptr<DependencyObject>> items;
    if (collection) {
        for (const Ptr<DependencyObject>& item : collection->GetBaseItems()) {
            items.push_back(item);
        }
    }
    return items;
}

// Wraps each pointer in a value, the form in which Filter takes its input.
std::vector<Kit::Value> AsValues(const std::vector<Ptr<DependencyObject>>& objects) {
    return {objects.begin(), objects.end()};
}

/// Waits for a plain scene to start showing, or for the scene collection to report that it showed; the
/// handlers go with the first outcome.
class SceneShowing : public Object {
    PLAIN_OBJECT(SceneShowing, Object)

public:
    void Init(ViewModels::Scene& scene) {
        _scene = &scene;
        // Compares the exact type, so a class derived from Scene is not plain and waits for the
        // collection's report instead.
        _isPlainScene = &scene.RuntimeType() == &TypeOf<ViewModels::Scene>();
        if (_isPlainScene) {
            scene.OnSceneStartsShowing += {this, &SceneShowing::OnStartsShowing};
            scene.OnSceneStartsShowingFail += {this, &SceneShowing::OnStartsShowingFail};
        }
    }

    Task<> GetTask() const { return _source.GetTask(); }
    bool IsPlainScene() const { return _isPlainScene; }

    // For a plain scene this report is ignored, because its own event decides. Failures are
    // accepted from either source.
    void OnShown(Ptr<ViewModels::Scene> /*scene*/) {
        if (!_isPlainScene) {
            Succeed();
        }
    }
    void OnFailed(Ptr<ViewModels::Scene> /*scene*/, std::exception_ptr failure) { Fail(std::move(failure)); }
    void OnStartsShowing(ViewModels::Scene& /*scene*/) { Succeed(); }
    void OnStartsShowingFail(ViewModels::Scene& /*scene*/, std::exception_ptr failure) { Fail(std::move(failure)); }

    // Succeed and Fail both start with the completion test, so the first outcome wins and later
    // events do nothing. Without it the task could be completed twice.
    void Succeed() {
        if (_source.GetTask().IsCompleted()) {
            return;
        }
        Log(LogCategory::General, "ShowScene.complete");
        // A strong reference keeps the scene alive through the steps below; it is null if the
        // scene has gone meanwhile.
        const Ref<ViewModels::Scene> scene = _scene;
        Unsubscribe();
        if (scene) {
            scene->FocusDefaultElementAfterSceneLoad();
        }
        // Set last, so that whoever waits continues after the handlers are removed and the focus
        // is placed.
        _source.SetResult();
    }

    void Fail(std::exception_ptr failure) {
        if (_source.GetTask().IsCompleted()) {
            return;
        }
        Unsubscribe();
        // An event may arrive without an exception; a general one takes its place, so the task
        // fails with something that can be rethrown.
        _source.SetException(failure ? failure
                                     : std::make_exception_ptr(InvalidOperationException("ShowScene failed")));
    }

private:
    // Mirrors Init: handlers were added for a plain scene alone, and a scene that no longer exists
    // has nothing to detach from.
    void Unsubscribe() {
        if (const Ptr<ViewModels::Scene> scene = _scene; scene && _isPlainScene) {
            scene->OnSceneStartsShowing -= {this, &SceneShowing::OnStartsShowing};
            scene->OnSceneStartsShowingFail -= {this, &SceneShowing::OnStartsShowingFail};
        }
    }

    // Weak, so that waiting for a scene does not keep it alive.
    Weak<ViewModels::Scene> _scene;
    bool _isPlainScene = false;
    TaskSource<> _source;
};

} // namespace

// A skip or take of zero or less means no skipping and no limit. With 10 results, skip 8 and take
// 5, the first 8 are erased and the remaining 2 are returned, as 2 is not more than 5.
std::vector<Ptr<DependencyObject>> Page(std::vector<Ptr<DependencyObject>> results, int skip, int take) {
    if (skip > 0) {
        // The minimum keeps the end of the range inside the vector: skip 12 of 10 results erases
        // 10 and leaves an empty page.
        results.erase(results.begin(), results.begin() + std::min<size_t>(static_cast<size_t>(skip), results.size()));
    }
    if (take > 0 && results.size() > static_cast<size_t>(take)) {
        results.resize(static_cast<size_t>(take));
    }
    return results;
}

void SceneCommunicationService::Init(Ptr<Zarar::Interfaces::IEngine> engine) {
    _engine = engine;
}

// Returns the task of a SceneShowing, which may already be completed when the call returns.
Task<> SceneCommunicationService::ShowScene(Ptr<ViewModels::Scene> scene) {
    ViewModels::Scene& target = Require(scene, "scene");
    const Ptr<ViewModels::Collections::SceneCollection> scenes = RequireEngine(_engine).GetScenes();
    // Created before the scene is asked to show, so that its handlers are in place when the events
    // are raised.
    const Ref<SceneShowing> showing = Make<SceneShowing>(target);
    // The collection raises nothing for the scene that already shows, so that call is answered at once.
    if (scenes && scenes->GetCurrentScene() == scene) {
        // Takes the same path as a real showing, so the default element is focused here too.
        showing->Succeed();
        return showing->GetTask();
    }
    Require(scenes, "scenes").ShowScene(scene, {showing, &SceneShowing::OnShown}, {showing, &SceneShowing::OnFailed});
    // Waits that ended since the last call are dropped here rather than in their own handlers, so
    // an entry may stay in the list for a while after its outcome.
    std::erase_if(_showings, [](const Ref<Object>& waiting) {
        return CastOrThrow<SceneShowing>(waiting).GetTask().IsCompleted();
    });
    // The showing may have finished inside the call above; one still open is stored, which keeps
    // it alive until its events come.
    if (!showing->GetTask().IsCompleted()) {
        _showings.emplace_back(showing);
    }
    return showing->GetTask();
}

void SceneCommunicationService::ReleaseReferences() {
    _showings.clear();
    Super::ReleaseReferences();
}

// Flattens the groups into one list: all states of the first group, then those of the second, and
// so on. No element gives an empty list.
std::vector<Ptr<DependencyObject>> ScopeCommunicationService::GetStates(Ptr<ViewModels::Element> element) {
    std::vector<Ptr<DependencyObject>> states;
    if (!element) {
        return states;
    }
    for (const Ptr<DependencyObject>& group : ItemsOf(element->GetStateGroups())) {
        for (const Ptr<DependencyObject>& state : ItemsOf(CastOrThrow<ViewModels::StateGroup>(group).GetStates())) {
            states.push_back(state);
        }
    }
    return states;
}

std::vector<Ptr<DependencyObject>> ScopeCommunicationService::GetParameters(Ptr<ViewModels::Element> element) {
    return element ? ItemsOf(element->GetParameters()) : std::vector<Ptr<DependencyObject>>();
}

// The scopeable's fields can be of several kinds; those that are LocalField are kept, in their
// order.
std::vector<Ptr<DependencyObject>> ScopeCommunicationService::GetLocalFields(Ptr<ViewModels::Scopeable> scopeable) {
    std::vector<Ptr<DependencyObject>> fields;
    if (!scopeable) {
        return fields;
    }
    for (const Ptr<DependencyObject>& field : ItemsOf(scopeable->GetFields())) {
        if (Is<ViewModels::LocalField>(field)) {
            fields.push_back(field);
        }
    }
    return fields;
}

// Lists the ancestors from the outermost to the direct parent. The object itself is left out, and
// so is the engine, where the climb ends. Something that is not a view model has no parents here.
std::vector<Ptr<DependencyObject>> HierarchyCommunicationService::GetParents(Ptr<DependencyObject> viewModel) {
    std::vector<Ptr<DependencyObject>> parents;
    const Ptr<IViewModel> start = Cast<IViewModel>(viewModel);
    if (!start) {
        return parents;
    }
    for (Ptr<IViewModel> parent = start->GetParent(); parent && !Is<Zarar::Interfaces::IEngine>(parent);
         parent = parent->GetParent()) {
        parents.push_back(&parent->AsDependencyObject());
    }
    // The climb collects from the inside out, so the list is turned round.
    std::reverse(parents.begin(), parents.end());
    return parents;
}

// Unlike GetParents, the widget itself is included as the last entry, and the climb ends at the
// first parent that is not a GUI widget. For a button in a group in a panel the result is panel,
// group, button.
std::vector<Ptr<DependencyObject>> HierarchyCommunicationService::GetGUIParents(Ptr<DependencyObject> viewModel) {
    std::vector<Ptr<DependencyObject>> parents;
    for (Ptr<ViewModels::GUIBase> widget = Cast<ViewModels::GUIBase>(viewModel); widget;
         widget = Cast<ViewModels::GUIBase>(widget->GetParent())) {
        parents.push_back(widget);
    }
    std::reverse(parents.begin(), parents.end());
    return parents;
}

// Takes the id scope from the engine once; the engine must therefore exist and have its scope by
// the time this runs.
void LookupCommunicationService::Init(Ptr<Zarar::Interfaces::IEngine> engine) {
    _lookup = RequireEngine(engine).GetLookup();
}

// Tested on every use, because Init accepts an engine whose scope is null.
Zarar::Core::HierarchicalDictionary& LookupCommunicationService::GetLookup() const {
    if (!_lookup) {
        throw InvalidOperationException("The engine has no id scope");
    }
    return *_lookup;
}

Ptr<DependencyObject> LookupCommunicationService::GetOne(std::string id) {
    return GetLookup().Find(id);
}

std::vector<Ptr<DependencyObject>> LookupCommunicationService::Get(std::vector<std::string> properties,
                                                                   std::optional<std::string> filter, int skip,
                                                                   int take) {
    return Page(Filter(AsValues(GetLookup().GetValues()), &TypeOf<DependencyObject>(), std::move(properties),
                       std::move(filter), false)
                    .ToVector(),
                skip, take);
}

// Uses the same input and filter arguments as Get but no page, so it gives the number of matches
// across all pages.
int LookupCommunicationService::GetCount(std::vector<std::string> properties, std::optional<std::string> filter) {
    return Filter(AsValues(GetLookup().GetValues()), &TypeOf<DependencyObject>(), std::move(properties),
                  std::move(filter), false)
        .Count();
}

// Without filter text the collection's items go straight to paging, and itemType, properties and
// keyWordMode play no part.
std::vector<Ptr<DependencyObject>> FiltrationCommunicationService::Filter(const Type& itemType,
                                                                          Ptr<DependencyObject> collection,
                                                                          std::vector<std::string> properties,
                                                                          std::optional<std::string> filter,
                                                                          bool keyWordMode, int skip, int take) {
    const Tirnel::CollectionBase& items = CastOrThrow<Tirnel::CollectionBase>(Require(collection, "collection"));
    std::vector<Ptr<DependencyObject>> results = items.GetBaseItems();
    if (filter && !filter->empty()) {
        // The qualified name is needed: inside this class a plain Filter would find the member
        // function and not the extension.
        results = Extensions::DependencyObjectEnumerableExtensions::Filter(AsValues(results), &itemType,
                                                                           std::move(properties), filter, keyWordMode)
                      .ToVector();
    }
    return Page(std::move(results), skip, take);
}

int FiltrationCommunicationService::GetCount(const Type& itemType, Ptr<DependencyObject> collection,
                                             std::vector<std::string> properties, std::optional<std::string> filter,
                                             bool keyWordMode) {
    // Zero for skip and take switches paging off, so the size is that of the complete result.
    return static_cast<int>(
        Filter(itemType, collection, std::move(properties), std::move(filter), keyWordMode, 0, 0).size());
}

void EngineVisitorCommunicationService::Init(Ptr<Zarar::Interfaces::IEngine> engine) {
    _engine = engine;
}

// Walks the tree depth first with an explicit stack instead of recursion. The scene comes first,
// and each view model stands before its own children.
std::vector<Ptr<DependencyObject>> EngineVisitorCommunicationService::GetSceneViewModels(ViewModels::Scene& scene) {
    std::vector<Ptr<DependencyObject>> found;
    std::unordered_set<const Object*> visited;
    std::vector<Ptr<DependencyObject>> pending{&scene};
    // Only what a view model owns is walked: a child names it as its parent, so references are left out.
    while (!pending.empty()) {
        const Ptr<DependencyObject> node = pending.back();
        pending.pop_back();
        // An object reachable through two properties is reported once, and a cycle cannot keep the
        // loop running.
        if (!visited.insert(node.Get()).second) {
            continue;
        }
        found.push_back(node);
        std::vector<Ptr<DependencyObject>> children;
        // A single held object counts as a child if it is a view model, is not a collection and
        // has the node as its parent. An object that merely points elsewhere fails the parent
        // test.
        const auto isOwnedBy = [&](const Ptr<Object>& child, const Ptr<DependencyObject>& owner) {
            const Ptr<IViewModel> viewModel = Cast<IViewModel>(child);
            return viewModel && !Is<Tirnel::CollectionBase>(child) && viewModel->GetParent() &&
                   &viewModel->GetParent()->AsDependencyObject() == owner.Get();
        };
        for (const DependencyProperty* property : node->GetDependencyProperties()) {
            // Properties that cannot hold objects, and those declared as references, are passed
            // over before their value is read.
            if (!property || !property->HoldsDependencyObjects() || property->IsReference()) {
                continue;
            }
            const Kit::Value value = node->GetValueAnyType(*property);
            const Ptr<Object> held = value.IsNull() ? nullptr : value.As<Ptr<Object>>();
            if (const Ptr<Tirnel::CollectionBase> collection = Cast<Tirnel::CollectionBase>(held)) {
                const Ptr<IViewModel> collectionParent = collection->GetParent();
                // For a collection the ownership test is made on the collection itself. One that
                // belongs to another object is skipped whole; the items of an owned one are taken
                // without testing their parents.
                if (!collectionParent || &collectionParent->AsDependencyObject() != node.Get()) {
                    continue;
                }
                for (const Ptr<DependencyObject>& item : collection->GetBaseItems()) {
                    if (Is<IViewModel>(item)) {
                        children.push_back(item);
                    }
                }
            } else if (isOwnedBy(held, node)) {
                children.push_back(Cast<DependencyObject>(held));
            }
        }
        // Pushed in reverse because the stack is read from its end: children A and B go in as B,
        // A, so A and everything below it is visited before B.
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    return found;
}

// Collects the tree afresh on each call, so the answer follows the scene that is current now. With
// no scene showing the result is empty.
std::vector<Ptr<DependencyObject>> EngineVisitorCommunicationService::Get(std::vector<std::string> properties,
                                                                          std::optional<std::string> filter, int skip,
                                                                          int take) {
    const Ptr<ViewModels::Collections::SceneCollection> scenes = RequireEngine(_engine).GetScenes();
    const Ptr<ViewModels::Scene> scene = scenes ? scenes->GetCurrentScene() : nullptr;
    std::vector<Ptr<DependencyObject>> viewModels =
        scene ? GetSceneViewModels(*scene) : std::vector<Ptr<DependencyObject>>();
    return Page(Extensions::DependencyObjectEnumerableExtensions::Filter(
                    AsValues(viewModels), &TypeOf<IViewModel>(), std::move(properties), std::move(filter), false)
                    .ToVector(),
                skip, take);
}

// Goes through Get with paging off, so it costs as much as fetching the full result.
int EngineVisitorCommunicationService::GetCount(std::vector<std::string> properties,
                                                std::optional<std::string> filter) {
    return static_cast<int>(Get(std::move(properties), std::move(filter), 0, 0).size());
}

} // namespace Zemra::Zarar::Builder::CommunicationServices
