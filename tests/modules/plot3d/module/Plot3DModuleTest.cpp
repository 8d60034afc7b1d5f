// The PLOT3D module without a window: masks and names, the enabling of its
// actions, its simulation files and the unify command.

#include "modules/plot3d/CPlot3DFixture.h"

#include "common/CFakeMainWindow.h"
#include "common/CScriptedPrompt.h"
#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "framework/CWidgetManager.h"
#include "modules/plot3d/module/CPlot3DModule.h"
#include "view/SCamera.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>

namespace
{
// Drives the module directly, with a fake main window registered in place of a real one. SetUp
// makes view 1 and the fixture's simulation the active ones, and the tests then reach the module's
// actions by their text. Simulations that a test opens itself go into m_Opened, which TearDown
// empties from the simulation manager before the base fixture is torn down.
class CPlot3DModuleTest : public CPlot3DFixture
{
protected:
    void SetUp() override
    {
        CPlot3DFixture::SetUp();
        m_Module.initializeData();
        m_Window.m_nActiveViewId = 1;
        m_Window.m_nActiveSimulationId = m_nSimulationId;
        WidgetManager()->addWidget(&m_Window, WidgetMainWindow);
    }
    void TearDown() override
    {
        // The manager was given the address of a member, so it has to let go of it before this
        // fixture is destroyed.
        WidgetManager()->removeWidget(&m_Window);
        for (const qint64 id : m_Opened)
            SimulationManager()->removeSimulation(id, 1);
        CPlot3DFixture::TearDown();
    }
    // Compares the whole text exactly and takes the first match; null when no action has that
    // text.
    QAction* action(const QString& text) const
    {
        for (QAction* a : m_Module.getActionList())
            if (a->text() == text)
                return a;
        return nullptr;
    }
    // Gives the simulation two blocks, of 3 x 3 x 3 and 4 x 3 x 3 nodes; the save test counts both
    // again after reopening.
    void addBlocks()
    {
        const QString file = grid("g.x", {IVector3D(3, 3, 3), IVector3D(4, 3, 3)});
        m_pSimulation->updateComputationalData(gridPack(file, {0, 1}), CDataPack(), {}, false);
    }

    CPlot3DModule m_Module;
    CFakeMainWindow m_Window;
    QVector<qint64> m_Opened;
};
} // namespace

TEST_F(CPlot3DModuleTest, MasksNamesAndTypes)
{
    EXPECT_EQ(m_Module.getModuleName(), QString("PLOT3D"));
    // All six mask bits are on: 1 + 2 + 4 + 8 + 16 + 32 = 63. Unchecking Faces takes out bit 8,
    // which leaves 55.
    EXPECT_EQ(m_Module.getMask(m_nSimulationId), 63);
    action("Faces")->setChecked(false);
    EXPECT_EQ(m_Module.getMask(m_nSimulationId), 55);
    EXPECT_EQ(m_Module.getMaskName(16), QString("Blocks"));
    EXPECT_EQ(m_Module.getMaskName(32), QString("Extreme Points"));
    // A name belongs to a single bit: 3 is 1 and 2 together and gets an empty name, as 0 does.
    EXPECT_EQ(m_Module.getMaskName(3), QString());
    EXPECT_EQ(m_Module.getMaskName(0), QString());
    EXPECT_FALSE(m_Module.getMaskIcon(8).isNull());
    EXPECT_EQ(m_Module.getItemTypeName(0), QString("Block"));
    EXPECT_EQ(m_Module.getItemTypeName(5), QString("Unknown"));
    // The order counts as well, with 16 ahead of the lower bits. Faces is still unchecked at this
    // point, and its bit 8 is not in the list.
    EXPECT_EQ(m_Module.getCategoryMaskList(m_nSimulationId), QVector<qint64>({16, 1, 2, 4, 32}));
    QStringList offered;
    for (QAction* a : m_Module.getMaskVisibleActionList(m_nSimulationId))
        offered.append(a->text());
    EXPECT_EQ(offered, QStringList({"Surfaces", "Faces", "Blocks", "Coordinate Surfaces", "ISO Surfaces",
                                    "Extreme Point"}));
    EXPECT_TRUE(m_Module.getMaskVisibleActionList(m_nSimulationId + 1).isEmpty());
    EXPECT_EQ(m_Module.getImportActionList().size(), 1);
    EXPECT_EQ(m_Module.getExportActionList().first()->text(), QString("Plot3D..."));
    EXPECT_FALSE(m_Module.canStartNewSimulation());
    int argc = 0;
    EXPECT_EQ(m_Module.startWithArguments(*qApp, argc, nullptr), 1);
}

