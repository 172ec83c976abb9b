#include "core/IoCContainer.h"
#include "platform/scene/Loop.h"
#include "platform/scene/Time.h"
#include "support/CatalogueTest.h"
#include "viewmodels/progression/media/MediaCenter.h"
#include "viewmodels/scene/placeholders/Player.h"

#include <regex>
#include <set>

namespace Zemra::Zarar::ViewModels {
namespace {

/// A film of a fixed length in place of the animation view, as a device: it takes some frames to load, plays by the
/// frames at the centre's speed, announces its end from its timeline as a film does, and leaves when the centre asks it
/// to, by a fade out drawn over each frame from then on, as a camera's is. It begins where the centre says, and takes
/// its fade out up as far on as the centre says, as a film resumed from a save does. It is the player's camera too:
/// a fade of the camera darkens or uncovers the screen over each frame and calls back a little after, and one taken up
/// from a save goes on from as far as the centre says.
class FilmPlayer : public Object, public Interfaces::IMediaManager {
    PLAIN_OBJECT(FilmPlayer, Object)

public:
    static constexpr double Length = 0.5;
    /// Set by the test, for every film that follows.
    static inline int LoadFrames = 0;
    static constexpr double FadeSeconds = 0.1;
    /// The camera's fade, and the wait after it before it calls back.
    static constexpr double CameraFadeSeconds = 0.2;
    static constexpr double CameraFadeWait = 0.1;

    void Init(MediaCenter& center) {
        _center = &center;
        center.AddHandler(MediaCenter::IsShowMediaProperty, {this, &FilmPlayer::OnIsShowMediaChanged});
        center.FadeOutStarted += {this, &FilmPlayer::Leave};
        Kelvo::Loop::Subscribe(Kelvo::Loop::Phase::Animate, {this, &FilmPlayer::Animate});
        Kelvo::Loop::Subscribe(Kelvo::Loop::Phase::Overlay, {this, &FilmPlayer::Fade});
        const auto player = center.GetEngineRoot()->GetPlayer();
        ASSERT_TRUE(player) << "The lab has no camera to fade";
        player->OnFadeMainCamera += {this, &FilmPlayer::FadeCamera};
    }
    void ReleaseReferences() override {
        Kelvo::Loop::Unsubscribe(Kelvo::Loop::Phase::Animate, {this, &FilmPlayer::Animate});
        Kelvo::Loop::Unsubscribe(Kelvo::Loop::Phase::Overlay, {this, &FilmPlayer::Fade});
        Super::ReleaseReferences();
    }

    void RaiseEvent(const std::string&, const std::string&) override {}
    Ptr<Kelvo::GameObject> GetAnimRoot() const override { return nullptr; }
    void ToggleMouseLook(bool) override {}
    std::optional<double> GetPlayedSeconds() const override { return _isPlaying ? std::optional(_time) : std::nullopt; }
    std::optional<double> GetCameraFadeSeconds(bool isFadeIn) const override {
        for (const CameraFade& fade : _cameraFades) {
            if (fade.IsFadeIn == isFadeIn) {
                return fade.Elapsed;
            }
        }
        return std::nullopt;
    }
    void TakeUpCameraFade(bool isFadeIn, double headStart) override {
        if (!_cameraFades.empty() && _cameraFades.back().IsFadeIn == isFadeIn) {
            _cameraFades.back().Elapsed = headStart;
        }
    }

    /// How dark the screen is, in tenths.
    int GetDarkness() const {
        double darkness = 0;
        for (const CameraFade& fade : _cameraFades) {
            const double faded = std::min(1.0, fade.Elapsed / CameraFadeSeconds);
            darkness = std::max(darkness, fade.IsFadeIn ? 1 - faded : faded);
        }
        return static_cast<int>(std::lround(darkness * 10));
    }

private:
    void OnIsShowMediaChanged(bool isShown) {
        if (isShown) {
            _framesToLoad = LoadFrames;
            _center->SetIsMediaLoading(_framesToLoad > 0);
            if (_framesToLoad == 0) {
                Begin();
            }
        } else if (std::exchange(_isPlaying, false)) {
            _center->SetIsMediaPlaying(false);
        }
    }

