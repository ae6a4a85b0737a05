// Sunray mask. The output becomes the dye, so the colour is copied texel for texel; the alpha,
// which the dye does not use, holds how strongly this texel shines.
uniform sampler2D uTexture;

void main() {
    vec4 c = texelFetch(uTexture, ivec2(gl_FragCoord.xy), 0);
    float peak = max(c.r, max(c.g, c.b));
    fragColor = vec4(c.rgb, smoothstep(0.02, 0.6, peak));
}
