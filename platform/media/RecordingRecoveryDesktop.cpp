/*
 * Finds how much of each recording is intact by stepping through its top-level MP4 boxes, cuts off
 * what follows, and has libavformat look for a surviving video packet. collect() does this in that
 * order while a Claim holds the file's lock, so a file locked elsewhere is passed over and the
 * packet check sees the shortened file. The sweep of stale temporary files takes the same lock
 * before it deletes. A filesystem error during a folder scan skips an entry or ends the scan, and
 * what was found until then is still returned.
 */
#include "platform/media/RecordingRecovery.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <fstream>
#include <regex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace fs = std::filesystem;

namespace {

// An open file that no one else holds locked; closed (and unlocked) with this object.
class Claim {
public:
    // Opened for writing because cutTo() truncates through this descriptor; O_CLOEXEC keeps it,
    // and with it the lock, from passing to a program the process starts. LOCK_NB makes a file
    // locked elsewhere fail at once instead of blocking the caller.
    explicit Claim(const fs::path& file) : fd(::open(file.c_str(), O_RDWR | O_CLOEXEC)) {
        if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ~Claim() {
        if (fd >= 0) ::close(fd);
    }
    Claim(const Claim&) = delete;
    Claim& operator=(const Claim&) = delete;
    bool held() const { return fd >= 0; }
    bool cutTo(std::uintmax_t length) const { return ::ftruncate(fd, static_cast<off_t>(length)) == 0; }

private:
    int fd;
};

// MP4 stores sizes with the highest byte first: 00 00 01 20 gives 1 << 8 | 0x20 = 288.
std::uint64_t bigEndian(const unsigned char* bytes, int count) {
    std::uint64_t value = 0;
    for (int i = 0; i < count; ++i) value = value << 8 | bytes[i];
    return value;
}

}  // namespace

// With ftyp of 32 bytes, moov of 700, moof of 500 and an mdat that claims 9000 but was cut short,
// `whole` stays at 732: the moof is passed over but does not count without its data.
RecordingRecovery::Boxes RecordingRecovery::walk(const fs::path& file) {
    Boxes boxes;
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(file, ec);
    std::ifstream in(file, std::ios::binary);
    if (ec || !in) return boxes;
    std::uintmax_t at = 0;
    while (at + 8 <= size) {
        std::array<unsigned char, 16> header{};
        in.seekg(static_cast<std::streamoff>(at));
        if (!in.read(reinterpret_cast<char*>(header.data()), 8)) break;
        std::uint64_t length = bigEndian(header.data(), 4);
        const std::string type(reinterpret_cast<const char*>(header.data() + 4), 4);
        if (length == 1) {  // a 64-bit size follows the type
            if (at + 16 > size || !in.read(reinterpret_cast<char*>(header.data() + 8), 8)) break;
            length = bigEndian(header.data() + 8, 8);
        } else if (length == 0) {
            length = size - at;  // "to the end of the file": only whole if it is the last box
        }
        // A length below 8 could not cover its own header and might stall the loop. Comparing with
        // the bytes left, not adding to `at` first, keeps a huge 64-bit length from overflowing.
        if (length < 8 || length > size - at) break;
        at += length;
        // The fragment's data closes it; a header box before it alone would leave a broken fragment.
        if (type == "mdat" || type == "mfra" || type == "moov" || type == "ftyp") boxes.whole = at;
        boxes.finished = type == "mfra" && at == size;  // the index the muxer writes last
    }
    return boxes;
}

std::uintmax_t RecordingRecovery::wholeLength(const fs::path& file) { return walk(file).whole; }

bool RecordingRecovery::hasVideo(const fs::path& file) {
    AVFormatContext* input = nullptr;
    if (avformat_open_input(&input, file.c_str(), nullptr, nullptr) < 0) return false;
    bool found = false;
    if (avformat_find_stream_info(input, nullptr) >= 0) {
        const int video = av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        AVPacket* packet = av_packet_alloc();
        // Stops at the first non-empty packet of the video stream; nothing is decoded.
        while (video >= 0 && packet && !found && av_read_frame(input, packet) >= 0) {
            found = packet->stream_index == video && packet->size > 0;
            av_packet_unref(packet);
        }
        av_packet_free(&packet);
    }
    avformat_close_input(&input);
    return found;
}

std::vector<RecordingRecovery::Leftover> RecordingRecovery::collect(const fs::path& folder) {
    std::vector<Leftover> found;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path file = it->path();
        if (file.extension() != ".mp4" || !it->is_regular_file(ec)) continue;
        Claim claim(file);
        if (!claim.held()) continue;  // a recorder is writing it, or it cannot be touched
        const Boxes boxes = walk(file);
        // A file without any whole box is left at its length and reported unplayable; one that is
        // already whole is not truncated.
        const bool cut = boxes.whole > 0 && (boxes.whole == fs::file_size(file, ec) || claim.cutTo(boxes.whole));
        found.push_back({file, cut && hasVideo(file), boxes.finished});
    }
    return found;
}

int RecordingRecovery::removeStaleTemporaryFiles(const fs::path& folder) {
    static const std::regex pattern("Vortelle ([0-9]{1,9})-[0-9]+\\.mp4");
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::smatch match;
        const std::string name = it->path().filename().string();
        if (!std::regex_match(name, match, pattern) || !it->is_regular_file(ec)) continue;
        // At most nine digits match, so the number fits both long and pid_t.
        const auto pid = static_cast<pid_t>(std::stol(match[1]));
        // Signal 0 only tests for existence. EPERM means the process exists under another user, so
        // ESRCH alone counts as gone.
        if (pid <= 0 || ::kill(pid, 0) == 0 || errno != ESRCH) continue;  // its recorder may still run
        Claim claim(it->path());
        if (claim.held() && fs::remove(it->path(), ec)) ++removed;
    }
    return removed;
}
