/*
 * Runs the page of one simulation as a state machine, together with the popup that shows its full
 * description. InitializeDescPage moves the listeners to the new simulation's object, picks a
 * first state and starts CheckNewAssets, whose answer comes back through OnNewAssetsChecked.
 * Download events, save points and the end of another download change _state too, and ApplyState
 * turns that state into labels, visible buttons and click listeners. While another download runs,
 * the page's own outcome waits in _nextState. OnUpdate repeats a check that is still owed and ends
 * the wait for save points. Start, resume, download and cancel clicks leave the page as events
 * that carry the simulation's id.
 */
#include "launcher/menu/DescWindowView.h"

#include "content/portix/Context.h"
#include "engine/startup/Ministrapper.h"
#include "foundation/text/StringExtensions.h"
#include "launcher/api/APIHandler.h"
#include "launcher/api/DataController.h"
#include "launcher/menu/AsyncImageLoader.h"
#include "launcher/menu/PortixScene.h"
#include "launcher/menu/SimulationObject.h"
#include "platform/math/Mathf.h"
#include "platform/scene/Time.h"
#include "platform/system/Application.h"
#include "platform/widgets/controls/UIButton.h"
#include "platform/widgets/events/UICamera.h"
#include "platform/widgets/graphics/UIBasicSprite.h"
#include "platform/widgets/graphics/UILabel.h"
#include "platform/widgets/graphics/UITexture.h"
#include "platform/widgets/layout/UIScrollView.h"
#include "views/player/vr/VrInfo.h"

