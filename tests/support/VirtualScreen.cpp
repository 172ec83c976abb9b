#include "support/VirtualScreen.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "support/Testing.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace Testing {

namespace {

const std::string OnAScreen = QUINTOR_SOURCE_DIR "/tests/app/fixtures/on-a-screen.sh";

} // namespace

VirtualScreen::VirtualScreen(const std::string& size, bool hasAWindowManager) {
    const std::string named = (TempFolder() / "screen").string();
    // The manager writes in a font that the server has built in, has taken the screen once it tells of itself on the
    // screen's root window, and ends with the screen. What it says goes to the test's output where it does not start.
    const std::string manager =
        "evilwm -fn fixed > \"$0.manager\" 2>&1 & tries=0; "
        "until xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; do "
        "tries=$((tries + 1)); if [ $tries -gt 400 ]; then echo 'The window manager did not start:'; "
        "cat \"$0.manager\"; exit 1; fi; sleep 0.05; done && ";
    std::vector<std::string> command = {
        OnAScreen,
        size,
        "sh",
        "-c",
        (hasAWindowManager ? manager : "") +
            "echo \"$$ $DISPLAY $XAUTHORITY\" > \"$0.part\" && mv \"$0.part\" \"$0\" && exec sleep 600",
        named};
    std::vector<char*> argv;
    for (std::string& argument : command) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    EXPECT_EQ(posix_spawn(&_wrapper, OnAScreen.c_str(), nullptr, nullptr, argv.data(), environ), 0);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!std::filesystem::exists(named) && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(std::filesystem::exists(named)) << "no virtual screen";
    std::ifstream said(named);
    std::string display;
    std::string keys;
    said >> _holder >> display >> keys;
    setenv("DISPLAY", display.c_str(), 1);
    setenv("XAUTHORITY", keys.c_str(), 1);
}

VirtualScreen::~VirtualScreen() {
    // The screen's script closes the screen once what it runs has ended.
    if (_holder > 0) {
        kill(_holder, SIGTERM);
    }
    waitpid(_wrapper, nullptr, 0);
    unsetenv("DISPLAY");
    unsetenv("XAUTHORITY");
}

OnAVirtualScreen::OnAVirtualScreen(const std::string& size, bool hasAWindowManager) {
    static const VirtualScreen screen(size, hasAWindowManager);
    setenv("SDL_VIDEODRIVER", "x11", 1);
}

OnAVirtualScreen::~OnAVirtualScreen() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
}

} // namespace Testing
