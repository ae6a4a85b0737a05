// The dye with chromatic aberration (colours sampled apart, away from the centre) and the flare
// streaks added in the flare colour.
uniform sampler2D uSource;
uniform sampler2D _HighTex;
uniform float usingChromaticAbb;
uniform float _AbberationIntensity;
uniform float usingFlare;
uniform float _FlareIntensity;
uniform vec4 _FlareColor;

void main() {
    vec3 c = texture(_HighTex, vUv).rgb;
    if (usingChromaticAbb > 0.5) {
        vec2 shift = (vUv - 0.5) * 0.01 * _AbberationIntensity;
        c = vec3(texture(_HighTex, vUv + shift).r, c.g, texture(_HighTex, vUv - shift).b);
    }
    if (usingFlare > 0.5) c += texture(uSource, vUv).r * _FlareIntensity * _FlareColor.rgb;
    fragColor = vec4(c, 1.0);
}
