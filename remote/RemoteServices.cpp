/*
 * Registers a maker that gives a new CProcess on each call.
 */
#include "remote/RemoteServices.h"

#include "remote/CProcess.h"

void installRemoteServices()
{
    setProcessFactory([]() -> IProcess* { return new CProcess; });
}
