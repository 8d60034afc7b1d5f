// CDravoSimulation: item placements, index conversions, solver settings, the
// thread limit and the force directions from the configuration echo.
//
// An item's transformation section, "# Transformations for <kind>: <name> ",
// holds "offset (x, y, z)", "scale (x, y, z)" and rotations whose three rows
// "(a b c)" stand on every third line from the "rotate" line, each operation
// applied after those above it; a zone's section also says "convert I/J/K"
// for its reversed index directions.

#include "modules/dravo/model/CDravoSimulation.h"

#include "core/CTransform.h"
#include "modules/dravo/model/CZone.h"
#include "modules/dravo/echo/DravoEchoText.h"

#include <QHash>

namespace
{
// The three numbers between "(" and ")" of a line, separated as given; false
// unless the line has exactly one "(" and one ")" after it.
bool bracketed(const QString& line, QChar separator, DVector3D* values)
{
    const QStringList open = line.split('(', Qt::KeepEmptyParts);
    if (open.size() != 2)
        return false;
    const QStringList close = open.at(1).split(')', Qt::KeepEmptyParts);
    if (close.size() != 2)
        return false;
    return echoPoint(close.at(0).split(separator, Qt::KeepEmptyParts), values);
}
} // namespace

// ---------------------------------------------------------------- transformations

QHash<QString, int> CDravoSimulation::getTransformationSectionStarts() const
{
    // A heading holds the key of every name that its text after "<kind>: " begins with up to a
    // blank (a name may hold blanks): those are the sections a search for the first line holding
    // "# Transformations for <kind>: <name> " finds there.
    const QString heading = QStringLiteral("# Transformations for ");
    QHash<QString, int> starts;
    for (int line = 0; line < m_sGlobalLogLineList.size(); ++line) {
        const QString& text = m_sGlobalLogLineList.at(line);
        for (int at = text.indexOf(heading); at >= 0; at = text.indexOf(heading, at + 1)) {
            const int keyAt = at + heading.size();
            for (int blank = text.indexOf(' ', keyAt); blank >= 0; blank = text.indexOf(' ', blank + 1)) {
                const QString key = text.mid(keyAt, blank + 1 - keyAt);
                if (!starts.contains(key))
                    starts.insert(key, line + 1);
            }
        }
    }
    return starts;
}

QStringList CDravoSimulation::getTransformationSection(const QHash<QString, int>& starts, const QString& kind,
                                                       const QString& name) const
{
    const int first = starts.value(QStringLiteral("%1: %2 ").arg(kind, name), -1);
    if (first < 0)
        return QStringList();
    const int end = globalLogSectionEnd(first, QStringList{"#############", "# Transformations for"},
                                        QStringList{"convert I", "convert J", "convert K"});
    return m_sGlobalLogLineList.mid(first, end - first);
}

CTransform CDravoSimulation::getItemTransform(const QStringList& section) const
{
    CTransform transform;
    const int count = section.size();
    int index = 0;
    while (index < count) {
        const QString& line = section.at(index);
        int next = index + 1;
        DVector3D values;
        // An operation that does not read ends its line.
        if (line.contains(QLatin1String("offset"))) {
            if (!bracketed(line, ',', &values)) {
                index = next;
                continue;
            }
            DMatrix4x4 matrix = transform.m_Matrix;
            matrix.Translate(values);
            transform.setMatrix(matrix);
        }
        if (line.contains(QLatin1String("scale"))) {
            if (!bracketed(line, ',', &values)) {
                index = next;
                continue;
            }
            transform.appendScale(values, DVector3D(0.0, 0.0, 0.0));
        }
        if (line.contains(QLatin1String("rotate")) && index <= count - 7) {
            DMatrix4x4 rotation;
            bool complete = true;
            for (int row = 0; row < 3 && complete; ++row) {
                next = index + 3 * row + 1;
                complete = bracketed(section.at(index + 3 * row), ' ', &values);
                if (complete) {
                    rotation(row, 0) = values.x;
                    rotation(row, 1) = values.y;
                    rotation(row, 2) = values.z;
                }
            }
            if (complete)
                transform.setMatrix(rotation * transform.m_Matrix);
        }
        index = next;
    }
    return transform;
}

