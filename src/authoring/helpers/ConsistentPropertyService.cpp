/*
 * Holds a single-winner rule for two boolean properties: the default state of a state group and
 * the startup scene of the engine. Once Initialize has registered the handler, changes from the
 * global detector reach OnAnyPropertyChanged, which acts when one of the two turns true, clears
 * the objects that GetRivals returns and, for a state, also moves the group to it.
 * EnsureIsStartupSceneInitialized is the load-time counterpart and picks a scene when none is
 * marked. Small senders at the end pair a scene activity name with its arguments and pass both on
 * through one common function.
 */
#include "authoring/helpers/ConsistentPropertyService.h"

#include "authoring/helpers/GlobalChangeDetector.h"
#include "authoring/helpers/PostLoadProcessors.h"
#include "authoring/protocol/BuilderException.h"
#include "authoring/services/InputServices.h"
#include "engine/IEngine.h"
#include "viewmodels/scene/scenes/Scene.h"
#include "viewmodels/scene/scenes/SceneCollection.h"
#include "viewmodels/scene/states/State.h"
#include "viewmodels/scene/states/StateCollections.h"
#include "viewmodels/scene/states/StateGroup.h"

namespace Zemra::Zarar::Builder::Services {

namespace Detectors = Helpers::GlobalChangeDetectors;

void ConsistentPropertyService::Describe(TypeBuilder<ConsistentPropertyService>&) {}

void ConsistentPropertyService::Init(Interfaces::IBuilder& builder) {
    Super::Init(builder);
}

// The builder has settled the startup scene before any service starts, so the rule begins on a valid state.
void ConsistentPropertyService::Initialize() {
    // The flag is set after Add returns, so if Add throws, Destroy does not try to remove a
    // handler that was never registered, which the detector answers with an exception.
    Detectors::GlobalChangeDetector::AnyPropertyChanges().Add({this, &ConsistentPropertyService::OnAnyPropertyChanged});
    _isRegistered = true;
}

void ConsistentPropertyService::EnsureIsStartupSceneInitialized(Zarar::Interfaces::IEngine& engine) {
    Helpers::PostLoadProcessors::EnsureIsStartupSceneInitialized(engine);
}

void ConsistentPropertyService::Destroy() {
    // The exchange clears the flag before the removal, so a second Destroy, or one without
    // Initialize, does nothing. The handler is built again from the same owner and method, and the
    // detector finds the registered one by equality.
    if (std::exchange(_isRegistered, false)) {
        Detectors::GlobalChangeDetector::AnyPropertyChanges().Remove(
            {this, &ConsistentPropertyService::OnAnyPropertyChanged});
    }
}

std::vector<Ref<DependencyObject>> ConsistentPropertyService::GetRivals(DependencyObject& object,
                                                                        const DependencyProperty& property) {
    std::vector<Ref<DependencyObject>> rivals;
    // Properties are told apart by address. The object is cast after its property has matched, so
    // any other property yields an empty list whatever the type of the object.
    if (&property == &ViewModels::State::IsDefaultProperty) {
        auto& state = CastOrThrow<ViewModels::State>(object);
        const Ptr<ViewModels::StateGroup> group = state.GetParent<ViewModels::StateGroup>();
        // A state outside a group, or in a group without a state list, has no rivals.
        if (const auto states = group ? group->GetStates() : nullptr) {
            for (const Ptr<ViewModels::State>& other : *states) {
                if (other != &state) {
                    rivals.emplace_back(other.Get());
                }
            }
        }
    } else if (&property == &ViewModels::Scene::IsStartupSceneProperty) {
        auto& scene = CastOrThrow<ViewModels::Scene>(object);
        // A scene that the engine does not hold, a deleted one for instance, has none.
        if (const Ptr<Zarar::Interfaces::IEngine> engine = Cast<Zarar::Interfaces::IEngine>(scene.GetParent())) {
            for (const Ptr<ViewModels::Scene>& other : *engine->GetScenes()) {
                if (other != &scene) {
                    rivals.emplace_back(other.Get());
                }
            }
        }
    }
    return rivals;
}

// Clearing the others re-enters here, and stops at once for each of them.
void ConsistentPropertyService::OnAnyPropertyChanged(DependencyObject& sender,
                                                     const DependencyPropertyChangedEventArgs& change) {
    if (&change.Property == &ViewModels::State::IsDefaultProperty) {
        auto& state = CastOrThrow<ViewModels::State>(sender);
        // Turning false needs no action, so a group may be left with no default state at all.
        if (!state.IsDefault()) {
            return;
        }
        const Ptr<ViewModels::StateGroup> group = state.GetParent<ViewModels::StateGroup>();
        if (!group || !group->GetStates()) {
            return;
        }
        // GetRivals builds its own list of references, so the setters and the handlers they
        // trigger do not run inside an iteration of the live collection. With states A, B and C
        // and A as the default, setting C gives the rivals A and B; both are set to false and C
        // stays true.
        for (const Ref<DependencyObject>& other : GetRivals(state, change.Property)) {
            static_cast<ViewModels::State&>(*other).SetIsDefault(false);
        }
        // Comes after the clearing, so the group switches once the former default has given up the
        // flag.
        group->GotoState(&state);
    } else if (&change.Property == &ViewModels::Scene::IsStartupSceneProperty) {
        auto& scene = CastOrThrow<ViewModels::Scene>(sender);
        if (!scene.IsStartupScene()) {
            return;
        }
        // The scene's parent must be the engine: one that the engine does not hold, a deleted one for instance,
        // fails here and clears no scene of the engine.
        CastOrThrow<Zarar::Interfaces::IEngine>(scene.GetParent());
        for (const Ref<DependencyObject>& other : GetRivals(scene, change.Property)) {
            static_cast<ViewModels::Scene&>(*other).SetIsStartupScene(false);
        }
    }
}

} // namespace Zemra::Zarar::Builder::Services

