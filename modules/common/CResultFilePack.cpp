// The result-file lists shared by the Pelmo and Corvu settings: entries,
// their keys, scope pairs and the declaration and request lines of the input file.

#include "modules/common/CResultFilePack.h"

#include "framework/CSimulationManager.h"
#include "modules/common/CSolverInputFile.h"
#include "modules/common/OptionLookup.h"

#include <QTextStream>

#include <algorithm>
#include <numeric>

namespace
{
const QString Output = QStringLiteral("Output");
const QString Log = QStringLiteral("Log");
const QString Table = QStringLiteral("Table");

bool componentMatches(qint64 stored, qint64 requested)
{
    return stored == CResultFilePack::AnyScope || requested == CResultFilePack::AnyScope || stored == requested;
}

QString text(const QString& value)
{
    return CSolverInputFile::plainText(value);
}

// A file or condition name as one word of the file.
QString word(const QString& value)
{
    return CSolverInputFile::word(value);
}

QString num(double value)
{
    return CSolverInputFile::number(value);
}

// Readers of one entry's keys, shared by the row accessors and the passes over a list.
QVector<IVector3D> entryScopes(const CDataPack& entry)
{
    return entry.getParameterIVector3DList("ScopeInfoList", QVector<IVector3D>());
}

qint64 entryInterval(const CDataPack& entry)
{
    return entry.getParameterInt("WriteInterval", 200);
}

bool entryToScreen(const CDataPack& entry)
{
    return entry.getParameterBool("WriteToScreen", false);
}

QString entryBCName(const CDataPack& entry)
{
    return entry.getParameterString("BCName", QString());
}

// Whether a coordinate of a table file's start or end point ("StartingPointX", "EndPointZ", ...) exists, and its value.
bool entryHasCoordinate(const CDataPack& entry, const char* coordinate)
{
    return entry.getParameterBool(QStringLiteral("Exist%1").arg(QLatin1String(coordinate)), false);
}

double entryCoordinate(const CDataPack& entry, const char* coordinate)
{
    return entry.getParameterDouble(QLatin1String(coordinate), 0.0);
}

// The point's three coordinates and a blank each, when all three exist.
void printPoint(const CDataPack& entry, const char* const (&coordinates)[3], QTextStream& stream)
{
    for (const char* coordinate : coordinates)
        if (!entryHasCoordinate(entry, coordinate))
            return;
    for (const char* coordinate : coordinates)
        stream << num(entryCoordinate(entry, coordinate)) << ' ';
}

void printTablePoints(const CDataPack& entry, QTextStream& stream)
{
    static const char* const start[3] = {"StartingPointX", "StartingPointY", "StartingPointZ"};
    static const char* const end[3] = {"EndPointX", "EndPointY", "EndPointZ"};
    printPoint(entry, start, stream);
    printPoint(entry, end, stream);
}
}

CResultFilePack::CResultFilePack() = default;

CResultFilePack::~CResultFilePack() = default;

// --- Entries --------------------------------------------------------------------

qint64 CResultFilePack::entryCount(const QString& list) const
{
    return getSubParameterIdList(list).size();
}

qint64 CResultFilePack::entryId(const QString& list, qint64 row) const
{
    const QVector<long long> ids = getSubParameterIdList(list);
    return row >= 0 && row < ids.size() ? ids.at(int(row)) : -1;
}

CResultFilePack::CEntryList CResultFilePack::entryList(const QString& list) const
{
    const int at = m_SubjectNameList.indexOf(list);
    return CEntryList(list, at >= 0 ? m_SubjectList.at(at) : CDataPack());
}

CDataPack CResultFilePack::entry(const QString& list, qint64 row) const
{
    return getDataPack(QStringLiteral("%1.%2").arg(list).arg(entryId(list, row)));
}

QString CResultFilePack::entryName(const CDataPack& entry)
{
    return entry.getParameterString("Name", QStringLiteral("NONAME"));
}

QStringList CResultFilePack::entryParameterList(const CDataPack& entry)
{
    return entry.getParameterStringList("ParameterList", QStringList());
}

