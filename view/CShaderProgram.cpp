#include "view/CShaderProgram.h"

#include "view/CShaderManager.h"

CShaderProgram::CShaderProgram(Shader_e kind, const QString& vertexFile, const QString& geometryFile,
                               const QString& fragmentFile, QObject* parent)
    : QOpenGLShaderProgram(parent), m_eShaderType(kind), m_sVertexFile(vertexFile), m_sGeometryFile(geometryFile),
      m_sFragmentFile(fragmentFile)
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
    for (const auto& stage : stages)
        if (!stage.file.isEmpty() && !addShaderFromSourceFile(stage.type, stage.file))
            return false;
    bindAttributes();
    if (!link())
        return false;
    locateUniformLocations();
    return true;
}
