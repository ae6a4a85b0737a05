/*
 * Looks the hook up on each call, so the page may define or replace it between notifications.
 */
#include <emscripten.h>

#include "platform/sys/PageHooks.h"

namespace {
EM_JS(void, vortelle_notify_page, (const char* name), {
    var hook = Module['vortelle' + UTF8ToString(name)];
    if (typeof hook === 'function') hook();
});
}  // namespace

void PageHooks::notify(const char* name) { vortelle_notify_page(name); }
