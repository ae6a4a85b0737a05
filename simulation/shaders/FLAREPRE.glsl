// Flare prefilter: how far the dye's brightest channel rises above "_FlareThreshold", in R.
uniform sampler2D uSource;
uniform float _FlareThreshold;

void main() {
    vec3 c = texture(uSource, vUv).rgb;
    float peak = max(c.r, max(c.g, c.b));
    fragColor = vec4(max(peak - _FlareThreshold, 0.0) / max(1.0 - _FlareThreshold, 0.1), 0.0, 0.0, 1.0);
}