CResultFilePack::CEntryList::CEntryList(const QString& list, const CDataPack& entries)
    : CDataPack(entries), m_sList(list)
{
    // The rows are the nested packs whose names read as ids, as getSubParameterIdList lists them.
    for (int i = 0; i < m_SubjectNameList.size(); ++i)
    {
        bool ok = false;
        const int id = m_SubjectNameList.at(i).toInt(&ok, 10);
        if (!ok)
            continue;
        m_Ids.append(id);
        m_Positions.append(i);
    }
}

qint64 CResultFilePack::CEntryList::id(qint64 row) const
{
    return row >= 0 && row < m_Ids.size() ? m_Ids.at(int(row)) : -1;
}

const CDataPack& CResultFilePack::CEntryList::entry(qint64 row) const
{
    static const CDataPack none;
    return row >= 0 && row < m_Positions.size() ? m_SubjectList.at(m_Positions.at(int(row))) : none;
}

QString CResultFilePack::CEntryList::key(qint64 row, const QString& key) const
{
    return QStringLiteral("%1.%2.%3").arg(m_sList).arg(id(row)).arg(key);
}

qint64 CResultFilePack::addEntry(const QString& list, const QString& marker)
{
    const qint64 count = entryCount(list);
    const qint64 id = entryId(list, count - 1) + 1;
    setParameter(QStringLiteral("%1.%2.%3").arg(list).arg(id).arg(marker), QStringLiteral("Junk"), QString());
    return count;
}

QString CResultFilePack::entryKey(const QString& list, qint64 row, const QString& key) const
{
    return QStringLiteral("%1.%2.%3").arg(list).arg(entryId(list, row)).arg(key);
}

qint64 CResultFilePack::addOutputFile()
{
    return addEntry(Output, QStringLiteral("Junk"));
}

qint64 CResultFilePack::addLogFile()
{
    return addEntry(Log, QStringLiteral("Junk"));
}

qint64 CResultFilePack::addTableFile()
{
    return addEntry(Table, QStringLiteral("Junk"));
}

qint64 CResultFilePack::getOutputFileCount() const
{
    return entryCount(Output);
}

qint64 CResultFilePack::getLogFileCount() const
{
    return entryCount(Log);
}

qint64 CResultFilePack::getTableFileCount() const
{
    return entryCount(Table);
}

qint64 CResultFilePack::getOutputFileId(qint64 row) const
{
    return entryId(Output, row);
}

qint64 CResultFilePack::getLogFileId(qint64 row) const
{
    return entryId(Log, row);
}

qint64 CResultFilePack::getTableFileId(qint64 row) const
{
    return entryId(Table, row);
}

QStringList CResultFilePack::entryNames(const QString& list) const
{
    QStringList names;
    const CEntryList entries = entryList(list);
    for (qint64 row = 0; row < entries.count(); ++row)
        names << entryName(entries.entry(row));
    return names;
}

QStringList CResultFilePack::getOutputFileNameList() const
{
    return entryNames(Output);
}

QStringList CResultFilePack::getLogFileNameList() const
{
    return entryNames(Log);
}

QStringList CResultFilePack::getTableFileNameList() const
{
    return entryNames(Table);
}

void CResultFilePack::removeOutputFile(qint64 row)
{
    if (entryId(Output, row) >= 0)
        clearSubParameter(QStringLiteral("Output.%1").arg(entryId(Output, row)));
}

void CResultFilePack::removeLogFile(qint64 row)
{
    if (entryId(Log, row) >= 0)
        clearSubParameter(QStringLiteral("Log.%1").arg(entryId(Log, row)));
}

void CResultFilePack::removeTableFile(qint64 row)
{
    if (entryId(Table, row) >= 0)
        clearSubParameter(QStringLiteral("Table.%1").arg(entryId(Table, row)));
}

QString CResultFilePack::getOutputFileName(qint64 row) const
{
    return entryName(entry(Output, row));
}

void CResultFilePack::setOutputFileName(qint64 row, const QString& value)
{
    setParameter(entryKey(Output, row, "Name"), value, QString());
}

QStringList CResultFilePack::getOutputFileParameterList(qint64 row) const
{
    return entryParameterList(entry(Output, row));
}

void CResultFilePack::setOutputFileParameterList(qint64 row, const QStringList& value)
{
    setParameter(entryKey(Output, row, "ParameterList"), value, QStringList());
}

