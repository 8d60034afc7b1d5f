#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// A numbered series of files in one directory whose names differ only by an
// integer after the last "-" of the complete base name (flow-0010.cgns,
// flow-0020.cgns ...). The integer is the file's time code.
class CTransientSeries
{
public:
    // Finds the series the file belongs to. Names are matched on their literal prefix and suffix
    // (characters such as "*" or "[" in them are not patterns), ignoring case, and listed by name
    // ignoring case; entries whose number does not read as an integer are left out.
    static CTransientSeries find(const QString& fileName);

    // Whether the file name marks the file as one of a series.
    bool isTransient() const { return m_bIsTransient; }
    // Absolute paths of the files of the series, the file itself included.
    const QStringList& fileList() const { return m_FileList; }
    // The time code of each file of the list.
    const QVector<qint64>& timeCodeList() const { return m_TimeCodeList; }

private:
    bool m_bIsTransient = false;
    QStringList m_FileList;
    QVector<qint64> m_TimeCodeList;
};
