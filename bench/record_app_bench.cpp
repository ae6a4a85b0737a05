// The app's frame rate with and without a recording at 720 × 1280: runs the real vortelle binary
// headless at the default settings, paced as a user sees it, for a short and a long number of
// frames, so start-up and the file's finish cancel out of the difference. Prints its figures.
// Usage: record_app_bench [path/to/vortelle] (default: the one next to the bench folder).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

struct Setup {
    fs::path binary, folder;
};

// Wall seconds of one run of `frames` main-scene frames; negative when the app failed.
double runFor(const Setup& setup, long frames, bool recording) {
    const fs::path script = setup.folder / (recording ? "record.jsonl" : "idle.jsonl");
    std::ofstream(script) << (recording ? "{\"t\": 0, \"key\": \"F10\"}\n" : "{\"t\": 0, \"tap\": [360, 640]}\n");
    fs::remove_all(setup.folder / "data");
    fs::remove_all(setup.folder / "gallery");
    std::vector<std::string> args{setup.binary.string(), "--headless", "--size", "720x1280", "--frames",
                                  std::to_string(frames), "--script", script.string(),
                                  "--data-dir", (setup.folder / "data").string(),
                                  "--gallery-dir", (setup.folder / "gallery").string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, (setup.folder / "log.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int status = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

double frameRate(const Setup& setup, bool recording, long shortRun, long longRun) {
    const double a = runFor(setup, shortRun, recording), b = runFor(setup, longRun, recording);
    return a < 0 || b <= a ? -1 : (longRun - shortRun) / (b - a);
}

}  // namespace

int main(int argc, char** argv) {
    Setup setup;
    setup.binary = argc > 1 ? fs::path(argv[1]) : fs::canonical("/proc/self/exe").parent_path().parent_path() / "vortelle";
    setup.folder = fs::temp_directory_path() / ("vortelle-record-app-bench-" + std::to_string(::getpid()));
    fs::create_directories(setup.folder);
    const long shortRun = 60, longRun = 420;
    const double idle = frameRate(setup, false, shortRun, longRun);
    const double recording = frameRate(setup, true, shortRun, longRun);
    std::printf("app 720x1280, default settings, paced: %.1f fps not recording, %.1f fps recording 720x1280\n", idle,
                recording);
    if (idle > 0 && recording > 0)
        std::printf("recording costs %.1f %% of the frame rate (target: at most 10 %%)\n", 100 * (1 - recording / idle));
    else
        std::printf("a run failed; see %s\n", (setup.folder / "log.txt").c_str());
    fs::remove_all(setup.folder);
    return idle > 0 && recording > 0 ? 0 : 1;
}
