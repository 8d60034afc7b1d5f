#pragma once

// The kind of shader program a drawable is drawn with; the view draws the
// surface kind first.
enum Shader_e : int
{
    Shader_Vector = 1,
    Shader_Surface = 2
};
