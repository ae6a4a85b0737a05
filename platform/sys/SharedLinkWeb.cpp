// The browser backend of SharedLink: the page hands the link over (the share sheet where the
// browser offers one, else the clipboard: vortelleHandover in pre-handover.js) and answers the
// request (PageRequest) in its word for how that went.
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

EM_JS(void, vortelle_share_link, (int id, const char* text), {
    vortelleBridge.answer(id, function() { return vortelleHandover.link(UTF8ToString(text)); });
});
}  // namespace

std::string SharedLink::baseUrl() {
    char* address = vortelle_page_address();
    std::string base = address ? address : "";
    // The script allocated this text with _malloc, so it is released here once copied.
    std::free(address);
    return base;
}

std::shared_ptr<const SharedLink::Handing> SharedLink::hand(const std::string& url) {
    auto handing = std::make_shared<Handing>();
    vortelle_share_link(PageRequest::open<Handing>(
                            handing, [](Handing& handing, const PageAnswer& page) { handing.finish(page.handover()); }),
                        url.c_str());
    return handing;
}
