// One separable blur step along the offset in texelSize.
uniform sampler2D uTexture;

void main() {
    vec2 offset = 1.33333 * texelSize;
    vec4 sum = texture(uTexture, vUv) * 0.29411764;
    sum += (texture(uTexture, vUv - offset) + texture(uTexture, vUv + offset)) * 0.35294117;
    fragColor = sum;
}
