// The effect layer: the dye in "_HighTex" with chromatic aberration when "usingChromaticAbb" is 1
// (red drawn from nearer the centre than blue, green between, so the colours part at edges away
// from the centre by "_AbberationIntensity"), and the flare streak in uSource added in
// "_FlareColor" by "_FlareIntensity" when "usingFlare" is 1, split like the dye as a lens would.
// Every sample is scaled toward the centre, so none leaves the picture and no clamp is needed.
uniform sampler2D uSource;
uniform sampler2D _HighTex;
uniform float usingChromaticAbb;
uniform float _AbberationIntensity;
uniform float usingFlare;
uniform float _FlareIntensity;
uniform vec4 _FlareColor;

const float aberrationScale = 0.024;  // red's pull toward the centre per unit of intensity
const float flareGain = 3.0;          // the streak spreads the prefilter thin

void main() {
    vec3 c, flare;
    if (usingChromaticAbb > 0.5) {
        vec2 d = vUv - 0.5;
        float s = aberrationScale * max(_AbberationIntensity, 0.0);
        vec2 red = 0.5 + d * (1.0 - s), green = 0.5 + d * (1.0 - 0.5 * s);
        c = vec3(texture(_HighTex, red).r, texture(_HighTex, green).g, texture(_HighTex, vUv).b);
        if (usingFlare > 0.5)
            flare = vec3(texture(uSource, red).r, texture(uSource, green).r, texture(uSource, vUv).r);
    } else {
        c = texture(_HighTex, vUv).rgb;
        if (usingFlare > 0.5) flare = vec3(texture(uSource, vUv).r);
    }
    if (usingFlare > 0.5) c += flareGain * sqrt(max(flare, 0.0)) * _FlareIntensity * _FlareColor.rgb;
    fragColor = vec4(c, 1.0);
}