    void Begin() {
        _center->SetIsMediaLoading(false);
        const double saved = _center->GetMediaSavedSeconds();
        _time = _center->GetMediaStartSeconds();
        _isPlaying = true;
        _fadeLeft.reset();
        _center->SetIsMediaPlaying(true);
        if (saved < Length && _time >= Length) {
            _center->SetLateEventSeconds(_time - Length);
            Global<Interfaces::AnimationEvents>().OnCompleted();
            _center->SetLateEventSeconds(std::nullopt);
        }
    }

    void Animate() {
        const Ptr<MediaCenter> center = _center;
        if (!center || !center->IsShowMedia()) {
            return;
        }
        if (_framesToLoad > 0) {
            if (--_framesToLoad == 0) {
                Begin();
            }
            return;
        }
        if (!_isPlaying || center->IsPaused()) {
            return;
        }
        const double before = _time;
        _time += double{center->GetAnimationSpeed()} * Kelvo::Time::GetDeltaTime();
        if (before < Length && _time >= Length) {
            Global<Interfaces::AnimationEvents>().OnCompleted();
        }
    }

    void Fade() {
        FadeCameraOn();
        const Ptr<MediaCenter> center = _center;
        if (!_fadeLeft || !center || !center->IsShowMedia()) {
            return;
        }
        *_fadeLeft -= Kelvo::Time::GetDeltaTime();
        if (*_fadeLeft <= 1e-9) {
            _fadeLeft.reset();
            center->SetIsShowMedia(false);
        }
    }

    void FadeCamera(bool isFadeIn, const Callback& onComplete) { _cameraFades.push_back({isFadeIn, 0, onComplete}); }

    void FadeCameraOn() {
        for (CameraFade& fade : _cameraFades) {
            fade.Elapsed += Kelvo::Time::GetDeltaTime();
        }
        while (!_cameraFades.empty() && _cameraFades.front().Elapsed >= CameraFadeSeconds + CameraFadeWait - 1e-9) {
            const Callback onComplete = _cameraFades.front().OnComplete;
            _cameraFades.erase(_cameraFades.begin());
            onComplete();
        }
    }

    void Leave() {
        if (!_fadeLeft && _center && _center->IsShowMedia()) {
            _fadeLeft = FadeSeconds - _center->GetStopHeadStart().value_or(0);
        }
    }

    Weak<MediaCenter> _center;
    double _time = 0;
    bool _isPlaying = false;
    int _framesToLoad = 0;
    std::optional<double> _fadeLeft;
    struct CameraFade {
        bool IsFadeIn = false;
        double Elapsed = 0;
        Callback OnComplete;
    };
    std::vector<CameraFade> _cameraFades;
};

/// The labs whose film is saved at every frame: what waits for the film's end, and how the film loads and plays.
struct FilmLab {
    const char* Key;
    const char* Name;
    std::string Document;
    int LoadFrames = 0;
};

/// A film saved at any frame, before it starts, as it loads, plays, is paused, is skipped, on its last frame, as its
/// end is told and after, resumed there and once more a few frames later, on a machine that loads the film as fast,
/// faster or slower, plays on as in the lab that went on: what waits for its end, a task, a list, a second list and a
/// trigger, goes on at the same step of the lab's time, and the lab comes to the same save.
class FilmResumeTest : public Testing::CatalogueTest, public testing::WithParamInterface<std::size_t> {
public:
    static std::vector<FilmLab> Labs();
    static std::vector<FilmLab> ControlLabs();

protected:
    void SetUp() override {
        // In place of the recorder that stands in for the media manager where there are no views.
        auto& manager = GetRegistry().RegisterFor<MediaCenter>().TypeOf<Interfaces::IMediaManager>();
        manager.To(Value());
        manager.To<FilmPlayer>();
    }
    void TearDown() override { FilmPlayer::LoadFrames = 0; }

    /// The trace, whether the learner sees a film, and how dark the screen is.
    std::string Seen() const {
        const auto& center = *GetEngine().GetMediaCenter();
        const auto film = Cast<FilmPlayer>(center.GetMediaManager());
        const int darkness = film ? film->GetDarkness() : 0;
        return GetTrace() + (center.IsShowMedia() ? " (a film shows)" : "") +
               (darkness > 0 ? Format(" (dark {0}/10)", darkness) : "");
    }

