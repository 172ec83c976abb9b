/*
 * Compresses and expands gzip data held in memory. Compress and Decompress each set up a zlib
 * stream and let Pump drive it with deflate or inflate, collecting the output in pieces of 64 KiB
 * until zlib reports the end of the stream. The guard releases zlib's state on every way out,
 * exceptions included.
 */
#include "kit/io/GZip.h"

#include "kit/Exception.h"

#define ZLIB_CONST
#include <zlib.h>

#include <array>
#include <limits>
#include <memory>

namespace Kit::GZip {
namespace {

/// The largest window, plus the offset that asks for a gzip header.
constexpr int WindowBits = MAX_WBITS + 16;
constexpr int MemoryLevel = 8;

using StreamGuard = std::unique_ptr<z_stream, int (*)(z_stream*)>;

Bytes Pump(z_stream& stream, int (*step)(z_stream*, int), ByteView input, std::size_t sizeLimit) {
    // zlib counts the input in a uInt, and the whole input is handed over at once.
    if (input.size() > std::numeric_limits<uInt>::max()) {
        throw IOException("The data is too large for GZip.");
    }
    stream.next_in = reinterpret_cast<const Bytef*>(input.data());
    stream.avail_in = static_cast<uInt>(input.size());

    Bytes output;
    std::array<char, 65536> buffer;
    for (int status = Z_OK; status != Z_STREAM_END;) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer.data());
        stream.avail_out = buffer.size();
        // Z_FINISH, given once the input is used up, is what makes deflate write out the rest and
        // the trailer.
        status = step(&stream, stream.avail_in == 0 ? Z_FINISH : Z_NO_FLUSH);
        // Under Z_FINISH a full buffer can be reported as Z_BUF_ERROR, which only calls for
        // another round. With room left in the buffer, the same status means that the input ended
        // too early.
        const bool needsMoreRoom = status == Z_BUF_ERROR && stream.avail_out == 0;
        if (status != Z_OK && status != Z_STREAM_END && !needsMoreRoom) {
            throw IOException("The GZip data is damaged: {0}.", stream.msg ? stream.msg : "it ends too early");
        }
        output.append(buffer.data(), buffer.size() - stream.avail_out);
        // Tested after each piece, so the output passes the limit by one buffer at most before
        // this throws.
        if (output.size() > sizeLimit) {
            throw IOException("The GZip data expands beyond the permitted size.");
        }
    }
    return output;
}

} // namespace

bool HasSignature(ByteView data) {
    return data.starts_with("\x1F\x8B");
}

Bytes Compress(ByteView data) {
    z_stream stream{};
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, WindowBits, MemoryLevel, Z_DEFAULT_STRATEGY);
    const StreamGuard guard{&stream, deflateEnd};
    return Pump(stream, deflate, data, std::numeric_limits<std::size_t>::max());
}

Bytes Decompress(ByteView data, std::size_t sizeLimit) {
    z_stream stream{};
    inflateInit2(&stream, WindowBits);
    const StreamGuard guard{&stream, inflateEnd};
    return Pump(stream, inflate, data, sizeLimit);
}

} // namespace Kit::GZip
