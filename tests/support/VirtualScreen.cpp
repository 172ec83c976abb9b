#include "support/VirtualScreen.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "support/Testing.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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
    // What the screen runs holds it for as long as it reads its input: until this process closes the pipe's other end,
    // or ends however it ends. A number of a process to signal later could by then be another process's.
    std::vector<std::string> command = {
        OnAScreen,
        size,
        "sh",
        "-c",
        (hasAWindowManager ? manager : "") +
            "echo \"$DISPLAY $XAUTHORITY\" > \"$0.part\" && mv \"$0.part\" \"$0\" && exec cat > /dev/null",
        named};
    std::vector<char*> argv;
    for (std::string& argument : command) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    // Both ends are closed on exec, so that no program that this process starts later holds the screen open; the
    // screen's script takes the reading end as its input.
    int ends[2] = {-1, -1};
    EXPECT_EQ(pipe2(ends, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
    EXPECT_EQ(posix_spawn(&_wrapper, OnAScreen.c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(ends[0]);
    _hold = ends[1];
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!std::filesystem::exists(named) && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(std::filesystem::exists(named)) << "no virtual screen";
    std::ifstream said(named);
    std::string display;
    std::string keys;
    said >> display >> keys;
    setenv("DISPLAY", display.c_str(), 1);
    setenv("XAUTHORITY", keys.c_str(), 1);
}

VirtualScreen::~VirtualScreen() {
    // The screen's script closes the screen once what it runs has read the end of its input.
    if (_hold >= 0) {
        close(_hold);
    }
    if (_wrapper > 0) {
        waitpid(_wrapper, nullptr, 0);
    }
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