QVector<IVector3D> CResultFilePack::getOutputFileScopeInfoList(qint64 row) const
{
    return entryScopes(entry(Output, row));
}

void CResultFilePack::setOutputFileScopeInfoList(qint64 row, const QVector<IVector3D>& value)
{
    setParameter(entryKey(Output, row, "ScopeInfoList"), value, QVector<IVector3D>());
}

QString CResultFilePack::getLogFileName(qint64 row) const
{
    return entryName(entry(Log, row));
}

void CResultFilePack::setLogFileName(qint64 row, const QString& value)
{
    setParameter(entryKey(Log, row, "Name"), value, QString());
}

QStringList CResultFilePack::getLogFileParameterList(qint64 row) const
{
    return entryParameterList(entry(Log, row));
}

void CResultFilePack::setLogFileParameterList(qint64 row, const QStringList& value)
{
    setParameter(entryKey(Log, row, "ParameterList"), value, QStringList());
}

QVector<IVector3D> CResultFilePack::getLogFileScopeInfoList(qint64 row) const
{
    return entryScopes(entry(Log, row));
}

void CResultFilePack::setLogFileScopeInfoList(qint64 row, const QVector<IVector3D>& value)
{
    setParameter(entryKey(Log, row, "ScopeInfoList"), value, QVector<IVector3D>());
}

QString CResultFilePack::getTableFileName(qint64 row) const
{
    return entryName(entry(Table, row));
}

void CResultFilePack::setTableFileName(qint64 row, const QString& value)
{
    setParameter(entryKey(Table, row, "Name"), value, QString());
}

QStringList CResultFilePack::getTableFileParameterList(qint64 row) const
{
    return entryParameterList(entry(Table, row));
}

void CResultFilePack::setTableFileParameterList(qint64 row, const QStringList& value)
{
    setParameter(entryKey(Table, row, "ParameterList"), value, QStringList());
}

QVector<IVector3D> CResultFilePack::getTableFileScopeInfoList(qint64 row) const
{
    return entryScopes(entry(Table, row));
}

void CResultFilePack::setTableFileScopeInfoList(qint64 row, const QVector<IVector3D>& value)
{
    setParameter(entryKey(Table, row, "ScopeInfoList"), value, QVector<IVector3D>());
}

qint64 CResultFilePack::getOutputFileWriteInterval(qint64 row) const
{
    return entryInterval(entry(Output, row));
}

void CResultFilePack::setOutputFileWriteInterval(qint64 row, qint64 value)
{
    setParameter(entryKey(Output, row, "WriteInterval"), value, qint64(200));
}

qint64 CResultFilePack::getOutputFilePositionStamp(qint64 row) const
{
    return getParameterInt(entryKey(Output, row, "PositionStamp"), 1);
}

void CResultFilePack::setOutputFilePositionStamp(qint64 row, qint64 value)
{
    setParameter(entryKey(Output, row, "PositionStamp"), value, qint64(1));
}

qint64 CResultFilePack::getOutputFileType(qint64 row) const
{
    return getParameterInt(entryKey(Output, row, "Type"), 0);
}

void CResultFilePack::setOutputFileType(qint64 row, qint64 value)
{
    setParameter(entryKey(Output, row, "Type"), value, qint64(0));
}

qint64 CResultFilePack::getLogFileWriteInterval(qint64 row) const
{
    return getParameterInt(entryKey(Log, row, "WriteInterval"), 0);
}

void CResultFilePack::setLogFileWriteInterval(qint64 row, qint64 value)
{
    setParameter(entryKey(Log, row, "WriteInterval"), value, qint64(0));
}

bool CResultFilePack::getLogFileWriteToScreen(qint64 row) const
{
    return entryToScreen(entry(Log, row));
}

void CResultFilePack::setLogFileWriteToScreen(qint64 row, bool value)
{
    setParameter(entryKey(Log, row, "WriteToScreen"), value, false);
}

qint64 CResultFilePack::getTableFileWriteInterval(qint64 row) const
{
    return entryInterval(entry(Table, row));
}

void CResultFilePack::setTableFileWriteInterval(qint64 row, qint64 value)
{
    setParameter(entryKey(Table, row, "WriteInterval"), value, qint64(200));
}

