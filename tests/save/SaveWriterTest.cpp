#include "save/SaveWriter.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <system_error>
#include <thread>

#include "kit/Guid.h"
#include "kit/async/QueueThread.h"
#include "kit/io/File.h"
#include "kit/io/FolderFlusher.h"
#include "support/Testing.h"

using namespace Zemra::Zarar::Helpers::Serialization;

namespace {

/// A disk that holds each write until the test lets it go, so that the test chooses which saves meet which, and that
/// refuses the contents that begin with "!".
struct HeldDisk {
    std::mutex Lock;
    std::condition_variable Changed;
    std::vector<std::pair<std::string, std::string>> Begun;
    std::map<std::string, std::string> Files;
    std::size_t Released = 0;

    static void Write(const std::string& path, const std::string& contents) {
        HeldDisk& disk = *Current;
        std::unique_lock lock{disk.Lock};
        disk.Begun.emplace_back(path, contents);
        disk.Changed.notify_all();
        const std::size_t number = disk.Begun.size();
        disk.Changed.wait(lock, [&] { return disk.Released >= number; });
        if (contents.starts_with("!")) {
            throw IOException("The disk refused '{0}'.", path);
        }
        disk.Files[path] = contents;
    }

    void WaitUntilBegun(std::size_t count) {
        std::unique_lock lock{Lock};
        ASSERT_TRUE(Changed.wait_for(lock, std::chrono::seconds(10), [&] { return Begun.size() >= count; }))
            << "write " << count << " never began";
    }

    void Release() {
        const std::scoped_lock lock{Lock};
        ++Released;
        Changed.notify_all();
    }

    static inline HeldDisk* Current = nullptr;
};

class SaveWriterTest : public testing::Test {
protected:
    SaveWriterTest() {
        HeldDisk::Current = &Disk;
        _previous = SaveWriter::UseWrite(&HeldDisk::Write);
    }
    ~SaveWriterTest() override {
        // Whatever a failed test left held goes, so that the next test's writes are not stuck behind it.
        for (std::size_t write = 0; write < 1'000; ++write) {
            Disk.Release();
        }
        SaveWriter::Settle();
        SaveWriter::UseWrite(_previous);
        HeldDisk::Current = nullptr;
    }

    HeldDisk Disk;

private:
    SaveWriter::WriteFunction _previous = nullptr;
};

/// What the saves must come to, worked out without a thread: the write on the disk, the writes in line, and the
/// outcome that each save must hear.
struct PlainWriter {
    struct Write {
        std::string Path;
        std::string Contents;
        int Save = 0;
    };

    std::optional<Write> Writing;
    std::deque<Write> Line;
    std::vector<std::pair<std::string, std::string>> Begun;
    std::map<std::string, std::string> Files;
    std::map<int, bool> Succeeded;
    int Given = 0;

    std::size_t GetWaitingCount() const { return Line.size() + (Writing ? 1 : 0); }

    /// Whether the save began to be written at once.
    bool Give(const std::string& path, const std::string& contents) {
        Line.push_back({path, contents, Given++});
        return TakeNext();
    }

    /// Whether another write began.
    bool Finish() {
        const bool succeeds = !Writing->Contents.starts_with("!");
        Succeeded[Writing->Save] = succeeds;
        if (succeeds) {
            Files[Writing->Path] = Writing->Contents;
        }
        Writing.reset();
        return TakeNext();
    }

