#pragma once

#include "core/IVector3D.h"
#include "data/grid/FileType.h"

#include <QMap>
#include <QMutex>
#include <QString>
#include <QVector>

// What the file readers learned about files, keyed by the file name exactly
// as the caller passed it: the grid kind and block dimensions, the solution
// kind, block dimensions and variable count. Readers on the GUI thread and on
// loading threads share these maps, so one lock guards all of them (and the
// table of text grid offsets, CASCIIFiles).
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

private:
    mutable QMutex m_Mutex;
    QMap<QString, FileType_e> m_GridTypes;
    QMap<QString, QVector<IVector3D>> m_GridDimensions;
    QMap<QString, FileType_e> m_SolutionTypes;
    QMap<QString, QVector<IVector3D>> m_SolutionDimensions;
    QMap<QString, qint64> m_SolutionCounts;
};

// The file caches of the process.
CFileCaches& FileCaches();
