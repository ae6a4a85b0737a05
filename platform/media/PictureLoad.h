// A picture file decoded away from the main thread, so that a large one never stalls a frame: the
// stored background at start-up and at rebuilds, and a picture the user picks. Started with the
// screen it must cover (Gallery::loadToCover's reduction and checks); the owner polls ready() once
// a frame and then takes the result. On the desktop the decode runs on a worker thread; a browser
// page has none, so there it runs at once and is ready at the first poll. Dropping a load that is
// still running never waits for it: the worker finishes on its own and its result is thrown away.
// Start, poll and take on the main thread; only the decode runs on the worker.
#pragma once
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "platform/media/Bitmap.h"

class PictureLoad {
public:
    struct Result {
        std::optional<Bitmap> picture;  // RGBA; none when the file is no readable picture
        std::string error;              // why, when there is no picture
        // The picture's smaller mipmap levels down to 1 × 1 (Texture::fromLevels), made on the worker.
        std::vector<std::vector<std::uint8_t>> mipmaps;
    };

    static PictureLoad start(std::filesystem::path path, int screenWidth, int screenHeight);
    // A deterministic run (--fixed-dt) decodes at once in start(), so the picture shows at the same
    // frame on every machine, however many cores it has. Off by default.
    static void setInStep(bool on);
    static bool isInStep() { return inStep(); }

    PictureLoad(PictureLoad&&) = default;
    PictureLoad& operator=(PictureLoad&&);
    ~PictureLoad();

    bool ready() const;  // the result can be taken without waiting
    Result take();       // once, after ready(); waits when called earlier

private:
    explicit PictureLoad(std::future<Result> future) : result(std::move(future)) {}
    static Result decode(const std::filesystem::path& path, int screenWidth, int screenHeight);  // on the worker
    static PictureLoad now(const std::filesystem::path& path, int screenWidth, int screenHeight);  // ready at once
    static bool& inStep();
    void abandon();  // parks a running decode where nobody waits for it
    std::future<Result> result;
};
