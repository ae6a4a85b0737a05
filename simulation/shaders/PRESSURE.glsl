// One Jacobi iteration of the pressure Poisson equation (unit grid spacing). Walls mirror the
// pressure (no flow through them); open borders hold it at zero so flow can leave.
uniform sampler2D uPressure;
uniform sampler2D uDivergence;

float neighbour(vec2 uv) {
    if (borderMode() == 2 && outside(uv)) return 0.0;
    return texture(uPressure, inside(uv, texelSize)).x;
}

void main() {
    vec2 dx = vec2(texelSize.x, 0.0), dy = vec2(0.0, texelSize.y);
    float sum = neighbour(vUv - dx) + neighbour(vUv + dx) + neighbour(vUv - dy) + neighbour(vUv + dy);
    float divergence = texture(uDivergence, vUv).x;
    fragColor = vec4(0.25 * (sum - divergence), 0.0, 0.0, 1.0);
}
