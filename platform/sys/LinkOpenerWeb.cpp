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

std::shared_ptr<const LinkOpener::Opening> LinkOpener::open(const std::string& url) {
    auto opening = std::make_shared<Opening>();
    bool opened = isAllowed(url) && vortelle_open_link(url.c_str());
    if (isAllowed(url) && !opened) Log::write("Could not open link " + url);
    opening->finish(opened);
    return opening;
}
