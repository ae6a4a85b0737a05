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
        fragColor = vec4(base.rgb + dye * splat, 1.0);
    }
}