qint64 CResultFilePack::getTableFilePositionStamp(qint64 row) const
{
    return getParameterInt(entryKey(Table, row, "PositionStamp"), 1);
}

void CResultFilePack::setTableFilePositionStamp(qint64 row, qint64 value)
{
    setParameter(entryKey(Table, row, "PositionStamp"), value, qint64(1));
}

qint64 CResultFilePack::getTableFileShape(qint64 row) const
{
    return getParameterInt(entryKey(Table, row, "Shape"), 0);
}

void CResultFilePack::setTableFileShape(qint64 row, qint64 value)
{
    setParameter(entryKey(Table, row, "Shape"), value, qint64(0));
}

qint64 CResultFilePack::getTableFileType(qint64 row) const
{
    return getParameterInt(entryKey(Table, row, "Type"), 0);
}

void CResultFilePack::setTableFileType(qint64 row, qint64 value)
{
    setParameter(entryKey(Table, row, "Type"), value, qint64(0));
}

QString CResultFilePack::getTableFileBCName(qint64 row) const
{
    return entryBCName(entry(Table, row));
}

void CResultFilePack::setTableFileBCName(qint64 row, const QString& value)
{
    setParameter(entryKey(Table, row, "BCName"), value, QString());
}

bool CResultFilePack::getTableFileExistStartingPointX(qint64 row) const
{
    return entryHasCoordinate(entry(Table, row), "StartingPointX");
}

void CResultFilePack::setTableFileExistStartingPointX(qint64 row, bool value)
{
    setParameter(entryKey(Table, row, "ExistStartingPointX"), value, false);
}

double CResultFilePack::getTableFileStartingPointX(qint64 row) const
{
    return entryCoordinate(entry(Table, row), "StartingPointX");
}

void CResultFilePack::setTableFileStartingPointX(qint64 row, double value)
{
    setParameter(entryKey(Table, row, "StartingPointX"), value, 0.0);
}

bool CResultFilePack::getTableFileExistStartingPointY(qint64 row) const
{
    return entryHasCoordinate(entry(Table, row), "StartingPointY");
}

void CResultFilePack::setTableFileExistStartingPointY(qint64 row, bool value)
{
    setParameter(entryKey(Table, row, "ExistStartingPointY"), value, false);
}

double CResultFilePack::getTableFileStartingPointY(qint64 row) const
{
    return entryCoordinate(entry(Table, row), "StartingPointY");
}

void CResultFilePack::setTableFileStartingPointY(qint64 row, double value)
{
    setParameter(entryKey(Table, row, "StartingPointY"), value, 0.0);
}

bool CResultFilePack::getTableFileExistStartingPointZ(qint64 row) const
{
    return entryHasCoordinate(entry(Table, row), "StartingPointZ");
}

void CResultFilePack::setTableFileExistStartingPointZ(qint64 row, bool value)
{
    setParameter(entryKey(Table, row, "ExistStartingPointZ"), value, false);
}

double CResultFilePack::getTableFileStartingPointZ(qint64 row) const
{
    return entryCoordinate(entry(Table, row), "StartingPointZ");
}

void CResultFilePack::setTableFileStartingPointZ(qint64 row, double value)
{
    setParameter(entryKey(Table, row, "StartingPointZ"), value, 0.0);
}

bool CResultFilePack::getTableFileExistEndPointX(qint64 row) const
{
    return entryHasCoordinate(entry(Table, row), "EndPointX");
}

void CResultFilePack::setTableFileExistEndPointX(qint64 row, bool value)
{
    setParameter(entryKey(Table, row, "ExistEndPointX"), value, false);
}

double CResultFilePack::getTableFileEndPointX(qint64 row) const
{
    return entryCoordinate(entry(Table, row), "EndPointX");
}

void CResultFilePack::setTableFileEndPointX(qint64 row, double value)
{
    setParameter(entryKey(Table, row, "EndPointX"), value, 0.0);
}

bool CResultFilePack::getTableFileExistEndPointY(qint64 row) const
{
    return entryHasCoordinate(entry(Table, row), "EndPointY");
}

void CResultFilePack::setTableFileExistEndPointY(qint64 row, bool value)
{
    setParameter(entryKey(Table, row, "ExistEndPointY"), value, false);
}

