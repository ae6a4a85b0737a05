// Tells the page around the app that something happened ("FirstFrame", "Finished"), so the page,
// its tests and benchmarks can follow the app without polling. The desktop has no page: the calls
// do nothing there (PageHooksDesktop.cpp); in a browser they call Module.vortelle<name>() when the page
// defines it (PageHooksWeb.cpp). Main thread only.
#pragma once

class PageHooks {
public:
    static void notify(const char* name);
};
