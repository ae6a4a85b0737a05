// Vorticity confinement: pushes along the gradient of |curl| to restore small swirls that the
// grid smooths away; strength "curl", direction "dir", over "dt".
uniform sampler2D uVelocity;
uniform sampler2D uCurl;
uniform float curl;
uniform float dt;
uniform float dir;

void main() {
    vec2 dx = vec2(texelSize.x, 0.0), dy = vec2(0.0, texelSize.y);
    float l = texture(uCurl, inside(vUv - dx, texelSize)).x;
    float r = texture(uCurl, inside(vUv + dx, texelSize)).x;
    float b = texture(uCurl, inside(vUv - dy, texelSize)).x;
    float t = texture(uCurl, inside(vUv + dy, texelSize)).x;
    float c = texture(uCurl, vUv).x;
    vec2 force = 0.5 * vec2(abs(t) - abs(b), abs(r) - abs(l));
    force /= length(force) + 0.0001;
    force *= curl * c * dir;
    force.y = -force.y;
    vec2 v = texture(uVelocity, vUv).xy + force * dt;
    fragColor = vec4(clamp(v, -1000.0, 1000.0), 0.0, 1.0);
}
