// The interface's font in Dear ImGui's atlas: the app's font file at one pixel size, with the
// characters of European languages and the common typographic marks ("…", dashes, quotes), and
// the font's own missing-glyph box for everything else (ImGui's fallback character). Without the
// file, ImGui's built-in font. UiSystem calls load() whenever the interface's scale changes, before
// the atlas is uploaded. Main thread only, inside no ImGui frame.
#pragma once

class UiFont {
public:
    static void load(float pixels);
};
