// Scales a field: the previous pressure as the solve's starting guess.
uniform sampler2D uTexture;
uniform float value;

void main() { fragColor = value * texelFetch(uTexture, cell(), 0); }
