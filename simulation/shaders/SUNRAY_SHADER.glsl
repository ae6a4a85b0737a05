// Sunrays: light scattered outward from the shining dye, as seen from a light at the screen's
// centre. Each texel marches "_SunraysDensity" of the way toward the centre in
// "_SunraysIterations" steps, summing the mask with a decay, so the light streaks out radially
// beyond the dye. "_SunraysWeight" and "_SunraysExposure" scale the result; R holds the light.
uniform sampler2D uTexture;
uniform float _SunraysDensity;
uniform float _SunraysWeight;
uniform float _SunraysExposure;
uniform float _SunraysIterations;

const float decay = 0.96;

void main() {
    vec2 half_ = 0.5 / vec2(textureSize(uTexture, 0));
    int count = int(clamp(_SunraysIterations, 1.0, 64.0));
    vec2 step = (vUv - 0.5) * _SunraysDensity / float(count);
    vec2 uv = vUv;
    float sum = 0.0, illumination = 1.0, total = 0.0;
    for (int i = 0; i <= count; ++i) {
        sum += texture(uTexture, clamp(uv, half_, 1.0 - half_)).a * illumination;
        total += illumination;
        illumination *= decay;
        uv -= step;
    }
    fragColor = vec4(sum / total * _SunraysWeight * _SunraysExposure, 0.0, 0.0, 1.0);
}
