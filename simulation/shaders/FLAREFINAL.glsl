// The effect layer: the dye in "_HighTex" with chromatic aberration (red sampled outward and blue
// inward from the centre, by "_AbberationIntensity") when "usingChromaticAbb" is 1, and the flare
// streak in uSource added in "_FlareColor" by "_FlareIntensity" when "usingFlare" is 1. The flare
// is split like the dye, as a real lens would split it.
uniform sampler2D uSource;
uniform sampler2D _HighTex;
uniform float usingChromaticAbb;
uniform float _AbberationIntensity;
uniform float usingFlare;
uniform float _FlareIntensity;
uniform vec4 _FlareColor;

const float aberrationScale = 0.012;  // shift per unit of intensity, at the edge, in screen widths
const float flareGain = 4.0;          // the streak spreads the prefilter thin

vec2 held(vec2 uv, sampler2D tex) {
    vec2 half_ = 0.5 / vec2(textureSize(tex, 0));
    return clamp(uv, half_, 1.0 - half_);
}

void main() {
    vec2 shift = usingChromaticAbb > 0.5 ? (vUv - 0.5) * aberrationScale * _AbberationIntensity : vec2(0.0);
    vec2 red = vUv + shift, blue = vUv - shift;
    vec3 c = vec3(texture(_HighTex, held(red, _HighTex)).r, texture(_HighTex, vUv).g,
                  texture(_HighTex, held(blue, _HighTex)).b);
    if (usingFlare > 0.5) {
        vec3 flare = vec3(texture(uSource, held(red, uSource)).r, texture(uSource, vUv).r,
                          texture(uSource, held(blue, uSource)).r);
        c += flareGain * pow(flare, vec3(0.7)) * _FlareIntensity * _FlareColor.rgb;
    }
    fragColor = vec4(c, 1.0);
}
