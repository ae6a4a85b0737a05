// Semi-Lagrangian advection: trace back along the velocity over dt and sample the source there
// bilinearly; the dye grid may be finer than the velocity grid.
#pragma switch(float _NoWalls)
#pragma switch(float noWalls)
uniform sampler2D uVelocity;
uniform sampler2D uSource;
uniform vec2 dyeTexelSize;
uniform float dt;
uniform float dissipation;
uniform float isVel;
#pragma switch(float warp)  // compiled both ways: the midpoint trace costs two more reads
uniform float fastDissasipation;

void main() {
    vec2 velocity = texture(uVelocity, vUv).xy;
    if (warp > 0.5) {
        // Midpoint trace: follows curved flow more closely.
        vec2 mid = inside(vUv - 0.5 * dt * velocity * texelSize, texelSize);
        velocity = texture(uVelocity, mid).xy;
    }
    vec2 back = vUv - dt * velocity * texelSize;
    vec2 texel = isVel > 0.5 ? texelSize : dyeTexelSize;
    vec4 value = texture(uSource, inside(back, texel));
    // The dye fades more gently than the motion: each unit of its dissipation takes about a
    // quarter of it away per second, so strokes linger a few seconds at the default durability.
    float rate = isVel > 0.5 ? dissipation : 0.3 * dissipation;
    float decay = 1.0 + rate * (1.0 + fastDissasipation) * dt;
    fragColor = isVel > 0.5 ? vec4(value.xy / decay, 0.0, 1.0) : vec4(value.rgb / decay, 1.0);
}
