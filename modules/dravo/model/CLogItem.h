#pragma once

#include "modules/dravo/model/CDravoItem.h"

#include <QPair>
#include <QStringList>
#include <QVector>

// One log file the solver wrote during a run: a fixed-width text table of
// values per iteration, step or cycle. The item parses the table into column
// names, cell texts and numbers for the tabular data filter; it writes nothing
// into the input file.
class CLogItem : public CDravoItem
{
public:
    // A column of the table: first character and width.
    using Span = QPair<int, int>;
    // The most cells a read table holds, all rows together; a larger table is refused.
    static constexpr qint64 MaxLogCells = 10 * 1000 * 1000;

    // An empty log (item type 6, mask 262144).
    CLogItem();
    ~CLogItem() override;

    // "LogName": the log's name in the solver's list of logs.
    QString getLogName() const;
    void setLogName(const QString& name);
    // "FileName": the path of the log file.
    QString getFileName() const;
    void setFileName(const QString& fileName);

    // "LogEvery": the log's interval (a LogEvery_e value, default per cycle).
    qint64 getLogEvery() const;
    void setLogEvery(qint64 every);
    // The logged columns: a scope id (an item id or a scope code) and a quantity name each.
    void addColumn(qint64 scopeId, const QString& quantity);
    const QVector<qint64>& getScopeIdList() const { return m_nScopeIdList; }
    const QStringList& getQuantityList() const { return m_sQuantityList; }

    // Parses the file; false (columns and rows kept as they were) when it is not a
    // regular file of at most 64 MiB, cannot be read or its last header block is malformed,
    // and, with a message naming the file, when it is there but is no file to read (a pipe,
    // a directory: with why) or its table holds more than MaxLogCells cells.
    // A row holds the cells up to its last one with text, at most one per column.
    bool readLogFile();
    // Parses the header block starting at line header (-1: none): the columns'
    // names and spans. False when the block does not have four "#" lines before
    // the data or its dash line holds no column.
    static bool extractLogColumnData(qint64 header, const QStringList& lines, QStringList& names,
                                     QVector<Span>& spans);

    bool getIsLogItem() const override { return true; }
    QString getLogFileName() const override { return getFileName(); }
    QStringList getLogVariableNameList() const override { return m_sColumnNameList; }
    qint64 getLogValueCount() const override { return m_RowTextList.size(); }
    QVector<QStringList> getLogValueList() const override { return m_RowTextList; }
    QVector<QVector<double>> getLogTimeList() const override { return m_RowValueList; }
    // Whether every row of the column holds a number; false outside the columns.
    bool getIsLogVariableVisible(qint64 column) const override;
    // The generic item selectable, offering the tabular data filter.
    void createSelectable(qint64 viewId) const override;

    // The columns' spans of the last read.
    const QVector<Span>& getColumnSpanList() const { return m_ColumnSpanList; }

private:
    QVector<qint64> m_nScopeIdList;
    QStringList m_sQuantityList;
    QStringList m_sColumnNameList;
    QVector<Span> m_ColumnSpanList;
    QVector<bool> m_ColumnVisibleList;
    QVector<QStringList> m_RowTextList;
    QVector<QVector<double>> m_RowValueList;
};
