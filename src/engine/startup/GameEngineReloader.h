#pragma once

#include "platform/scene/Component.h"

namespace Zemra::Zarar {

/// Tears the running simulation down and returns to the launcher scene. The bootstrapper makes one on a fresh
/// object for each reload; it destroys every object that is not registered to survive, and then itself.
class GameEngineReloader : public Kelvo::Component {
    OBJECT(GameEngineReloader, Kelvo::Component)

public:
    static constexpr const char* LauncherSceneName = "PortixZurozu";

    /// The set of objects that survive a reload. An entry does not cover the object's children.
    static bool AddToDoNotDestroyList(Kelvo::GameObject& object);
    static void AddToDoNotDestroyList(const std::vector<Ptr<Kelvo::GameObject>>& objects);
    static bool RemoveFromDoNotDestroyList(Kelvo::GameObject& object);
    /// The scene that the next reload loads in place of the launcher's, once: a start that failed is begun again.
    static void SetNextScene(std::string sceneName);
    /// True from a reload's start until it has chosen the scene to load: a reload asked meanwhile is that one, and
    /// the scene set meanwhile is the one that it loads.
    static bool IsReloading();

    Routine Restart();
    /// Takes down every object that is not registered, and asks the engine to close.
    void DestroyCurrentEngine(bool destroyMaterials);

protected:
    void OnCreate() override;

private:
    /// Once the engine has closed: the settings it read, its download queue, its routines and bundles.
    void ReleaseWhatTheEngineUsed();
    /// Calls `action` on each object, depth first, that is neither this one's nor registered. Registered
    /// objects below one that goes are moved up first, so that they outlive it.
    void ForEachDoomedObject(const std::function<void(Kelvo::GameObject&)>& action) const;
};

} // namespace Zemra::Zarar
