// The browser backend of SharedLink: the page hands the link over (the share sheet where the
// browser offers one, else the clipboard) and answers the request (PageRequest) in its word for how
// that went.
#include <emscripten.h>

#include <cstdlib>

#include "platform/sys/PageRequest.h"
#include "platform/sys/SharedLink.h"

namespace {
EM_JS(char*, vortelle_page_address, (), {
    var text = location.origin + location.pathname;
    var size = lengthBytesUTF8(text) + 1;
    var buffer = _malloc(size);
    stringToUTF8(text, buffer, size);
    return buffer;
});

// Resolves to "shared", "copied", "cancelled" or "failed".
EM_JS(void, vortelle_share_link, (int id, const char* text), {
    var url = UTF8ToString(text);
    vortelleBridge.answer(id, function() {
        var copy = function() {
            var viaSelection = function() {
                var field = document.createElement('textarea');
                field.value = url;
                document.body.appendChild(field);
                field.select();
                var done = false;
                try { done = document.execCommand('copy'); } catch (e) {}
                field.remove();
                return done ? 'copied' : 'failed';
            };
            if (navigator.clipboard && navigator.clipboard.writeText)
                return navigator.clipboard.writeText(url).then(function() { return 'copied'; }, viaSelection);
            return viaSelection();
        };
        if (navigator.share && (!navigator.canShare || navigator.canShare({ url: url }))) {
            return navigator.share({ url: url }).then(function() { return 'shared'; }, function(error) {
                return error && error.name === 'AbortError' ? 'cancelled' : copy();
            });
        }
        return copy();
    });
});
}  // namespace

std::string SharedLink::baseUrl() {
    char* address = vortelle_page_address();
    std::string base = address ? address : "";
    std::free(address);
    return base;
}

std::shared_ptr<const SharedLink::Handing> SharedLink::hand(const std::string& url) {
    auto handing = std::make_shared<Handing>();
    vortelle_share_link(PageRequest::open([handing](const PageAnswer& page) { handing->finish(page.handover()); }),
                        url.c_str());
    return handing;
}
