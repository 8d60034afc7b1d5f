// Formula variables made in the variables dialog of the real main window are
// kept in the settings store: in a new run of the program they, and the
// extreme point of one of them a complete restart brings back, are there
// again; deleted with what uses them, they are gone from the store and stay
// gone in the next run.

#include "modules/plot3d/CPlot3DWindowFixture.h"

#include "modules/common/BlockPlacementSteps.h"

#include "common/QtPrinters.h"
#include "data/variable/CExpressionVariable.h"
#include "modules/plot3d/model/Plot3DMasks.h"
#include "selection/CExtremePointSelectable.h"
#include "selection/CSelectable.h"
#include "ui/PickVariable.h"
#include "ui/panel/CItemPanel.h"
#include "ui/postdocks/CExtremeDataDock.h"
#include "view/CDrawable.h"
#include "view/CPointDrawable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QSettings>

namespace
{
class CPlot3DUserVariableWindowTest : public CPlot3DWindowFixture
{
protected:
    // The extreme point dock on show, or null.
    CExtremeDataDock* extremeDock() const
    {
        for (CExtremeDataDock* dock : m_pWindow->findChildren<CExtremeDataDock*>())
            if (dock->isVisible())
                return dock;
        return nullptr;
    }
    // The only extreme point of the only simulation, or null.
    static CExtremePointSelectable* extremePoint()
    {
        const ISimulation* shown = BlockPlacementSteps::simulation();
        const QVector<ISelectable*> points =
            shown ? SelectableManager()->getSelectableList(-1, shown->getId(), Plot3DMask::ExtremePoints, false)
                  : QVector<ISelectable*>();
        return points.size() == 1 ? dynamic_cast<CExtremePointSelectable*>(points.first()) : nullptr;
    }
    // The user variables in the settings store: "name = formula (position) uses [entries]" each.
    static QStringList stored()
    {
        const QSettings settings(QSettings::UserScope, "MORVEK", "TAVLO");
        const QStringList ids = settings.value("variable/id").toStringList();
        const QStringList names = settings.value("variable/name").toStringList();
        const QStringList formulas = settings.value("variable/formula").toStringList();
        const QStringList positions = settings.value("variable/position").toStringList();
        QStringList entries;
        for (int i = 0; i < ids.size(); ++i) {
            QStringList used;
            for (const QString& id : settings.value(QString("variable/usedvar%1").arg(i)).toStringList())
                used.append(names.value(ids.indexOf(id), id));
            entries.append(QString("%1 = %2 (%3) uses [%4]")
                               .arg(names.value(i), formulas.value(i), positions.value(i), used.join(", ")));
        }
        return entries;
    }
    // The variable of the name at nodes: "name = formula" when it is a valid formula variable.
    static QString variable(const QString& name)
    {
        const ISimulation* shown = BlockPlacementSteps::simulation();
        const qint64 id =
            shown ? VariableManager()->searchVariable(shown->getId(), name, VariablePosition_Nodes) : -1;
        const auto* formula = dynamic_cast<const CExpressionVariable*>(VariableManager()->getVariable(id));
        return formula && formula->getIsValid() ? name + " = " + formula->getFormula(false, false) : QString();
    }
    // A block of 4 x 3 x 2 nodes, node (i, j, k) at (i - 1, j - 1, k - 1), analysed and saved (so that
    // a restart finds its file), and its extreme point made with Create > Extreme Point: in its dock
    // the variable's button makes the variables (name, formula) and picks the first, then the maximum
    // is chosen. Null when a step fails.
    CExtremePointSelectable* blockMaximumOf(const QVector<QPair<QString, QString>>& made)
    {
        writeFiles("case", {{IVector3D(4, 3, 2), [](qint64 i, qint64 j, qint64 k) {
                                 return DVector3D(double(i - 1), double(j - 1), double(k - 1));
                             }}});
        if (analyseFiles("case", 1) == -1)
            return nullptr;
        BlockPlacementSteps::saveAndOpen(m_pWindow.get(), m_Dir.filePath("case.tavlo"));
        const qint64 view = m_pWindow->getActiveViewId();
        CItem* block = BlockPlacementSteps::block();
        if (!block)
            return nullptr;
        SelectableManager()->selectOnly(view, block->getSimulationId(), block->getMainSelectable(view));
        m_pWindow->updatePossibleActions();
        moduleAction("Extreme Point")->trigger();
        CExtremeDataDock* dock = extremeDock();
        if (!dock)
            return nullptr;
        TestPrompt().answerDialog([made](QDialog* variables) {
            for (const auto& variable : made)
                createVertexVariable(variables, variable.first, variable.second);
            return pickVariable(made.first().first)(variables);
        });
        dock->findChild<QPushButton*>("m_pVariableB")->click();
        TestPrompt().clear();
        dock->findChild<QComboBox*>("m_pExtremeCB")->setCurrentIndex(1);
        return extremePoint();
    }
    // Deletes the variable in the variables dialog (the tool bar's Browse), answering its question Yes.
    void deleteVariable(const QString& name) const
    {
        TestPrompt().answerDialog([name](QDialog* variables) {
            auto* tree = variables->findChild<QTreeWidget*>("m_pVariableTree");
            for (QTreeWidgetItemIterator it(tree); *it; ++it)
                (*it)->setSelected((*it)->text(0) == name);
            TestPrompt().answer(PromptButton::Yes);
            variables->findChild<QPushButton*>("m_pDeleteB")->click();
            return int(QDialog::Rejected);
        });
        action("Browse", 0)->trigger();
        TestPrompt().clear();
    }
    // File > Export > Restart > Complete into case.crst; its path.
    QString exportRestart() const
    {
        const QString restart = m_Dir.filePath("case.crst");
        TestPrompt().answer(restart);
        menuAction(topMenu(m_pWindow.get(), "File"), "Complete")->trigger();
        TestPrompt().clear();
        return restart;
    }
    // File > Import > Restart > Complete (Data and Display) of the file.
    void importRestart(const QString& file) const
    {
        TestPrompt().answer(file);
        menuAction(topMenu(m_pWindow.get(), "File"), "Complete (Data and Display)")->trigger();
        TestPrompt().clear();
        QCoreApplication::processEvents();
    }
};
} // namespace

