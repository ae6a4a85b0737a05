// The effect layer: the dye in "_HighTex" with chromatic aberration when "usingChromaticAbb" is 1
// (red drawn from nearer the centre than blue, green between, so the colours part at edges away
// from the centre by "_AbberationIntensity"), and the flare streak in uSource added in
// "_FlareColor" by "_FlareIntensity" when "usingFlare" is 1.
// This pass runs over the whole dye grid, so every read counts: the dye is fetched as whole texels
// (the layer has the dye's grid, so a fragment's own texel is its cell; the aberration's shift is
// many texels, so rounding it to one does not show), and the streak, smooth and coarser than the
// dye, is read once and filtered.
uniform sampler2D uSource;
uniform sampler2D _HighTex;
// Compiled per combination: llvmpipe would run both sides of a branch on them, reads included.
#pragma switch(float usingChromaticAbb)
#pragma switch(float usingFlare)
uniform float _AbberationIntensity;
uniform float _FlareIntensity;
uniform vec4 _FlareColor;

const float aberrationScale = 0.024;  // red's pull toward the centre per unit of intensity
const float flareGain = 3.0;          // the streak spreads the prefilter thin

ivec2 texelAt(vec2 uv, ivec2 size) { return clamp(ivec2(uv * vec2(size)), ivec2(0), size - 1); }

void main() {
    ivec2 size = textureSize(_HighTex, 0);
    vec3 c;
    if (usingChromaticAbb > 0.5) {
        vec2 d = vUv - 0.5;
        float s = aberrationScale * max(_AbberationIntensity, 0.0);
        vec3 here = texelFetch(_HighTex, min(cell(), size - 1), 0).rgb;
        vec3 inner = texelFetch(_HighTex, texelAt(0.5 + d * (1.0 - s), size), 0).rgb;
        // Green's sample lies halfway between the two: their mean stands in for a third read.
        c = vec3(inner.r, 0.5 * (inner.g + here.g), here.b);
    } else {
        c = texelFetch(_HighTex, min(cell(), size - 1), 0).rgb;
    }
    if (usingFlare > 0.5)
        c += flareGain * sqrt(max(texture(uSource, vUv).r, 0.0)) * _FlareIntensity * _FlareColor.rgb;
    fragColor = vec4(c, 1.0);
}
