/*
 * Plays a video forwards by holding one decoded frame ahead of the picture on show. Open decodes
 * the first frame, which fixes the output size. Advance then moves each frame whose time has come
 * into _due, and Convert scales the last of them into the caller's image, so skipped frames are
 * decoded but not converted.
 */
#include "platform/media/PictureStream.h"

#include "platform/media/MediaLibrary.h"

#include <array>
#include <cstring>

namespace Kelvo {
namespace {

/// The converter writes whole vectors, and so may reach past the end of a row.
constexpr int RowAlignment = 64;
/// After a stall the picture catches up over several frames, rather than cause another.
constexpr int MostPicturesPerAdvance = 16;

} // namespace

std::unique_ptr<PictureStream> PictureStream::Open(std::shared_ptr<const Bytes> file) {
    auto stream = std::make_unique<PictureStream>();
    stream->_file = MediaFile::Open(std::move(file), MediaFile::Track::Picture);
    stream->_next = stream->_file ? stream->_file->ReadFrame() : nullptr;
    if (!stream->_next || std::max(stream->_next->width, stream->_next->height) > Image::MaxSize) {
        return nullptr;
    }
    stream->_width = stream->_next->width;
    stream->_height = stream->_next->height;
    stream->_due = MediaLibrary::Loaded().av_frame_alloc();
    return stream;
}

PictureStream::~PictureStream() {
    // A stream whose file could not be opened holds nothing of the library's.
    if (const MediaLibrary* av = _file ? MediaLibrary::Get() : nullptr) {
        av->av_frame_free(&_due);
        av->sws_freeContext(_converter);
    }
}

bool PictureStream::Advance(double seconds, Image& image) {
    const MediaLibrary& av = MediaLibrary::Loaded();
    int count = 0;
    // With frames at 0, 0.04, 0.08 and 0.12, a first call for 0.1 seconds takes three, converts
    // the one at 0.08 and keeps 0.12 waiting. A frame without a time reports -1 and so is due at
    // once.
    for (; _next && _file->GetTime(*_next) <= seconds && count < MostPicturesPerAdvance; count++) {
        av.av_frame_unref(_due);
        // The reference must be taken before ReadFrame, which reuses the frame that _next points
        // to.
        av.av_frame_ref(_due, _next);
        _next = _file->ReadFrame();
    }
    return count > 0 && Convert(*_due, image);
}

bool PictureStream::Convert(const AVFrame& frame, Image& image) {
    const MediaLibrary& av = MediaLibrary::Loaded();
    // The call returns the old converter if it still fits, or else frees it and makes another, so
    // its result must replace the pointer even when null.
    _converter =
        av.sws_getCachedContext(_converter, frame.width, frame.height, static_cast<AVPixelFormat>(frame.format), _width,
                                _height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!_converter) {
        return false;
    }
    const int rowSize = _width * static_cast<int>(sizeof(Color32));
    // This leaves 65 to 128 spare bytes after each row: a width of 100 needs 400 bytes and gets
    // 512.
    const int stride = (rowSize / RowAlignment + 2) * RowAlignment;
    _rows.resize(static_cast<std::size_t>(stride) * _height);
    const std::array<std::uint8_t*, 4> planes{_rows.data()};
    const std::array<int, 4> strides{stride};
    av.sws_scale(_converter, frame.data, frame.linesize, 0, frame.height, planes.data(), strides.data());

    if (image.Width != _width || image.Height != _height) {
        image = Image(_width, _height);
    }
    // The rows are flipped: the top row of the video lands in the image's last row. The spare
    // bytes are left behind.
    for (int row = 0; row < _height; row++) {
        std::memcpy(&image.At(0, _height - 1 - row), &_rows[static_cast<std::size_t>(stride) * row], rowSize);
    }
    return true;
}

} // namespace Kelvo