IVector3D CDravoSimulation::getItemConvert(const QStringList& section) const
{
    IVector3D convert(0, 0, 0);
    for (const QString& line : section) {
        if (line.contains(QLatin1String("convert I")))
            convert.i = 1;
        else if (line.contains(QLatin1String("convert J")))
            convert.j = 1;
        else if (line.contains(QLatin1String("convert K")))
            convert.k = 1;
    }
    return convert;
}

bool CDravoSimulation::readTransformationData(bool flip)
{
    const qint64 offset = getImportIdOffset();
    const QHash<QString, int> starts = getTransformationSectionStarts();
    // Formations, then bodies, then zones: a zone ends with the most specific
    // transform of its own, its body's and its formation's.
    const QVector<QPair<ItemType_e, QString>> kinds{
        {ItemTypeFormation, "formation"}, {ItemTypeBody, "body"}, {ItemTypeZone, "zone"}};
    for (const auto& kind : kinds) {
        for (CItem* item : getItemList(kind.first)) {
            auto* dravo = dynamic_cast<CDravoItem*>(item);
            // An empty name would find another item's section.
            if (!dravo || item->getId() <= offset || dravo->getAnalyzeName().isEmpty())
                continue;
            const QStringList section = getTransformationSection(starts, kind.second, dravo->getAnalyzeName());
            const CTransform transform = getItemTransform(section);
            if (!transform.m_bIsIdentity)
                item->transformItem(transform, false);
            if (kind.first == ItemTypeZone)
                item->setConvert(getItemConvert(section), flip);
        }
    }
    return true;
}

// ---------------------------------------------------------------- solver settings and force directions

bool CDravoSimulation::readSolverData()
{
    readSolverEquationSet();
    readSolverScheme();
    readSolverTricks();
    readSolverChimera();
    // The run's detection modes decide over the chimera section's zone "detect" lines.
    readSolverDefaults();
    readSolverMCG();
    readSolverMultigrid();
    readSolverReferenceValues();
    readSolverFarfieldConditions();
    readSolverStepsIterations();
    readSolverOutput();
    readSolverLogs();
    readSolverHoleCutting();
    readSolverIO();

    // "##### Maximal thread load : <count>"
    QString line = getGlobalLogContainLine(QStringLiteral("##### Maximal thread load :"));
    line.remove('#');
    line.replace(QLatin1String("Maximal thread load :"), QLatin1String("#"));
    qint64 threads = 0;
    if (!echoInteger(line.split('#', Qt::SkipEmptyParts).value(1), &threads) || threads < 0)
        threads = 0;
    m_Solver.setParameter("Exec.ThreadLimit", threads, qint64(0));
    return true;
}

bool CDravoSimulation::readDragSideLiftDirection()
{
    DVector3D directions[3] = {DVector3D(1, 0, 0), DVector3D(0, 1, 0), DVector3D(0, 0, 1)};
    const char* const markers[3] = {"Drag direction vector", "Side direction vector", "Lift direction vector"};
    for (QString line : getGlobalLogSection(QStringLiteral("## Forces "), QStringLiteral("#############"), QString())) {
        line.remove('#');
        for (int m = 0; m < 3; ++m) {
            if (!line.contains(QLatin1String(markers[m])))
                continue;
            const QString values = line.split('(', Qt::SkipEmptyParts).value(1).remove(')');
            DVector3D direction;
            if (echoPoint(values.split(',', Qt::SkipEmptyParts), &direction))
                directions[m] = direction;
        }
    }
    setDragSideLiftDirection(directions[0], directions[1], directions[2]);
    return true;
}
