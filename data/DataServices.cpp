#include "data/DataServices.h"

#include "data/variable/CVariableService.h"

void installDataServices()
{
    static CVariableService s_VariableService;
    setVariableService(&s_VariableService);
}
