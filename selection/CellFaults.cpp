/*
 * Turns the counts of folded and self-crossing cells into text, either a note returned to the
 * caller or a warning shown to the user. The warning path looks up the item's name, leaves out the
 * kinds already told for that simulation and item, and queues one message for what remains.
 */
#include "selection/CellFaults.h"

#include "data/grid/SCutFaults.h"
#include "framework/CItem.h"
#include "framework/CSimulationManager.h"
#include "framework/IPrompt.h"
#include "framework/ISimulation.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>

namespace
{
// A structured cell by its lowest node, an unstructured one by its number.
QString cellText(const IVector3D& cell)
{
    // The index alone decides the form: (7, 0, 0) reads "cell 7", while (7, 2, 0) reads "cell (7,
    // 2, 0)".
    if (cell.j == 0 && cell.k == 0)
        return QStringLiteral("cell %1").arg(cell.i);
    return QStringLiteral("cell (%1, %2, %3)").arg(cell.i).arg(cell.j).arg(cell.k);
}

// What was told, per simulation: the item and the kind. Forgotten as a simulation closes.
QHash<qint64, QSet<QString>>& told()
{
    // Made on the first call and never deleted, so the pointer captured by the closing handler
    // stays valid; the handler is connected once, along with it.
    static QHash<qint64, QSet<QString>>* kept = [] {
        auto* made = new QHash<qint64, QSet<QString>>();
        QObject::connect(SimulationManager(), &CSimulationManager::SignalSimulationClosed, SimulationManager(),
                         [made](qint64 simulationId) { made->remove(simulationId); });
        return made;
    }();
    return *kept;
}

QString more(qint64 count)
{
    // The first cell is named by the caller, so a count of 5 gives ", and 4 more like it" and a
    // count of 1 gives nothing.
    return count > 1 ? QStringLiteral(", and %1 more like it").arg(count - 1) : QString();
}
} // namespace

QString cellFaultNote(const QString& itemName, const SCutFaults& faults)
{
    QStringList notes;
    if (faults.folded > 0)
        notes << QStringLiteral("Counts folded cells of %1 (the first at %2): where they overlap the cells beside "
                                "them, the place counts more than once")
                     .arg(itemName, cellText(faults.firstFolded));
    if (faults.crossing > 0)
        notes << QStringLiteral("Counts cells of %1 whose faces cross themselves (the first at %2): such a face "
                                "has no area of its own")
                     .arg(itemName, cellText(faults.firstCrossing));
    return notes.join(QStringLiteral(". "));
}

void tellCellFaults(qint64 simulationId, qint64 itemId, const SCutFaults& faults)
{
    if (faults.isEmpty())
        return;
    const ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    const CItem* item = simulation ? simulation->getItem(itemId, -1) : nullptr;
    // An item that cannot be found leaves the name empty, but the warning is still given.
    const QString name = item ? item->getFullName() : QString();
    QStringList texts;
    QSet<QString>& simulationTold = told()[simulationId];
    const QString folded = QStringLiteral("%1 folded").arg(itemId);
    if (faults.folded > 0 && !simulationTold.contains(folded)) {
        // Recorded as the text is built, not as it is shown, so a second cut made before the event
        // loop runs does not queue the same warning again.
        simulationTold.insert(folded);
        texts << QStringLiteral("%1: %2 is folded, turned against the cells beside it so that they overlap%3.")
                     .arg(name, cellText(faults.firstFolded), more(faults.folded));
    }
    const QString crossing = QStringLiteral("%1 crossing").arg(itemId);
    if (faults.crossing > 0 && !simulationTold.contains(crossing)) {
        simulationTold.insert(crossing);
        texts << QStringLiteral("%1: a face of %2 crosses itself%3.")
                     .arg(name, cellText(faults.firstCrossing), more(faults.crossing));
    }
    if (texts.isEmpty())
        return;
    const QString text =
        texts.join(QLatin1Char(' ')) + QStringLiteral(" The figures that count such cells are marked in the tables.");
    // The lambda holds its own copy of the text, because this function has returned by the time it
    // runs.
    QMetaObject::invokeMethod(
        SimulationManager(), [text] { Prompt().message(nullptr, PromptWarning, QStringLiteral("Grid Cells"), text); },
        Qt::QueuedConnection);
}
