// Border treatment. "No walls": the edge texels take their inner neighbour's value, so the flow
// runs out freely. "Connected": the targets repeat, so the field is carried over as it is.
uniform sampler2D uSource;

void main() {
    ivec2 p = cell();
    if (noWalls > 0.5) p = clamp(p, ivec2(1), textureSize(uSource, 0) - 2);
    fragColor = texelFetch(uSource, p, 0);
}
