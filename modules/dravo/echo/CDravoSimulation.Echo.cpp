// CDravoSimulation: reading a solver's configuration echo ("global.log"), its
// section lookup, and the import that rebuilds items from it.
//
// The solver restates the configuration it read as "#" lines of "global.log",
// once per execution in the run directory. Only the last execution's echo is
// kept: an "# Execution H-hour:" line starts it afresh, a "##### Execution #####"
// line ends it, and rule lines ("#" with "---") and plain output are dropped.

#include "modules/dravo/model/CDravoSimulation.h"

#include "framework/IPrompt.h"
#include "modules/dravo/model/CZone.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace
{
const char* const g_sExecutionStart = "# Execution H-hour:";
const char* const g_sExecutionEnd = "##### Execution #####";
} // namespace

void CDravoSimulation::reportUnreadableGlobalLog() const
{
    showMessage(PromptCritical, QCoreApplication::translate("Dravo", "Read File"),
                QCoreApplication::translate("Dravo", "Failed to open global.log file for reading"));
}

// ---------------------------------------------------------------- reading

bool CDravoSimulation::readGlobalLogLocally(const QString& path)
{
    m_sGlobalLogLineList.clear();
    QString fileName = path;
    if (fileName.isEmpty()) {
        const QString directory = getDirectory();
        // Without a directory "%1/global.log" would name a file at the root.
        if (!directory.isEmpty()) {
            QDir::setCurrent(directory);
            fileName = QStringLiteral("%1/global.log").arg(directory);
        }
    }
    QFile file(fileName);
    if (fileName.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        reportUnreadableGlobalLog();
        return false;
    }
    m_sGlobalLogFolder = QFileInfo(fileName).absolutePath();

    QTextStream stream(&file);
    bool skip = false;
    QString line;
    while (stream.readLineInto(&line)) {
        if (!line.startsWith('#') || line.contains(QLatin1String("---")))
            continue;
        if (line.contains(QLatin1String(g_sExecutionStart)))
            m_sGlobalLogLineList.clear();
        else if (skip)
            continue;
        if (line.contains(QLatin1String(g_sExecutionEnd))) {
            skip = true;
            continue;
        }
        m_sGlobalLogLineList.append(line);
        skip = false;
    }
    return !m_sGlobalLogLineList.isEmpty();
}

// ---------------------------------------------------------------- sections

QStringList CDravoSimulation::getGlobalLogSection(const QString& start, const QString& end,
                                                  const QString& secondEnd) const
{
    QStringList ends;
    for (const QString& marker : {end, secondEnd})
        if (!marker.isEmpty())
            ends.append(marker);
    return getGlobalLogSection(start, ends, QStringList());
}

QStringList CDravoSimulation::getGlobalLogSection(const QString& start, const QStringList& ends,
                                                  const QStringList& exceptions) const
{
    const auto holdsAny = [](const QString& line, const QStringList& markers) {
        for (const QString& marker : markers)
            if (line.contains(marker))
                return true;
        return false;
    };
    QStringList section;
    const int count = m_sGlobalLogLineList.size();
    int first = 0;
    while (first < count && !m_sGlobalLogLineList.at(first).contains(start))
        ++first;
    for (int index = first + 1; index < count; ++index) {
        const QString& line = m_sGlobalLogLineList.at(index);
        if (!ends.isEmpty() && holdsAny(line, ends) && !holdsAny(line, exceptions))
            break;
        section.append(line);
    }
    return section;
}

QString CDravoSimulation::getGlobalLogContainLine(const QString& text) const
{
    for (const QString& line : m_sGlobalLogLineList)
        if (line.contains(text))
            return line;
    return QString();
}

qint64 CDravoSimulation::searchPrefixStartIndex(const QString& prefix, const QStringList& list, qint64 low,
                                                qint64 high) const
{
    // Bounds outside the list would read past it.
    low = qMax<qint64>(low, 0);
    high = qMin<qint64>(high, qint64(list.size()) - 1);
    for (;;) {
        if (low > high)
            return high + 1;
        const QString& lowEntry = list.at(int(low));
        if (lowEntry.startsWith(prefix))
            return low;
        if (high == low + 1)
            return high;
        if (prefix < lowEntry)
            return low;
        const QString& highEntry = list.at(int(high));
        if (!highEntry.startsWith(prefix) && prefix > highEntry)
            return high + 1;
        const qint64 mid = (low + high) / 2;
        const QString& midEntry = list.at(int(mid));
        if (midEntry.startsWith(prefix) || prefix <= midEntry)
            high = mid;
        else
            low = mid;
    }
}

// ---------------------------------------------------------------- import

void CDravoSimulation::readEchoItems(bool analysed)
{
    readBodyData();
    readFormationData();
    readEnvelopeData();
    readForcingData();
    readVertexData();
    readPhantomData();
    readTransformationData(analysed);
    if (analysed)
        readLegendData();
    readSolverData();
    readDragSideLiftDirection();
}

bool CDravoSimulation::importGlobalLog(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile()) {
        reportUnreadableGlobalLog();
        return false;
    }
    // Relative grid files of the echo lie beside it.
    QDir::setCurrent(info.absolutePath());
    if (!readGlobalLogLocally(info.absoluteFilePath())) {
        // A file that could not be opened has been reported by the read.
        if (info.isReadable())
            showMessage(PromptCritical, QCoreApplication::translate("Dravo", "Import Global Log"),
                        QCoreApplication::translate("Dravo", "The selected file does not hold a configuration echo "
                                                             "of the solver"));
        return false;
    }
    if (!readZoneData(true))
        return false;
    readEchoItems(false);

    resolveGridIssues();

    for (CItem* item : QVector<CItem*>(m_pItemList))
        item->clampData();
    m_Solver.clampData(-1);
    // The items already there had their conversions applied when they came in;
    // applying them again would mirror their limits back.
    for (CItem* item : getItemList(ItemTypeZone))
        if (item->getId() > getImportIdOffset())
            if (auto* zone = dynamic_cast<CZone*>(item))
                zone->applyConvertOnValues();
    ISimulation::createSelectable(-1, -1);
    return true;
}
