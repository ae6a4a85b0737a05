// What the user points with, for texts that name it ("Drag a finger or the mouse"). The desktop
// always has a mouse; a browser says whether any of its pointers is a fine one (a mouse or a
// trackpad, not only a finger). Main thread only.
#pragma once

class PointerDevices {
public:
    static bool hasMouse();
};
