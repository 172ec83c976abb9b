/*
 * Exercises archives, GZip, digests, Base64, paths and URLs on literals and on data built in
 * memory. Several tests pair a good result with damaged or malformed input, which must be refused
 * by an exception or, from the Try methods, by a false result. The tests share no state, so their
 * order does not matter.
 */
#include "kit/Exception.h"
#include "kit/io/Digest.h"
#include "kit/io/Encoding.h"
#include "kit/io/GZip.h"
#include "kit/io/Path.h"
#include "kit/io/Url.h"
#include "kit/io/Zip.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace Kit {
namespace {

TEST(Zip, ReadsWhatItWroteAndNoticesDamage) {
    Bytes data = ZipWriter{}.Add("a", "first").Add("b", "second").Add("a", "replaced").ToBytes();
    const auto archive = ZipReader::FromBytes(data);
    EXPECT_EQ(archive.GetEntries().size(), 2u);
    EXPECT_EQ(archive.ReadText("a"), "replaced");
    EXPECT_THROW(archive.Read("c"), FileNotFoundException);
    EXPECT_TRUE(ZipReader::FromBytes(ZipWriter{}.ToBytes()).GetEntries().empty());

    // A ZIP archive keeps its directory at the end, so the first half lacks it and opening already
    // fails.
    EXPECT_THROW(ZipReader::FromBytes(data.substr(0, data.size() / 2)), IOException);
    // The fixed part of a local header takes 30 bytes and the name "a" one more, so with no extra
    // field offset 34 is the fourth byte of the entry's content.
    constexpr std::size_t insideFirstEntry = 34;
    data[insideFirstEntry] ^= 1;
    EXPECT_THROW(ZipReader::FromBytes(data).Read("a"), IOException);
}

/// Readers that share an archive read it on several threads at once, and keep it open when the first is gone.
TEST(Zip, SharedReadersReadOnSeveralThreadsAtOnce) {
    ZipWriter writer;
    std::vector<std::string> contents;
    for (int entry = 0; entry < 4; entry++) {
        std::string content;
        for (int line = 0; content.size() < 300000; line++) {
            content += std::to_string(line * (entry + 7)) + " is the line of entry " + std::to_string(entry) + "\n";
        }
        writer.Add(std::to_string(entry), content);
        contents.push_back(std::move(content));
    }
    std::vector<ZipReader> readers;
    {
        // This reader is destroyed with the block, before a thread starts, so the shares alone
        // must keep the archive alive.
        const auto first = ZipReader::FromBytes(writer.ToBytes());
        for (int thread = 0; thread < 4; thread++) {
            readers.push_back(first.Share());
        }
    }
    std::atomic<int> wrong = 0;
    std::vector<std::thread> threads;
    for (int thread = 0; thread < 4; thread++) {
        threads.emplace_back([&, thread] {
            for (int round = 0; round < 10; round++) {
                for (int entry = 0; entry < 4; entry++) {
                    // Threads start on different entries: thread 1 goes 1, 2, 3, 0.
                    const int name = (entry + thread) % 4;
                    try {
                        wrong += readers[thread].ReadText(std::to_string(name)) != contents[name];
                    } catch (const IOException&) {
                        // An exception that left the thread's function would end the whole
                        // program, so a failed read is counted instead.
                        wrong++;
                    }
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(wrong, 0);
}

TEST(GZip, RoundTripsAndRefusesCutOrOversizedData) {
    const Bytes data(300'000, 'x');
    const Bytes packed = GZip::Compress(data);
    EXPECT_TRUE(GZip::HasSignature(packed));
    EXPECT_EQ(GZip::Decompress(packed), data);
    EXPECT_EQ(GZip::Decompress(GZip::Compress("")), "");
    // GZip data ends with a checksum and a length, so cutting one byte leaves the content whole
    // but the trailer short.
    EXPECT_THROW(GZip::Decompress(packed.substr(0, packed.size() - 1)), IOException);
    EXPECT_THROW(GZip::Decompress(packed, 1000), IOException);
}

TEST(Digest, MatchesThePublishedVectors) {
    EXPECT_EQ(Digest::Md5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_TRUE(Digest::Sha256("abc").starts_with("ba7816bf8f01cfea"));
    EXPECT_TRUE(Digest::Sha512("abc").starts_with("ddaf35a193617aba"));
    EXPECT_EQ(Digest::Crc32("123456789"), 0xCBF43926);
}

TEST(Base64, FillsAndChecksItsGroups) {
    for (const auto& [data, text] : {std::pair{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"\xFF\xFE\xFD", "//79"}}) {
        EXPECT_EQ(Base64::Encode(data), text);
        EXPECT_EQ(Base64::Decode(text), data);
    }
    EXPECT_EQ(Base64::Decode("Zm\r\n9v"), "foo");
    // In turn: missing padding, a lone digit with too few bits for a byte, padding before a digit,
    // and a character outside the alphabet.
    for (const char* text : {"Zg", "Z===", "Z=g=", "Zg!="}) {
        EXPECT_FALSE(Base64::TryDecode(text)) << text;
    }
}

TEST(Path, TakesPathsApart) {
    EXPECT_EQ(Path::Combine("a/", "b"), "a/b");
    EXPECT_EQ(Path::GetDirectoryName("a\\b/c.xml"), "a\\b");
    EXPECT_EQ(Path::GetFileNameWithoutExtension("a/b.tar.gz"), "b.tar");
    EXPECT_EQ(Path::GetExtension("a.b/c"), "");
    EXPECT_EQ(Path::ChangeExtension("a.b/c.xml", "zip"), "a.b/c.zip");
}

TEST(Url, TakesAddressesApart) {
    const Url url = Url::Parse("HTTPS://me@Lab.example:8443/a b/c.xml?x=1#top");
    EXPECT_EQ(url.GetOrigin(), "https://lab.example:8443");
    EXPECT_EQ(url.Path, "/a b/c.xml");
    EXPECT_EQ(url.Query, "x=1");
    EXPECT_EQ(Url::Parse("file:///srv/x").Path, "/srv/x");
    // In turn: no scheme, no host, a space in the host, and a port above 65535.
    for (const char* text : {"a/b", "http://", "http://a b/", "http://a:70000/"}) {
        EXPECT_FALSE(Url::TryParse(text)) << text;
    }
    EXPECT_EQ(Url::Escape("é &~"), "%C3%A9%20%26~");
    // "%zz" and the cut "%2" are not valid escapes and stay as they are.
    EXPECT_EQ(Url::Unescape("%c3%A9%zz%2"), "é%zz%2");
}

} // namespace
} // namespace Kit
