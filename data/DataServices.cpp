/*
 * Installs the variable service and shuts the data managers down.
 */
#include "data/DataServices.h"

#include "data/memory/CMemoryManager.h"
#include "data/task/CTaskManager.h"
#include "data/variable/CVariableService.h"

void installDataServices()
{
    // Static, because the installed pointer must outlive this call.
    static CVariableService s_VariableService;
    setVariableService(&s_VariableService);
}

void shutdownDataServices()
{
    MemoryManager()->shutdown();
    TaskManager()->shutdown();
}
