// Sunrays: the mask smeared toward the centre of the screen.
uniform sampler2D uTexture;
uniform float _SunraysDensity;
uniform float _SunraysWeight;
uniform float _SunraysExposure;
uniform float _SunraysIterations;

void main() {
    vec2 uv = vUv;
    vec2 step = (uv - 0.5) * (_SunraysDensity / max(_SunraysIterations, 1.0));
    float illumination = 1.0, sum = texture(uTexture, uv).a;
    int count = int(clamp(_SunraysIterations, 0.0, 64.0));
    for (int i = 0; i < count; ++i) {
        uv -= step;
        sum += texture(uTexture, uv).a * illumination * _SunraysWeight;
        illumination *= 0.95;
    }
    fragColor = vec4(sum * _SunraysExposure, 0.0, 0.0, 1.0);
}
