#pragma once

#include "view/CSurfaceShaderProgram.h"

// The vector program: one arrow per vector, each vertex of an arrow placed
// by its role; attribute slots, uniforms and caches as the surface program.
class CVectorShaderProgram : public CSurfaceShaderProgram
{
public:
    explicit CVectorShaderProgram(QObject* parent = nullptr);
};
