/*
 * Tests a Corvu simulation as a whole: its name and items, the question on closing, the saved
 * file, the exported input file, the display bytes of a view and the editing of selected objects.
 * The fixture registers one simulation in view 1, and the tests reach blocks, conditions and
 * surfaces through it and through the selectable manager. Questions are answered by a scripted
 * prompt, so answers are queued before the call that asks. Clock and program version are fixed for
 * the tests, which makes the header of the input file predictable. Several tests build byte
 * streams by hand, so the order in which values are written there must match the order the
 * simulation reads.
 */
#include "common/CScriptedPrompt.h"
#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "core/CTransform.h"
#include "framework/IPrompt.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "modules/common/CSolverInputFile.h"
#include "modules/common/SimulationFiles.h"
#include "modules/corvu/model/CCorvuSimulation.h"
#include "modules/corvu/model/CCorvuUnsBlock.h"
#include "modules/corvu/module/CCorvuModule.h"
#include "selection/CCoordinateSurfaceSelectable.h"
#include "selection/CPlaneIntersector.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include "common/QtPrinters.h"

#include <gtest/gtest.h>

namespace
{
// Each test starts with an empty simulation in view 1, and m_nId is the id the manager gave it.
// m_Module is the way in for opening and saving files; the simulation itself is given up to the
// manager and not deleted here.
class CCorvuSimulationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SimulationManager()->reset();
        SelectableManager()->reset();
        TestPrompt().clear();
        // The fixed time, 5 March 2024 at 14:07, is what the header test expects as "05.03.24
        // 14:07". The setting is static, so TearDown has to take it back or later tests would see
        // it.
        CSolverInputFile::setClock([] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7)); });
        CSolverInputFile::setProgramVersion("2.0");
        m_pSimulation = new CCorvuSimulation;
        m_nId = SimulationManager()->addSimulation(m_pSimulation, 1);
    }
    // Posted deletions are delivered between the two resets, so that objects released by the
    // simulations are gone before the selectable manager is emptied. The empty clock and the empty
    // version undo what SetUp set.
    void TearDown() override
    {
        SimulationManager()->reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SelectableManager()->reset();
        CSolverInputFile::setClock({});
        CSolverInputFile::setProgramVersion(QString());
        TestPrompt().clear();
    }
    // Returns the text even when the export fails, since a failed export still writes its first
    // part and a test looks at that. The result of the export is handed out only if the caller
    // passes a pointer.
    QString inputText(bool* ok = nullptr) const
    {
        QString text;
        QTextStream stream(&text);
        const bool result = m_pSimulation->exportInputFile(stream);
        stream.flush();
        if (ok)
            *ok = result;
        return text;
    }
    // With id -1 the simulation picks a new id. With the id of an existing block and another inner
    // id, a second occurrence of the same block is added, which is how the removal test gets two.
    // The block is looked up by the returned id, and the name is set under inner id 0.
    CCorvuUnsBlock* addBlock(const QString& name, qint64 id = -1, qint64 innerId = 0)
    {
        const qint64 made = m_pSimulation->createItem(0, 0, true, -1, id, innerId);
        auto* block = dynamic_cast<CCorvuUnsBlock*>(m_pSimulation->getItem(made, innerId));
        block->setName(name, 0);
        return block;
    }
    // Lists the coordinate surfaces of view 1 by their selectable type, 4. The count is used to
    // see whether a load or a copy added or removed any.
    QVector<ISelectable*> surfaces() const
    {
        return SelectableManager()->getSelectableList(1, m_nId, 4, false);
    }

    QTemporaryDir m_Dir;
    CCorvuSimulation* m_pSimulation = nullptr;
    qint64 m_nId = -1;
    CCorvuModule m_Module;
};
}

