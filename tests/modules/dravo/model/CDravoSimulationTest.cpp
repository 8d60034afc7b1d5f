/*
 * Checks a Dravo simulation as a whole: its starting values, the items it makes, the question it
 * asks on closing, its saved bytes and its identification. The fixture's simulation is usually the
 * one under test, and further simulations receive its bytes or show that state is not shared.
 * Before the fixture sets up, a factory is installed that supplies a process whose state the tests
 * report themselves. Loading is judged by comparing whole byte arrays from before and after, so
 * that a partly applied load cannot go unnoticed.
 */
#include "modules/dravo/CDravoSimulationFixture.h"

#include "common/CFakeMainWindow.h"
#include "core/CByteWriter.h"
#include "framework/CPreferences.h"
#include "framework/CWidgetManager.h"
#include "framework/IProcess.h"
#include "modules/common/SimulationFiles.h"
#include "modules/dravo/model/CBody.h"
#include "modules/dravo/model/CForcing.h"
#include "modules/dravo/model/CFormation.h"
#include "modules/dravo/model/CIntegrator.h"
#include "modules/dravo/model/CVertex.h"

#include <QIcon>
#include <QImage>

#include "common/QtPrinters.h"

#include <gtest/gtest.h>

namespace
{
// A solver process whose state the test sets.
class CStateProcess : public IProcess
{
public:
    // There is no output to read and kill() does nothing, so the state reported through setState()
    // is the only thing the simulation hears from this process.
    QByteArray readAllStandardOutput() override { return QByteArray(); }
    QByteArray readAllStandardError() override { return QByteArray(); }
    void kill() override {}
    void setState(QProcess::ProcessState state) { reportState(1, state); }
};

class CDravoSimulationTest : public CDravoSimulationFixture
{
protected:
    void SetUp() override
    {
        // The factory has to be in place before the fixture's SetUp, where the simulation is made.
        // The member follows the newest process, so it moves on if another simulation asks for
        // one.
        setProcessFactory([this] { return m_pProcess = new CStateProcess; });
        CDravoSimulationFixture::SetUp();
    }
    void TearDown() override
    {
        // The fixture is taken down while the factory still works. The factory is cleared
        // afterwards because its lambda holds this test object, which does not outlive the test.
        CDravoSimulationFixture::TearDown();
        setProcessFactory(nullptr);
    }

    // Null until the factory has been called. This class only borrows the process and never
    // deletes it.
    CStateProcess* m_pProcess = nullptr;
};

QImage iconImage(const QIcon& icon)
{
    // QIcon offers no comparison, so two icons are compared by the pixels of a 32 x 32 rendering.
    return icon.pixmap(32, 32).toImage();
}
}

TEST_F(CDravoSimulationTest, NewSimulation)
{
    // The preference is put back right after construction and the path is still expected below, so
    // it has to be read while the simulation is being made. Putting it back also keeps it from
    // reaching other tests.
    Preferences()->setParameter("Dravo.DefaultDravoExec", "/opt/dravo/bin/dravo", "");
    CDravoSimulation fresh;
    Preferences()->setParameter("Dravo.DefaultDravoExec", "", "");
    EXPECT_EQ(fresh.getName(), "DRAVO");
    EXPECT_EQ(fresh.getModuleType(), 0);
    EXPECT_EQ(fresh.getSolverPath(), "/opt/dravo/bin/dravo");
    EXPECT_EQ(fresh.getOpenSimulation(), OpenSimulationEdit);
    EXPECT_EQ(fresh.getLoadSimulationLevel(), DravoLoadSimulationInteractive);
    // Types 0 to 8 have a counter that starts at 0. Type 9 lies outside and answers -1, which sets
    // it apart from a type without items.
    for (qint64 type = 0; type < 9; ++type)
        EXPECT_EQ(fresh.getItemCounter(type), 0);
    EXPECT_EQ(fresh.getItemCounter(9), -1);
    EXPECT_EQ(fresh.getDragDirection(), DVector3D(1, 0, 0));
    EXPECT_EQ(fresh.getSideDirection(), DVector3D(0, 1, 0));
    EXPECT_EQ(fresh.getLiftDirection(), DVector3D(0, 0, 1));
    CSolver defaults;
    defaults.initializeData();
    EXPECT_EQ(fresh.getSolver().saveToByteArray(), defaults.saveToByteArray());

    const QImage edit = iconImage(QIcon(":/Icons/edit.png"));
    const QImage analyze = iconImage(QIcon(":/Icons/analyze.png"));
    // Two null images compare equal, so without these checks the icon comparisons could pass with
    // the resources missing.
    ASSERT_FALSE(edit.isNull());
    ASSERT_FALSE(analyze.isNull());
    EXPECT_EQ(iconImage(fresh.getTabIcon()), edit);
    fresh.setOpenSimulation(OpenSimulationAnalyze);
    EXPECT_EQ(iconImage(fresh.getTabIcon()), analyze);
}

