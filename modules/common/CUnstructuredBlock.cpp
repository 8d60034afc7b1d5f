/*
 * Keeps an unstructured grid block's boundary conditions as numbered parameter packs and mirrors
 * them as selectables in the simulation's views. The selectable methods query the manager's list
 * at each call and match by condition id, so the block holds no selectable pointers of its own.
 * registerGrid resolves the grid file and hands it to the grid manager, which the node and cell
 * counts are later read from. createSelectable works from the stored conditions, so these must be
 * in place before it runs. exportInputFile writes the block's section and leaves each condition's
 * to the derived class.
 */
#include "modules/common/CUnstructuredBlock.h"

#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "core/CTransform.h"
#include "data/grid/IGrid.h"
#include "data/io/CGridIO.h"
#include "data/io/registry/CGridManager.h"
#include "data/io/registry/CSolutionManager.h"
#include "framework/CDisposer.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/ISimulation.h"
#include "modules/common/CBlockBCSelectable.h"
#include "modules/common/CBlockSimulation.h"
#include "modules/common/CResultFilePack.h"
#include "modules/common/CSolverInputFile.h"
#include "modules/common/ItemPlacement.h"
#include "modules/common/StructuredBlockGrid.h"
#include "selection/CSelectable.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <QFileInfo>
#include <QTextStream>

#include <limits>

namespace
{
// Serves both as the default handed to the parameter store and as the mark for "no value", so
// 999999 cannot be used as a real scale or condition parameter.
constexpr double NotSet = 999999;
// Differs from the block's own mask 1, set in the constructor; this is how condition selectables
// are told from the block's main one.
constexpr qint64 BCMask = 2;
}

CUnstructuredBlock::CUnstructuredBlock()
{
    setItemType(0);
    setMask(1);
    setGridType(2);
    setName(QStringLiteral("NONAME"), 0);
}

CUnstructuredBlock::~CUnstructuredBlock()
{
    // The managers find their entries by simulation and item id, which the CItem base still holds
    // while this destructor runs.
    GridManager()->removeGrid(getSimulationId(), getId(), getInnerId());
    SolutionManager()->removeSolution(getSimulationId(), getId(), -1);
}

ISimulation* CUnstructuredBlock::simulation() const
{
    // The id list is checked first, so a block whose simulation is not registered gets null and
    // callers must test for it.
    if (!SimulationManager()->getSimulationIdList().contains(getSimulationId()))
        return nullptr;
    return SimulationManager()->getSimulation(getSimulationId());
}

QString CUnstructuredBlock::bcKey(qint64 id, const QString& key)
{
    // The key is inserted last, so a percent sign inside it is not taken for a placeholder. Id 3
    // and "Name" give "BC.3.Name".
    return QStringLiteral("BC.%1.%2").arg(id).arg(key);
}

// ---------------------------------------------------------------- boundary conditions

int CUnstructuredBlock::getBCCount() const
{
    return getSubParameterIdList(QStringLiteral("BC")).size();
}

qint64 CUnstructuredBlock::getBCIdAt(int position) const
{
    const QVector<long long> ids = getSubParameterIdList(QStringLiteral("BC"));
    // Positions follow the order of the stored id list and shift when an earlier condition is
    // deleted; the ids themselves do not.
    return position >= 0 && position < ids.size() ? ids.at(position) : -1;
}

int CUnstructuredBlock::getBCIndexOfId(qint64 id) const
{
    return getSubParameterIdList(QStringLiteral("BC")).indexOf(id);
}

bool CUnstructuredBlock::hasBC(qint64 id) const
{
    // Ids are read in 32 bits. A nested pack is found by name (a copy keeps the link to the
    // pack that holds it; none is found without a parent).
    return id >= std::numeric_limits<qint32>::min() && id <= std::numeric_limits<qint32>::max() &&
           getDataPack(QStringLiteral("BC.%1").arg(id)).getParent() != nullptr;
}

QString CUnstructuredBlock::getBCName(qint64 id) const
{
    return getParameterString(bcKey(id, "Name"), QString());
}