TEST_F(CCorvuSimulationTest, NewSimulationAndItems)
{
    EXPECT_EQ(m_pSimulation->getName(), "Corvu");
    EXPECT_EQ(m_pSimulation->getModuleType(), 3);
    EXPECT_EQ(m_pSimulation->getSolver().getSimulationId(), m_nId);
    // A simulation that was never registered has no id to give its solver.
    EXPECT_EQ(CCorvuSimulation().getSolver().getSimulationId(), -1);
    // Type 1 is not an item type this simulation makes: the answer is -1 and the list stays empty.
    EXPECT_EQ(m_pSimulation->createItem(1, 0, false, -1, -1, 0), -1);
    EXPECT_EQ(m_pSimulation->getItemCount(), 0);

    // One of two occurrences goes: the block's requests stay; the last one takes them along.
    CCorvuUnsBlock* block = addBlock("b");
    addBlock("b", block->getId(), 1);
    CCorvuSolver& solver = m_pSimulation->getSolver();
    solver.setOutputFileParameterList(0, {"cl"});
    // The middle number of the scope is the block's id. It ties the request to this block, so the
    // request can go when the block goes.
    solver.setOutputFileScopeInfoList(0, {IVector3D(0, block->getId(), 999999)});
    // The id is kept in a variable because the block must not be asked for it once its last
    // occurrence has been removed.
    const qint64 id = block->getId();
    m_pSimulation->removeItem(id, 1);
    EXPECT_EQ(solver.getOutputFileParameterList(0), QStringList{"cl"});
    m_pSimulation->removeItem(id, 0);
    EXPECT_TRUE(solver.getOutputFileParameterList(0).isEmpty());
}

TEST_F(CCorvuSimulationTest, ClosingQuestion)
{
    m_pSimulation->setName("X");
    EXPECT_EQ(m_pSimulation->startClosingSimulation(), "Simulation 'X' (never saved) data is not saved. Continue?");
    // Simulations of one name are told apart by their file, else their folder.
    m_pSimulation->setParameter("Directory", QString("/runs/x"), QString());
    EXPECT_EQ(m_pSimulation->startClosingSimulation(), "Simulation 'X' (/runs/x) data is not saved. Continue?");
    m_pSimulation->setFileName("/cases/x.tavlo");
    EXPECT_EQ(m_pSimulation->startClosingSimulation(), "Simulation 'X' (/cases/x.tavlo) data is not saved. Continue?");
    // After the state is taken as saved, the empty text means that there is nothing to ask.
    SimulationFiles::takeAsSaved(*m_pSimulation, 1);
    EXPECT_EQ(m_pSimulation->startClosingSimulation(), "");
}

TEST_F(CCorvuSimulationTest, FileHeadAndRoundTrip)
{
    const QString path = m_Dir.filePath("case.tavlo");
    // The stored 300 differs from the default 288 that is passed again when reading. A value lost
    // on the way through the file would therefore come back as 288 and fail the test.
    m_pSimulation->getSolver().setParameter("Flow.Temperature", 300.0, 288.0);
    addBlock("wing");
    ASSERT_TRUE(m_Module.startSaveSimulation(path, m_nId));
    EXPECT_EQ(m_pSimulation->getFileName(), path);
    // Without a window the save writes the display of no view: the model is what counts as saved.
    EXPECT_FALSE(m_pSimulation->getIsModelChangedSinceSaved());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    // Only the start of the file is compared with fixed bytes. A change there alters the file
    // format, while the model and display data behind it may grow without touching this check.
    const QByteArray head = QByteArray::fromHex("0000000A0043006F0072007600753FF00000000000003FF0000000000000");
    EXPECT_EQ(bytes.left(head.size()), head);

    // The block has no grid file: the issues dialog comes up once and is accepted.
    TestPrompt().answerDialog([](QDialog*) { return int(QDialog::Accepted); });
    const qint64 opened = m_Module.startOpenSimulation(path, 2);
    // No pending answer means the dialog did come up and used the one that was queued.
    EXPECT_EQ(TestPrompt().pendingAnswers(), 0);
    ASSERT_NE(opened, -1);
    auto* copy = dynamic_cast<CCorvuSimulation*>(SimulationManager()->getSimulation(opened));
    ASSERT_TRUE(copy);
    // The file is opened while the first simulation is still registered, so the copy must be told
    // apart from it by its own id.
    EXPECT_EQ(copy->getLoadLevel(), 0);
    EXPECT_EQ(copy->getSolver().getParameterDouble("Flow.Temperature", 288.0), 300.0);
    // The solver must follow the id of the newly opened simulation, or its requests and export
    // would refer to the one that was saved.
    EXPECT_EQ(copy->getSolver().getSimulationId(), opened);
    EXPECT_EQ(copy->getItemCount(), 1);
    // A simulation that has just been opened counts as saved, so closing it asks nothing.
    EXPECT_EQ(copy->startClosingSimulation(), "");
    EXPECT_EQ(copy->getFileName(), path);
}

