#include <emscripten.h>

#include "platform/sys/LinkOpener.h"
#include "platform/sys/Log.h"

namespace {
// A web link opens in a new tab that cannot reach back to the app's page. A mail link is followed
// in place: the browser hands it to the mail composer and the page stays (a new tab for it would
// be left empty in some browsers).
EM_JS(int, vortelle_open_link, (const char* text), {
    var url = UTF8ToString(text);
    try {
        if (/^mailto:/.test(url)) {
            var link = document.createElement('a');
            link.href = url;
            document.body.appendChild(link);
            link.click();
            link.remove();
        } else {
            // With noopener the browser returns no window, even when the tab opened.
            window.open(url, '_blank', 'noopener,noreferrer');
        }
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
