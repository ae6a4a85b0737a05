// Carries a field over to a grid of another size when the grids are rebuilt, so the picture
// survives a resize, a rotation and a step of adaptive quality: a bilinear read, turned a quarter
// when the screen turned between portrait and landscape. Velocities (texels of their own grid per
// second) are rescaled, and turned, to the new grid.
uniform sampler2D uSource;
uniform vec2 sourceSize;
uniform vec2 targetSize;
uniform float resampleTurned;
uniform float resampleVelocity;

void main() {
    bool turned = resampleTurned > 0.5;
    vec4 value = texture(uSource, turned ? vec2(vUv.y, 1.0 - vUv.x) : vUv);
    if (resampleVelocity > 0.5) {
        vec2 v = value.xy / sourceSize;  // texture widths per second
        value.xy = (turned ? vec2(-v.y, v.x) : v) * targetSize;
    }
    fragColor = value;
}
