// CDravoSimulation: opening a run directory of the solver as an analysed
// simulation (items from the echo, results, force reports, status cells and
// log files), reloading it, and the echo's legend entries.

#include "modules/dravo/model/CDravoSimulation.h"

#include "core/RegularFile.h"
#include "data/io/CPlot3DFile.h"
#include "data/variable/CVariableManager.h"
#include "framework/CItem.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/CWidgetManager.h"
#include "framework/IAnalyzeItemService.h"
#include "framework/IPrompt.h"
#include "framework/ISelectable.h"
#include "modules/dravo/model/CLogItem.h"
#include "modules/dravo/model/CZone.h"
#include "modules/dravo/selection/IDravoBCSelectable.h"
#include "selection/CSelectable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace
{
const qint64 g_nBCMask = 0x10;
const double g_dRefreshVersion = 1.7;

// Status-cell packs keep the visibility their builder gave them.
bool isStatusMask(qint64 mask)
{
    // The equality test matches a mask of exactly one of these bits: SolverWarningCells,
    // InterpolationErrorCells or UsedInterpolationCells of DravoMask.
    return mask == 0x4000 || mask == 0x8000 || mask == 0x10000;
}
// A link whose target is gone is named as one, with the target.
void reportMissingEcho(const QString& path)
{
    const QString text =
        QCoreApplication::translate("Dravo", "Failed to analyze simulation. File %1 not found").arg(path);
    // A dangling link fails QFileInfo::exists just as an absent file does, but isSymLink still
    // answers true for it, which is how the two are told apart.
    Prompt().message(nullptr, PromptCritical, QCoreApplication::translate("Dravo", "Analyze Error"),
                     QFileInfo(path).isSymLink() ? RegularFile::withPath(text, path, RegularFile::problem(path)) : text,
                     PromptButton::Ok);
}

QString sizeText(const IVector3D& size)
{
    return QStringLiteral("%1 x %2 x %3").arg(size.i).arg(size.j).arg(size.k);
}

QString blockCountText(qint64 count)
{
    return count == 1 ? QCoreApplication::translate("Dravo", "1 block")
                      : QCoreApplication::translate("Dravo", "%1 blocks").arg(count);
}

void reportEmptyEcho(const QString& path)
{
    Prompt().message(nullptr, PromptCritical, QCoreApplication::translate("Dravo", "Analyze Error"),
                     QCoreApplication::translate("Dravo", "Failed to analyze simulation. File %1 holds no "
                                                          "configuration echo")
                         .arg(path),
                     PromptButton::Ok);
}
} // namespace

// Explains why a grid block cannot be used, or returns an empty string when it exists with the
// expected size. The causes are tested from the file inwards: absent, unreadable, too few blocks,
// wrong size. The block index counts from 0 but is shown from 1, so index 2 in a file of 2 blocks
// reads "holds no block 3, only 2 blocks".
QString CDravoSimulation::runBlockIssue(const QString& zone, const QString& file, const QVector<IVector3D>& blocks,
                                       qint64 block, const IVector3D& expected, int kind)
{
    if (block >= 0 && block < blocks.size() && blocks.at(int(block)) == expected)
        return QString();
    const QString path = QDir::toNativeSeparators(file);
    const QFileInfo info(file);
    // A dangling link is not called missing here; with no blocks read from it, the next test lets
    // fileProblem give the reason.
    if (!info.exists() && !info.isSymLink())
        return QCoreApplication::translate("Dravo", "zone %1: %2 was not found").arg(zone, path);
    if (blocks.isEmpty())
        return QCoreApplication::translate("Dravo", "zone %1: %2 cannot be read: %3")
            .arg(zone, path, CPlot3DFile::fileProblem(file, CPlot3DFile::Kind_e(kind)));
    if (block < 0 || block >= blocks.size())
        return QCoreApplication::translate("Dravo", "zone %1: %2 holds no block %3, only %4")
            .arg(zone, path, QString::number(block + 1), blockCountText(blocks.size()));
    return QCoreApplication::translate("Dravo", "zone %1: block %2 of %3 has %4 nodes, global.log gives %5")
        .arg(zone, QString::number(block + 1), path, sizeText(blocks.at(int(block))), sizeText(expected));
}

QString CDravoSimulation::runMissingGridIssue(const QString& zone, const QString& folder, QStringList names)
{
    names.removeDuplicates();
    if (names.isEmpty())
        return QCoreApplication::translate("Dravo", "zone %1: global.log names no grid file for it, and no output "
                                                    "of the run writes its grid on nodes")
            .arg(zone);
    return QCoreApplication::translate("Dravo", "zone %1: global.log names no grid file for it, and %2 holds none "
                                                "of the grid files of its outputs (%3)")
        .arg(zone, QDir::toNativeSeparators(folder), names.join(QStringLiteral(", ")));
}

