// One step of a separable blur along the direction of texelSize (one direction per step): a
// five-texel box from three reads, the centre texel and two bilinear taps each halfway between
// two texels on either side. The offset is one texel of the target being blurred, whatever the
// magnitude of texelSize, so the blur smooths the sunray march's grain however coarse the target
// is beside the dye.
uniform sampler2D uTexture;

void main() {
    // The targets clamp at their edges, so the outer taps need no clamp of their own.
    vec2 offset = 1.5 * sign(abs(texelSize)) / vec2(textureSize(uTexture, 0));
    fragColor = 0.2 * texture(uTexture, vUv) + 0.4 * (texture(uTexture, vUv - offset) + texture(uTexture, vUv + offset));
}
