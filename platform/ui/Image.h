// A picture on the interface: a GL texture made elsewhere (gradient previews), an RGBA picture
// handed in as pixels (uploaded on first draw, owned here), or, with neither, a plain swatch of
// `color` (the colour chooser's preview). `color` also tints a picture. Not interactive.
// Main thread only; the GL texture it owns is deleted with it.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/sys/Color.h"
#include "platform/ui/UiControl.h"

class Image : public UiControl {
public:
    Image();
    Image(const Image& other);  // a copy shares a borrowed texture and re-uploads its own picture
    Image& operator=(const Image&) = delete;
    ~Image() override;

    Color color{1, 1, 1, 1};
    float rounding = 0;  // units
    bool flipVertically = false;  // GL render targets keep their bottom row first

    // A texture owned by someone else; 0 shows the swatch.
    void setTexture(unsigned glTexture);
    // Pixels, 4 bytes each, top row first; a size that does not match the data shows nothing.
    void setPicture(int width, int height, std::vector<std::uint8_t> rgba);
    unsigned texture() const { return borrowed ? borrowed : owned; }
    // After the GL context was made anew: every image uploads its own picture again when drawn.
    static void uploadAgainAll();
    bool hasPicture() const { return borrowed != 0 || !pixels.empty(); }

    bool blocksPointer() const override { return false; }
    void draw(const UiDrawContext& context) override;
    std::unique_ptr<Component> clone() const override { return std::make_unique<Image>(*this); }

private:
    void releaseOwned();
    unsigned borrowed = 0;
    unsigned owned = 0;            // uploaded from `pixels`
    bool uploadPending = false;
    int pictureWidth = 0, pictureHeight = 0;
    std::vector<std::uint8_t> pixels;
};