QString CDravoSimulation::runPartGridIssue(const QString& zone, const QString& file, qint64 block,
                                           const IVector3D& start, const IVector3D& size, const IVector3D& zoneSize)
{
    const QString path = QDir::toNativeSeparators(file);
    // Node indices count from 1, so a part starting at (1, 1, 1) begins at the zone's first node
    // and its start is left out of the text.
    const QString from = start == IVector3D(1, 1, 1)
                             ? QString()
                             : QCoreApplication::translate("Dravo", " from node (%1, %2, %3)")
                                   .arg(start.i)
                                   .arg(start.j)
                                   .arg(start.k);
    return QCoreApplication::translate("Dravo", "zone %1: block %2 of %3 has %4 nodes%5, global.log gives the zone "
                                                "%6; the rest of the zone is not shown")
        .arg(zone, QString::number(block + 1), path, sizeText(size), from, sizeText(zoneSize));
}

QString CDravoSimulation::runStandInGridIssue(const QString& issue, const QString& file, bool whole)
{
    const QString path = QDir::toNativeSeparators(file);
    return whole
               ? QCoreApplication::translate("Dravo", "%1; the zone is drawn from %2").arg(issue, path)
               : QCoreApplication::translate("Dravo", "%1; only the part of the zone in %2 is drawn").arg(issue, path);
}

void CDravoSimulation::reportRunGridIssues()
{
    if (m_sRunGridIssues.isEmpty() && m_sRunStandInGridIssues.isEmpty() && m_sRunValueIssues.isEmpty())
        return;
    QStringList text;
    if (!m_sRunGridIssues.isEmpty())
        text << QCoreApplication::translate("Dravo", "These grids of the run are not shown:") << m_sRunGridIssues;
    if (!m_sRunStandInGridIssues.isEmpty())
        text << QCoreApplication::translate("Dravo", "These grid files named in global.log are not used; the run's "
                                                     "own grids draw their zones:")
             << m_sRunStandInGridIssues;
    if (!m_sRunValueIssues.isEmpty())
        text << QCoreApplication::translate("Dravo", "These values of the run are not shown:") << m_sRunValueIssues;
    // The text already holds copies of the issues; emptying the lists here keeps a later call from
    // telling them again.
    m_sRunGridIssues.clear();
    m_sRunStandInGridIssues.clear();
    m_sRunValueIssues.clear();
    showMessage(PromptWarning, QCoreApplication::translate("Dravo", "Analyze Simulation"), text.join('\n'));
}

void CDravoSimulation::releaseMemory()
{
    // The solver is told of each id while the items still exist, so this has to precede
    // clearItemList. Walking a copy keeps the loop valid even if the item list changes meanwhile.
    for (CItem* item : QVector<CItem*>(m_pItemList))
        m_Solver.itemIdDeleted(item->getId());
    clearItemList(-1);
}

bool CDravoSimulation::readRunGlobalLog(const QString& echoPath, const QString& consequence, bool tellLeftOut)
{
    if (!readGlobalLogLocally(echoPath)) {
        // A file that could not be opened or read was reported by the reader; one read holds no echo.
        if (!m_bGlobalLogReported)
            reportEmptyEcho(echoPath);
        return false;
    }
    // A line the readers cannot read refuses the run: nothing of it is made.
    return reportGlobalLogProblems(false, consequence, tellLeftOut);
}

// Builds the simulation in a fixed order: zones and echo items first, then solution data and
// variables, and last the selectables, packs and log files that rest on them. A failure up to the
// echo check leaves the present items alone; one in readZoneData comes after they were released,
// so the former items are then gone.
bool CDravoSimulation::loadAnalyzeSimulation(bool initializeVariables)
{
    const QString directory = getDirectory();
    // This changes the working directory of the whole process and is not undone on return, so
    // relative paths used later resolve against the run directory.
    QDir::setCurrent(directory);
    const QString echoPath = QStringLiteral("%1/global.log").arg(directory);
    if (!QFileInfo::exists(echoPath)) {
        reportMissingEcho(echoPath);
        return false;
    }
    if (!readRunGlobalLog(echoPath, QCoreApplication::translate("Dravo", "The run was not opened."), true))
        return false;
    releaseMemory();
    // The issue lists start empty, so the message at the end of the load concerns this load alone.
    m_sRunGridIssues.clear();
    m_sRunStandInGridIssues.clear();
    m_sRunValueIssues.clear();
    if (!readZoneData(false))
        return false;
    readEchoItems(true);

    readSolutionData(echoPath, 0);
    if (initializeVariables) {
        initializeQBaseVariables(QString());
        initializeQBaseVariables(QStringLiteral("RUZIZEZ-"));
    }
    ISimulation::createSelectable(-1, -1);
    readPolygonData(echoPath);
    // Looks up the TAVLO.ERR variable and the zones, so it has to run once they exist; without
    // that variable it makes no pack.
    createErrorWarningPack();
    for (CItem* item : getItemList(ItemTypeLog))
        static_cast<CLogItem*>(item)->readLogFile();

    // Only the wall patches (and the status cells as they were made) stay visible.
    const qint64 simulationId = getId();
    for (qint64 viewId : SimulationManager()->getSimulationViewIdList(simulationId)) {
        const QVector<ISelectable*> selectables =
            SelectableManager()->getAllSimulationSelectableList(viewId, simulationId);
        for (ISelectable* selectable : selectables) {
            auto* shown = dynamic_cast<CSelectable*>(selectable);
            if (!shown || isStatusMask(shown->getMask()))
                continue;
            if (shown->getMask() == g_nBCMask) {
                // A patch that does not offer this interface counts as no wall and is hidden.
                const auto* patch = dynamic_cast<const IDravoBCSelectable*>(selectable);
                const bool isWall = patch && patch->getBCType() == DravoBCWall;
                shown->setVisible(isWall, false);
                if (isWall)
                    DrawinginitializeWall(selectable);
                // Without this, the setVisible call after the block would hide the walls again.
                continue;
            }
            shown->setVisible(false, false);
        }
    }
    reportRunGridIssues();
    return true;
}

