#include "kit/text/Text.h"
#include "platform/render/textures/Image.h"
#include "platform/window/WindowLibrary.h"

#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <thread>

using namespace Kelvo;
using namespace std::literals;
using testing::HasSubstr;

namespace {

/// Two rows of two pixels: red and green above, blue and a half-transparent white below.
constexpr std::string_view SmallPicture =
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x02\x08\x06\x00\x00"
    "\x00\x72\xb6\x0d\x24\x00\x00\x00\x13\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\xc0\xf0\x1f\x0c\x81\x34\x08\x34\x00\x00"
    "\x49\x49\x09\x78\x28\xa0\xdb\x77\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82"sv;

// Each test runs in a process of its own, so nothing has loaded the libraries before this one begins to.
TEST(PictureLibrary, PicturesDecodeOnManyThreadsAtOnceWhileTheLibrariesStillLoad) {
    WindowLibrary::LoadAhead();
    constexpr int Count = 8;
    std::vector<std::optional<Image>> decoded(Count);
    std::vector<const WindowLibrary*> found(Count);
    {
        std::vector<std::jthread> threads;
        for (int index = 0; index < Count; index++) {
            threads.emplace_back([&, index] {
                found[index] = &WindowLibrary::Loaded();
                decoded[index] = Image::Decode(SmallPicture);
            });
        }
    }
    WindowLibrary::LoadAhead();
    for (int index = 0; index < Count; index++) {
        SCOPED_TRACE(index);
        EXPECT_EQ(found[index], &WindowLibrary::Loaded()) << "the libraries were loaded more than once";
        ASSERT_TRUE(decoded[index]);
        EXPECT_EQ(decoded[index]->Width, 2);
        EXPECT_EQ(decoded[index]->Height, 2);
        EXPECT_THAT(decoded[index]->Pixels, testing::ElementsAre(Color32{0, 0, 255, 255}, Color32{255, 255, 255, 128},
                                                                 Color32{255, 0, 0, 255}, Color32{0, 255, 0, 255}));
    }
}

/// A PNG file of that header whose pixels are `pixels` deflated at `level`, split into IDAT chunks of `chunk` bytes.
std::string Png(std::uint32_t width, std::uint32_t height, std::uint8_t colorType, std::uint8_t interlace,
                const std::string& pixels, int level, std::size_t chunk = 1 << 20) {
    const auto bigEndian = [](std::uint32_t value) {
        return std::string{static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                           static_cast<char>(value >> 8), static_cast<char>(value)};
    };
    std::string file = "\x89PNG\r\n\x1a\n";
    const auto addChunk = [&](std::string_view type, std::string_view data) {
        const std::string typed = std::string(type) + std::string(data);
        const auto crc = static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size())));
        file += bigEndian(static_cast<std::uint32_t>(data.size())) + typed + bigEndian(crc);
    };
    addChunk("IHDR", bigEndian(width) + bigEndian(height) + std::string{8, static_cast<char>(colorType), 0, 0} +
                         std::string(1, static_cast<char>(interlace)));
    std::string deflated(compressBound(pixels.size()), '\0');
    uLongf size = deflated.size();
    compress2(reinterpret_cast<Bytef*>(deflated.data()), &size, reinterpret_cast<const Bytef*>(pixels.data()),
              pixels.size(), level);
    deflated.resize(size);
    for (std::size_t at = 0; at < deflated.size(); at += chunk) {
        addChunk("IDAT", std::string_view(deflated).substr(at, chunk));
    }
    addChunk("IEND", "");
    return file;
}

/// What the standard error gets while `action` runs.
template <class Action>
std::string ErrorOutputOf(Action action) {
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    std::FILE* capture = std::tmpfile();
    dup2(fileno(capture), STDERR_FILENO);
    action();
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::rewind(capture);
    std::string text;
    for (int read; (read = std::fgetc(capture)) != EOF;) {
        text += static_cast<char>(read);
    }
    std::fclose(capture);
    return text;
}

