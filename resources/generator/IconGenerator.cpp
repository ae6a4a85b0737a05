// Build-time tool: renders the app's icon, a two-armed vortex of dye in the colours of the first
// built-in gradient on the night-blue ground of the default background, as a round shape on a
// transparent ground. Writes the desktop's icon theme sizes and the window's own icon, and, given a
// web icon folder, the web page's icons: the round shape for browsers and a full-bleed square for
// home screens that cut their own shape (Android's maskable icons, iOS's touch icon).
// Usage: vortelle_icon_generator <icon theme folder> <icon name> <window icon file> [<web icon folder>]
//   writes <icon theme folder>/<n>x<n>/apps/<icon name>.png for n = 48, 64, 128, 256, 512
//   and <web icon folder>/icon-<n>.png (n = 32, 192, 512), icon-maskable-<n>.png (n = 192, 512),
//   apple-touch-icon.png (180)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "resources/generator/GeneratedPicture.h"
#include "simulation/BuiltinGradients.h"

namespace {
constexpr int themeSizes[] = {48, 64, 128, 256, 512};
constexpr int windowIconSize = 128;

// How the vortex sits in the square: a round shape on a transparent ground, or a full-bleed square
// whose vortex stays inside the circle a home screen's mask always keeps (40 % of the side).
struct IconShape {
    float discRadius;  // of the icon's side
    bool fullBleed;    // the ground fills the square, opaque
};
constexpr IconShape roundShape{0.47f, false};  // leaves a margin, as the theme's icons do
constexpr IconShape maskableShape{0.40f, true};

float smoothstep(float edge0, float edge1, float x) {
    float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

Color mix(const Color& a, const Color& b, float t) { return Color::lerp(a, b, t); }

// The icon's colour at (u, v), both -0.5..0.5 from the centre, before the disc's edge is applied.
// Beyond the rim (r > 1) it is the plain night-blue ground.
Color vortexColor(const ColorGradient& dye, float u, float v, float discRadius) {
    float r = std::hypot(u, v) / discRadius;  // 0 at the centre, 1 at the rim
    float angle = std::atan2(v, u);
    Color ground = mix(Color(0.16f, 0.07f, 0.30f), Color(0.02f, 0.03f, 0.10f), smoothstep(0.0f, 1.0f, r));

    // Two logarithmic spiral arms wound tighter toward the centre, like dye drawn into a vortex.
    float phase = 2 * angle + 5.5f * std::log(std::max(r, 0.02f));
    float arm = std::pow(0.5f + 0.5f * std::cos(phase), 3.5f);
    arm *= smoothstep(0.04f, 0.22f, r) * (1 - smoothstep(0.82f, 0.98f, r));
    Color colour = mix(ground, dye.evaluate(1 - r), arm);

    float core = std::exp(-r * r * 60);  // the bright eye of the vortex
    return mix(colour, Color(1.0f, 0.95f, 0.85f), core);
}

GeneratedPicture icon(int size, const ColorGradient& dye, const IconShape& shape = roundShape) {
    constexpr int samples = 4;  // per side of a pixel, for smooth edges and arms at small sizes
    GeneratedPicture picture(size, size, 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float r = 0, g = 0, b = 0, coverage = 0;
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    float u = (x + (sx + 0.5f) / samples) / size - 0.5f;
                    float v = (y + (sy + 0.5f) / samples) / size - 0.5f;
                    if (!shape.fullBleed && std::hypot(u, v) > shape.discRadius) continue;
                    Color c = vortexColor(dye, u, v, shape.discRadius);
                    r += c.r, g += c.g, b += c.b, coverage += 1;
                }
            }
            if (coverage == 0) {
                picture.set(x, y, Color(0, 0, 0, 0));
                continue;
            }
            // Colours are averaged over the covered samples only, so the rim does not darken.
            picture.set(x, y, Color(r / coverage, g / coverage, b / coverage, coverage / (samples * samples)));
        }
    }
    return picture;
}

bool writeWebIcons(const std::filesystem::path& folder, const ColorGradient& dye) {
    bool ok = true;
    for (int size : {32, 192, 512}) ok &= icon(size, dye).save(folder / ("icon-" + std::to_string(size) + ".png"));
    for (int size : {192, 512})
        ok &= icon(size, dye, maskableShape).save(folder / ("icon-maskable-" + std::to_string(size) + ".png"));
    ok &= icon(180, dye, maskableShape).save(folder / "apple-touch-icon.png");
    return ok;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: %s <icon theme folder> <icon name> <window icon file> [<web icon folder>]\n", argv[0]);
        return 2;
    }
    std::filesystem::path theme = argv[1];
    std::string name = argv[2];
    const ColorGradient dye = BuiltinGradients::all().front();
    bool ok = true;
    for (int size : themeSizes) {
        auto folder = theme / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        ok &= icon(size, dye).save(folder / (name + ".png"));
    }
    ok &= icon(windowIconSize, dye).save(argv[3]);
    if (argc == 5) ok &= writeWebIcons(argv[4], dye);
    if (!ok) std::fprintf(stderr, "could not write the icons into %s\n", theme.c_str());
    return ok ? 0 : 1;
}
