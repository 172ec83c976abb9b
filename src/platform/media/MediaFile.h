#pragma once

#include "kit/io/Bytes.h"

#include <atomic>
#include <memory>
#include <string>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVIOContext;
struct AVPacket;

namespace Kelvo {

/// Reads one track of a sound or video file that lies in memory. Only self-contained formats are accepted, so a
/// file cannot make the decoder open another. It uses no counted objects, so any one thread may own it.
class MediaFile {
public:
    enum class Track { Sound, Picture };

    /// Null when the content is no such file, or lacks the track.
    static std::unique_ptr<MediaFile> Open(std::shared_ptr<const Bytes> content, Track track);
    /// Reads a path or an http(s) address to its end. Null on a failure, and once `isCancelled` is set.
    static std::shared_ptr<const Bytes> Fetch(const std::string& location, const std::atomic<bool>& isCancelled);

    /// Valid until the next call; null at the end. Damaged packets are passed over.
    const AVFrame* ReadFrame();
    /// In seconds from the track's start; negative when the frame does not say.
    double GetTime(const AVFrame& frame) const;
    /// In seconds. It walks the packets without decoding them, which uses the file up.
    double MeasureLength();

private:
    struct Releaser {
        void operator()(AVIOContext* input) const;
        void operator()(AVFormatContext* format) const;
        void operator()(AVCodecContext* decoder) const;
        void operator()(AVPacket* packet) const;
        void operator()(AVFrame* frame) const;
    };
    template <class T>
    using Owned = std::unique_ptr<T, Releaser>;

    static int Read(void* file, std::uint8_t* buffer, int size);
    static std::int64_t Seek(void* file, std::int64_t offset, int origin);

    bool OpenContainer();
    bool OpenDecoder(Track track);
    bool ReadPacket();

    std::shared_ptr<const Bytes> _content;
    std::int64_t _position = 0;
    int _stream = -1;
    Owned<AVIOContext> _input;
    Owned<AVFormatContext> _format;
    Owned<AVCodecContext> _decoder;
    Owned<AVPacket> _packet;
    Owned<AVFrame> _frame;
};

} // namespace Kelvo
