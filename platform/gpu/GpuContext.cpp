/*
 * Refills every GL object after the context comes back, the platform's own first and then the
 * registered listeners, which may therefore use them. With GL off, restore() returns before
 * calling anything, listeners included.
 */
#include "platform/gpu/GpuContext.h"

#include <GLES3/gl3.h>

#include <map>

#include "platform/gpu/GpuEnabled.h"
#include "platform/gpu/Graphics.h"
#include "platform/gpu/RenderFormats.h"
#include "platform/gpu/RenderTarget.h"
#include "platform/gpu/Shader.h"
#include "platform/gpu/Texture.h"
#include "platform/sys/Log.h"

namespace {
std::map<int, std::function<void()>>& listeners() {
    static std::map<int, std::function<void()>> all;
    return all;
}
// Ids only grow, so the map's ascending order is the order of adding.
int nextListener = 1;
}  // namespace

int GpuContext::addListener(std::function<void()> listener) {
    listeners()[nextListener] = std::move(listener);
    return nextListener++;
}

void GpuContext::removeListener(int id) { listeners().erase(id); }

void GpuContext::restore() {
    if (!GpuEnabled::get()) return;
    // Comes before the refilling: on the web it puts fresh objects under the old names.
    prepare();
    // Calls into objects the restored context never saw leave errors behind; they mean nothing.
    auto clearErrors = [] { while (glGetError() != GL_NO_ERROR) {} };
    clearErrors();
    RenderFormats::forget();  // the new context may offer other formats
    Graphics::releaseShared();
    Shader::relinkAll();
    RenderTarget::respecifyAll();
    Texture::uploadAgainAll();
    // A listener must not remove itself here, as that would invalidate the iteration.
    for (auto& [id, listener] : listeners()) listener();
    RenderTarget::setActive(nullptr);
    clearErrors();
    Log::write("The graphics context is back: the fluid starts afresh");
}
