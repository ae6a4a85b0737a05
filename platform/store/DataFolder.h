// The app's persistent data folder (the preference store's folder, which keeps "/Photo.png") as a
// place whose files outlive the app. On the desktop a written file is on disk already
// (DataFolderDesktop.cpp). In a browser the folder lives in memory, loaded from IndexedDB before the
// app starts (pre-data-folder.js mounts it, at the path this class gives), and a file written there
// survives a reload only once the folder has been saved back (DataFolderWeb.cpp). Called by whoever
// writes a file there. Main thread only.
#pragma once
#include <filesystem>
#include <future>

class DataFolder {
public:
    // The folder when no --data-dir names one: SDL's per-user pref path ("/libsdl/Vortelle/Vortelle/"
    // in a browser), or ".vortelle" should SDL give none.
    static std::filesystem::path defaultPath();
    // Saves every file written into the folder so far. The future answers, on the main thread,
    // whether they were kept (false: the browser refused, for example storage that is full or
    // switched off); it may be polled, never waited on, since in a browser it is answered only once
    // the page's thread is free again. Desktop: true at once.
    static std::shared_future<bool> persist();
};