TEST_F(CCorvuSimulationTest, ForeignAndDamagedFilesOpenNothing)
{
    const QString pelmo = m_Dir.filePath("pelmo.tavlo");
    // The stream has the same layout as the damaged Corvu file below: name, two numbers and two
    // byte arrays. Only the module name differs, so the refusal comes from the name.
    CByteWriter writer;
    writer << QString("Pelmo") << 1.0 << 1.0 << QByteArray() << QByteArray();
    ASSERT_TRUE(writer.saveToFile(pelmo));
    // The number of simulations is taken first and compared after the failed opens, to show that a
    // failure does not leave a half loaded simulation registered.
    const int before = SimulationManager()->getSimulationIdList().size();
    EXPECT_EQ(m_Module.startOpenSimulation(pelmo, -1), -1);
    EXPECT_EQ(TestPrompt().lastCall().title, "Open Simulation");
    EXPECT_EQ(TestPrompt().lastCall().text, "The selected file is not a valid Corvu simulation\n" + pelmo +
                                                ": it holds a simulation of another module (\"Pelmo\")");

    // Model bytes that do not load are said, not silent.
    const QString damaged = m_Dir.filePath("damaged.tavlo");
    // Here the module name is right and the refusal has to come from the model bytes.
    CByteWriter bad;
    bad << QString("Corvu") << 1.0 << 1.0 << QByteArray("no model") << QByteArray();
    ASSERT_TRUE(bad.saveToFile(damaged));
    EXPECT_EQ(m_Module.startOpenSimulation(damaged, -1), -1);
    EXPECT_EQ(TestPrompt().lastCall().text,
              "The selected file is not a valid Corvu simulation\n" + damaged + ": its simulation data do not load");
    EXPECT_EQ(SimulationManager()->getSimulationIdList().size(), before);
    EXPECT_EQ(m_Module.startOpenSimulation(m_Dir.filePath("none.tavlo"), -1), -1);
    EXPECT_EQ(TestPrompt().lastCall().text,
              "Failed to open the selected file\n" + m_Dir.filePath("none.tavlo") + ": the file does not exist");

    // A save that cannot write leaves the file name as it was.
    EXPECT_FALSE(m_Module.startSaveSimulation(m_Dir.filePath("no/dir/x.tavlo"), m_nId));
    EXPECT_EQ(TestPrompt().lastCall().title, "Save Simulation");
    EXPECT_EQ(m_pSimulation->getFileName(), "");
    // Saving is not offered for an id that no simulation has.
    EXPECT_FALSE(m_Module.enableSaveSimulation(m_nId + 100));
}

