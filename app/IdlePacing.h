// Decides, once a frame, whether the host may slow down to its idle frame rate: the fluid rests,
// no recording runs (its video needs every frame), no input came for a second (the interface
// answers a touch at full rate) and the run is not one at a fixed frame time. Called by
// VortelleApp after it polled the frame's events. Main thread only.
#pragma once

class Host;

class IdlePacing {
public:
    static constexpr double quietSeconds = 1.0;  // without input before the frames slow down

    void update(Host& host, bool hadEvents);

private:
    double lastEvent = 0;  // engine seconds
};
