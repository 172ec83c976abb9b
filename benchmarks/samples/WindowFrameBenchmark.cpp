#include "app/Modules.h"
#include "app/startup/StartScenes.h"
#include "engine/startup/Ministrapper.h"
#include "net/http/WebRequest.h"
#include "platform/input/Input.h"
#include "platform/scene/Loop.h"
#include "platform/scene/SceneManager.h"
#include "platform/system/Application.h"
#include "platform/window/Window.h"
#include "support/Ratio.h"
#include "support/Testing.h"
#include "viewmodels/progression/engine/Engine.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>

namespace {

using namespace Zemra::Zarar;

constexpr double SixtiethOfASecond = 1.0 / 60;

double ThreadSeconds() {
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
}

/// Plays frames until the lab is in front of the learner; false after two simulated minutes.
bool RunUntilTheLabIsShown() {
    for (int frame = 0; frame < 7200; ++frame) {
        if (ViewModels::Engine::HasDefault() && ViewModels::Engine::GetDefault().IsInitialized()) {
            return true;
        }
        Kelvo::WebRequest::WaitForActivity(TimeSpan::FromMilliseconds(1));
        Kelvo::Loop::RunFrame(SixtiethOfASecond);
    }
    return false;
}

} // namespace

/// The program's own work in a frame of the sample lab in a window, as a share of a 60 Hz frame: the processor time
/// of the main thread. A software GL driver would draw on that thread too, so Mesa is asked to drop what it is given
/// to draw (GALLIUM_NOOP=0 in the environment measures with drawing); the calls into the driver still count. The
/// pointer sweeps the bench meanwhile, so that every frame casts its ray and hovers.
RATIO(OwnWorkOfAWindowFrameAgainstASixtiethOfASecond, 0.1) {
    setenv("GALLIUM_NOOP", "1", 0);
    Modules::RegisterTypes();
    Ministrapper::SetMapperFactory(
        [](Core::IoCContainer& registry) { return std::make_unique<Core::EngineIoCMapper>(registry); });
    Program::ProgramOptions options;
    options.SimulationFolder = QUINTOR_BUILD_DIR "/samples/titration";
    options.DataDirectory = (Testing::TempFolder() / "data").string();
    Program::ApplyOptionsToSettings(options);
    Program::RegisterStartScenes(options);
    Kelvo::Application::SetHeadless(false);
    const auto window = Make<Kelvo::Window>(Kelvo::WindowOptions{.Width = 1280, .Height = 720, .IsOffscreen = true});

    const auto start = std::chrono::steady_clock::now();
    Kelvo::SceneManager::LoadSceneAsync("MainSceneZurozu");
    if (!RunUntilTheLabIsShown()) {
        throw InvalidOperationException("The sample lab did not start.");
    }
    Kelvo::Loop::RunFrame(SixtiethOfASecond);
    const double firstFrame = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    // The first frames after the start still upload meshes and pictures.
    for (int frame = 0; frame < 60; ++frame) {
        Kelvo::Loop::RunFrame(SixtiethOfASecond);
    }
    constexpr int Frames = 600;
    double busiest = 0;
    const double before = ThreadSeconds();
    for (int frame = 0; frame < Frames; ++frame) {
        Kelvo::InputFeed::MoveMouse({static_cast<float>(200 + frame % 880), static_cast<float>(200 + frame % 300)});
        const double frameStart = ThreadSeconds();
        Kelvo::Loop::RunFrame(SixtiethOfASecond);
        busiest = std::max(busiest, ThreadSeconds() - frameStart);
    }
    const double mean = (ThreadSeconds() - before) / Frames;

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::cerr << Format(
        "A window frame of the sample lab: {0:F2} ms of the program's own work on average, {1:F2} ms at "
        "most; the first frame of the lab after {2:F2} s; {3} MB of memory at the peak.\n",
        mean * 1000, busiest * 1000, firstFrame, usage.ru_maxrss / 1024);
    Kelvo::SceneManager::DestroyAll();
    return mean / SixtiethOfASecond;
}
