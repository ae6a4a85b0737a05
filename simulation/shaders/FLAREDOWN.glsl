// Flare down step: the level halves only along the screen's long axis, and seven taps, two
// "_FlareStretch" texels of that axis apart, smear it horizontally on the screen, so each level's
// streak is twice as long as the one before. In landscape the streak runs along the halved axis; in
// portrait across it, with the tap spacing still doubling per level, so the streaks stay horizontal
// in both orientations. The dye is wider than high exactly when the screen is in landscape.
uniform sampler2D uSource;
uniform vec2 dyeTexelSize;
uniform float _FlareStretch;

void main() {
    vec2 size = vec2(textureSize(uSource, 0)), half_ = 0.5 / size;
    float halved = dyeTexelSize.x < dyeTexelSize.y ? size.x : size.y;
    vec2 d = vec2(2.0 * max(_FlareStretch, 0.25) / halved, 0.0);
    float sum = 0.0;
    const float weights[7] = float[7](0.08, 0.14, 0.18, 0.2, 0.18, 0.14, 0.08);
    for (int i = 0; i < 7; ++i) sum += weights[i] * texture(uSource, clamp(vUv + d * float(i - 3), half_, 1.0 - half_)).r;
    fragColor = vec4(sum, 0.0, 0.0, 1.0);
}
