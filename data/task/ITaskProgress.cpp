/*
 * Keeps one process-wide progress indicator maker, set from above, so tasks can ask for an
 * indicator.
 */
#include "data/task/ITaskProgress.h"

namespace
{
TaskProgressFactory& factory()
{
    // Built on first use, so installing a maker during static initialisation works too.
    static TaskProgressFactory s_Factory;
    return s_Factory;
}
}

void setTaskProgressFactory(TaskProgressFactory maker)
{
    factory() = std::move(maker);
}

ITaskProgress* createTaskProgress()
{
    return factory() ? factory()() : nullptr;
}
