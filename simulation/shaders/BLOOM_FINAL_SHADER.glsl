// Final bloom: the summed pyramid scaled by "_BloomIntensity". "_BloomRadial" smears the glow
// along rays from the screen's centre (a zoom blur); "amplifyBloomSaturation" pushes its colour
// away from grey, since the blur mixes neighbouring colours toward white.
uniform sampler2D uTexture;
uniform float _BloomIntensity;
// Compiled per combination, so the radial taps cost nothing when it is off.
#pragma switch(float _BloomRadial)
#pragma switch(float amplifyBloomSaturation)

const int radialTaps = 10;
const float radialReach = 0.3;  // of the way to the centre
const float bloomGain = 2.5;    // the pyramid averages the bright parts with the dark around them

void main() {
    vec3 c = texture(uTexture, vUv).rgb;  // the level clamps at its edges
    if (_BloomRadial > 0.5) {
        vec3 sum = c;
        float weight = 1.0, total = 1.0;
        for (int i = 1; i < radialTaps; ++i) {
            vec2 uv = mix(vUv, vec2(0.5), radialReach * float(i) / float(radialTaps));
            weight *= 0.85;
            sum += weight * texture(uTexture, uv).rgb;
            total += weight;
        }
        c = 1.6 * sum / total;
    }
    if (amplifyBloomSaturation > 0.5) c = max(mix(vec3(dot(c, vec3(0.299, 0.587, 0.114))), c, 1.8), 0.0);
    fragColor = vec4(bloomGain * c * _BloomIntensity, 1.0);
}
