// Editing steps, cutoffs, CFL schedules, output and log files, scopes taken
// by drops, and the deletion of rows.

#include "modules/dravo/CSolverDockFixture.h"

#include "framework/CModuleManager.h"
#include "framework/CSelectableManager.h"
#include "modules/dravo/dialogs/CCFLDialog.h"
#include "modules/dravo/dialogs/COutputDataTypeDialog.h"
#include "modules/dravo/module/CDravoModule.h"
#include "modules/dravo/selection/CDravoBCSelectable.h"
#include "selection/SelectionServices.h"
#include "ui/CUiSelectionTest.h"
#include "ui/dialogs/CListDialog.h"
#include "ui/panel/CDragData.h"

#include <QDataStream>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>

namespace
{
// Dialogs opened by the dock would block a test, so their answers are queued first and used up
// when the click or drop opens them. The helpers below must therefore be called before the action
// they answer.
class CSolverDataDockOutputTest : public CSolverDockFixture
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because it provides the dock and the simulation that the
        // rest relies on.
        CSolverDockFixture::SetUp();
        installSelectionServices();
        // The module gives the scope icons.
        ModuleManager()->setModuleFactory(ModuleTypeDravo, [] { return new CDravoModule; });
        // createModules() uses the factory registered just before, so that order must stay, and
        // initialization follows creation.
        ModuleManager()->createModules();
        ModuleManager()->initializeModules();
        // The dock already existed before the module did, so it is refreshed to pick up the icons.
        m_pDock->updateData();
    }
    void TearDown() override
    {
        // Clean-up runs against the order of the set-up: selectables first, then the modules, and
        // the simulation and dock last.
        for (ISelectable* selectable : m_Selectables)
            SelectableManager()->removeSelectable(selectable, true);
        ModuleManager()->reset();
        CSolverDockFixture::TearDown();
    }
    // Scripts the next CFL dialog: growth, iterations, final CFL text; the dialog's preset CFL is kept.
    void answerCFL(int growth, int iterations, const QString& cfl, QString* preset = nullptr)
    {
        // The lambda runs only when the dialog opens, so it copies its arguments. Of preset it
        // copies just the pointer, and the caller's string must still exist at that time.
        TestPrompt().answerDialog([=](QDialog* dialog) {
            // Read before the CFL text is overwritten below, as this is the value the dock
            // offered.
            if (preset)
                *preset = dialog->findChild<QLineEdit*>("m_pCFLE")->text();
            dialog->findChild<QComboBox*>("m_pGrowthCB")->setCurrentIndex(growth);
            dialog->findChild<QSpinBox*>("m_pIterationsE")->setValue(iterations);
            dialog->findChild<QLineEdit*>("m_pCFLE")->setText(cfl);
            dialog->findChild<QPushButton*>("m_pOKB")->click();
            return dialog->result();
        });
    }
    // Scripts the next scope-kind dialog: "Entire Grid" (-1) or "Boundary" with a type index.
    void answerScope(int bcType)
    {
        TestPrompt().answerDialog([bcType](QDialog* dialog) {
            // A negative type leaves the dialog as it opened, and only OK is pressed.
            if (bcType >= 0)
            {
                dialog->findChild<QRadioButton*>("m_pBCCB")->click();
                dialog->findChild<QComboBox*>("m_pBCTypeCB")->setCurrentIndex(bcType);
            }
            dialog->findChild<QPushButton*>("m_pOKB")->click();
            return dialog->result();
        });
    }
    // Scripts the next list dialog with the rows of the names chosen.
    void answerList(const QStringList& names)
    {
        TestPrompt().answerDialog([names](QDialog* dialog) {
            auto* table = dialog->findChild<QTableWidget*>("m_pTable");
            // In this mode each selectRow() adds to the selection, whereas with the usual modes
            // the last row would replace the earlier ones.
            table->setSelectionMode(QAbstractItemView::MultiSelection);
            // Rows are taken from top to bottom, so the order of the names passed in has no
            // effect, and a name that is not in the table is skipped.
            for (int row = 0; row < table->rowCount(); ++row)
                if (names.contains(table->item(row, 0)->text()))
                    table->selectRow(row);
            dialog->findChild<QPushButton*>("m_pOKB")->click();
            return dialog->result();
        });
    }
    // Builds the data of a drag from the item panel. The three lists run in parallel, one entry
    // per dragged object, with -1 where there is no selectable. A simulation id of -2 stands for
    // the fixture's own simulation. The caller owns the result.
    QMimeData* drop(const QVector<qint64>& items, const QVector<qint64>& masks, const QVector<qint64>& selectables,
                    qint64 simulationId = -2)
    {
        SSelectionDragData data;
        data.source = CDragData::SourceItemPanel;
        data.viewId = 1;
        data.simulationId = simulationId == -2 ? m_nSimulationId : simulationId;
        data.itemIds = items;
        data.masks = masks;
        data.selectableIds = selectables;
        return CDragData::createSelectionMimeData(data);
    }
    void pressDelete(const QString& name) const
    {
        CTableWidget* t = table(name);
        // Emitting the table's signal directly needs neither keyboard focus nor a visible window.
        // The selected items go with it, so rows must be selected beforehand.
        emit t->SignalDeleteItem(t->selectedItems(), t->getTableId());
    }

    // Selectables made by a test go in here, so that TearDown() removes them even after a failed
    // check.
    QVector<ISelectable*> m_Selectables;
};
} // namespace

