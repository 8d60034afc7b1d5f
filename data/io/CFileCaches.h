#pragma once

#include "core/IVector3D.h"
#include "data/grid/FileType.h"

#include <QMap>
#include <QMutex>
#include <QString>
#include <QVector>

// What the file readers learned about files, keyed by the file name exactly
// as the caller passed it: the grid kind and block dimensions, the solution
// kind, block dimensions and variable count. A fact holds while its file
// stays as it was when the fact was stored (the same file, size and
// modification time); once the file changes, is replaced or is removed, the
// fact is forgotten and the next question reads the file again. So every
// block of a file registered, checked or loaded one after the other finds
// the file's facts read once. Readers on the GUI thread and on loading
// threads share these maps, so one lock guards all of them (and the table
// of text grid offsets, CASCIIFiles).
class CFileCaches
{
public:
    // Grid kind stored for the name; 0 when none.
    FileType_e gridType(const QString& name) const;
    // Stores the grid kind of the name.
    void setGridType(const QString& name, FileType_e type);
    // Grid block dimensions stored for the name; empty when none.
    QVector<IVector3D> gridDimensions(const QString& name) const;
    // Stores the grid block dimensions of the name.
    void setGridDimensions(const QString& name, const QVector<IVector3D>& dimensions);

    // Solution kind stored for the name; 0 when none.
    FileType_e solutionType(const QString& name) const;
    // Stores the solution kind of the name.
    void setSolutionType(const QString& name, FileType_e type);
    // Solution block dimensions stored for the name; empty when none.
    QVector<IVector3D> solutionDimensions(const QString& name) const;
    // Stores the solution block dimensions of the name.
    void setSolutionDimensions(const QString& name, const QVector<IVector3D>& dimensions);
    // Variable count stored for the name; 0 when none.
    qint64 solutionCount(const QString& name) const;
    // Stores the variable count of the name.
    void setSolutionCount(const QString& name, qint64 count);

    // Forgets everything stored for the name, so that the next question reads the file again.
    void forget(const QString& name);
    // Empties the two grid maps.
    void clearGrids();
    // Empties the three solution maps.
    void clearSolutions();
    // Empties all five maps.
    void clear();

    // The lock over every map (also taken by the text grid offset table).
    QMutex& mutex() const { return m_Mutex; }

    // What tells one state of a file from another: its device and file number, size and
    // modification time (all -1 for a file that is not there).
    struct SStamp
    {
        qint64 device = -1;
        qint64 inode = -1;
        qint64 size = -1;
        qint64 seconds = -1;
        qint64 nanoseconds = -1;

        bool operator==(const SStamp& other) const
        {
            return device == other.device && inode == other.inode && size == other.size &&
                   seconds == other.seconds && nanoseconds == other.nanoseconds;
        }
        bool operator!=(const SStamp& other) const { return !(*this == other); }
    };
    // The stamp of the file the name stands for now (while a scope of file checks lives on this
    // thread, as it first looked at it).
    static SStamp stamp(const QString& name);

private:
    template <class T> struct SFact
    {
        T value;
        SStamp stamp;
    };
    template <class T> using Map = QMap<QString, SFact<T>>;
    // The fact stored for the name while its file is as it was; a stale one is dropped.
    template <class T> T find(Map<T>& map, const QString& name, const T& none) const;
    template <class T> void store(Map<T>& map, const QString& name, const T& value);

    mutable QMutex m_Mutex;
    mutable Map<FileType_e> m_GridTypes;
    mutable Map<QVector<IVector3D>> m_GridDimensions;
    mutable Map<FileType_e> m_SolutionTypes;
    mutable Map<QVector<IVector3D>> m_SolutionDimensions;
    mutable Map<qint64> m_SolutionCounts;
};

// The file caches of the process.
CFileCaches& FileCaches();
