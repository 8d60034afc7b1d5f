/*
 * Decides from the command line how a start of the program goes on, and runs a module's batch
 * command. commandLineExitCode first strips Qt's own options through withoutQtOptions, then either
 * ends the start with a code and a text or lets it go on with -1. runBatchMode makes the modules,
 * hands the whole command line to the one named first and turns an exception from its run into
 * exit code 1. The batch prompt is one shared object, so promptInWindow can tell by its address
 * whether it is the prompt installed.
 */
#include "ui/window/ProgramEntry.h"

#include "framework/CConsolePrompt.h"
#include "framework/CModuleInterface.h"
#include "framework/CModuleManager.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <exception>

namespace
{
// The modules in the order the module manager makes them; only Dravo has batch commands.
const char* const ModuleNames[] = {"Dravo", "PLOT3D", "Pelmo", "Corvu"};
const char* const BatchModuleName = "Dravo";

void writeError(const QString& text)
{
    // Written as UTF-8 whatever the locale, since the text can repeat words from the command line.
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

// Options QApplication takes for itself, with and without a value.
const char* const QtValueOptions[] = {"-platform", "-platformpluginpath", "-platformtheme", "-plugin",
                                      "-qwindowgeometry", "-geometry", "-qwindowtitle", "-title",
                                      "-qwindowicon", "-icon", "-display", "-style", "-stylesheet",
                                      "-session", "-name"};
const char* const QtFlagOptions[] = {"-reverse", "-nograb", "-dograb", "-sync", "-widgetcount", "-testability"};

bool isModuleName(const QString& name)
{
    for (const char* module : ModuleNames)
        if (name == QLatin1String(module))
            return true;
    return false;
}
} // namespace

QString programUsage()
{
    return QStringLiteral(
        "Usage: tavlo [simulation file]\n"
        "       tavlo <module> <command> [arguments]\n"
        "\n"
        "Without arguments Tavlo opens its window; with one simulation file (.tavlo) it\n"
        "opens that file. The modules are Dravo, PLOT3D, Pelmo and Corvu; only Dravo\n"
        "has batch commands:\n"
        "\n"
        "  tavlo Dravo 0 <file> <name> [group]   open the file in the window, named\n"
        "  tavlo Dravo 1 <file> [group]          the file's solver settings in a window\n"
        "  tavlo Dravo 2 <file> <mode> [group]   write the input file beside the file:\n"
        "                                        mode 1 \"input_geometry\", mode 2\n"
        "                                        \"input_solver\", mode 0 both of them (one\n"
        "                                        file \"input\" when the preferences do not\n"
        "                                        split the input file)\n"
        "  tavlo Dravo 3 <file> [group]          save a new, empty simulation as the file\n"
        "  tavlo Dravo 4 <file> <alpha> <beta> <mach> <height> [group]\n"
        "                                        set the free-stream values and save the\n"
        "                                        file (999999 leaves a value as it is)\n"
        "  tavlo Dravo 5 <folder> <name>         open a run folder as an analysed run\n"
        "  tavlo Dravo 8 <file>                  print the MD5 digest of the zones' grids\n"
        "  tavlo Dravo 9 <output> <list>         join the simulations of a list file\n"
        "                                        (pairs of lines: a file, then its 16\n"
        "                                        placement numbers) into the output file\n"
        "  tavlo --help                          this text\n");
}

void writeProgramUsage()
{
    writeError(programUsage());
}

QStringList withoutQtOptions(const QStringList& arguments, bool* namesPlatform)
{
    if (namesPlatform)
        *namesPlatform = false;
    QStringList rest;
    for (int i = 0; i < arguments.size(); ++i)
    {
        const QString& argument = arguments.at(i);
        // The program name stays even if it begins with a dash. The value of a Qt option does not
        // reach this test, because the option's own round skips it.
        if (i == 0 || !argument.startsWith(QLatin1Char('-')))
        {
            rest.append(argument);
            continue;
        }
        // The part before the first equals sign: "-style=fusion" gives "-style", and an argument
        // without the sign gives itself. Flags are compared whole instead, as they take no value.
        const QString name = argument.section(QLatin1Char('='), 0, 0);
        bool known = false;
        for (const char* option : QtFlagOptions)
            known = known || argument == QLatin1String(option);
        bool takesValue = false;
        for (const char* option : QtValueOptions)
            takesValue = takesValue || name == QLatin1String(option);
        // From "tavlo -platform offscreen a.tavlo" this leaves "tavlo a.tavlo". When such an
        // option is the last word and its value is absent, the extra step just ends the loop.
        if (takesValue)
        {
            if (namesPlatform && name == QLatin1String("-platform"))
                *namesPlatform = true;
            // "-style fusion" takes the next word, "-style=fusion" only itself.
            if (!argument.contains(QLatin1Char('=')))
                ++i;
            continue;
        }
        // Unknown options are passed on, so that commandLineExitCode can name them in its message.
        if (!known)
            rest.append(argument);
    }
    return rest;
}

int commandLineExitCode(const QStringList& commandLine, bool hasDisplay, QString* message)
{
    message->clear();
    bool namesPlatform = false;
    const QStringList arguments = withoutQtOptions(commandLine, &namesPlatform);
    hasDisplay = hasDisplay || namesPlatform;
    // Empty when there is no argument; an empty string matches none of the tests on it below, so a
    // bare start goes on to the display check.
    const QString first = arguments.value(1);
    if (first == QLatin1String("--help") || first == QLatin1String("-h"))
    {
        *message = programUsage();
        return 0;
    }
    // Only the first remaining argument is tested. A later one may begin with a dash, as the
    // negative angle in "tavlo Dravo 4 a.tavlo -2 0 0.8 0" does.
    if (first.startsWith(QLatin1Char('-')))
    {
        *message = QStringLiteral("Unknown option %1\n").arg(first) + programUsage();
        return 2;
    }
    // An existing file or folder with a module's name takes precedence: the argument then counts
    // as something to open and not as an incomplete batch command.
    if (arguments.size() == 2 && isModuleName(first) && !QFileInfo::exists(first))
    {
        *message = QStringLiteral("The module %1 needs a batch command\n").arg(first) + programUsage();
        return 2;
    }
    // The batch path runs on the offscreen platform; the window needs a display.
    if (arguments.size() <= 2 && !hasDisplay)
    {
        *message = QStringLiteral("Tavlo needs a display to open its window: none is set (DISPLAY); "
                                  "start it under xvfb-run or from a desktop session\n");
        return 1;
    }
    // Three or more arguments get here without a display, and so does a window start that has one.
    return -1;
}

bool environmentHasDisplay()
{
    // A variable that is set but empty counts as absent. QT_QPA_PLATFORM counts as a display
    // because it can name a platform that needs none, such as offscreen.
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

IPrompt& batchPrompt()
{
    static CConsolePrompt console;
    return console;
}

void promptInWindow()
{
    // A prompt other than the batch one is left in place. On the offscreen platform the batch
    // prompt stays as well, since nobody could see or answer a dialog there.
    if (&Prompt() == &batchPrompt() && QGuiApplication::platformName() != QLatin1String("offscreen"))
        setPrompt(nullptr);
}

int runBatchMode(QApplication& application, int argc, char** argv)
{
    // The modules have to exist before getModule can find one, so both calls come ahead of the
    // lookup. They also stand outside the try block below, which covers the module's run alone.
    ModuleManager()->createModules();
    ModuleManager()->initializeModules();
    // Taken from argv as it stands: withoutQtOptions is not applied here, so the module name must
    // be the first argument of the argv passed in.
    const QString name = argc > 1 ? QString::fromUtf8(argv[1]) : QString();
    CModuleInterface* module = argc > 1 ? ModuleManager()->getModule(name) : nullptr;
    if (!module)
    {
        std::fputs("Failed to locate the given module\n", stderr);
        writeProgramUsage();
        return 1;
    }
    // The message does not end the run: the module still gets the command line, and its result is
    // the exit code.
    if (name != QLatin1String(BatchModuleName))
    {
        writeError(QStringLiteral("The module %1 has no batch commands\n").arg(name));
        writeProgramUsage();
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
    // Reached only from the two handlers above, as a run that ends normally has already returned
    // its own code.
    return 1;
}