double CResultFilePack::getTableFileEndPointY(qint64 row) const
{
    return entryCoordinate(entry(Table, row), "EndPointY");
}

void CResultFilePack::setTableFileEndPointY(qint64 row, double value)
{
    setParameter(entryKey(Table, row, "EndPointY"), value, 0.0);
}

bool CResultFilePack::getTableFileExistEndPointZ(qint64 row) const
{
    return entryHasCoordinate(entry(Table, row), "EndPointZ");
}

void CResultFilePack::setTableFileExistEndPointZ(qint64 row, bool value)
{
    setParameter(entryKey(Table, row, "ExistEndPointZ"), value, false);
}

double CResultFilePack::getTableFileEndPointZ(qint64 row) const
{
    return entryCoordinate(entry(Table, row), "EndPointZ");
}

void CResultFilePack::setTableFileEndPointZ(qint64 row, double value)
{
    setParameter(entryKey(Table, row, "EndPointZ"), value, 0.0);
}

// --- Scope pairs ------------------------------------------------------------------

bool CResultFilePack::scopeMatches(const IVector3D& stored, const IVector3D& requested)
{
    return componentMatches(stored.i, requested.i) && componentMatches(stored.j, requested.j) &&
           componentMatches(stored.k, requested.k);
}

void CResultFilePack::keepStoredOrder(const QStringList& storedNames, const QVector<IVector3D>& storedScopes,
                                      QStringList* names, QVector<IVector3D>* scopes)
{
    const int stored = qMin(storedNames.size(), storedScopes.size());
    const int count = qMin(names->size(), scopes->size());
    QVector<int> rank(count, stored);
    for (int k = 0; k < count; ++k)
        for (int s = 0; s < stored; ++s)
            if (storedNames.at(s) == names->at(k) && scopeMatches(storedScopes.at(s), scopes->at(k))) {
                rank[k] = s;
                break;
            }
    QVector<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&rank](int a, int b) { return rank.at(a) < rank.at(b); });
    QStringList orderedNames;
    QVector<IVector3D> orderedScopes;
    for (int k : order) {
        orderedNames.append(names->at(k));
        orderedScopes.append(scopes->at(k));
    }
    *names = orderedNames;
    *scopes = orderedScopes;
}

QStringList CResultFilePack::scopeData(const CDataPack& entry, const IVector3D& scope)
{
    const QStringList parameters = entryParameterList(entry);
    const QVector<IVector3D> scopes = entryScopes(entry);
    QStringList found;
    const int n = qMin(parameters.size(), scopes.size());
    for (int i = 0; i < n; ++i)
        if (scopeMatches(scopes.at(i), scope))
            found << parameters.at(i);
    return found;
}

template <class Predicate> void CResultFilePack::removeScopeData(const QString& list, qint64 row, Predicate remove)
{
    const QString parameterKey = entryKey(list, row, "ParameterList");
    const QString scopeKey = entryKey(list, row, "ScopeInfoList");
    QStringList parameters = getParameterStringList(parameterKey, QStringList());
    QVector<IVector3D> scopes = getParameterIVector3DList(scopeKey, QVector<IVector3D>());
    bool changed = parameters.size() != scopes.size();
    const int n = qMin(parameters.size(), scopes.size());
    parameters = parameters.mid(0, n);
    scopes.resize(n);
    for (int i = n - 1; i >= 0; --i)
    {
        if (!remove(scopes.at(i)))
            continue;
        parameters.removeAt(i);
        scopes.remove(i);
        changed = true;
    }
    if (!changed)
        return;
    setParameter(parameterKey, parameters, QStringList());
    setParameter(scopeKey, scopes, QVector<IVector3D>());
}

QStringList CResultFilePack::getOutputFileScopeData(qint64 row, const IVector3D& scope) const
{
    return scopeData(entry(Output, row), scope);
}

QStringList CResultFilePack::getLogFileScopeData(qint64 row, const IVector3D& scope) const
{
    return scopeData(entry(Log, row), scope);
}

QStringList CResultFilePack::getTableFileScopeData(qint64 row, const IVector3D& scope) const
{
    return scopeData(entry(Table, row), scope);
}

