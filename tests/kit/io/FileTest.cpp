#include "kit/io/File.h"

#include "kit/Exception.h"
#include "kit/Guid.h"
#include "kit/io/CheckedFiles.h"
#include "kit/io/FileWriter.h"
#include "kit/io/FolderFlusher.h"
#include "kit/io/OpenedFile.h"
#include "kit/io/Zip.h"

#include "support/Testing.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>

namespace Kit {
namespace {

using Paths = std::vector<std::string>;

class Files : public testing::Test {
protected:
    Files() { Directory::Create(Folder); }
    ~Files() override { Directory::Delete(Folder); }

    Paths ListAll() const { return Directory::GetFiles(Folder, "*", Directory::Search::Recursive); }

    const std::string Folder = testing::TempDir() + Guid::NewGuid().ToString();
    const std::string Save = Folder + "/saves/auto.xml";
};

TEST_F(Files, AreWrittenCopiedMovedAndListed) {
    File::WriteAtomically(Save, "\xEF\xBB\xBFone");
    File::Append(Save, " two");
    File::Copy(Save, Folder + "/copy.xml");
    File::Move(Save, Folder + "/deep/moved.txt");
    File::Delete(Save);

    EXPECT_EQ(File::ReadAllText(Folder + "/copy.xml"), "one two");
    EXPECT_EQ(ListAll(), (Paths{Folder + "/copy.xml", Folder + "/deep/moved.txt"}));
    EXPECT_EQ(Directory::GetFiles(Folder, "*.txt"), Paths{});
    EXPECT_THROW(File::ReadAllBytes(Save), FileNotFoundException);
    EXPECT_THROW(File::ReadAllBytes(Folder), IOException);
}

TEST_F(Files, AFullDiskLeavesTheOldContent) {
    File::WriteAtomically(Save, "old");
    rlimit original{};
    getrlimit(RLIMIT_FSIZE, &original);
    const rlimit tiny{16, original.rlim_max};
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);

    setrlimit(RLIMIT_FSIZE, &tiny);
    EXPECT_THROW(File::WriteAtomically(Save, std::string(100, 'x')), IOException);
    setrlimit(RLIMIT_FSIZE, &original);
    std::signal(SIGXFSZ, handler);

