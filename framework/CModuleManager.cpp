/*
 * Makes the modules from registered factories, initialises them in a separate pass and deletes
 * them in shutdown(). Factories must be registered before createModules() first makes a module, as
 * later calls return at once. shutdown() empties the lists but keeps the factories, so modules can
 * be made again.
 */
#include "framework/CModuleManager.h"

#include "framework/CModuleInterface.h"

CModuleManager::~CModuleManager()
{
    shutdown();
}

void CModuleManager::setModuleFactory(ModuleType_e type, ModuleFactory factory)
{
    if (type < 0 || type >= ModuleTypeCount)
        return;
    m_Factories[type] = std::move(factory);
}

void CModuleManager::createModules()
{
    if (!m_pModuleList.isEmpty())
        return;
    for (const ModuleFactory& factory : m_Factories)
    {
        if (!factory)
            continue;
        // A factory may give null; leaving it out lets the look-ups use every entry unchecked.
        if (CModuleInterface* module = factory())
            m_pModuleList.append(module);
    }
}

void CModuleManager::initializeModules()
{
    const QVector<CModuleInterface*> modules = m_pModuleList;
    for (CModuleInterface* module : modules)
    {
        if (m_pInitializedList.contains(module))
            continue;
        // Marked before the call, so a nested initializeModules() does not initialise the same
        // module twice.
        m_pInitializedList.append(module);
        module->initializeData();
    }
}

CModuleInterface* CModuleManager::getModule(qint64 type) const
{
    const QVector<CModuleInterface*> modules = m_pModuleList;
    for (CModuleInterface* module : modules)
    {
        if (qint64(module->getModuleType()) == type)
            return module;
    }
    return nullptr;
}

CModuleInterface* CModuleManager::getModule(const QString& name) const
{
    const QVector<CModuleInterface*> modules = m_pModuleList;
    for (CModuleInterface* module : modules)
    {
        if (module->getModuleName() == name)
            return module;
    }
    return nullptr;
}

void CModuleManager::shutdown()
{
    QVector<CModuleInterface*> modules;
    // Emptied before the deletes, so a look-up from a module's destructor finds null, not a
    // deleted module.
    modules.swap(m_pModuleList);
    m_pInitializedList.clear();
    for (CModuleInterface* module : qAsConst(modules))
        delete module;
}

void CModuleManager::reset()
{
    shutdown();
    for (ModuleFactory& factory : m_Factories)
        factory = nullptr;
}

CModuleManager* ModuleManager()
{
    static CModuleManager manager;
    return &manager;
}
