// Shared by every pass of the fluid program. Velocities are in simulation-grid texels per second.
in vec2 vUv;
out vec4 fragColor;
uniform vec2 texelSize;
uniform float _NoWalls;  // 0: "Walls"
uniform float noWalls;   // 1: "No walls", 0: "Connected" (set by the border pass)

// 0 walls, 1 connected (targets repeat, so sampling wraps), 2 open.
int borderMode() { return _NoWalls < 0.5 ? 0 : (noWalls > 0.5 ? 2 : 1); }

// A coordinate kept inside the grid, except where the border wraps.
vec2 inside(vec2 uv, vec2 texel) {
    return borderMode() == 1 ? uv : clamp(uv, 0.5 * texel, 1.0 - 0.5 * texel);
}

bool outside(vec2 uv) { return uv.x < 0.0 || uv.x > 1.0 || uv.y < 0.0 || uv.y > 1.0; }