TEST_F(CDravoSimulationTest, IdReachesTheSolverSettings)
{
    EXPECT_EQ(m_pSimulation->getSolver().getSimulationId(), m_nSimulationId);
    m_pSimulation->setId(77);
    EXPECT_EQ(m_pSimulation->getSolver().getParameterInt("#SimulationId", -1), 77);
    // Put back because the fixture still knows the simulation by m_nSimulationId.
    m_pSimulation->setId(m_nSimulationId);
}

TEST_F(CDravoSimulationTest, ItemsOfEachKind)
{
    struct SCase
    {
        ItemType_e type;
        qint64 mask;
        bool made;
    };
    // ItemTypeCollar is the one type here that createItem does not make. Its result is -1 and the
    // loop moves on, so its mask of 0 is never compared.
    const SCase cases[] = {{ItemTypeZone, 128, true},       {ItemTypeBody, 256, true},
                           {ItemTypeCollar, 0, false},      {ItemTypePhantom, 32, true},
                           {ItemTypeFormation, 512, true},  {ItemTypeForcing, 1024, true},
                           {ItemTypeLog, 262144, true},     {ItemTypeIntegrator, 2048, true},
                           {ItemTypeVertex, 4096, true}};
    for (const SCase& c : cases)
    {
        // The -1 in fifth place leaves the choice of the id to the simulation, and the item is
        // then found through the returned id.
        const qint64 id = m_pSimulation->createItem(c.type, 3, false, -1, -1, 0);
        EXPECT_EQ(id != -1, c.made) << c.type;
        if (id == -1)
            continue;
        const CItem* item = m_pSimulation->getItem(id, -1);
        EXPECT_EQ(item->getItemType(), c.type);
        EXPECT_EQ(item->getItemKind(), 3);
        EXPECT_EQ(item->getMask(), c.mask);
        EXPECT_EQ(item->getSimulationId(), m_nSimulationId);
        EXPECT_EQ(item->getName(0), "NONAME");
    }
    // value(0) gives a null pointer for an empty list and the cast passes it on, so a missing body
    // ends the test at the assertion.
    const auto* body = dynamic_cast<const CBody*>(m_pSimulation->getItemList(ItemTypeBody).value(0));
    ASSERT_TRUE(body);
    EXPECT_TRUE(body->getIsContainer());
    EXPECT_EQ(body->getDescription(), "0 Item(s)");
}

// An empty text means closing without a question. Unsaved data and a running solver are told apart
// in the wording: the test goes through neither, the run alone, both together, and the data alone.
TEST_F(CDravoSimulationTest, ClosingQuestion)
{
    m_pSimulation->setName("Case");
    // Takes the present state, the name included, as the saved one, so that a question about
    // unsaved data can only come from a change made after this.
    SimulationFiles::takeAsSaved(*m_pSimulation, 1);
    EXPECT_EQ(m_pSimulation->startClosingSimulation(), "");
    ASSERT_TRUE(m_pProcess);
    m_pProcess->setState(QProcess::Running);
    EXPECT_EQ(m_pSimulation->startClosingSimulation(), "Closing simulation 'Case' (never saved) will terminate its run. Continue?");

    add(ItemTypeVertex, 1, "P");
    EXPECT_EQ(m_pSimulation->startClosingSimulation(),
              "Simulation 'Case' (never saved) data is not saved. Closing the simulation will also terminate its run. Continue?");
    m_pProcess->setState(QProcess::NotRunning);
    EXPECT_EQ(m_pSimulation->startClosingSimulation(), "Simulation 'Case' (never saved) data is not saved. Continue?");

    // A changed solver setting is a change too, and so is a display the file does not hold, shown
    // in the view a save writes: the window's active view.
    SimulationFiles::takeAsSaved(*m_pSimulation, 1);
    m_pSimulation->getSolver().setFlowMach(2);
    EXPECT_EQ(m_pSimulation->startClosingSimulation(), "Simulation 'Case' (never saved) data is not saved. Continue?");
    SimulationFiles::takeAsSaved(*m_pSimulation, 1);
    ASSERT_EQ(m_pSimulation->startClosingSimulation(), "");
    m_pSimulation->createExtremePoint(1, false);
    {
        // The window lives on the stack, so it is registered and removed within this block. Left
        // registered, it would leave the widget manager with a pointer to a dead object.
        CFakeMainWindow window;
        // The same view the extreme point was created in, so the check looks at the display that
        // has changed.
        window.m_nActiveViewId = 1;
        WidgetManager()->addWidget(&window, WidgetMainWindow);
        EXPECT_EQ(m_pSimulation->startClosingSimulation(),
                  "Simulation 'Case' (never saved) data is not saved. Continue?");
        WidgetManager()->removeWidget(&window);
    }
    // Without a window a save writes the display kept at the last open: nothing it writes changed.
    EXPECT_EQ(m_pSimulation->startClosingSimulation(), "");

    // An analysed run closes without asking, running or not.
    m_pSimulation->setOpenSimulation(OpenSimulationAnalyze);
    m_pProcess->setState(QProcess::Running);
    EXPECT_EQ(m_pSimulation->startClosingSimulation(), "");
    m_pProcess->setState(QProcess::NotRunning);
}