void CUnstructuredBlock::setBCName(qint64 id, const QString& name)
{
    setParameter(bcKey(id, "Name"), name, QString());
}

qint64 CUnstructuredBlock::getBCType(qint64 id) const
{
    // The fallback here and the default given in both type setters are the same 0; change them
    // together, or an unset type reads differently from a default one.
    return getParameterInt(bcKey(id, "BCType"), 0);
}

void CUnstructuredBlock::setBCType(qint64 id, qint64 type)
{
    setParameter(bcKey(id, "BCType"), type, qint64(0));
    // The type is stored before the announcement, so whoever reacts to the update reads the new
    // value.
    for (ISelectable* selectable : getBCSelectable(-1, id))
        SelectableManager()->updateSelectable(selectable);
}

void CUnstructuredBlock::setBCTypeList(const QVector<qint64>& ids, qint64 type)
{
    for (qint64 id : ids)
        setParameter(bcKey(id, "BCType"), type, qint64(0));
    // Listed once, after all the types are stored: calling setBCType in a loop would search the
    // selectables of every view again for each id.
    const QHash<qint64, QVector<ISelectable*>> listed = getBCSelectableMap(-1);
    for (qint64 id : ids)
        for (ISelectable* selectable : listed.value(id))
            SelectableManager()->updateSelectable(selectable);
}

qint64 CUnstructuredBlock::getBCSubType(qint64 id) const
{
    // An unset subtype reads as 1, the same default the setter passes and the value createBCList
    // gives to new conditions.
    return getParameterInt(bcKey(id, "BCSubType"), 1);
}

void CUnstructuredBlock::setBCSubType(qint64 id, qint64 subType)
{
    setParameter(bcKey(id, "BCSubType"), subType, qint64(1));
}

qint64 CUnstructuredBlock::getBCIsDistance(qint64 id) const
{
    // An unset value reads as 2, matching the default in the setter.
    return getParameterInt(bcKey(id, "IsDistance"), 2);
}

void CUnstructuredBlock::setBCIsDistance(qint64 id, qint64 distance)
{
    setParameter(bcKey(id, "IsDistance"), distance, qint64(2));
}

double CUnstructuredBlock::getBCParameter(qint64 id, const QString& name) const
{
    // Returns 999999 for a parameter that was not set, so callers must compare with that value
    // before using the result.
    return getParameterDouble(bcKey(id, "Parameter." + name), NotSet);
}

void CUnstructuredBlock::setBCParameter(qint64 id, const QString& name, double value)
{
    setParameter(bcKey(id, "Parameter." + name), value, NotSet);
}

qint64 CUnstructuredBlock::createBC(const QString& name, qint64 type, bool createSelectables)
{
    // One condition goes in, so exactly one id comes back and constFirst has an element to read.
    const qint64 id = createBCList({{name, type}}).constFirst();
    if (createSelectables)
        createBCSelectable(-1, id);
    return id;
}

QVector<qint64> CUnstructuredBlock::createBCList(const QVector<QPair<QString, qint64>>& conditions)
{
    const QVector<long long> listed = getSubParameterIdList(QStringLiteral("BC"));
    // Numbering goes on from the last listed id, not from the count, so gaps are not refilled:
    // with ids 1 and 5, two new conditions get 6 and 7. An empty list starts at 1.
    qint64 id = listed.isEmpty() ? 0 : listed.constLast();
    QVector<qint64> ids;
    ids.reserve(conditions.size());
    for (const auto& condition : conditions)
    {
        ++id;
        setBCName(id, condition.first);
        setBCType(id, condition.second);
        setBCSubType(id, 1);
        ids.append(id);
    }
    return ids;
}

void CUnstructuredBlock::deleteBC(qint64 id)
{
    if (!hasBC(id))
        return;
    clearSubParameter(QStringLiteral("BC.%1").arg(id));
    // Removing the parameters does not touch the views, so the selectables of this id are removed
    // separately, in every view.
    clearBCSelectable(-1, id);
}

