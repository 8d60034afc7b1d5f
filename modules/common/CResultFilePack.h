#pragma once

#include "core/CDataPack.h"
#include "core/IVector3D.h"

#include <QStringList>
#include <QVector>

class ISimulation;
class QTextStream;

// The result-file requests the Pelmo and Corvu settings packs share: three
// lists of entries, "Output.%1" (plot files), "Log.%1" and "Table.%1", each
// entry a nested pack named after its id and addressed by row (its position
// in the list). Every parameter chosen for a file is paired with a scope key
// (scope kind, block id, third component; 999999 matches any value) naming
// the input-file section that requests it. Pairs exist up to the shorter of
// the parameter and scope lists.
class CResultFilePack : public CDataPack
{
public:
    // The value of a scope component that matches any value.
    static constexpr qint64 AnyScope = 999999;

    CResultFilePack();
    ~CResultFilePack() override;

    // Appends an entry (its marker key makes it exist); gives its row.
    qint64 addOutputFile();
    qint64 addLogFile();
    qint64 addTableFile();
    qint64 getOutputFileCount() const;
    qint64 getLogFileCount() const;
    qint64 getTableFileCount() const;
    // The entry id at a row, -1 outside the list.
    qint64 getOutputFileId(qint64 row) const;
    qint64 getLogFileId(qint64 row) const;
    qint64 getTableFileId(qint64 row) const;
    // Removes the entry at a row.
    void removeOutputFile(qint64 row);
    void removeLogFile(qint64 row);
    void removeTableFile(qint64 row);

    // Every entry's name in row order, read in one pass over the list.
    QStringList getOutputFileNameList() const;
    QStringList getLogFileNameList() const;
    QStringList getTableFileNameList() const;

    // Entry keys with their defaults; a name reads "NONAME" when none is stored.
    QString getOutputFileName(qint64 row) const;
    void setOutputFileName(qint64 row, const QString& name);
    qint64 getOutputFileWriteInterval(qint64 row) const;
    void setOutputFileWriteInterval(qint64 row, qint64 interval);
    qint64 getOutputFilePositionStamp(qint64 row) const;
    void setOutputFilePositionStamp(qint64 row, qint64 stamp);
    qint64 getOutputFileType(qint64 row) const;
    void setOutputFileType(qint64 row, qint64 type);
    QStringList getOutputFileParameterList(qint64 row) const;
    void setOutputFileParameterList(qint64 row, const QStringList& parameters);
    QVector<IVector3D> getOutputFileScopeInfoList(qint64 row) const;
    void setOutputFileScopeInfoList(qint64 row, const QVector<IVector3D>& scopes);

    QString getLogFileName(qint64 row) const;
    void setLogFileName(qint64 row, const QString& name);
    qint64 getLogFileWriteInterval(qint64 row) const;
    void setLogFileWriteInterval(qint64 row, qint64 interval);
    bool getLogFileWriteToScreen(qint64 row) const;
    void setLogFileWriteToScreen(qint64 row, bool screen);
    QStringList getLogFileParameterList(qint64 row) const;
    void setLogFileParameterList(qint64 row, const QStringList& parameters);
    QVector<IVector3D> getLogFileScopeInfoList(qint64 row) const;
    void setLogFileScopeInfoList(qint64 row, const QVector<IVector3D>& scopes);

    QString getTableFileName(qint64 row) const;
    void setTableFileName(qint64 row, const QString& name);
    qint64 getTableFileWriteInterval(qint64 row) const;
    void setTableFileWriteInterval(qint64 row, qint64 interval);
    qint64 getTableFilePositionStamp(qint64 row) const;
    void setTableFilePositionStamp(qint64 row, qint64 stamp);
    qint64 getTableFileShape(qint64 row) const;
    void setTableFileShape(qint64 row, qint64 shape);
    qint64 getTableFileType(qint64 row) const;
    void setTableFileType(qint64 row, qint64 type);
    QString getTableFileBCName(qint64 row) const;
    void setTableFileBCName(qint64 row, const QString& name);
    bool getTableFileExistStartingPointX(qint64 row) const;
    bool getTableFileExistStartingPointY(qint64 row) const;
    bool getTableFileExistStartingPointZ(qint64 row) const;
    void setTableFileExistStartingPointX(qint64 row, bool exists);
    void setTableFileExistStartingPointY(qint64 row, bool exists);
    void setTableFileExistStartingPointZ(qint64 row, bool exists);
    double getTableFileStartingPointX(qint64 row) const;
    double getTableFileStartingPointY(qint64 row) const;
    double getTableFileStartingPointZ(qint64 row) const;
    void setTableFileStartingPointX(qint64 row, double value);
    void setTableFileStartingPointY(qint64 row, double value);
    void setTableFileStartingPointZ(qint64 row, double value);
    bool getTableFileExistEndPointX(qint64 row) const;
    bool getTableFileExistEndPointY(qint64 row) const;
    bool getTableFileExistEndPointZ(qint64 row) const;
    void setTableFileExistEndPointX(qint64 row, bool exists);
    void setTableFileExistEndPointY(qint64 row, bool exists);
    void setTableFileExistEndPointZ(qint64 row, bool exists);
    double getTableFileEndPointX(qint64 row) const;
    double getTableFileEndPointY(qint64 row) const;
    double getTableFileEndPointZ(qint64 row) const;
    void setTableFileEndPointX(qint64 row, double value);
    void setTableFileEndPointY(qint64 row, double value);
    void setTableFileEndPointZ(qint64 row, double value);
    QStringList getTableFileParameterList(qint64 row) const;
    void setTableFileParameterList(qint64 row, const QStringList& parameters);
    QVector<IVector3D> getTableFileScopeInfoList(qint64 row) const;
    void setTableFileScopeInfoList(qint64 row, const QVector<IVector3D>& scopes);

