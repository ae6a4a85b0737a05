// Flare down step: halves the width, averaging along x and widening by the stretch.
uniform sampler2D uSource;
uniform float _FlareStretch;

void main() {
    float texel = 1.0 / float(textureSize(uSource, 0).x);
    float spread = max(_FlareStretch, 1.0) * texel;
    float sum = texture(uSource, vUv - vec2(spread, 0.0)).r + texture(uSource, vUv + vec2(spread, 0.0)).r;
    fragColor = vec4(0.5 * sum, 0.0, 0.0, 1.0);
}