    bool TakeNext() {
        if (Writing || Line.empty()) {
            return false;
        }
        Writing = std::move(Line.front());
        Line.pop_front();
        Begun.emplace_back(Writing->Path, Writing->Contents);
        return true;
    }
};

/// Saves of three files given at random moments against a disk that the test holds and lets go: a save made while
/// another is being written waits for it, and every save is written, in the order they were made; every save hears
/// once, on the main thread, in that order, and only once its write has ended; what the disk holds in the end is the
/// newest save of each file that the disk took. The writer is compared with a plain model of the same line at every
/// step. A save is given only while there is room in the line, since the disk that it would wait for is the test's.
TEST_F(SaveWriterTest, SavesAreWrittenInTheirOrderAndEveryOneIsWritten) {
    for (const unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        Disk.Begun.clear();
        Disk.Files.clear();
        Disk.Released = 0;
        PlainWriter model;
        std::vector<std::pair<int, bool>> heard;
        std::mt19937 random{seed};
        const auto chance = [&](int percent) { return std::uniform_int_distribution<>(0, 99)(random) < percent; };
        const auto mustHaveHeard = [&](const std::string& when) {
            for (std::size_t at = 0; at < heard.size(); ++at) {
                ASSERT_EQ(heard[at].first, static_cast<int>(at)) << when << ": saves heard out of their order";
                ASSERT_TRUE(model.Succeeded.contains(heard[at].first))
                    << when << ": save " << heard[at].first << " heard before its write ended";
                ASSERT_EQ(heard[at].second, model.Succeeded.at(heard[at].first)) << when << ": save " << at;
            }
        };
        for (int step = 0; step < 300; ++step) {
            const std::string when = "step " + std::to_string(step);
            if (chance(50) && model.GetWaitingCount() < SaveWriter::MostWaiting) {
                const std::string path = "/saves/" + std::to_string(std::uniform_int_distribution<>(0, 2)(random));
                const std::string contents = (chance(15) ? "!" : "") + std::to_string(model.Given);
                const int save = model.Given;
                SaveWriter::Write(path, contents, [&heard, save](const std::exception_ptr& failure) {
                    heard.emplace_back(save, failure == nullptr);
                });
                if (model.Give(path, contents)) {
                    Disk.WaitUntilBegun(model.Begun.size());
                }
            } else if (model.Writing && chance(70)) {
                Disk.Release();
                if (model.Finish()) {
                    Disk.WaitUntilBegun(model.Begun.size());
                }
            } else {
                SaveWriter::Deliver();
            }
            ASSERT_NO_FATAL_FAILURE(mustHaveHeard(when));
            ASSERT_EQ(SaveWriter::GetPendingCount(), model.Given - heard.size()) << when;
        }
        while (model.Writing) {
            Disk.Release();
            model.Finish();
        }
        SaveWriter::Settle();
        ASSERT_NO_FATAL_FAILURE(mustHaveHeard("at the end"));
        EXPECT_EQ(heard.size(), static_cast<std::size_t>(model.Given)) << "a save was never heard of";
        EXPECT_EQ(Disk.Begun, model.Begun) << "the writes that reached the disk";
        EXPECT_EQ(Disk.Files, model.Files);
        EXPECT_EQ(SaveWriter::GetPendingCount(), 0u);
    }
}

/// The forced orders of the model's walk, by name: the saves that wait behind the one on the disk are all written,
/// the one that fails too, so that it is heard of as failed however soon the disk took the first.
TEST_F(SaveWriterTest, ASaveMadeWhileTheOneBeforeIsWrittenWaitsAndEveryWaitingOneIsWritten) {
    std::vector<std::string> heard;
    const auto tell = [&heard](std::string name) {
        return [&heard, name](const std::exception_ptr& failure) { heard.push_back(name + (failure ? "!" : "")); };
    };
    SaveWriter::Write("/a", "first", tell("first"));
    Disk.WaitUntilBegun(1);
    SaveWriter::Write("/a", "!second", tell("second"));
    SaveWriter::Write("/a", "third", tell("third"));
    SaveWriter::Deliver();
    EXPECT_THAT(heard, testing::IsEmpty()) << "told while the disk still held the first";

    Disk.Release();
    Disk.WaitUntilBegun(2);
    SaveWriter::Deliver();
    EXPECT_THAT(heard, testing::ElementsAre("first"));
    Disk.Release();
    Disk.Release();
    SaveWriter::Settle();
    EXPECT_THAT(heard, testing::ElementsAre("first", "second!", "third"));
    EXPECT_EQ(Disk.Begun,
              (std::vector<std::pair<std::string, std::string>>{{"/a", "first"}, {"/a", "!second"}, {"/a", "third"}}));
    EXPECT_EQ(Disk.Files.at("/a"), "third");
}

/// A lab that saves faster than the disk takes its saves in keeps no more than a few of them waiting: the next save
/// waits for room, and goes on once the disk has taken one.
TEST_F(SaveWriterTest, ASaveThatFindsTheLineFullWaitsUntilTheDiskHasTakenOne) {
    for (std::size_t save = 0; save < SaveWriter::MostWaiting; ++save) {
        SaveWriter::Write("/a", std::to_string(save), [](const std::exception_ptr&) {});
    }
    Disk.WaitUntilBegun(1);
    std::atomic<bool> hasReturned = false;
    std::thread disk{[&] {
        // Long enough for a save that did not wait to have returned.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_FALSE(hasReturned) << "a save went into a full line";
        Disk.Release();
    }};
    SaveWriter::Write("/a", "one more", [](const std::exception_ptr&) {});
    hasReturned = true;
    disk.join();
    Disk.WaitUntilBegun(2);
}

/// What hears of a save may itself wait for the saves, or look for more, as a lab that ends or steps on from the
/// outcome does: the saves whose outcomes had already come still come first, each once. For each save whose caller
/// waits, and for each way of waiting.
TEST_F(SaveWriterTest, ACallerThatWaitsForTheSavesAsItHearsOfOneStillHearsTheRestInTheirOrder) {
    for (const bool isSettling : {true, false}) {
        for (int waiter = 0; waiter < 4; ++waiter) {
            SCOPED_TRACE(testing::Message() << "save " << waiter << (isSettling ? " settles" : " delivers"));
            std::vector<int> heard;
            bool hasWaited = false;
            const std::size_t begun = Disk.Begun.size();
            for (int save = 0; save < 4; ++save) {
                SaveWriter::Write("/" + std::to_string(save), "save", [&, save, isSettling](const std::exception_ptr&) {
                    heard.push_back(save);
                    if (save == waiter && !std::exchange(hasWaited, true)) {
                        // A save made as the caller hears, which the waiting takes in as well.
                        SaveWriter::Write("/late", "save", [&heard](const std::exception_ptr&) { heard.push_back(9); });
                        Disk.Release();
                        isSettling ? SaveWriter::Settle() : SaveWriter::Deliver();
                    }
                });
            }
            for (int save = 0; save < 4; ++save) {
                Disk.WaitUntilBegun(begun + save + 1);
                Disk.Release();
            }
            // All four have ended before anyone hears of them: they are told in one go. The save made meanwhile
            // may still be on its way once they are.
            SaveWriter::Settle();
            SaveWriter::Settle();
            EXPECT_THAT(heard, testing::ElementsAre(0, 1, 2, 3, 9));
            EXPECT_EQ(SaveWriter::GetPendingCount(), 0u);
        }
    }
}

class SavesOnDisk : public testing::Test {
protected:
    SavesOnDisk() { Directory::Create(Folder); }
    ~SavesOnDisk() override { Directory::Delete(Folder); }