qint64 CUnstructuredBlock::bcIdOf(const ISelectable* selectable)
{
    // The cast yields null for a null pointer or another kind of selectable, and both end as -1.
    const auto* condition = dynamic_cast<const CBlockBCSelectable*>(selectable);
    return condition ? condition->getBCId() : -1;
}

QVector<ISelectable*> CUnstructuredBlock::bcSelectables(qint64 viewId) const
{
    QVector<ISelectable*> list;
    if (viewId != -1)
        return SelectableManager()->getItemSelectableList(viewId, getSimulationId(), getId(), BCMask);
    // With -1 the lists of all views are joined in view order; a -1 among the view ids is skipped
    // because it names no single view.
    for (qint64 view : SimulationManager()->getSimulationViewIdList(getSimulationId()))
        if (view != -1)
            list += SelectableManager()->getItemSelectableList(view, getSimulationId(), getId(), BCMask);
    return list;
}

QHash<qint64, QVector<ISelectable*>> CUnstructuredBlock::getBCSelectableMap(qint64 viewId) const
{
    QHash<qint64, QVector<ISelectable*>> map;
    // Selectables that are not condition selectables are gathered under the key -1.
    for (ISelectable* selectable : bcSelectables(viewId))
        map[bcIdOf(selectable)].append(selectable);
    return map;
}

QVector<ISelectable*> CUnstructuredBlock::getBCSelectable(qint64 viewId, qint64 id) const
{
    QVector<ISelectable*> found;
    for (ISelectable* selectable : bcSelectables(viewId))
        if (bcIdOf(selectable) == id)
            found << selectable;
    return found;
}

void CUnstructuredBlock::clearBCSelectable(qint64 viewId, qint64 id) const
{
    // The loop runs over a list returned by value, so removing selectables from the manager does
    // not disturb it.
    for (ISelectable* selectable : getBCSelectable(viewId, id))
        SelectableManager()->removeSelectable(selectable, true);
}

void CUnstructuredBlock::createBCSelectable(qint64 viewId, qint64 id) const
{
    if (viewId == -1)
    {
        for (qint64 view : SimulationManager()->getSimulationViewIdList(getSimulationId()))
            if (view != -1)
                createBCSelectable(view, id);
        return;
    }
    const QVector<ISelectable*> existing = getBCSelectable(viewId, id);
    // A selectable already present is reused, so repeated calls add no duplicate; it is still
    // attached to the block's main selectable below.
    ISelectable* selectable = existing.isEmpty() ? makeBCSelectable(viewId, id) : existing.first();
    // Without a main selectable in the view the condition's selectable is made but not attached;
    // createSelectable attaches it later.
    auto* main = dynamic_cast<CSelectable*>(getMainSelectable(viewId));
    if (selectable && main)
        main->addChildSelectable(selectable, false);
}

// ---------------------------------------------------------------- selectables

void CUnstructuredBlock::createSelectable(qint64 viewId) const
{
    if (viewId == -1)
    {
        for (qint64 view : SimulationManager()->getSimulationViewIdList(getSimulationId()))
            if (view != -1)
                createSelectable(view);
        return;
    }
    // The base call comes first because the main selectable looked up below is expected to exist
    // by then.
    CItem::createSelectable(viewId);
    if (auto* main = dynamic_cast<CSelectable*>(getMainSelectable(viewId)))
    {
        main->setCanCalculatePlaneIntersection(true);
        main->setCanCalculateScalarExtreme(true);
        main->setCanCalculateISOSurface(true);
    }
    // Each condition keeps its first listed selectable; the block's list is read once.
    const QVector<ISelectable*> before = bcSelectables(viewId);
    const QHash<qint64, QVector<ISelectable*>> listed = getBCSelectableMap(viewId);
    auto* main = dynamic_cast<CSelectable*>(getMainSelectable(viewId));
    const QVector<long long> ids = getSubParameterIdList(QStringLiteral("BC"));
    for (qint64 id : ids)
    {
        // The lookup gives null when the condition has no selectable in this view yet, and only
        // then is one made.
        ISelectable* selectable = listed.value(id).value(0, nullptr);
        if (!selectable)
            selectable = makeBCSelectable(viewId, id);
        if (selectable && main)
            main->addChildSelectable(selectable, false);
    }
    // Compares the selectables listed before any were made with the stored ids: if 1 and 3 are
    // stored, one for condition 2 is removed. Those that carry no condition id give -1 and go too,
    // unless -1 is a stored id.
    const QSet<qint64> kept(ids.cbegin(), ids.cend());
    for (ISelectable* selectable : before)
        if (!kept.contains(bcIdOf(selectable)))
            SelectableManager()->removeSelectable(selectable, true);
}

