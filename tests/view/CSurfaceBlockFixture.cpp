/*
 * Writes a single grid block and its variables as binary Plot3D files and registers them with the
 * global managers, so that tests read them through the normal file path. The constructor sets up
 * the item and grid whose id and dimension addVariable later reuses. The managers outlive a
 * fixture, hence the reset at both ends.
 */
#include "view/CSurfaceBlockFixture.h"

#include "common/Plot3DFixtures.h"
#include "data/io/CFileCaches.h"
#include "data/io/registry/CGridManager.h"
#include "data/io/registry/CSolutionManager.h"
#include "data/variable/CVariableManager.h"
#include "data/variable/IVariable.h"

namespace
{
// The nodes of the block in file order (i fastest).
template <class F> void forEachNode(const IVector3D& d, F f)
{
    // Indices start at 1: a 2 x 2 x 1 block visits (1,1,1), (2,1,1), (1,2,1), (2,2,1).
    for (qint64 k = 1; k <= d.k; ++k)
        for (qint64 j = 1; j <= d.j; ++j)
            for (qint64 i = 1; i <= d.i; ++i)
                f(i, j, k);
}

CFileBytes header(const IVector3D& d)
{
    CFileBytes file;
    // The block count comes first, then the three dimensions as 32-bit integers.
    file.i32(1);
    file.i32(qint32(d.i)).i32(qint32(d.j)).i32(qint32(d.k));
    return file;
}
} // namespace

CSurfaceBlockFixture::CSurfaceBlockFixture(const IVector3D& dimension, const PointOf& point) : m_Dimension(dimension)
{
    resetManagers();
    CTestItem* item = m_Simulation->add();
    item->setGridDimension(dimension);
    m_nItem = item->getId();
    CFileBytes grid = header(dimension);
    // All x values precede all y, then all z, so point is called three times per node and must
    // answer the same each time.
    for (int c = 0; c < 3; ++c)
        forEachNode(dimension, [&](qint64 i, qint64 j, qint64 k) {
            const DVector3D p = point(i, j, k);
            grid.f64(c == 0 ? p.x : c == 1 ? p.y : p.z);
        });
    const QString name = m_Dir.filePath("block.x");
    if (grid.write(name))
        GridManager()->addGrid(m_Simulation.id, m_nItem, 0, name, 0, -1, dimension, IVector3D(1, 1, 1));
}

CSurfaceBlockFixture::~CSurfaceBlockFixture()
{
    resetManagers();
    // Kept out of resetManagers because the constructor calls that when m_Simulation already
    // exists.
    SimulationManager()->reset();
}

void CSurfaceBlockFixture::resetManagers()
{
    SolutionManager()->reset();
    GridManager()->reset();
    VariableManager()->reset();
    FileCaches().clear();
}

IVariable* CSurfaceBlockFixture::addVariable(const ValueOf& value, const QString& name)
{
    CFileBytes file = header(m_Dimension);
    // The four reference values of a Plot3D solution header, left at zero.
    for (int r = 0; r < 4; ++r)
        file.f64(0.0);
    // Of the five quantities per node only the first carries the test's values.
    for (int v = 0; v < 5; ++v)
        forEachNode(m_Dimension, [&](qint64 i, qint64 j, qint64 k) { file.f64(v == 0 ? value(i, j, k) : 0.0); });
    // The counter gives each variable its own file, block1.q first.
    const QString path = m_Dir.filePath(QString("block%1.q").arg(++m_nFiles));
    if (!file.write(path))
        return nullptr;
    auto* variable = new IVariable(m_Simulation.id, true);
    variable->setIsFileVariable(true);
    variable->setName(name);
    SolutionManager()->addSolution(m_Simulation.id, m_nItem, variable->getVariableId(), path, 0, 0, -1, m_Dimension,
                                   IVector3D(1, 1, 1), false);
    return variable;
}
