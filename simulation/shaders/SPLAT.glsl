// Adds a Gaussian splat around targetPoint: a force (velocity, given in texture units per second)
// or dye. Distances are measured in units of the short screen side, so the splat stays round.
uniform sampler2D uTarget;
uniform sampler2D _colorTex;
uniform vec2 targetPoint;
uniform vec4 color;
uniform float radius;
uniform float aspectRatio;
uniform float landscape;
uniform float _SplatIntensity;
#pragma switch(int colorUsed)  // compiled both ways: the gradient picture is read only when used
uniform int densitySplash;
uniform float dyeShare;  // 0..1: less dye while the fluid runs slower than the clock
const float dyeCeiling = 4.0;  // a few strokes' worth: their cores already show at full strength

void main() {
    vec2 p = vUv - targetPoint;
    if (landscape > 0.5) p.x *= aspectRatio; else p.y *= aspectRatio;
    float splat = exp(-dot(p, p) / max(radius, 1e-6)) * _SplatIntensity;
    vec4 base = texelFetch(uTarget, cell(), 0);  // the target has this grid
    if (densitySplash == 0) {
        vec2 force = color.xy * vec2(textureSize(uTarget, 0));
        fragColor = vec4(base.xy + force * splat, 0.0, 1.0);
    } else {
        vec3 dye = colorUsed == 1 ? texture(_colorTex, vec2(1.0) - vUv).rgb : color.rgb;
        // Dye already there gives way a little to the new: where strokes pile up the amount
        // levels off near dyeCeiling times the colours, so the newest colour still shows through
        // instead of every channel running past what the screen shows and the mix turning white.
        // A stroke on clear fluid adds as before.
        float added = splat * dyeShare;
        fragColor = vec4(base.rgb * max(0.0, 1.0 - added / dyeCeiling) + dye * added, 1.0);
    }
}
