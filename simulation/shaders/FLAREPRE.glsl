// Flare prefilter: brightness of the dye above the threshold.
uniform sampler2D uSource;
uniform float _FlareThreshold;

void main() {
    vec3 c = texture(uSource, vUv).rgb;
    fragColor = vec4(max(max(c.r, max(c.g, c.b)) - _FlareThreshold, 0.0), 0.0, 0.0, 1.0);
}
