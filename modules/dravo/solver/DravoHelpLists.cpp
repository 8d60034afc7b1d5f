/*
 * Pulls the solver's output functions and log columns out of its help texts and holds them in one
 * static set of lists, indexed by solver mode. Each reader empties its own family of lists, then
 * walks a section of each help text between two marker lines and appends the parsed entries
 * through a callback. The getters hand out references into the same lists and load nothing
 * themselves, so the matching reader has to run first. Running a reader again changes the lists
 * behind references already handed out.
 */
#include "modules/dravo/solver/DravoHelpLists.h"

#include "framework/IPrompt.h"
#include "modules/dravo/module/DravoResources.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <array>
#include <functional>

namespace
{
constexpr int ModeCount = 3;
using ModeLists = std::array<QStringList, ModeCount>;

// Every list of both families, for every mode.
struct SHelpLists
{
    ModeLists logNames;
    ModeLists logDescriptions;
    ModeLists outputNames;
    ModeLists outputFileNames;
    ModeLists outputDescriptions;
};

SHelpLists& lists()
{
    static SHelpLists all;
    return all;
}

int validMode(MORVEKSolver_e mode)
{
    return mode >= 0 && mode < ModeCount ? int(mode) : int(MORVEKSolverDravo);
}

void clear(ModeLists& lists)
{
    for (QStringList& list : lists)
        list.clear();
}

// Splits a cleaned help line "name - description" into its two parts; false for anything else.
bool splitHelpLine(QString line, QStringList* parts)
{
    line.remove('\t');
    line.remove('\n');
    // Every '#' goes, also inside the text, which lets the output reader use '#' as its own
    // separator later.
    line.remove('#');
    line = line.trimmed();
    if (!line.contains(" - "))
        return false;
    *parts = line.split(" - ");
    // A second " - " in the description makes three parts, and the line is dropped.
    return parts->size() == 2;
}

// Runs the three passes over the help texts; each split line between the
// markers goes to handle(mode, parts). onOpened(mode) follows a pass whose file
// opened, onFailed(mode) one whose file did not.
void readHelpTexts(const QStringList& paths, const QString& startMarker, const QString& endMarker,
                   const std::function<void(int, const QStringList&)>& handle,
                   const std::function<void(int)>& onOpened, const std::function<void(int)>& onFailed)
{
    QString lastOpened = paths.isEmpty() ? QString() : paths.last();
    for (int mode = 0; mode < ModeCount; ++mode)
    {
        // With the two embedded paths, mode 2 has no path of its own and reads the file that
        // opened last: the second one, or the first if the second failed.
        const QString path = mode < paths.size() ? paths.at(mode) : lastOpened;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        {
            onFailed(mode);
            continue;
        }
        lastOpened = path;
        QTextStream in(&file);
        QString line;
        bool started = false;
        while (in.readLineInto(&line))
        {
            if (!started)
            {
                // The marker line itself is consumed here, and the end marker counts only after
                // the start was seen.
                started = line.contains(startMarker);
                continue;
            }
            if (line.contains(endMarker))
                break;
            QStringList parts;
            if (splitHelpLine(line, &parts))
                handle(mode, parts);
        }
        onOpened(mode);
    }
}
}

QStringList getDravoHelpFilePaths()
{
    return {QStringLiteral(":/modules/dravo/files/dravo_2293_help.txt"),
            QStringLiteral(":/modules/dravo/files/yuvo_2293_help.txt")};
}

void ExtractP3DData()
{
    initDravoResources();
    ExtractP3DData(getDravoHelpFilePaths());
}

void ExtractP3DData(const QStringList& paths)
{
    clear(lists().outputNames);
    clear(lists().outputFileNames);
    clear(lists().outputDescriptions);
    const auto handle = [](int mode, const QStringList& parts) {
        QString second = parts.at(1);
        // Turns "mach - Mach number <<<mach.dat>>>" into name mach, description "Mach number" and
        // file mach.dat. Without a <<< part the name serves as file name. One entry goes to each
        // of the three lists, which keeps them parallel.
        second.replace("<<<", "#");
        const QStringList pieces = second.split('#', Qt::SkipEmptyParts);
        QString fileName = pieces.size() >= 2 ? pieces.at(1) : parts.at(0);
        fileName.remove(">>>");
        lists().outputNames[mode] << parts.at(0).trimmed();
        lists().outputFileNames[mode] << fileName;
        lists().outputDescriptions[mode] << (pieces.isEmpty() ? QString() : pieces.first().trimmed());
    };
    const auto failed = [](int) {
        Prompt().message(nullptr, PromptCritical, QCoreApplication::translate("Dravo", "Read Error"),
                         QStringLiteral("Failed to load dravo help file"), PromptButton::Ok);
    };
    readHelpTexts(paths, "# Post Processing Options", "# Run-Time Options", handle, [](int) {}, failed);
}

void ExtractLogData()
{
    initDravoResources();
    ExtractLogData(getDravoHelpFilePaths());
}

void ExtractLogData(const QStringList& paths)
{
    clear(lists().logNames);
    clear(lists().logDescriptions);
    const auto handle = [](int mode, const QStringList& parts) {
        lists().logNames[mode] << parts.at(0);
        lists().logDescriptions[mode] << parts.at(1);
    };
    // Runs for an opened file even when its log section is missing, so that mode still offers
    // "default"; a file that fails to open leaves the mode's lists empty, without a message.
    const auto opened = [](int mode) {
        if (!lists().logNames[mode].contains("default"))
        {
            lists().logNames[mode] << QStringLiteral("default");
            lists().logDescriptions[mode] << QStringLiteral("Default log parameters");
        }
    };
    readHelpTexts(paths, "# Log Options", "# Post Processing Options", handle, opened, [](int) {});
}

const QStringList& getLogParameterExtractedNames(MORVEKSolver_e mode)
{
    return lists().logNames[validMode(mode)];
}

const QStringList& getLogParameterExtractedDescription(MORVEKSolver_e mode)
{
    return lists().logDescriptions[validMode(mode)];
}

const QStringList& getOutputParameterExtractedNames(MORVEKSolver_e mode)
{
    return lists().outputNames[validMode(mode)];
}

const QStringList& getOutputParameterExtractedFileNames(MORVEKSolver_e mode)
{
    return lists().outputFileNames[validMode(mode)];
}

const QStringList& getOutputParameterExtractedDescription(MORVEKSolver_e mode)
{
    return lists().outputDescriptions[validMode(mode)];
}