namespace Zemra::Zarar::Builder::Helpers {

namespace PostLoadProcessors {

// Leaves the document alone when exactly one scene is marked and throws when several are. With
// none marked it tries the current scene, then the current scene id, then the first scene. For
// scenes a and b with no current scene, the id "b" picks b and an empty id picks a.
void EnsureIsStartupSceneInitialized(Zarar::Interfaces::IEngine& engine) {
    const Ptr<ViewModels::Collections::SceneCollection> scenes = engine.GetScenes();
    if (!scenes) {
        return;
    }
    std::vector<Ptr<ViewModels::Scene>> marked;
    for (const Ptr<ViewModels::Scene>& scene : *scenes) {
        if (scene->IsStartupScene()) {
            marked.push_back(scene);
        }
    }
    if (marked.size() > 1) {
        throw InvalidOperationException("Sequence contains more than one matching element");
    }
    if (marked.size() == 1) {
        return;
    }
    Ptr<ViewModels::Scene> picked = scenes->GetCurrentScene();
    if (!picked) {
        const std::string id = scenes->GetCurrentSceneId();
        if (id.empty()) {
            // An engine without scenes is valid and stays without a startup scene; the test also
            // keeps GetItem(0) within range.
            if (scenes->GetCount() == 0) {
                return;
            }
            picked = scenes->GetItem(0);
        } else {
            // All matches are collected rather than the first one taken, so that a missing id and
            // a duplicate id each fail with their own message.
            std::vector<Ptr<ViewModels::Scene>> named;
            for (const Ptr<ViewModels::Scene>& scene : *scenes) {
                if (scene->GetId() == id) {
                    named.push_back(scene);
                }
            }
            if (named.empty()) {
                throw Core::Exceptions::BuilderException("Cannot initialize IsStartupScene. Scene [" + id +
                                                         "] was not found.");
            }
            if (named.size() > 1) {
                throw InvalidOperationException("Sequence contains more than one matching element");
            }
            picked = named.front();
        }
    }
    picked->SetIsStartupScene(true);
}

} // namespace PostLoadProcessors

namespace SceneActivityNotificationHelper {

// Common exit of the senders below. The activity type is a plain string, and the number and order
// of the parameters depend on it: "Select" carries one value, "StartMoving" none.
void SendNotification(const std::string& sceneActivityType, std::vector<Kit::Value> sceneActivityParams) {
    Services::SendSceneActivity(sceneActivityType, std::move(sceneActivityParams));
}

void SendSelectNotification(Ptr<Object> viewable) {
    SendNotification("Select", {Kit::Value(viewable)});
}

void SendFocusNotification(Ptr<Object> viewable) {
    SendNotification("Focus", {Kit::Value(viewable)});
}

void SendStartMovingNotification() {
    SendNotification("StartMoving", {});
}

void SendStartRotatingNotification() {
    SendNotification("StartRotating", {});
}

void SendDragNotification(Kit::Value delta) {
    SendNotification("Drag", {std::move(delta)});
}

void SendMoveNotification(Kit::Value movement) {
    SendNotification("Move", {std::move(movement)});
}

void SendRotateNotification(float rotation) {
    SendNotification("Rotate", {Kit::Value(rotation)});
}

void SendDeleteNotification() {
    SendNotification("Delete", {});
}

void SendErrorNotification(const std::string& message) {
    SendNotification("Error", {Kit::Value(message)});
}

} // namespace SceneActivityNotificationHelper

} // namespace Zemra::Zarar::Builder::Helpers