void CResultFilePack::removeOutputFileScopeData(qint64 row, const IVector3D& scope)
{
    removeScopeData(Output, row, [&scope](const IVector3D& stored) { return scopeMatches(stored, scope); });
}

void CResultFilePack::removeLogFileScopeData(qint64 row, const IVector3D& scope)
{
    removeScopeData(Log, row, [&scope](const IVector3D& stored) { return scopeMatches(stored, scope); });
}

void CResultFilePack::removeTableFileScopeData(qint64 row, const IVector3D& scope)
{
    removeScopeData(Table, row, [&scope](const IVector3D& stored) { return scopeMatches(stored, scope); });
}

void CResultFilePack::itemIdDeleted(qint64 itemId)
{
    forgetBlock(itemId, true);
}

void CResultFilePack::forgetBlock(qint64 itemId, bool tables)
{
    // Only parameters that name this block: a block component of 999999 means
    // every block and stays with the blocks that are left. Scope kinds 0 and 1
    // are the Blocks and Boundary Condition scopes of both solvers.
    const auto ofBlock = [itemId](const IVector3D& stored) {
        return stored.j == itemId && (componentMatches(stored.i, 0) || componentMatches(stored.i, 1));
    };
    QStringList lists{Log, Output};
    if (tables)
        lists << Table;
    for (const QString& list : lists)
    {
        // Read in one pass; only the entries that change are written (uneven lists are cut too).
        const CEntryList entries = entryList(list);
        for (qint64 row = 0; row < entries.count(); ++row)
        {
            const QVector<IVector3D> scopes = entryScopes(entries.entry(row));
            if (std::any_of(scopes.begin(), scopes.end(), ofBlock) ||
                entryParameterList(entries.entry(row)).size() != scopes.size())
                removeScopeData(list, row, ofBlock);
        }
    }
}

// --- Input file -------------------------------------------------------------------

qint64 CResultFilePack::getSimulationId() const
{
    return getParameterInt("#SimulationId", -1);
}

void CResultFilePack::setSimulationId(qint64 id)
{
    setParameter("#SimulationId", id, qint64(-1));
}

ISimulation* CResultFilePack::findSimulation() const
{
    const qint64 id = getSimulationId();
    if (!SimulationManager()->getSimulationIdList().contains(id))
        return nullptr;
    return SimulationManager()->getSimulation(id);
}

QStringList CResultFilePack::positionStampNames()
{
    return {"sequential", "overwrite"};
}

QStringList CResultFilePack::fileFormatNames()
{
    return {"cgns", "tavlo"};
}

QStringList CResultFilePack::logIntervalNames()
{
    return {"iter", "step", "pos"};
}

QStringList CResultFilePack::tableShapeNames()
{
    return {"vertical", "horizontal"};
}

QVector<int> CResultFilePack::tableTypeValues()
{
    return {0, 1, 2};
}

QStringList CResultFilePack::tableTypeNames()
{
    return {"ray", "plane.bc", "bc"};
}

QString CResultFilePack::keyword(const QStringList& list, const QString& key, qint64 def) const
{
    return optionAt(list, getParameterInt(key, def), def, key);
}

QString CResultFilePack::keyword(const QStringList& list, const CEntryList& entries, qint64 row, const QString& key,
                                 qint64 def)
{
    const qint64 stored = entries.entry(row).getParameterInt(key, def);
    if (isOptionIndex(stored, list.size()))
        return list.at(int(stored));
    return optionAt(list, stored, def, entries.key(row, key));
}

qint64 CResultFilePack::storedIndex(const QString& key, qint64 def, qint64 size) const
{
    const qint64 stored = getParameterInt(key, def);
    if (isOptionIndex(stored, size))
        return stored;
    reportOptionOutside(key, stored, size);
    return def;
}

qint64 CResultFilePack::storedIndex(const CEntryList& entries, qint64 row, const QString& key, qint64 def, qint64 size)
{
    const qint64 stored = entries.entry(row).getParameterInt(key, def);
    if (isOptionIndex(stored, size))
        return stored;
    reportOptionOutside(entries.key(row, key), stored, size);
    return def;
}

