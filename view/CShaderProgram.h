#pragma once

#include "view/Shader.h"

#include <QByteArray>
#include <QOpenGLShaderProgram>
#include <QString>

// One GLSL program of one kind, built from shader source files (an empty
// file name leaves the stage out), with a macro defined after each file's
// first line (its version) when one is named. Constructing it registers it
// with the shader manager under its kind.
class CShaderProgram : public QOpenGLShaderProgram
{
public:
    CShaderProgram(Shader_e kind, const QString& vertexFile, const QString& geometryFile, const QString& fragmentFile,
                   QObject* parent = nullptr, const QByteArray& define = QByteArray());
    ~CShaderProgram() override;

    // Binds the attribute slots before linking; the base binds none.
    virtual void bindAttributes();
    // Looks up the uniform locations after linking; the base looks up none.
    virtual void locateUniformLocations();

    // Compiles the stages, binds the attributes, links and locates the
    // uniforms; false at the first failure. Needs a current context.
    bool linkShaders();
    // The kind the program was built for.
    Shader_e getShaderType() const { return m_eShaderType; }

protected:
    Shader_e m_eShaderType;
    QString m_sVertexFile;
    QString m_sGeometryFile;
    QString m_sFragmentFile;
    QByteArray m_Define;
};