    static pid_t Fork() {
        std::fflush(nullptr);
        return fork();
    }

    const std::string Folder = testing::TempDir() + Guid::NewGuid().ToString();
    const std::string Save = Folder + "/autosave.xml";
};

/// A program that ends while its last save is on its way to the disk ends once the save is there. The child's disk
/// holds the write until the child has begun to end.
TEST_F(SavesOnDisk, AProgramThatEndsWhileItsLastSaveIsWrittenEndsOnceTheSaveIsOnDisk) {
    static int exiting[2];
    static int begun[2];
    ASSERT_EQ(pipe(exiting), 0);
    ASSERT_EQ(pipe(begun), 0);
    const pid_t program = Fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
        SaveWriter::UseWrite([](const std::string& path, const std::string& contents) {
            char byte = 'b';
            if (write(begun[1], &byte, 1) != 1 || read(exiting[0], &byte, 1) != 1) {
                _exit(44);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            File::WriteAtomically(path, contents);
        });
        SaveWriter::Write(Save, "the last save", [](const std::exception_ptr&) {});
        char byte = 0;
        if (read(begun[0], &byte, 1) != 1 || write(exiting[1], &byte, 1) != 1) {
            _exit(45);
        }
        std::exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(program, &status, 0), program);
    for (const int descriptor : {exiting[0], exiting[1], begun[0], begun[1]}) {
        close(descriptor);
    }
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ASSERT_TRUE(File::Exists(Save)) << "the program ended before its last save was written";
    EXPECT_EQ(File::ReadAllText(Save), "the last save");
}

/// A system that gives the program no thread to write with still has every save written, by the lab itself before it
/// goes on, its folder flushed, and heard at the next step in the order the saves were made; a program that then ends
/// ends at once. Run in a program of its own, whose writer has no thread yet.
TEST_F(SavesOnDisk, ASystemThatGivesNoThreadStillHasEverySaveWrittenAndHeard) {
    const pid_t program = Fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
        static std::atomic<int> refused = 0;
        Kit::QueueThread::UseStart([](std::function<void()>) {
            ++refused;
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        });
        SaveWriter::UseWrite([](const std::string& path, const std::string& contents) {
            if (contents.starts_with("!")) {
                throw IOException("The disk refused '{0}'.", path);
            }
            File::WriteAtomically(path, contents);
        });
        std::vector<std::string> heard;
        for (const auto& [save, kept] : {std::pair{"first", "first"}, {"!second", "first"}, {"third", "third"}}) {
            SaveWriter::Write(Save, save, [&heard, save](const std::exception_ptr& failure) {
                heard.push_back(std::string(save) + (failure ? " failed" : ""));
            });
            if (File::ReadAllText(Save) != kept) {
                _exit(3);
            }
        }
        if (!heard.empty()) {
            _exit(4);
        }
        SaveWriter::Deliver();
        if (heard != std::vector<std::string>{"first", "!second failed", "third"}) {
            _exit(5);
        }
        FolderFlusher::Wait();
        SaveWriter::Settle();
        // The writer asked for a thread at each of the three saves, and the flusher at each of the two written.
        std::exit(refused == 5 ? 0 : 6);
    }
    int status = 0;
    ASSERT_EQ(waitpid(program, &status, 0), program);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

/// A program killed at any moment while it saves, a save given while the one before is written, leaves one of its
/// saves whole at the file's name: a kill between a write and its rename finds the save before. Some programs save
/// another file between two saves of this one, so that a save of the one waits while one of the other is written;
/// that file is left whole as well. For several seeds, each with its own moments of the kills.
TEST_F(SavesOnDisk, AProgramKilledAtAnyMomentOfItsSavesLeavesOneOfThemWhole) {
    const auto version = [](int number) {
        return std::string(30'000 + number % 5 * 7'000, static_cast<char>('a' + number % 26)) + "#" +
               std::to_string(number);
    };
    const auto numberIn = [](const std::string& text) {
        const std::size_t mark = text.rfind('#');
        return mark == std::string::npos ? -1 : std::stoi(text.substr(mark + 1));
    };
    const std::string other = Folder + "/quizblocks.xml";
    File::WriteAtomically(Save, version(0));
    File::WriteAtomically(other, version(0));
    int round = 0;
    for (const unsigned seed : {5u, 11u, 29u, 31u, 65537u}) {
        std::mt19937 random{seed};
        for (int cut = 1; cut <= 20; ++cut) {
            ++round;
            SCOPED_TRACE(testing::Message() << "seed " << seed << ", kill " << cut);
            const int first = round * 1'000;
            const bool savesTheOther = round % 2 == 0;
            const pid_t program = Fork();
            ASSERT_GE(program, 0);
            if (program == 0) {
                const auto failed = [](const std::exception_ptr& failure) {
                    if (failure) {
                        _exit(3);
                    }
                };
                for (int number = first;; ++number) {
                    SaveWriter::Write(Save, version(number), failed);
                    if (savesTheOther) {
                        SaveWriter::Write(other, version(number), failed);
                    }
                    // The next save is given while this one is written, and the one after waits for both.
                    if (number % 2 == 1) {
                        SaveWriter::Settle();
                    }
                }
            }
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (numberIn(File::ReadAllText(Save)) < first + 3 && std::chrono::steady_clock::now() < giveUp) {
                std::this_thread::yield();
            }
            std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<>(0, 4'000)(random)));
            kill(program, SIGKILL);
            int status = 0;
            ASSERT_EQ(waitpid(program, &status, 0), program);
            ASSERT_TRUE(WIFSIGNALED(status)) << "the program ended on its own with " << status;
            const std::string left = File::ReadAllText(Save);
            ASSERT_GE(numberIn(left), first + 3) << "the program stopped saving";
            EXPECT_EQ(left, version(numberIn(left)));
            const std::string otherLeft = File::ReadAllText(other);
            EXPECT_EQ(otherLeft, version(numberIn(otherLeft)));
            if (savesTheOther) {
                // The other file's save is given after this one's, and written after it.
                EXPECT_GE(numberIn(otherLeft), numberIn(left) - 1);
            }
        }
    }
    FolderFlusher::Wait();
}

} // namespace
