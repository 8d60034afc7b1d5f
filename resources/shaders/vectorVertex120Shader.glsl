#version 120

attribute vec3 a_position;
attribute vec3 a_normal;
attribute float a_value;
attribute vec3 a_threshold;
attribute vec3 a_vector;
attribute vec3 a_ij;

uniform mat4 u_modelMatrix;
uniform mat4 u_viewMatrix;
uniform mat4 u_projectionMatrix;
uniform vec3 u_colorMap;
uniform float u_vecPlane;
uniform float u_vecHeadScale;
uniform float u_vecBodyScale;

varying float v_value;
varying vec3 v_threshold;
varying float v_texCoord;
varying vec3 v_ij;

void main()
{
    vec3 n;
    if (u_vecPlane < 0.5)
        n = vec3(0.0, 0.0, 0.0);
    else if (u_vecPlane < 1.5)
        n = vec3(0.0, 0.0, 1.0);
    else if (u_vecPlane < 2.5)
        n = vec3(0.0, 1.0, 0.0);
    else if (u_vecPlane < 3.5)
        n = vec3(1.0, 0.0, 0.0);
    else
        n = normalize(a_normal);

    vec3 s = (a_vector - a_vector * n) * u_vecBodyScale;
    float len = length(s);
    vec3 h = a_position + s;

    // A vector of length 0 keeps every point of its arrow at the base.
    vec3 p = a_position;
    if (a_ij.z != 0.0 && len > 0.0)
    {
        vec3 r = normalize(vec3(0.33333, 1.245, 7.145));
        vec3 e0 = normalize(s);
        vec3 e1 = normalize(cross(r, e0));
        vec3 e2 = normalize(cross(e1, e0));
        float c = u_vecHeadScale * len;
        if (a_ij.z == 1.0)
            p = h;
        else if (a_ij.z == 2.0)
            p = h - (e0 + 0.57 * e1) * c;
        else if (a_ij.z == 3.0)
            p = h - (e0 - 0.285 * e1 + 0.4936 * e2) * c;
        else
            p = h - (e0 - 0.285 * e1 - 0.4936 * e2) * c;
    }
    gl_Position = u_projectionMatrix * u_viewMatrix * u_modelMatrix * vec4(p, 1.0);

    if (u_colorMap.x == 0.0)
        v_texCoord = 0.0;
    else if (u_colorMap.z == u_colorMap.y)
        // A collapsed range is a step: values below it take the lower end, the rest the upper end.
        v_texCoord = a_value < u_colorMap.y ? 0.0 : 1.0;
    else
        v_texCoord = clamp((a_value - u_colorMap.y) / (u_colorMap.z - u_colorMap.y), 0.0, 1.0);
    v_value = a_value;
    v_threshold = a_threshold;
    v_ij = a_ij;
}
