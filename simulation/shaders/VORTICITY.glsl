// Vorticity confinement: pushes along the gradient of |curl| to restore small swirls that the
// grid smooths away; strength "curl", direction "dir", over "dt".
#pragma switch(float _NoWalls)
#pragma switch(float noWalls)
uniform sampler2D uVelocity;
uniform sampler2D uCurl;
uniform float curl;
uniform float dt;
uniform float dir;

void main() {
    ivec2 p = cell(), size = textureSize(uCurl, 0);
    float l = texelFetch(uCurl, insideGrid(p - ivec2(1, 0), size), 0).x;
    float r = texelFetch(uCurl, insideGrid(p + ivec2(1, 0), size), 0).x;
    float b = texelFetch(uCurl, insideGrid(p - ivec2(0, 1), size), 0).x;
    float t = texelFetch(uCurl, insideGrid(p + ivec2(0, 1), size), 0).x;
    float c = texelFetch(uCurl, p, 0).x;
    vec2 force = 0.5 * vec2(abs(t) - abs(b), abs(r) - abs(l));
    force /= length(force) + 0.0001;
    force *= curl * c * dir;
    force.y = -force.y;
    vec2 v = texelFetch(uVelocity, p, 0).xy + force * dt;
    fragColor = vec4(clamp(v, -1000.0, 1000.0), 0.0, 1.0);
}
