// The values of the "Autopilot" section as refreshAutopilot reads them: whether the made-up
// fingers run, how many there are and how fast they glide. Filled by NavierStokesSettings at the
// end of loading and when a preset is loaded, and handed to the TouchAutoPilot on "Main Camera".
#pragma once

struct AutopilotSettings {
    bool enabled = false;  // "Autopilot" / "Enabled"
    int fingers = 0;       // "Autopilot" / "Fingers", list value as integer
    float speed = 0.3f;    // "Autopilot" / "Speed": curve fraction per second
};
