// Bloom prefilter: the part of the dye brighter than "_BloomThreshold", with a soft knee so the
// glow fades in instead of switching on. The target is far coarser than the dye, so each texel
// averages a 2 × 2 grid of taps over its footprint; one tap would flicker as the dye moves. Each
// tap sits on a corner between four dye texels, so the filter averages them in one read.
uniform sampler2D uTexture;
uniform float _BloomThreshold;

vec3 bright(vec3 c) {
    float peak = max(c.r, max(c.g, c.b));
    float knee = max(0.5 * _BloomThreshold, 1e-4);
    float soft = clamp(peak - _BloomThreshold + knee, 0.0, 2.0 * knee);
    soft = soft * soft / (4.0 * knee);
    return c * max(soft, peak - _BloomThreshold) / max(peak, 1e-4);
}

void main() {
    vec2 footprint = vec2(dFdx(vUv.x), dFdy(vUv.y));
    vec2 size = vec2(textureSize(uTexture, 0)), half_ = 0.5 / size;
    vec3 sum = vec3(0.0);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            vec2 uv = round((vUv + footprint * (vec2(float(i), float(j)) - 0.5) * 0.5) * size) / size;
            sum += bright(texture(uTexture, clamp(uv, half_, 1.0 - half_)).rgb);
        }
    fragColor = vec4(sum / 4.0, 1.0);
}
