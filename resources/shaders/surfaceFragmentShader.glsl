#version 120

uniform vec4 u_nanColor;
uniform vec4 u_highlightColor;
uniform vec4 u_selectColor;
uniform vec4 u_outlineColor;
uniform vec4 u_previewColor;
uniform vec4 u_constColor;
uniform float u_highlightOutlineOnly;
uniform float u_useOutlineColor;
uniform float u_alphaValue;
uniform float u_enableLight;
uniform float u_selected;
uniform float u_highlighted;
uniform float u_isPreview;
uniform vec3 u_colorMap;
uniform mat3 u_thresholdMatrix;
uniform sampler1D u_colormapTexture;
#ifdef FLAGGED_LINES
#define PLAIN_LINES
varying float v_isOutline;
#elif defined(PLAIN_LINES)
uniform float u_isOutline;
#else
varying float v_isOutline;
varying float v_value;
varying vec3 v_threshold;
varying float v_texCoord;
varying vec4 v_normal;
#endif

// Built with PLAIN_LINES, the program of unlit lines without a colormap or thresholds, of one
// outline flag: the colour this program gives their fragments, from the uniforms alone; with
// FLAGGED_LINES, from the uniforms and the outline flag of each fragment, as this program reads it.
void main()
{
#ifdef FLAGGED_LINES
    bool outline = v_isOutline > 0.5;
#elif defined(PLAIN_LINES)
    bool outline = u_isOutline > 0.5;
#else
    for (int k = 0; k < 3; ++k)
    {
        if (u_thresholdMatrix[k][0] != 0.0 &&
            (v_threshold[k] < u_thresholdMatrix[k][1] || v_threshold[k] > u_thresholdMatrix[k][2]))
            discard;
    }

    bool outline = v_isOutline > 0.5;
#endif
    bool preview = u_isPreview == 1.0;
    bool highlight = u_highlighted == 1.0 && (outline || u_highlightOutlineOnly == 0.0);
    bool select = u_selected == 1.0 && (outline || u_highlightOutlineOnly == 0.0);

    vec4 color;
    if (preview)
        color = u_previewColor;
    else if (highlight)
        color = u_highlightColor;
    else if (select)
        color = u_selectColor;
    else if (outline && u_useOutlineColor == 1.0)
        color = u_outlineColor;
    else
        color = u_constColor;

#ifndef PLAIN_LINES
    if (!preview && !highlight && !select && u_colorMap.x != 0.0)
    {
        // A collapsed range is a step at its value: values below it take the lower end, the rest
        // the upper end, decided here so that a face across the step shows no colours between.
        float texCoord = u_colorMap.z == u_colorMap.y ? (v_value < u_colorMap.y ? 0.0 : 1.0) : v_texCoord;
        if (v_value > -1.0e30 && v_value < 1.0e30)
            color = texture1D(u_colormapTexture, clamp(texCoord, 0.0, 1.0));
        else
            color = u_nanColor;
    }

    if (u_enableLight >= 0.5)
    {
        float d = abs(v_normal.z);
        color = 0.85 * d * color + 0.15 * color;
    }
#endif
    color.a = u_alphaValue;
    gl_FragColor = color;
}
