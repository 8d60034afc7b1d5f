/*
 * Builds one GLSL program from up to three source files and keeps it registered with the shader
 * manager for as long as it lives. The constructor only stores the file names and registers;
 * linkShaders does the OpenGL work later and calls the two virtual hooks around the link step.
 */
#include "view/CShaderProgram.h"

#include "view/CShaderManager.h"

#include <QFile>

CShaderProgram::CShaderProgram(Shader_e kind, const QString& vertexFile, const QString& geometryFile,
                               const QString& fragmentFile, QObject* parent, const QByteArray& define)
    : QOpenGLShaderProgram(parent), m_eShaderType(kind), m_sVertexFile(vertexFile), m_sGeometryFile(geometryFile),
      m_sFragmentFile(fragmentFile), m_Define(define)
{
    ShaderManager()->addShader(kind, this);
}

CShaderProgram::~CShaderProgram()
{
    ShaderManager()->removeShader(this);
}

void CShaderProgram::bindAttributes()
{}

void CShaderProgram::locateUniformLocations()
{}

bool CShaderProgram::linkShaders()
{
    const struct
    {
        QOpenGLShader::ShaderTypeBit type;
        const QString& file;
    } stages[] = {{QOpenGLShader::Vertex, m_sVertexFile},
                  {QOpenGLShader::Geometry, m_sGeometryFile},
                  {QOpenGLShader::Fragment, m_sFragmentFile}};
    for (const auto& stage : stages) {
        if (stage.file.isEmpty())
            continue;
        if (m_Define.isEmpty()) {
            if (!addShaderFromSourceFile(stage.type, stage.file))
                return false;
            continue;
        }
        QFile file(stage.file);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        QByteArray source = file.readAll();
        // The macro goes behind the first line, since GLSL wants the version directive first. With
        // "#version 120" the newline is at 12 and the insert at 13; without a newline, -1 + 1 puts
        // it at 0.
        const int versionEnd = source.indexOf('\n') + 1;
        source.insert(versionEnd, "#define " + m_Define + "\n");
        if (!addShaderFromSourceCode(stage.type, source))
            return false;
    }
    // Attribute slots take effect at the next link, and uniform locations exist only after it,
    // hence this order.
    bindAttributes();
    if (!link())
        return false;
    locateUniformLocations();
    return true;
}