    /// Plays frames until the lab has taken `to` steps of its own, counted in `steps`, for at most `frames` frames;
    /// gives what is seen after each step that it took, as the frame of the step shows it. The frames in which the lab
    /// takes no step, as while a film's scene loads, are the machine's.
    std::vector<std::string> PlaySteps(int& steps, int to, int frames = 400) {
        std::vector<std::string> seen;
        for (int frame = 0; steps < to && frame < frames; ++frame) {
            Step();
            if (GetEngine().IsLabGoingOn()) {
                ++steps;
                seen.push_back(Seen());
            }
        }
        return seen;
    }

    /// Plays on as `PlaySteps` does, adding what is seen to `seen`.
    void PlayInto(std::vector<std::string>& seen, int& steps, int to, int frames = 400) {
        for (std::string& sight : PlaySteps(steps, to, frames)) {
            seen.push_back(std::move(sight));
        }
    }
    /// Saves and resumes, noting the step that a resume takes as it opens, unless the film that it shows on loads.
    void ResumeInto(std::vector<std::string>& seen, int& steps) {
        Resume();
        if (GetEngine().IsLabGoingOn()) {
            ++steps;
            seen.push_back(Seen());
        }
    }

    /// Each step's sight of the resumed lab is the lab that went on's, the first of them being step `first`.
    static void ExpectSameSteps(const std::vector<std::string>& wentOn, const std::vector<std::string>& resumed,
                                std::size_t first = 1) {
        ASSERT_EQ(resumed.size(), wentOn.size()) << "The resumed lab did not come as far";
        const auto [ours, theirs] = std::ranges::mismatch(wentOn, resumed);
        EXPECT_TRUE(ours == wentOn.end())
            << "After " << first + static_cast<std::size_t>(ours - wentOn.begin())
            << " steps the lab that went on had '" << *ours << "', the resumed lab '" << *theirs << "'";
    }

