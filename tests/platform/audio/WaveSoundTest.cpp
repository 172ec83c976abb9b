/*
 * Builds WAVE files in memory, byte by byte, and checks how they are decoded. Chunk, FormatChunk
 * and Riff assemble a file, while SampleBytes and SamplesOf give the same sawtooth as stored bytes
 * and as the decoded values expected of them. Plain 8-bit and 16-bit files must decode without the
 * media library, and other forms through it. Damaged files and false sizes must be refused or kept
 * within the bytes that are there.
 */
#include "platform/audio/AudioClip.h"
#include "platform/audio/Tones.h"
#include "platform/media/MediaFile.h"
#include "platform/media/WaveFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

using namespace Kelvo;
using namespace Testing;

namespace {

// Gives the lowest `size` bytes of the value, lowest first, and drops any higher ones: 8000 is
// 0x1F40, so four bytes are 40 1F 00 00. `size` may be at most 4, as a shift by 32 or more is
// undefined.
std::string LittleEndian(std::uint32_t value, int size) {
    std::string bytes;
    for (int i = 0; i < size; i++) {
        bytes += static_cast<char>(value >> (8 * i) & 0xFF);
    }
    return bytes;
}

// `declared` replaces only the size written in the header, so a test can make it disagree with the
// body. A body of odd length gets a padding byte that the size does not count: a body of "x"
// declares 1 and the chunk takes 8 + 1 + 1 = 10 bytes. The name must have four characters.
std::string Chunk(const std::string& name, const std::string& body, std::optional<std::uint32_t> declared = {}) {
    return name + LittleEndian(declared.value_or(body.size()), 4) + body + (body.size() % 2 ? std::string(1, 0) : "");
}

// The defaults are plain 16-bit mono, so a test names only what differs. Tag 1 is integer PCM and
// 3 is floating point.
struct WaveForm {
    int Tag = 1;
    int Channels = 1;
    int Frequency = 8000;
    int BitsPerSample = 16;
};

// The chunk is 24 bytes: an 8-byte header, then tag at 8, channels at 10, frequency at 12, bytes
// per second at 16, block at 20 and bits at 22. SizesThatLieAreReadWithinTheFile cuts it at these
// offsets, so a change of layout must be carried over there.
std::string FormatChunk(const WaveForm& form) {
    // Bytes of one frame, that is, one sample for each channel: 8-bit stereo gives 2 * 8 / 8 = 2.
    const int block = form.Channels * form.BitsPerSample / 8;
    return Chunk("fmt ", LittleEndian(form.Tag, 2) + LittleEndian(form.Channels, 2) + LittleEndian(form.Frequency, 4) +
                             LittleEndian(form.Frequency * block, 4) + LittleEndian(block, 2) +
                             LittleEndian(form.BitsPerSample, 2));
}

std::string Riff(const std::string& chunks) {
    // The size counts the four letters of "WAVE" but not the first eight bytes of the file.
    return "RIFF" + LittleEndian(chunks.size() + 4, 4) + "WAVE" + chunks;
}

/// `count` samples of a sawtooth that covers the whole range of the form.
std::string SampleBytes(int bitsPerSample, int count) {
    std::string bytes;
    for (int i = 0; i < count; i++) {
        // Runs from -32768 to 32767 and wraps. An 8-bit WAVE sample is unsigned with its middle at
        // 128, so its upper byte is shifted by 128: for i = 1 the value is -31771, its upper byte
        // -125, and the stored byte 3.
        const int value = (i * 997) % 65536 - 32768;
        bytes += bitsPerSample == 16 ? LittleEndian(static_cast<std::uint16_t>(value), 2)
                                     : std::string(1, static_cast<char>((value >> 8) + 128));
    }
    return bytes;
}

// Must use the same formula as SampleBytes. From 8 bits only the upper byte survives, scaled back
// by 256: for i = 1, -125 * 256 = -32000 instead of -31771.
std::vector<std::int16_t> SamplesOf(int bitsPerSample, int count) {
    std::vector<std::int16_t> values;
    for (int i = 0; i < count; i++) {
        const int value = (i * 997) % 65536 - 32768;
        values.push_back(static_cast<std::int16_t>(bitsPerSample == 16 ? value : (value >> 8) * 256));
    }
    return values;
}

// Gives 0 where the library cannot open the file, which no plain case has as its length.
double LengthByTheMediaLibrary(const std::string& file) {
    const auto media = MediaFile::Open(std::make_shared<const Bytes>(file), MediaFile::Track::Sound);
    return media ? media->MeasureLength() : 0;
}

struct PlainCase {
    const char* Name;
    WaveForm Form;
    std::string File;
    std::size_t FrameCount;
};

// `FrameCount` follows from the bytes present, not from the declared size: 8000 bytes of 16-bit
// mono are 4000 frames, whether the header claims 1,000,000 or 0. The 5999 bytes of 8-bit stereo
// hold 2999 whole frames, and the last byte is dropped.
std::vector<PlainCase> PlainCases() {
    const WaveForm mono16{};
    const WaveForm stereo8{.Channels = 2, .Frequency = 22050, .BitsPerSample = 8};
    const std::string data16 = SampleBytes(16, 4000);
    const std::string data8 = SampleBytes(8, 6000);
    return {
        {"16-bit mono", mono16, Riff(FormatChunk(mono16) + Chunk("data", data16)), 4000},
        {"8-bit stereo", stereo8, Riff(FormatChunk(stereo8) + Chunk("data", data8)), 3000},
        {"an odd chunk before the data", mono16,
         Riff(Chunk("LIST", "INFOabc") + FormatChunk(mono16) + Chunk("junk", "x") + Chunk("data", data16)), 4000},
        {"metadata after the data", mono16, Riff(FormatChunk(mono16) + Chunk("data", data16) + Chunk("LIST", "INFO")),
         4000},
        {"a size beyond the file's end", mono16, Riff(FormatChunk(mono16) + Chunk("data", data16, 1'000'000)), 4000},
        {"a size left open by a stream", mono16, Riff(FormatChunk(mono16) + Chunk("data", data16, 0)), 4000},
        {"half a frame at the end", stereo8, Riff(FormatChunk(stereo8) + Chunk("data", data8.substr(0, 5999))), 2999},
    };
}

TEST(WaveSounds, PlainPcmGivesTheLengthAndSamplesThatTheMediaLibraryGives) {
    for (const PlainCase& test : PlainCases()) {
        SCOPED_TRACE(test.Name);
        // For the 16-bit cases this is 4000 / 8000 = 0.5 seconds.
        const double length = static_cast<double>(test.FrameCount) / test.Form.Frequency;
        EXPECT_DOUBLE_EQ(LengthByTheMediaLibrary(test.File), length);
        const Ref<AudioClip> clip = AudioClip::Decode(test.File);
        ASSERT_TRUE(clip);
        EXPECT_FLOAT_EQ(clip->GetLength(), static_cast<float>(length));
        const Samples& samples = clip->GetSamples();
        EXPECT_EQ(samples.Frequency, test.Form.Frequency);
        EXPECT_EQ(samples.Channels, test.Form.Channels);
        EXPECT_EQ(samples.Values,
                  SamplesOf(test.Form.BitsPerSample, static_cast<int>(test.FrameCount) * test.Form.Channels));
    }
}

TEST(WaveSounds, OtherFormsAreStillDecodedByTheMediaLibrary) {
    const auto floats = [](int channels) {
        std::string bytes;
        for (int i = 0; i < 8000 * channels; i++) {
            const float value = static_cast<float>(i % 100) / 200;
            std::uint32_t bits = 0;
            // Copies the bit pattern of the float, since LittleEndian takes an integer and a
            // conversion would cut the fraction off.
            std::memcpy(&bits, &value, sizeof bits);
            bytes += LittleEndian(bits, 4);
        }
        return bytes;
    };
    struct Case {
        const char* Name;
        std::string File;
        double Length;
        int Channels;
    };
    // Each case holds 8000 frames at 8000 Hz, so one second. Six channels are expected to come out
    // as two.
    const Case cases[] = {
        {"floating point", Riff(FormatChunk({.Tag = 3, .BitsPerSample = 32}) + Chunk("data", floats(1))), 1, 1},
        {"six channels", Riff(FormatChunk({.Channels = 6}) + Chunk("data", SampleBytes(16, 6 * 8000))), 1, 2},
        {"24-bit", Riff(FormatChunk({.BitsPerSample = 24}) + Chunk("data", std::string(3 * 8000, '\x10'))), 1, 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        const Ref<AudioClip> clip = AudioClip::Decode(test.File);
        ASSERT_TRUE(clip);
        EXPECT_NEAR(clip->GetLength(), test.Length, 0.01);
        EXPECT_NEAR(clip->GetSamples().GetLength(), test.Length, 0.01);
        EXPECT_EQ(clip->GetSamples().Channels, test.Channels);
    }
}

TEST(WaveSounds, DamagedOnesAreNoSound) {
    const std::string data = SampleBytes(16, 100);
    // In turn: no data, no format, empty data, a frequency of zero, a format of 5 bytes instead of
    // 16, a file cut 10 bytes into its format, and a bare file mark. The empty data also declares
    // size 0, but unlike the open-ended stream among the plain cases it has no bytes after it.
    for (const std::string& file : {
             Riff(FormatChunk({})),
             Riff(Chunk("data", data)),
             Riff(FormatChunk({}) + Chunk("data", "")),
             Riff(FormatChunk({.Frequency = 0}) + Chunk("data", data)),
             Riff(Chunk("fmt ", "short") + Chunk("data", data)),
             Riff(FormatChunk({})).substr(0, 30),
             std::string("RIFF"),
         }) {
        EXPECT_FALSE(AudioClip::Decode(file));
    }
}

/// Sizes and counts that a downloaded file may give falsely: whatever the reader makes of them, it reads no byte
/// beyond the file and decodes no more frames than its data holds.
TEST(WaveSounds, SizesThatLieAreReadWithinTheFile) {
    const std::string data = SampleBytes(16, 100);
    const std::string format = FormatChunk({});
    struct Case {
        const char* Name;
        std::string File;
        std::optional<std::size_t> FrameCount; // none: refused, left to the library
    };
    // No count means that WaveFile refuses the file, while 0 means that it accepts it and finds no
    // whole frame. The claim 0xFFFFFFFF is odd, so rounding it up for the padding byte would wrap
    // to 0 in 32 bits. The rate 0x80000000 is one more than the largest 32-bit int.
    const Case cases[] = {
        {"a chunk before the format that claims four gigabytes",
         Riff(Chunk("LIST", "ab", 0xFFFFFFFF) + format + Chunk("data", data)),
         {}},
        {"a format chunk that claims four gigabytes",
         Riff(Chunk("fmt ", format.substr(8, 16), 0xFFFFFFFF) + Chunk("data", data)),
         {}},
        {"data that claims all but the last byte of four gigabytes", Riff(format + Chunk("data", data, 0xFFFFFFFE)),
         100},
        {"data whose header is cut short", Riff(format) + "data" + LittleEndian(200, 2), {}},
        {"data of one byte where a frame takes two", Riff(format + Chunk("data", "x")), 0},
        {"a block that is not the channels' samples",
         Riff(Chunk("fmt ", format.substr(8, 12) + LittleEndian(1, 2) + LittleEndian(16, 2)) + Chunk("data", data)),
         {}},
        {"no channels", Riff(FormatChunk({.Channels = 0}) + Chunk("data", data)), {}},
        {"a rate beyond any int",
         Riff(Chunk("fmt ", format.substr(8, 4) + LittleEndian(0x80000000u, 4) + format.substr(16, 8)) +
              Chunk("data", data)),
         {}},
        {"a second format after the first", Riff(format + FormatChunk({.Channels = 2}) + Chunk("data", data)), {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        // A copy of exactly the file's bytes, so that a read beyond them meets the sanitizer.
        const auto file = std::make_unique<char[]>(test.File.size());
        std::memcpy(file.get(), test.File.data(), test.File.size());
        // The wave's data points into these bytes, so `file` must outlive `wave`.
        const ByteView bytes(file.get(), test.File.size());
        const std::optional<WaveFile> wave = WaveFile::Read(bytes);
        ASSERT_EQ(wave.has_value(), test.FrameCount.has_value());
        if (!wave) {
            continue;
        }
        EXPECT_EQ(wave->FrameCount, *test.FrameCount);
        EXPECT_GE(wave->Data.data(), bytes.data());
        EXPECT_LE(wave->Data.data() + wave->Data.size(), bytes.data() + bytes.size());
        // With the largest possible request, only the wave's own frame count can bound the result.
        EXPECT_EQ(wave->Decode(SIZE_MAX).Values.size(), wave->FrameCount * static_cast<std::size_t>(wave->Channels));
    }
}

// Finds the library by its name among the files mapped into this process; where the list cannot be
// read, the answer is false.
bool IsMediaLibraryLoaded() {
    std::ifstream maps("/proc/self/maps");
    std::stringstream text;
    text << maps.rdbuf();
    return text.str().find("libavformat") != std::string::npos;
}

TEST(WaveSounds, PlainOnesAreReadWithoutLoadingTheMediaLibrary) {
    // A fresh process, which no other test has made load the library.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            for (const PlainCase& test : PlainCases()) {
                // The plain files come before the Ogg file, which does need the library. Decoding
                // that one last shows that the check can see the library at all; the other way
                // round, the plain files would find it already loaded.
                const Ref<AudioClip> wave = AudioClip::Decode(test.File);
                if (!wave || wave->GetSamples().Values.empty() || IsMediaLibraryLoaded()) {
                    std::cerr << "The media library read: " << test.Name;
                    std::exit(1);
                }
            }
            const Ref<AudioClip> ogg = AudioClip::Decode(ToneOgg());
            std::exit(ogg && IsMediaLibraryLoaded() ? 0 : 2);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