    // The parameters of a row whose scope key matches the key, in order.
    QStringList getOutputFileScopeData(qint64 row, const IVector3D& scope) const;
    QStringList getLogFileScopeData(qint64 row, const IVector3D& scope) const;
    QStringList getTableFileScopeData(qint64 row, const IVector3D& scope) const;
    // Removes the parameters of a row whose scope key matches the key (both lists are cut to the shorter first).
    void removeOutputFileScopeData(qint64 row, const IVector3D& scope);
    void removeLogFileScopeData(qint64 row, const IVector3D& scope);
    void removeTableFileScopeData(qint64 row, const IVector3D& scope);
    // Whether a stored scope key matches a requested one (999999 on either side matches).
    static bool scopeMatches(const IVector3D& stored, const IVector3D& requested);
    // Orders chosen parameters (names and scope keys in parallel, as offered) for storing: those
    // the stored lists hold keep their stored order, the others follow in the order offered.
    static void keepStoredOrder(const QStringList& storedNames, const QVector<IVector3D>& storedScopes,
                                QStringList* names, QVector<IVector3D>* scopes);

    // Forgets the parameters that name a deleted block (see forgetBlock; tables too).
    virtual void itemIdDeleted(qint64 itemId);
    // Appends every solver section; false, with nothing written, when the owning
    // simulation is not registered or a result-file name is refused.
    virtual bool exportInputFile(QTextStream& stream) const = 0;
    // Appends the request lines of a scope.
    virtual void exportScopeDataToInputFile(const IVector3D& scope, QTextStream& stream) const = 0;

    // The owning simulation's id, "#SimulationId" (-1 when none).
    qint64 getSimulationId() const;
    void setSimulationId(qint64 id);

    // The first result-file name that would leave its folder ("/" or ".."), as a sentence; empty when none.
    QString findUnsafeFileName() const;
    // Appends the start and end points of a table file (each only when all three coordinates exist).
    void printPoints(qint64 row, QTextStream& stream) const;

    // Keywords of the entry options, by stored value.
    static QStringList positionStampNames();
    static QStringList fileFormatNames();
    static QStringList logIntervalNames();
    static QStringList tableShapeNames();
    static QVector<int> tableTypeValues();
    static QStringList tableTypeNames();

protected:
    class CEntryList;

    // The registered simulation of "#SimulationId", or null.
    ISimulation* findSimulation() const;
    qint64 entryCount(const QString& list) const;
    qint64 entryId(const QString& list, qint64 row) const;
    // A list's entries taken once for a pass over the list.
    CEntryList entryList(const QString& list) const;
    // A copy of the entry at a row; an empty pack outside the list.
    CDataPack entry(const QString& list, qint64 row) const;
    // An entry's "Name" ("NONAME" when none is stored) and "ParameterList".
    static QString entryName(const CDataPack& entry);
    static QStringList entryParameterList(const CDataPack& entry);
    // Appends an entry by storing its marker key ("<list>.<id>.<marker>" = "Junk"); gives its row.
    qint64 addEntry(const QString& list, const QString& marker);
    QString entryKey(const QString& list, qint64 row, const QString& key) const;
    // Forgets the parameters that name a deleted block (block component equal to the id) in the
    // Blocks and Boundary Condition scopes of the output and log files, and of the table files when asked.
    void forgetBlock(qint64 itemId, bool tables);
    // The plot, log and table declarations, each list under its banner.
    void exportResultFileSections(QTextStream& stream) const;
    // The "-plot", "-table" and "-log" request lines of a scope; an empty line follows the
    // table and log groups, and the plot group too when asked.
    void exportRequestLines(const IVector3D& scope, QTextStream& stream, bool blankAfterPlot) const;
    // The keyword of a stored value, range-checked against the list (the key's default when outside).
    QString keyword(const QStringList& list, const QString& key, qint64 def) const;
    // The same for a key of the entry at a row of a pass.
    static QString keyword(const QStringList& list, const CEntryList& entries, qint64 row, const QString& key,
                           qint64 def);
    // The stored value of a key when it lies in a list of that size, else (logged) the default.
    qint64 storedIndex(const QString& key, qint64 def, qint64 size) const;
    // The same for a key of the entry at a row of a pass.
    static qint64 storedIndex(const CEntryList& entries, qint64 row, const QString& key, qint64 def, qint64 size);

private:
    QStringList entryNames(const QString& list) const;
    // The parameters of an entry whose scope key matches the key, in order.
    static QStringList scopeData(const CDataPack& entry, const IVector3D& scope);
    template <class Predicate> void removeScopeData(const QString& list, qint64 row, Predicate remove);
};

// One list's entries in row order (the nested packs whose names are ids), taken once:
// a pass reaches a row's id and entry by position instead of listing every entry
// name again and finding the row's entry among them.
class CResultFilePack::CEntryList : private CDataPack
{
public:
    CEntryList(const QString& list, const CDataPack& entries);

    qint64 count() const { return m_Ids.size(); }
    // The id at a row, -1 outside the list.
    qint64 id(qint64 row) const;
    // The entry at a row; an empty pack outside the list.
    const CDataPack& entry(qint64 row) const;
    // The pack's key of a value of the entry at a row ("<list>.<id>.<key>"), for messages.
    QString key(qint64 row, const QString& key) const;

private:
    QString m_sList;
    QVector<long long> m_Ids;
    QVector<int> m_Positions;
};
