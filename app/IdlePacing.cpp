/*
 * Works out host.idle afresh on each call, so a single failed condition clears it in that same
 * call.
 */
#include "app/IdlePacing.h"

#include "media/Recorder.h"
#include "platform/engine/Host.h"
#include "simulation/NavierStokesSim.h"

namespace {
template <class T>
T* componentOn(const Host& host, const char* object) {
    GameObject* found = host.find(object);
    return found ? found->getComponent<T>() : nullptr;
}
}  // namespace

void IdlePacing::update(Host& host, bool hadEvents) {
    double now = host.time().time;
    // An event at 5.0 s keeps idle false until the clock reads 6.0 s.
    if (hadEvents) lastEvent = now;
    auto* sim = componentOn<NavierStokesSim>(host, "Main Camera");
    auto* recorder = componentOn<Recorder>(host, "Recorder");
    // Without a fluid component the host is not idle, while a missing recorder counts as not
    // recording.
    host.idle = !host.hasFixedFrameDelta() && sim && sim->atRest() && !(recorder && recorder->isRecording) &&
                now - lastEvent >= quietSeconds;
}
