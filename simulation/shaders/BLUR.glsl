// One step of a separable blur along the offset in texelSize (one direction per step): three
// bilinear taps that together cover five texels with binomial-like weights.
uniform sampler2D uTexture;

void main() {
    vec2 half_ = 0.5 / vec2(textureSize(uTexture, 0));
    vec2 offset = 1.33333 * texelSize;
    vec4 sum = texture(uTexture, vUv) * 0.29411764;
    sum += (texture(uTexture, clamp(vUv - offset, half_, 1.0 - half_)) +
            texture(uTexture, clamp(vUv + offset, half_, 1.0 - half_))) * 0.35294117;
    fragColor = sum;
}
