/*
 * Passes the vector kind and its two shader resource paths to the surface program.
 */
#include "view/CVectorShaderProgram.h"

CVectorShaderProgram::CVectorShaderProgram(QObject* parent)
    : CSurfaceShaderProgram(Shader_Vector, QStringLiteral(":/shaders/vectorVertex120Shader.glsl"), QString(),
                            QStringLiteral(":/shaders/vectorFragment120Shader.glsl"), parent)
{}
