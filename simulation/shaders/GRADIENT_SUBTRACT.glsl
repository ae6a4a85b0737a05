// Projection: the velocity minus the pressure gradient is divergence-free; at a wall the normal
// velocity is removed.
uniform sampler2D uPressure;
uniform sampler2D uVelocity;

float neighbour(vec2 uv) {
    if (borderMode() == 2 && outside(uv)) return 0.0;
    return texture(uPressure, inside(uv, texelSize)).x;
}

void main() {
    vec2 dx = vec2(texelSize.x, 0.0), dy = vec2(0.0, texelSize.y);
    vec2 v = texture(uVelocity, vUv).xy;
    v -= 0.5 * vec2(neighbour(vUv + dx) - neighbour(vUv - dx), neighbour(vUv + dy) - neighbour(vUv - dy));
    if (borderMode() == 0) {
        if (vUv.x - texelSize.x < 0.0 || vUv.x + texelSize.x > 1.0) v.x = 0.0;
        if (vUv.y - texelSize.y < 0.0 || vUv.y + texelSize.y > 1.0) v.y = 0.0;
    }
    fragColor = vec4(v, 0.0, 1.0);
}
