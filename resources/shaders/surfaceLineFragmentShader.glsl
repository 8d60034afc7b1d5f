#version 120

uniform vec4 u_highlightColor;
uniform vec4 u_selectColor;
uniform vec4 u_outlineColor;
uniform vec4 u_previewColor;
uniform vec4 u_constColor;
uniform float u_highlightOutlineOnly;
uniform float u_useOutlineColor;
uniform float u_alphaValue;
uniform float u_selected;
uniform float u_highlighted;
uniform float u_isPreview;
uniform float u_isOutline;

// The colour the surface program gives a fragment of unlit lines without a colormap or thresholds.
void main()
{
    bool outline = u_isOutline > 0.5;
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
    color.a = u_alphaValue;
    gl_FragColor = color;
}
