// Keeps the part of a layer inside a rounded rectangle, with a one-pixel
// soft edge. Compiled into src/app/assets/shaders/rounded_clip.frag.qsb by
//   qsb --glsl "100 es,120,150" --hlsl 50 --msl 12 -o ../../../assets/shaders/rounded_clip.frag.qsb rounded_clip.frag
#version 440

layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 itemSize;
    float radius;
};

layout(binding = 1) uniform sampler2D source;

void main()
{
    vec2 moitie = itemSize * 0.5;
    float r = min(radius, min(moitie.x, moitie.y));
    vec2 q = abs(qt_TexCoord0 * itemSize - moitie) - (moitie - vec2(r));
    float distance = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    float couverture = clamp(0.5 - distance, 0.0, 1.0);
    fragColor = texture(source, qt_TexCoord0) * couverture * qt_Opacity;
}
