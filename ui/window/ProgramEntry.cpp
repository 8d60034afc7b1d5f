#include "ui/window/ProgramEntry.h"

#include "framework/CModuleInterface.h"
#include "framework/CModuleManager.h"

#include <QApplication>
#include <QString>

#include <cstdio>
#include <exception>

int runBatchMode(QApplication& application, int argc, char** argv)
{
    ModuleManager()->createModules();
    ModuleManager()->initializeModules();
    CModuleInterface* module = argc > 1 ? ModuleManager()->getModule(QString::fromUtf8(argv[1])) : nullptr;
    if (!module)
    {
        std::fputs("Failed to locate the given module\n", stderr);
        return 1;
    }
    try
    {
        return module->startWithArguments(application, argc, argv);
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "The batch run stopped: %s\n", error.what());
    }
    catch (...)
    {
        std::fputs("The batch run stopped on an unexpected error\n", stderr);
    }
    return 1;
}
