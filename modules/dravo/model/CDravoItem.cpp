/*
 * Builds an item's name for the input file, writes the sections of its children, and saves and
 * restores the display state of its selectables. A kind such as CBody writes its own lines and
 * then calls exportInputFile here, which calls the same method on each child, so the output
 * follows the item tree depth first. Names sit in two occurrences, 0 for the name and 1 for the
 * position name, and both setName and loading check them for control characters.
 */
#include "modules/dravo/model/CDravoItem.h"

#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "framework/CDebugger.h"
#include "framework/CSelectableManager.h"
#include "framework/ISimulation.h"
#include "modules/dravo/model/CDravoSimulation.h"
#include "modules/dravo/solver/CSolverExporter.h"
#include "modules/dravo/model/CZone.h"
#include "modules/dravo/solver/DravoTables.h"
#include "selection/CSelectable.h"

#include <QSet>
#include <QTextStream>

#include <algorithm>

namespace
{
// Items whose sections are being written on this thread: a damaged child list
// that leads back to one of them ends there instead of recursing for ever.
thread_local QSet<const CDravoItem*> t_Exporting;

// Whether a name of the occurrence may not be stored.
bool isRefusedName(const QString& name, qint64 index)
{
    // Other occurrences are not checked and go to CItem as they are.
    return (index == 0 || index == 1) && CSolverExporter::hasControlCharacter(name);
}
}

CDravoItem::CDravoItem()
{
    // Makes room for the position name as occurrence 1 beside the name as occurrence 0.
    setOccurrenceCount(2);
    setName(QStringLiteral("NONAME"), 0);
}

CDravoItem::~CDravoItem() = default;

bool CDravoItem::loadFromByteArray(QByteArray bytes, double version)
{
    // Taken before the base class loads, since loading replaces both names and the old ones may
    // have to go back.
    const QString name = getName(0);
    const QString position = getName(1);
    if (!CItem::loadFromByteArray(bytes, version))
        return false;
    if (isRefusedName(getName(0), 0) || isRefusedName(getName(1), 1))
    {
        Debugger()->Debug(QStringLiteral("Item %1: a loaded name holds a control character; the previous name stays")
                              .arg(getId()));
        // Each name is judged by itself, so a refused name does not cost a good position name. The
        // item still counts as loaded.
        if (isRefusedName(getName(0), 0))
            CItem::setName(name, 0);
        if (isRefusedName(getName(1), 1))
            CItem::setName(position, 1);
    }
    return true;
}

void CDravoItem::setName(const QString& name, qint64 index)
{
    if (isRefusedName(name, index))
    {
        Debugger()->Debug(QStringLiteral("Item %1: refused a name holding a line break or another control character")
                              .arg(getId()));
        return;
    }
    CItem::setName(name, index);
}

void CDravoItem::itemIdsDeleted(const QVector<qint64>&, const QSet<qint64>& idSet)
{
    forgetItemIds(idSet);
}

QString CDravoItem::getNameInFile(qint64 cropIndex) const
{
    // Tabs and line breaks become spaces here and go with the spaces below. "Wing - 2 #a@b" ends
    // as "Wing_2a_b". Different names can end up equal, such as "a-b" and "a_b"; the appended id
    // then tells them apart.
    QString name = getFullName().simplified();
    name.replace('@', '_');
    name.replace('-', '_');
    name.remove(' ');
    name.remove('#');
    // An empty name would leave an empty token in the command.
    if (name.isEmpty())
        name = QStringLiteral("NONAME");
    // Appended, not formatted: a "%" in the name is no placeholder.
    const qint64 appended = getAppendedId();
    if (appended != -1)
        name += QStringLiteral("_Id%1").arg(appended);
    // Crop indices count from 0 but are written from 1: "Wing" with appended id 3 and crop index 0
    // gives "Wing_Id3_Crop1".
    if (cropIndex != -1)
        name += QStringLiteral("_Crop%1").arg(cropIndex + 1);
    return name;
}

void CDravoItem::setAnalyzeName(const QString& name)
{
    setParameter("#AnalyzeName", name, QString());
}

QString CDravoItem::getAnalyzeName() const
{
    return getParameterString("#AnalyzeName", QString());
}

void CDravoItem::setAppendedId(qint64 id)
{
    setParameter("#AppendedId", id, qint64(-1));
}

qint64 CDravoItem::getAppendedId() const
{
    return getParameterInt("#AppendedId", -1);
}