    /// The save without the clock and the identities that each lab draws.
    static std::string Timeless(const std::string& saved) {
        static const std::regex times{
            R"re( (CurrentTime|StartTime|CompletedTime|SecondsSpent|TotalMinutesPlayed|SecondsSinceIteration)="[^"]*")re"};
        static const std::regex drawn{R"re( Id="[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")re"};
        return std::regex_replace(std::regex_replace(saved, times, ""), drawn, "");
    }
};

std::vector<FilmLab> FilmResumeTest::Labs() {
    const auto box = [](const std::string& triggers, const std::string& rest = "") {
        return Fields() + rest + R"(<Scenes><Scene Id="Lab"><Elements><Element Id="Box" DataContext="Box"><Triggers>)" +
               triggers + "</Triggers></Element></Elements></Scene></Scenes>";
    };
    const auto list = [](const std::string& actions) {
        return "<Trigger><Conditions>" + Flag("A") + "</Conditions><Actions>" + actions + "</Actions></Trigger>";
    };
    const std::string wait = R"(<WaitForNotification Notification="AnimationEnded"/>)";
    const std::string ends = R"(<NotificationTrigger Notification="AnimationEnded"><Actions>)" + Note("end") +
                             "</Actions></NotificationTrigger>";
    const std::string task =
        R"(<Quests><Quest Id="Quest"><Missions><Mission Id="Review"><Tasks><Task Id="WatchFilm" Instructions="Watch.">
        <StartActions><ShowMedia Source="film"/></StartActions>
        <CompletedWhen><NotificationCondition Notification="AnimationEnded"/></CompletedWhen>
        <CompletedActions>)" +
        Note("done") + R"(<Wait Duration="0.1"/>)" + Note("after") +
        "</CompletedActions></Task></Tasks></Mission></Missions></Quest></Quests>";
    return {
        {"TaskWaits", "a task that shows the film and waits for its end", box(ends, task)},
        {"TaskWaitsForAFilmThatLoads", "the same, the film taking frames to load", box(ends, task), 3},
        {"ListWaitsAfterAWait", "a list that waits for the end, after a wait",
         box(ends + list(R"(<Wait Duration="0.1"/><ShowMedia Source="film"/>)" + wait + Note("after")))},
        {"TwoListsWaitForAFilmThatLoads", "two lists wait for one film, which loads",
         box(list(R"(<ShowMedia Source="film"/>)" + wait + Note("one")) + list(wait + Note("two"))), 2},
        {"PausedAndResumed", "a film paused for a while and resumed",
         box(ends + list(R"(<ShowMedia Source="film"/><Wait Duration="0.2"/><ControlMedia Action="Pause"/>
             <Wait Duration="0.3"/><ControlMedia Action="Resume"/>)" +
                         wait + Note("after")))},
        {"HalfSpeed", "a film played at half speed",
         box(list(R"(<ShowMedia Source="film"/><ControlMedia Action="AllowSkip" Speed="0.5"/>)" + wait +
                  Note("after")))},
        {"SkippedHalfWay", "a film skipped half way",
         box(ends + list(R"(<ShowMedia Source="film"/><Wait Duration="0.24"/>
             <ControlMedia Action="Stop"/>)" +
                         wait + Note("after")))},
        {"TwoFilmsInARow", "two films in a row",
         box(ends + list(R"(<ShowMedia Source="first"/>)" + wait + Note("b") + R"(<ShowMedia Source="second"/>)" +
                         wait + Note("c")))},
    };
}

TEST_P(FilmResumeTest, AFilmSavedAtAnyFrameEndsAndIsWaitedForAsInTheLabThatWentOn) {
    // The camera fades out before each film and in after it. How long a film takes to load is the machine's: the lab
    // takes no step while it loads, and a resumed lab, which loads it anew, may take longer or less.
    constexpr int Steps = 150;
    const FilmLab lab = Labs()[GetParam()];
    SCOPED_TRACE(lab.Name);
    FilmPlayer::LoadFrames = lab.LoadFrames;
    Start(lab.Document);
    Raise("A");
    int steps = 0;
    const std::vector<std::string> wentOn = PlaySteps(steps, Steps);
    ASSERT_EQ(steps, Steps);
    const std::string wentOnSave = Timeless(Save());
    ASSERT_FALSE(GetEngine().GetMediaCenter()->IsShowMedia()) << "The film did not end: " << wentOn.back();
    ASSERT_NE(wentOn.back(), "");
    // Saved at each frame, as the film first loads too, and resumed on a machine that loads it as fast, faster or
    // slower; a lab resumed from a save taken while the film loaded again after a resume is resumed once more: at
    // each of the frames in which it loads, the one after, and a few frames later.
    for (const int loadFrames : std::set{lab.LoadFrames, std::max(0, lab.LoadFrames - 2), lab.LoadFrames + 3}) {
        std::vector<int> again;
        for (int after = 1; after <= loadFrames + 1; ++after) {
            again.push_back(after);
        }
        again.push_back(8);
        for (int moment = 0; moment < Steps - 40; ++moment) {
            for (const int later : again) {
                SCOPED_TRACE(Format("saved after {0} frames, and again {1} frames after the resume, which loads "
                                    "in {2} frames",
                                    moment, later, loadFrames));
                FilmPlayer::LoadFrames = lab.LoadFrames;
                Start(lab.Document);
                Raise("A");
                int resumedSteps = 0;
                std::vector<std::string> resumed;
                const auto playFrames = [&](int frames) {
                    const std::vector<std::string> seen = PlaySteps(resumedSteps, Steps, frames);
                    resumed.insert(resumed.end(), seen.begin(), seen.end());
                };
                // A resume takes the lab's first step as it opens, unless the film that it shows on loads.
                const auto resume = [&] {
                    Resume();
                    if (GetEngine().IsLabGoingOn()) {
                        ++resumedSteps;
                        resumed.push_back(Seen());
                    }
                };
                playFrames(moment);
                FilmPlayer::LoadFrames = loadFrames;
                resume();
                playFrames(later - 1);
                resume();
                playFrames(400);
                ExpectSameSteps(wentOn, resumed);
                EXPECT_EQ(FirstDifference(wentOnSave, Timeless(Save())), "");
                if (HasFailure()) {
                    return;
                }
            }
        }
    }
}

/// A film skipped between two frames, as by a key or a click that the window tells of after the frame was drawn, and
/// saved there at once or a frame later, resumes as the lab that went on: the fade out that ends it has come no further
/// at the save than the learner saw, and so ends, and what waits for the film goes on, at the same step.
TEST_P(FilmResumeTest, AFilmSkippedBetweenTwoFramesAndSavedThereGoesOnAsInTheLabThatWentOn) {
    constexpr int Steps = 150;
    const FilmLab lab = Labs()[GetParam()];
    SCOPED_TRACE(lab.Name);
    // Skipped as it plays, as the learner sees it do.
    const auto skip = [this] {
        if (GetEngine().GetMediaCenter()->IsMediaPlaying()) {
            GetEngine().GetMediaCenter()->StopAnimation();
        }
    };
    for (int moment = 1; moment < 60; ++moment) {
        for (const int later : {0, 1, 3}) {
            SCOPED_TRACE(Format("skipped after {0} frames and saved {1} frames later", moment, later));
            FilmPlayer::LoadFrames = lab.LoadFrames;
            Start(lab.Document);
            Raise("A");
            int steps = 0;
            std::vector<std::string> wentOn = PlaySteps(steps, moment, moment + 20);
            skip();
            PlayInto(wentOn, steps, Steps);
            const std::string wentOnSave = Timeless(Save());

            Start(lab.Document);
            Raise("A");
            int resumedSteps = 0;
            std::vector<std::string> resumed = PlaySteps(resumedSteps, moment, moment + 20);
            skip();
            PlayInto(resumed, resumedSteps, moment + later, later + 20);
            ResumeInto(resumed, resumedSteps);
            PlayInto(resumed, resumedSteps, Steps);
            ExpectSameSteps(wentOn, resumed);
            EXPECT_EQ(FirstDifference(wentOnSave, Timeless(Save())), "");
            if (HasFailure()) {
                return;
            }
        }
    }
}

/// The film's controls as the learner sees them: Skip, and the button that goes on after a pause.
std::string ControlsOf(const MediaCenter& center) {
    return std::string(center.IsSkipButtonVisible() ? "Skip" : "") + (center.IsResumeButtonVisible() ? " Resume" : "");
}

/// The labs whose film shows its controls as they were at a save: Skip offered only once the lab allows it, and
/// the button that goes on after a pause.
std::vector<FilmLab> FilmResumeTest::ControlLabs() {
    const auto box = [](const std::string& actions) {
        return Fields() +
               R"(<Scenes><Scene Id="Lab"><Elements><Element Id="Box" DataContext="Box"><Triggers><Trigger><Conditions>)" +
               R"(<DataCondition Target="{Binding Value, ElementId=A}" Value="true"/></Conditions><Actions>)" +
               actions +
               R"(<WaitForNotification Notification="AnimationEnded"/><Setter Target="{Binding Comments, ElementId=Trace}" )"
               R"(Adjustment="+after"/></Actions></Trigger></Triggers></Element></Elements></Scene></Scenes>)";
    };
    return {
        {"SkipAllowedLater", "Skip allowed only a while into the film",
         box(R"(<ShowMedia Source="film" AllowSkip="false"/><Wait Duration="0.4"/><ControlMedia Action="AllowSkip"/>)")},
        {"Paused", "a film paused half way, with a button to go on",
         box(R"(<ShowMedia Source="film"/><Wait Duration="0.5"/><ControlMedia Action="Pause"/>)")},
        {"SkipAlways", "a film that offers Skip from its start", box(R"(<ShowMedia Source="film"/>)")},
    };
}

/// A lab saved at any frame of its film shows, from the first frame of the resume, the controls that the learner saw
/// at the save, and a click on Skip there, in the first step that the learner can click in or a few later, skips the
/// film as in the lab that went on, where the same click came after as many steps; a save right after that click
/// keeps it. A film whose scene loads again after the resume holds the lab still meanwhile, and a click on Skip then
/// skips it once the lab goes on, whether the lab is saved and resumed again right after the click or not.
TEST_F(FilmResumeTest, AResumedFilmShowsTheControlsOfTheSaveAndTakesTheirClicksAtOnce) {
    constexpr int Steps = 120;
    const auto clickSkip = [this] {
        auto& center = CastOrThrow<MediaCenter>(*GetEngine().GetMediaCenter());
        if (center.IsSkipButtonVisible()) {
            center.StopAnimation();
        }
    };
    const auto controls = [this] { return ControlsOf(CastOrThrow<MediaCenter>(*GetEngine().GetMediaCenter())); };
    // Starts the lab afresh and plays it for `moment` steps, when it shows the controls that it gives.
    const auto playTo = [&](const FilmLab& lab, int& steps, int moment) {
        FilmPlayer::LoadFrames = 0;
        Start(lab.Document);
        Raise("A");
        PlaySteps(steps, moment, moment + 40);
        return controls();
    };
    int heldClicks = 0;
    for (const FilmLab& lab : ControlLabs()) {
        SCOPED_TRACE(lab.Name);
        for (int moment = 16; moment < 70; moment += 3) {
            for (const int later : {0, 1, 4}) {
                SCOPED_TRACE(
                    Format("saved after {0} steps, Skip clicked {1} steps after the resume's first", moment, later));
                int steps = 0;
                const std::string atSave = playTo(lab, steps, moment);
                std::vector<std::string> wentOn = PlaySteps(steps, moment + 1, 20);
                const std::string atFirstStep = controls();
                PlayInto(wentOn, steps, moment + 1 + later, later + 20);
                clickSkip();
                PlayInto(wentOn, steps, Steps);

                int resumedSteps = 0;
                playTo(lab, resumedSteps, moment);
                Resume();
                // As the lab that went on showed them at the resume's first step, when it takes one as it opens.
                EXPECT_EQ(controls(), GetEngine().IsLabGoingOn() ? atFirstStep : atSave) << "as the resumed lab opens";
                std::vector<std::string> resumed;
                if (GetEngine().IsLabGoingOn()) {
                    ++resumedSteps;
                    resumed.push_back(Seen());
                }
                PlayInto(resumed, resumedSteps, moment + 1 + later, later + 20);
                clickSkip();
                ResumeInto(resumed, resumedSteps);
                PlayInto(resumed, resumedSteps, Steps);
                ExpectSameSteps(wentOn, resumed, static_cast<std::size_t>(moment) + 1);
                if (HasFailure()) {
                    return;
                }
            }
            // Clicked while the film's scene loads again and holds the lab still.
            SCOPED_TRACE(Format("saved after {0} steps, Skip clicked as the film loads again", moment));
            std::vector<std::vector<std::string>> runs;
            for (const bool isSavedAfterTheClick : {false, true}) {
                int steps = 0;
                const std::string atSave = playTo(lab, steps, moment);
                FilmPlayer::LoadFrames = 3;
                Resume();
                if (GetEngine().IsLabGoingOn()) {
                    break;
                }
                EXPECT_EQ(controls(), atSave) << "as the resumed lab opens";
                const bool isSkipped = GetEngine().GetMediaCenter()->IsSkipButtonVisible();
                clickSkip();
                if (isSavedAfterTheClick) {
                    Resume();
                }
                runs.push_back(PlaySteps(steps, Steps));
                // Its fade out takes five steps once the lab goes on.
                const auto shown = std::ranges::find_if(runs.back(), [](const std::string& seen) {
                    return seen.find("(a film shows)") == std::string::npos;
                });
                EXPECT_TRUE(!isSkipped || shown - runs.back().begin() <= 5)
                    << "Skip clicked as the film loaded again left it showing for " << shown - runs.back().begin()
                    << " steps" << (isSavedAfterTheClick ? " after a save" : "");
            }
            if (runs.size() == 2) {
                ++heldClicks;
                ExpectSameSteps(runs[0], runs[1], static_cast<std::size_t>(moment) + 1);
            }
            if (HasFailure()) {
                return;
            }
        }
    }
    EXPECT_GT(heldClicks, 10) << "No click came while a film loaded again";
}

INSTANTIATE_TEST_SUITE_P(Films, FilmResumeTest, testing::Range<std::size_t>(0, FilmResumeTest::Labs().size()),
                         [](const testing::TestParamInfo<std::size_t>& lab) {
                             return FilmResumeTest::Labs()[lab.param].Key;
                         });

} // namespace
} // namespace Zemra::Zarar::ViewModels
