// The input-file export driver of CDravoSimulation: one whole file or a
// solver and a geometry file, their header, the order of the parts and items,
// and the unique names of the items.

#include "modules/dravo/model/CDravoSimulation.h"
#include "modules/dravo/module/CDravoModule.h"

#include "core/SaveFile.h"
#include "framework/CDebugger.h"
#include "framework/CPreferences.h"
#include "framework/IPrompt.h"
#include "modules/dravo/model/CDravoItem.h"
#include "modules/dravo/solver/CInputFileWriter.h"
#include "modules/dravo/model/CZone.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <QTextStream>

#include <algorithm>

namespace
{
// Suffix of the file each mode writes, by InputFileMode_e.
QString modeSuffix(InputFileMode_e mode)
{
    // For the path "run" the geometry mode writes run_geometry, the solver mode run_solver and the
    // whole file run itself.
    switch (mode)
    {
    case InputFileModeGeometry:
        return QStringLiteral("_geometry");
    case InputFileModeSolver:
        return QStringLiteral("_solver");
    default:
        return QString();
    }
}

void debugDetail(const QString& message)
{
    Debugger()->Debug(message, DebugLevelDetail, true, true);
}
}

bool CDravoSimulation::exportInputFile(const QString& path, InputFileMode_e mode, const QVector<qint64>& excludedIds,
                                       bool singleFile, bool showMessages)
{
    // Two files are written only when the whole input is asked for, the caller does not insist on
    // one file and the module setting allows the split. Every other case goes through
    // exportInputFileSingle.
    const bool split = mode == InputFileModeAll && !singleFile &&
                       CDravoModule::getIsSplitInputFile();
    if (!split)
        return exportInputFileSingle(path, mode, excludedIds, showMessages);

    // The pair is written whole or not at all: both files are written in full beside their
    // targets before either replaces its target.
    if (path.isEmpty())
    {
        Debugger()->Debug(QStringLiteral("Simulation %1: no input file name was given").arg(getId()));
        return false;
    }
    CInputFileWriter solver(path + modeSuffix(InputFileModeSolver));
    CInputFileWriter geometry(path + modeSuffix(InputFileModeGeometry));
    if (!writeInputFile(solver, InputFileModeSolver, QVector<qint64>()))
        return false;
    if (!writeInputFile(geometry, InputFileModeGeometry, QVector<qint64>()))
    {
        // A failed writeInputFile has already cancelled its own writer or never opened it. The
        // solver writer is complete but not committed, so it is dropped here and its target stays
        // as it was.
        solver.cancel();
        return false;
    }
    // The solver file's former text comes back when the geometry file cannot take its place.
    QFile former(solver.fileName());
    // Looked up before the commit, because afterwards the target holds the new text. Whether a
    // file existed decides how a failed geometry commit is undone.
    const bool hadFormer = former.exists();
    const QByteArray formerText = hadFormer && former.open(QIODevice::ReadOnly) ? former.readAll() : QByteArray();
    former.close();
    const QString writeTitle = QCoreApplication::translate("Dravo", "Write File");
    if (!solver.commit())
    {
        geometry.cancel();
        showMessage(PromptCritical, writeTitle,
                    QStringLiteral("Failed to write input file %1: %2").arg(solver.fileName(), solver.errorString()));
        return false;
    }
    if (!geometry.commit())
    {
        // At this point the new solver file is in place without its partner. If there was no file
        // before, it is removed; otherwise the former text is written back.
        if (!hadFormer)
        {
            QFile::remove(solver.fileName());
        }
        else
        {
            QSaveFile restored(solver.fileName());
            // The former text replaces the target only when all its bytes were written; a short
            // write is cancelled.
            if (restored.open(QIODevice::WriteOnly) && restored.write(formerText) == formerText.size())
                commitSaveFile(restored);
            else
                restored.cancelWriting();
        }
        showMessage(
            PromptCritical, writeTitle,
            QStringLiteral("Failed to write input file %1: %2").arg(geometry.fileName(), geometry.errorString()));
        return false;
    }
    const bool given = giveFileToGroup(solver.fileName()) && giveFileToGroup(geometry.fileName());
    // The folder of the files written: the simulation's own directory is empty for a case never saved.
    if (showMessages)
        Prompt().message(nullptr, PromptInformation, QCoreApplication::translate("Dravo", "Export Input File"),
                         QStringLiteral("The input file was exported successfully in directory %1")
                             .arg(QFileInfo(path).absolutePath()),
                         PromptButton::Ok);
    return given;
}

