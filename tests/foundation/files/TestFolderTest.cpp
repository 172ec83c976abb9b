#include "support/Command.h"

#include "kit/io/File.h"

#include <array>
#include <chrono>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Zemra::Zarar {
namespace {

/// Set in a child that runs this test again: the file where it writes the name of its folder before it waits to be
/// killed, or, empty, a child that only starts and ends.
constexpr const char* NamedFolder = "QUINTOR_TEST_NAMED_FOLDER";
constexpr const char* ThisTest = "TestFolderTest.AKilledTestsFolderIsGoneOnceAnotherTestHasStarted";

std::filesystem::path Self() {
    return std::filesystem::read_symlink("/proc/self/exe");
}

/// Sets the folder's times back, as though it had been made `minutes` ago.
void Age(const std::filesystem::path& folder, int minutes) {
    const timespec then{std::time(nullptr) - minutes * 60, 0};
    const std::array<timespec, 2> times{then, then};
    ASSERT_EQ(utimensat(AT_FDCWD, folder.c_str(), times.data(), 0), 0) << folder;
}

/// A test ended by a kill, or a child that ran a test again and left by exit, never removes its folder: the next
/// test's start removes it, and no folder of a test that still runs, however old.
TEST(TestFolderTest, AKilledTestsFolderIsGoneOnceAnotherTestHasStarted) {
    if (const char* named = std::getenv(NamedFolder)) {
        if (*named) {
            File::Write(std::string(named) + ".part", Testing::TempFolder().string());
            std::filesystem::rename(std::string(named) + ".part", named);
            pause();
        }
        return;
    }
    const std::filesystem::path named = Testing::TempFolder() / "child-folder";
    std::string program = Self().string();
    std::string filter = "--gtest_filter=" + std::string(ThisTest);
    std::array<char*, 3> arguments{program.data(), filter.data(), nullptr};
    setenv(NamedFolder, named.c_str(), 1);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), nullptr, nullptr, arguments.data(), environ);
    unsetenv(NamedFolder);
    ASSERT_EQ(spawned, 0);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!std::filesystem::exists(named) && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(std::filesystem::exists(named)) << "the child never started its test";
    const std::filesystem::path childs = File::ReadAllText(named.string());
    ASSERT_NE(childs, Testing::TempFolder());
    ASSERT_TRUE(std::filesystem::is_directory(childs));
    // Another test starts and ends while the child's test runs, its folder older than any test's time.
    const auto startAnother = [] {
        const Testing::CommandOutcome started = Testing::RunCommand(
            {"env", std::string(NamedFolder) + "=", Self(), "--gtest_filter=" + std::string(ThisTest)});
        EXPECT_EQ(started.ExitCode, 0) << started.Output;
    };
    ASSERT_NO_FATAL_FAILURE(Age(childs, 30));
    ASSERT_NO_FATAL_FAILURE(Age(Testing::TempFolder(), 30));
    startAnother();
    EXPECT_TRUE(std::filesystem::is_directory(childs)) << "the folder of a test that runs was removed";
    EXPECT_TRUE(std::filesystem::is_directory(Testing::TempFolder())) << "this test's folder was removed";
    // A folder whose test has just made it, before its lock, is its test's. Made young before the kill: any test
    // that starts meanwhile, of this run or another, would take an old folder without its lock for an ended test's.
    ASSERT_NO_FATAL_FAILURE(Age(childs, 0));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    startAnother();
    EXPECT_TRUE(std::filesystem::is_directory(childs)) << "a folder made a moment ago was removed";
    ASSERT_NO_FATAL_FAILURE(Age(childs, 2));
    startAnother();
    EXPECT_FALSE(std::filesystem::exists(childs)) << "the folder of the killed test was left";
    EXPECT_TRUE(std::filesystem::is_directory(Testing::TempFolder()));
}

} // namespace
} // namespace Zemra::Zarar