TEST_F(CDravoSimulationTest, ModelBytesRoundTrip)
{
    // The ids 4 and 7 leave gaps on purpose of the check below: loading has to keep them, where
    // renumbering would give 1 and 2.
    auto* vertex = add<CVertex>(ItemTypeVertex, 4, "P");
    vertex->setXYZ(DVector3D(1, 2, 3));
    add<CBody>(ItemTypeBody, 7, "B");
    m_pSimulation->getSolver().setFlowMach(1.5);
    m_pSimulation->setOSGroup("cfd");
    const QByteArray bytes = m_pSimulation->saveToByteArray();

    auto* copy = new CDravoSimulation;
    // The simulation is handed to the manager and gets an id of its own. The test never deletes it
    // and takes it out by that id at the end.
    const qint64 copyId = SimulationManager()->addSimulation(copy, 1);
    ASSERT_TRUE(copy->loadFromByteArray(bytes, 1.0));
    // Saved again, only the simulation ids inside the bytes differ.
    EXPECT_EQ(copy->saveToByteArray().size(), bytes.size());
    EXPECT_EQ(copy->getOSGroup(), "cfd");
    EXPECT_EQ(copy->getParameterString("OSGroup", ""), "cfd");
    EXPECT_EQ(copy->getSolver().getParameterDouble("Flow.Mach", 0), 1.5);
    // The bytes carry the id of the simulation they came from, so loading has to leave the solver
    // with the id of the copy.
    EXPECT_EQ(copy->getSolver().getSimulationId(), copyId);
    ASSERT_TRUE(dynamic_cast<CVertex*>(copy->getItem(4, -1)));
    EXPECT_EQ(static_cast<CVertex*>(copy->getItem(4, -1))->getXYZ(), DVector3D(1, 2, 3));
    EXPECT_TRUE(dynamic_cast<CBody*>(copy->getItem(7, -1)));
    SimulationManager()->removeSimulation(copyId, 1);
}

TEST_F(CDravoSimulationTest, DamagedBytesChangeNothing)
{
    add(ItemTypeVertex, 4, "P");
    m_pSimulation->getSolver().setFlowMach(1.5);
    const QByteArray bytes = m_pSimulation->saveToByteArray();

    auto* copy = new CDravoSimulation;
    const qint64 copyId = SimulationManager()->addSimulation(copy, 1);
    // The state of the still empty copy. Each failed load below has to leave exactly this behind.
    const QByteArray before = copy->saveToByteArray();
    // Truncated anywhere, or with solver bytes that are no settings.
    for (int length : {0, 3, 20, bytes.size() / 2, bytes.size() - 1})
    {
        // One copy takes all the lengths in turn, from no bytes to one byte short. Anything a
        // failed load left behind would still be there in the following comparisons too.
        EXPECT_FALSE(copy->loadFromByteArray(bytes.left(length), 1.0)) << length;
        EXPECT_EQ(copy->saveToByteArray(), before) << length;
    }
    CByteWriter writer;
    // The first half is a valid simulation with a vertex and only the solver half is bad. The
    // vertex must not stay in the copy when the solver bytes are refused.
    writer << m_pSimulation->ISimulation::saveToByteArray() << QByteArray("not a data pack");
    EXPECT_FALSE(copy->loadFromByteArray(writer.bytes(), 1.0));
    EXPECT_EQ(copy->saveToByteArray(), before);
    SimulationManager()->removeSimulation(copyId, 1);
}

