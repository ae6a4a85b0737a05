// Vortelle's entry point: parses the host options and runs the app.
#include <cstdio>
#include <string>
#include <vector>

#include "app/VortelleApp.h"
#include "platform/engine/HostOptions.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    auto parsed = HostOptions::parse(arguments);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "%s\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::printf("%s", HostOptions::usage().c_str());
        return 0;
    }
    if (parsed.options.version) {
        std::printf("vortelle %s\n", VORTELLE_VERSION);
        return 0;
    }
    // On the heap: in a browser run() hands the loop to the page and never returns, and the stack
    // it was called from is reused.
    auto* app = new VortelleApp(parsed.options);
    int code = app->run();
    delete app;
    return code;
}
