#pragma once

#include "view/Shader.h"

#include <QVector>

class CShaderProgram;
class CSurfaceShaderProgram;

// The programs of the view by kind, in registration order. It owns none:
// the programs it creates live until the process ends.
class CShaderManager
{
public:
    CShaderManager() = default;
    virtual ~CShaderManager() = default;
    CShaderManager(const CShaderManager&) = delete;
    CShaderManager& operator=(const CShaderManager&) = delete;

    // Creates the surface, the vector and the plain line program (they register themselves); once.
    void initShaders();
    // Registers a program under its kind unless the kind is registered already.
    void addShader(Shader_e kind, CShaderProgram* program);
    // Forgets a program that is being destroyed.
    void removeShader(CShaderProgram* program);
    // Links every registered program not linked yet; false at the first failure.
    bool linkShaders();
    // Sends the colours and the outline switch of the preferences to every program.
    void initGlobalData();
    // The program registered under the kind, or null.
    CShaderProgram* getShaderProgram(Shader_e kind) const;
    // The same as a surface program (the vector program is one too), or null.
    CSurfaceShaderProgram* getSurfaceProgram(Shader_e kind) const;

private:
    QVector<CShaderProgram*> m_pShaderList;
    QVector<Shader_e> m_eShaderTypeList;
    bool m_bInitialized = false;
};

// The one shader manager of the program.
CShaderManager* ShaderManager();