TEST_F(CPlot3DModuleTest, ActionsFollowTheSelection)
{
    addBlocks();
    CItem* block = m_pSimulation->getItemList(0).first();
    ISelectable* face = SelectableManager()->getItemSelectableList(1, m_nSimulationId, block->getId(), 8).first();
    // One selection and the expected state of three actions. Surface needs exactly one block or
    // one face, unify needs a block alone, and Modify stays grey for blocks and faces alike.
    // Coordinate Surface is checked apart, since it is enabled even with nothing selected.
    struct SCase
    {
        QVector<ISelectable*> selected;
        bool surface;
        bool unify;
        bool modify;
    };
    const SCase cases[] = {{{}, false, false, false},
                           {{block->getMainSelectable(1)}, true, true, false},
                           {{block->getMainSelectable(1), face}, false, false, false},
                           {{face}, true, false, false}};
    for (const SCase& c : cases) {
        SelectableManager()->selectOnly(1, m_nSimulationId, c.selected);
        // Refreshed by an explicit call, so the check does not depend on the fake window passing
        // on the change of selection.
        m_Module.refreshActions(1, m_nSimulationId);
        EXPECT_EQ(action("Surface")->isEnabled(), c.surface);
        EXPECT_EQ(action("Unify item data")->isEnabled(), c.unify);
        EXPECT_EQ(action("Modify")->isEnabled(), c.modify);
        EXPECT_TRUE(action("Coordinate Surface")->isEnabled());
    }
    // The loop leaves the single face selected, so this is the menu for a face. Separators have an
    // empty text and show up as "" in the list, one of them at the end.
    QMenu menu;
    m_Module.getPopupMenu(menu, m_nSimulationId);
    QStringList entries;
    for (QAction* a : menu.actions())
        entries.append(a->text());
    EXPECT_EQ(entries, QStringList({"Modify", "", "Surface", "Coordinate Surface", "ISO Surface", "Extreme Point", ""}));
}

TEST_F(CPlot3DModuleTest, SavedFilesOpenWithTheirDisplayAndCamera)
{
    addBlocks();
    // The coordinate surface is what the look-up by mask 2 finds once the file is open again.
    m_pSimulation->createCoordinateSurface(1, false);
    const QString file = path("case.tavlo");
    ASSERT_TRUE(m_Module.startSaveSimulation(file, m_nSimulationId));
    EXPECT_EQ(m_pSimulation->getFileName(), file);
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    CByteReader reader(saved.readAll());
    QString identifier;
    double model = 0;
    double display = 0;
    QByteArray modelBytes;
    QByteArray displayBytes;
    QByteArray camera;
    // Starts away from the origin, so that a read which left it untouched could not pass the
    // comparison with (0, 0, 0) below.
    DVector3D centre(9, 9, 9);
    // The fields have no names in the file and must be read in the order they were written; the
    // chain stops at the first read that fails.
    ASSERT_TRUE(reader.read(identifier) && reader.read(model) && reader.read(display) && reader.read(modelBytes) &&
                reader.read(displayBytes) && reader.read(camera) && reader.read(centre));
    EXPECT_EQ(identifier, QString("PLOT3D"));
    EXPECT_EQ(model, 1.0);
    EXPECT_EQ(display, 1.0);
    // No pane and no kept view: the default camera about the origin.
    SCamera standard;
    EXPECT_EQ(camera, standard.saveToByteArray());
    EXPECT_EQ(centre, DVector3D(0, 0, 0));

    const qint64 opened = m_Module.startOpenSimulation(file, -1);
    ASSERT_NE(opened, -1);
    // Noted as soon as the id is known to be valid, so that TearDown removes the simulation even
    // if a later check fails.
    m_Opened.append(opened);
    ISimulation* simulation = SimulationManager()->getSimulation(opened);
    // The bytes kept from the file equal a fresh save of the model and of the display, so nothing
    // was lost or altered by opening.
    EXPECT_EQ(simulation->getSavedDataByteArray(), simulation->saveToByteArray());
    EXPECT_EQ(simulation->getSavedDisplayByteArray(), simulation->saveDispToByteArray(1));
    EXPECT_EQ(simulation->getItemIdList(0).size(), 2);
    EXPECT_EQ(SelectableManager()->getSelectableList(1, opened, 2, false).size(), 1);

    // Another module's file, a file that is not there, and other reopen bytes.
    const int before = SimulationManager()->getSimulationIdList().size();
    // Begins with the same kinds of fields as the file read above, but with another identifier in
    // front.
    CByteWriter pelmo;
    pelmo << QString("Pelmo") << 1.0 << 1.0 << QByteArray() << QByteArray();
    ASSERT_TRUE(pelmo.saveToFile(path("p.tavlo")));
    EXPECT_EQ(m_Module.startOpenSimulation(path("p.tavlo"), -1), -1);
    EXPECT_EQ(TestPrompt().lastCall().title, QString("Open Simulation"));
    EXPECT_EQ(m_Module.startOpenSimulation(path("none.tavlo"), -1), -1);
    EXPECT_EQ(TestPrompt().lastCall().text,
              "Failed to open the selected file\n" + path("none.tavlo") + ": the file does not exist");
    // Neither refused file left a half-opened simulation behind.
    EXPECT_EQ(SimulationManager()->getSimulationIdList().size(), before);
    EXPECT_EQ(m_Module.startLoadSimulation(QByteArray(), 1), -1);
    // The path in these bytes is that of the good file saved above, so a missing file cannot be
    // the reason for the refusal.
    CByteWriter dravo;
    dravo << qint64(0) << file;
    EXPECT_EQ(m_Module.startLoadSimulation(dravo.bytes(), 1), -1);
    // Saving under an id that has no simulation must fail before a file is created, hence the look
    // for the file afterwards.
    EXPECT_FALSE(m_Module.startSaveSimulation(path("x.tavlo"), m_nSimulationId + 100));
    EXPECT_FALSE(QFile::exists(path("x.tavlo")));
}

TEST_F(CPlot3DModuleTest, UnifyingASingleOccurrenceAsksNothing)
{
    addBlocks();
    // Only the first of the two blocks is selected, the selection for which the action is enabled
    // in the cases above.
    SelectableManager()->selectOnly(1, m_nSimulationId, m_pSimulation->getItemList(0).first()->getMainSelectable(1));
    action("Unify item data")->trigger();
    // A question or a message would have been recorded among the scripted prompt's calls.
    EXPECT_TRUE(TestPrompt().calls().isEmpty());
}
