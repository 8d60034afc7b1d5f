#version 120

// Lines whose outline flag varies are plain lines but for the flag, which their fragments read.
#ifdef FLAGGED_LINES
#define PLAIN_LINES
attribute float a_isOutline;
varying float v_isOutline;
#endif

attribute vec3 a_position;
#ifndef PLAIN_LINES
attribute vec3 a_normal;
attribute float a_value;
attribute vec3 a_threshold;
attribute float a_isOutline;
#endif

uniform mat4 u_modelMatrix;
uniform mat4 u_viewMatrix;
uniform mat4 u_projectionMatrix;
#ifndef PLAIN_LINES
uniform mat3 u_normalMatrix;
uniform vec3 u_colorMap;
uniform float u_enableLight;

varying float v_isOutline;
varying float v_value;
varying vec3 v_threshold;
varying float v_texCoord;
varying vec4 v_normal;
#endif

// Built with PLAIN_LINES, the program of lines of one colour: the position alone, to the bit.
void main()
{
    // A matrix times a vector at each step: a vertex pays for no product of matrices.
    gl_Position = u_projectionMatrix * (u_viewMatrix * (u_modelMatrix * vec4(a_position, 1.0)));
#ifdef FLAGGED_LINES
    v_isOutline = a_isOutline;
#endif
#ifndef PLAIN_LINES
    v_isOutline = a_isOutline;
    v_value = a_value;
    v_threshold = a_threshold;
    if (u_colorMap.x == 0.0)
        v_texCoord = 0.0;
    else if (u_colorMap.z == u_colorMap.y)
        // A collapsed range is a step, taken per fragment from the value.
        v_texCoord = 0.0;
    else
        // Clamped per fragment: a vertex value beyond the range must not pull its neighbours' colours.
        v_texCoord = (a_value - u_colorMap.y) / (u_colorMap.z - u_colorMap.y);
    if (u_enableLight < 0.5)
        v_normal = vec4(0.0, 0.0, 1.0, 0.0);
    else
        // Unit length whatever the placement: a scaled block is lit as an unscaled one.
        v_normal = vec4(normalize(u_normalMatrix * normalize(a_normal)), 0.0);
#endif
}
