// One step of a separable blur along the direction of texelSize (one direction per step): two
// bilinear taps either side, with the spread of a five-texel binomial-like kernel. The offset is
// one texel of the target being blurred, whatever the magnitude of texelSize, so the blur smooths
// the sunray march's grain however coarse the target is beside the dye.
uniform sampler2D uTexture;

void main() {
    vec2 size = vec2(textureSize(uTexture, 0)), half_ = 0.5 / size;
    vec2 offset = 1.5 * sign(abs(texelSize)) / size;
    fragColor = 0.5 * (texture(uTexture, clamp(vUv - offset, half_, 1.0 - half_)) +
                       texture(uTexture, clamp(vUv + offset, half_, 1.0 - half_)));
}
