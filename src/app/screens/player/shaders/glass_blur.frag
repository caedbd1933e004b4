// One pass of a Gaussian blur along `step` (the distance between two of its
// thirteen samples, in texture coordinates; the blur's sigma spans three
// samples). Two passes, across and down, blur the picture behind a glass
// panel. Compiled into src/app/assets/shaders/glass_blur.frag.qsb by
//   qsb --glsl "100 es,120,150" --hlsl 50 --msl 12 -o ../../../assets/shaders/glass_blur.frag.qsb glass_blur.frag
#version 440

layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 step;
};

layout(binding = 1) uniform sampler2D source;

void main()
{
    const float weights[7] = float[](0.1370, 0.1296, 0.1098, 0.0832, 0.0563, 0.0341, 0.0185);
    vec4 sum = texture(source, qt_TexCoord0) * weights[0];
    for (int i = 1; i < 7; ++i) {
        sum += texture(source, qt_TexCoord0 + step * float(i)) * weights[i];
        sum += texture(source, qt_TexCoord0 - step * float(i)) * weights[i];
    }
    fragColor = sum * qt_Opacity;
}
