#include "kit/io/File.h"

#include "kit/Exception.h"
#include "kit/Guid.h"
#include "kit/io/FileWriter.h"
#include "kit/io/Zip.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>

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

} // namespace
} // namespace Kit