ISelectable* CUnstructuredBlock::getMainSelectable(qint64 viewId) const
{
    if (getId() == -1)
        return nullptr;
    for (ISelectable* selectable : SelectableManager()->getItemSelectableList(viewId, getSimulationId(), getId(), getMask()))
        if (selectable->getIsMainSelectable() && selectable->getMask() == getMask())
            return selectable;
    return nullptr;
}

// ---------------------------------------------------------------- model and display bytes

QByteArray CUnstructuredBlock::saveToByteArray() const
{
    CByteWriter writer;
    // loadFromByteArray reads these two values back in the same order, so a change here must be
    // made there too.
    writer << CItem::saveToByteArray() << StructuredBlockGrid::storedGridPath(*this);
    return writer.bytes();
}

bool CUnstructuredBlock::loadFromByteArray(QByteArray bytes, double version)
{
    CByteReader reader(bytes);
    QByteArray item;
    QString path;
    // Both values are read before anything is applied, so truncated bytes leave the block as it
    // was.
    if (!reader.read(item) || !reader.read(path))
        return false;
    if (!CItem::loadFromByteArray(item, version))
        return false;
    // Runs after the base has loaded, so the path passed as the last argument is computed from the
    // newly loaded item, not from the former state.
    StructuredBlockGrid::readStoredGridPath(*this, path, StructuredBlockGrid::storedGridPath(*this));
    return true;
}

bool CUnstructuredBlock::copyItemData(CItem* source)
{
    if (!source)
        return false;
    // The "1D" pack and the name are the same two pieces getItemData writes; keep both methods in
    // step.
    setDataPack(QStringLiteral("1D"), source->getDataPack(QStringLiteral("1D")));
    setName(source->getName(0), 0);
    return true;
}

QByteArray CUnstructuredBlock::getItemData() const
{
    CByteWriter writer;
    writer << getDataPack(QStringLiteral("1D")).saveToByteArray() << getName(0);
    return writer.bytes();
}

QByteArray CUnstructuredBlock::saveDispToByteArray(qint64 viewId) const
{
    if (viewId == -1)
        return QByteArray();
    const QVector<ISelectable*> selectables = bcSelectables(viewId);
    CByteWriter writer;
    // The count comes first because loadDispFromByteArray reads it to know how many id and display
    // pairs follow.
    writer << qint64(selectables.size());
    for (const ISelectable* selectable : selectables)
    {
        const auto* s = dynamic_cast<const CSelectable*>(selectable);
        writer << bcIdOf(selectable) << (s ? s->saveDispToByteArray() : QByteArray());
    }
    return writer.bytes();
}