    EXPECT_EQ(File::ReadAllText(Save), "old");
    EXPECT_EQ(ListAll(), Paths{Save});
}

TEST_F(Files, AKillInMidWriteLeavesTheOldContent) {
    File::WriteAtomically(Save, "old");
    const auto dieWhileWriting = [this] {
        FileWriter writer{Save, FileWriter::Mode::Atomic};
        writer.Write("half of the n");
        std::raise(SIGKILL);
    };
    EXPECT_EXIT(dieWhileWriting(), testing::KilledBySignal(SIGKILL), "");
    EXPECT_EQ(File::ReadAllText(Save), "old");
    EXPECT_EQ(ListAll().size(), 2u);

    // The next write of the file clears what the dead writer left.
    File::WriteAtomically(Folder + "/other.xml", "other");
    EXPECT_EQ(ListAll().size(), 3u);
    File::WriteAtomically(Save, "new");
    EXPECT_EQ(ListAll(), (Paths{Folder + "/other.xml", Save}));
}

/// A writer killed at any moment of a stream of saves, each made as soon as the one before it is in place, leaves one
/// of them whole at the file's name, whether its folder has reached the disk yet or not, and at most its own cut
/// write beside it. Each writer is a child forked while the folders of earlier saves may still be on their way, and
/// must go on saving in the child: it is killed only once it has made saves of its own.
TEST_F(Files, AKillAtAnyMomentOfAStreamOfSavesLeavesOneOfThemWhole) {
    const auto version = [](int number) {
        return std::string(40'000 + number % 7 * 5'000, static_cast<char>('a' + number % 26)) + "#" +
               std::to_string(number);
    };
    const auto numberIn = [](const std::string& text) {
        const std::size_t mark = text.rfind('#');
        return mark == std::string::npos ? -1 : std::stoi(text.substr(mark + 1));
    };
    File::WriteAtomically(Save, version(0));
    std::mt19937 random{11};
    for (int round = 1; round <= 40; ++round) {
        const int first = round * 1'000;
        const pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            try {
                for (int number = first;; ++number) {
                    File::WriteAtomically(Save, version(number));
                }
            } catch (...) {
                _exit(3);
            }
        }
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (numberIn(File::ReadAllText(Save)) < first + 3 && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::yield();
        }
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<>(0, 4'000)(random)));
        kill(writer, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(writer, &status, 0), writer);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended on its own with " << status;

        const std::string left = File::ReadAllText(Save);
        ASSERT_GE(numberIn(left), first + 3) << "the writer of round " << round << " stopped saving";
        EXPECT_EQ(left, version(numberIn(left))) << "round " << round;
        EXPECT_LE(ListAll().size(), 2u) << "round " << round;
    }
    FolderFlusher::Wait();
}

/// A program that ends just after a save, whose folder is still on its way to the disk, ends only once the folder is
/// there. The writer's disk takes the folder's flush and holds it until the writer has begun to end: a program that
/// ended at once would be gone with its exit's own code, before the flush could end it with another.
TEST_F(Files, AProgramThatEndsAfterASaveEndsOnlyOnceItsFolderHasReachedTheDisk) {
    static int exiting[2];
    static int released[2];
    ASSERT_EQ(pipe(exiting), 0);
    ASSERT_EQ(pipe(released), 0);
    std::fflush(nullptr);
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        FolderFlusher::UseFlush([](const std::string&) {
            char byte = 0;
            if (read(released[0], &byte, 1) == 1) {
                _exit(42);
            }
            _exit(43);
        });
        File::WriteAtomically(Save, "the last save");
        const char byte = 'x';
        if (write(exiting[1], &byte, 1) != 1) {
            _exit(44);
        }
        std::exit(0);
    }
    char byte = 0;
    ASSERT_EQ(read(exiting[0], &byte, 1), 1);
    ASSERT_EQ(write(released[1], &byte, 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    for (const int descriptor : {exiting[0], exiting[1], released[0], released[1]}) {
        close(descriptor);
    }
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 42) << "the writer ended before its folder's flush";
    EXPECT_EQ(File::ReadAllText(Save), "the last save");
}

TEST_F(Files, AnArchiveExtractsIntoItsFolder) {
    const std::string large(200'000, 'x');
    File::Write(Folder + "/a.zip", ZipWriter{}.Add("d/größe.txt", large).Add("empty", "").Add("e/", "").ToBytes());

    ZipReader::FromFile(Folder + "/a.zip").ExtractAll(Folder + "/out");

    EXPECT_EQ(File::ReadAllBytes(Folder + "/out/d/größe.txt"), large);
    EXPECT_EQ(File::GetSize(Folder + "/out/empty"), 0);
    EXPECT_TRUE(Directory::Exists(Folder + "/out/e"));
}

TEST_F(Files, AnArchiveThatLeadsOutOfItsFolderWritesNothing) {
    for (const std::string& name : Paths{"../x", Folder + "/x", "a/../../x", "..\\x"}) {
        const auto archive = ZipReader::FromBytes(ZipWriter{}.Add("fine", "1").Add(name, "2").ToBytes());
        EXPECT_THROW(archive.ExtractAll(Folder + "/out"), IOException) << name;
        EXPECT_EQ(ListAll(), Paths{}) << name;
    }
}

/// Refused before anything is written: more than the archive may hold, or far more than its size; and an entry that
/// unpacks beyond what it declares stops where it passes that.
TEST_F(Files, AnArchiveThatWouldUnpackBeyondItsBoundsWritesNothing) {
    const Bytes bomb = ZipWriter{}.Add("fine", "1").Add("zeros", Bytes(ZipReader::FreelyUnpackedSize, '\0')).ToBytes();
    EXPECT_THAT(Testing::FailureOf([&] { ZipReader::FromBytes(bomb); }), testing::HasSubstr("100 times its size"));
    File::Write(Folder + "/bomb.zip", bomb);
    EXPECT_THAT(Testing::FailureOf([&] { ZipReader::FromFile(Folder + "/bomb.zip"); }),
                testing::HasSubstr("100 times its size"));
    std::filesystem::remove(Folder + "/bomb.zip");

    // Both the entry's own header and the archive's directory say 16 bytes for a megabyte.
    Bytes liar = ZipWriter{}.Add("fine", "1").Add("zeros", Bytes(std::size_t{1} << 20, '\0')).ToBytes();
    const auto secondOf = [&](std::string_view signature) { return liar.find(signature, liar.find(signature) + 1); };
    liar.replace(secondOf(Bytes("PK\x03\x04", 4)) + 22, 4, Bytes("\x10\x00\x00\x00", 4));
    liar.replace(secondOf(Bytes("PK\x01\x02", 4)) + 24, 4, Bytes("\x10\x00\x00\x00", 4));
    ASSERT_EQ(ZipReader::FromBytes(liar).GetEntries().at(1).Size, 16u);
    EXPECT_THROW(ZipReader::FromBytes(liar).ExtractAll(Folder + "/out"), IOException);
    EXPECT_FALSE(File::Exists(Folder + "/out/zeros"));
}

/// A name that a check found to lead to a file is read only while it leads there still: a link put in the place of
/// the file, or of a folder on its way, after the check is refused by every reader of the kit, whichever spelling of
/// the name was checked and whichever is read, and nothing of the file outside is read.
TEST_F(Files, EveryReaderReadsTheFileThatWasCheckedOrNone) {
    namespace fs = std::filesystem;
    const fs::path lab = fs::path(Folder) / "lab";
    const fs::path outside = fs::path(Folder) / "outside";
    const std::string copy = Folder + "/copy.txt";
    const struct {
        const char* Name;
        std::function<Bytes(std::string_view)> Content;
        std::function<std::string(const std::string&)> Read;
    } readers[] = {
        {"ReadAllText", [](auto marker) { return Bytes(marker); }, [](auto& path) { return File::ReadAllText(path); }},
        {"ReadAllBytes", [](auto marker) { return Bytes(marker); },
         [](auto& path) { return File::ReadAllBytes(path); }},
        {"Copy", [](auto marker) { return Bytes(marker); },
         [&](auto& path) {
             File::Copy(path, copy);
             return File::ReadAllText(copy);
         }},
        {"an opened file", [](auto marker) { return Bytes(marker); },
         [](auto& path) {
             const OpenedFile file{path};
             return file.Read(file.GetSize());
         }},
        {"an archive", [](auto marker) { return ZipWriter{}.Add("note", Bytes(marker)).ToBytes(); },
         [](auto& path) { return ZipReader::FromFile(path).ReadText("note"); }},
    };
    const auto swap = [](const fs::path& place, const fs::path& target) {
        const fs::path made = place.string() + ".new";
        fs::create_symlink(target, made);
        fs::rename(made, place);
    };
    const struct {
        const char* Name;
        std::function<void()> Swap;
    } swaps[] = {
        {"the file replaced by a link", [&] { swap(lab / "Sub/note.txt", outside / "Sub/note.txt"); }},
        {"its folder replaced by a link",
         [&] {
             fs::remove_all(lab / "Sub");
             fs::create_directory_symlink(outside / "Sub", lab / "Sub");
         }},
        {"a folder above it replaced by a link",
         [&] {
             fs::remove_all(lab);
             fs::create_directory_symlink(outside, lab);
         }},
    };
    // The check and the read each spell the name in their own way.
    const std::pair<const char*, const char*> spellings[] = {
        {"lab/Sub/note.txt", "lab/Sub/note.txt"},
        {"lab//Sub/./note.txt", "lab/Sub/note.txt"},
        {"lab/Sub/note.txt", "./lab//Sub/note.txt"},
        {"lab/Other/../Sub/note.txt", "lab/Sub/./note.txt"},
    };
    for (const auto& [reader, content, read] : readers) {
        for (const auto& [how, swapIn] : swaps) {
            for (const auto& [checked, readName] : spellings) {
                SCOPED_TRACE(Format("{0}, {1}, checked as {2}, read as {3}", reader, how, checked, readName));
                fs::remove_all(lab);
                File::Write((lab / "Sub/note.txt").string(), content("Inner"));
                fs::create_directories(lab / "Other");
                File::Write((outside / "Sub/note.txt").string(), content("Secret"));
                CheckedFiles::Note(Folder + "/" + checked, fs::canonical(lab / "Sub/note.txt"));
                const std::string path = Folder + "/" + readName;
                EXPECT_EQ(read(path), "Inner");
                swapIn();
                EXPECT_THAT(Testing::FailureOf([&] { read(path); }),
                            testing::AllOf(testing::HasSubstr(path), testing::HasSubstr("a link was put on its way")));
                // A file that no check named is read wherever it lies.
                EXPECT_EQ(read((outside / "Sub/note.txt").string()), "Secret");
            }
        }
    }
}

} // namespace
} // namespace Kit
