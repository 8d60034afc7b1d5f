#pragma once

// A block module's results folders analysed through File > Analyze... in the real
// main window, with the analysis services for tables. The folders written here hold
// the steps run-t1, run-t2 and run-t3, each the 8 hexahedra over [0, 2]^3 whose
// bottom is the condition "wall" (a wall: drawn shaded), with the vertex fields
// P = 100 t + x, U = 2 and V = W = 0 at step t, in the CGNS file "s<t>.cgns". A step
// whose values cannot be read, whenever that is found, shows no numbers: the wall in
// its shade colour, its legend's note, "-" in a table, no range taken from it; and it
// is told once, with its file, step and reason.

#include "modules/common/CBlockWindowFixture.h"

#include "analysis/AnalysisServices.h"
#include "analysis/filter/CDataFilterManager.h"
#include "analysis/filter/CFluxDataFilter.h"
#include "analysis/item/CAnalyzeItemManager.h"
#include "common/CPipeGuard.h"
#include "common/PixelContrast.h"
#include "data/variable/CVariableManager.h"
#include "framework/IAnalyzeItemService.h"
#include "framework/ISimulation.h"
#include "modules/common/CBlockSimulation.h"
#include "modules/common/CUnstructuredBlock.h"
#include "modules/common/SimulationFiles.h"
#include "modules/common/ViewPane.h"
#include "selection/CCoordinateSurfaceSelectable.h"
#include "selection/CExtremePointSelectable.h"
#include "selection/CPlaneIntersector.h"
#include "selection/CSelectable.h"
#include "ui/AnalysisItemsInWindow.h"
#include "ui/ColormapDialogFields.h"
#include "ui/docks/CDockWidget.h"
#include "ui/widgets/CTabBar.h"
#include "ui/widgets/CTabWidget.h"
#include "ui/window/MainWindowFactories.h"
#include "view/CAnnotationColormap.h"
#include "view/CDrawable.h"
#include "view/COglViewer.h"
#include "view/COpenGLDrawer.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QPushButton>

#include <functional>
#include <limits>

