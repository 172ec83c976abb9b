/*
 * Recognises plain PCM WAV files by walking their chunks, and turns their data into 16-bit
 * samples. Read needs the format chunk before the data chunk and returns nothing for whatever it
 * does not handle, so that the caller can turn to the media library. Its result holds a view into
 * the file's bytes, which must therefore outlive it until Decode has copied the samples out.
 */
#include "platform/media/WaveFile.h"

namespace Kelvo {
namespace {

constexpr std::uint16_t PlainPcm = 1;
constexpr std::uint32_t UnknownDataSize = 0xFFFFFFFF;
/// The start of a compressed stream carried in PCM samples (IEC 61937), which the library unpacks.
constexpr ByteView CarriedStreamMark{"\x72\xF8\x1F\x4E", 4};

std::uint32_t ReadLittleEndian(ByteView bytes, std::size_t at, int size) {
    // Works from the highest byte down: the bytes 44 AC in hexadecimal become AC, then AC44, which
    // is 44,100. The caller makes sure that the bytes exist.
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; i--) {
        value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
    }
    return value;
}

struct WaveFormat {
    std::uint16_t Tag = 0;
    int Channels = 0;
    std::uint32_t Frequency = 0;
    int BlockSize = 0;
    int BitsPerSample = 0;

    // The block size must agree with the other fields, 4 bytes for 16-bit stereo, which also keeps
    // the division by it in Read from meeting a zero. The frequency is capped because it is later
    // stored as an int.
    bool IsPlain() const {
        return Tag == PlainPcm && (Channels == 1 || Channels == 2) && (BitsPerSample == 8 || BitsPerSample == 16) &&
               BlockSize == Channels * BitsPerSample / 8 && Frequency > 0 && Frequency <= INT32_MAX;
    }
};

} // namespace

std::optional<WaveFile> WaveFile::Read(ByteView file) {
    if (file.size() < 12 || file.substr(0, 4) != "RIFF" || file.substr(8, 4) != "WAVE") {
        return std::nullopt;
    }
    std::optional<WaveFormat> format;
    // Chunks start on even offsets; a chunk of odd size is followed by a byte of padding.
    for (std::size_t at = 12; at + 8 <= file.size();) {
        const ByteView name = file.substr(at, 4);
        const std::uint32_t size = ReadLittleEndian(file, at + 4, 4);
        const std::size_t body = at + 8;
        if (name == "fmt ") {
            if (format || size < 16 || body + 16 > file.size()) {
                return std::nullopt;
            }
            format = WaveFormat{.Tag = static_cast<std::uint16_t>(ReadLittleEndian(file, body, 2)),
                                .Channels = static_cast<int>(ReadLittleEndian(file, body + 2, 2)),
                                .Frequency = ReadLittleEndian(file, body + 4, 4),
                                .BlockSize = static_cast<int>(ReadLittleEndian(file, body + 12, 2)),
                                .BitsPerSample = static_cast<int>(ReadLittleEndian(file, body + 14, 2))};
        } else if (name == "data") {
            if (!format || !format->IsPlain()) {
                return std::nullopt;
            }
            // A size of nothing or of the largest number marks a file written as a stream: it lasts to the end.
            const std::size_t available = file.size() - body;
            // A size larger than what is left, as in a file cut short, is reduced to the bytes
            // that exist.
            const std::size_t length =
                size == 0 || size == UnknownDataSize ? available : std::min<std::size_t>(size, available);
            const ByteView data = file.substr(body, length);
            // The whole data is searched, not just its start. A chance match in ordinary sound
            // costs only the quicker path, as the library then decodes the file.
            if (format->BitsPerSample == 16 && data.find(CarriedStreamMark) != ByteView::npos) {
                return std::nullopt;
            }
            // The division drops an incomplete last frame: 10 bytes of 16-bit stereo count as 2
            // frames.
            return WaveFile{.Frequency = static_cast<int>(format->Frequency),
                            .Channels = format->Channels,
                            .BytesPerSample = format->BitsPerSample / 8,
                            .FrameCount = length / format->BlockSize,
                            .Data = data};
        }
        // A chunk of 5 bytes advances by 6. Even an empty chunk moves past its 8-byte header, so
        // the walk ends.
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

Samples WaveFile::Decode(std::size_t mostValues) const {
    Samples samples;
    // The cap is rounded down to whole frames, so the channels stay paired: at most 5 values of
    // stereo give 2 frames, or 4 values.
    const std::size_t count = std::min(FrameCount, mostValues / Channels) * Channels;
    if (count == 0) {
        return samples;
    }
    samples.Frequency = Frequency;
    samples.Channels = Channels;
    samples.Values.resize(count);
    // For 8-bit data, 0 becomes -32,768, 128 becomes 0 and 255 becomes 32,512.
    for (std::size_t i = 0; i < count; i++) {
        // Unsigned 8-bit samples centre on 128; they widen as the library widens them.
        samples.Values[i] = BytesPerSample == 2
                                ? static_cast<std::int16_t>(ReadLittleEndian(Data, 2 * i, 2))
                                : static_cast<std::int16_t>((static_cast<std::uint8_t>(Data[i]) - 0x80) * 256);
    }
    return samples;
}

} // namespace Kelvo
