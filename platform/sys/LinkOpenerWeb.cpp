#include <emscripten.h>

#include "platform/sys/LinkOpener.h"
#include "platform/sys/Log.h"

namespace {
EM_JS(int, vortelle_open_link, (const char* url), {
    // With noopener the browser returns no window, even when the tab opened.
    try {
        window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
        return 1;
    } catch (e) {
        return 0;
    }
});
}  // namespace

bool LinkOpener::open(const std::string& url) {
    if (!isAllowed(url)) return false;
    if (vortelle_open_link(url.c_str())) return true;
    Log::write("Could not open link " + url);
    return false;
}