template <class Traits> class CBlockResultsFixture : public CBlockWindowFixture<Traits>
{
protected:
    using Base = CBlockWindowFixture<Traits>;
    using Base::m_Folder;
    using Base::m_pWindow;

    void SetUp() override
    {
        Base::SetUp();
        installAnalysisServices();
    }
    void TearDown() override
    {
        AnalyzeItemManager()->clearItems();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DataFilterManager()->shutdown();
        Base::TearDown();
        setAnalyzeItemService(nullptr);
    }

    // Shows the window and waits for it; false (the test skipped) without a display.
    bool showWindowOnScreen()
    {
        if (QGuiApplication::platformName() == "offscreen")
            return false;
        Base::showWindow();
        return QTest::qWaitForWindowExposed(m_pWindow.get());
    }

    // The grid of the steps with its fields at step t.
    static SCGNSZone stepZone(int t)
    {
        SCGNSZone zone = cgnsHexaAndTetraZones().first();
        QVector<double> p;
        for (double x : zone.x)
            p.append(100.0 * t + x);
        const int nodes = zone.x.size();
        zone.fields = {{"P", p},
                       {"U", QVector<double>(nodes, 2.0)},
                       {"V", QVector<double>(nodes, 0.0)},
                       {"W", QVector<double>(nodes, 0.0)}};
        return zone;
    }
    // Writes the folder of the name with the steps given (of 1, 2, 3), each zone as edited; its path.
    QString writeResults(const QString& name, const QVector<int>& steps = {1, 2, 3},
                         const std::function<void(SCGNSZone&)>& edit = {}) const
    {
        const QString folder = m_Folder.filePath(name);
        EXPECT_TRUE(QDir().mkpath(folder));
        for (int t : steps) {
            SCGNSZone zone = stepZone(t);
            if (edit)
                edit(zone);
            EXPECT_TRUE(writeCGNS(QString("%1/s%2.cgns").arg(folder).arg(t), zone));
            EXPECT_TRUE(writeLayout(QString("%1/run-t%2.fvlayout").arg(folder).arg(t), {QString("s%1.cgns").arg(t)}));
        }
        return folder;
    }

    // The simulation's block, or null.
    static CUnstructuredBlock* blockOf(qint64 simulation)
    {
        ISimulation* analysed = SimulationManager()->getSimulation(simulation);
        return analysed ? dynamic_cast<CUnstructuredBlock*>(analysed->getItemList(0).value(0)) : nullptr;
    }
    // The wall's selectable in the active view, or null.
    CSelectable* wallOf(qint64 simulation) const
    {
        CUnstructuredBlock* block = blockOf(simulation);
        return block ? dynamic_cast<CSelectable*>(
                           block->getBCSelectable(m_pWindow->getActiveViewId(), block->getBCIdAt(0)).value(0))
                     : nullptr;
    }
    QAction* action(const QString& text) const { return findAction(m_pWindow->getActionList(), text); }
    COpenGLDrawer* drawer() const
    {
        COglViewer* pane = findViewPane(m_pWindow->getActiveViewId());
        return pane ? pane->getOpenGLDrawer() : nullptr;
    }
    // The view as a picture with its legends on a transparent background, as the screenshot takes it.
    QImage picture() const { return drawer()->createImage(1.0, 2, false, true, false); }
    // The time dock's button to the next step.
    QPushButton* nextStepButton() const
    {
        CDockWidget* time = m_pWindow->getOwnDockList().value(DockTime);
        return time ? time->findChild<QPushButton*>("m_pForwardB") : nullptr;
    }
    // Closes the simulation through its tab, as the user does, so that the next case's view shows its own.
    void closeSimulation(qint64 simulation)
    {
        auto* tabs = m_pWindow->template findChild<CTabWidget*>("m_pSimulationTabList");
        ASSERT_TRUE(tabs);
        const int index = tabs->getTabBar()->getSimulationIdList().indexOf(simulation);
        ASSERT_GE(index, 0);
        TestPrompt().answer(PromptButton::Yes);
        emit tabs->tabCloseRequested(index);
        ASSERT_FALSE(SimulationManager()->getSimulation(simulation));
    }
    // The texts of the message boxes of the title shown since the prompt was cleared.
    static QStringList messages(const QString& title)
    {
        QStringList texts;
        for (const SPromptCall& call : TestPrompt().calls())
            if (call.kind == "message" && call.title == title)
                texts << call.text;
        return texts;
    }

    // Makes a coordinate surface x = x over the simulation's block through the module's action
    // (the simulation's only one in the view), a Flux Integration table over it with the variables
    // named (see newCutFluxTable): the table shown, null on failure. With every step, the table has
    // a row per step.
    const QTableWidget* fluxTable(qint64 simulation, double x, const QStringList& variables, bool everyStep = false)
    {
        return newCutFluxTable(m_pWindow.get(), Base::moduleAction("Coordinate Surface"), simulation, x, variables,
                               everyStep)
            .table;
    }

    // Colours the wall of the analysed simulation by P and steps through its three steps with the
    // time dock: the steps with values are coloured, with the range of their values taken by "Set
    // Selected Item(s) Range"; the missing one is in the shade colour with the legend's note, and the
    // command leaves its range as it was.
    void expectOnlyStepWithoutValues(qint64 simulation, int missing = 2)
    {
        CSelectable* wall = wallOf(simulation);
        ASSERT_TRUE(wall);
        const qint64 view = m_pWindow->getActiveViewId();
        SelectableManager()->selectOnly(view, simulation, QVector<ISelectable*>{wall});
        auto* field = m_pWindow->template findChild<QLineEdit*>("m_pScalarField");
        ASSERT_TRUE(field);
        field->setText("P");
        emit field->editingFinished();
        // Drawn unselected: a selection is outlined in a colour of its own.
        SelectableManager()->selectOnly(view, simulation, QVector<ISelectable*>());
        QPushButton* next = nextStepButton();
        ASSERT_TRUE(next);
        ASSERT_EQ(SimulationManager()->getSimulationTimeCode(view, simulation, false), 1.0);
        for (int t = 1; t <= 3; ++t) {
            SCOPED_TRACE(t);
            if (t > 1)
                next->click();
            ASSERT_EQ(SimulationManager()->getSimulationTimeCode(view, simulation, false), double(t));
            const QPair<int, int> pixels = colouredAndGrey(picture());
            QCoreApplication::processEvents();
            const CDrawable* drawn = wall->getDrawableList(false).value(0);
            ASSERT_TRUE(drawn);
            const QPointF before = drawn->getColormapRange();
            SelectableManager()->selectOnly(view, simulation, QVector<ISelectable*>{wall});
            action("Set Selected Item(s) Range")->trigger();
            SelectableManager()->selectOnly(view, simulation, QVector<ISelectable*>());
            if (t != missing) {
                EXPECT_GT(pixels.first, 100);
                EXPECT_FALSE(drawn->getValuesMissing());
                EXPECT_EQ(drawn->getColormapRange(), QPointF(100.0 * t, 100.0 * t + 2.0));
                EXPECT_NE(wall->getAnnotationColormap()->getLabelTexts(), QStringList{"No values shown"});
                continue;
            }
            EXPECT_EQ(pixels.first, 0);
            EXPECT_GT(pixels.second, 100);
            EXPECT_TRUE(drawn->getValuesMissing());
            EXPECT_EQ(wall->getAnnotationColormap()->getLabelTexts(), QStringList{"No values shown"});
            EXPECT_EQ(drawn->getColormapRange(), before);
        }
    }
    // The Min and Max fields of the colormap dialog opened over the selectable, closed with Cancel.
    QStringList colormapDialogRange(qint64 simulation, CSelectable* selectable) const
    {
        return ::colormapDialogRange(action("Colormap Dialog"), m_pWindow->getActiveViewId(), simulation, selectable);
    }
    // Colours the wall by P through the Scalar box and shows its legend, the wall left selected.
    void colourByP(qint64 simulation, CSelectable* wall) const
    {
        SelectableManager()->selectOnly(m_pWindow->getActiveViewId(), simulation, QVector<ISelectable*>{wall});
        auto* field = m_pWindow->template findChild<QLineEdit*>("m_pScalarField");
        field->setText("P");
        emit field->editingFinished();
        action("Show / Hide Legend")->trigger();
    }
    // The wall coloured by P through the Scalar box first at step 2, damaged after the analysis:
    // there the range is not had (the legend's note, the colormap dialog's fields empty, the wall
    // in its shade colour); at step 3 it is taken from that step's values, as if P were chosen there.
    void checkARangeFirstSetAtAStepWithoutValuesIsTakenAtTheNextStep()
    {
        if (!showWindowOnScreen())
            GTEST_SKIP() << "needs a display";
        const QString folder = writeResults("first");
        const qint64 simulation = Base::analyse(folder);
        ASSERT_NE(simulation, -1);
        ASSERT_TRUE(QFile(folder + "/s2.cgns").resize(QFileInfo(folder + "/s2.cgns").size() / 2));
        nextStepButton()->click();
        CSelectable* wall = wallOf(simulation);
        ASSERT_TRUE(wall);
        const qint64 view = m_pWindow->getActiveViewId();
        colourByP(simulation, wall);
        SelectableManager()->selectOnly(view, simulation, QVector<ISelectable*>());
        EXPECT_EQ(colouredAndGrey(picture()).first, 0);
        EXPECT_EQ(wall->getAnnotationColormap()->getLabelTexts(), QStringList{"No values shown"});
        EXPECT_EQ(colormapDialogRange(simulation, wall), QStringList({"", ""}));
        nextStepButton()->click();
        ASSERT_EQ(SimulationManager()->getSimulationTimeCode(view, simulation, false), 3.0);
        EXPECT_GT(colouredAndGrey(picture()).first, 100);
        EXPECT_EQ(wall->getAnnotationColormap()->getLabelTexts(), QStringList({"300.000", "302.000"}));
        EXPECT_EQ(colormapDialogRange(simulation, wall), QStringList({"300", "302"}));
        closeSimulation(simulation);
    }

    // A CGNS field P with one node at -inf, one at +inf and one NaN on the wall (at (0, 0, 0), (1,
    // 0, 0) and (2, 0, 0)): the legend and "Set Selected Item(s) Range" take the finite values, the
    // three nodes show in the colour of values that are not finite, and a flux table over the cut
    // x = 0.5 through two of them has no integral and says why.
    void checkRangesAreTakenOverTheFiniteValues()
    {
        if (!showWindowOnScreen())
            GTEST_SKIP() << "needs a display";
        const QString folder = writeResults("infinite", {1}, [](SCGNSZone& zone) {
            QVector<double>& p = zone.fields.first().values;
            p[0] = -std::numeric_limits<double>::infinity();
            p[1] = std::numeric_limits<double>::infinity();
            p[2] = std::numeric_limits<double>::quiet_NaN();
        });
        const qint64 simulation = Base::analyse(folder);
        ASSERT_NE(simulation, -1);
        CSelectable* wall = wallOf(simulation);
        ASSERT_TRUE(wall);
        const qint64 view = m_pWindow->getActiveViewId();
        colourByP(simulation, wall);
        action("Set Selected Item(s) Range")->trigger();
        SelectableManager()->selectOnly(view, simulation, QVector<ISelectable*>());
        const CDrawable* drawn = wall->getDrawableList(false).value(0);
        ASSERT_TRUE(drawn);
        EXPECT_EQ(drawn->getColormapRange(), QPointF(100, 102));
        EXPECT_EQ(wall->getAnnotationColormap()->getLabelTexts(), QStringList({"100.000", "102.000"}));
        const QImage shown = drawer()->createImage(1.0, 2, false, false, false);
        int pink = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                pink += shown.pixel(x, y) == qRgb(255, 102, 178) ? 1 : 0;
        EXPECT_GT(pink, 0);
        EXPECT_GT(colouredAndGrey(shown).first, pink);

        const QTableWidget* table = fluxTable(simulation, 0.5, {"P", "U", "V", "W"});
        ASSERT_TRUE(table);
        const QTableWidgetItem* cell = tableCell(table, 0, "Int(S * Nx)");
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->text(), "-");
        EXPECT_EQ(cell->toolTip(), "P has values that are not finite on " + blockOf(simulation)->getFullName());
        EXPECT_EQ(tableText(table, 0, "Area"), "4");
        closeSimulation(simulation);
    }

    // The flux table over x = 0.5 (area 4) at every step: the numbers of steps 1 and 3, none at step 2.
    void expectNoNumbersAtStepTwoInATable(qint64 simulation)
    {
        const QTableWidget* table = fluxTable(simulation, 0.5, {"P", "U", "V", "W"}, true);
        ASSERT_TRUE(table);
        // The cut is hidden, so that the view shows the wall alone (its outline has a colour of its own).
        for (ISelectable* selectable :
             SelectableManager()->getAllSimulationSelectableList(m_pWindow->getActiveViewId(), simulation))
            if (auto* cut = dynamic_cast<CCoordinateSurfaceSelectable*>(selectable))
                cut->setVisible(false, false);
        ASSERT_EQ(table->rowCount(), 3);
        for (int t = 1; t <= 3; ++t) {
            SCOPED_TRACE(t);
            EXPECT_EQ(tableText(table, t - 1, "Time Index"), QString::number(t));
            if (t != 2) {
                EXPECT_NEAR(tableText(table, t - 1, "Int(S * Nx)").toDouble(), 4.0 * (100.0 * t + 0.5), 1e-6);
                EXPECT_NEAR(tableText(table, t - 1, "Flux").toDouble(), 2.0 * 4.0 * (100.0 * t + 0.5), 1e-6);
                continue;
            }
            for (const char* column : {"Int(S * Nx)", "Flux"}) {
                const QTableWidgetItem* cell = tableCell(table, 1, column);
                ASSERT_TRUE(cell) << column;
                EXPECT_EQ(cell->text(), "-") << column;
            }
        }
    }

    // A coordinate surface made while the wall is selected cuts the wall alone: the status line
    // says so, and at x = 0.5 that cut is a line, so a Flux and a Force / Moment Distribution table
    // on it say why they show no numbers (their cells "-", never 0, the slices hidden). The wall
    // dropped on a force table itself is refused with why. With nothing selected the cut is the
    // block's exact slice.
    void checkACutOfASelectedWallSaysItHasNoArea()
    {
        if (!showWindowOnScreen())
            GTEST_SKIP() << "needs a display";
        const qint64 simulation = Base::analyse(writeResults("wallcut"));
        ASSERT_NE(simulation, -1);
        CSelectable* wall = wallOf(simulation);
        ASSERT_TRUE(wall);
        const QString name = wall->getColumnText(0);
        const qint64 view = m_pWindow->getActiveViewId();
        const auto cuts = [&] { return coordinateSurfacesOf(view, simulation); };
        auto* status = m_pWindow->template findChild<QStatusBar*>();
        ASSERT_TRUE(status);
        SelectableManager()->selectOnly(view, simulation, QVector<ISelectable*>{wall});
        Base::moduleAction("Coordinate Surface")->trigger();
        EXPECT_EQ(status->currentMessage(), "Coordinate surface through " + name);
        ASSERT_EQ(cuts().size(), 1);
        CCoordinateSurfaceSelectable* cut = cuts().first();
        EXPECT_EQ(cut->getPlaneIntersector()->getSubjectIdList(), QVector<qint64>{wall->getSelectableId()});
        cut->getPlaneIntersector()->setPlane(DVector3D(1, 0, 0), 0.5);
        const QString why = "the cut of " + name + " at x = 0.5 is a line: no area";

        CAnalyzeItem* flux = fluxTableOver(m_pWindow.get(), view, simulation, cut, {"P", "U", "V", "W"});
        ASSERT_TRUE(flux);
        CAnalyzeItem* forces = createAnalyzeItem(m_pWindow.get(), "Table", "Force / Moment Distribution",
                                                 AnalyzeItem_ForceDistributionTable);
        ASSERT_TRUE(forces);
        const std::unique_ptr<QMimeData> cutDrag = itemPanelDrag(view, simulation, cut);
        ASSERT_TRUE(cutDrag && forces->dragEnterEvent(cutDrag.get()));
        forces->dropEvent(cutDrag.get());
        for (CAnalyzeItem* item : {flux, forces}) {
            SCOPED_TRACE(item->getDisplayName().toStdString());
            const QTableWidget* table = shownAnalyzeTable(m_pWindow.get(), item);
            ASSERT_TRUE(table);
            ASSERT_GE(table->rowCount(), 1);
            // The flux row shows it has no numbers; the slices of no area are hidden.
            for (int row = 0; row < table->rowCount(); ++row)
                EXPECT_EQ(table->isRowHidden(row), item == forces) << row;
            const QTableWidgetItem* area = tableCell(table, 0, "Area");
            ASSERT_TRUE(area);
            EXPECT_EQ(area->text(), "-");
            EXPECT_EQ(area->toolTip(), why);
            const auto* note = table->parentWidget()->findChild<QLabel*>("m_pStatusL");
            ASSERT_TRUE(note);
            EXPECT_TRUE(note->isVisibleTo(note->parentWidget()));
            EXPECT_EQ(note->text(), why);
        }

        // The wall itself gives no forces: the drop is refused, and the status line says why.
        const std::unique_ptr<QMimeData> wallDrag = itemPanelDrag(view, simulation, wall);
        ASSERT_TRUE(wallDrag);
        const qint64 sources = forces->getDataSourceCount();
        EXPECT_FALSE(forces->dragEnterEvent(wallDrag.get()));
        EXPECT_EQ(status->currentMessage(),
                  name + " cannot be integrated over: force tables take grid surfaces and coordinate surfaces");
        EXPECT_EQ(forces->getDataSourceCount(), sources);

        // With nothing selected the cut goes through the block: its slice of area 4, and no note.
        const SCutFluxTable slice = newCutFluxTable(m_pWindow.get(), Base::moduleAction("Coordinate Surface"),
                                                    simulation, 0.5, {"P", "U", "V", "W"});
        ASSERT_TRUE(slice.table);
        ASSERT_EQ(slice.table->rowCount(), 1);
        EXPECT_FALSE(slice.table->isRowHidden(0));
        EXPECT_NEAR(tableText(slice.table, 0, "Area").toDouble(), 4.0, 1e-9);
        const auto* none = slice.table->parentWidget()->findChild<QLabel*>("m_pStatusL");
        ASSERT_TRUE(none);
        EXPECT_FALSE(none->isVisibleTo(none->parentWidget()));
    }

    // The simulation open in the window (the only one), or -1.
    static qint64 onlySimulation()
    {
        const QVector<qint64> ids = SimulationManager()->getSimulationIdList();
        return ids.size() == 1 ? ids.first() : -1;
    }
    // File > Open... of the file; the simulation opened, -1 when none.
    qint64 openFile(const QString& file)
    {
        TestPrompt().clear();
        TestPrompt().answer(file);
        menuAction(topMenu(m_pWindow.get(), "File"), "Open...")->trigger();
        TestPrompt().clear();
        return onlySimulation();
    }
    // The questions (boxes with Yes) closing the simulation's tab asks, every one answered Yes.
    QStringList closeAsking(qint64 simulation)
    {
        auto* tabs = m_pWindow->template findChild<CTabWidget*>("m_pSimulationTabList");
        const int index = tabs ? tabs->getTabBar()->getSimulationIdList().indexOf(simulation) : -1;
        if (index < 0)
            return {"no tab"};
        TestPrompt().clear();
        for (int n = 0; n < 4; ++n)
            TestPrompt().answer(PromptButton::Yes);
        emit tabs->tabCloseRequested(index);
        QStringList asked;
        for (const SPromptCall& call : TestPrompt().calls())
            if (call.kind == "message" && (call.buttons & int(PromptButton::Yes)))
                asked << call.text;
        TestPrompt().clear();
        return asked;
    }
    // The display bytes of the case file, empty when it does not read.
    static QByteArray fileDisplay(const QString& file)
    {
        SSimulationFile read;
        return SimulationFiles::read(file, Traits::name(), &read) == SimulationFiles::ReadOk ? read.display
                                                                                             : QByteArray();
    }

    // A case of an analysed folder saved with its wall coloured by P and an extreme point of P: opened
    // again while its results folder is where it was, it shows them as saved; opened while the folder is elsewhere,
    // it is drawn in its own colour with no variables, and closing it untouched asks nothing, nor
    // does saving it drop the colouring: the file's display bytes stay as they were, and with the
    // folder back the colouring shows again.
    void checkASavedColouringIsKeptWhileItCannotBeShown()
    {
        if (!showWindowOnScreen())
            GTEST_SKIP() << "needs a display";
        const QString folder = writeResults("run");
        qint64 simulation = Base::analyse(folder);
        ASSERT_NE(simulation, -1);
        CSelectable* wall = wallOf(simulation);
        ASSERT_TRUE(wall);
        SelectableManager()->selectOnly(m_pWindow->getActiveViewId(), simulation, QVector<ISelectable*>{wall});
        auto* field = m_pWindow->template findChild<QLineEdit*>("m_pScalarField");
        ASSERT_TRUE(field);
        field->setText("P");
        emit field->editingFinished();
        action("Show / Hide Legend")->trigger();
        SelectableManager()->selectOnly(m_pWindow->getActiveViewId(), simulation, QVector<ISelectable*>());
        ASSERT_GT(colouredAndGrey(picture()).first, 100);
        // And an extreme point of P over the block.
        auto* analysed = dynamic_cast<CBlockSimulation*>(SimulationManager()->getSimulation(simulation));
        ASSERT_TRUE(analysed);
        const qint64 pointId = analysed->createExtremePoint(m_pWindow->getActiveViewId(), false);
        auto* made = dynamic_cast<CExtremePointSelectable*>(
            SelectableManager()->getSelectable(m_pWindow->getActiveViewId(), simulation, pointId));
        ASSERT_TRUE(made);
        made->setExtremeVariable(VariableManager()->searchVariable(simulation, "P", VariablePosition_Nodes));
        // What the wall shows: its colouring variable, range and legend, and whether it is drawn coloured.
        const auto colouring = [this]() -> QString {
            const qint64 shown = onlySimulation();
            CSelectable* drawn = wallOf(shown);
            const CDrawable* drawable = drawn ? drawn->getDrawableList(false).value(0) : nullptr;
            if (!drawable)
                return "no wall";
            const IVariable* variable = VariableManager()->getVariable(drawable->getScalarVariable());
            const QPointF range = drawable->getColormapRange();
            const IVariable* extreme = nullptr;
            for (ISelectable* selectable :
                 SelectableManager()->getAllSimulationSelectableList(m_pWindow->getActiveViewId(), shown))
                if (const auto* point = dynamic_cast<const CExtremePointSelectable*>(selectable))
                    extreme = VariableManager()->getVariable(point->getExtremeVariable());
            return QString("%1 from %2 to %3, legend %4, %5, extreme point of %6")
                .arg(variable ? variable->getName() : QString("no variable"))
                .arg(range.x())
                .arg(range.y())
                .arg(drawn->getAnnotationColormap()->getVisible() ? "shown" : "hidden")
                .arg(colouredAndGrey(picture()).first > 100 ? "coloured" : "not coloured")
                .arg(extreme ? extreme->getName() : QString("none"));
        };
        const QString coloured = colouring();
        EXPECT_EQ(coloured, "P from 100 to 102, legend shown, coloured, extreme point of P");
        const QString file = m_Folder.filePath("case.tavlo");
        TestPrompt().clear();
        TestPrompt().answer(file);
        menuAction(topMenu(m_pWindow.get(), "File"), "Save As...")->trigger();
        const QByteArray saved = fileDisplay(file);
        ASSERT_FALSE(saved.isEmpty());
        EXPECT_EQ(closeAsking(simulation),
                  QStringList{"Would you like to close the simulation '" +
                              SimulationManager()->getSimulation(simulation)->getName() + "'?"});
        ASSERT_EQ(onlySimulation(), -1);

        // The folder where it was: the colouring as saved, its values read again; closed untouched
        // it asks nothing, and saved again it writes the display as it was.
        simulation = openFile(file);
        ASSERT_NE(simulation, -1);
        EXPECT_NE(VariableManager()->searchVariable(simulation, "P", VariablePosition_Nodes), -1);
        EXPECT_EQ(SimulationManager()->getSimulation(simulation)->getTimeCodeCount(), 3);
        EXPECT_EQ(colouring(), coloured);
        const QString name = SimulationManager()->getSimulation(simulation)->getName();
        const QStringList closing{"Would you like to close the simulation '" + name + "'?"};
        EXPECT_EQ(closeAsking(simulation), closing);
        simulation = openFile(file);
        menuAction(topMenu(m_pWindow.get(), "File"), "Save")->trigger();
        EXPECT_EQ(fileDisplay(file).size(), saved.size());
        EXPECT_EQ(closeAsking(simulation), closing);

        // The folder elsewhere: nothing to show and no variables, the colouring kept as read; closed
        // untouched it asks nothing, and saved it keeps the colouring.
        const QString moved = m_Folder.filePath("moved");
        ASSERT_TRUE(QDir().rename(folder, moved));
        simulation = openFile(file);
        ASSERT_NE(simulation, -1);
        EXPECT_EQ(VariableManager()->searchVariable(simulation, "P", VariablePosition_Nodes), -1);
        EXPECT_EQ(colouredAndGrey(picture()).first, 0);
        EXPECT_EQ(closeAsking(simulation), closing);
        simulation = openFile(file);
        ASSERT_NE(simulation, -1);
        colouredAndGrey(picture());
        menuAction(topMenu(m_pWindow.get(), "File"), "Save")->trigger();
        EXPECT_EQ(fileDisplay(file).size(), saved.size());
        EXPECT_EQ(closeAsking(simulation), closing);
        ASSERT_TRUE(QDir().rename(moved, folder));
        simulation = openFile(file);
        ASSERT_NE(simulation, -1);
        EXPECT_EQ(colouring(), coloured);
        EXPECT_EQ(closeAsking(simulation), closing);
    }

    // A copy of the pane (Split > Copy) of an analysed folder at its second step, its wall and a
    // coordinate surface coloured by P: the copy draws what its source draws, at that step, its
    // cut over the block as the source's is; Hide and Show on the copy's wall and cut change the
    // copy alone.
    void checkACopiedPaneShowsWhatItsSourceShows()
    {
        if (!showWindowOnScreen())
            GTEST_SKIP() << "needs a display";
        const qint64 simulation = Base::analyse(writeResults("run"));
        ASSERT_NE(simulation, -1);
        nextStepButton()->click();
        COglViewer* first = m_pWindow->getOglViewerList().first();
        const qint64 source = first->getId();
        ASSERT_EQ(SimulationManager()->getSimulationTimeCode(source, simulation, false), 2.0);
        QAction* cut = Base::moduleAction("Coordinate Surface");
        ASSERT_TRUE(cut);
        SelectableManager()->selectOnly(source, simulation, QVector<ISelectable*>());
        cut->trigger();
        const auto cuts = [simulation](qint64 viewId) {
            QVector<CCoordinateSurfaceSelectable*> found;
            for (ISelectable* selectable : SelectableManager()->getAllSimulationSelectableList(viewId, simulation))
                if (auto* made = dynamic_cast<CCoordinateSurfaceSelectable*>(selectable))
                    found.append(made);
            return found;
        };
        ASSERT_EQ(cuts(source).size(), 1);
        QVector<ISelectable*> coloured{wallOf(simulation), cuts(source).first()};
        SelectableManager()->selectOnly(source, simulation, coloured);
        m_pWindow->updatePossibleActions();
        action("Shaded")->trigger();
        auto* field = m_pWindow->template findChild<QLineEdit*>("m_pScalarField");
        ASSERT_TRUE(field);
        field->setText("P");
        emit field->editingFinished();
        const auto shown = [simulation](COglViewer* pane) {
            SelectableManager()->selectOnly(pane->getId(), simulation, QVector<ISelectable*>());
            QCoreApplication::processEvents();
            return colouredAndGrey(pane->getOpenGLDrawer()->createImage(1.0, 2, false, true, false));
        };
        const QPair<int, int> drawn = shown(first);
        ASSERT_GT(drawn.first, 100);

        m_pWindow->SlotViewerSplit(first->getPaneId(), Qt::Horizontal, ViewSplitCopy, 0);
        ASSERT_EQ(m_pWindow->getOglViewerList().size(), 2);
        COglViewer* copy = m_pWindow->getOglViewerList().at(1);
        EXPECT_EQ(SimulationManager()->getSimulationTimeCode(copy->getId(), simulation, false), 2.0);
        ASSERT_EQ(cuts(copy->getId()).size(), 1);
        EXPECT_EQ(cuts(copy->getId()).first()->getPlaneIntersector()->getExaminedIdList().size(),
                  cuts(source).first()->getPlaneIntersector()->getExaminedIdList().size());
        const QPair<int, int> left = shown(first);
        EXPECT_EQ(shown(copy), left);

        m_pWindow->SlotViewerActivated(copy->getPaneId(), true);
        CSelectable* wall = wallOf(simulation);
        ASSERT_TRUE(wall && wall->getViewId() == copy->getId());
        const QVector<ISelectable*> copies{wall, cuts(copy->getId()).first()};
        for (const char* command : {"Hide", "Show"}) {
            SelectableManager()->selectOnly(copy->getId(), simulation, copies);
            m_pWindow->updatePossibleActions();
            action(command)->trigger();
            if (QString(command) == "Hide") {
                EXPECT_EQ(shown(copy).first, 0);
                EXPECT_EQ(shown(first), left);
            }
        }
        EXPECT_EQ(shown(copy), left);
        EXPECT_EQ(shown(first), left);
    }

    // A step's CGNS file damaged after the analysis (cut, text, removed, made a directory, a pipe
    // or a dangling link): stepping and a table show no numbers at that step, in either order, and
    // the step is told once with its layout, the file and the reason. A pipe is never opened.
    void checkAStepDamagedAfterTheAnalysisShowsNoNumbers()
    {
        if (!showWindowOnScreen())
            GTEST_SKIP() << "needs a display";
        struct SCase
        {
            QString name;
            std::function<bool(const QString&)> damage;
            std::function<QString(const QString&)> reason;
        };
        QVector<SCase> cases = {
            {"cut", [](const QString& file) { return QFile(file).resize(QFileInfo(file).size() / 2); },
             [](const QString&) { return QString("it is damaged or cut short"); }},
            {"text",
             [](const QString& file) {
                 QFile text(file);
                 return text.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                        text.write("These are notes, not a grid.\n") > 0;
             },
             [](const QString&) { return QString("it is not a CGNS file"); }},
            {"removed", [](const QString& file) { return QFile::remove(file); },
             [](const QString&) { return QString("the file does not exist"); }},
        };
        // Removed, and something that is no file to read put in its place.
        std::unique_ptr<CPipeGuard> pipe;
        for (const SNotAFile& kind : notAFileKinds(pipe))
            cases.append({kind.name, [kind](const QString& file) { return QFile::remove(file) && kind.make(file); },
                          kind.reason});
        int made = 0;
        for (const SCase& c : cases) {
            SCOPED_TRACE(c.name.toStdString());
            const QString folder = writeResults(QString("damaged%1").arg(made));
            TestPrompt().clear();
            const qint64 simulation = Base::analyse(folder);
            ASSERT_NE(simulation, -1);
            ASSERT_EQ(SimulationManager()->getSimulation(simulation)->getTimeCodeCount(), 3);
            EXPECT_EQ(messages("Analyze Simulation"), QStringList());
            const QString file = folder + "/s2.cgns";
            ASSERT_TRUE(c.damage(file));
            TestPrompt().clear();
            // Whichever reads the step first, the table or the view, tells it.
            const bool tableFirst = made++ % 2 == 1;
            if (tableFirst)
                expectNoNumbersAtStepTwoInATable(simulation);
            expectOnlyStepWithoutValues(simulation);
            if (!tableFirst)
                expectNoNumbersAtStepTwoInATable(simulation);
            QCoreApplication::processEvents();
            EXPECT_EQ(messages("Read Data"),
                      QStringList{"step 2: " + QDir::toNativeSeparators(folder + "/run-t2.fvlayout") +
                                  " cannot be read: it names the CGNS file " + QDir::toNativeSeparators(file) +
                                  ", which cannot be read: " + c.reason(file) + ". Its values are not shown."});
            closeSimulation(simulation);
        }
        ASSERT_TRUE(pipe);
        EXPECT_EQ(pipe->readers(), 0);
    }

    // A results folder analysed, its step 2 cut and stepped through (told once), closed, whole again,
    // analysed again in the same window and its step 2 cut again: the new simulation tells its step
    // once more, what the first was told belongs to the first.
    void checkAFolderAnalysedAgainTellsItsDamagedStep()
    {
        if (!showWindowOnScreen())
            GTEST_SKIP() << "needs a display";
        const QString folder = writeResults("again");
        const QString file = folder + "/s2.cgns";
        QFile whole(file);
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
        const QByteArray bytes = whole.readAll();
        whole.close();
        const QString told = "step 2: " + QDir::toNativeSeparators(folder + "/run-t2.fvlayout") +
                             " cannot be read: it names the CGNS file " + QDir::toNativeSeparators(file) +
                             ", which cannot be read: it is damaged or cut short. Its values are not shown.";
        for (int analysis = 1; analysis <= 2; ++analysis) {
            SCOPED_TRACE(analysis);
            const qint64 simulation = Base::analyse(folder);
            ASSERT_NE(simulation, -1);
            ASSERT_TRUE(QFile(file).resize(QFileInfo(file).size() / 2));
            TestPrompt().clear();
            expectOnlyStepWithoutValues(simulation);
            QCoreApplication::processEvents();
            EXPECT_EQ(messages("Read Data"), QStringList{told});
            closeSimulation(simulation);
            QFile restored(file);
            ASSERT_TRUE(restored.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(restored.write(bytes), bytes.size());
        }
    }

    // A step's layout file that is no file to read (a pipe, a directory, a dangling link), in the
    // middle of the steps or first in the folder: the analysis keeps its step, the one warning names
    // it with why, and stepping shows it without values and tells it once more when it is shown. A
    // pipe is never opened.
    void checkALayoutThatIsNoFileIsAStepWithoutValues()
    {
        if (!showWindowOnScreen())
            GTEST_SKIP() << "needs a display";
        std::unique_ptr<CPipeGuard> pipe;
        int made = 0;
        // In the middle of the steps, and first in the folder: the block comes from the next.
        for (int missing : {2, 1}) {
            for (const SNotAFile& c : notAFileKinds(pipe)) {
                SCOPED_TRACE(std::string(c.name) + " at step " + std::to_string(missing));
                const QString folder =
                    writeResults(QString("layout%1").arg(made++), missing == 2 ? QVector<int>{1, 3} : QVector<int>{2, 3});
                const QString layout = QString("%1/run-t%2.fvlayout").arg(folder).arg(missing);
                ASSERT_TRUE(c.make(layout));
                TestPrompt().clear();
                const qint64 simulation = Base::analyse(folder);
                ASSERT_NE(simulation, -1);
                ISimulation* analysed = SimulationManager()->getSimulation(simulation);
                ASSERT_EQ(analysed->getTimeCodeCount(), 3);
                EXPECT_EQ(analysed->TimeIndexToTimeCode(missing), double(missing));
                const QString line = QString("step %1: ").arg(missing) + QDir::toNativeSeparators(layout) +
                                     " cannot be read: " + c.reason(layout);
                EXPECT_EQ(messages("Analyze Simulation"), QStringList{"These steps show no values:\n" + line});
                TestPrompt().clear();
                expectOnlyStepWithoutValues(simulation, missing);
                QCoreApplication::processEvents();
                EXPECT_EQ(messages("Read Data"), QStringList{line + ". Its values are not shown."});
                closeSimulation(simulation);
            }
        }
        ASSERT_TRUE(pipe);
        EXPECT_EQ(pipe->readers(), 0);
    }
};
