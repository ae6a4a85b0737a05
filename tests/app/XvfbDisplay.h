// A private X display for app tests that need a real window (one that can change size): Xvfb on
// the first free display number, which it reports through -displayfd, stopped with the test.
#pragma once
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

class XvfbDisplay {
public:
    explicit XvfbDisplay(const char* screen = "1280x1024x24") {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid = fork();
        if (pid == 0) {
            close(fds[0]);
            std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen, "-nolisten", "tcp", "-noreset",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        char c = 0;
        while (pid > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty()) name = ":" + number;
    }
    ~XvfbDisplay() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    bool ready() const { return !name.empty(); }
    // The environment of an app run on this display: X11 and no sound device.
    std::vector<std::string> environment() const {
        return {"DISPLAY=" + name, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"};
    }

private:
    pid_t pid = -1;
    std::string name;
};
