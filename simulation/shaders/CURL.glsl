// Curl (vorticity) of the velocity by central differences.
uniform sampler2D uVelocity;

void main() {
    vec2 dx = vec2(texelSize.x, 0.0), dy = vec2(0.0, texelSize.y);
    float l = texture(uVelocity, inside(vUv - dx, texelSize)).y;
    float r = texture(uVelocity, inside(vUv + dx, texelSize)).y;
    float b = texture(uVelocity, inside(vUv - dy, texelSize)).x;
    float t = texture(uVelocity, inside(vUv + dy, texelSize)).x;
    fragColor = vec4(0.5 * (r - l - t + b), 0.0, 0.0, 1.0);
}
