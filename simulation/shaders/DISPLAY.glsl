// The picture: dye (lit as a relief with "_Shading"), bloom and sunrays, over the background
// picture or colour.
uniform sampler2D uSource;
uniform sampler2D uBloom;
uniform sampler2D uSunrays;
uniform sampler2D _background;
uniform int _Shading;
uniform int _Bloom;
uniform int _Sunrays;
uniform int _backgroundImg;
uniform int _useBackgroundColor;
uniform vec4 _backgroundColor;

void main() {
    vec3 c = texture(uSource, vUv).rgb;
    if (_Shading == 1) {
        vec2 dx = vec2(texelSize.x, 0.0), dy = vec2(0.0, texelSize.y);
        float gx = length(texture(uSource, vUv + dx).rgb) - length(texture(uSource, vUv - dx).rgb);
        float gy = length(texture(uSource, vUv + dy).rgb) - length(texture(uSource, vUv - dy).rgb);
        vec3 n = normalize(vec3(gx, gy, length(texelSize)));
        c *= clamp(dot(n, vec3(0.0, 0.0, 1.0)) + 0.7, 0.7, 1.0);
    }
    if (_Bloom == 1) c += texture(uBloom, vUv).rgb;
    // Sunrays are light: they brighten the dye and the dark around it, slightly warm.
    if (_Sunrays == 1) c = c * (1.0 + 0.5 * texture(uSunrays, vUv).r) + texture(uSunrays, vUv).r * vec3(0.8, 0.78, 0.74);
    float cover = clamp(max(c.r, max(c.g, c.b)), 0.0, 1.0);
    vec3 background = vec3(0.0);
    // The picture is mirrored in x like the dye, so its top-left corner shows at the screen's.
    if (_backgroundImg == 1) background = texture(_background, vec2(1.0 - vUv.x, vUv.y)).rgb;
    else if (_useBackgroundColor == 1) background = _backgroundColor.rgb;
    fragColor = vec4(c + background * (1.0 - cover), 1.0);
}
