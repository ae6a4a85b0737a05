#include "platform/media/Mp4Writer.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <mutex>
#include <thread>

#include "platform/media/FfmpegError.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

namespace {

// The supported rate nearest to `rate` (AAC knows a fixed list).
int nearestRate(const AVCodec* codec, int rate) {
    if (!codec->supported_samplerates) return rate;
    int best = codec->supported_samplerates[0];
    for (const int* r = codec->supported_samplerates; *r; ++r)
        if (std::abs(*r - rate) < std::abs(best - rate)) best = *r;
    return best;
}

}  // namespace

Mp4Writer::Mp4Writer(const RecordingFormat& format, std::filesystem::path path)
    : format(format), file(std::move(path)) {}

Mp4Writer::~Mp4Writer() {
    release();
    unlock();
}

void Mp4Writer::open() {
    // FFmpeg's encoders chat on standard error; only their errors are worth a line.
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_ERROR); });
    // Create the file ourselves first: a recording never replaces a file, and abandon() removes
    // only what was made here.
    lockFd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (lockFd < 0) throw FfmpegError("cannot open " + file.string() + ": " + std::strerror(errno));
    created = true;
    ::flock(lockFd, LOCK_EX | LOCK_NB);  // fresh and ours: nobody else can hold it
    FfmpegError::check(avformat_alloc_output_context2(&container, nullptr, "mp4", file.c_str()), "mp4 muxer");
    packet = av_packet_alloc();
    if (!packet) throw FfmpegError("out of memory");
    openVideo();
    openAudio();
    FfmpegError::check(avio_open(&container->pb, file.c_str(), AVIO_FLAG_WRITE), "cannot open " + file.string());
    // A kill must lose at most the last second: what the encoder holds, what the muxer holds back to
    // interleave the tracks, the fragment being gathered and the file's write buffer add up to it.
    // So: pictures are not held back for more than a quarter second waiting for sound (without a
    // sound device none comes until the end); fragments of both tracks are cut every half second
    // (and at each keyframe); each write goes to the disk at once instead of waiting in a buffer;
    // and the encoder works without look-ahead (below). Everything before the cut stays playable.
    container->max_interleave_delta = 250'000;
    container->flags |= AVFMT_FLAG_FLUSH_PACKETS;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "movflags", "frag_keyframe+empty_moov+default_base_moof", 0);
    av_dict_set(&options, "frag_duration", "500000", 0);
    const int written = avformat_write_header(container, &options);
    av_dict_free(&options);
    FfmpegError::check(written, "writing the header");
}

void Mp4Writer::openVideo() {
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    if (!codec) throw FfmpegError("the H.264 encoder (libx264) is missing");
    video = avcodec_alloc_context3(codec);
    if (!video) throw FfmpegError("out of memory");
    video->width = format.width;
    video->height = format.height;
    video->pix_fmt = AV_PIX_FMT_YUV420P;
    video->time_base = {1, format.frameRate};
    video->framerate = {format.frameRate, 1};
    video->bit_rate = format.videoBitRate;
    video->gop_size = format.keyframeInterval * format.frameRate;
    video->keyint_min = video->gop_size;
    // A few threads keep up with 30 fps; x264's default of one per core (plus look-ahead) holds
    // hundreds of megabytes of pictures on a big machine for no gain.
    video->thread_count = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    // Fast enough for real time on a few cores; keyframes exactly every interval (no scene cuts).
    // No look-ahead, B-frames or frame threads: each picture leaves the encoder as it comes, so a
    // kill finds it in the file (x264 otherwise holds half a second of pictures).
    av_opt_set(video->priv_data, "preset", "veryfast", 0);
    av_opt_set(video->priv_data, "tune", "zerolatency", 0);
    av_opt_set(video->priv_data, "x264-params", "scenecut=0", 0);
    videoStream = addStream(video);
}

void Mp4Writer::openAudio() {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!codec) throw FfmpegError("the AAC encoder is missing");
    audio = avcodec_alloc_context3(codec);
    if (!audio) throw FfmpegError("out of memory");
    audio->sample_fmt = AV_SAMPLE_FMT_FLTP;
    audio->sample_rate = nearestRate(codec, format.sampleRate);
    av_channel_layout_default(&audio->ch_layout, format.channels);
    audio->bit_rate = format.audioBitRate;
    audio->time_base = {1, audio->sample_rate};
    audioStream = addStream(audio);
}

AVStream* Mp4Writer::addStream(AVCodecContext* codec) {
    if (container->oformat->flags & AVFMT_GLOBALHEADER) codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    FfmpegError::check(avcodec_open2(codec, codec->codec, nullptr), std::string("opening ") + codec->codec->name);
    AVStream* stream = avformat_new_stream(container, nullptr);
    if (!stream) throw FfmpegError("out of memory");
    FfmpegError::check(avcodec_parameters_from_context(stream->codecpar, codec), "stream parameters");
    stream->time_base = codec->time_base;
    return stream;
}

void Mp4Writer::encodeVideo(const AVFrame* frame) { encode(video, videoStream, frame); }
void Mp4Writer::encodeAudio(const AVFrame* frame) { encode(audio, audioStream, frame); }

void Mp4Writer::encode(AVCodecContext* codec, AVStream* stream, const AVFrame* frame) {
    FfmpegError::check(avcodec_send_frame(codec, frame), "encoding");
    for (;;) {
        int result = avcodec_receive_packet(codec, packet);
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return;
        FfmpegError::check(result, "encoding");
        // Each picture lasts one frame; without it the file's last picture gets no time.
        if (codec == video && packet->duration <= 0) packet->duration = 1;
        av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        FfmpegError::check(av_interleaved_write_frame(container, packet), "writing " + file.string());
    }
}

void Mp4Writer::finish() {
    encode(video, videoStream, nullptr);
    encode(audio, audioStream, nullptr);
    FfmpegError::check(av_write_trailer(container), "writing " + file.string());
    avio_flush(container->pb);
    FfmpegError::check(container->pb->error, "writing " + file.string());
    FfmpegError::check(avio_closep(&container->pb), "closing " + file.string());
    unlock();
}

void Mp4Writer::unlock() {
    if (lockFd >= 0) ::close(lockFd);  // closing drops the flock()
    lockFd = -1;
}

void Mp4Writer::abandon() {
    release();
    if (created) ::unlink(file.c_str());
    created = false;
    unlock();
}

void Mp4Writer::release() {
    if (container && container->pb) avio_closep(&container->pb);
    avcodec_free_context(&video);
    avcodec_free_context(&audio);
    av_packet_free(&packet);
    avformat_free_context(container);
    container = nullptr;
    videoStream = audioStream = nullptr;
}

int Mp4Writer::audioSampleRate() const { return audio ? audio->sample_rate : format.sampleRate; }
int Mp4Writer::audioFrameSize() const { return audio && audio->frame_size > 0 ? audio->frame_size : 1024; }
