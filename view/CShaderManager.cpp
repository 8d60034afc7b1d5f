/*
 * Holds the view's shader programs in two parallel lists, one of programs and one of kinds, and
 * finds a program by the position of its kind. initShaders constructs the programs, whose
 * constructors call back into addShader. linkShaders has to run before initGlobalData, because
 * programs that are not linked get no colours. Both need a current OpenGL context.
 */
#include "view/CShaderManager.h"

#include "framework/CPreferences.h"
#include "framework/TavloResources.h"
#include "view/CSurfaceShaderProgram.h"
#include "view/CVectorShaderProgram.h"

void CShaderManager::initShaders()
{
    if (m_bInitialized)
        return;
    // Set before anything is built, so a second call returns above and no second set of programs
    // is constructed.
    m_bInitialized = true;
    initTavloResources();
    // The pointers are not kept here, because the CShaderProgram constructor hands each object to
    // ShaderManager()->addShader.
    new CSurfaceShaderProgram();
    new CVectorShaderProgram();
    new CSurfaceShaderProgram(Shader_SurfaceLines, QStringLiteral(":/shaders/surfaceVertexShader.glsl"), QString(),
                              QStringLiteral(":/shaders/surfaceFragmentShader.glsl"), nullptr, "PLAIN_LINES");
    new CSurfaceShaderProgram(Shader_SurfaceFlaggedLines, QStringLiteral(":/shaders/surfaceVertexShader.glsl"),
                              QString(), QStringLiteral(":/shaders/surfaceFragmentShader.glsl"), nullptr,
                              "FLAGGED_LINES");
}

void CShaderManager::addShader(Shader_e kind, CShaderProgram* program)
{
    // The first program of a kind stays. A later one enters neither list, so removeShader finds no
    // index for it and changes nothing.
    if (m_eShaderTypeList.contains(kind))
        return;
    m_pShaderList.append(program);
    m_eShaderTypeList.append(kind);
}

void CShaderManager::removeShader(CShaderProgram* program)
{
    const int index = m_pShaderList.indexOf(program);
    if (index < 0)
        return;
    // Both lists drop the same index, otherwise the kinds after it would point at the wrong
    // programs.
    m_pShaderList.remove(index);
    m_eShaderTypeList.remove(index);
}

bool CShaderManager::linkShaders()
{
    for (CShaderProgram* program : m_pShaderList)
        if (!program->isLinked() && !program->linkShaders())
            return false;
    return true;
}

void CShaderManager::initGlobalData()
{
    const CPreferences* preferences = Preferences();
    for (Shader_e kind : {Shader_Surface, Shader_Vector, Shader_SurfaceLines, Shader_SurfaceFlaggedLines}) {
        CSurfaceShaderProgram* program = getSurfaceProgram(kind);
        // Uniform values go to the bound program, so one that cannot be bound is passed over and
        // the others still get theirs.
        if (!program || !program->isLinked() || !program->bind())
            continue;
        program->setGlobalColor(CSurfaceShaderProgram::Uniform_HighlightColor, preferences->m_HighlightColor);
        program->setGlobalColor(CSurfaceShaderProgram::Uniform_SelectColor, preferences->m_SelectColor);
        program->setGlobalColor(CSurfaceShaderProgram::Uniform_OutlineColor, preferences->m_OutlineColor);
        program->setGlobalColor(CSurfaceShaderProgram::Uniform_NanColor, QColor(255, 102, 178));
        program->setGlobalColor(CSurfaceShaderProgram::Uniform_PreviewColor, preferences->m_PreviewColor);
        program->setGlobalValue(CSurfaceShaderProgram::Uniform_UseOutlineColor,
                                preferences->m_bUseOutlineColor ? 1.0f : 0.0f);
    }
}

CShaderProgram* CShaderManager::getShaderProgram(Shader_e kind) const
{
    const int index = m_eShaderTypeList.indexOf(kind);
    return index < 0 ? nullptr : m_pShaderList.at(index);
}

CSurfaceShaderProgram* CShaderManager::getSurfaceProgram(Shader_e kind) const
{
    // The cast turns both an unregistered kind and a program of another type into null.
    return dynamic_cast<CSurfaceShaderProgram*>(getShaderProgram(kind));
}

CShaderManager* ShaderManager()
{
    // Never destroyed: the programs it holds live until the process ends, reachable from here.
    static CShaderManager* const manager = new CShaderManager;
    return manager;
}