TEST_F(CSolverDataDockOutputTest, CutoffPairs)
{
    struct SCase
    {
        const char* min;
        const char* max;
        QPointF stored;
    };
    // The rows build on each other because the solver is not reset. "5" and "3" are refused as a
    // pair, so the first row's 200 remains. 999999 counts as no limit: it may stand as a minimum
    // above 3 and as a maximum below 1000000.
    const SCase cases[] = {
        {"200", "", QPointF(200, 999999)},
        {"5", "3", QPointF(200, 999999)},
        {"", "", QPointF(999999, 999999)},
        {"999999", "3", QPointF(999999, 3)},
        {"inf", "3", QPointF(999999, 3)},
        {"1000000", "", QPointF(1e6, 999999)},
    };
    for (const SCase& c : cases)
    {
        // setText() emits no editingFinished, so the pair is checked after the maximum has been
        // typed and both fields hold the row's text.
        edit("m_pPressureCutoffMin")->setText(c.min);
        type("m_pPressureCutoffMax", c.max);
        EXPECT_EQ(solver().getCutoff(CutoffPressure), c.stored) << c.min << " " << c.max;
    }
    m_pDock->updateData();
    EXPECT_EQ(edit("m_pPressureCutoffMin")->text(), "1e+06");
    EXPECT_EQ(edit("m_pPressureCutoffMax")->text(), "");
    type("m_pPressureCutoffMin", "");
    // Clearing the minimum leaves both ends without a limit, which is the default, so the entry
    // disappears from the stored names.
    EXPECT_FALSE(solver().getQPointFParameterNameList("Cutoff").contains("0"));
}

