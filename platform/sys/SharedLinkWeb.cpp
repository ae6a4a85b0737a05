#include <emscripten.h>

#include <cstdlib>
#include <map>

#include "platform/sys/SharedLink.h"

namespace {
std::map<int, std::shared_ptr<SharedLink::Handing>>& pending() {
    static std::map<int, std::shared_ptr<SharedLink::Handing>> handings;
    return handings;
}

EM_JS(char*, vortelle_page_address, (), {
    var text = location.origin + location.pathname;
    var size = lengthBytesUTF8(text) + 1;
    var buffer = _malloc(size);
    stringToUTF8(text, buffer, size);
    return buffer;
});

// The share sheet where the browser offers one (phones), else the clipboard; the answer comes back
// through vortelle_link_handed in the page's word for it: "shared", "copied", "cancelled" or "failed".
EM_JS(void, vortelle_share_link, (int id, const char* text), {
    var url = UTF8ToString(text);
    var answer = function(outcome) { Module["ccall"]("vortelle_link_handed", null, ["number", "string"], [id, outcome]); };
    var copy = function() {
        var viaSelection = function() {
            var field = document.createElement('textarea');
            field.value = url;
            document.body.appendChild(field);
            field.select();
            var done = false;
            try { done = document.execCommand('copy'); } catch (e) {}
            field.remove();
            answer(done ? 'copied' : 'failed');
        };
        if (navigator.clipboard && navigator.clipboard.writeText)
            navigator.clipboard.writeText(url).then(function() { answer('copied'); }, viaSelection);
        else
            viaSelection();
    };
    if (navigator.share && (!navigator.canShare || navigator.canShare({ url: url }))) {
        navigator.share({ url: url }).then(function() { answer('shared'); }, function(error) {
            if (error && error.name === 'AbortError') answer('cancelled');
            else copy();
        });
    } else {
        copy();
    }
});
}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void vortelle_link_handed(int id, const char* outcome) {
    auto found = pending().find(id);
    if (found == pending().end()) return;
    found->second->finish(handoverNamed(outcome ? outcome : ""));
    pending().erase(found);
}

std::string SharedLink::baseUrl() {
    char* address = vortelle_page_address();
    std::string base = address ? address : "";
    std::free(address);
    return base;
}

std::shared_ptr<const SharedLink::Handing> SharedLink::hand(const std::string& url) {
    static int nextId = 0;
    auto handing = std::make_shared<Handing>();
    int id = ++nextId;
    pending()[id] = handing;
    vortelle_share_link(id, url.c_str());
    return handing;
}
