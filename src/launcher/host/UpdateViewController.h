#pragma once

#include "platform/scene/Component.h"

namespace Kelvo {
class UIButton;
}

namespace Quintor::Portix::Menu::Scripts {

/// The host application's plug-in that takes the headset out of VR mode, so that the store page can open. It
/// answers through `UpdateViewController.VrTransitionCompleted`.
class IVrTransitionPlugin {
public:
    virtual ~IVrTransitionPlugin() = default;

    /// Runs the action on the host's interface thread.
    virtual void RunOnUiThread(std::function<void()> action) = 0;
    virtual void ExitFromVrUpdate() = 0;

    /// The plug-in of the host; none on builds without one.
    static Ptr<IVrTransitionPlugin> GetDefault();
    static void SetDefault(Ptr<IVrTransitionPlugin> plugin);
};

/// The update screen's button: it leaves VR mode through the host's plug-in, then the store page opens.
class UpdateCanvasVrTransitionHandler : public Kelvo::Component {
    OBJECT(UpdateCanvasVrTransitionHandler, Kelvo::Component)

public:
    /// The store page.
    std::string url;

    void OnGoToThePlayStore();
    void RunFromUIThread();
};

/// Asks at start whether a newer version of the application is published, and either shows the update screen or
/// lets the launcher go on.
class UpdateViewController : public Kelvo::Component {
    OBJECT(UpdateViewController, Kelvo::Component)

public:
    static constexpr std::string_view VersionNodeKey = "StringVersion";
    static constexpr std::string_view TransitionSucceeded = "RESULT_OK";

    Weak<Kelvo::GameObject> drone;
    Weak<Kelvo::GameObject> clickableSphere;
    Weak<Kelvo::GameObject> updateCanvas;
    Weak<Kelvo::UIButton> updateButton;
    Weak<UpdateCanvasVrTransitionHandler> transitionHandler;
    /// Settings of the build: the version document, and the application's page in the device's store.
    std::string APP_VERSION_URL;
    std::string APPLICATION_URL;

    Routine CheckLatestVersion(std::string uri, std::string nodeKey);
    /// Called by name by the host's plug-in once it has left VR mode.
    void VrTransitionCompleted(const std::string& message);
    Routine FakeApiCall();

    /// The first non-empty version under the nodes "/Version/Latest" of the document; empty without one.
    static std::string ReadLatestVersion(std::string_view document, std::string_view nodeKey);

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    void GoOnWithLauncher();
    bool IsNewer(const std::string& latest) const;
};

} // namespace Quintor::Portix::Menu::Scripts