QString CResultFilePack::findUnsafeFileName() const
{
    const struct
    {
        QString list;
        const char* what;
    } lists[] = {{Output, "plot"}, {Log, "log"}, {Table, "table"}};
    for (const auto& kind : lists)
    {
        const CEntryList entries = entryList(kind.list);
        for (qint64 row = 0; row < entries.count(); ++row)
        {
            const QString name = entryName(entries.entry(row));
            if (!CSolverInputFile::isPlainFileName(name))
                return QStringLiteral("The %1 file name \"%2\" must be a plain name without \"/\" or \"..\"")
                    .arg(QString::fromLatin1(kind.what), text(name));
        }
    }
    return QString();
}

void CResultFilePack::printPoints(qint64 row, QTextStream& stream) const
{
    printTablePoints(entry(Table, row), stream);
}

void CResultFilePack::exportResultFileSections(QTextStream& stream) const
{
    CSolverInputFile::writeBanner(stream, QStringLiteral("Plot"));
    const CEntryList plots = entryList(Output);
    for (qint64 row = 0; row < plots.count(); ++row)
    {
        const CDataPack& plot = plots.entry(row);
        if (row > 0)
            stream << "\n";
        const QString fileName = word(entryName(plot));
        stream << "--plot\n"
               << "\t-name " << fileName << "\n"
               << "\t-prefix ./plot/" << fileName << "\n"
               << "\t-interval " << entryInterval(plot) << "\n"
               << "\t-" << keyword(positionStampNames(), plots, row, "PositionStamp", 1) << "\n"
               << "\t-" << keyword(fileFormatNames(), plots, row, "Type", 0) << "\n";
    }

    CSolverInputFile::writeBanner(stream, QStringLiteral("Logs"));
    const CEntryList logs = entryList(Log);
    for (qint64 row = 0; row < logs.count(); ++row)
    {
        const CDataPack& logFile = logs.entry(row);
        if (row > 0)
            stream << "\n";
        const QString fileName = word(entryName(logFile));
        stream << "--log\n"
               << "\t-name " << fileName << "\n"
               << "\t-prefix ./log/" << fileName << "\n"
               << "\t-per " << keyword(logIntervalNames(), logs, row, "WriteInterval", 0) << "\n";
        if (entryToScreen(logFile))
            stream << "\t-screen\n";
    }

    CSolverInputFile::writeBanner(stream, QStringLiteral("Table"));
    const CEntryList tables = entryList(Table);
    for (qint64 row = 0; row < tables.count(); ++row)
    {
        const CDataPack& table = tables.entry(row);
        if (row > 0)
            stream << "\n";
        const QString fileName = word(entryName(table));
        const int type = tableTypeValues().at(int(storedIndex(tables, row, "Type", 0, tableTypeValues().size())));
        stream << "--table\n"
               << "\t-name " << fileName << "\n"
               << "\t-prefix ./table/" << fileName << "\n"
               << "\t-interval " << entryInterval(table) << "\n"
               << "\t-" << keyword(positionStampNames(), tables, row, "PositionStamp", 1) << "\n"
               << "\t-" << keyword(tableShapeNames(), tables, row, "Shape", 0) << "\n"
               << "\t-" << tableTypeNames().at(type) << ' ';
        if (type == 0 || type == 1)
            printTablePoints(table, stream);
        if (type != 0)
            stream << word(entryBCName(table)) << ' ';
        stream << "\n";
    }
}

void CResultFilePack::exportRequestLines(const IVector3D& scope, QTextStream& stream, bool blankAfterPlot) const
{
    const auto lines = [&](const QString& list, const char* option) {
        bool any = false;
        const CEntryList entries = entryList(list);
        for (qint64 row = 0; row < entries.count(); ++row)
        {
            const CDataPack& file = entries.entry(row);
            const QStringList parameters = scopeData(file, scope);
            if (parameters.isEmpty())
                continue;
            stream << "\t-" << option << ' ' << word(entryName(file));
            for (const QString& parameter : parameters)
                stream << ' ' << text(parameter);
            stream << "\n";
            any = true;
        }
        return any;
    };
    if (lines(Output, "plot") && blankAfterPlot)
        stream << "\n";
    if (lines(Table, "table"))
        stream << "\n";
    if (lines(Log, "log"))
        stream << "\n";
}
