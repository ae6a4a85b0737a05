// Sunrays: light scattered outward from the shining dye, as seen from a light at the screen's
// centre. Each texel marches "_SunraysDensity" of the way toward the centre, summing the mask with
// a decay, so the light streaks out radially beyond the dye. "_SunraysWeight" and
// "_SunraysExposure" scale the result; R holds the light.
// The march has a fixed number of steps, so the compiler unrolls it (a loop bounded by a uniform
// is slow on llvmpipe); "_SunraysIterations" sets how fast the light decays along the ray, as if
// the ray were cut into that many steps of "decay" each. The mask is read as whole texels: the
// march averages many of them anyway.
uniform sampler2D uTexture;
uniform float _SunraysDensity;
uniform float _SunraysWeight;
uniform float _SunraysExposure;
uniform float _SunraysIterations;

const int steps = 6;
const float decay = 0.96;

void main() {
    ivec2 size = textureSize(uTexture, 0);
    vec2 scale = vec2(size);
    float count = clamp(_SunraysIterations, 1.0, 64.0);
    float stepDecay = pow(decay, count / float(steps));
    vec2 step = (vUv - 0.5) * _SunraysDensity / float(steps) * scale;
    // A per-texel start offset along the step turns the steps' bands into fine grain, which the
    // blur that follows smooths.
    float jitter = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
    vec2 p = vUv * scale - jitter * step;
    float sum = 0.0, illumination = 1.0, total = 0.0;
    for (int i = 0; i <= steps; ++i) {
        sum += texelFetch(uTexture, clamp(ivec2(p), ivec2(0), size - 1), 0).a * illumination;
        total += illumination;
        illumination *= stepDecay;
        p -= step;
    }
    fragColor = vec4(sum / total * _SunraysWeight * _SunraysExposure, 0.0, 0.0, 1.0);
}
