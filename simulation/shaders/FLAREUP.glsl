// Flare up step: the longer streak of the smaller level in uSource blended with the level of this
// size in "_HighTex". The weights sum to one, so the streak keeps the prefilter's brightness and
// the long tails are not drowned by the short ones.
uniform sampler2D uSource;
uniform sampler2D _HighTex;

void main() {
    fragColor = vec4(mix(texture(_HighTex, vUv).r, texture(uSource, vUv).r, 0.5), 0.0, 0.0, 1.0);
}
