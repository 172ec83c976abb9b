/*
 * Lets scenes, sounds and hand movements run their course with no real view behind them. Scene
 * views are replaced by one that reports its content as loaded as soon as the scene shows, audio
 * and media calls become lines in the caller's list, and hand moves finish inside the event that
 * requests them. The registrations go into the container, while the hands are wired to one player
 * and last as long as the returned driver.
 */
#include "support/ViewlessDrivers.h"

#include "core/IoCContainer.h"
#include "engine/IEngine.h"
#include "viewmodels/actions/media/SoundActions.h"
#include "viewmodels/base/IView.h"
#include "viewmodels/progression/media/AudioCenter.h"
#include "viewmodels/progression/media/IAudioManager.h"
#include "viewmodels/progression/media/IMediaManager.h"
#include "viewmodels/progression/media/MediaCenter.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "viewmodels/scene/scenes/ExplorationScene.h"
#include "viewmodels/scene/scenes/LoaderScene.h"
#include "viewmodels/scene/scenes/Scene.h"

namespace Testing {
namespace {

using namespace Zemra::Zarar;
using Model::HandType;
using Model::Enums::AudioType;
using ViewModels::Scene;

/// Gives a scene the answers of a view whose content is always there.
class InstantSceneView : public Object, public Views::IView {
    PLAIN_OBJECT(InstantSceneView, Object)

public:
    void Init(Scene& scene, Ptr<Views::IView> /*parentView*/) {
        _scene = scene;
        // The placeholder address is not fetched by this view: `OnSceneLoad` below reports the
        // download as done within the same call.
        if (scene.GetAssetPath().empty() && !Is<ViewModels::LoaderScene>(scene)) {
            scene.SetUrl("nowhere");
        }
        scene.OnSceneLoad = {this, [](const std::string&, const Callback& onDownloaded) { onDownloaded(); }};
        scene.AddHandler(Scene::IsShowingProperty, {this, &InstantSceneView::OnIsShowingChanged});
        scene.OnUnloadKeptContent += {this, [this] { _scene->SetIsAssetLoaded(false); }};
    }

private:
    void OnIsShowingChanged(bool isShowing) {
        if (isShowing) {
            // The flag is set before the reports go out, so that their handlers already find the
            // content loaded. The reports then follow in the order of a real load: downloaded,
            // loaded, showing.
            _scene->SetIsAssetLoaded(true);
            _scene->OnSceneAssetDownloadCompleted(*_scene);
            _scene->OnSceneLoadCompleted();
            _scene->OnSceneStartsShowing(*_scene);
        } else if (!_scene->GetDoNotDestroy()) {
            // A scene marked as not to be destroyed skips this when it hides and stays loaded
            // until `OnUnloadKeptContent` is raised.
            _scene->SetIsAssetLoaded(false);
        }
    }

    // Weak, so that the view does not keep its scene alive.
    Weak<Scene> _scene;
};

// Plays both the audio and the media manager, so that the calls to either land in one list in the
// order they were made.
class PlaybackRecorder : public Object, public Interfaces::IAudioManager, public Interfaces::IMediaManager {
    PLAIN_OBJECT(PlaybackRecorder, Object)

public:
    // The list stays the caller's and must outlive the recorder; until this runs the pointer is
    // null and nothing can be noted.
    void Init(std::vector<std::string>* notes) { _notes = notes; }

    void UpdateVolumeInSceneRoot() override {}
    void UpdateVolumeInAnimRoot() override {}
    void UpdateVolume(Ptr<Kelvo::GameObject>) override {}
    void SetPitchInChildren(bool isTimeMultiplied, float duration) override {
        Note("SetPitch {0} {1}", isTimeMultiplied, duration);
    }
    void PlayAudio(Ptr<ViewModels::Element>, ViewModels::Actions::PlaySound& playSound) override {
        Note("PlaySound {0}", playSound.GetSoundId());
        // Reports the start within the call, since no real sound will ever do so. The end is not
        // reported here.
        playSound.ReportStarted(playSound.GetSoundId());
    }
    void StopAudio(const std::string& key, AudioType audioType, float) override { Note("Stop{0} {1}", audioType, key); }
    void StopAudio(AudioType audioType, float) override { Note("Stop{0}", audioType); }

    void RaiseEvent(const std::string& objectName, const std::string& eventName) override {
        Note("RaiseEvent {0} {1}", objectName, eventName);
    }
    Ptr<Kelvo::GameObject> GetAnimRoot() const override { return nullptr; }
    void ToggleMouseLook(bool) override {}

private:
    template <class... Args>
    void Note(std::string_view format, const Args&... arguments) {
        _notes->push_back(Format(format, arguments...));
    }

    std::vector<std::string>* _notes = nullptr;
};

/// Answers a move by running its callbacks in their order.
template <class... Arguments>
void FinishAtOnce(Event<Arguments...>& move, Object& owner) {
    // The handler fits any event signature: it goes through the arguments from left to right,
    // calls those that are exactly a `Callback` and not empty, and passes over the rest. A move
    // with an object and two callbacks thus runs the first callback, then the second, before the
    // raising call returns.
    move += {&owner, [](Arguments... arguments) {
                 const auto finish = []<class T>(const T& argument) {
                     if constexpr (std::is_same_v<T, Callback>) {
                         if (argument) {
                             argument();
                         }
                     }
                 };
                 (finish(arguments), ...);
             }};
}

} // namespace

void RegisterViewlessDrivers(Core::IoCContainer& registry, std::vector<std::string>& playback) {
    registry.RegisterFor<Scene>().TypeOf<Views::IView>().To<InstantSceneView>();
    registry.RegisterFor<ViewModels::LoaderScene>().TypeOf<Views::IView>().To<InstantSceneView>();
    registry.RegisterFor<ViewModels::AlwaysOnTopScene>().TypeOf<Views::IView>().To<InstantSceneView>();
    registry.RegisterFor<ViewModels::ExplorationScene>().TypeOf<Views::IView>().To<InstantSceneView>();

    // One instance is registered for both interfaces; two would work too, but this one needs just
    // a single link to the list.
    const auto recorder = Make<PlaybackRecorder>(&playback);
    registry.RegisterFor<ViewModels::AudioCenter>().TypeOf<Interfaces::IAudioManager>().To(recorder);
    registry.RegisterFor<ViewModels::MediaCenter>().TypeOf<Interfaces::IMediaManager>().To(recorder);
}

Ref<Object> DriveHands(ViewModels::Player& player) {
    // A bare object that does nothing but own the handlers below, so the caller has to hold on to
    // it for as long as the hands should answer.
    const Ref<Object> driver = Make<Object>();
    FinishAtOnce(player.OnPickUpObject, *driver);
    FinishAtOnce(player.OnDropObject, *driver);
    FinishAtOnce(player.OnMoveToObject, *driver);
    FinishAtOnce(player.OnReverseHand, *driver);
    FinishAtOnce(player.OnCancelHandAnimation, *driver);
    FinishAtOnce(player.OnPourContent, *driver);
    FinishAtOnce(player.OnPrepareToPourContent, *driver);
    return driver;
}

} // namespace Testing