// Reloads the run while keeping the user's work: view displays, data filters and analyze items are
// saved to byte arrays, the simulation is cleared and loaded afresh, and the arrays are then read
// back. The echo is read here as a trial before anything is cleared, and again by
// loadAnalyzeSimulation, so a run with a bad echo is turned down with the old state intact.
bool CDravoSimulation::refreshAnalyzeSimulation()
{
    const qint64 simulationId = getId();
    // Without an echo nothing is reloaded, and nothing the user built is lost.
    const QString echoPath = QStringLiteral("%1/global.log").arg(getDirectory());
    if (!QFileInfo::exists(echoPath)) {
        reportMissingEcho(echoPath);
        return false;
    }
    // Nor when its echo cannot be read whole (lines left out are told by the load).
    if (!readRunGlobalLog(echoPath, QCoreApplication::translate("Dravo", "The run was not reloaded."), false))
        return false;

    const QVector<qint64> viewIds = SimulationManager()->getSimulationViewIdList(simulationId);
    QVector<QByteArray> displays;
    for (qint64 viewId : viewIds)
        displays.append(saveDispToByteArray(viewId));
    const QByteArray dataFilters = AnalyzeItemService().saveDataFilters();
    const QByteArray analyzeItems = AnalyzeItemService().saveAnalyzeItems();

    clearItemList(-1);
    clearTimeCodes();

    // Drawing is held off while items and selectables are replaced. It is released before the
    // result of the load is tested, so a failed load does not leave the views blocked.
    WidgetManager()->blockSimulationViewDrawing(simulationId, true);
    const bool loaded = loadAnalyzeSimulation(true);
    WidgetManager()->blockSimulationViewDrawing(simulationId, false);

    // The filters name their views; every view stands for itself.
    const QVector<qint64> allViewIds = SimulationManager()->getViewIdList();
    VariableManager()->clearUnusedVariables(simulationId);
    AnalyzeItemService().loadDataFilters(dataFilters, allViewIds, allViewIds, g_dRefreshVersion);
    AnalyzeItemService().loadAnalyzeItems(analyzeItems, g_dRefreshVersion);
    // Filters and analyze items have been put back by now even if the load failed; the view
    // displays are restored only after a successful one.
    if (!loaded)
        return false;
    // Entry v of displays was saved from entry v of viewIds. The first display that fails to load
    // ends the refresh, and the views before it keep what was restored.
    for (int v = 0; v < viewIds.size(); ++v)
        if (!loadDispFromByteArray(displays.at(v), viewIds.at(v), g_dRefreshVersion))
            return false;
    return true;
}

// Fills two parallel lists, name and value at the same index, from the echo's legend section. A
// line needs exactly one colon with the number directly after it, since a space there makes the
// first piece empty and the line is skipped. The words after the number join the name and the
// value changes sign: "Wall:0.5 top" gives the name "Wall top" and the value -0.5.
void CDravoSimulation::readLegendData()
{
    m_sLegendNameList.clear();
    m_dLegendValueList.clear();
    const QStringList section =
        getGlobalLogSection(QStringLiteral("##### Legends "), QStringLiteral("#############"), QString());
    for (const QString& line : section) {
        const QStringList parts = line.split(':');
        if (parts.size() != 2)
            continue;
        const QStringList pieces = parts.at(1).split(' ');
        bool ok = false;
        const double value = pieces.first().toDouble(&ok);
        if (!ok || !std::isfinite(value))
            continue;
        QString name = parts.at(0);
        for (int p = 1; p < pieces.size(); ++p)
            name += QStringLiteral(" %1").arg(pieces.at(p));
        m_sLegendNameList.append(name);
        m_dLegendValueList.append(-value);
    }
}