TEST_F(CPlot3DUserVariableWindowTest, AFormulaVariableAndWhatUsesItComeBackInTheNextRunUntilDeleted)
{
    build();
    if (!showWindow(1200, 800))
        GTEST_SKIP() << "no display";
    // Node (i, j, k) at (i - 1, j - 1, k - 1): 2 x + y is largest, 8, at (4, 3, k). "XY" made as
    // X*2+Y, "Twice" as twice XY, and the maximum of XY.
    CExtremePointSelectable* point = blockMaximumOf({{"XY", "<X>*2+<Y>"}, {"Twice", "<XY>*2"}});
    ASSERT_TRUE(point);
    EXPECT_EQ(point->getColumnText(0), "MAX(XY)");
    EXPECT_EQ(point->getColumnText(1), "8");
    const QStringList kept{"XY = <X>*2+<Y> (1) uses []", "Twice = <XY>*2 (1) uses [XY]"};
    EXPECT_EQ(stored(), kept);

    const QString restart = exportRestart();
    ASSERT_TRUE(QFile::exists(restart));

    // A new run: the variables and the extreme point of XY come back with the restart.
    startNewRun();
    if (!showWindow(1200, 800))
        GTEST_SKIP() << "no display";
    EXPECT_EQ(stored(), kept);
    importRestart(restart);
    ASSERT_TRUE(BlockPlacementSteps::simulation());
    EXPECT_EQ(variable("XY"), "XY = <X>*2+<Y>");
    EXPECT_EQ(variable("Twice"), "Twice = <XY>*2");
    point = extremePoint();
    ASSERT_TRUE(point);
    EXPECT_EQ(point->getColumnText(0), "MAX(XY)");
    EXPECT_EQ(point->getColumnText(1), "8");

    // Deleted in the variables dialog (the tool bar's Browse), XY goes with Twice, which uses it, from the store as well.
    deleteVariable("XY");
    EXPECT_EQ(variable("XY"), QString());
    EXPECT_EQ(variable("Twice"), QString());
    EXPECT_EQ(stored(), QStringList());

    // And in the next run they stay gone.
    startNewRun();
    if (!showWindow(1200, 800))
        GTEST_SKIP() << "no display";
    importRestart(restart);
    ASSERT_TRUE(BlockPlacementSteps::simulation());
    EXPECT_EQ(variable("XY"), QString());
    point = extremePoint();
    ASSERT_TRUE(point);
    EXPECT_EQ(point->getColumnText(0), "MAX(Not Set)");
}

