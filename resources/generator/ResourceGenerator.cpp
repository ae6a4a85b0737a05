// Build-time tool: renders the built-in pictures into the build's resource folder, from the same
// gradient definitions the simulation uses: "Gradients/Gradient<i>" (the menu's gradient strips),
// "Textures/<i>" (position-based colour fields) and "Test" (the default background).
// Usage: vortelle_resource_generator <resource folder>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "resources/generator/GeneratedPicture.h"
#include "simulation/BuiltinGradients.h"

namespace {
using Picture = GeneratedPicture;

Picture gradientStrip(const ColorGradient& gradient) {
    Picture picture(256, 32);
    for (int x = 0; x < picture.width; ++x) {
        Color c = gradient.evaluate(x / float(picture.width - 1));
        for (int y = 0; y < picture.height; ++y) picture.set(x, y, c);
    }
    return picture;
}

// Six colour fields for the position-based mode: the dye takes the colour of the place it lands.
Color fieldColor(int kind, const std::vector<ColorGradient>& gradients, float u, float v) {
    float radial = std::min(1.0f, std::hypot(u - 0.5f, v - 0.5f) * 1.5f);
    float angle = (std::atan2(v - 0.5f, u - 0.5f) / 3.14159265f + 1) * 0.5f;
    switch (kind) {
        case 0: return gradients[0].evaluate(v);
        case 1: return gradients[1].evaluate(u);
        case 2: return gradients[4].evaluate(radial);
        case 3: return Color::fromHSV(angle, 0.85f, 1);
        case 4: return gradients[6].evaluate((u + v) * 0.5f);
        default: return gradients[3].evaluate(0.5f + 0.5f * std::sin((u * 3 + v * 5) * 3.14159265f));
    }
}

Picture colorField(int kind, const std::vector<ColorGradient>& gradients) {
    Picture picture(256, 256);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            picture.set(x, y, fieldColor(kind, gradients, x / 255.0f, y / 255.0f));
    return picture;
}

// The default background: a deep night-blue to violet wash with a few soft glows.
Picture background() {
    Picture picture(540, 1170);
    struct Glow { float x, y, r; Color c; };
    const Glow glows[] = {{0.25f, 0.2f, 0.35f, Color(0.35f, 0.1f, 0.5f)}, {0.8f, 0.55f, 0.4f, Color(0.05f, 0.25f, 0.45f)},
                          {0.4f, 0.9f, 0.3f, Color(0.45f, 0.08f, 0.25f)}};
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            float u = x / float(picture.width), v = y / float(picture.height);
            Color c = Color::lerp(Color(0.02f, 0.03f, 0.09f), Color(0.08f, 0.03f, 0.12f), v);
            for (const auto& g : glows) {
                float d = std::hypot((u - g.x) * 0.46f, v - g.y) / g.r;
                float w = std::exp(-d * d * 2.5f) * 0.6f;
                c = Color(c.r + g.c.r * w, c.g + g.c.g * w, c.b + g.c.b * w);
            }
            picture.set(x, y, c);
        }
    }
    return picture;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <resource folder>\n", argv[0]);
        return 2;
    }
    std::filesystem::path out = argv[1];
    auto gradients = BuiltinGradients::all();
    bool ok = true;
    for (size_t i = 0; i < gradients.size(); ++i)
        ok &= gradientStrip(gradients[i]).save(out / "Gradients" / ("Gradient" + std::to_string(i) + ".png"));
    for (int i = 0; i < 6; ++i) ok &= colorField(i, gradients).save(out / "Textures" / (std::to_string(i) + ".png"));
    // A smooth wash: as JPEG a fifth of the PNG, and no visible difference (about 51 dB).
    ok &= background().saveJpeg(out / "Test.jpg", 90);
    std::error_code error;
    std::filesystem::remove(out / "Test.png", error);  // written by earlier builds; it would be found first
    if (!ok) std::fprintf(stderr, "could not write the pictures into %s\n", out.c_str());
    return ok ? 0 : 1;
}
