#include "foundation/files/FileIoHelper.h"

#include "foundation/files/CachedImageHelper.h"
#include "kit/io/Zip.h"
#include "kit/xml/XmlElement.h"

namespace Zemra::Zarar::Helpers {
namespace {

using testing::Test, testing::AllOf, testing::ElementsAre, testing::EndsWith, testing::HasSubstr;

class FileIoHelperTest : public Test {
protected:
    Interfaces::IFileIoHelper& _files = FileIoHelper::Default();
    std::string _folder = Testing::TempFolder().string();
    // Built from _folder, which therefore has to be declared first.
    std::string _url = "file://" + _folder;
};

TEST_F(FileIoHelperTest, UrlsAndPathsNameTheSameFiles) {
    // Saving does not create missing folders, so this fails until the next line has made them.
    EXPECT_THROW(_files.SaveTextData("", _url + "/Lab/Voice/a.mp3"), IOException);
    _files.EnsureDirectoryPathExists(_url + "/Lab/Voice", _url);
    _files.SaveTextData("<Settings Id='1' />", _url + "/Lab/a.xml");
    _files.SaveTextData("old", _folder + "/Lab/b.xml");
    _files.CopyFile(_url + "/Lab/a.xml", _url + "/Lab/Voice/c.xml");
    // The move replaces the "old" text already in b.xml; the Id read below proves that the content
    // came from a.xml.
    _files.MoveFile(_url + "/Lab/a.xml", _url + "/Lab/b.xml");

    EXPECT_EQ(_files.LoadXElement(_url + "/Lab/b.xml")->GetAttribute("Id"), "1");
    // Gives bare names from the folder itself: c.xml in Voice is not listed.
    EXPECT_THAT(_files.GetAllFilenamesWithSpecificExtensions(_url + "/Lab", ".xml"), ElementsAre("b.xml"));
    EXPECT_TRUE(_files.IsFileExist(_folder + "/Lab/Voice/c.xml"));
    // The scheme is recognized only in lower case.
    EXPECT_FALSE(_files.IsFileExist("FILE://" + _folder + "/Lab/b.xml"));
    EXPECT_FALSE(_files.IsFileExist(""));

    // A folder with content is deleted only when the recursive flag is set. Once it is gone,
    // deleting it again is no error.
    EXPECT_THROW(_files.DeleteDirectory(_url + "/Lab", false), IOException);
    _files.DeleteDirectory(_url + "/Lab", true);
    _files.DeleteDirectory(_url + "/Lab", false);
    EXPECT_FALSE(_files.IsDirectoryExist(_url + "/Lab"));
}

TEST_F(FileIoHelperTest, AnArchiveUnpacksOneEntryInEachStep) {
    bool isComplete = false;
    const Bytes archive = ZipWriter().Add("a.txt", "A").Add("sub/b.txt", "B").ToBytes();
    // Nothing counts as complete until a third step finds no entry left: that step runs the
    // callback and returns false, after one step for a.txt and one for sub/b.txt.
    const Routine extraction = _files.ExtractDataAsync(archive, _url + "/out", [&] { isComplete = true; });
    EXPECT_TRUE(extraction.MoveNext());
    EXPECT_FALSE(_files.IsFileExist(_url + "/out/sub/b.txt"));
    EXPECT_TRUE(extraction.MoveNext());
    EXPECT_FALSE(isComplete);
    EXPECT_FALSE(extraction.MoveNext());
    EXPECT_TRUE(isComplete);
    EXPECT_EQ(_files.LoadTextData(_url + "/out/sub/b.txt"), "B");
}

TEST_F(FileIoHelperTest, AnArchiveCannotWriteOutsideItsFolder) {
    const Bytes archive = ZipWriter().Add("a.txt", "A").Add("../evil.txt", "B").ToBytes();
    // Entries are written in order, so a.txt is already there when the second entry throws, and it
    // stays. The callback must not run after a failure.
    EXPECT_THROW(_files.ExtractData(archive, _url + "/out", [] { ADD_FAILURE(); }), IOException);
    EXPECT_TRUE(_files.IsFileExist(_url + "/out/a.txt"));
    EXPECT_FALSE(_files.IsFileExist(_url + "/evil.txt"));
}

struct Download : CachedImageHelper::IDownload {
    // An empty picture stands for a failed download, which must leave nothing in the cache.
    bool HasError() const override { return Picture.empty(); }
    Bytes GetResultAsBytes() override { return Picture; }
    void SetIsDisposable(bool) override {}

    Bytes Picture;
};

TEST_F(FileIoHelperTest, PicturesNamedAlikeAreCachedApart) {
    CachedImageHelper& cache = CachedImageHelper::Default();
    // The query makes the address longer than file systems usually allow a file name to be, yet
    // the cached name still ends in cover.png.
    const std::string url = "https://host/acids/cover.png?signature=" + std::string(500, 'x');
    std::string path;
    Download download;
    // Fills in `path` even when nothing is cached; SaveFileToLocal needs that value as its target.
    EXPECT_FALSE(cache.IsCachedInLocal(url, path));
    cache.SaveFileToLocal(download, path);
    EXPECT_FALSE(cache.IsCachedInLocal(url, path));

    download.Picture = "pixels";
    cache.SaveFileToLocal(download, path);
    EXPECT_TRUE(cache.IsCachedInLocal(url, path));
    EXPECT_THAT(path, AllOf(HasSubstr("/Cache/Images/"), EndsWith("cover.png")));
    EXPECT_FALSE(cache.IsCachedInLocal("https://host/bases/cover.png", path));
}

} // namespace
} // namespace Zemra::Zarar::Helpers
