// One Jacobi iteration of the pressure Poisson equation (unit grid spacing). Walls mirror the
// pressure (no flow through them); open borders hold it at zero so flow can leave.
#pragma switch(float _NoWalls)
#pragma switch(float noWalls)
uniform sampler2D uPressure;
uniform sampler2D uDivergence;

void main() {
    ivec2 p = cell(), size = textureSize(uPressure, 0);
    float sum = pressureAt(uPressure, p - ivec2(1, 0), size) + pressureAt(uPressure, p + ivec2(1, 0), size) +
                pressureAt(uPressure, p - ivec2(0, 1), size) + pressureAt(uPressure, p + ivec2(0, 1), size);
    float divergence = texelFetch(uDivergence, p, 0).x;
    fragColor = vec4(0.25 * (sum - divergence), 0.0, 0.0, 1.0);
}