TEST_F(CSolverDataDockOutputTest, StepsAndTheTimeMarchingRule)
{
    type("m_pTimeStepE", "-0.5");
    EXPECT_EQ(solver().getParameterDouble("Steps.TimeStep", 0.001), 0.001);
    type("m_pTimeStepE", "0");
    // Zero is the lowest step accepted, while -0.5 above left the default in place.
    EXPECT_EQ(solver().getParameterDouble("Steps.TimeStep", 0.001), 0);
    type("m_pTimeStepE", "");
    // Empty text keeps the 0 stored before and does not go back to the default of 0.001.
    EXPECT_EQ(solver().getParameterDouble("Steps.TimeStep", 0.001), 0);

    // Steps with a time step and iterations with a CFL number are alternatives. The marching kind
    // opens one pair and closes the other, which is checked in both directions.
    solver().setNumericalTimeMarching(TimeMarchingUnsteady);
    m_pDock->updateData();
    EXPECT_TRUE(widget("m_pStepsE")->isEnabled());
    EXPECT_TRUE(widget("m_pTimeStepE")->isEnabled());
    EXPECT_FALSE(widget("m_pIterationsE")->isEnabled());
    EXPECT_FALSE(widget("m_pCFL")->isEnabled());
    solver().setNumericalTimeMarching(TimeMarchingSteadyState);
    m_pDock->updateData();
    EXPECT_FALSE(widget("m_pStepsE")->isEnabled());
    EXPECT_TRUE(widget("m_pIterationsE")->isEnabled());
    EXPECT_EQ(widget<QLabel>("m_pSaveEveryT")->text(), "Save Every\n[iteration]");

    click("m_pNSResDropT");
    EXPECT_TRUE(solver().getParameterBool("Steps.UseNSResDrop", false));
    EXPECT_TRUE(widget("m_pNSResDropE")->isEnabled());

    // A folder is stored as typed, but never with a line break.
    type("m_pChimeraSaveE", "/runs/chimera data");
    EXPECT_EQ(solver().getChimeraSave(), "/runs/chimera data");
    // The input file is made of lines, so a break would turn the rest of the text into a line of
    // its own. The whole text is refused and not cut at the break, which is why the earlier folder
    // remains.
    type("m_pChimeraSaveE", "/runs\n-solve mach 9");
    EXPECT_EQ(solver().getChimeraSave(), "/runs/chimera data");
    TestPrompt().answer(QString("/runs/walls"));
    click("m_pWallDistanceLoadB");
    EXPECT_EQ(solver().getChimeraWallDistanceLoad(), "/runs/walls");
}

