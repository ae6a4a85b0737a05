// Shared by every pass of the fluid program. Velocities are in simulation-grid texels per second.
// Passes that read a field of their own grid fetch whole texels (texelFetch): the same values as a
// filtered read at texel centres, without the filtering work.
in vec2 vUv;
out vec4 fragColor;
uniform vec2 texelSize;
// The solver passes compile these two as switches, so their border rule costs nothing per texel.
#ifndef HAS_SWITCH_NoWalls
uniform float _NoWalls;  // 0: "Walls"
#endif
#ifndef HAS_SWITCHnoWalls
uniform float noWalls;   // 1: "No walls", 0: "Connected" (set by the border pass)
#endif

// 0 walls, 1 connected (targets repeat, so sampling wraps), 2 open.
int borderMode() { return _NoWalls < 0.5 ? 0 : (noWalls > 0.5 ? 2 : 1); }

// A coordinate kept inside the grid, except where the border wraps.
vec2 inside(vec2 uv, vec2 texel) {
    return borderMode() == 1 ? uv : clamp(uv, 0.5 * texel, 1.0 - 0.5 * texel);
}

// The texel this fragment writes (the pass's target has the input's grid).
ivec2 cell() { return ivec2(gl_FragCoord.xy); }

bool outsideGrid(ivec2 p, ivec2 size) { return any(lessThan(p, ivec2(0))) || any(greaterThanEqual(p, size)); }

// A neighbour texel under the border rule: wrapped when connected, else the nearest edge texel.
ivec2 insideGrid(ivec2 p, ivec2 size) {
    if (borderMode() == 1) return p + size * (ivec2(lessThan(p, ivec2(0))) - ivec2(greaterThanEqual(p, size)));
    return clamp(p, ivec2(0), size - 1);
}

// The pressure at a neighbour texel under the border rule; open borders hold it at zero outside.
float pressureAt(sampler2D pressure, ivec2 p, ivec2 size) {
    float value = texelFetch(pressure, insideGrid(p, size), 0).x;
    return borderMode() == 2 && outsideGrid(p, size) ? 0.0 : value;
}
