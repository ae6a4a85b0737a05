#include <SDL2/SDL.h>

#include "platform/sys/SharedLink.h"

#ifndef VORTELLE_WEB_APP_URL
#define VORTELLE_WEB_APP_URL "https://vortelle.app/play/"
#endif

std::string SharedLink::baseUrl() { return VORTELLE_WEB_APP_URL; }

std::shared_ptr<const SharedLink::Handing> SharedLink::hand(const std::string& url) {
    auto handing = std::make_shared<Handing>();
    // A desktop has no share sheet: the clipboard is where a link goes to be pasted into a chat.
    handing->finish(SDL_SetClipboardText(url.c_str()) == 0 ? Handover::copied : Handover::failed);
    return handing;
}