TEST_F(CDravoSimulationTest, ImportKeepsTheSolverSettings)
{
    CDravoSimulation source;
    source.createItem(ItemTypeVertex, 0, false, -1, 1, 0);
    source.getSolver().setFlowMach(3);
    const QByteArray bytes = source.saveToByteArray();

    add(ItemTypeVertex, 1, "Own");
    // The source has Mach 3, so these bytes would differ afterwards if its solver settings came
    // along with the items.
    const QByteArray settings = m_pSimulation->getSolver().saveToByteArray();
    // The flag and the offset have to be set before loading. Both simulations hold a vertex with
    // id 1, and with an offset of 1 the imported one arrives as 1 + 1 = 2 beside the own one.
    m_pSimulation->setIsImporting(true);
    m_pSimulation->setImportIdOffset(1);
    ASSERT_TRUE(m_pSimulation->loadFromByteArray(bytes, 1.0));
    m_pSimulation->setIsImporting(false);
    EXPECT_EQ(m_pSimulation->getSolver().saveToByteArray(), settings);
    EXPECT_EQ(m_pSimulation->getItemIdList(ItemTypeVertex), (QVector<qint64>{1, 2}));
}

TEST_F(CDravoSimulationTest, AnalysedRunHasNoModelBytes)
{
    add(ItemTypeVertex, 1, "P");
    const QByteArray bytes = m_pSimulation->saveToByteArray();
    CDravoSimulation run;
    run.setOpenSimulation(OpenSimulationAnalyze);
    EXPECT_TRUE(run.saveToByteArray().isEmpty());
    // In an analysed run loading reports success without taking anything over, for good bytes and
    // garbage alike, so the item count stays at 0.
    EXPECT_TRUE(run.loadFromByteArray(bytes, 1.0));
    EXPECT_TRUE(run.loadFromByteArray("garbage", 1.0));
    EXPECT_EQ(run.getItemCount(), 0);
}

TEST_F(CDravoSimulationTest, Identification)
{
    CDravoSimulation a;
    a.setFileName("/cases/wing.tavlo");
    a.setParameter("Directory", "/cases", "");
    const QByteArray id = a.saveIdentification();
    EXPECT_TRUE(a.isMatchIdentification(id));

    struct SCase
    {
        QString fileName;
        QString directory;
        OpenSimulation_e mode;
        bool match;
    };
    // The first row agrees with the identification in file name, directory and mode. Each of the
    // others changes just one of the three, and that alone has to prevent a match.
    const SCase cases[] = {{"/cases/wing.tavlo", "/cases", OpenSimulationEdit, true},
                           {"/cases/tail.tavlo", "/cases", OpenSimulationEdit, false},
                           {"/cases/wing.tavlo", "/other", OpenSimulationEdit, false},
                           {"/cases/wing.tavlo", "/cases", OpenSimulationAnalyze, false}};
    for (const SCase& c : cases)
    {
        CDravoSimulation b;
        b.setFileName(c.fileName);
        b.setParameter("Directory", c.directory, "");
        b.setOpenSimulation(c.mode);
        EXPECT_EQ(b.isMatchIdentification(id), c.match) << c.fileName.toStdString() << c.directory.toStdString();
    }
    // An empty or cut identification must be refused, even by the simulation it was taken from.
    EXPECT_FALSE(a.isMatchIdentification(QByteArray()));
    EXPECT_FALSE(a.isMatchIdentification(id.left(10)));
}

TEST_F(CDravoSimulationTest, AdvancedOptionStatesAreKeptPerSimulationWithoutAnUndoStep)
{
    CDravoSimulation other;
    // Taken before the first change, so that the comparison further down covers both the setting
    // and the reading of a button.
    const qint64 undo = m_pSimulation->getUndoCount();
    EXPECT_FALSE(m_pSimulation->getAdvanceButton(1));
    m_pSimulation->setAdvanceButton(1, true);
    EXPECT_TRUE(m_pSimulation->getAdvanceButton(1));
    EXPECT_TRUE(m_pSimulation->getParameterBool("AdvanceButton.1", false));
    // The state is kept among the simulation's own parameters, so the solver settings must not
    // hold the key.
    EXPECT_FALSE(m_pSimulation->getSolver().getParameterBool("AdvanceButton.1", false));
    EXPECT_FALSE(m_pSimulation->getAdvanceButton(3));
    EXPECT_FALSE(other.getAdvanceButton(1));
    EXPECT_EQ(m_pSimulation->getUndoCount(), undo);
    // Switching off has to remove the key. Asking with true as the fallback tells the two cases
    // apart: a stored false would answer false, a missing key answers true.
    m_pSimulation->setAdvanceButton(1, false);
    // A value equal to its default is not stored.
    EXPECT_TRUE(m_pSimulation->getParameterBool("AdvanceButton.1", true));
}