TEST_F(CSolverDataDockOutputTest, CFLSchedulesAreAddedEditedAndDeletedWhole)
{
    // The scripted dialogs pick the growth by index, so a changed order here would alter the
    // meaning of every answer below.
    EXPECT_EQ(getGrowthNameList(), QStringList({"Linear", "Exponential", "TanH"}));
    // With no segment in the schedule yet, the dialog offers this initial CFL number.
    solver().setParameter("CFL.InitialMFCFL", 2.5, 1.0);
    QString preset;
    answerCFL(1, 40, "10", &preset);
    const qint64 undo = undoCount();
    click("m_pAddMFCFLB");
    EXPECT_EQ(preset, "2.5");
    ASSERT_EQ(solver().getCFLList(0).size(), 1);
    // The values stand in the order growth, iterations, final CFL, as they were passed to
    // answerCFL().
    EXPECT_EQ(solver().getCFLList(0).first(), (SCFL{1, 40, 10}));
    EXPECT_EQ(column("m_pMFCFLTable", 0), QStringList({"Exponential"}));
    EXPECT_EQ(undoCount(), undo + 1);
    answerCFL(0, 10, "20", &preset);
    click("m_pAddMFCFLB");
    EXPECT_EQ(preset, "10") << "the first segment's CFL";
    answerCFL(2, 5, "30");
    click("m_pAddMFCFLB");

    // Rows 0 and 2 go; the old segment 1 stays alone.
    table("m_pMFCFLTable")->selectRow(0);
    // The Select flag adds row 2 without clearing row 0, giving a selection with a gap.
    table("m_pMFCFLTable")->selectionModel()->select(table("m_pMFCFLTable")->model()->index(2, 0),
                                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    pressDelete("m_pMFCFLTable");
    // Only {0, 10, 20} may remain. Once row 0 is gone the old row 2 sits at index 1, so a deletion
    // that used the old indexes from the top down would miss it.
    EXPECT_EQ(solver().getCFLList(0), QVector<SCFL>({SCFL{0, 10, 20}}));
    EXPECT_EQ(column("m_pMFCFLTable", 1), QStringList({"10"}));

    // Editing a segment through the dialog, also in the NEQ schedule.
    solver().setCFLList(2, {SCFL{0, 1, 1}, SCFL{7, 2, 3}});
    m_pDock->updateData();
    // Schedule 2 is the NEQ one. A growth without a name, such as 7, is shown as its number.
    EXPECT_EQ(column("m_pNEQCFLTable", 0), QStringList({"Linear", "7"}));
    answerCFL(2, 9, "4");
    // Activating a row opens the same dialog for that segment, and the answer replaces it in place
    // while segment 0 is untouched.
    emit table("m_pNEQCFLTable")->activated(table("m_pNEQCFLTable")->model()->index(1, 0));
    EXPECT_EQ(solver().getCFLList(2), QVector<SCFL>({SCFL{0, 1, 1}, SCFL{2, 9, 4}}));

    // A full schedule, or one loaded longer, takes no further segment.
    solver().setParameter("CFL.TurbCFL", qint64(2), qint64(1));
    // 25 is the limit itself and 30 lies beyond it, so a test for exactly 25 in the dock would let
    // the longer schedule grow.
    for (int length : {25, 30})
    {
        solver().setCFLList(1, QVector<SCFL>(length));
        const QByteArray before = solver().saveToByteArray();
        // Forgets earlier prompts, so that lastCall() can only be the message caused by this
        // click.
        TestPrompt().clear();
        m_pDock->updateData();
        click("m_pAddTurbCFLB");
        EXPECT_EQ(TestPrompt().lastCall().title, "Maximum CFL");
        EXPECT_EQ(TestPrompt().lastCall().text, "You have reached the maximum CFL segments' limit");
        EXPECT_EQ(solver().saveToByteArray(), before);
    }

    // "Custom" enables the turbulence schedule; choosing the stored entry makes no step.
    choose("m_pTurbCFLCB", 2);
    EXPECT_TRUE(widget("m_pAddTurbCFLB")->isEnabled());
    choose("m_pTurbCFLCB", 1);
    EXPECT_FALSE(widget("m_pTurbCFLTable")->isEnabled());
}

TEST_F(CSolverDataDockOutputTest, OutputFilesAreAddedRenamedAndShown)
{
    ASSERT_EQ(column("m_pOutputFilesTable", 0), QStringList({"global_c", "global_n"}));
    // Files are addressed by index in these calls but also carry an id. The new file gets the next
    // id after the last one and becomes the current row, with one scope for the entire grid.
    const qint64 last = solver().getOutputFileId(1);
    click("m_pAddOutputFileB");
    ASSERT_EQ(solver().getOutputFileCount(), 3);
    EXPECT_EQ(solver().getOutputFileId(2), last + 1);
    EXPECT_EQ(table("m_pOutputFilesTable")->currentRow(), 2);
    EXPECT_EQ(column("m_pOutputScopeTable", 0), QStringList({"global"}));
    EXPECT_EQ(column("m_pOutputScopeTable", 1), QStringList({"Entire Grid"}));

    // Empty, slashed or control-character names give the old name back.
    QTableWidgetItem* name = table("m_pOutputFilesTable")->item(2, 0);
    // Setting the item's text raises the same change signal as an edit by the user. The item
    // pointer is kept through all renames, so the old name has to be put back into the same item
    // without the table being refilled.
    for (const QString& text : {QString(""), QString("a/b"), QString("a\tb"), QString("..")})
    {
        name->setText(text);
        EXPECT_EQ(name->text(), "NONAME") << text.toStdString();
        EXPECT_EQ(solver().getOutputFileName(2), "NONAME");
    }
    name->setText("wing surface");
    EXPECT_EQ(solver().getOutputFileName(2), "wing surface");

    // Ranges show their indexes and the icon of a flat or a solid range.
    add<CZone>(ItemTypeZone, 7, "wing", IVector3D(9, 9, 9));
    // Entry 0 is the scope the file was created with, so the two new entries are 1 and 2. The
    // first is an index range in zone 7, the second a boundary type that has no name and is shown
    // as 99.
    solver().addOutputFileData(2);
    solver().setOutputFileDataScopeId(2, 1, 7);
    solver().setOutputFileDataType(2, 1, 2);
    solver().setOutputFileDataIJKMin(2, 1, IVector3D(4, 1, 1));
    solver().setOutputFileDataIJKMax(2, 1, IVector3D(4, 9, 9));
    solver().addOutputFileData(2);
    solver().setOutputFileDataType(2, 2, 1);
    solver().setOutputFileDataBCType(2, 2, 99);
    m_pDock->updateData();
    table("m_pOutputFilesTable")->selectRow(2);
    EXPECT_EQ(column("m_pOutputScopeTable", 0), QStringList({"global", "wing", "global"}));
    EXPECT_EQ(column("m_pOutputScopeTable", 1),
              QStringList({"Entire Grid", "(4, 1, 1) - (4, 9, 9)", "99"}));
    const QIcon surfaces = ModuleManager()->getModule(ModuleTypeDravo)->getMaskIcon(1);
    EXPECT_EQ(table("m_pOutputScopeTable")->item(1, 0)->icon().cacheKey() != 0, true);
    // QIcon has no comparison operator, so the rendered images are compared. The check before it
    // rules out a null icon, whose cache key is 0.
    EXPECT_EQ(table("m_pOutputScopeTable")->item(1, 0)->icon().pixmap(16).toImage(), surfaces.pixmap(16).toImage());
}

TEST_F(CSolverDataDockOutputTest, HiddenParametersKeepRowsAndEntriesApart)
{
    const QStringList offered = getOutputParameterExtractedNames(MORVEKSolverDravo);
    ASSERT_GE(offered.size(), 2);
    // The name that is not offered sits in the middle, so table row 1 corresponds to list entry 2.
    solver().setOutputFileParameterList(0, {offered.at(0), "hidden", offered.at(1)});
    m_pDock->updateData();
    EXPECT_EQ(column("m_pOutputParametersTable", 0), QStringList({offered.at(0), offered.at(1)}));
    table("m_pOutputParametersTable")->selectRow(1);
    pressDelete("m_pOutputParametersTable");
    // A deletion that took the row number as the list index would have removed "hidden" and left
    // the chosen parameter.
    EXPECT_EQ(solver().getOutputFileParameterList(0), QStringList({offered.at(0), "hidden"}));

    // Values the tab cannot show stay stored.
    solver().setOutputFileType(0, 5);
    solver().setOutputFileWriteEveryAmount(0, 10000000);
    solver().setOutputFileOverwrite(0, 9);
    const QByteArray before = state();
    const qint64 undo = undoCount();
    m_pDock->updateData();
    // Moving between files refills the tab from another file, a second way in which a widget's
    // clamped value could be written back.
    table("m_pOutputFilesTable")->selectRow(1);
    table("m_pOutputFilesTable")->selectRow(0);
    EXPECT_EQ(state(), before);
    EXPECT_EQ(undoCount(), undo);
    EXPECT_EQ(combo("m_pOutputFileTypeCB")->currentIndex(), -1);
}

TEST_F(CSolverDataDockOutputTest, LogFilesScopesAndWriteIntervals)
{
    const QStringList offered = getLogParameterExtractedNames(MORVEKSolverDravo);
    ASSERT_GE(offered.size(), 3);
    // Two prompts follow one click, first the kind of scope and then the list of quantities, and
    // the answers are used in the order they are queued.
    TestPrompt().answer(QString("All Zones"));
    answerList({offered.at(1), offered.at(2)});
    click("m_pAddGlobalLogScopeB");
    // "All Zones" is stored as -2, once for each chosen quantity, so two quantities add two
    // entries at the end.
    const QVector<qint64> scopes = solver().getLogFileScopeIdList(0);
    EXPECT_EQ(scopes.mid(scopes.size() - 2), QVector<qint64>({-2, -2}));
    EXPECT_EQ(column("m_pLogParameterTable", 1).mid(scopes.size() - 2), QStringList({"all.zones", "all.zones"}));
    // The list dialog was the last call, so the question about the scope kind is the one before
    // it.
    EXPECT_EQ(TestPrompt().calls().at(TestPrompt().calls().size() - 2).options,
              QStringList({"Global", "All Zones", "All Bodies", "All Formations"}));

    solver().setLogFileScopeIdList(0, {-5, -1});
    m_pDock->updateData();
    EXPECT_EQ(column("m_pLogParameterTable", 1).value(0), "all.forces");
    // Scopes and parameters are separate lists matched by position. A row past the end of the
    // scope list has no id to look up and shows an empty name.
    EXPECT_EQ(column("m_pLogParameterTable", 1).value(2), "") << "no scope id";

    click("m_pLogWriteEveryCycleCB");
    EXPECT_EQ(solver().getLogFileWriteEvery(0), 2);
    m_pDock->updateData();
    EXPECT_TRUE(widget<QRadioButton>("m_pLogWriteEveryCycleCB")->isChecked());
    // The stored interval stays at 2 in both passes and only the multigrid level differs. With one
    // level it is written as per.iter, with three as per.cycle.
    for (const auto& c : {std::make_pair(1, QString("per.iter")), std::make_pair(3, QString("per.cycle"))})
    {
        solver().setParameter("Numerical.MultigridLevel", qint64(c.first), qint64(1));
        QString text;
        QTextStream stream(&text);
        solver().exportLogFile(0, stream, {});
        stream.flush();
        EXPECT_TRUE(text.contains(c.second)) << text.toStdString();
    }
}

TEST_F(CSolverDataDockOutputTest, DropsAddScopesOfThisSimulationOnly)
{
    add<CZone>(ItemTypeZone, 11, "z1", IVector3D(5, 6, 7));
    add<CZone>(ItemTypeZone, 12, "z2", IVector3D(5, 6, 7));
    // A boundary on the I-max face of zone 11. Its mask of 16 sets it apart from whole zones,
    // which are dragged with 128.
    auto* bc = new CDravoBCSelectable(16, m_nSimulationId, 1, 11, Face_Imax, DravoBCWall, 1, true);
    m_Selectables << bc;
    const int before = solver().getOutputFileDataCount(0);

    // Cancel adds nothing and leaves no step.
    const qint64 undo = undoCount();
    std::unique_ptr<QMimeData> data(drop({11, 12, 11}, {128, 128, 16}, {-1, -1, bc->getSelectableId()}));
    TestPrompt().answerCancel();
    // Table 6 takes output scopes, table 8 further down takes log scopes.
    m_pDock->handleMimeData(6, data.get());
    EXPECT_EQ(solver().getOutputFileDataCount(0), before);
    EXPECT_EQ(undoCount(), undo);

    // One answer serves the whole drop: both zones get boundary type 2, and the dragged boundary
    // keeps the range it brings along.
    answerScope(2);
    m_pDock->handleMimeData(6, data.get());
    ASSERT_EQ(solver().getOutputFileDataCount(0), before + 3);
    EXPECT_EQ(undoCount(), undo + 1);
    for (int entry : {before, before + 1})
    {
        EXPECT_EQ(solver().getOutputFileDataType(0, entry), 1);
        EXPECT_EQ(solver().getOutputFileDataBCType(0, entry), 2);
    }
    EXPECT_EQ(solver().getOutputFileDataScopeId(0, before + 1), 12);
    EXPECT_EQ(solver().getOutputFileDataType(0, before + 2), 2);
    EXPECT_EQ(solver().getOutputFileDataIJKMin(0, before + 2), IVector3D(5, 1, 1));
    EXPECT_EQ(solver().getOutputFileDataIJKMax(0, before + 2), IVector3D(5, 6, 7));

    // Other simulations, unknown items, wrong masks and damaged lists add nothing.
    const QByteArray pack = solver().saveToByteArray();
    std::unique_ptr<QMimeData> foreign(drop({11}, {128}, {-1}, m_nSimulationId + 100));
    std::unique_ptr<QMimeData> unknown(drop({99}, {128}, {-1}));
    std::unique_ptr<QMimeData> wrongMask(drop({11}, {256}, {-1}));
    // The boundary exists but belongs to zone 11, so naming item 12 with it is a contradiction and
    // the entry is dropped.
    std::unique_ptr<QMimeData> wrongItem(drop({12}, {16}, {bc->getSelectableId()}));
    for (QMimeData* mime : {foreign.get(), unknown.get(), wrongMask.get(), wrongItem.get()})
        m_pDock->handleMimeData(6, mime);
    QByteArray damaged;
    {
        // The count announces over four billion items and only one follows. The reader must give
        // up on such a list without reserving room for it.
        QDataStream stream(&damaged, QIODevice::WriteOnly);
        stream << qint64(-1) << qint64(1) << m_nSimulationId << quint32(0xFFFFFFFF) << qint64(11);
    }
    QMimeData huge;
    huge.setData(CDragData::mimeType(), damaged);
    m_pDock->handleMimeData(6, &huge);
    QByteArray unequal;
    {
        // Two items come with a single mask and a single selectable. The lists are matched by
        // position, so unequal lengths make the whole drop unusable.
        QDataStream stream(&unequal, QIODevice::WriteOnly);
        stream << qint64(-1) << qint64(1) << m_nSimulationId << quint32(2) << qint64(11) << qint64(12) << quint32(1)
               << qint64(128) << quint32(1) << qint64(-1);
    }
    QMimeData uneven;
    uneven.setData(CDragData::mimeType(), unequal);
    m_pDock->handleMimeData(6, &uneven);
    EXPECT_EQ(solver().saveToByteArray(), pack);
    // The scripted cancel and the scope answer have both been used up, so neither can slip into
    // the log dialog below.
    EXPECT_EQ(TestPrompt().pendingAnswers(), 0);

    // Zones dropped on the log table pair every chosen quantity with every zone.
    const QStringList offered = getLogParameterExtractedNames(MORVEKSolverDravo);
    // Entries already in the log file are skipped below by this count.
    const int pairs = solver().getLogFileParameterList(0).size();
    answerList({offered.at(0), offered.at(1)});
    std::unique_ptr<QMimeData> zones(drop({11, 12, 11}, {128, 128, 16}, {-1, -1, bc->getSelectableId()}));
    m_pDock->handleMimeData(8, zones.get());
    // The quantity is the outer loop and the zone the inner one: 2 quantities times 2 zones give 4
    // entries. The boundary in the drop adds none, although it names zone 11 again.
    EXPECT_EQ(solver().getLogFileScopeIdList(0).mid(pairs), QVector<qint64>({11, 12, 11, 12}));
    EXPECT_EQ(solver().getLogFileParameterList(0).mid(pairs),
              QStringList({offered.at(0), offered.at(0), offered.at(1), offered.at(1)}));
}

TEST_F(CSolverDataDockOutputTest, DeletionTakesTheSelectedRowsInOneStep)
{
    // Boundary types 1 to 4 mark the new entries, so those left after the deletion can be told
    // apart. With the scope already present the table has five rows.
    for (int i = 0; i < 4; ++i)
    {
        const int entry = solver().addOutputFileData(0);
        solver().setOutputFileDataBCType(0, entry, i + 1);
        solver().setOutputFileDataType(0, entry, 1);
    }
    m_pDock->updateData();
    ASSERT_EQ(table("m_pOutputScopeTable")->rowCount(), 5);
    const qint64 undo = undoCount();
    CTableWidget* scopes = table("m_pOutputScopeTable");
    scopes->setSelectionMode(QAbstractItemView::MultiSelection);
    scopes->selectRow(1);
    scopes->selectRow(3);
    pressDelete("m_pOutputScopeTable");
    ASSERT_EQ(solver().getOutputFileDataCount(0), 3);
    // Rows 1 and 3 held types 1 and 3. Types 2 and 4 move up to entries 1 and 2, which shows that
    // removing one row did not shift the choice of the other.
    EXPECT_EQ(solver().getOutputFileDataBCType(0, 1), 2);
    EXPECT_EQ(solver().getOutputFileDataBCType(0, 2), 4);
    EXPECT_EQ(undoCount(), undo + 1);

    // Nothing selected, nothing deleted: no step.
    scopes->clearSelection();
    pressDelete("m_pOutputScopeTable");
    EXPECT_EQ(undoCount(), undo + 1);

    // The component table deletes only while its remove button works.
    const QVector<qint64> active = solver().getYuvoActiveIdList();
    // The delete signal is sent even though the button is closed, so the dock has to apply the
    // button's rule to this route too.
    table("m_pComponentsTable")->selectRow(1);
    pressDelete("m_pComponentsTable");
    EXPECT_EQ(solver().getYuvoActiveIdList(), active);

    // Files go with their row; the first remaining file becomes current.
    table("m_pLogFileTable")->selectRow(0);
    click("m_pRemoveLogFileB");
    EXPECT_EQ(solver().getLogFileCount(), 0);
    // No log file remains to become current, so the tab that edits one is closed.
    EXPECT_FALSE(widget("m_pLogParametersTab")->isEnabled());
}

TEST_F(CSolverDataDockOutputTest, ScopeNamesFollowRenamedAndDeletedItems)
{
    CZone* zone = add<CZone>(ItemTypeZone, 7, "wing", IVector3D(3, 3, 3));
    const int entry = solver().addOutputFileData(0);
    solver().setOutputFileDataScopeId(0, entry, 7);
    m_pDock->updateData();
    EXPECT_EQ(column("m_pOutputScopeTable", 0).value(entry), "wing");

    // Binding the same simulation again shows the names anew.
    zone->setName("tail", 0);
    // The id has not changed, but binding must still refill the table, as the rename alone did not
    // refresh it.
    m_pDock->setSimulationId(m_nSimulationId);
    EXPECT_EQ(column("m_pOutputScopeTable", 0).value(entry), "tail");

    // A deleted zone of the bound simulation refreshes the names once the deletion is done;
    // other kinds of selectables do not.
    m_pDock->show();
    zone->setName("fin", 0);
    // A mask of 16 marks a boundary. Even after the event loop has run, the old name must still be
    // shown.
    CTextSelectable boundary("x", 16, m_nSimulationId);
    m_pDock->SlotSelectableDeleted(&boundary);
    QCoreApplication::processEvents();
    EXPECT_EQ(column("m_pOutputScopeTable", 0).value(entry), "tail");
    CTextSelectable deleted("x", 128, m_nSimulationId);
    m_pDock->SlotSelectableDeleted(&deleted);
    // The slot is called while the deletion is still under way, so it may only schedule the
    // refresh. "tail" here and "fin" after the events are processed show that the refresh was put
    // off and then took place.
    EXPECT_EQ(column("m_pOutputScopeTable", 0).value(entry), "tail");
    QCoreApplication::processEvents();
    EXPECT_EQ(column("m_pOutputScopeTable", 0).value(entry), "fin");
}