bool CDravoSimulation::writeInputFile(CInputFileWriter& writer, InputFileMode_e mode,
                                      const QVector<qint64>& excludedIds)
{
    // Runs before the zone check and before anything is written. In a split export it runs for
    // each of the two files.
    applyAutoCropping();
    // A zone text that would break a line of the file refuses the export.
    for (CItem* item : mode == InputFileModeSolver ? QVector<CItem*>() : getItemList(ItemTypeZone))
    {
        const auto* zone = dynamic_cast<const CZone*>(item);
        // An excluded zone cannot refuse the export. In solver mode the loop has no zones at all,
        // as exportGeometry is not called for that file.
        const QString unsafe = zone && !excludedIds.contains(zone->getId()) ? zone->findUnsafeText() : QString();
        if (!unsafe.isEmpty())
        {
            showMessage(PromptCritical, QCoreApplication::translate("Dravo", "Input Error"), unsafe);
            return false;
        }
    }
    // The writer is opened only after the zone texts have passed, so the returns above have
    // nothing to cancel.
    if (!writer.open())
    {
        showMessage(PromptCritical, QCoreApplication::translate("Dravo", "Write File"),
                    QStringLiteral("Failed to open input file %1 for writing: %2")
                        .arg(writer.fileName(), writer.errorString()));
        return false;
    }
    if (!writer.writeHeader(getName()))
    {
        writer.cancel();
        showMessage(PromptCritical, QCoreApplication::translate("Dravo", "Input Error"),
                    QStringLiteral("The simulation name holds a line break or another control character"));
        return false;
    }
    QTextStream& stream = writer.stream();
    // The solver part is called in every mode, the geometry mode included, and is told the mode.
    // It also gets the folder of the file being written.
    if (!m_Solver.exportInputFile(stream, QFileInfo(writer.fileName()).path(), excludedIds, mode))
    {
        writer.cancel();
        return false;
    }
    if (mode != InputFileModeSolver)
        exportGeometry(stream, excludedIds);
    // The text is complete but the target is not replaced yet; the caller has to commit or cancel
    // the writer.
    return true;
}

bool CDravoSimulation::exportInputFileSingle(const QString& path, InputFileMode_e mode,
                                             const QVector<qint64>& excludedIds, bool showMessages)
{
    if (path.isEmpty())
    {
        Debugger()->Debug(QStringLiteral("Simulation %1: no input file name was given").arg(getId()));
        return false;
    }
    const QString fileName = path + modeSuffix(mode);
    CInputFileWriter writer(fileName);
    if (!writeInputFile(writer, mode, excludedIds))
        return false;
    if (!writer.commit())
    {
        showMessage(PromptCritical, QCoreApplication::translate("Dravo", "Write File"),
                    QStringLiteral("Failed to write input file %1: %2").arg(fileName, writer.errorString()));
        return false;
    }
    // showMessages governs only this report of success, which is given for the whole file and not
    // for a solver or geometry file alone. Failures are reported regardless of it.
    if (mode == InputFileModeAll && showMessages)
        showMessage(PromptInformation, QCoreApplication::translate("Dravo", "Export Input File"),
                    QStringLiteral("The input file was exported successfully %1").arg(fileName));
    return giveFileToGroup(fileName);
}