bool CUnstructuredBlock::loadDispFromByteArray(const QByteArray& bytes, qint64 viewId, double version)
{
    if (viewId == -1)
        return false;
    // The whole list is read before any selectable changes.
    CByteReader reader(bytes);
    qint64 count = 0;
    // Each entry holds at least an id and a byte-array length.
    if (!reader.readCount(count, 12))
        return false;
    QVector<QPair<qint64, QByteArray>> entries;
    for (qint64 i = 0; i < count; ++i)
    {
        qint64 id = 0;
        QByteArray display;
        if (!reader.read(id) || !reader.read(display))
            return false;
        entries.append({id, display});
    }
    // An entry restores the first selectable of its condition not restored yet, in list order.
    const QVector<ISelectable*> listed = bcSelectables(viewId);
    QHash<qint64, QVector<ISelectable*>> waiting;
    for (ISelectable* selectable : listed)
        if (dynamic_cast<CSelectable*>(selectable))
            waiting[bcIdOf(selectable)].append(selectable);
    QHash<qint64, int> taken;
    QSet<ISelectable*> restored;
    // The counter per id hands out candidates in turn: with entries 3, 3 and 7 and three
    // selectables of condition 3, the first two are restored, the entry for 7 is skipped when it
    // has no selectable, and the third of condition 3 is removed at the end.
    for (const auto& entry : entries)
    {
        const auto candidates = waiting.constFind(entry.first);
        int& next = taken[entry.first];
        if (candidates == waiting.cend() || next >= candidates->size())
            continue;
        ISelectable* selectable = candidates->at(next++);
        if (!dynamic_cast<CSelectable*>(selectable)->loadDispFromByteArray(entry.second, version))
            return false;
        restored.insert(selectable);
    }
    // Reached only when no selectable refused its bytes, so a failed load removes nothing.
    for (ISelectable* selectable : listed)
        if (!restored.contains(selectable))
            SelectableManager()->removeSelectable(selectable, true);
    return true;
}

// ---------------------------------------------------------------- grid

qint64 CUnstructuredBlock::getNodeCount() const
{
    // The grid goes to a disposer of this scope, so the count is taken before the method returns
    // and the pointer must not be kept.
    CDisposer disposer;
    IGrid* grid = GridManager()->getGrid(getSimulationId(), getId(), -1, -1.0);
    disposer.append(grid);
    return grid ? grid->getPointCount() : 0;
}

qint64 CUnstructuredBlock::getCellCount() const
{
    CDisposer disposer;
    IGrid* grid = GridManager()->getGrid(getSimulationId(), getId(), -1, -1.0);
    disposer.append(grid);
    return grid ? grid->getCellCount() : 0;
}

QByteArray CUnstructuredBlock::getEntityIdentification()
{
    // A block is known by its item data alone: the entity identification stays empty.
    CDisposer disposer;
    disposer.append(GridManager()->getGrid(getSimulationId(), getId(), -1, -1.0));
    return m_baEntityIdentification;
}

QByteArray CUnstructuredBlock::getCompleteIdentification()
{
    // Once filled, the result is reused. While no grid is found it stays empty, so the next call
    // asks the grid manager again.
    if (!m_baCompleteIdentification.isEmpty())
        return m_baCompleteIdentification;
    CDisposer disposer;
    IGrid* grid = GridManager()->getGrid(getSimulationId(), getId(), -1, -1.0);
    disposer.append(grid);
    if (grid)
    {
        CByteWriter writer;
        writer << m_baEntityIdentification;
        m_baCompleteIdentification = writer.bytes();
    }
    return m_baCompleteIdentification;
}

