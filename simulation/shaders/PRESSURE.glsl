// One Jacobi iteration of the pressure Poisson equation (unit grid spacing). Walls mirror the
// pressure (no flow through them); open borders hold it at zero so flow can leave.
#pragma switch(float _NoWalls)
#pragma switch(float noWalls)
uniform sampler2D uPressure;
uniform sampler2D uDivergence;

float neighbour(ivec2 p, ivec2 size) {
    float value = texelFetch(uPressure, insideGrid(p, size), 0).x;
    return borderMode() == 2 && outsideGrid(p, size) ? 0.0 : value;
}

void main() {
    ivec2 p = cell(), size = textureSize(uPressure, 0);
    float sum = neighbour(p - ivec2(1, 0), size) + neighbour(p + ivec2(1, 0), size) +
                neighbour(p - ivec2(0, 1), size) + neighbour(p + ivec2(0, 1), size);
    float divergence = texelFetch(uDivergence, p, 0).x;
    fragColor = vec4(0.25 * (sum - divergence), 0.0, 0.0, 1.0);
}