void CDravoSimulation::exportGeometry(QTextStream& stream, const QVector<qint64>& excludedIds)
{
    // The counters are set to the same starting values for each export, so they do not run on from
    // the one before.
    setItemCounter(ItemTypeZone, 3001);
    setItemCounter(ItemTypeBody, 1001);
    setItemCounter(ItemTypePhantom, 2001);
    debugDetail(QStringLiteral("Start Exporting Geometry Data - Get Unique Names"));
    // Has to come before the first item is written: it sets the appended ids that the names in the
    // file depend on.
    insureUniqueNames(excludedIds);
    debugDetail(QStringLiteral("Start Exporting Solver Data - OUTPUT FILES"));
    const QVector<CDravoItem*> items = getItemListSorted();

    stream << "\n"
           << "#----------------------#\n"
           << "#     Integrators     #\n"
           << "#----------------------#\n"
           << "\n";
    // Integrators are written ahead of the geometry section and skipped in the loop below. The
    // blank line follows only an item that reports it wrote something.
    for (const CDravoItem* item : items)
        if (item->getItemType() == ItemTypeIntegrator && item->exportInputFile(stream, excludedIds))
            stream << "\n";

    stream << "\n\n"
           << "############################################\n"
           << "#           Geometry Section               #\n"
           << "############################################\n"
           << "\n\n";
    QSet<qint64> priorities;
    for (const CDravoItem* item : items)
    {
        const qint64 type = item->getItemType();
        if (type == ItemTypeIntegrator)
            continue;
        if (type == ItemTypeForcing)
        {
            // Forcing items are only noted here by priority and written after all the other
            // geometry. An excluded one may add its priority too; the exclusion list is handed to
            // the item itself when its turn comes.
            priorities.insert(item->getParameterInt("Priority", 0));
            continue;
        }
        if (excludedIds.contains(item->getId()))
            continue;
        // Items that have a parent are not written from this loop, except formations, which are
        // written whatever their parent is.
        if (item->getParentId() == -1 || type == ItemTypeFormation)
        {
            item->exportInputFile(stream, excludedIds);
            stream << "\n";
        }
    }

    // Highest priority first; negative priorities are never written. Only the
    // priorities in use are visited, however large a stored value is.
    QVector<qint64> order(priorities.begin(), priorities.end());
    // Stored priorities 5, 0, -1 and 5 become the set 5, 0, -1: both items with 5 are written
    // first, then the one with 0, and the loop ends at -1. Items of equal priority keep the order
    // of the sorted item list.
    std::sort(order.begin(), order.end(), std::greater<qint64>());
    for (qint64 priority : order)
    {
        if (priority < 0)
            break;
        for (const CDravoItem* item : items)
            if (item->getItemType() == ItemTypeForcing && item->getParameterInt("Priority", 0) == priority &&
                item->exportInputFile(stream, excludedIds))
                stream << "\n";
    }
}

void CDravoSimulation::insureUniqueNames(const QVector<qint64>& excludedIds) const
{
    // Three items named "box" keep the plain name for the first and get the numbers 2 and 3 for
    // the others, with nextAppended for "box" going to 3 and then 4. If another item already uses
    // the name that number 2 would give, the second box moves on to 3.
    QSet<QString> used;
    // Per name without a number, the first number not yet tried for it: the numbers below it
    // gave names already used, and used names stay used.
    QHash<QString, qint64> nextAppended;
    for (CDravoItem* item : getItemListSorted())
    {
        // An excluded item reserves no name and keeps the appended id it had.
        if (excludedIds.contains(item->getId()))
            continue;
        // Clears the number left by an earlier export, so that the plain name is compared first.
        item->setAppendedId(-1);
        const QString plain = item->getNameInFile(-1);
        QString name = plain;
        if (used.contains(name))
        {
            qint64 appended = qMax<qint64>(2, nextAppended.value(plain, 2));
            item->setAppendedId(appended);
            name = item->getNameInFile(-1);
            // The loop ends only because a different appended id gives a different name;
            // getNameInFile must keep to that.
            while (used.contains(name))
            {
                item->setAppendedId(++appended);
                name = item->getNameInFile(-1);
            }
            nextAppended.insert(plain, appended + 1);
        }
        used.insert(name);
    }
}

QVector<CDravoItem*> CDravoSimulation::getItemListSorted() const
{
    // The order of types also decides who keeps a plain name: a zone and a body of the same name
    // leave it to the zone. A type absent from this list is neither named nor written by the
    // geometry export.
    static const ItemType_e order[] = {ItemTypeZone,    ItemTypePhantom,    ItemTypeBody,  ItemTypeFormation,
                                       ItemTypeForcing, ItemTypeIntegrator, ItemTypeVertex};
    QVector<CDravoItem*> items;
    for (ItemType_e type : order)
        for (CItem* item : getItemList(type))
            if (auto* dravoItem = dynamic_cast<CDravoItem*>(item))
                items.append(dravoItem);
    return items;
}

bool CDravoSimulation::giveFileToGroup(const QString& fileName) const
{
    const QString group = getOSGroup();
    // Without a group there is nothing to do, and the file's existence is not checked.
    if (group.isEmpty())
        return true;
    if (!setFileOSGroup(fileName, group))
        Debugger()->Debug(QStringLiteral("Failed to give the group %1 access to %2").arg(group, fileName));
    // A group that could not be set is only logged; the result is false only when the file itself
    // is not there.
    return QFileInfo::exists(fileName);
}

void CDravoSimulation::showMessage(int icon, const QString& title, const QString& text) const
{
    // In batch mode the text is dropped without being logged here, so the caller's return value is
    // what remains to signal a failure.
    if (!getParameterBool("IsBatchMode", false))
        Prompt().message(nullptr, PromptIcon_e(icon), title, text, PromptButton::Ok);
}
