// Flare down step: the level halves only along the screen's long axis, and four taps spanning
// ±2.5 "_FlareStretch"-scaled steps of that axis smear it horizontally on the screen, so each level's
// streak is twice as long as the one before. In landscape the streak runs along the halved axis; in
// portrait across it, with the tap spacing still doubling per level, so the streaks stay horizontal
// in both orientations. The dye is wider than high exactly when the screen is in landscape.
// Four taps 1.67 steps apart keep the spread of a seven-tap kernel at one step, and each level's
// streak is wider than the next level's gaps, so the summed levels show no comb.
uniform sampler2D uSource;
uniform vec2 dyeTexelSize;
uniform float _FlareStretch;

float tap(vec2 uv) { return texture(uSource, uv).r; }  // the levels clamp at their edges

void main() {
    vec2 size = vec2(textureSize(uSource, 0));
    float halved = dyeTexelSize.x < dyeTexelSize.y ? size.x : size.y;
    vec2 d = vec2(1.667 * max(_FlareStretch, 0.25) / halved, 0.0);
    float sum = 0.3 * (tap(vUv - d) + tap(vUv + d)) + 0.2 * (tap(vUv - 3.0 * d) + tap(vUv + 3.0 * d));
    fragColor = vec4(sum, 0.0, 0.0, 1.0);
}
