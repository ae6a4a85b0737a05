// Projection: the velocity minus the pressure gradient is divergence-free; at a wall the normal
// velocity is removed.
#pragma switch(float _NoWalls)
#pragma switch(float noWalls)
uniform sampler2D uPressure;
uniform sampler2D uVelocity;

void main() {
    ivec2 p = cell(), size = textureSize(uPressure, 0);
    vec2 v = texelFetch(uVelocity, p, 0).xy;
    v -= 0.5 * vec2(pressureAt(uPressure, p + ivec2(1, 0), size) - pressureAt(uPressure, p - ivec2(1, 0), size),
                    pressureAt(uPressure, p + ivec2(0, 1), size) - pressureAt(uPressure, p - ivec2(0, 1), size));
    if (borderMode() == 0) {
        if (p.x == 0 || p.x == size.x - 1) v.x = 0.0;
        if (p.y == 0 || p.y == size.y - 1) v.y = 0.0;
    }
    fragColor = vec4(v, 0.0, 1.0);
}
