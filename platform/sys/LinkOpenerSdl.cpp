#include "platform/sys/LinkOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include "platform/sys/Log.h"

extern char** environ;

bool LinkOpener::open(const std::string& url) {
    if (!isAllowed(url)) return false;
    pid_t pid = 0;
    char opener[] = "xdg-open";
    std::string link = url;
    char* argv[] = {opener, link.data(), nullptr};
    if (posix_spawnp(&pid, opener, nullptr, nullptr, argv, environ) != 0) {
        Log::write("Could not open link " + url);
        return false;
    }
    // The opener forks off the browser and returns quickly; reap it so no zombie stays behind.
    int status = 0;
    waitpid(pid, &status, WNOHANG);
    return true;
}
