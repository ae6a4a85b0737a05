// Projection: the velocity minus the pressure gradient is divergence-free; at a wall the normal
// velocity is removed.
#pragma switch(float _NoWalls)
#pragma switch(float noWalls)
uniform sampler2D uPressure;
uniform sampler2D uVelocity;

float neighbour(ivec2 p, ivec2 size) {
    float value = texelFetch(uPressure, insideGrid(p, size), 0).x;
    return borderMode() == 2 && outsideGrid(p, size) ? 0.0 : value;
}

void main() {
    ivec2 p = cell(), size = textureSize(uPressure, 0);
    vec2 v = texelFetch(uVelocity, p, 0).xy;
    v -= 0.5 * vec2(neighbour(p + ivec2(1, 0), size) - neighbour(p - ivec2(1, 0), size),
                    neighbour(p + ivec2(0, 1), size) - neighbour(p - ivec2(0, 1), size));
    if (borderMode() == 0) {
        if (p.x == 0 || p.x == size.x - 1) v.x = 0.0;
        if (p.y == 0 || p.y == size.y - 1) v.y = 0.0;
    }
    fragColor = vec4(v, 0.0, 1.0);
}
