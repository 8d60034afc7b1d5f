#pragma once

// One structured block of a registered test simulation for surface tests:
// its grid and its scalar node variables are written as small PLOT3D files
// (a grid and one Q file per variable, the values in its first variable) and
// registered with the managers, which are emptied before and after.

#include "common/CTestSimulation.h"
#include "core/DVector3D.h"
#include "core/IVector3D.h"

#include <QString>
#include <QTemporaryDir>

#include <functional>

class IVariable;

class CSurfaceBlockFixture
{
public:
    using PointOf = std::function<DVector3D(qint64 i, qint64 j, qint64 k)>;
    using ValueOf = std::function<double(qint64 i, qint64 j, qint64 k)>;

    // A block of the dimension whose node (i, j, k) lies at point(i, j, k), in view 1.
    CSurfaceBlockFixture(const IVector3D& dimension, const PointOf& point);
    ~CSurfaceBlockFixture();

    // A registered node variable of the block's simulation with the values; null when writing fails.
    IVariable* addVariable(const ValueOf& value, const QString& name = QStringLiteral("v"));
    // The file of the nth variable added (from 1).
    QString variableFile(int n) const { return m_Dir.filePath(QString("block%1.q").arg(n)); }

    qint64 simulationId() const { return m_Simulation.id; }
    qint64 itemId() const { return m_nItem; }
    CTestSimulation* simulation() const { return m_Simulation.simulation; }
    const IVector3D& dimension() const { return m_Dimension; }

private:
    static void resetManagers();

    QTemporaryDir m_Dir;
    IVector3D m_Dimension;
    SRegisteredSimulation m_Simulation;
    qint64 m_nItem = -1;
    int m_nFiles = 0;
};
