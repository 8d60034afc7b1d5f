#pragma once

#include "framework/ModuleType.h"

#include <QString>
#include <QVector>

#include <functional>

class CModuleInterface;

// Owner of the solver modules. The module libraries register a factory each
// (from their install function); createModules makes the modules in the fixed
// order Dravo, PLOT3D, Pelmo, Corvu, and the look-ups find them by type or name.
class CModuleManager
{
public:
    using ModuleFactory = std::function<CModuleInterface*()>;

    CModuleManager() = default;
    ~CModuleManager();
    CModuleManager(const CModuleManager&) = delete;
    CModuleManager& operator=(const CModuleManager&) = delete;

    // Registers the factory of a module type, replacing an earlier one; an unknown type is ignored.
    void setModuleFactory(ModuleType_e type, ModuleFactory factory);
    // Makes the registered modules in type order; does nothing when modules exist already.
    void createModules();
    // Calls initializeData() in list order on every module not initialised yet
    // (a batch command that builds the main window comes here twice).
    void initializeModules();
    // The first module of that type, or null.
    CModuleInterface* getModule(qint64 type) const;
    // The first module whose name equals the text exactly (case and blanks count), or null.
    CModuleInterface* getModule(const QString& name) const;
    // Deletes every module in list order; called before the application object goes.
    void shutdown();

    // Deletes the modules and forgets the factories; for tests.
    void reset();

private:
    static const int ModuleTypeCount = 4;

    QVector<CModuleInterface*> m_pModuleList;
    QVector<CModuleInterface*> m_pInitializedList;
    ModuleFactory m_Factories[ModuleTypeCount];
};

// The program's module manager.
CModuleManager* ModuleManager();
