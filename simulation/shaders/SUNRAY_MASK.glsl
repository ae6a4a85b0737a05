// Sunray mask: the dye's colour passes through; alpha holds how little dye there is.
uniform sampler2D uTexture;

void main() {
    vec4 c = texture(uTexture, vUv);
    float brightness = max(c.r, max(c.g, c.b));
    fragColor = vec4(c.rgb, 1.0 - min(brightness * 20.0, 0.8));
}
