// Divergence of the velocity by central differences; a wall reflects the normal velocity so no
// flow passes through it.
#pragma switch(float _NoWalls)
#pragma switch(float noWalls)
uniform sampler2D uVelocity;

void main() {
    ivec2 p = cell(), size = textureSize(uVelocity, 0);
    vec2 c = texelFetch(uVelocity, p, 0).xy;
    float l = texelFetch(uVelocity, insideGrid(p - ivec2(1, 0), size), 0).x;
    float r = texelFetch(uVelocity, insideGrid(p + ivec2(1, 0), size), 0).x;
    float b = texelFetch(uVelocity, insideGrid(p - ivec2(0, 1), size), 0).y;
    float t = texelFetch(uVelocity, insideGrid(p + ivec2(0, 1), size), 0).y;
    if (borderMode() == 0) {
        if (p.x == 0) l = -c.x;
        if (p.x == size.x - 1) r = -c.x;
        if (p.y == 0) b = -c.y;
        if (p.y == size.y - 1) t = -c.y;
    }
    fragColor = vec4(0.5 * (r - l + t - b), 0.0, 0.0, 1.0);
}
