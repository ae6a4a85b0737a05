/*
 * Builds the fixed gradient table from compact 0xRRGGBB stops. all() passes each row through
 * make(), which converts the colours with hex() and hands the keys to ColorGradient. Each call
 * returns a fresh vector.
 */
#include "simulation/BuiltinGradients.h"

namespace {
// Splits the bytes and scales them to 0..1 with full opacity: 0xFFB800 becomes red 1, green
// 184/255 (about 0.72), blue 0.
Color hex(unsigned rgb) {
    return Color(((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, 1);
}
ColorGradient make(std::initializer_list<std::pair<float, unsigned>> stops) {
    std::vector<ColorGradient::Key> keys;
    for (auto [position, rgb] : stops) keys.push_back({position, hex(rgb)});
    return ColorGradient(std::move(keys));
}
}  // namespace

// The order is part of the contract, since a gradient is matched to its picture by index.
std::vector<ColorGradient> BuiltinGradients::all() {
    return {
        make({{0.0f, 0xFF2A6D}, {0.5f, 0xFFB800}, {1.0f, 0x05D9E8}}),                     // sunset to lagoon
        make({{0.0f, 0x7F00FF}, {0.5f, 0xE100FF}, {1.0f, 0x00D4FF}}),                     // violet neon
        make({{0.0f, 0x00F260}, {1.0f, 0x0575E6}}),                                      // green to blue
        make({{0.0f, 0xFF512F}, {0.5f, 0xF09819}, {1.0f, 0xDD2476}}),                     // fire
        make({{0.0f, 0x12C2E9}, {0.5f, 0xC471ED}, {1.0f, 0xF64F59}}),                     // dusk
        make({{0.0f, 0xFFFFFF}, {0.5f, 0x8EC5FC}, {1.0f, 0x3A1C71}}),                     // ice
        make({{0.0f, 0xF7FF00}, {0.33f, 0x00FF87}, {0.66f, 0x00B3FF}, {1.0f, 0xFF00C8}}),  // rainbow candy
        make({{0.0f, 0xFFD194}, {0.5f, 0xD1913C}, {1.0f, 0x70213A}}),                     // amber
    };
}
