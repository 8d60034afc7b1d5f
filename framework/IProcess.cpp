#include "framework/IProcess.h"

namespace
{
std::function<IProcess*()>& factory()
{
    static std::function<IProcess*()> instance;
    return instance;
}
}

IProcess* createProcess()
{
    return factory() ? factory()() : nullptr;
}

void setProcessFactory(std::function<IProcess*()> newFactory)
{
    factory() = std::move(newFactory);
}
