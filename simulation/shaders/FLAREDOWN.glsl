// Flare down step: the level halves only along the screen's long axis, and five taps spread by
// "_FlareStretch" source texels along that axis smear it, so each level's streak is twice as long
// as the one before. The dye is wider than high exactly when the screen is in landscape.
uniform sampler2D uSource;
uniform vec2 dyeTexelSize;
uniform float _FlareStretch;

void main() {
    vec2 size = vec2(textureSize(uSource, 0)), half_ = 0.5 / size;
    vec2 axis = dyeTexelSize.x < dyeTexelSize.y ? vec2(1.0, 0.0) : vec2(0.0, 1.0);
    vec2 d = axis * max(_FlareStretch, 0.5) / size;
    float sum = 0.0;
    const float weights[5] = float[5](0.12, 0.22, 0.32, 0.22, 0.12);
    for (int i = 0; i < 5; ++i) sum += weights[i] * texture(uSource, clamp(vUv + d * float(i - 2), half_, 1.0 - half_)).r;
    fragColor = vec4(sum, 0.0, 0.0, 1.0);
}
