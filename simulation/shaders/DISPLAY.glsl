// The picture: dye (lit as a relief with "_Shading"), bloom and sunrays, over the background
// picture or colour.
uniform sampler2D uSource;
uniform sampler2D uBloom;
uniform sampler2D uSunrays;
uniform sampler2D _background;
// Compiled per combination, so a frame reads only the inputs that are on.
#pragma switch(int _Shading)
#pragma switch(int _backgroundImg)
#pragma switch(int _Bloom)
#pragma switch(int _Sunrays)
uniform int _useBackgroundColor;
uniform vec4 _backgroundColor;

void main() {
    // The dye has the picture's grid: whole texels, no filtering.
    ivec2 size = textureSize(uSource, 0), p = min(cell(), size - 1);
    vec3 c = texelFetch(uSource, p, 0).rgb;
    if (_Shading == 1) {
        // A fragment is one dye texel, so the screen-space derivatives are the brightness
        // differences to the neighbours, without reading them (doubled: a central difference's scale).
        float here = length(c);
        vec3 n = normalize(vec3(2.0 * dFdx(here), 2.0 * dFdy(here), length(texelSize)));
        c *= clamp(dot(n, vec3(0.0, 0.0, 1.0)) + 0.7, 0.7, 1.0);
    }
    if (_Bloom == 1) c += texture(uBloom, vUv).rgb;
    // Sunrays are light: they brighten the dye and the dark around it, slightly warm.
    if (_Sunrays == 1) {
        float rays = texture(uSunrays, vUv).r;
        c = c * (1.0 + 0.5 * rays) + rays * vec3(0.8, 0.78, 0.74);
    }
    float cover = clamp(max(c.r, max(c.g, c.b)), 0.0, 1.0);
    vec3 background = vec3(0.0);
    // The picture is mirrored in x like the dye, so its top-left corner shows at the screen's. It
    // fills the screen with its proportions kept: the overflow of the longer side is cut, centred.
    if (_backgroundImg == 1) {
        vec2 picture = vec2(textureSize(_background, 0)), screen = vec2(size);
        float ratio = (picture.x / picture.y) / (screen.x / screen.y);
        vec2 shown = ratio > 1.0 ? vec2(1.0 / ratio, 1.0) : vec2(1.0, ratio);
        background = texture(_background, 0.5 + (vec2(1.0 - vUv.x, vUv.y) - 0.5) * shown).rgb;
    }
    else if (_useBackgroundColor == 1) background = _backgroundColor.rgb;
    fragColor = vec4(c + background * (1.0 - cover), 1.0);
}
