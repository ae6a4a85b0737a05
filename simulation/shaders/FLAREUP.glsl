// Flare up step: the smaller level carried up and added to the level of this size.
uniform sampler2D uSource;
uniform sampler2D _HighTex;

void main() {
    fragColor = vec4(texture(uSource, vUv).r + texture(_HighTex, vUv).r, 0.0, 0.0, 1.0);
}
