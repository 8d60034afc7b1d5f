// A Corvu block's placement in the real main window: translated, undone and
// redone, saved and opened again, its display taken back from a simulation
// restart file and translated once more, it is drawn where its stored
// placement puts it. (A complete restart cannot bring the simulation back: the
// module does not open a simulation from its identification.)

#include "modules/corvu/CCorvuWindowFixture.h"

#include "modules/common/BlockPlacementSteps.h"

namespace
{
using CCorvuPlacementWindowTest = CCorvuWindowFixture;
} // namespace

TEST_F(CCorvuPlacementWindowTest, ABlockIsDrawnWhereItsPlacementPutsItThroughUndoRedoOpenAndADisplayRestart)
{
    ASSERT_TRUE(openWindow());
    ASSERT_TRUE(addBlock());
    BlockPlacementSteps::checkPlacementSteps(
        m_pWindow.get(), m_Folder.filePath("case.tavlo"),
        {BlockPlacementSteps::simulationRestart(m_pWindow.get(), m_Folder.filePath("case.srst"))});
}