/// What the PNG decoder warns of, such as data that inflate beyond the pixels though their compressed bytes are
/// within what the pixels could take, goes to the log with the file that the picture came from, and so to the
/// console with it, never without it; the pixels are read all the same.
TEST(PictureLibrary, TheDecodersWarningsAreLoggedWithTheFile) {
    std::string rows;
    for (int y = 0; y < 64; y++) {
        rows += '\0' + std::string(64 * 4, static_cast<char>(y));
    }
    for (const std::size_t extra : {std::size_t{1} << 10, std::size_t{1} << 20, std::size_t{16} << 20}) {
        SCOPED_TRACE(extra);
        Testing::ExpectLogged("'Pictures/Flask.png': the PNG decoder warns: ");
        std::optional<Image> decoded;
        const std::string file = Png(64, 64, 6, 0, rows + std::string(extra, '\0'), 9);
        const std::string output = ErrorOutputOf([&] { decoded = Image::Decode(file, nullptr, "Pictures/Flask.png"); });
        for (const std::string& line :
             output.empty() ? std::vector<std::string>{} : Text::Split(Text::TrimEnd(output), '\n')) {
            EXPECT_THAT(line, HasSubstr("'Pictures/Flask.png': the PNG decoder warns: "));
        }
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->At(5, 0), (Color32{63, 63, 63, 63}));
        Testing::VerifyLogged();
    }
    // A file cut short is refused with the decoder's reason, which names no console either.
    std::string failure;
    const std::string whole = Png(64, 64, 6, 0, rows, 9);
    EXPECT_EQ(ErrorOutputOf([&] { EXPECT_FALSE(Image::Decode(whole.substr(0, whole.size() - 40), &failure)); }), "");
    EXPECT_THAT(failure, HasSubstr("ends"));
}

/// What a decoder makes of a picture grows with its area and with the bytes that it inflates, not with its file:
/// a picture of more pixels than the limit, each side within its own, and a PNG whose compressed data inflate to far
/// more than its pixels are refused before a decoder begins, in every shape; pictures at the limits are read.
TEST(PictureLibrary, PicturesThatWouldCostMoreThanTheirPixelsAreRefusedBeforeTheyAreDecoded) {
    const std::string bomb(std::size_t{64} << 20, '\0');
    const struct {
        const char* Shape;
        std::string File;
        const char* Refusal;
    } refused[] = {
        {"one pixel more than the area", Png(4097, 4096, 6, 0, "", 9), "16777216 pixels"},
        {"a long strip", Png(16384, 1025, 6, 0, "", 9), "16777216 pixels"},
        {"the largest square", Png(16384, 16384, 2, 0, "", 9), "16777216 pixels"},
        {"a small picture of inflated zeros", Png(64, 64, 6, 0, bomb, 9), "compressed pixels"},
        {"in many chunks", Png(64, 64, 6, 0, bomb, 9, 1000), "compressed pixels"},
        {"of grey pixels", Png(64, 64, 0, 0, bomb, 9), "compressed pixels"},
        {"interlaced", Png(64, 64, 6, 1, bomb, 9), "compressed pixels"},
    };
    for (const auto& [shape, file, refusal] : refused) {
        try {
            Image::Decode(file);
            ADD_FAILURE() << "decoded " << shape;
        } catch (const Kit::FormatException& failure) {
            EXPECT_THAT(failure.what(), testing::HasSubstr(refusal)) << shape;
        }
    }
    // Stored without compression, the data are a little longer than the pixels.
    std::string rows;
    for (int y = 0; y < 64; y++) {
        rows += '\0' + std::string(64 * 4, static_cast<char>(y));
    }
    const std::optional<Image> stored = Image::Decode(Png(64, 64, 6, 0, rows, 0));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->At(5, 0), (Color32{63, 63, 63, 63}));
    const std::optional<Image> largest = Image::Decode(Image(4096, 4096, {1, 2, 3, 4}).EncodePng());
    ASSERT_TRUE(largest);
    EXPECT_EQ(largest->At(4095, 4095), (Color32{1, 2, 3, 4}));
}

} // namespace