TEST_F(CPlot3DUserVariableWindowTest, DeletingAVariableEmptiesItsExtremePointNowAndInTheNextRun)
{
    build();
    if (!showWindow(1200, 800))
        GTEST_SKIP() << "no display";
    // XY2 = 10 x + y is largest, 32, at (4, 3, k).
    CExtremePointSelectable* point = blockMaximumOf({{"XY2", "<X>*10+<Y>"}});
    ASSERT_TRUE(point);
    // The point as the items panel lists it, its value, and its marker drawn or not.
    const auto shown = [&]() -> QString {
        CExtremePointSelectable* now = extremePoint();
        auto* panel =
            SimulationManager()->getItemPanel(m_pWindow->getActiveViewId(), BlockPlacementSteps::simulation()->getId());
        auto* tree = panel ? panel->findChild<QTreeWidget*>("m_pCategoryTreeList") : nullptr;
        if (!now || !tree)
            return "none";
        QStringList rows;
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->text(0).startsWith("MAX("))
                rows.append((*it)->text(0));
        return rows.join(", ") + " " + now->getColumnText(1) +
               (now->getMarker()->getIsMasked() ? " unmarked" : " marked");
    };
    EXPECT_EQ(shown(), "MAX(XY2) 32 marked");

    // Deleted in the variables dialog: the point shows none at once.
    deleteVariable("XY2");
    EXPECT_EQ(variable("XY2"), QString());
    EXPECT_EQ(point->getExtremeVariable(), -1);
    EXPECT_EQ(shown(), "MAX(Not Set) - unmarked");
    // A variable made next, which may take the deleted one's id, is not taken up by the point.
    TestPrompt().answerDialog([](QDialog* variables) {
        createVertexVariable(variables, "Other", "<X>*3");
        return int(QDialog::Rejected);
    });
    action("Browse", 0)->trigger();
    TestPrompt().clear();
    EXPECT_EQ(variable("Other"), "Other = <X>*3");
    EXPECT_EQ(shown(), "MAX(Not Set) - unmarked");

    // Exported now, the point comes back without a variable in the next run.
    const QString restart = exportRestart();
    ASSERT_TRUE(QFile::exists(restart));
    startNewRun();
    if (!showWindow(1200, 800))
        GTEST_SKIP() << "no display";
    importRestart(restart);
    ASSERT_TRUE(BlockPlacementSteps::simulation());
    EXPECT_EQ(variable("XY2"), QString());
    EXPECT_EQ(shown(), "MAX(Not Set) - unmarked");
}

namespace
{
// The simulation opened from the file, or null.
ISimulation* openedFrom(const QString& file)
{
    for (qint64 id : SimulationManager()->getSimulationIdList()) {
        ISimulation* simulation = SimulationManager()->getSimulation(id);
        if (simulation && simulation->getFileName() == file)
            return simulation;
    }
    return nullptr;
}
} // namespace

