// Curl (vorticity) of the velocity by central differences.
#pragma switch(float _NoWalls)
#pragma switch(float noWalls)
uniform sampler2D uVelocity;

void main() {
    ivec2 p = cell(), size = textureSize(uVelocity, 0);
    float l = texelFetch(uVelocity, insideGrid(p - ivec2(1, 0), size), 0).y;
    float r = texelFetch(uVelocity, insideGrid(p + ivec2(1, 0), size), 0).y;
    float b = texelFetch(uVelocity, insideGrid(p - ivec2(0, 1), size), 0).x;
    float t = texelFetch(uVelocity, insideGrid(p + ivec2(0, 1), size), 0).x;
    fragColor = vec4(0.5 * (r - l - t + b), 0.0, 0.0, 1.0);
}