void CUnstructuredBlock::registerGrid()
{
    const qint64 simulationId = getSimulationId();
    CDisposer disposer;
    // A grid already registered is only placed again; the file search and the stored paths are
    // left alone.
    IGrid* registered = GridManager()->getGrid(simulationId, getId(), getInnerId(), -1.0);
    disposer.append(registered);
    if (registered)
    {
        ItemPlacement::placeGrids(*this);
        return;
    }
    const ISimulation* owner = simulation();
    const QString simulationFile = owner ? owner->getFileName() : QString();
    const QDir folder = QFileInfo(simulationFile).dir();
    QString absolute = getGridAbsoluteFileName();
    QString relative = getGridRelativeFileName();
    bool storeAbsolute = false;
    bool storeRelative = false;
    // A missing absolute path falls back to the relative one: for a simulation file in /b/run,
    // "../grid/g.cgns" becomes /b/grid/g.cgns. If the absolute file exists it wins, and the
    // relative path is recomputed from it.
    if (absolute.isEmpty() || !QFileInfo::exists(absolute))
    {
        // No relative path names no file (it would name the folder itself).
        absolute = relative.isEmpty() ? QString() : QDir::cleanPath(folder.absoluteFilePath(relative));
        storeAbsolute = true;
    }
    else if (!simulationFile.isEmpty())
    {
        const QString fromFolder = folder.relativeFilePath(absolute);
        // Noted only when the path differs, so an unchanged relative path causes no write to the
        // block's parameters.
        storeRelative = fromFolder != relative;
        relative = fromFolder;
    }
    // Checked before either path is stored, so a failed search leaves both keys as they were.
    // isFile also turns away a folder, which the existence test above lets through.
    if (absolute.isEmpty() || !QFileInfo(absolute).isFile() || CGridIO::getFileType(absolute, false, true) == 0)
    {
        setGridStatus(0);
        return;
    }
    if (storeAbsolute)
        setGridAbsoluteFileName(absolute);
    if (storeRelative)
        setGridRelativeFileName(relative);
    GridManager()->addUnsGrid(simulationId, getId(), getInnerId(), absolute, IVector3D(1, 1, 1), IVector3D(1, 1, 1),
                              -1.0);
    ItemPlacement::placeGrids(*this);
}

void CUnstructuredBlock::transformItem(const CTransform& transform, bool append)
{
    CTransform placement = transform;
    // The new matrix stands on the left of the present one, so it acts on the grid as already
    // placed. Without append the given transform replaces the placement.
    if (append)
        placement.setMatrix(transform.m_Matrix * getGridTransform());
    GridManager()->setGridTransform(getSimulationId(), getId(), placement);
    // The combined matrix is stored as well as given to the manager, because the next append
    // multiplies onto the stored one.
    setGridTransform(placement.m_Matrix);
    // The base gets the caller's transform with the append flag, not the combined one, which would
    // count the present placement twice.
    CItem::transformItem(transform, append);
}

void CUnstructuredBlock::setScale(double scale)
{
    setParameter(QStringLiteral("Grid.Scale"), scale, NotSet);
}

double CUnstructuredBlock::getScale() const
{
    return getParameterDouble(QStringLiteral("Grid.Scale"), NotSet);
}

// ---------------------------------------------------------------- input file

void CUnstructuredBlock::exportInputFile(QTextStream& stream) const
{
    const ISimulation* owner = simulation();
    if (!owner)
        return;
    // Blanks in the name become "?", as the name is written both as a value of its own and as the
    // end of the prefix path. "my grid" gives "my?grid".
    const QString name = CSolverInputFile::word(getName(0));
    // A run on a remote server needs the grid's path as that machine knows it, not the local one.
    const QString grid = owner->getParameterBool(QStringLiteral("Run.IsRemoteServer"), false)
                             ? getGridRemoteFileName()
                             : getGridAbsoluteFileName();
    const QString folder = CSolverInputFile::word(QFileInfo(grid).dir().absolutePath());
    CSolverInputFile::writeBanner(stream, QStringLiteral("UNS"));
    stream << "--uns\n"
           << "\t-name " << name << "\n"
           << "\t-prefix.starcd " << folder << '/' << name << "\n";
    if (const auto* blocks = dynamic_cast<const CBlockSimulation*>(owner))
        blocks->solverPack().exportScopeDataToInputFile(IVector3D(0, getId(), CResultFilePack::AnyScope), stream);
    const double scale = getScale();
    // The marker comes back exactly as defined, so a direct comparison works. A scale of 0.001 is
    // written three times, as "-scale 0.001 0.001 0.001"; an unset scale writes no line.
    if (scale != NotSet)
    {
        const QString text = CSolverInputFile::number(scale);
        stream << "\t-scale " << text << ' ' << text << ' ' << text << "\n";
    }
    // Conditions are written in the order of the stored id list, after the block's own lines.
    for (qint64 id : getSubParameterIdList(QStringLiteral("BC")))
        exportBCInputFile(id, stream);
}
