#pragma once

#include "platform/media/MediaFile.h"
#include "platform/render/textures/Image.h"

struct SwsContext;

namespace Kelvo {

/// The pictures of a video file, read forwards. All come out at the size of the first.
class PictureStream {
public:
    /// Null when the file holds no picture.
    static std::unique_ptr<PictureStream> Open(std::shared_ptr<const Bytes> file);

    PictureStream() = default;
    PictureStream(const PictureStream&) = delete;
    PictureStream& operator=(const PictureStream&) = delete;
    ~PictureStream();

    int GetWidth() const { return _width; }
    int GetHeight() const { return _height; }

    /// Writes the picture that is due at `seconds`; false when that is the one already given.
    bool Advance(double seconds, Image& image);

private:
    bool Convert(const AVFrame& frame, Image& image);

    std::unique_ptr<MediaFile> _file;
    const AVFrame* _next = nullptr;
    AVFrame* _due = nullptr;
    SwsContext* _converter = nullptr;
    std::vector<std::uint8_t> _rows;
    int _width = 0;
    int _height = 0;
};

} // namespace Kelvo