TEST_F(CCorvuSimulationTest, InputFileHeaderAndParallelSection)
{
    // The header shows the name without its dashes: "case-01-a" is written as "case01a".
    m_pSimulation->setName("case-01-a");
    QString text = inputText();
    EXPECT_TRUE(text.startsWith("!TAVLO Version 2.0\n!Created on 05.03.24 14:07\n!Simulation Name: case01a\n\n\n"
                                "!%%%%%%%%%%!\n! Parallel !\n!%%%%%%%%%%!\n--parallel\n\t-all.ranks -threads 1\n"
                                "\t-parts 1\n\n\n!%%%%%%%%%%%%%%%%%%%!\n! Equation Of State !\n"));
    // Four threads per rank have no effect while the parallel method is still 0, so the section
    // keeps 1 thread and 1 part. Once the method is 1, both numbers become 4.
    m_pSimulation->setParameter("Run.ThreadPerRank", qint64(4), qint64(1));
    EXPECT_TRUE(inputText().contains("\t-all.ranks -threads 1\n\t-parts 1\n"));
    m_pSimulation->setParameter("Run.ParallelMethod", qint64(1), qint64(0));
    EXPECT_TRUE(inputText().contains("\t-all.ranks -threads 4\n\t-parts 4\n"));

    // A block's requests go into its section; its typed conditions follow.
    CCorvuUnsBlock* block = addBlock("wing");
    // The section drops the ending and writes "/data/wing" as the prefix.
    block->setGridAbsoluteFileName("/data/wing.vrt");
    // Condition type 0 is written as "solid.wall", and its temperature of 300 as "-Ts 300".
    const qint64 wall = block->createBC("W", 0, false);
    block->setBCParameter(wall, "Temperature", 300);
    m_pSimulation->getSolver().setLogFileParameterList(0, {"cl"});
    m_pSimulation->getSolver().setLogFileScopeInfoList(0, {IVector3D(0, block->getId(), 999999)});
    EXPECT_TRUE(inputText().endsWith("--uns\n\t-name wing\n\t-prefix.starcd /data/wing\n\t-log convergence cl\n\n"
                                     "--bc\n\t-name W\n\t-type solid.wall\n\t-Ts 300\n"));

    // An unregistered "#SimulationId": header and parallel section only, and no file.
    m_pSimulation->getSolver().setSimulationId(m_nId + 50);
    // Starts as true, so that a false afterwards must come from the export.
    bool ok = true;
    text = inputText(&ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(text.endsWith("\t-parts 4\n"));
    const QString path = m_Dir.filePath("inputfile");
    // The export to a path fails for the same reason and must leave no partial file behind,
    // although the text version does give its first two parts.
    EXPECT_FALSE(m_pSimulation->exportInputFile(path, true));
    EXPECT_FALSE(QFile::exists(path));
    // Setting the id of the simulation passes it on to its solver. This restores the link broken
    // above, and the next export succeeds.
    m_pSimulation->setId(m_nId);
    EXPECT_EQ(m_pSimulation->getSolver().getSimulationId(), m_nId);
    EXPECT_TRUE(m_pSimulation->exportInputFile(path, true));
    EXPECT_EQ(TestPrompt().lastCall().text, "The input file was exported successfully " + path);
}

TEST_F(CCorvuSimulationTest, DisplayBytes)
{
    addBlock("a");
    addBlock("b");
    // View -1 is no single view, so there is no display to save and the bytes are empty.
    EXPECT_TRUE(m_pSimulation->saveDispToByteArray(-1).isEmpty());
    CByteReader reader(m_pSimulation->saveDispToByteArray(1));
    // The counts start at -1, so a 0 found later was really read from the bytes.
    qint64 blocks = -1, planes = -1, isoSurfaces = -1, points = -1;
    QByteArray identification, display;
    ASSERT_TRUE(reader.read(blocks));
    EXPECT_EQ(blocks, 2);
    // Each block is stored as a pair, first what identifies it and then its display. The three
    // counts follow after the last pair, in the order planes, iso surfaces, points.
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(reader.read(identification) && reader.read(display));
    ASSERT_TRUE(reader.read(planes) && reader.read(isoSurfaces) && reader.read(points));
    EXPECT_EQ(planes, 0);
    EXPECT_EQ(isoSurfaces, 0);
    EXPECT_EQ(points, 0);
    EXPECT_TRUE(reader.atEnd());
    // Empty bytes are accepted as a display with nothing stored, unlike the damaged bytes at the
    // end of the test.
    EXPECT_TRUE(m_pSimulation->loadDispFromByteArray(QByteArray(), 1, 1.0));

    // One stored surface with value 5 and range (0, 3) into a view with three: the
    // first takes the value clamped to 3, the other two go.
    for (int i = 0; i < 3; ++i)
        m_pSimulation->createCoordinateSurface(1, false);
    const QVector<ISelectable*> three = surfaces();
    ASSERT_EQ(three.size(), 3);
    // Writes a display with no blocks, one plane, no iso surfaces and no points. The plane holds
    // its normal, value, range and its own display bytes; this order must stay the same as the one
    // the simulation reads.
    auto entry = [](double value, QPointF range) {
        CByteWriter writer;
        writer << qint64(0) << qint64(1) << QVector3D(0.1f, 0.2f, 0.3f) << value << range << QByteArray()
               << qint64(0) << qint64(0);
        return writer.bytes();
    };
    ASSERT_TRUE(m_pSimulation->loadDispFromByteArray(entry(5, QPointF(0, 3)), 1, 1.0));
    // Deferred deletions are carried out by hand here, as no event loop runs, before the list is
    // compared.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The remaining surface must be the same object as the first one before, not a new one in its
    // place. This also keeps the cutter pointer below valid for the second load.
    ASSERT_EQ(surfaces(), QVector<ISelectable*>{three.first()});
    const CPlaneIntersector* cutter =
        dynamic_cast<CCoordinateSurfaceSelectable*>(three.first())->getPlaneIntersector();
    EXPECT_EQ(cutter->getPlaneValue(), 3.0);
    EXPECT_EQ(cutter->getPlaneNormal(), DVector3D(QVector3D(0.1f, 0.2f, 0.3f)));
    // The ends of this range are reversed. The value 5 must end at 4, the larger end, and not at
    // 2.
    ASSERT_TRUE(m_pSimulation->loadDispFromByteArray(entry(5, QPointF(4, 2)), 1, 1.0));
    EXPECT_EQ(cutter->getPlaneValue(), 4.0);

    // Damaged bytes change nothing.
    CByteWriter huge;
    // Announces a million planes with no bytes behind the count. The load has to notice this
    // before it touches the view, so the one surface is still there.
    huge << qint64(0) << qint64(1000000);
    EXPECT_FALSE(m_pSimulation->loadDispFromByteArray(huge.bytes(), 1, 1.0));
    EXPECT_EQ(surfaces().size(), 1);
}

TEST_F(CCorvuSimulationTest, BackupNeedsADirectory)
{
    // Without a directory the name "analyze.disp" would land in the root of the file system. An
    // old file of that name may exist on the machine, so the check fails only if it was changed
    // within the last 5 seconds.
    m_pSimulation->backupDisplayToFile(1);
    EXPECT_FALSE(QFile::exists("/analyze.disp") && QFileInfo("/analyze.disp").lastModified().secsTo(QDateTime::currentDateTime()) < 5);
    EXPECT_FALSE(m_pSimulation->restoreDisplayFromFile(1));
    m_pSimulation->setParameter("Directory", m_Dir.path(), QString());
    // The directory is set now but holds no saved display, so restoring still reports false.
    EXPECT_FALSE(m_pSimulation->restoreDisplayFromFile(1));
}

TEST_F(CCorvuSimulationTest, SelectionEditing)
{
    CCorvuUnsBlock* a = addBlock("a");
    CCorvuUnsBlock* b = addBlock("b");
    CCorvuUnsBlock* c = addBlock("c");
    // The last argument, true, gives the condition its selectable at once. Without it the list
    // asked for below would be empty and the pointer null.
    const qint64 wall = a->createBC("W", 0, true);
    const qint64 inlet = a->createBC("I", 1, true);
    ISelectable* blockA = a->getMainSelectable(1);
    ISelectable* wallA = a->getBCSelectable(1, wall).value(0);
    ISelectable* inletA = a->getBCSelectable(1, inlet).value(0);
    ISelectable* cut = SelectableManager()->getSelectable(1, m_nId, m_pSimulation->createCoordinateSurface(1, false));
    // A missing selectable is a null pointer; the test stops here before null could enter a
    // selection.
    ASSERT_TRUE(blockA && wallA && inletA && cut);
    const auto select = [this](const QVector<ISelectable*>& list) { SelectableManager()->selectOnly(1, m_nId, list); };

    // One row is a selection and the four answers expected for it, in the order edit, delete,
    // duplicate and transform.
    struct SCase
    {
        QVector<ISelectable*> selected;
        bool edit, remove, duplicate, transform;
    };
    // Several conditions can be edited together, but two blocks cannot. A block mixed with a
    // condition or a surface can be neither edited nor deleted. Moving is possible in each row
    // that holds a block, whatever else is selected, and an empty selection allows nothing.
    const SCase cases[] = {
        {{wallA}, true, true, false, false},
        {{wallA, inletA}, true, true, false, false},
        {{blockA}, true, true, false, true},
        {{blockA, b->getMainSelectable(1)}, false, true, false, true},
        {{blockA, wallA}, false, false, false, true},
        {{cut}, true, true, true, false},
        {{blockA, cut}, false, false, true, true},
        {{}, false, false, false, false},
    };
    // The row number is added to each failure, because the rows have no names of their own.
    int row = 0;
    for (const SCase& entry : cases)
    {
        select(entry.selected);
        EXPECT_EQ(m_pSimulation->canEditSelected(1), entry.edit) << row;
        EXPECT_EQ(m_pSimulation->canDeleteSelected(1), entry.remove) << row;
        EXPECT_EQ(m_pSimulation->canDuplicateSelected(1), entry.duplicate) << row;
        EXPECT_EQ(m_pSimulation->canTransformSelected(1), entry.transform) << row;
        ++row;
    }

    // A block and one of its conditions move the block once; the others stay.
    DMatrix4x4 move;
    // Row 1, column 3 is the shift along y. If the block were moved once for itself and once for
    // its condition, the result would be 6 and not 3.
    move(1, 3) = 3.0;
    CTransform transform;
    transform.setMatrix(move);
    // The objects to move are passed in directly; the current selection does not matter to this
    // call.
    m_pSimulation->transformSelected({blockA, wallA}, transform, true);
    EXPECT_DOUBLE_EQ(a->getGridTransform()(1, 3), 3.0);
    EXPECT_TRUE(b->getGridTransform().isIdentity());

    // Post objects alone are not copied; a selected block is, under a new id.
    select({cut});
    m_pSimulation->duplicateSelected(1);
    EXPECT_EQ(m_pSimulation->getItemCount(), 3);
    EXPECT_EQ(surfaces().size(), 1);
    select({c->getMainSelectable(1), cut});
    m_pSimulation->duplicateSelected(1);
    ASSERT_EQ(m_pSimulation->getItemCount(), 4);
    // The copy is added at the end of the list and keeps the name of its source, "c".
    EXPECT_EQ(m_pSimulation->getItemList(0).last()->getName(0), "c");
    EXPECT_EQ(surfaces().size(), 1);

    // Two conditions leave the view without a question and stay in their block.
    select({wallA, inletA});
    m_pSimulation->deleteSelected(1);
    EXPECT_TRUE(TestPrompt().calls().isEmpty());
    EXPECT_TRUE(a->getBCSelectable(1, wall).isEmpty());
    EXPECT_TRUE(a->getBCSelectable(1, inlet).isEmpty());
    EXPECT_EQ(a->getBCCount(), 2);

    // Three blocks: one question; No keeps them, Yes removes them with their requests.
    m_pSimulation->getSolver().setOutputFileParameterList(0, {"cl"});
    // The request belongs to c, one of the three blocks to be deleted, so its removal and its
    // return by undo can both be seen.
    m_pSimulation->getSolver().setOutputFileScopeInfoList(0, {IVector3D(0, c->getId(), 999999)});
    select({blockA, b->getMainSelectable(1), c->getMainSelectable(1)});
    // No answer is queued for this question. It counts as No, and all four blocks stay.
    m_pSimulation->deleteSelected(1);
    EXPECT_EQ(TestPrompt().lastCall().title, "Delete Items");
    EXPECT_EQ(TestPrompt().lastCall().text,
              "Would you like to delete the selected items from the simulation? [3 items selected]");
    EXPECT_EQ(m_pSimulation->getItemCount(), 4);
    // Counted after the refused deletion and before the accepted one, so the difference of one
    // belongs to the accepted deletion alone.
    const qint64 steps = m_pSimulation->getUndoCount();
    TestPrompt().answer(PromptButton::Yes);
    m_pSimulation->deleteSelected(1);
    // Four blocks less the three selected leaves the copy of c.
    EXPECT_EQ(m_pSimulation->getItemCount(), 1);
    EXPECT_TRUE(m_pSimulation->getSolver().getOutputFileParameterList(0).isEmpty());
    // Asked for as the items panel's and the view's Delete key ask, it is one undo step of its own.
    ASSERT_EQ(m_pSimulation->getUndoCount(), steps + 1);
    // A single undo brings back the three blocks together with the solver's request, so both must
    // be part of the same step.
    m_pSimulation->undoAction();
    EXPECT_EQ(m_pSimulation->getItemCount(), 4);
    EXPECT_EQ(m_pSimulation->getSolver().getOutputFileParameterList(0), QStringList{"cl"});
}

TEST_F(CCorvuSimulationTest, EditAnnouncesASingleSelectableAndDeleteCoversEveryView)
{
    CCorvuUnsBlock* a = addBlock("a");
    CCorvuUnsBlock* b = addBlock("b");
    const qint64 wall = a->createBC("W", 0, true);
    ISelectable* wallA = a->getBCSelectable(1, wall).value(0);
    ASSERT_TRUE(wallA);
    QVector<QVector<ISelectable*>> announced;
    // Each signal is recorded with its list. The lambda holds a reference to the local list, so
    // the connection must be cut before the test ends.
    const QMetaObject::Connection connection =
        QObject::connect(SelectableManager(), QOverload<QVector<ISelectable*>>::of(&CSelectableManager::SignalSelectableDoubleClicked),
                         [&announced](QVector<ISelectable*> list) { announced.append(list); });
    SelectableManager()->selectOnly(1, m_nId, QVector<ISelectable*>{wallA});
    m_pSimulation->editSelected(1);
    SelectableManager()->selectOnly(1, m_nId, QVector<ISelectable*>{a->getMainSelectable(1), b->getMainSelectable(1)});
    // Two blocks cannot be edited together, so this call sends no signal and the recorded count
    // stays at one.
    m_pSimulation->editSelected(1);
    QObject::disconnect(connection);
    ASSERT_EQ(announced.size(), 1);
    EXPECT_EQ(announced.first(), QVector<ISelectable*>({wallA}));

    // View -1: one question per view holding selected blocks.
    SimulationManager()->addSimulation(m_nId, 2, -1);
    // The block may already have its selectable in view 2 after the simulation was added there; it
    // is made only if it is missing.
    if (!b->getMainSelectable(2))
        m_pSimulation->createSelectable(2, -1);
    // View 1 still has both blocks selected from above. View 2 now has b alone, which gives the
    // two questions their counts of 2 and 1.
    SelectableManager()->selectOnly(2, m_nId, QVector<ISelectable*>{b->getMainSelectable(2)});
    TestPrompt().clear();
    // The answers are used in the order they are queued: No for view 1 and Yes for view 2. Only b
    // goes, and a stays although it was selected in the refused view.
    TestPrompt().answer(PromptButton::No);
    TestPrompt().answer(PromptButton::Yes);
    m_pSimulation->deleteSelected(-1);
    ASSERT_EQ(TestPrompt().calls().size(), 2);
    EXPECT_EQ(TestPrompt().calls()[0].text,
              "Would you like to delete the selected items from the simulation? [2 items selected]");
    EXPECT_EQ(TestPrompt().calls()[1].text,
              "Would you like to delete the selected items from the simulation? [1 items selected]");
    EXPECT_EQ(m_pSimulation->getItemCount(), 1);
    EXPECT_EQ(m_pSimulation->getItemList(0).first()->getName(0), "a");
}
