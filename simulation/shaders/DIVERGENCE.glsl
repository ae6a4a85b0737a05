// Divergence of the velocity by central differences; a wall reflects the normal velocity so no
// flow passes through it.
uniform sampler2D uVelocity;

void main() {
    vec2 dx = vec2(texelSize.x, 0.0), dy = vec2(0.0, texelSize.y);
    vec2 c = texture(uVelocity, vUv).xy;
    float l = texture(uVelocity, inside(vUv - dx, texelSize)).x;
    float r = texture(uVelocity, inside(vUv + dx, texelSize)).x;
    float b = texture(uVelocity, inside(vUv - dy, texelSize)).y;
    float t = texture(uVelocity, inside(vUv + dy, texelSize)).y;
    if (borderMode() == 0) {
        if (vUv.x - texelSize.x < 0.0) l = -c.x;
        if (vUv.x + texelSize.x > 1.0) r = -c.x;
        if (vUv.y - texelSize.y < 0.0) b = -c.y;
        if (vUv.y + texelSize.y > 1.0) t = -c.y;
    }
    fragColor = vec4(0.5 * (r - l + t - b), 0.0, 0.0, 1.0);
}
