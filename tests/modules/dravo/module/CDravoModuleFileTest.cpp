/*
 * Saves Dravo simulations into a temporary folder, opens, imports or restores them again, and
 * compares bytes, ids, cameras and prompts. The tests drive CDravoModule on the fixture's
 * m_pSimulation and read the outcome from the shared simulation manager and the scripted prompt. A
 * test that needs a visible camera creates a CPaneWindow, which is the registered main window for
 * as long as it lives. Some tests build files by hand with CByteWriter, so they repeat the field
 * order: module name, two versions, model, display, camera, rotation centre.
 */
#include "modules/dravo/CDravoSimulationFixture.h"

#include "common/CFakeMainWindow.h"
#include "framework/CWidgetManager.h"
#include "common/CScriptedPrompt.h"
#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "modules/dravo/module/CDravoModule.h"
#include "modules/dravo/model/CVertex.h"
#include "modules/dravo/model/CZone.h"
#include "view/COglViewer.h"
#include "view/COpenGLDrawer.h"
#include "view/SCamera.h"

#include <QFile>
#include <QTemporaryDir>

#include "common/QtPrinters.h"

#include <gtest/gtest.h>

namespace
{
// GoogleTest builds a new fixture object for each test, so files and the module's state do not
// carry over from one test to the next.
class CDravoModuleFileTest : public CDravoSimulationFixture
{
protected:
    void SetUp() override
    {
        // The base must come first because the tests rely on the simulation it sets up. Clearing
        // the prompt last means that calls recorded earlier do not count towards the exact call
        // numbers checked below.
        CDravoSimulationFixture::SetUp();
        ASSERT_TRUE(m_Folder.isValid());
        TestPrompt().clear();
    }
    // Builds the name only and creates nothing on disk, so a name such as "missing/case.tavlo"
    // points into a directory that does not exist.
    QString path(const QString& name) const { return m_Folder.filePath(name); }
    // Gives an empty array both for an empty file and for one that cannot be opened. A test that
    // must tell these apart asks QFile::exists instead.
    static QByteArray readAll(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Replaces whatever the file held, so one name can serve several cases. The assertion needs a
    // void function, and on failure it leaves only this helper: the calling test runs on.
    static void writeAll(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    // The fixture's own simulation may be among those counted, so tests compare the count before
    // and after a call and never expect a fixed number.
    qint64 simulationCount() const { return SimulationManager()->getSimulationIdList().size(); }

    CDravoModule m_Module;
    // QTemporaryDir deletes the folder and its contents when the fixture is destroyed.
    QTemporaryDir m_Folder;
};

// A main window whose active view 1 shows one 3-D pane.
class CPaneWindow : public CFakeMainWindow
{
public:
    CPaneWindow() : m_Pane(1, 42, 3, true)
    {
        // The active view and the pane have the same id, 1. Opening into the active view and
        // opening into view 1 therefore address the same pane.
        m_nActiveViewId = 1;
        m_Pane.getOpenGLDrawer()->resize(200, 100);
        WidgetManager()->addWidget(this, WidgetMainWindow);
    }
    // Runs before m_Pane is destroyed, so the manager no longer knows the window when its pane
    // goes away. Tests that create no CPaneWindow then see no main window.
    ~CPaneWindow() override { WidgetManager()->removeWidget(this); }
    // Any id other than 1 gets null, which is how a test asks for a view without a pane. The cast
    // is needed because the member is const inside a const method.
    QWidget* getViewPane(qint64 viewId) const override
    {
        return viewId == m_Pane.getId() ? const_cast<COglViewer*>(&m_Pane) : nullptr;
    }
    // Gives the pane a camera about a centre.
    void look(const QPointF& centre, const DVector3D& rotationCentre)
    {
        SCamera camera;
        camera.m_center = centre;
        // 8 by 4 units on a 200 by 100 viewport is 25 pixels per unit both ways. The viewport also
        // matches the drawer size set in the constructor.
        camera.m_size = QSizeF(8, 4);
        camera.m_viewport = QRect(0, 0, 200, 100);
        m_Pane.setCamera(camera, -1);
        // The rotation centre is held by the drawer, not by SCamera, so it has to be set
        // separately from the camera.
        m_Pane.getOpenGLDrawer()->setRotationCenter(rotationCentre);
    }

    COglViewer m_Pane;
};

} // namespace

// Saves with one camera, moves the pane elsewhere, then opens the file twice. The two cameras
// differ, so the pane's centre shows whether the file's camera was applied: (4, 5) if it was, (-7,
// 0) if not.
TEST_F(CDravoModuleFileTest, TheActivePaneGivesTheCameraAndGetsItBack)
{
    add<CVertex>(ItemTypeVertex, 3, "P");
    CPaneWindow window;
    window.look(QPointF(4, 5), DVector3D(1, 2, 3));
    // The pane's camera and rotation centre.
    const QByteArray paneBytes = window.m_Pane.saveToByteArray();
    ASSERT_TRUE(m_Module.startSaveSimulation(path("case.tavlo"), m_nSimulationId));
    CByteReader reader(readAll(path("case.tavlo")));
    QString module;
    double versions[2];
    QByteArray model, display, camera;
    DVector3D centre;
    // The && chain reads from left to right and stops at the first failure, so the reads happen in
    // the file's field order.
    ASSERT_TRUE(reader.read(module) && reader.read(versions[0]) && reader.read(versions[1]) && reader.read(model) &&
                reader.read(display) && reader.read(camera) && reader.read(centre));
    // Camera and centre are separate fields in the file. Written one after the other they must
    // give exactly the bytes the pane itself saves.
    CByteWriter fields;
    fields << camera << centre;
    EXPECT_EQ(fields.bytes(), paneBytes);
    EXPECT_EQ(centre, DVector3D(1, 2, 3));

    // Opened into an explicit view, the pane keeps its camera; into the active view it gets the file's.
    window.look(QPointF(-7, 0), DVector3D(0, 0, 0));
    // View 1 is also the active view here, so the explicit argument alone makes the difference
    // from the later open with -1.
    const qint64 kept = m_Module.startOpenSimulation(path("case.tavlo"), 1);
    ASSERT_NE(kept, -1);
    EXPECT_EQ(window.m_Pane.getCamera().m_center, QPointF(-7, 0));
    SimulationManager()->removeSimulation(kept, 1);
    const qint64 id = m_Module.startOpenSimulation(path("case.tavlo"), -1);
    ASSERT_NE(id, -1);
    EXPECT_EQ(window.m_Pane.getCamera().m_center, QPointF(4, 5));
    EXPECT_EQ(window.m_Pane.getOpenGLDrawer()->getRotationCenter(), DVector3D(1, 2, 3));
    // Besides moving the pane, opening keeps the file's camera and centre in the simulation, in
    // the same byte form that the pane saves.
    EXPECT_EQ(SimulationManager()->getSimulation(id)->getSavedViewByteArray(), paneBytes);
    SimulationManager()->removeSimulation(id, 1);
}

// Takes away one condition for a backup at a time and expects no file, then meets them all and
// checks the bytes, the restore and the refusals.
TEST_F(CDravoModuleFileTest, AnAnalysedRunBacksUpItsDisplayBesideTheRun)
{
    add<CVertex>(ItemTypeVertex, 3, "P");
    m_pSimulation->setOpenSimulation(OpenSimulationAnalyze);
    // The backup path is the Directory parameter followed by analyze.disp, so it follows the
    // parameter when that is emptied further down.
    m_pSimulation->setParameter("Directory", m_Folder.path(), QString());
    const QString backup = path("analyze.disp");
    EXPECT_EQ(m_pSimulation->getDisplayBackupPath(), backup);

    // Without the view's pane nothing is written, and there is nothing to restore.
    m_pSimulation->backupDisplayToFile(1);
    EXPECT_FALSE(QFile::exists(backup));
    EXPECT_FALSE(m_pSimulation->restoreDisplayFromFile(1));

    CPaneWindow window;
    window.look(QPointF(4, 5), DVector3D(1, 2, 3));
    // The pane is there now, so the batch level alone must hold the backup back.
    m_pSimulation->setLoadSimulationLevel(DravoLoadSimulationBatch);
    m_pSimulation->backupDisplayToFile(1);
    EXPECT_FALSE(QFile::exists(backup));
    m_pSimulation->setLoadSimulationLevel(DravoLoadSimulationInteractive);
    // The level is interactive again, but getViewPane gives null for view 2, so there is still no
    // camera to write.
    m_pSimulation->backupDisplayToFile(2);
    EXPECT_FALSE(QFile::exists(backup));
    m_pSimulation->backupDisplayToFile(1);
    const QByteArray bytes = readAll(backup);
    // The file begins with the double 1.0, whose big-endian bytes are 3f f0 and six zeros. The
    // display and pane fields start after these 8 bytes.
    EXPECT_EQ(bytes.left(8).toHex(), QByteArray("3ff0000000000000"));
    CByteReader reader(bytes.mid(8));
    QByteArray display, pane;
    ASSERT_TRUE(reader.read(display) && reader.read(pane));
    EXPECT_TRUE(reader.atEnd());
    EXPECT_EQ(display, m_pSimulation->saveDispToByteArray(1));
    EXPECT_EQ(pane, window.m_Pane.saveToByteArray());

    // The restore gives the pane its camera back.
    window.look(QPointF(-7, 0), DVector3D(0, 0, 0));
    // The pane was just moved to (-7, 0), so a centre of (4, 5) can only have come from the backup
    // file.
    EXPECT_TRUE(m_pSimulation->restoreDisplayFromFile(1));
    EXPECT_EQ(window.m_Pane.getCamera().m_center, QPointF(4, 5));
    EXPECT_EQ(window.m_Pane.getOpenGLDrawer()->getRotationCenter(), DVector3D(1, 2, 3));

    // A run without a directory backs up nothing: no file at the root of the file system.
    m_pSimulation->setParameter("Directory", QString(), QString());
    // An empty directory must give an empty path. Simply appending the file name would give
    // "/analyze.disp".
    EXPECT_TRUE(m_pSimulation->getDisplayBackupPath().isEmpty());
    m_pSimulation->backupDisplayToFile(1);
    EXPECT_FALSE(m_pSimulation->restoreDisplayFromFile(1));
    m_pSimulation->setParameter("Directory", m_Folder.path(), QString());

    // A damaged backup is refused; an edited case has nothing to restore and succeeds.
    writeAll(backup, bytes.left(6));
    // Six bytes are fewer than the eight of the leading number, so the backup ends inside its
    // first field.
    EXPECT_FALSE(m_pSimulation->restoreDisplayFromFile(1));
    m_pSimulation->setOpenSimulation(OpenSimulationEdit);
    m_pSimulation->backupDisplayToFile(1);
    // The six bytes are still there, so the edited case wrote nothing. The restore that follows
    // succeeds although this same file was refused a moment ago, so its contents do not matter for
    // an edited case.
    EXPECT_EQ(readAll(backup), bytes.left(6));
    EXPECT_TRUE(m_pSimulation->restoreDisplayFromFile(1));
}

TEST_F(CDravoModuleFileTest, ABackupThatCannotBeWrittenTellsOnce)
{
    add<CVertex>(ItemTypeVertex, 3, "P");
    m_pSimulation->setOpenSimulation(OpenSimulationAnalyze);
    // The run's directory is a file: no backup can be written beside it.
    writeAll(path("run"), "a file");
    m_pSimulation->setParameter("Directory", path("run"), QString());
    const QString backup = path("run") + "/analyze.disp";
    CPaneWindow window;
    window.look(QPointF(4, 5), DVector3D(1, 2, 3));
    TestPrompt().clear();
    // Both calls fail, since a path below a plain file cannot be opened. Only one prompt may
    // result, so repeated backups do not repeat the message.
    m_pSimulation->backupDisplayToFile(1);
    m_pSimulation->backupDisplayToFile(1);
    // The file standing in the directory's place must come through unchanged.
    EXPECT_EQ(readAll(path("run")), QByteArray("a file"));
    ASSERT_EQ(TestPrompt().calls().size(), 1);
    EXPECT_EQ(TestPrompt().lastCall().title, "Display Backup");
    EXPECT_EQ(TestPrompt().lastCall().text,
              QString("The display could not be saved to %1. The previous backup is kept.").arg(backup));
}

TEST_F(CDravoModuleFileTest, ADamagedLegendFontIsRefusedWithoutStoppingTheProgram)
{
    // A saved file whose zone face legend's title font claims 0x7fffffff family names: the
    // zone's record is refused as a whole, and with it the file; nothing stays registered.
    const QString damaged =
        QStringLiteral(TAVLO_TEST_DATA_DIR "/faults/display/legend-font-family-count-7fffffff.tavlo");
    // Taken before the open, so a simulation that was registered during loading and not removed
    // after the refusal would show as a higher count.
    const qint64 before = simulationCount();
    TestPrompt().clear();
    EXPECT_EQ(m_Module.startOpenSimulation(damaged, -1), -1);
    EXPECT_EQ(simulationCount(), before);
    // Before the display bytes are read, the zone's grid file (not on this computer) was asked about.
    for (const SPromptCall& call : TestPrompt().calls().mid(0, TestPrompt().calls().size() - 1))
        EXPECT_EQ(call.kind.toStdString() + " " + call.title.toStdString(), "dialog Grid Not Found");
    EXPECT_EQ(TestPrompt().lastCall().kind, "message");
    EXPECT_EQ(TestPrompt().lastCall().title, "Open Simulation");
    EXPECT_EQ(TestPrompt().lastCall().text,
              "The selected file is not a valid Dravo simulation\n" + damaged + ": its display data do not load");
}

TEST_F(CDravoModuleFileTest, SavedFileLayout)
{
    add<CVertex>(ItemTypeVertex, 3, "P")->setXYZ(DVector3D(1, 2, 3));
    ASSERT_TRUE(m_Module.startSaveSimulation(path("case.tavlo"), m_nSimulationId));
    const QByteArray bytes = readAll(path("case.tavlo"));

    // "Dravo": a 32-bit byte count of 10, then UTF-16 big-endian; then 1.0 and 1.0.
    EXPECT_EQ(bytes.left(14).toHex(), QByteArray("0000000a0044007200610076006f"));
    EXPECT_EQ(bytes.mid(14, 16).toHex(), QByteArray("3ff00000000000003ff0000000000000"));
    // The header takes 4 + 10 bytes for the name and 2 * 8 for the versions, so the model field
    // starts at byte 30.
    CByteReader reader(bytes.mid(30));
    QByteArray model, display, camera;
    // Starts away from the origin, so the expected (0, 0, 0) proves that the centre was read and
    // not merely left at its initial value.
    DVector3D centre(9, 9, 9);
    ASSERT_TRUE(reader.read(model) && reader.read(display) && reader.read(camera) && reader.read(centre));
    EXPECT_TRUE(reader.atEnd());
    EXPECT_EQ(model, m_pSimulation->saveToByteArray());
    // Without a window or a kept view state: the default camera about the origin.
    EXPECT_EQ(camera, SCamera().saveToByteArray());
    EXPECT_EQ(centre, DVector3D(0, 0, 0));
    // A successful save also updates the simulation: it takes the new file name and keeps the
    // model and display bytes that were written.
    EXPECT_EQ(m_pSimulation->getFileName(), path("case.tavlo"));
    EXPECT_EQ(m_pSimulation->getSavedDataByteArray(), model);
    EXPECT_EQ(m_pSimulation->getSavedDisplayByteArray(), display);

    // Without a window the active view is -1: the display kept at the last open is written.
    EXPECT_TRUE(display.isEmpty());
    // Display bytes of a view without post-processing objects: the one vertex's pair, then four 0 counts.
    CByteReader disp(m_pSimulation->saveDispToByteArray(1));
    // -1 cannot be a real count, so the 1 expected below must come from the bytes.
    qint64 count = -1;
    QByteArray identification, vertexDisplay;
    ASSERT_TRUE(disp.read(count) && disp.read(identification) && disp.read(vertexDisplay));
    EXPECT_EQ(count, 1);
    EXPECT_EQ(identification, m_pSimulation->getItem(3, -1)->saveIdentification());
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(disp.read(count));
        EXPECT_EQ(count, 0);
    }
    EXPECT_TRUE(disp.atEnd());
}

TEST_F(CDravoModuleFileTest, SaveAndOpenAgain)
{
    add<CVertex>(ItemTypeVertex, 3, "P")->setXYZ(DVector3D(1, 2, 3));
    SCamera kept;
    kept.m_center = QPointF(4, 5);
    kept.m_size = QSizeF(8, 4);
    // A saved view state is the camera as a byte array followed by the rotation centre. There is
    // no window in this test, so the save takes both from here.
    CByteWriter view;
    view << kept.saveToByteArray() << DVector3D(4, 5, 6);
    m_pSimulation->setSavedViewByteArray(view.bytes());
    ASSERT_TRUE(m_Module.startSaveSimulation(path("case.tavlo"), m_nSimulationId));

    // The file is opened once into the active view and once into view 1. The results must be the
    // same, since neither has a pane.
    for (qint64 viewId : {qint64(-1), qint64(1)}) {
        const qint64 id = m_Module.startOpenSimulation(path("case.tavlo"), viewId);
        ASSERT_NE(id, -1);
        auto* opened = dynamic_cast<CDravoSimulation*>(SimulationManager()->getSimulation(id));
        ASSERT_TRUE(opened);
        auto* vertex = dynamic_cast<CVertex*>(opened->getItem(3, -1));
        ASSERT_TRUE(vertex);
        EXPECT_EQ(vertex->getXYZ(), DVector3D(1, 2, 3));
        EXPECT_EQ(opened->getFileName(), path("case.tavlo"));
        EXPECT_FALSE(opened->getIsAutoSave());
        EXPECT_EQ(opened->getLoadSimulationLevel(), DravoLoadSimulationInteractive);
        // The camera and centre are kept as the saved view state, into any view.
        EXPECT_EQ(opened->getSavedViewByteArray(), view.bytes());
        // The kept bytes equal a fresh serialisation, so a simulation that was just opened does
        // not differ from its saved state.
        EXPECT_EQ(opened->getSavedDataByteArray(), opened->saveToByteArray());
        SimulationManager()->removeSimulation(id, viewId);
    }
}

// Each case changes one thing about a valid file and must give its own reason, exactly one prompt
// and an unchanged simulation count.
TEST_F(CDravoModuleFileTest, FilesThatAreRefusedLeaveNothingRegistered)
{
    ASSERT_TRUE(m_Module.startSaveSimulation(path("case.tavlo"), m_nSimulationId));
    const QByteArray good = readAll(path("case.tavlo"));
    CByteWriter other;
    // All fields are present and well formed, so the module name is the only ground for refusing
    // it.
    other << QString("Pelmo") << 1.0 << 1.0 << QByteArray() << QByteArray() << QByteArray() << DVector3D(0, 0, 0);
    // A file cut after the display version.
    const QByteArray cut = good.left(30);
    // The eight bytes "no model" are a properly counted field, so the file reads to its end and
    // fails only when the model is loaded.
    CByteWriter badModel;
    badModel << QString("Dravo") << 1.0 << 1.0 << QByteArray("no model") << QByteArray() << QByteArray()
             << DVector3D(0, 0, 0);
    // A saved file is read whole or refused: a cut anywhere, or bytes after its last field, refuse it.
    const QByteArray trailing = good + QByteArray(4, '\0');
    struct SCase
    {
        QByteArray bytes;
        QString reason;
    };
    // The cuts are counted from the end, where the rotation centre takes three doubles, 24 bytes.
    // Cutting 13 leaves 11 of them; cutting 30 removes the centre and 6 bytes of the camera. The
    // cut at 30 bytes from the start keeps just the name and versions, so the model is the first
    // field missing.
    const SCase cases[] = {{other.bytes(), "it holds a simulation of another module (\"Pelmo\")"},
                           {cut, "it is cut short: it ends inside its simulation data"},
                           {QByteArray(), "it does not begin with the name of a module: it is no simulation file"},
                           {good.left(good.size() - 13), "it is cut short: it ends inside its rotation centre"},
                           {good.left(good.size() - 30), "it is cut short: it ends inside its camera"},
                           {trailing, "4 bytes follow its last field"},
                           // Model bytes that do not load are a damaged file too: said, not silent.
                           {badModel.bytes(), "its simulation data do not load"}};
    const qint64 before = simulationCount();
    for (const SCase& c : cases) {
        // Adds the reason to any failure message, which tells the cases apart inside the loop.
        SCOPED_TRACE(c.reason.toStdString());
        writeAll(path("bad.tavlo"), c.bytes);
        TestPrompt().clear();
        EXPECT_EQ(m_Module.startOpenSimulation(path("bad.tavlo"), -1), -1);
        EXPECT_EQ(simulationCount(), before);
        ASSERT_EQ(TestPrompt().calls().size(), 1);
        EXPECT_EQ(TestPrompt().lastCall().title, "Open Simulation");
        EXPECT_EQ(TestPrompt().lastCall().text,
                  "The selected file is not a valid Dravo simulation\n" + path("bad.tavlo") + ": " + c.reason);
    }
    TestPrompt().clear();
    // A file that is not there gets a different first line from one that is there but invalid.
    EXPECT_EQ(m_Module.startOpenSimulation(path("missing.tavlo"), -1), -1);
    EXPECT_EQ(TestPrompt().lastCall().text,
              "Failed to open the selected file\n" + path("missing.tavlo") + ": the file does not exist");
}

TEST_F(CDravoModuleFileTest, AnAnalysedRunIsNotSaved)
{
    writeAll(path("run.tavlo"), "keep");
    m_pSimulation->setOpenSimulation(OpenSimulationAnalyze);
    // The enable queries and the save itself must agree: the save refuses on its own and does not
    // depend on the caller having asked first.
    EXPECT_FALSE(m_Module.enableSaveSimulation(m_nSimulationId));
    EXPECT_FALSE(m_Module.enableSaveAsSimulation(m_nSimulationId));
    EXPECT_FALSE(m_Module.startSaveSimulation(path("run.tavlo"), m_nSimulationId));
    EXPECT_EQ(readAll(path("run.tavlo")), QByteArray("keep"));
    // An id without a simulation is refused like the analysed run, with false and no prompt.
    EXPECT_FALSE(m_Module.startSaveSimulation(path("run.tavlo"), 9999));
    EXPECT_TRUE(TestPrompt().calls().isEmpty());
}

TEST_F(CDravoModuleFileTest, ASaveThatCannotBeWrittenKeepsTheOldFileAndName)
{
    m_pSimulation->setFileName("old.tavlo");
    // The directory "missing" was never created, so the file cannot be opened for writing.
    EXPECT_FALSE(m_Module.startSaveSimulation(path("missing/case.tavlo"), m_nSimulationId));
    EXPECT_EQ(TestPrompt().lastCall().title, "Save Simulation");
    // The name and the saved bytes may change only after the write has succeeded; otherwise the
    // simulation would claim to be stored in a file that does not exist.
    EXPECT_EQ(m_pSimulation->getFileName(), "old.tavlo");
    EXPECT_TRUE(m_pSimulation->getSavedDataByteArray().isEmpty());
}

// Zones and a vertex alternate in the file, so the test shows that ids move together across item
// types while the transform reaches the imported zones alone.
TEST_F(CDravoModuleFileTest, ImportShiftsIdsAndPlacesOnlyImportedZones)
{
    // The file: zone 1, vertex 2, zone 3.
    auto* source = new CDravoSimulation;
    const qint64 sourceId = SimulationManager()->addSimulation(source, 1);
    source->createItem(ItemTypeZone, 0, false, -1, 1, 0);
    source->createItem(ItemTypeVertex, 0, false, -1, 2, 0);
    source->createItem(ItemTypeZone, 0, false, -1, 3, 0);
    ASSERT_TRUE(m_Module.startSaveSimulation(path("import.tavlo"), sourceId));
    // The source is removed before the import, so its items can come only from the file.
    SimulationManager()->removeSimulation(sourceId, 1);

    add(ItemTypeZone, 5, "Own");
    // 41 becomes the highest id in use and so the import offset: file ids 1, 2 and 3 turn into 42,
    // 43 and 44. The unused ids below 41 are not filled.
    add(ItemTypeVertex, 41, "Last");
    m_pSimulation->setFileName("own.tavlo");
    DMatrix4x4 shift;
    shift.Translate(DVector3D(10, 0, 0));
    m_Module.startImportSimulationFile(m_nSimulationId, path("import.tavlo"), false, shift);

    EXPECT_EQ(m_pSimulation->getItemIdList(ItemTypeZone), (QVector<qint64>{5, 42, 44}));
    EXPECT_EQ(m_pSimulation->getItemIdList(ItemTypeVertex), (QVector<qint64>{41, 43}));
    EXPECT_EQ(m_pSimulation->getFileName(), "own.tavlo");
    // The importing flag and the offset hold only during the import and must be back at false and
    // 0 afterwards.
    EXPECT_FALSE(m_pSimulation->getIsImporting());
    EXPECT_EQ(m_pSimulation->getImportIdOffset(), 0);
    // The three imported items together make a single undo step.
    EXPECT_EQ(m_pSimulation->getUndoCount(), 1);
    // The simulation's own zone keeps its identity transform. The imported ones move by 10 along
    // x, so (1, 1, 1) maps to (11, 1, 1).
    EXPECT_TRUE(m_pSimulation->getItem(5, -1)->getGridTransform().isIdentity());
    EXPECT_EQ(m_pSimulation->getItem(42, -1)->getGridTransform().Map(DVector3D(0, 0, 0)), DVector3D(10, 0, 0));
    EXPECT_EQ(m_pSimulation->getItem(44, -1)->getGridTransform().Map(DVector3D(1, 1, 1)), DVector3D(11, 1, 1));
}

TEST_F(CDravoModuleFileTest, ARejectedImportChangesNothing)
{
    add(ItemTypeVertex, 41, "Last");
    m_pSimulation->setFileName("own.tavlo");
    // The serialised model from before the import is the measure for "nothing changed" after the
    // refusal.
    const QByteArray state = m_pSimulation->saveToByteArray();
    CByteWriter damaged;
    damaged << QString("Dravo") << 1.0 << 1.0 << QByteArray("no model") << QByteArray() << QByteArray()
            << DVector3D(0, 0, 0);
    writeAll(path("damaged.tavlo"), damaged.bytes());
    TestPrompt().clear();
    m_Module.startImportSimulationFile(m_nSimulationId, path("damaged.tavlo"), true, DMatrix4x4());
    ASSERT_EQ(TestPrompt().calls().size(), 1);
    EXPECT_EQ(TestPrompt().lastCall().title, "Import Simulation Items");
    EXPECT_EQ(TestPrompt().lastCall().text, "The selected file is not a valid Dravo simulation\n" +
                                                path("damaged.tavlo") + ": its simulation data do not load");
    EXPECT_EQ(m_pSimulation->saveToByteArray(), state);
    EXPECT_EQ(m_pSimulation->getFileName(), "own.tavlo");
    // A refused import must not leave an empty undo step or the importing flag behind.
    EXPECT_EQ(m_pSimulation->getUndoCount(), 0);
    EXPECT_FALSE(m_pSimulation->getIsImporting());

    CByteWriter other;
    // The file ends right after the module name, yet the expected reason is the foreign module and
    // not a cut file. The name must therefore be judged before the remaining fields are read.
    other << QString("Corvu");
    writeAll(path("other.tavlo"), other.bytes());
    m_Module.startImportSimulationFile(m_nSimulationId, path("other.tavlo"), true, DMatrix4x4());
    EXPECT_EQ(TestPrompt().lastCall().title, "Import Simulation Items");
    EXPECT_EQ(TestPrompt().lastCall().text, "The selected file is not a valid Dravo simulation\n" +
                                                path("other.tavlo") +
                                                ": it holds a simulation of another module "
                                                "(\"Corvu\")");
    EXPECT_EQ(m_pSimulation->getUndoCount(), 0);
}
