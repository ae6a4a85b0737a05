// Runs the real vortelle binary for app-level tests: headless, in a fresh temporary folder that
// holds the data dir and the gallery, with its output captured. Pictures are read back with stb.
// The data dir holds only the mark that the first start's tutorial was seen, so the tutorial's
// card does not cover what a test looks at; FirstStart::fresh leaves it truly empty.
#pragma once
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

extern char** environ;

struct AppRun {
    int exitCode = -1;
    std::string output;  // standard output and error together
};

enum class FirstStart { tutorialSeen, fresh };

class AppSandbox {
public:
    explicit AppSandbox(FirstStart start = FirstStart::tutorialSeen) {
        auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "vortelle-app-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" +
                           info->name() + "-" + std::to_string(sandboxes()++);  // a test may keep several
        // A parameterised test's names hold '/': one folder, not a parent that removal leaves behind.
        std::replace(name.begin(), name.end(), '/', '-');
        root = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "data");
        std::filesystem::create_directories(root / "gallery");
        if (start == FirstStart::tutorialSeen) std::ofstream(root / "data" / "prefs.json") << "{\"tutorialShown\": 1}";
    }
    ~AppSandbox() {
        if (!::testing::Test::HasFailure()) std::filesystem::remove_all(root);
    }

    std::filesystem::path dataDir() const { return root / "data"; }
    std::filesystem::path galleryDir() const { return root / "gallery"; }
    std::filesystem::path path(const std::string& name) const { return root / name; }

    // Runs vortelle with --data-dir and --gallery-dir of this sandbox plus the given arguments.
    AppRun run(std::vector<std::string> arguments, const std::vector<std::string>& environment = {}) const {
        std::vector<std::string> all{VORTELLE_BINARY, "--data-dir", dataDir().string(), "--gallery-dir", galleryDir().string()};
        all.insert(all.end(), arguments.begin(), arguments.end());
        return runRaw(all, environment);
    }

    AppRun runRaw(const std::vector<std::string>& argv, const std::vector<std::string>& environment = {}) const {
        return spawnAndWait(argv, environment, nullptr);
    }

    // Runs the app like run() and kills it (SIGKILL) as soon as `killWhen()` holds, polled every
    // 20 ms; a run that ends first ends as usual. For tests of what a crash leaves behind.
    AppRun runKilledWhen(std::vector<std::string> arguments, const std::function<bool()>& killWhen,
                         const std::vector<std::string>& environment = {}) const {
        std::vector<std::string> all{VORTELLE_BINARY, "--data-dir", dataDir().string(), "--gallery-dir", galleryDir().string()};
        all.insert(all.end(), arguments.begin(), arguments.end());
        return spawnAndWait(all, environment, &killWhen);
    }
    // What the running app has written to its output so far.
    std::string outputSoFar() const { return readText(root / "output.txt"); }

    // Runs the app like run(); `during(pid)` is called once it has been started (it may stop and
    // continue it), then the run ends as usual. The output so far is in outputDuring().
    AppRun runWith(std::vector<std::string> arguments, const std::function<void(pid_t)>& during) const {
        std::vector<std::string> all{VORTELLE_BINARY, "--data-dir", dataDir().string(), "--gallery-dir", galleryDir().string()};
        all.insert(all.end(), arguments.begin(), arguments.end());
        return spawnAndWait(all, {}, nullptr, &during);
    }
    std::string outputDuring() const { return readText(root / "output-during.txt"); }

    static std::string readText(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    nlohmann::json prefs() const { return nlohmann::json::parse(readText(dataDir() / "prefs.json")); }

    void writeText(const std::string& name, const std::string& text) const { std::ofstream(root / name) << text; }

private:
    AppRun spawnAndWait(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                        const std::function<bool()>* killWhen, const std::function<void(pid_t)>* during = nullptr) const {
        auto log = root / (during ? "output-during.txt" : "output.txt");
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) env.emplace_back(*e);
        env.insert(env.end(), environment.begin(), environment.end());
        std::vector<char*> args, envp;
        for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        for (auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        pid_t pid = 0;
        AppRun result;
        if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data()) == 0) {
            int status = 0;
            if (during) (*during)(pid);
            while (killWhen && waitpid(pid, &status, WNOHANG) == 0) {
                if ((*killWhen)()) {
                    kill(pid, SIGKILL);
                    break;
                }
                usleep(20000);
            }
            waitpid(pid, &status, 0);
            result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        posix_spawn_file_actions_destroy(&actions);
        result.output = readText(log);
        return result;
    }

    static int& sandboxes() {
        static int count = 0;
        return count;
    }
    std::filesystem::path root;
};
