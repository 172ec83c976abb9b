#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace Kelvo {

/// The media library's entry points, found when a sound or video first needs them. Its libraries and the
/// hundred and more that they bring cost every start of the program tens of milliseconds to load and relocate,
/// though most runs decode nothing with them: plain WAV sounds are read without them.
struct MediaLibrary {
#define KELVO_MEDIA_FUNCTIONS(X)            \
    X(Util, av_log_set_level)               \
    X(Util, av_malloc)                      \
    X(Util, av_freep)                       \
    X(Util, av_strdup)                      \
    X(Util, av_dict_set)                    \
    X(Util, av_dict_free)                   \
    X(Util, av_frame_alloc)                 \
    X(Util, av_frame_free)                  \
    X(Util, av_frame_ref)                   \
    X(Util, av_frame_unref)                 \
    X(Util, av_channel_layout_default)      \
    X(Codec, av_packet_alloc)               \
    X(Codec, av_packet_free)                \
    X(Codec, av_packet_unref)               \
    X(Codec, av_packet_get_side_data)       \
    X(Codec, avcodec_alloc_context3)        \
    X(Codec, avcodec_free_context)          \
    X(Codec, avcodec_parameters_to_context) \
    X(Codec, avcodec_open2)                 \
    X(Codec, avcodec_send_packet)           \
    X(Codec, avcodec_receive_frame)         \
    X(Format, avio_alloc_context)           \
    X(Format, avio_context_free)            \
    X(Format, avio_open2)                   \
    X(Format, avio_read)                    \
    X(Format, avio_closep)                  \
    X(Format, avformat_alloc_context)       \
    X(Format, avformat_open_input)          \
    X(Format, avformat_find_stream_info)    \
    X(Format, avformat_close_input)         \
    X(Format, av_find_best_stream)          \
    X(Format, av_read_frame)                \
    X(Resample, swr_alloc)                  \
    X(Resample, swr_free)                   \
    X(Resample, swr_close)                  \
    X(Resample, swr_convert_frame)          \
    X(Scale, sws_getCachedContext)          \
    X(Scale, sws_scale)                     \
    X(Scale, sws_freeContext)

#define KELVO_MEDIA_POINTER(library, name) decltype(&::name) name = nullptr;
    KELVO_MEDIA_FUNCTIONS(KELVO_MEDIA_POINTER)
#undef KELVO_MEDIA_POINTER

    /// Loads the libraries on the first call, from any thread; null when they cannot be loaded, which the
    /// callers take as a file that cannot be read.
    static const MediaLibrary* Get();
    /// For code that runs only on what an opened file gave.
    static const MediaLibrary& Loaded();
};

} // namespace Kelvo
