// Final bloom: the blurred bright part scaled by the intensity.
uniform sampler2D uTexture;
uniform float _BloomIntensity;
uniform float _BloomRadial;

void main() {
    vec3 c = texture(uTexture, vUv).rgb * _BloomIntensity;
    if (_BloomRadial > 0.5) c *= 1.0 - 0.5 * length(vUv - 0.5);
    fragColor = vec4(c, 1.0);
}
