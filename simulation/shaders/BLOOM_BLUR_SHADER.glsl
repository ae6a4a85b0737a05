// One bloom blur step: a box of four samples of the source; on the way up (the source is half the
// size of uBloom) the larger level is added.
uniform sampler2D uTexture;
uniform sampler2D uBloom;

void main() {
    vec2 texel = 1.0 / vec2(textureSize(uTexture, 0));
    vec4 sum = texture(uTexture, vUv + texel * vec2(-0.5, -0.5)) + texture(uTexture, vUv + texel * vec2(0.5, -0.5)) +
               texture(uTexture, vUv + texel * vec2(-0.5, 0.5)) + texture(uTexture, vUv + texel * vec2(0.5, 0.5));
    vec4 c = sum * 0.25;
    if (textureSize(uBloom, 0) == 2 * textureSize(uTexture, 0)) c += texture(uBloom, vUv);
    fragColor = c;
}
