#include "platform/render/textures/Image.h"
#include "platform/window/WindowLibrary.h"

#include <thread>

using namespace Kelvo;
using namespace std::literals;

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

} // namespace
