/*
 * Builds small image files in memory, byte by byte, with the width and height that the caller asks
 * for written in their headers. The PNG builders pass each part through one helper that adds its
 * length and checksum, while JPEG and BMP are written straight through. Only the PNG with surplus
 * data carries every row that it claims.
 */
#include "support/Pictures.h"

#include "kit/io/Digest.h"

#include <zlib.h>

#include <cstdint>

namespace Testing::Pictures {
namespace {

// Most significant byte first, as PNG and JPEG store numbers: 300 in two bytes becomes 01 2C. The
// size may be 1 to 4, as the value has 32 bits.
void AppendBigEndian(Bytes& bytes, std::uint32_t value, int size) {
    for (int shift = 8 * (size - 1); shift >= 0; shift -= 8) {
        bytes += static_cast<char>((value >> shift) & 0xFF);
    }
}

// Least significant byte first, as BMP stores numbers: 58 in four bytes becomes 3A 00 00 00.
void AppendLittleEndian(Bytes& bytes, std::uint32_t value, int size) {
    for (int shift = 0; shift < 8 * size; shift += 8) {
        bytes += static_cast<char>((value >> shift) & 0xFF);
    }
}

// The length counts the data alone, while the checksum covers the type and the data. A chunk
// without data therefore still has a checksum, that of its type.
void AppendChunk(Bytes& png, std::string_view type, ByteView data) {
    AppendBigEndian(png, static_cast<std::uint32_t>(data.size()), 4);
    const Bytes checked = Bytes(type) + Bytes(data);
    png += checked;
    AppendBigEndian(png, Kit::Digest::Crc32(checked), 4);
}

/// One row of transparent pixels, behind its filter byte.
Bytes CompressedRow(int width) {
    const Bytes row(1 + (std::size_t{4} * width), '\0');
    // The bound leaves room for the worst case; compress2 then overwrites the size with the length
    // really used, to which the buffer is cut.
    uLongf size = compressBound(row.size());
    Bytes compressed(size, '\0');
    compress2(reinterpret_cast<Bytef*>(compressed.data()), &size, reinterpret_cast<const Bytef*>(row.data()),
              row.size(), Z_BEST_COMPRESSION);
    compressed.resize(size);
    return compressed;
}

} // namespace

Bytes PngClaiming(int width, int height) {
    // The length is given because a literal read as a C string would end at its first zero byte,
    // as the header bytes below contain.
    Bytes png("\x89PNG\r\n\x1a\n", 8);
    Bytes header;
    AppendBigEndian(header, width, 4);
    AppendBigEndian(header, height, 4);
    header += Bytes("\x08\x06\x00\x00\x00", 5); // 8 bits of red, green, blue and alpha; no interlacing
    AppendChunk(png, "IHDR", header);
    AppendChunk(png, "IDAT", CompressedRow(width));
    AppendChunk(png, "IEND", "");
    return png;
}

Bytes PngInflatingBeyond(int width, int height, std::size_t extra) {
    Bytes png("\x89PNG\r\n\x1a\n", 8);
    Bytes header;
    AppendBigEndian(header, width, 4);
    AppendBigEndian(header, height, 4);
    header += Bytes("\x08\x06\x00\x00\x00", 5);
    AppendChunk(png, "IHDR", header);
    // Each row takes a filter byte and four bytes a pixel: 2 by 3 pixels with 10 extra make (1 +
    // 8) * 3 + 10 = 37 bytes.
    const Bytes data((1 + (std::size_t{4} * width)) * height + extra, '\0');
    uLongf size = compressBound(data.size());
    Bytes compressed(size, '\0');
    compress2(reinterpret_cast<Bytef*>(compressed.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
              data.size(), Z_BEST_COMPRESSION);
    compressed.resize(size);
    AppendChunk(png, "IDAT", compressed);
    AppendChunk(png, "IEND", "");
    return png;
}

Bytes JpegClaiming(int width, int height) {
    Bytes jpeg("\xFF\xD8\xFF\xC0\x00\x11\x08", 7);
    // Height comes before width in a JPEG frame header. Each has two bytes, so only the low 16
    // bits are kept: 70000 would be written as 4464.
    AppendBigEndian(jpeg, height, 2);
    AppendBigEndian(jpeg, width, 2);
    jpeg += Bytes("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01\xFF\xD9", 12);
    return jpeg;
}

Bytes BmpClaiming(int width, int height) {
    Bytes bmp("BM", 2);
    // The file size: 54 bytes of headers and a single pixel of four bytes, whatever width and
    // height claim.
    AppendLittleEndian(bmp, 54 + 4, 4);
    AppendLittleEndian(bmp, 0, 4);
    AppendLittleEndian(bmp, 54, 4);
    AppendLittleEndian(bmp, 40, 4);
    AppendLittleEndian(bmp, width, 4);
    AppendLittleEndian(bmp, height, 4);
    AppendLittleEndian(bmp, 1, 2);
    AppendLittleEndian(bmp, 32, 2);
    // The fields above fill 30 bytes, so 24 zeros complete the headers and the last 4 are the
    // pixel.
    bmp += Bytes(24 + 4, '\0');
    return bmp;
}

} // namespace Testing::Pictures
