#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>

#include "platform/sys/LinkOpener.h"
#include "platform/sys/Log.h"

extern char** environ;

std::shared_ptr<const LinkOpener::Opening> LinkOpener::open(const std::string& url) {
    auto opening = std::make_shared<Opening>();
    if (!isAllowed(url)) {
        opening->finish(false);
        return opening;
    }
    pid_t pid = 0;
    char opener[] = "xdg-open";
    std::string link = url;
    char* argv[] = {opener, link.data(), nullptr};
    if (posix_spawnp(&pid, opener, nullptr, nullptr, argv, environ) != 0) {
        Log::write("Could not open link " + url);
        opening->finish(false);
        return opening;
    }
    // xdg-open hands the link to a browser or mail app and ends; its exit status says whether
    // anything took it. Waiting here would stall the frame, so a detached thread reaps it.
    std::thread([pid, opening] {
        int status = 0;
        pid_t ended;
        do ended = waitpid(pid, &status, 0);
        while (ended < 0 && errno == EINTR);
        opening->finish(ended == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }).detach();
    return opening;
}
