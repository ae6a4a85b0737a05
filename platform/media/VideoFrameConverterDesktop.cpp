/*
 * Keeps one YUV420P frame of the encoder's size and scales each RGBA picture into it, reusing both
 * the frame and the scaler between calls. Failures of FFmpeg calls that are checked here surface
 * as FfmpegError.
 */
#include "platform/media/VideoFrameConverter.h"

#include "platform/media/FfmpegError.h"

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

VideoFrameConverter::VideoFrameConverter(int width, int height) {
    frame = av_frame_alloc();
    if (!frame) throw FfmpegError("out of memory");
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = width;
    frame->height = height;
    FfmpegError::check(av_frame_get_buffer(frame, 0), "picture buffer");
}

VideoFrameConverter::~VideoFrameConverter() {
    sws_freeContext(scaler);
    av_frame_free(&frame);
}

void VideoFrameConverter::convert(const std::uint8_t* rgba, int width, int height, RowOrder order) {
    // Returns the same scaler while the source size is unchanged; otherwise it frees the old one
    // and builds another, so the result must replace the member.
    scaler = sws_getCachedContext(scaler, width, height, AV_PIX_FMT_RGBA, frame->width, frame->height,
                                  AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!scaler) throw FfmpegError("no scaler for " + std::to_string(width) + " x " + std::to_string(height));
    // The encoder may still hold the previous picture; this copies it away only then.
    FfmpegError::check(av_frame_make_writable(frame), "picture buffer");
    const int stride = width * 4;
    const std::uint8_t* rows[1] = {rgba};
    int strides[1] = {stride};
    if (order == RowOrder::BottomFirst) {  // walk the rows backwards so the picture is upright
        // For 4 x 3 pixels the stride is 16: reading starts at byte 32 and steps by -16, taking
        // the rows at 32, 16 and 0.
        rows[0] = rgba + static_cast<std::ptrdiff_t>(height - 1) * stride;
        strides[0] = -stride;
    }
    sws_scale(scaler, rows, strides, 0, height, frame->data, frame->linesize);
}
