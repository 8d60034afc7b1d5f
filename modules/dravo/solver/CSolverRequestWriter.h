#pragma once

#include "core/IVector3D.h"
#include "modules/dravo/solver/DravoTables.h"

#include <QStringList>
#include <QVector>

class CSolver;
class ISimulation;
class QTextStream;

// Writes the output-file ("-p3d", "-table") and log-file ("-log") requests of
// a CSolver into the input file. Scopes name items of the owning simulation;
// without the simulation every scope is written as global.
class CSolverRequestWriter
{
public:
    CSolverRequestWriter(const CSolver& solver, const ISimulation* simulation);

    // Appends the request of the output file at the row.
    void writeOutputFile(qint64 row, QTextStream& stream, const QVector<qint64>& excludedIds) const;
    // Appends the request of the log file at the row; nothing when no column is known.
    void writeLogFile(qint64 row, QTextStream& stream, const QVector<qint64>& excludedIds) const;
    // The help-text lists the requests are checked against: 2 on a Vesko run, else 1.
    MORVEKSolver_e solverMode() const;

private:
    // What a scope needs of the item it names.
    struct SScopeItem
    {
        bool isZone = false;
        bool rightHanded = true;
        IVector3D dimension;
        QString name;                   // name in the input file, whole item
        QStringList pieceNames;         // names of the crop pieces of a zone
        QVector<IVector3D> pieceFirst;  // first index of each piece, 1-based
        QVector<IVector3D> pieceLast;   // last index of each piece
    };
    // Looks an item up in the simulation; false when there is none.
    bool findItem(qint64 id, SScopeItem* item) const;

    const CSolver& m_Solver;
    const ISimulation* m_pSimulation;
};
