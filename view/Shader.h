#pragma once

// The kind of shader program a drawable is drawn with; the view draws the
// surface kind first.
enum Shader_e : int
{
    Shader_Vector = 1,
    Shader_Surface = 2,
    // The surface kind's lines when every fragment of them takes one colour: no drawable's own.
    Shader_SurfaceLines = 3,
    // The surface kind's lines when a fragment's colour is its outline flag's alone: no drawable's own.
    Shader_SurfaceFlaggedLines = 4
};
