// The desktop backend of ThumbnailLoader: worker threads at a lower scheduling priority, so that
// the app's own frame (and the GL driver's threads) keep their cores while thumbnails are made.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/media/ThumbnailLoader.h"

namespace {
constexpr int workerNice = 19;  // the lowest; on Linux a thread has its own nice value
constexpr unsigned maxWorkers = 3;

unsigned workerCount() {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 1u, maxWorkers);  // one core stays free for the frame
}
}  // namespace

struct ThumbnailLoader::Work {
    std::vector<std::filesystem::path> files;
    int side = 0;

    mutable std::mutex lock;  // guards the fields below
    std::condition_variable roomFreed;
    std::deque<Thumbnail> ready;
    std::size_t next = 0;   // the next file to start
    std::size_t taken = 0;  // thumbnails handed to the main thread
    bool stopping = false;

    std::vector<std::thread> workers;

    void run() {
        ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), workerNice);
        for (;;) {
            std::size_t index;
            {
                std::unique_lock<std::mutex> guard(lock);
                roomFreed.wait(guard, [this] { return stopping || ready.size() < maxWaiting; });
                if (stopping || next >= files.size()) return;
                index = next++;
            }
            Thumbnail made = ThumbnailLoader::make(files[index], index, side);
            std::lock_guard<std::mutex> guard(lock);
            if (stopping) return;
            ready.push_back(std::move(made));
        }
    }
};

ThumbnailLoader::ThumbnailLoader(std::vector<std::filesystem::path> files, int side) : work(std::make_unique<Work>()) {
    work->files = std::move(files);
    work->side = side;
    const unsigned count = std::min<std::size_t>(workerCount(), work->files.size());
    for (unsigned i = 0; i < count; ++i) work->workers.emplace_back([w = work.get()] { w->run(); });
}

ThumbnailLoader::~ThumbnailLoader() {
    {
        std::lock_guard<std::mutex> guard(work->lock);
        work->stopping = true;
    }
    work->roomFreed.notify_all();
    for (auto& worker : work->workers) worker.join();
}

std::vector<Thumbnail> ThumbnailLoader::take(std::size_t most) {
    std::vector<Thumbnail> out;
    {
        std::lock_guard<std::mutex> guard(work->lock);
        while (out.size() < most && !work->ready.empty()) {
            out.push_back(std::move(work->ready.front()));
            work->ready.pop_front();
        }
        work->taken += out.size();
    }
    if (!out.empty()) work->roomFreed.notify_all();
    return out;
}

bool ThumbnailLoader::finished() const {
    std::lock_guard<std::mutex> guard(work->lock);
    return work->taken >= work->files.size();
}

std::size_t ThumbnailLoader::total() const { return work->files.size(); }
