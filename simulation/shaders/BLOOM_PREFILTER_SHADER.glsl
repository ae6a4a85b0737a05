// Bloom prefilter: keeps the part of the dye brighter than the threshold.
uniform sampler2D uTexture;
uniform float _BloomThreshold;
uniform float amplifyBloomSaturation;

void main() {
    vec3 c = texture(uTexture, vUv).rgb;
    float brightness = max(c.r, max(c.g, c.b));
    vec3 bright = c * max(brightness - _BloomThreshold, 0.0) / max(brightness, 0.0001);
    if (amplifyBloomSaturation > 0.5) bright = mix(vec3(dot(bright, vec3(0.333))), bright, 1.5);
    fragColor = vec4(max(bright, 0.0), 1.0);
}
