// The media keys and the file drop of the desktop host: F12 takes a screenshot, F10 starts or
// stops a recording, F9 opens the background picker (Return chooses, Escape cancels while it is
// open), and a file dropped onto the window goes into the background pick as if chosen. Called by
// the app's key and event handling; finds the components in the running host. Main thread only.
#pragma once
#include <string>

class MediaShortcuts {
public:
    static bool pressKey(const std::string& name);  // true when the key was a media key
    static void dropFile(const std::string& path);
};
