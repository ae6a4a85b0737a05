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

void main() {
    ivec2 size = textureSize(_HighTex, 0), own = min(cell(), size - 1);
    vec3 c = texelFetch(_HighTex, own, 0).rgb;
    if (usingChromaticAbb > 0.5) {
        // Red's texel lies a fraction s of the way to the centre, so it is always inside the grid.
        float s = clamp(aberrationScale * _AbberationIntensity, 0.0, 1.0);
        vec3 inner = texelFetch(_HighTex, ivec2(mix(vec2(own) + 0.5, 0.5 * vec2(size), s)), 0).rgb;
        // Green's sample lies halfway between the two: their mean stands in for a third read.
        c = vec3(inner.r, 0.5 * (inner.g + c.g), c.b);
    }
    if (usingFlare > 0.5) c += sqrt(max(texture(uSource, vUv).r, 0.0)) * (flareGain * _FlareIntensity) * _FlareColor.rgb;
    fragColor = vec4(c, 1.0);
}
