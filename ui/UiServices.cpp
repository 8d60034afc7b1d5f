#include "ui/UiServices.h"

#include "data/task/ITaskProgress.h"
#include "ui/CTaskProgressDialog.h"

void installUiServices()
{
    setTaskProgressFactory([]() -> ITaskProgress* { return new CTaskProgressDialog; });
}
