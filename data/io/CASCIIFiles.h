#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// Text grid files accepted so far, with the byte offset at which each block's
// first value begins. Filled by the text grid test, never emptied: a file
// once accepted keeps passing that test until the process ends.
class CASCIIFiles
{
public:
    // Stores the block offsets of the file, replacing those of an earlier entry.
    void Offset(const QString& fileName, const QVector<long long>& offsets);
    // Byte offset of the block's first value; -1 for an unknown name or a block outside the file.
    long long Offset(const QString& fileName, long long block) const;
    // Whether the file was accepted as a text grid file.
    bool contains(const QString& fileName) const;
    // Forgets every file; for tests and fuzzing, where one name stands for many files.
    void clear();

private:
    QStringList m_FileNames;
    QVector<QVector<long long>> m_Offsets;
};

// The text grid file table of the process.
CASCIIFiles& ASCIIFiles();
