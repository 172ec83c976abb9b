#pragma once

#include "launcher/api/ApiRecords.h"
#include "launcher/menu/CheckNewAssetsResult.h"
#include "launcher/menu/SimulationObject.h"
#include "platform/math/Vector.h"
#include "platform/scene/Component.h"

#include <optional>

namespace Kelvo {
class UIBasicSprite;
class UIButton;
class UILabel;
class UIScrollView;
class UITexture;
} // namespace Kelvo

namespace Quintor::Portix::Menu::Scripts {

/// The read-more popup of the description page: the title and both descriptions in a scroll view.
class DescPopUpController : public Kelvo::Component {
    OBJECT(DescPopUpController, Kelvo::Component)

public:
    Weak<Kelvo::UILabel> textArea;
    Weak<Kelvo::UIButton> backButton;
    Weak<Kelvo::GameObject> greyCanvas;
    Weak<Kelvo::UIScrollView> scrollRect;

    Event<> BackBtnClicked;

    void InitializeDescPopUp(const std::string& title, const std::string& shortdesc, const std::string& desc);
    void OnBackButtonClicked();
    bool IsOpen() const { return GetGameObject().IsActiveSelf(); }

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    float _lastScrollValue = 0;
    Kelvo::Vector2 _lastTouch;
    bool _isScrollAllowed = false;
};

/// The page of one catalogue simulation: title, description, screenshots and a main button that follows the
/// page's state, from retrieving data through download and update to start. It checks for new content when it
/// opens, keeps trying while the device is offline, and reports its buttons through events.
class DescWindowView : public Kelvo::Component {
    OBJECT(DescWindowView, Kelvo::Component)

public:
    NESTED_ENUM(DisplayState, Loading, Loaded, NotDownloaded, NeedUpdate, OtherDownloading, ThisDownloading,
                NotAvailable);

    static constexpr float RECONNECTICKMAX = 10;
    static constexpr float BUTTON_EMPTY_WIDTH = 250;
    static constexpr float CharacterWidth = 16.5f;
    static constexpr int ShortDescriptionLength = 250;

    using CheckFunction = std::function<Routine(bool increaseAttemptId)>;

    std::vector<Weak<Kelvo::UITexture>> pictures;
    Weak<Kelvo::UILabel> titleText;
    Weak<Kelvo::UILabel> mainTextArea;
    Weak<Kelvo::UIButton> mainButton;
    Weak<Kelvo::UIButton> secondaryButton;
    Weak<Kelvo::UIButton> backButton;
    Weak<Kelvo::UIButton> readMoreButton;
    Weak<Kelvo::UIButton> cancelButton;
    Weak<Kelvo::UILabel> mainBtnText;
    Weak<Kelvo::UILabel> secondaryBtnText;
    Weak<Kelvo::UIBasicSprite> progressBar;
    Weak<Kelvo::GameObject> downloadBar;
    Weak<DescPopUpController> descPopUp;

    Event<const std::string&, CheckFunction, CheckNewAssetsResult&> StartClicked;
    Event<const std::string&> ResumeClicked;
    Event<const std::string&> DownloadClicked;
    Event<const std::string&> CancelDownloadClicked;
    Event<> BackButtonClicked;
    Event<WarningType, const std::string&, bool> DownloadError;
    /// Declared for the scene; the page never raises them.
    Event<const std::string&> RestartClicked;
    Event<> ConnectionLost;

    void InitializeDescPage(DataAndAPI::Simulation& sim);
    void DeactivateDescPage();
    bool TryClosePopUp();
    void SetDescWindowEnabled(bool enable);
    Routine CheckNewAssets(bool increaseAttemptId);

    Ptr<DataAndAPI::Simulation> GetCurrentSimulation() const { return _currentSimulation; }
    void SetCurrentSimulation(Ptr<DataAndAPI::Simulation> simulation) { _currentSimulation = simulation; }
    Ptr<SimulationObject> GetCurrentSimulationObject() const { return _currentSimulationObject.Get(); }
    void SetCurrentSimulationObject(Ptr<SimulationObject> object) { _currentSimulationObject = object; }
    DisplayState GetDisplayState() const { return _state; }
    const CheckNewAssetsResult& GetCheckResult() const { return *_checkResult; }
    bool IsUsable() const { return _isActive; }

    /// The description as the page shows it: the short one, or the long one cut after a sentence.
    static std::string MakeShortDescription(const DataAndAPI::Simulation& sim);

protected:
    void OnUpdate() override;

private:
    void HookPageListeners();
    void HookSimulationObject();
    void UnhookSimulationObject();
    DisplayState DecideFirstState() const;
    DisplayState StateAfterUnfinishedDownload() const;
    void SetState(DisplayState state);
    void ApplyState();
    void SetMainLabel(std::string_view text);
    void ShowTexts();
    void ShowScreenshots();
    void RequestScreenshots();
    void OnNewAssetsChecked(bool newAssetsAvailable, bool isUpdate, const std::string& engineCode);
    /// Answers the check with the copy of the simulation that lies on this device, where there is one.
    bool OfferTheCopyOnThisDevice(std::string_view why);
    void OnDescriptionUpdated(const std::string& simulationName);
    void OnSavePointsUpdated(const std::string& simulationId);
    void OnOtherDownloadEnded(const std::string& simulationName);
    void OnPictureArrived(const std::string& simulationName, int index);
    void OnDownloadStarted(const std::string& name);
    void OnDownloadProgress(const std::string& name, float progress);
    void OnDownloadCompleted(const std::string& name);
    void OnDownloadCancelled(const std::string& name);
    void OnDownloadFailed(const std::string& name, const std::string& message);
    void OnStartButton();
    void OnResume();
    void OnDownload();
    void OnCancel();
    void OnReadMore();
    bool IsThisSimulation(const std::string& simulationName) const;
    void SetProgress(float value);

    Ref<DataAndAPI::Simulation> _currentSimulation;
    Weak<SimulationObject> _currentSimulationObject;
    Ref<CheckNewAssetsResult> _checkResult = Make<CheckNewAssetsResult>();
    DisplayState _state = DisplayState::Loading;
    /// The state that the buttons show, for this page's simulation; none before they show one.
    std::optional<DisplayState> _shownState;
    DisplayState _nextState = DisplayState::Loading;
    bool _areListenersHooked = false;
    bool _isActive = true;
    bool _isCheckOwed = false;
    /// The content check has answered, and the page waits for the save points before it offers START.
    bool _isAwaitingSavePoints = false;
    bool _isListeningToOtherDownload = false;
    float _secondsSinceLastCheck = 0;
};

} // namespace Quintor::Portix::Menu::Scripts
