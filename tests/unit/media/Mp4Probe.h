// Reads back what a recording contains with libavformat/libavcodec: the streams' codecs and
// formats, the duration, the number of video frames, and the brightness of the top and bottom
// rows of the first picture (to see that it is upright). Header only, so the unit and the GPU
// tests of the media platform share it.
#pragma once
#include <filesystem>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

struct Mp4Probe {
    bool opened = false;
    std::string container;
    std::string videoCodec, audioCodec;
    int width = 0, height = 0;
    double frameRate = 0;      // the stream's base frame rate
    int sampleRate = 0, channels = 0;
    double seconds = 0;        // the container's duration
    long videoFrames = 0;      // counted by demuxing
    long keyframes = 0;
    double topLuma = -1, bottomLuma = -1;  // 0..255, averaged over the first and last rows of frame one

    static Mp4Probe read(const std::filesystem::path& file);
};

namespace mp4probe_detail {

inline double rowMean(const AVFrame* frame, int row) {
    double sum = 0;
    for (int x = 0; x < frame->width; ++x) sum += frame->data[0][row * frame->linesize[0] + x];
    return sum / frame->width;
}

// Decodes the first picture of the stream and measures its first and last rows.
inline void measureFirstPicture(AVFormatContext* input, int streamIndex, Mp4Probe& probe) {
    const AVCodecParameters* par = input->streams[streamIndex]->codecpar;
    AVCodecContext* decoder = avcodec_alloc_context3(avcodec_find_decoder(par->codec_id));
    avcodec_parameters_to_context(decoder, par);
    avcodec_open2(decoder, decoder->codec, nullptr);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    av_seek_frame(input, -1, 0, AVSEEK_FLAG_BACKWARD);
    bool got = false;
    while (!got && av_read_frame(input, packet) >= 0) {
        if (packet->stream_index == streamIndex && avcodec_send_packet(decoder, packet) >= 0)
            got = avcodec_receive_frame(decoder, frame) >= 0;
        av_packet_unref(packet);
    }
    if (!got) {
        avcodec_send_packet(decoder, nullptr);
        got = avcodec_receive_frame(decoder, frame) >= 0;
    }
    if (got) {
        probe.topLuma = rowMean(frame, 0);
        probe.bottomLuma = rowMean(frame, frame->height - 1);
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&decoder);
}

}  // namespace mp4probe_detail

inline Mp4Probe Mp4Probe::read(const std::filesystem::path& file) {
    Mp4Probe probe;
    AVFormatContext* input = nullptr;
    if (avformat_open_input(&input, file.c_str(), nullptr, nullptr) < 0) return probe;
    probe.opened = avformat_find_stream_info(input, nullptr) >= 0;
    probe.container = input->iformat->name;
    probe.seconds = input->duration > 0 ? input->duration / double(AV_TIME_BASE) : 0;
    int videoIndex = -1;
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        const AVStream* stream = input->streams[i];
        const AVCodecParameters* par = stream->codecpar;
        if (par->codec_type == AVMEDIA_TYPE_VIDEO) {
            videoIndex = static_cast<int>(i);
            probe.videoCodec = avcodec_get_name(par->codec_id);
            probe.width = par->width;
            probe.height = par->height;
            probe.frameRate = av_q2d(stream->r_frame_rate);
        } else if (par->codec_type == AVMEDIA_TYPE_AUDIO) {
            probe.audioCodec = avcodec_get_name(par->codec_id);
            probe.sampleRate = par->sample_rate;
            probe.channels = par->ch_layout.nb_channels;
        }
    }
    AVPacket* packet = av_packet_alloc();
    while (av_read_frame(input, packet) >= 0) {
        if (packet->stream_index == videoIndex) {
            ++probe.videoFrames;
            if (packet->flags & AV_PKT_FLAG_KEY) ++probe.keyframes;
        }
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    if (videoIndex >= 0) mp4probe_detail::measureFirstPicture(input, videoIndex, probe);
    avformat_close_input(&input);
    return probe;
}