bool CDravoItem::exportInputFile(QTextStream& stream, const QVector<qint64>& excludedIds) const
{
    const ISimulation* simulation = getSimulation();
    if (!simulation)
        return false;
    QVector<qint64> children = getChildIdList(-1, false);
    // Makes the order of the sections independent of the order in the child list.
    std::sort(children.begin(), children.end());
    t_Exporting.insert(this);
    bool result = true;
    for (qint64 childId : children)
    {
        // Skipping a child skips everything below it too, as its section would have written its
        // own children.
        if (excludedIds.contains(childId))
            continue;
        const auto* child = dynamic_cast<const CDravoItem*>(simulation->getItem(childId, -1));
        if (child && t_Exporting.contains(child))
        {
            Debugger()->Debug(QStringLiteral("Item %1 is a child of its own descendant %2; not written again")
                                  .arg(childId)
                                  .arg(getId()));
            child = nullptr;
        }
        // An id that leads to no CDravoItem fails the export like a failing child does. Sections
        // written before it remain in the stream.
        if (!child || !child->exportInputFile(stream, excludedIds))
        {
            result = false;
            // Leaves the loop rather than the method so that the item is removed from t_Exporting;
            // left there, it would be taken for a cycle in the next export on this thread.
            break;
        }
        stream << "\n";
    }
    t_Exporting.remove(this);
    return result;
}

bool CDravoItem::hasCroppedZones(const QVector<qint64>& excludedIds) const
{
    const ISimulation* simulation = getSimulation();
    if (!simulation)
        return false;
    for (qint64 id : getChildIdList(ItemTypeZone, true))
    {
        if (excludedIds.contains(id))
            continue;
        const auto* zone = dynamic_cast<const CZone*>(simulation->getItem(id, -1));
        // An id without a zone is passed over here, whereas exportInputFile fails on a child it
        // cannot find.
        if (zone && zone->isCropped())
            return true;
    }
    return false;
}

QString CDravoItem::getPositionName() const
{
    return getName(1);
}

void CDravoItem::setPositionName(const QString& name)
{
    setName(name, 1);
}

CDravoSimulation* CDravoItem::getDravoSimulation() const
{
    return dynamic_cast<CDravoSimulation*>(getSimulation());
}

QByteArray CDravoItem::saveSelectablesDisp(qint64 viewId, qint64 mask) const
{
    if (viewId == -1)
        return QByteArray();
    const QVector<ISelectable*> list = SelectableManager()->getItemSelectableList(viewId, getSimulationId(), getId(), mask);
    QVector<QByteArray> parts;
    parts.reserve(list.size());
    for (ISelectable* selectable : list) {
        const auto* own = dynamic_cast<const CSelectable*>(selectable);
        // The empty entry keeps the count equal to the list size, which loadSelectablesDisp
        // compares.
        parts.append(own ? own->saveDispToByteArray() : QByteArray());
    }
    return CByteWriter::countedParts(parts);
}

void CDravoItem::writeSelectablesDisp(CByteWriter& writer, qint64 viewId, qint64 mask) const
{
    if (viewId == -1) {
        writer << QByteArray();
        return;
    }
    const QVector<ISelectable*> list = SelectableManager()->getItemSelectableList(viewId, getSimulationId(), getId(), mask);
    const int start = writer.beginArray();
    // The layout, a count and then one byte array per selectable, must stay in step with
    // saveSelectablesDisp, because loadSelectablesDisp reads both.
    writer << qint64(list.size());
    for (ISelectable* selectable : list) {
        if (const auto* own = dynamic_cast<const CSelectable*>(selectable))
            own->writeDispTo(writer);
        else
            writer << QByteArray();
    }
    writer.endArray(start);
}

bool CDravoItem::loadSelectablesDisp(const QByteArray& bytes, qint64 viewId, double version, qint64 mask) const
{
    const QVector<ISelectable*> list = SelectableManager()->getItemSelectableList(viewId, getSimulationId(), getId(), mask);
    CByteReader reader(bytes);
    qint64 count = -1;
    // Entries are matched by position alone, so equal counts are needed before any selectable is
    // touched. The start value -1 equals no list size.
    if (!reader.read(count) || count != list.size())
        return false;
    for (ISelectable* selectable : list) {
        QByteArray display;
        auto* own = dynamic_cast<CSelectable*>(selectable);
        // Selectables before the failing one keep the display they have just loaded.
        if (!reader.read(display) || !own || !own->loadDispFromByteArray(display, version))
            return false;
    }
    return true;
}