namespace Quintor::Portix::Menu::Scripts {
namespace {

namespace DebugHelper = Zemra::Zarar::Helpers::Logging::DebugHelper;
namespace StringExtensions = Zemra::Zarar::Helpers::Extensions::StringExtensions;
using DataAndAPI::APIHandler;
using DataAndAPI::DataController;
using StringExtensions::Localize;
using Zemra::Zarar::Helpers::Logging::LogCategory;

void LogPage(std::string_view message) {
    DebugHelper::Log(LogCategory::Platform, message);
}

// Switches the button's whole game object, so a hidden button is gone from the page, while
// SetInteractable leaves it in view. A button that is not set is skipped.
void ShowButton(const Weak<Kelvo::UIButton>& button, bool isShown) {
    if (button) {
        button->GetGameObject().SetActive(isShown);
    }
}

void SetInteractable(const Weak<Kelvo::UIButton>& button, bool isInteractable) {
    if (button) {
        button->SetInteractable(isInteractable);
    }
}

/// Whether the simulation's content could have a folder of its own on the device; its downloads write and delete
/// that folder whole, so a name that gives none is never checked.
bool NamesItsOwnFolder(const DataAndAPI::Simulation& simulation) {
    // The returned code is thrown away: the call is made for its check, which refuses a name by
    // throwing ArgumentException. Any other exception passes on to the caller.
    try {
        (void)Zemra::Zarar::Components::Portix::Context::CheckedSimulationCode(simulation.engine_xml);
        return true;
    } catch (const ArgumentException& failure) {
        // Callers get just false, so the log is where the reason for the refusal can be read.
        DebugHelper::LogWarning(LogCategory::Platform,
                                Format("{0} is not available: {1}", simulation.name, failure.what()));
        return false;
    }
}

} // namespace

// The compiler checks the member pointers in these lists but not the strings beside them, so a
// renamed field needs its string changed by hand.
void CheckNewAssetsResult::Describe(TypeBuilder<CheckNewAssetsResult>& type) {
    type.Field("IsCheckingAsset", &CheckNewAssetsResult::IsCheckingAsset)
        .Field("IsNewAssetsAvailable", &CheckNewAssetsResult::IsNewAssetsAvailable)
        .Field("IsDoneChecking", &CheckNewAssetsResult::IsDoneChecking);
}

void DescPopUpController::Describe(TypeBuilder<DescPopUpController>& type) {
    type.Field("textArea", &DescPopUpController::textArea)
        .Field("backButton", &DescPopUpController::backButton)
        .Field("greyCanvas", &DescPopUpController::greyCanvas)
        .Field("scrollRect", &DescPopUpController::scrollRect);
}

// Hooked here and not in InitializeDescPopUp, which runs at each opening and would add one more
// listener every time.
void DescPopUpController::OnCreate() {
    if (backButton) {
        backButton->Clicked += {*this, &DescPopUpController::OnBackButtonClicked};
    }
}

// Fills the popup before showing it, then refreshes the label and the scroll view once the game
// object is active. Calling it on an open popup replaces the text.
void DescPopUpController::InitializeDescPopUp(const std::string& title, const std::string& shortdesc,
                                              const std::string& desc) {
    if (textArea) {
        // The title is wrapped in [b] tags, which need markup switched on to show as bold.
        textArea->SetHasMarkup(true);
        // Each part is translated by itself before joining, since the joined text would be a
        // different lookup. Title A, short text B and description C give a bold A, B on the next
        // line, an empty line and then C.
        textArea->SetText("[b]" + Localize(title) + "[/b]\n" + Localize(shortdesc) + "\n\n" + Localize(desc));
    }
    GetGameObject().SetActive(true);
    if (greyCanvas) {
        greyCanvas->SetActive(true);
    }
    if (textArea) {
        textArea->SetEnabled(false);
        textArea->SetEnabled(true);
    }
    if (scrollRect) {
        scrollRect->SetEnabled(false);
        scrollRect->SetEnabled(true);
        // Comes after the new text is in place, so that the view does not stay where the previous
        // description was scrolled to.
        scrollRect->ResetPosition();
    }
}

// DescWindowView::TryClosePopUp calls this as well, so both ways of closing raise BackBtnClicked,
// on which the page shows its own back button again.
void DescPopUpController::OnBackButtonClicked() {
    GetGameObject().SetActive(false);
    if (greyCanvas) {
        greyCanvas->SetActive(false);
    }
    BackBtnClicked();
}

// Scrolls the text by the touch position of a Pico controller; on other devices, or while the
// controller is not ready, it does nothing. The text's own transform is moved, not the scroll
// view.
void DescPopUpController::OnUpdate() {
    namespace VrInfo = Zemra::Zarar::Helpers::OVR::VrInfo;
    if (!VrInfo::IsControllerReady() || !VrInfo::IsPico() || !textArea) {
        return;
    }
    float value = 0;
    const Kelvo::Vector2 touch = VrInfo::GetTouchPos();
    // The first frame of a touch just sets the reference point. Without it the first step would be
    // measured from where the previous touch ended.
    if (VrInfo::GetTouchDown()) {
        _lastTouch = touch;
    } else if (VrInfo::IsTouching()) {
        value = (touch.y - _lastTouch.y) * 3.7f;
    } else if (VrInfo::GetTouchUp()) {
        // Lifting the finger repeats the last step once, and the test below lets it through if it
        // was large enough. The next frame without a touch stores 0, which ends the movement.
        value = _lastScrollValue;
        _isScrollAllowed = false;
    }
    _lastScrollValue = value;
    // Small movements are held back until they add up. While scrolling is not allowed, _lastTouch
    // stays put: two moves of 0.05 give 0.185 and then 0.37, and the second passes 0.35.
    if (std::abs(value) >= 0.35f) {
        _isScrollAllowed = true;
    }
    if (!_isScrollAllowed || value == 0) {
        return;
    }
    Kelvo::Transform& text = textArea->GetTransform();
    // The step of 0.37 from a movement of 0.1 shifts the text by 0.37 * 150 = 55.5 units.
    text.SetLocalPosition(text.GetLocalPosition() + Kelvo::Vector3{0, value * 150, 0});
    // From here on each step is measured from the last one applied; keeping the old reference
    // would add the same distance again in each frame.
    _lastTouch = touch;
}

void DescWindowView::Describe(TypeBuilder<DescWindowView>& type) {
    type.Field("pictures", &DescWindowView::pictures)
        .Field("titleText", &DescWindowView::titleText)
        .Field("mainTextArea", &DescWindowView::mainTextArea)
        .Field("mainButton", &DescWindowView::mainButton)
        .Field("secondaryButton", &DescWindowView::secondaryButton)
        .Field("backButton", &DescWindowView::backButton)
        .Field("readMoreButton", &DescWindowView::readMoreButton)
        .Field("cancelButton", &DescWindowView::cancelButton)
        .Field("mainBtnText", &DescWindowView::mainBtnText)
        .Field("secondaryBtnText", &DescWindowView::secondaryBtnText)
        .Field("progressBar", &DescWindowView::progressBar)
        .Field("downloadBar", &DescWindowView::downloadBar)
        .Field("descPopUp", &DescWindowView::descPopUp);
}

// A short description from the catalogue wins. Otherwise the long one is cut to 250 UTF-16 units
// and then back to its last full stop, so the translation is looked up for the cut text, not for
// the whole description.
std::string DescWindowView::MakeShortDescription(const DataAndAPI::Simulation& sim) {
    if (!sim.short_description.empty()) {
        return Localize(sim.short_description);
    }
    std::string cut = Text::Utf16Truncate(sim.description, ShortDescriptionLength);
    // With the last full stop at index 180, the text keeps 181 characters, the stop included.
    // Without a full stop it stays cut at the length limit.
    if (const auto lastStop = cut.rfind('.'); lastStop != std::string::npos) {
        cut.resize(lastStop + 1);
    }
    return Localize(cut);
}

// These listeners belong to the page and not to one simulation, so they are added at the first
// opening and stay through all later ones. The handlers compare the name or id they get with the
// current simulation.
void DescWindowView::HookPageListeners() {
    if (std::exchange(_areListenersHooked, true)) {
        return;
    }
    AsyncImageLoader::Instance().SimulationPicDownloaded += {*this, &DescWindowView::OnPictureArrived};
    if (backButton) {
        backButton->Clicked += {*this, [this] { BackButtonClicked(); }};
    }
    if (readMoreButton) {
        readMoreButton->Clicked += {*this, &DescWindowView::OnReadMore};
    }
    DataController& store = DataController::Instance();
    store.SimulationDescriptionUpdated += {*this, &DescWindowView::OnDescriptionUpdated};
    store.SavePointsDataUpdated += {*this, &DescWindowView::OnSavePointsUpdated};
    if (descPopUp) {
        // OnReadMore hides the page's back button while the popup is open; this brings it back.
        descPopUp->BackBtnClicked += {*this, [this] { ShowButton(backButton, true); }};
    }
}

// Needs _currentSimulationObject to be set, as it is used without a test. UnhookSimulationObject
// has to remove the same five listeners.
void DescWindowView::HookSimulationObject() {
    SimulationObject& object = *_currentSimulationObject;
    object.OnDownloadProgress->Listeners += {*this, &DescWindowView::OnDownloadProgress};
    object.OnDownloadCompleted->Listeners += {*this, &DescWindowView::OnDownloadCompleted};
    object.OnDownloadError->Listeners += {*this, &DescWindowView::OnDownloadFailed};
    object.OnDownloadCancelled->Listeners += {*this, &DescWindowView::OnDownloadCancelled};
    object.DownloadStarted += {*this, &DescWindowView::OnDownloadStarted};
}

// Works on the object that _currentSimulationObject still refers to, so it has to run before that
// reference is replaced. Otherwise the former simulation's downloads would go on changing this
// page.
void DescWindowView::UnhookSimulationObject() {
    if (const Ptr<SimulationObject> object = _currentSimulationObject.Get()) {
        object->OnDownloadProgress->Listeners.RemoveAllOf(*this);
        object->OnDownloadCompleted->Listeners.RemoveAllOf(*this);
        object->OnDownloadError->Listeners.RemoveAllOf(*this);
        object->OnDownloadCancelled->Listeners.RemoveAllOf(*this);
        object->DownloadStarted.RemoveAllOf(*this);
    }
    // The flag tells whether ApplyState subscribed to the end of another download, and clearing it
    // lets the next page subscribe again.
    if (std::exchange(_isListeningToOtherDownload, false)) {
        DataController::Instance().OtherSimulationDownloadCanceledOrDownloaded -=
            {*this, &DescWindowView::OnOtherDownloadEnded};
    }
}

// Opens the page for a simulation, also when it already shows another one. The old object's
// listeners go before the new object is fetched, and the simulation is set before ApplyState and
// the Show methods, which read it.
void DescWindowView::InitializeDescPage(DataAndAPI::Simulation& sim) {
    HookPageListeners();
    LogPage("InitDescPage");
    UnhookSimulationObject();
    _currentSimulation = sim;
    // An empty value differs from every state, so the first ApplyState of this page counts as a
    // change and renews the aim of its buttons.
    _shownState.reset();
    _isAwaitingSavePoints = false;
    _currentSimulationObject = DataController::Instance().GetSimulationObject(sim.name);
    HookSimulationObject();
    LogPage("InitializeDescPage");
    // Sets _isActive for a page that opens on its own running download. The ThisDownloading branch
    // of ApplyState does not touch it, and OnCancel ignores clicks without it.
    SetDescWindowEnabled(true);
    _state = DecideFirstState();
    // Behind another download, the page goes on retrieving once that has ended, until its own check answers.
    _nextState = _state == DisplayState::OtherDownloading ? DisplayState::Loading : _state;
    ApplyState();
    ShowScreenshots();
    ShowTexts();
    GetGameObject().SetActive(true);
    if (_state == DisplayState::Loading || _state == DisplayState::OtherDownloading) {
        // Set before the check starts, so that one ending offline without an answer is tried again
        // from OnUpdate. A page that opens on its own download owes no check.
        _isCheckOwed = true;
        SetDescWindowEnabled(false);
        (void)StartRoutine(CheckNewAssets(false));
    }
    RequestScreenshots();
}

// No running download gives Loading, a download of this page's object ThisDownloading, and one of
// another object OtherDownloading.
DescWindowView::DisplayState DescWindowView::DecideFirstState() const {
    const Ptr<SimulationObject> downloading = DataController::Instance().SimObjectBeingDownloaded.Get();
    if (downloading && downloading == _currentSimulationObject.Get()) {
        return DisplayState::ThisDownloading;
    }
    return downloading ? DisplayState::OtherDownloading : DisplayState::Loading;
}

// Leaves the page hidden and deaf: the state's buttons and the simulation's object no longer reach
// it. The listeners from HookPageListeners stay for the next opening.
void DescWindowView::DeactivateDescPage() {
    for (const Weak<Kelvo::UIButton>& button : {mainButton, secondaryButton, cancelButton}) {
        if (button) {
            button->Clicked.Clear();
        }
    }
    UnhookSimulationObject();
    // A CheckNewAssets that is still waiting for the details request reads this flag when it
    // wakes, and ends if it is cleared.
    _checkResult->IsCheckingAsset = false;
    if (APIHandler::Instance().IsIssuingGetSimulationDetailRequest) {
        // While the details request is open, the check can still be in its waiting loop, so it is
        // stopped outright.
        StopAllRoutines();
    }
    GetGameObject().SetActive(false);
}

// Returns true when there was an open popup to close, which tells the caller that the page itself
// should stay.
bool DescWindowView::TryClosePopUp() {
    if (descPopUp && descPopUp->IsOpen()) {
        descPopUp->OnBackButtonClicked();
        return true;
    }
    return false;
}

// Keeps _isActive in step with the two action buttons. OnResume, OnDownload and OnCancel test that
// flag, so a click that still gets through while the page is disabled raises nothing.
void DescWindowView::SetDescWindowEnabled(bool enable) {
    LogPage(std::string("Setenabled ") + (enable ? "True" : "False"));
    _isActive = enable;
    SetInteractable(mainButton, enable);
    SetInteractable(secondaryButton, enable);
}

void DescWindowView::SetState(DisplayState state) {
    _state = state;
    ApplyState();
}

// Rebuilds the buttons from _state alone, so it can be called again in the same state, as
// OnSavePointsUpdated does. Everything that depends on the state is reset first and each case adds
// just what it needs.
void DescWindowView::ApplyState() {
    // The cases below add listeners with +=. Without clearing, a second pass would raise each
    // click twice, and DOWNLOAD would keep its handler after turning into START.
    for (const Weak<Kelvo::UIButton>& button : {mainButton, secondaryButton, cancelButton}) {
        if (button) {
            button->Clicked.Clear();
        }
    }
    ShowButton(cancelButton, false);
    SetInteractable(readMoreButton, _currentSimulation && !_currentSimulation->description.empty());
    if (downloadBar) {
        downloadBar->SetActive(false);
    }
    ShowButton(secondaryButton, false);
    switch (_state) {
    case DisplayState::Loading:
        SetDescWindowEnabled(false);
        SetMainLabel("RETRIEVING DATA...");
        break;
    case DisplayState::Loaded: {
        const Ptr<PortixScene> root = PortixScene::Instance();
        // The autosave on the device resumes also where the server's save points could not be had.
        const Ptr<SimulationObject> object = _currentSimulationObject.Get();
        // RESUME needs saving to be switched on in the scene, and then either an attempt with a
        // save point or an autosave on the device.
        if (root && root->IsSavingEnabled &&
            (_currentSimulation->GetLastAttemptWithSavePoint() || (object && object->HasAutosave()))) {
            ShowButton(secondaryButton, true);
            if (secondaryBtnText) {
                // The trailing space is part of the text handed to Localize.
                secondaryBtnText->SetText(Localize("RESUME "));
            }
            secondaryButton->Clicked += {*this, &DescWindowView::OnResume};
        }
        if (mainButton) {
            mainButton->Clicked += {*this, &DescWindowView::OnStartButton};
        }
        SetDescWindowEnabled(true);
        SetMainLabel("START");
        break;
    }
    case DisplayState::NotDownloaded:
    case DisplayState::NeedUpdate:
        if (mainButton) {
            mainButton->Clicked += {*this, &DescWindowView::OnDownload};
        }
        // Empties the bar, so that a new download does not begin with the fill of an earlier one.
        SetProgress(0);
        SetDescWindowEnabled(true);
        SetMainLabel(_state == DisplayState::NeedUpdate ? "UPDATE" : "DOWNLOAD");
        break;
    case DisplayState::OtherDownloading:
        SetDescWindowEnabled(false);
        // The state may be applied several times while the other download runs; the flag keeps the
        // page to one subscription.
        if (!std::exchange(_isListeningToOtherDownload, true)) {
            DataController::Instance().OtherSimulationDownloadCanceledOrDownloaded +=
                {*this, &DescWindowView::OnOtherDownloadEnded};
        }
        SetMainLabel("OTHER DOWNLOAD IN PROGRESS");
        break;
    case DisplayState::ThisDownloading:
        // Only the main button is switched off here. SetDescWindowEnabled(false) would also clear
        // _isActive, and OnCancel would then ignore the cancel button.
        SetInteractable(mainButton, false);
        ShowButton(cancelButton, true);
        if (cancelButton) {
            cancelButton->Clicked += {*this, &DescWindowView::OnCancel};
        }
        if (downloadBar) {
            downloadBar->SetActive(true);
        }
        SetMainLabel("DOWNLOADING");
        break;
    case DisplayState::NotAvailable:
        SetInteractable(mainButton, false);
        SetMainLabel("NOT AVAILABLE");
        break;
    }
    // The buttons mean something else where they stand: a learner still clicking at DOWNLOAD when it turns into
    // START would start the lab unasked.
    if (std::exchange(_shownState, _state) != _state) {
        for (const Weak<Kelvo::UIButton>& button : {mainButton, secondaryButton, cancelButton}) {
            if (button) {
                Kelvo::UICamera::RenewAim(button->GetGameObject());
            }
        }
    }
}

// Resizes the button to fit the translated text, whose length can differ from that of the English
// one.
void DescWindowView::SetMainLabel(std::string_view text) {
    const std::string translated = Localize(text);
    if (mainButton) {
        if (const Ptr<Kelvo::UIWidget> widget = mainButton->GetComponent<Kelvo::UIWidget>()) {
            const auto length = static_cast<float>(Text::Utf16Length(translated));
            // A label of 8 UTF-16 units, such as DOWNLOAD, gives 8 * 16.5 + 250 = 382.
            widget->SetWidth(Kelvo::Mathf::RoundToInt(length * CharacterWidth + BUTTON_EMPTY_WIDTH));
        }
    }
    if (mainBtnText) {
        mainBtnText->SetText(translated);
    }
}

void DescWindowView::SetProgress(float value) {
    if (progressBar) {
        progressBar->SetFillAmount(value);
    }
}

void DescWindowView::ShowTexts() {
    if (titleText) {
        // Upper case is applied after translation, since the lookup needs the name as the
        // catalogue writes it.
        titleText->SetText(Text::ToUpper(Localize(_currentSimulation->name)));
    }
    if (mainTextArea) {
        mainTextArea->SetText(MakeShortDescription(*_currentSimulation));
    }
}

// Shows the textures that the store already holds. RequestScreenshots asks for the others, and
// OnPictureArrived puts them in as they come.
void DescWindowView::ShowScreenshots() {
    const DataController& store = DataController::Instance();
    const auto* textures = store.SimulationToTextureDictionary.Find(_currentSimulation->name);
    for (std::size_t slot = 0; slot < pictures.size(); ++slot) {
        if (pictures[slot] && textures && slot < textures->size()) {
            pictures[slot]->SetMainTexture((*textures)[slot].Get());
        }
    }
}

// Asks for the pictures that the page has a slot for and the store does not hold yet, in one
// batch.
void DescWindowView::RequestScreenshots() {
    const std::vector<std::string>& urls = _currentSimulation->screenshots;
    // With fewer than two addresses nothing is requested.
    if (urls.size() < 2) {
        return;
    }
    const DataController& store = DataController::Instance();
    const auto* textures = store.SimulationToTextureDictionary.Find(_currentSimulation->name);
    std::vector<std::string> batch;
    for (std::size_t slot = 0; slot < pictures.size() && slot < urls.size(); ++slot) {
        // The default thumbnail stands for a picture not loaded yet, so it counts as missing. With
        // three slots, five addresses and a real texture in slot 0 alone, the addresses 1 and 2
        // are requested.
        const bool isMissing = !textures || slot >= textures->size() || !(*textures)[slot] ||
                               (*textures)[slot] == store.defaultThumbnailTexture;
        if (isMissing) {
            batch.push_back(urls[slot]);
        }
    }
    if (!batch.empty()) {
        AsyncImageLoader::Instance().DownloadBatch(std::move(batch));
    }
}

// The loader reports pictures of any simulation, so those of another one are dropped here.
void DescWindowView::OnPictureArrived(const std::string& simulationName, int index) {
    if (!_currentSimulation || simulationName != _currentSimulation->name) {
        return;
    }
    const auto* textures = DataController::Instance().SimulationToTextureDictionary.Find(simulationName);
    // A negative index turns into a huge unsigned number and fails the range tests below.
    const auto slot = static_cast<std::size_t>(index);
    if (textures && slot < textures->size() && slot < pictures.size() && pictures[slot]) {
        pictures[slot]->SetMainTexture((*textures)[slot].Get());
    }
}

// Finds out whether the content on the device is current. Offline, or after the details found no
// server, a complete copy on the device answers at once; otherwise the simulation's object is
// asked, and it replies through OnNewAssetsChecked or its download error event.
Routine DescWindowView::CheckNewAssets(bool increaseAttemptId) {
    // A check already under way will answer for this call too, so the owed one is dropped.
    if (_checkResult->IsCheckingAsset) {
        _isCheckOwed = false;
        co_return;
    }
    if (!Kelvo::Application::IsInternetReachable() || DataController::Instance().IsShowingTheLabsOfThisDevice()) {
        // A lab downloaded before plays from the device, as it does when its check cannot reach the server; one that
        // is not waits for the network. The catalogue of the labs of this computer is shown where the server could
        // not be reached, which its check would only find again.
        (void)OfferTheCopyOnThisDevice("Offline");
        co_return;
    }
    // Set before the wait, so that a second call made meanwhile returns at the test above instead
    // of sending another request.
    _checkResult->IsCheckingAsset = true;
    _checkResult->IsDoneChecking = false;
    while (APIHandler::Instance().IsIssuingGetSimulationDetailRequest) {
        co_yield NextFrame;
    }
    // DeactivateDescPage cleared the flag during the wait: the page is closed and needs no answer.
    if (!_checkResult->IsCheckingAsset) {
        co_return;
    }
    // Where the page's details found no server, the content is not asked for as well: behind a server that takes the
    // connection and answers nothing the learner would wait as long again, for a check that could at most find the
    // copy on this device, which plays as it does offline. A lab not downloaded here needs the server all the same.
    if (APIHandler::Instance().HasSimulationDetailsFoundNoServer &&
        OfferTheCopyOnThisDevice("No server answered the details")) {
        co_return;
    }
    const std::string settingsUrl = APIHandler::GetSettingsXmlUrl(*_currentSimulation);
    // Three cases make a simulation unavailable: no settings address, one that is not HTTP, or a
    // name that gives no folder for its content.
    if (settingsUrl.empty() || !StringExtensions::IsHTTP(settingsUrl) || !NamesItsOwnFolder(*_currentSimulation)) {
        _state = DisplayState::NotAvailable;
        _checkResult->IsCheckingAsset = false;
        ApplyState();
        co_return;
    }
    // No attempt id is passed when the caller wants a new attempt; otherwise the check refers to
    // the last one.
    const std::optional<int> attemptId = increaseAttemptId ? std::nullopt : _currentSimulation->GetLastAttemptId();
    // Marked as made before it is asked for: a check that the disk fails at once says so before the call returns,
    // and that owes a check again.
    _isCheckOwed = false;
    _secondsSinceLastCheck = 0;
    _currentSimulationObject->CheckNewAssets(
        settingsUrl, attemptId, DataController::Instance().AccessToken.access_token,
        [self = Weak<DescWindowView>(*this)](bool isNew, bool isUpdate, const std::string& code) {
            if (self) {
                self->OnNewAssetsChecked(isNew, isUpdate, code);
            }
        });
}

// Returns false and changes nothing when there is no complete copy or its name gives no folder;
// the caller then decides how to go on.
bool DescWindowView::OfferTheCopyOnThisDevice(std::string_view why) {
    if (!_currentSimulationObject || !_currentSimulationObject->HasCompleteDownload() ||
        !NamesItsOwnFolder(*_currentSimulation)) {
        return false;
    }
    _isCheckOwed = false;
    LogPage(Format("{0}: the copy on this device is played", why));
    // Reports nothing new and no update, as a check does for current content. The code is made the
    // same way as OnNewAssetsChecked makes its own, so the comparison there accepts it.
    OnNewAssetsChecked(false, false,
                       Text::ToLower(StringExtensions::GetSimulationCode(_currentSimulation->engine_xml)));
    return true;
}

// Turns the answer of a check into the next state, and shows it at once unless another download
// holds the page.
void DescWindowView::OnNewAssetsChecked(bool newAssetsAvailable, bool isUpdate, const std::string& engineCode) {
    LogPage("OnNewAssetsChecked");
    // An answer that comes after the page moved on to another simulation carries a different code
    // and is dropped.
    if (!_currentSimulation ||
        engineCode != Text::ToLower(StringExtensions::GetSimulationCode(_currentSimulation->engine_xml))) {
        return;
    }
    // What a link out of the data folder leads to is no download of this computer's, whatever the check found there.
    const Ptr<SimulationObject> object = _currentSimulationObject.Get();
    const bool isHere = !object || object->HasCompleteDownload();
    _checkResult->IsNewAssetsAvailable = newAssetsAvailable || !isHere;
    _nextState = _state;
    if (newAssetsAvailable || !isHere) {
        // New content is an UPDATE just where a complete copy lies on the device. With isUpdate
        // true but no such copy, the page offers DOWNLOAD.
        _nextState = isUpdate && isHere ? DisplayState::NeedUpdate : DisplayState::NotDownloaded;
    } else if (!APIHandler::Instance().IsIssuingGetSavePointsRequest) {
        _nextState = DisplayState::Loaded;
    } else {
        // START waits here although the content is ready, since the save points decide whether
        // RESUME appears beside it. OnUpdate ends the wait when the request is over.
        _isAwaitingSavePoints = true;
        // Behind another download the page waits for the save points as it would have waited without it.
        if (_state == DisplayState::OtherDownloading) {
            _nextState = DisplayState::Loading;
        }
    }
    // Behind another download only _nextState changes, and OnOtherDownloadEnded applies it later.
    if (_state != DisplayState::OtherDownloading) {
        SetState(_nextState);
    }
    _checkResult->IsDoneChecking = true;
    _checkResult->IsCheckingAsset = false;
}

void DescWindowView::OnUpdate() {
    if (_isAwaitingSavePoints && !APIHandler::Instance().IsIssuingGetSavePointsRequest) {
        // The save points came, or their request ended without them: refused, unreadable or unanswered.
        _isAwaitingSavePoints = false;
        // On a visible page the state changes at once; behind another download just the stored
        // next state moves on to Loaded.
        if (_state == DisplayState::Loading && _checkResult->IsDoneChecking) {
            SetState(DisplayState::Loaded);
        } else if (_state == DisplayState::OtherDownloading && _nextState == DisplayState::Loading) {
            _nextState = DisplayState::Loaded;
        }
    }
    if (!_isCheckOwed || !Zemra::Zarar::Ministrapper::IsInitialized()) {
        return;
    }
    // The count is set back when a check is sent and when one fails, so a failed check is repeated
    // after RECONNECTICKMAX, 10 seconds. Time before the Ministrapper is initialized does not
    // count.
    if (_secondsSinceLastCheck >= RECONNECTICKMAX) {
        (void)StartRoutine(CheckNewAssets(false));
    }
    _secondsSinceLastCheck += Kelvo::Time::GetDeltaTime();
}

bool DescWindowView::IsThisSimulation(const std::string& simulationName) const {
    return _currentSimulation && simulationName == _currentSimulation->name;
}

// Shows the texts again once the details of this simulation have come.
void DescWindowView::OnDescriptionUpdated(const std::string& simulationName) {
    if (!IsThisSimulation(simulationName)) {
        return;
    }
    SetInteractable(readMoreButton, true);
    ShowTexts();
    // Loading with a finished check means that just the save points were outstanding. Before the
    // check has answered, the page stays on retrieving.
    if (_state == DisplayState::Loading && _checkResult->IsDoneChecking) {
        SetState(DisplayState::Loaded);
    }
    LogPage("OnDescriptionUpdated");
}

// The event names the simulation by id, while the store is searched by name.
void DescWindowView::OnSavePointsUpdated(const std::string& simulationId) {
    if (!_currentSimulation || simulationId != _currentSimulation->id) {
        return;
    }
    if (const Ptr<DataAndAPI::Simulation> stored =
            DataController::Instance().GetSimulationDescPageData(_currentSimulation->name)) {
        // The page's record may be another object than the stored one, so the new save points are
        // copied over before ApplyState looks for an attempt to resume.
        _currentSimulation->SavePoints = stored->SavePoints;
    }
    if (_state == DisplayState::Loading && _checkResult->IsDoneChecking) {
        _state = DisplayState::Loaded;
    }
    // Applied in whatever state the page is, since RESUME may have to appear on a page that is
    // already Loaded.
    ApplyState();
    LogPage("OnSavePointUpdated");
}

// The end of this simulation's own download comes through its object's events, so it is passed
// over here.
void DescWindowView::OnOtherDownloadEnded(const std::string& simulationName) {
    if (IsThisSimulation(simulationName)) {
        return;
    }
    if (std::exchange(_isListeningToOtherDownload, false)) {
        DataController::Instance().OtherSimulationDownloadCanceledOrDownloaded -=
            {*this, &DescWindowView::OnOtherDownloadEnded};
    }
    // _nextState holds the check's answer if it came during the other download, and Loading if the
    // check is still open.
    SetState(_nextState);
}

void DescWindowView::OnDownloadStarted(const std::string& /*name*/) {
    LogPage("OnDownloadStarted");
    SetState(DisplayState::ThisDownloading);
}

void DescWindowView::OnDownloadProgress(const std::string& /*name*/, float progress) {
    SetProgress(progress);
}

void DescWindowView::OnDownloadCompleted(const std::string& /*name*/) {
    // A finished download goes straight to START, without another check or a wait for save points.
    _state = DisplayState::Loaded;
    SetProgress(0);
    ApplyState();
    LogPage("OnDownloadCompleted");
}

void DescWindowView::OnDownloadCancelled(const std::string& /*name*/) {
    _state = StateAfterUnfinishedDownload();
    SetProgress(0);
    ApplyState();
    LogPage("OnDownloadCancelled");
}

void DescWindowView::OnDownloadFailed(const std::string& /*name*/, const std::string& message) {
    // A content check that failed downloaded nothing: the page goes on retrieving, and tries again once the check
    // has ended.
    if (_state != DisplayState::ThisDownloading) {
        _checkResult->IsCheckingAsset = false;
        _isCheckOwed = true;
        _secondsSinceLastCheck = 0;
        LogPage("OnCheckFailed");
        return;
    }
    DownloadError(WarningType::SimDownloadError_Default, message, false);
    _state = StateAfterUnfinishedDownload();
    SetProgress(0);
    ApplyState();
}

DescWindowView::DisplayState DescWindowView::StateAfterUnfinishedDownload() const {
    // An update that did not come whole left the simulation on the device as it was, still to be updated.
    const Ptr<SimulationObject> object = _currentSimulationObject.Get();
    // A cancelled update with the old copy still complete shows UPDATE again; a cancelled first
    // download shows DOWNLOAD.
    return object && object->HasCompleteDownload() ? DisplayState::NeedUpdate : DisplayState::NotDownloaded;
}

// Does not start the lab itself: the listener gets the id, a function that runs another check, and
// the result object that this check fills in. Passing true to that function asks without an
// attempt id, false with the last one.
void DescWindowView::OnStartButton() {
    const std::string id = _currentSimulation->id;
    StartClicked(
        id, [self = Weak<DescWindowView>(*this)](bool increase) { return self->CheckNewAssets(increase); },
        *_checkResult);
}

void DescWindowView::OnResume() {
    if (_isActive) {
        ResumeClicked(_currentSimulation->id);
    }
}

void DescWindowView::OnDownload() {
    if (_isActive) {
        DownloadClicked(_currentSimulation->id);
    }
}

void DescWindowView::OnCancel() {
    if (_isActive) {
        CancelDownloadClicked(_currentSimulation->id);
    }
}

// Without a popup the click does nothing, and the page's back button stays visible.
void DescWindowView::OnReadMore() {
    if (!descPopUp) {
        return;
    }
    descPopUp->InitializeDescPopUp(_currentSimulation->name, _currentSimulation->short_description,
                                   _currentSimulation->description);
    ShowButton(backButton, false);
}

} // namespace Quintor::Portix::Menu::Scripts
