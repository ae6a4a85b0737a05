// Flare down step: the level halves only along the screen's long axis, and five taps spanning
// ±3 "_FlareStretch"-scaled steps of that axis smear it horizontally on the screen, so each level's
// streak is twice as long as the one before. In landscape the streak runs along the halved axis; in
// portrait across it, with the tap spacing still doubling per level, so the streaks stay horizontal
// in both orientations. The dye is wider than high exactly when the screen is in landscape.
// Five taps at 1.5 steps keep the reach and spread of a seven-tap kernel at one step: the levels
// are summed afterwards, which hides the wider gaps.
uniform sampler2D uSource;
uniform vec2 dyeTexelSize;
uniform float _FlareStretch;

vec2 half_;
float tap(vec2 uv) { return texture(uSource, clamp(uv, half_, 1.0 - half_)).r; }

void main() {
    vec2 size = vec2(textureSize(uSource, 0));
    half_ = 0.5 / size;
    float halved = dyeTexelSize.x < dyeTexelSize.y ? size.x : size.y;
    vec2 d = vec2(3.0 * max(_FlareStretch, 0.25) / halved, 0.0);
    float sum = 0.3 * tap(vUv) + 0.25 * (tap(vUv - d) + tap(vUv + d)) + 0.1 * (tap(vUv - 2.0 * d) + tap(vUv + 2.0 * d));
    fragColor = vec4(sum, 0.0, 0.0, 1.0);
}
