// One step of the bloom pyramid. Down (the target is smaller than uTexture): four bilinear taps
// one source texel apart, a 4 × 4 tent. Up (the target is larger): the smaller level, tent-filtered
// so its blocks do not show, added to the level of this size in uBloom. The direction comes from
// the sizes, since uBloom stays bound to an older level while the pyramid goes down.
uniform sampler2D uTexture;
uniform sampler2D uBloom;

vec4 tap(vec2 uv) { return texture(uTexture, uv); }  // the levels clamp at their edges

void main() {
    vec2 source = vec2(textureSize(uTexture, 0));
    vec2 texel = 1.0 / source;
    vec2 target = 1.0 / vec2(dFdx(vUv.x), dFdy(vUv.y));
    bool up = target.x > 1.5 * source.x;
    vec2 d = up ? 0.5 * texel : texel;
    vec4 c = 0.25 * (tap(vUv + vec2(-d.x, -d.y)) + tap(vUv + vec2(d.x, -d.y)) +
                     tap(vUv + vec2(-d.x, d.y)) + tap(vUv + vec2(d.x, d.y)));
    if (up) c += texture(uBloom, vUv);
    fragColor = vec4(c.rgb, 1.0);
}
