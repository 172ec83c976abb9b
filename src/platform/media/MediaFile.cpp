/*
 * Feeds a sound or video held in memory to the media library and gives back decoded frames, their
 * times and a length. Open builds a chain in order: an input that calls Read and Seek over the
 * bytes, a container that parses that input, and a decoder for the one chosen stream. ReadFrame
 * and MeasureLength both draw on ReadPacket and so share one forward position: measuring leaves no
 * packets to decode. Fetch stands apart and gathers bytes from a path or address.
 */
#include "platform/media/MediaFile.h"

#include "platform/media/MediaLibrary.h"

#include <algorithm>
#include <array>
#include <cstring>

extern "C" {
#include <libavutil/intreadwrite.h>
}

namespace Kelvo {
namespace {

constexpr const char* AcceptedFormats = "mp3,ogg,wav,mov,matroska,avi";
constexpr int ReadBlockSize = 1 << 15;
constexpr std::size_t LargestFile = std::size_t{1} << 30;
constexpr const char* StallTimeoutMicroseconds = "30000000";
/// A PCM stream in a WAV file asks for its data to be probed for a codec hidden inside, and the library probes
/// again with each packet it adds, up to its default of 2,500: the probing then grows with the square of the
/// file's length (4 ms for a 65 kB sound). One packet is enough to tell a codec whose header starts the data.
constexpr int ProbedPackets = 1;

/// The samples that an encoder put before or after the sound itself.
std::int64_t CountPadding(const AVPacket& packet) {
    const MediaLibrary& av = MediaLibrary::Loaded();
    std::size_t size = 0;
    const std::uint8_t* counts = av.av_packet_get_side_data(&packet, AV_PKT_DATA_SKIP_SAMPLES, &size);
    // The side data opens with two little-endian 32-bit counts, to skip at the start and to
    // discard at the end. The first is widened before the addition, so the sum cannot wrap.
    return counts && size >= 8 ? std::int64_t{AV_RL32(counts)} + AV_RL32(counts + 4) : 0;
}

} // namespace

void MediaFile::Releaser::operator()(AVIOContext* input) const {
    const MediaLibrary& av = MediaLibrary::Loaded();
    // Freeing the context does not free its buffer, and the library may have replaced the buffer
    // it was given, so the current one is released through the context first.
    av.av_freep(static_cast<void*>(&input->buffer));
    av.avio_context_free(&input);
}

void MediaFile::Releaser::operator()(AVFormatContext* format) const {
    const MediaLibrary& av = MediaLibrary::Loaded();
    av.avformat_close_input(&format);
}

void MediaFile::Releaser::operator()(AVCodecContext* decoder) const {
    const MediaLibrary& av = MediaLibrary::Loaded();
    av.avcodec_free_context(&decoder);
}

void MediaFile::Releaser::operator()(AVPacket* packet) const {
    const MediaLibrary& av = MediaLibrary::Loaded();
    av.av_packet_free(&packet);
}

void MediaFile::Releaser::operator()(AVFrame* frame) const {
    const MediaLibrary& av = MediaLibrary::Loaded();
    av.av_frame_free(&frame);
}

std::unique_ptr<MediaFile> MediaFile::Open(std::shared_ptr<const Bytes> content, Track track) {
    if (!MediaLibrary::Get()) {
        return nullptr;
    }
    // The input keeps a raw pointer to this object, so the object must stay at one address;
    // returning moves just its owner.
    auto file = std::make_unique<MediaFile>();
    file->_content = std::move(content);
    return file->OpenContainer() && file->OpenDecoder(track) ? std::move(file) : nullptr;
}

std::shared_ptr<const Bytes> MediaFile::Fetch(const std::string& location, const std::atomic<bool>& isCancelled) {
    if (!MediaLibrary::Get()) {
        return nullptr;
    }
    const MediaLibrary& av = MediaLibrary::Loaded();
    const AVIOInterruptCB interrupt{[](void* flag) -> int { return *static_cast<std::atomic<bool>*>(flag); },
                                    const_cast<std::atomic<bool>*>(&isCancelled)};
    const bool isRemote = location.starts_with("http://") || location.starts_with("https://");
    AVDictionary* options = nullptr;
    av.av_dict_set(&options, "protocol_whitelist", isRemote ? "http,https,httpproxy,tcp,tls" : "file", 0);
    av.av_dict_set(&options, "tls_verify", "1", 0);
    av.av_dict_set(&options, "rw_timeout", StallTimeoutMicroseconds, 0);
    AVIOContext* input = nullptr;
    // The prefix keeps a path with a colon in it, such as a:b.ogg, from being taken for a protocol
    // name.
    const std::string url = isRemote ? location : "file:" + location;
    int result = av.avio_open2(&input, url.c_str(), AVIO_FLAG_READ, &interrupt, &options);
    av.av_dict_free(&options);

    auto content = std::make_shared<Bytes>();
    std::array<std::uint8_t, ReadBlockSize> block{};
    // A 70,000-byte file takes reads of 32,768, 32,768 and 4,464 bytes, and a fourth returns
    // AVERROR_EOF. Cancelling between reads or reaching the size limit leaves a non-negative
    // result, which the return below turns into null.
    while (result >= 0 && content->size() < LargestFile && !isCancelled) {
        result = av.avio_read(input, block.data(), ReadBlockSize);
        content->insert(content->end(), block.begin(), block.begin() + std::max(result, 0));
    }
    av.avio_closep(&input);
    return result == AVERROR_EOF ? content : nullptr;
}

int MediaFile::Read(void* file, std::uint8_t* buffer, int size) {
    MediaFile& self = *static_cast<MediaFile*>(file);
    // Seek may leave the position past the end; the count is then negative and is answered as the
    // end.
    const std::int64_t count = std::min<std::int64_t>(size, std::ssize(*self._content) - self._position);
    if (count <= 0) {
        return AVERROR_EOF;
    }
    std::memcpy(buffer, self._content->data() + self._position, count);
    self._position += count;
    return static_cast<int>(count);
}

std::int64_t MediaFile::Seek(void* file, std::int64_t offset, int origin) {
    MediaFile& self = *static_cast<MediaFile*>(file);
    if (origin == AVSEEK_SIZE) {
        return std::ssize(*self._content);
    }
    if ((origin & ~AVSEEK_FORCE) != SEEK_SET || offset < 0) {
        return AVERROR(EINVAL);
    }
    return self._position = offset;
}

bool MediaFile::OpenContainer() {
    const MediaLibrary& av = MediaLibrary::Loaded();
    auto* buffer = static_cast<std::uint8_t*>(av.av_malloc(ReadBlockSize));
    _input.reset(av.avio_alloc_context(buffer, ReadBlockSize, 0, this, Read, nullptr, Seek));
    AVFormatContext* format = av.avformat_alloc_context();
    format->pb = _input.get();
    format->format_whitelist = av.av_strdup(AcceptedFormats);
    format->max_probe_packets = ProbedPackets;
    // On failure this call frees the format itself, so _format takes ownership only after success.
    // The input belongs to _input either way.
    if (av.avformat_open_input(&format, "", nullptr, nullptr) < 0) {
        return false;
    }
    _format.reset(format);
    return av.avformat_find_stream_info(format, nullptr) >= 0;
}

bool MediaFile::OpenDecoder(Track track) {
    const MediaLibrary& av = MediaLibrary::Loaded();
    const AVCodec* codec = nullptr;
    const AVMediaType type = track == Track::Sound ? AVMEDIA_TYPE_AUDIO : AVMEDIA_TYPE_VIDEO;
    _stream = av.av_find_best_stream(_format.get(), type, -1, -1, &codec, 0);
    if (_stream < 0) {
        return false;
    }
    const AVStream& stream = *_format->streams[_stream];
    _packet.reset(av.av_packet_alloc());
    _frame.reset(av.av_frame_alloc());
    _decoder.reset(av.avcodec_alloc_context3(codec));
    _decoder->pkt_timebase = stream.time_base;
    _decoder->thread_count = track == Track::Picture ? 2 : 1;
    return av.avcodec_parameters_to_context(_decoder.get(), stream.codecpar) >= 0 &&
           av.avcodec_open2(_decoder.get(), codec, nullptr) >= 0;
}

bool MediaFile::ReadPacket() {
    const MediaLibrary& av = MediaLibrary::Loaded();
    do {
        // av_read_frame does not release what the packet held before, so each round does; this
        // also drops the packets of other streams.
        av.av_packet_unref(_packet.get());
        if (av.av_read_frame(_format.get(), _packet.get()) < 0) {
            return false;
        }
    } while (_packet->stream_index != _stream);
    return true;
}

const AVFrame* MediaFile::ReadFrame() {
    const MediaLibrary& av = MediaLibrary::Loaded();
    bool isDrained = false;
    // The decoder is asked for output before it gets more input, since a packet may yield several
    // frames or none. When the packets run out, a null one flushes the decoder; frames it held
    // back then come out one per call, and null follows when it has no more.
    while (av.avcodec_receive_frame(_decoder.get(), _frame.get()) < 0) {
        if (isDrained) {
            return nullptr;
        }
        isDrained = !ReadPacket();
        av.avcodec_send_packet(_decoder.get(), isDrained ? nullptr : _packet.get());
    }
    return _frame.get();
}

double MediaFile::GetTime(const AVFrame& frame) const {
    if (frame.best_effort_timestamp == AV_NOPTS_VALUE) {
        return -1;
    }
    const AVStream& stream = *_format->streams[_stream];
    const double start = stream.start_time == AV_NOPTS_VALUE ? 0 : static_cast<double>(stream.start_time);
    // With a time base of 1/90000, a start of 9,000 and a timestamp of 99,000, this gives 1
    // second.
    return (static_cast<double>(frame.best_effort_timestamp) - start) * av_q2d(stream.time_base);
}

double MediaFile::MeasureLength() {
    const AVStream& stream = *_format->streams[_stream];
    double ticks = 0;
    double padding = 0;
    while (ReadPacket()) {
        ticks += static_cast<double>(_packet->duration);
        padding += static_cast<double>(CountPadding(*_packet));
    }
    const int sampleRate = stream.codecpar->sample_rate;
    // Ticks count in the stream's time base but padding in samples. At 48,000 Hz with a base of
    // 1/48000, 94 packets of 1,024 ticks less 256 samples of padding make 2 seconds.
    const double seconds = ticks * av_q2d(stream.time_base) - (sampleRate > 0 ? padding / sampleRate : 0);
    // A video may leave out the packets of unchanged pictures, or their lengths.
    const bool isPicture = stream.codecpar->codec_type == AVMEDIA_TYPE_VIDEO;
    // An unknown container duration is a huge negative number, so the maximum passes over it. For
    // sound the other operand is 0, which keeps the length from going negative.
    return std::max(seconds, isPicture ? static_cast<double>(_format->duration) / AV_TIME_BASE : 0);
}

} // namespace Kelvo
