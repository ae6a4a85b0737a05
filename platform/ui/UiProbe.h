// Where an interface object lies on the window, so a test can find a control by its name as a
// user finds it by its caption, instead of by coordinates that change with every page size. The
// browser's tests ask through the page (UiProbeWeb.cpp, step mode only); the app adds a finder for
// names the scene alone cannot resolve (a menu row by section and label). Main thread only.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "platform/ui/UiRect.h"

class GameObject;

class UiProbe {
public:
    // Resolves a name the scene does not hold as an object's name; null when it knows none.
    using Finder = std::function<GameObject*(const std::string& name)>;
    static void setFinder(Finder finder);

    // The visible box of the object at `path` ('/'-separated: a name the finder or the open scenes
    // know, then child names), in window pixels as the last layout placed it. Nothing when no such
    // object exists, it is hidden, or it lies wholly outside its scroll view.
    static std::optional<UiRect> box(const std::string& path);
};
