// The failure of an FFmpeg call while recording, with FFmpeg's own text for the code. Thrown by
// Mp4Writer and the frame converters and caught by Mp4Recorder's encoder thread, which turns it
// into a failed recording; it never leaves platform/media.
#pragma once
#include <stdexcept>
#include <string>

extern "C" {
#include <libavutil/error.h>
}

class FfmpegError : public std::runtime_error {
public:
    explicit FfmpegError(const std::string& what) : std::runtime_error(what) {}
    FfmpegError(const std::string& what, int code) : std::runtime_error(what + ": " + describe(code)) {}

    // Throws when `code` is an FFmpeg error (negative); returns it otherwise.
    static int check(int code, const std::string& what) {
        if (code < 0) throw FfmpegError(what, code);
        return code;
    }

private:
    static std::string describe(int code) {
        char text[AV_ERROR_MAX_STRING_SIZE] = {};
        av_strerror(code, text, sizeof text);
        return text;
    }
};