// A formula over two simulations, Diff = R of case a minus R of case b (1 + x and 1), colours a's block; both
// cases saved. In a new run of the program, whichever case is opened first, a's block is coloured by
// Diff over the two cases again (its range that of x) once both are open, and a asks nothing when
// closed.
TEST_F(CPlot3DUserVariableWindowTest, AFormulaOverTwoSimulationsComesBackWhicheverCaseOpensFirst)
{
    build();
    if (!showWindow(1200, 800))
        GTEST_SKIP() << "no display";
    const auto node = [](qint64 i, qint64 j, qint64 k) {
        return DVector3D(double(i - 1), double(j - 1), double(k - 1));
    };
    writeFiles("a", {{IVector3D(4, 3, 2), node}}, [](const DVector3D& p) {
        return std::array<double, 5>{1.0 + p.x, 0, 0, 0, 0};
    });
    writeFiles("b", {{IVector3D(4, 3, 2), node}}, [](const DVector3D&) {
        return std::array<double, 5>{1.0, 0, 0, 0, 0};
    });
    const qint64 a = analyseFiles("a", 1);
    const qint64 b = analyseFiles("b", 1);
    ASSERT_TRUE(a != -1 && b != -1);
    const qint64 view = m_pWindow->getActiveViewId();
    const auto activate = [this, view](qint64 simulation) {
        SimulationManager()->setActiveSimulationId(view, simulation);
        m_pWindow->SlotActiveSimulationChanged();
    };
    const auto saveAs = [this](const QString& file) {
        TestPrompt().answer(file);
        action("Save As...")->trigger();
        TestPrompt().clear();
        ASSERT_TRUE(QFile::exists(file));
    };
    const QString fileA = m_Dir.filePath("a.tavlo");
    const QString fileB = m_Dir.filePath("b.tavlo");
    activate(b);
    saveAs(fileB);

    // Made in a's variables dialog with the simulations compared, and picked for a's block.
    activate(a);
    const CItem* blockA = SimulationManager()->getSimulation(a)->getItemList(0).value(0);
    ASSERT_TRUE(blockA);
    SelectableManager()->selectOnly(view, a, blockA->getMainSelectable(view));
    m_pWindow->updatePossibleActions();
    action("Shaded")->trigger();
    const QString formula = QString("<%1@R>-<%2@R>").arg(a).arg(b);
    TestPrompt().answerDialog([formula](QDialog* variables) {
        TestPrompt().answer(QString("Vertex Variable"));
        TestPrompt().answerDialog([formula](QDialog* expression) {
            expression->findChild<QLineEdit*>("m_pVariableNameE")->setText("Diff");
            expression->findChild<QCheckBox*>("m_pSimulationCompareCB")->click();
            expression->findChild<QPlainTextEdit*>("m_pExpressionT")->setPlainText(formula);
            expression->findChild<QPushButton*>("m_pOKB")->click();
            return expression->result();
        });
        variables->findChild<QPushButton*>("m_pCreateB")->click();
        return pickVariable("Diff")(variables);
    });
    action("Browse", 0)->trigger();
    TestPrompt().clear();
    // The colouring of a's block: its variable over which simulations, and its range.
    const auto colouring = [view, fileA]() -> QString {
        ISimulation* shown = openedFrom(fileA);
        const CItem* block = shown ? shown->getItemList(0).value(0) : nullptr;
        const auto* main = block ? dynamic_cast<const CSelectable*>(block->getMainSelectable(view)) : nullptr;
        const CDrawable* drawable = main ? main->getDrawableList(false).value(0) : nullptr;
        const IVariable* variable = drawable ? VariableManager()->getVariable(drawable->getScalarVariable()) : nullptr;
        if (!variable)
            return "no variable";
        QStringList over;
        for (qint64 id : variable->getSimulationIdList())
            over << QFileInfo(SimulationManager()->getSimulation(id)->getFileName()).fileName();
        const QPointF range = drawable->getColormapRange();
        return QString("%1 over %2 from %3 to %4")
            .arg(variable->getName(), over.join(", "))
            .arg(range.x())
            .arg(range.y());
    };
    saveAs(fileA);
    const QString coloured = "Diff over a.tavlo, b.tavlo from 0 to 3";
    EXPECT_EQ(colouring(), coloured);
    EXPECT_EQ(stored().size(), 1);

    for (const bool aFirst : {true, false}) {
        SCOPED_TRACE(aFirst ? "a opened first" : "b opened first");
        startNewRun();
        if (!showWindow(1200, 800))
            GTEST_SKIP() << "no display";
        for (const QString& file : aFirst ? QStringList{fileA, fileB} : QStringList{fileB, fileA}) {
            TestPrompt().answer(file);
            action("Open...")->trigger();
            TestPrompt().clear();
        }
        ASSERT_EQ(SimulationManager()->getSimulationIdList().size(), 2);
        EXPECT_EQ(colouring(), coloured);
        ISimulation* opened = openedFrom(fileA);
        ASSERT_TRUE(opened);
        EXPECT_FALSE(opened->getIsChangedSinceSaved());
    }
}
