// Border treatment. "No walls": the edge texels take their inner neighbour's value, so the flow
// runs out freely. "Connected": the targets repeat, so the field is carried over as it is.
uniform sampler2D uSource;

void main() {
    vec2 uv = vUv;
    if (noWalls > 0.5) uv = clamp(uv, 1.5 * texelSize, 1.0 - 1.5 * texelSize);
    fragColor = texture(uSource, uv);
}
