// Results shown by the real main window follow an ordinary edit at once: the
// integration tables and the distribution chart follow their surface's
// direction, clipping and placement, the plane-cut counts agree when the cut
// leaves the surfaces, a chart's tick at zero reads "0", and a surface coloured
// by a formula variable takes the new values' range when the formula changes.

#include "modules/dravo/CAnalysisItemsWindowFixture.h"

#include "analysis/dialogs/CDataSourceDialog.h"
#include "analysis/filter/CForceDistributionDataFilter.h"
#include "analysis/filter/CPlaneIntersectDataFilter.h"
#include "analysis/widgets/CChartView.h"
#include "analysis/widgets/CScatter2DChart.h"
#include "analysis/window/CAnalyzeItemPropertyDock.h"
#include "framework/CSelectableManager.h"
#include "ui/docks/CScaleDataDock.h"
#include "ui/postdocks/CSurfaceDataDock.h"
#include "ui/widgets/CCustomDataWidget.h"
#include "view/CAnnotationColormap.h"
#include "view/COglViewer.h"
#include "view/COpenGLDrawer.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QValueAxis>
#include <QtCharts/QXYSeries>

#include <algorithm>

namespace
{
class EditedResultsWindowTest : public CAnalysisItemsWindowFixture
{
protected:
    // A zone "box" of 7 x 7 x 2 nodes one apart; "R" runs from 0.985 at I = 1 to 1.285 at I = 7.
    void openBox()
    {
        writeBlockRun(
            IVector3D(7, 7, 2),
            [](int v, const IVector3D& node) { return v == 0 ? 0.985 + 0.05 * double(node.i - 1) : 0.5; }, "box");
        ASSERT_TRUE(analyse());
    }
    // A grid surface of the box at the constant index of the direction, over the whole block.
    CSurfaceSelectable* surface(Direction_e direction, qint64 value) const
    {
        return adopt(new CSurfaceSelectable(DravoMask::Surfaces, m_nRun, m_nView, m_nZone, direction, value,
                                            IVector3D(1, 1, 1), IVector3D(7, 7, 2), true));
    }
    void showWindow() const
    {
        m_pWindow->show();
        QCoreApplication::processEvents();
    }
    // The texts of a table row.
    static QStringList row(const QTableWidget* table, int r)
    {
        QStringList texts;
        for (int c = 0; table && c < table->columnCount(); ++c)
            texts.append(table->item(r, c) ? table->item(r, c)->text() : QString());
        return texts;
    }
    // The text of a table row under the column header.
    static QString cell(const QTableWidget* table, int r, const QString& header)
    {
        for (int c = 0; table && c < table->columnCount(); ++c)
            if (table->horizontalHeaderItem(c) && table->horizontalHeaderItem(c)->text() == header)
                return table->item(r, c) ? table->item(r, c)->text() : QString();
        return QString();
    }
    // The editor of the property dock row with the caption (filter and source rows).
    CCustomDataWidget* propertyEditor(const QString& caption) const
    {
        auto* analysis = qobject_cast<CAnalysisWindow*>(m_pWindow->getAnalysisWindow());
        auto* tree = analysis->getPropertyDock()->findChild<QTreeWidget*>("m_pDataTree");
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
        {
            auto* editor = qobject_cast<CCustomDataWidget*>(tree->itemWidget(*it, 0));
            const QLabel* label = editor ? editor->findChild<QLabel*>() : nullptr;
            if (label && label->text() == caption)
                return editor;
        }
        return nullptr;
    }
    QString shownProperty(const QString& caption) const
    {
        const CCustomDataWidget* editor = propertyEditor(caption);
        return editor && editor->getLineEdit(0) ? editor->getLineEdit(0)->text() : QString("none");
    }
    // Pixels of the 3-D view, outside the surfaces' legends, in the blue of the colour
    // table's low end: none where every value lies above the colormap's range.
    int bluePixels(const QVector<const CSelectable*>& surfaces) const
    {
        COpenGLDrawer* view = m_pWindow->getOglViewer(m_pWindow->getActiveViewIndex())->getOpenGLDrawer();
        QCoreApplication::processEvents();
        const QImage image = view->grabFramebuffer();
        QVector<QRect> legends;
        for (const CSelectable* surface : surfaces)
            if (const CAnnotationColormap* legend = surface->getAnnotationColormap())
                legends.append(legend->getRect());
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
            {
                const QColor c = image.pixelColor(x, y);
                const bool onLegend = std::any_of(legends.begin(), legends.end(),
                                                  [x, y](const QRect& rect) { return rect.contains(x, y); });
                if (!onLegend && c.blue() > 100 && c.blue() > 2 * std::max(c.red(), c.green()))
                    ++count;
            }
        return count;
    }
    // A force / moment table, a flux table and a distribution chart made through the
    // "Create" menu, each with the surfaces dropped on it; the chart's curves give the
    // slices' areas along the segment index. Null items where one could not be made.
    struct SSurfaceItems
    {
        CAnalyzeItem* forces = nullptr;
        CAnalyzeItem* flux = nullptr;
        CAnalyzeItem* chart = nullptr;
    };
    SSurfaceItems createSurfaceItems(const QVector<CSurfaceSelectable*>& surfaces)
    {
        SSurfaceItems items;
        items.forces = createItem("Table", "Force / Moment Integration", AnalyzeItem_ForceIntegrationTable);
        items.flux = createItem("Table", "Flux Integration", AnalyzeItem_FluxTable);
        items.chart = createItem("Plot", "Force / Moment Distribution", AnalyzeItem_ForceDistributionChart);
        if (!items.forces || !items.flux || !items.chart)
            return SSurfaceItems();
        drop(items.forces, surfaces);
        drop(items.flux, surfaces);
        // The chart asks once for its coordinates.
        TestPrompt().answerDialog([](QDialog* dialog) {
            if (auto* choice = qobject_cast<CDataSourceDialog*>(dialog))
                choice->setSelectedDataIdList({1, -12}, 0);
            return int(QDialog::Accepted);
        });
        drop(items.chart, surfaces);
        return items;
    }
    // The surface dock of the window, opened on the surface by a double-click.
    CSurfaceDataDock* openSurfaceDock(CSurfaceSelectable* surface) const
    {
        auto* dock = m_pWindow->findChild<CSurfaceDataDock*>();
        if (dock)
            dock->setViewSimulationId(m_nView, m_nRun);
        emit SelectableManager()->SignalSelectableDoubleClicked(static_cast<ISelectable*>(surface));
        return dock;
    }
};

// The areas of a distribution filter's slices, added up.
double totalArea(const CDataFilter* filter)
{
    double area = 0;
    for (double slice : filter->getAllSampleData(-12, false))
        area += slice;
    return area;
}

// The texts of the visible labels drawn in a chart view's scene.
QStringList shownLabels(const QGraphicsView* view)
{
    QStringList texts;
    for (const QGraphicsItem* item : view->scene()->items())
        if (const auto* text = dynamic_cast<const QGraphicsTextItem*>(item))
            if (text->isVisible() && !text->toPlainText().isEmpty())
                texts.append(text->toPlainText());
    return texts;
}
} // namespace

TEST_F(EditedResultsWindowTest, IntegrationItemsFollowTheirSurfaceThroughTheSurfaceDockAndTheScaleTool)
{
    openBox();
    CSurfaceSelectable* box = surface(Direction_K, 1);
    showWindow();
    const auto [forces, flux, chart] = createSurfaceItems({box});
    ASSERT_TRUE(forces && flux && chart);
    ASSERT_EQ(chart->getDataSourceCount(), 1);
    const CDataFilter* slices = DataFilterManager()->getDataFilter(chart->getDataSource(0).getDataFilterId());
    ASSERT_NE(slices, nullptr);

    QTableWidget* forceTable = shownTable(forces);
    QTableWidget* fluxTable = shownTable(flux);
    ASSERT_TRUE(forceTable && fluxTable);
    ASSERT_EQ(forceTable->rowCount(), 1);
    EXPECT_TRUE(row(forceTable, 0).contains("box K")) << row(forceTable, 0).join('|').toStdString();
    EXPECT_EQ(cell(forceTable, 0, "Area"), "36");
    EXPECT_EQ(cell(fluxTable, 0, "Area"), "36");
    EXPECT_NEAR(totalArea(slices), 36.0, 1e-9);

    // The surface dock turns the surface to constant I: every item shows the I face at once,
    // the chart the I face's slices along the lift direction.
    CSurfaceDataDock* dock = openSurfaceDock(box);
    ASSERT_NE(dock, nullptr);
    dock->findChild<QComboBox*>("m_pConstDirectionCB")->setCurrentIndex(0);
    ASSERT_EQ(box->getConstantDirection(), Direction_I);
    ASSERT_EQ(forceTable->rowCount(), 1);
    EXPECT_TRUE(row(forceTable, 0).contains("box I")) << row(forceTable, 0).join('|').toStdString();
    EXPECT_EQ(cell(forceTable, 0, "Area"), "6");
    EXPECT_EQ(cell(fluxTable, 0, "Area"), "6");
    EXPECT_NEAR(totalArea(slices), 6.0, 1e-9);

    // Clipping J to 1 .. 4 in the dock: 3 by 1.
    dock->findChild<QSpinBox*>("m_pMDirectionEndE")->setValue(4);
    EXPECT_EQ(cell(forceTable, 0, "Area"), "3");
    EXPECT_EQ(cell(fluxTable, 0, "Area"), "3");
    EXPECT_NEAR(totalArea(slices), 3.0, 1e-9);

    // The scale tool doubles the zone: the clipped face becomes 6 by 2.
    box->setIsSelected(false);
    const ISimulation* simulation = SimulationManager()->getSimulation(m_nRun);
    simulation->getItem(m_nZone, -1)->getMainSelectable(m_nView)->setIsSelected(true);
    m_pWindow->updatePossibleActions();
    windowAction(m_pWindow.get(), "Scale...")->trigger();
    auto* scale = m_pWindow->findChild<CScaleDataDock*>();
    ASSERT_NE(scale, nullptr);
    auto* factor = scale->findChild<QLineEdit*>("m_pScaleFactorE");
    factor->setText("2");
    emit factor->editingFinished();
    scale->findChild<QPushButton*>("m_pApplyB")->click();
    EXPECT_EQ(cell(forceTable, 0, "Area"), "12");
    EXPECT_EQ(cell(fluxTable, 0, "Area"), "12");
    // The chart's segment spans the scaled face, so its slices hold all of it.
    EXPECT_NEAR(totalArea(slices), 12.0, 1e-9);
}

TEST_F(EditedResultsWindowTest, ADeletedSurfaceLeavesEveryItemThatUsedItAtOnce)
{
    openBox();
    CSurfaceSelectable* box = surface(Direction_K, 1);
    CSurfaceSelectable* side = surface(Direction_I, 7);
    showWindow();
    const auto [forces, flux, chart] = createSurfaceItems({box, side});
    ASSERT_TRUE(forces && flux && chart);
    // A curve for each surface.
    ASSERT_EQ(chart->getDataSourceCount(), 2);
    const CDataFilter* boxSlices = DataFilterManager()->getDataFilter(chart->getDataSource(0).getDataFilterId());
    const CDataFilter* sideSlices = DataFilterManager()->getDataFilter(chart->getDataSource(1).getDataFilterId());
    ASSERT_TRUE(boxSlices && sideSlices);
    QTableWidget* forceTable = shownTable(forces);
    QTableWidget* fluxTable = shownTable(flux);
    ASSERT_TRUE(forceTable && fluxTable);
    ASSERT_EQ(forceTable->rowCount(), 2);
    ASSERT_EQ(fluxTable->rowCount(), 2);
    EXPECT_NEAR(totalArea(boxSlices), 36.0, 1e-9);
    EXPECT_NEAR(totalArea(sideSlices), 6.0, 1e-9);
    auto* plot = shownWindow(chart)->findChild<CChartView*>();
    ASSERT_NE(plot, nullptr);
    // The chart's visible curves, each as its name and point count.
    const auto curves = [plot] {
        QStringList shown;
        for (QtCharts::QAbstractSeries* series : plot->chart()->series())
            if (const auto* xy = qobject_cast<QtCharts::QXYSeries*>(series); xy && xy->isVisible())
                shown.append(QString("%1 %2").arg(xy->name()).arg(xy->count()));
        return shown;
    };
    EXPECT_EQ(curves(), QStringList({"box K 5", "box I 5"}));

    // The window's Delete of the selected I face.
    const qint64 sideId = side->getSelectableId();
    box->setIsSelected(false);
    side->setIsSelected(true);
    m_pWindow->updatePossibleActions();
    QAction* remove = windowAction(m_pWindow.get(), "Delete");
    ASSERT_TRUE(remove && remove->isEnabled());
    remove->trigger();
    ASSERT_EQ(SelectableManager()->getSelectable(m_nView, m_nRun, sideId), nullptr);
    ASSERT_EQ(forceTable->rowCount(), 1);
    EXPECT_TRUE(row(forceTable, 0).contains("box K")) << row(forceTable, 0).join('|').toStdString();
    EXPECT_EQ(cell(forceTable, 0, "Area"), "36");
    ASSERT_EQ(fluxTable->rowCount(), 1);
    EXPECT_EQ(cell(fluxTable, 0, "Area"), "36");
    // The I face's curve goes, the K face's stays as it was.
    EXPECT_EQ(sideSlices->getSampleCount(), 0);
    EXPECT_NEAR(totalArea(boxSlices), 36.0, 1e-9);
    EXPECT_EQ(curves(), QStringList({"box K 5"}));
}

TEST_F(EditedResultsWindowTest, PlaneCutCountsAgreeWhenTheCutLeavesTheSurfaces)
{
    openBox();
    CSurfaceSelectable* bottom = surface(Direction_K, 1);
    CSurfaceSelectable* top = surface(Direction_K, 2);
    showWindow();
    CAnalyzeItem* table = createItem("Table", "Custom Table", AnalyzeItem_CustomTable);
    ASSERT_NE(table, nullptr);
    // Two surfaces make one plane cut; its proposed columns are taken.
    TestPrompt().answerDialog([](QDialog*) { return int(QDialog::Accepted); });
    drop(table, {bottom, top});
    ASSERT_EQ(table->getDataSourceCount(), 1);
    auto* cut = qobject_cast<CPlaneIntersectDataFilter*>(
        DataFilterManager()->getDataFilter(table->getDataSource(0).getDataFilterId()));
    ASSERT_NE(cut, nullptr);
    activate(table);
    const qint64 samples = cut->getSampleCount();
    ASSERT_GT(samples, 0);
    EXPECT_EQ(shownProperty("Total Samples"), QString::number(samples));
    EXPECT_EQ(shownProperty("Remaining Samples"), QString::number(samples));

    // The plane typed far outside the box cuts nothing: both counts read 0.
    CCustomDataWidget* value = propertyEditor("Value");
    ASSERT_NE(value, nullptr);
    value->getLineEdit(0)->setText("100");
    emit value->getLineEdit(0)->editingFinished();
    EXPECT_EQ(cut->getSampleCount(), 0);
    EXPECT_EQ(shownProperty("Total Samples"), "0");
    EXPECT_EQ(shownProperty("Remaining Samples"), "0");
    EXPECT_EQ(shownProperty("Filtered Samples"), "0");
    EXPECT_EQ(shownProperty("Selected Samples"), "0");

    // Back on the box, the counts come from the new cut again.
    value->getLineEdit(0)->setText("3");
    emit value->getLineEdit(0)->editingFinished();
    ASSERT_GT(cut->getSampleCount(), 0);
    EXPECT_EQ(shownProperty("Total Samples"), QString::number(cut->getSampleCount()));
    EXPECT_EQ(shownProperty("Remaining Samples"), QString::number(cut->getSampleCount()));
}

TEST_F(EditedResultsWindowTest, ATypedAxisRangeLabelsItsZeroTickAsZero)
{
    openBox();
    showWindow();
    CAnalyzeItem* plot = createItem("Plot", "Custom 2D", AnalyzeItem_Scatter2D);
    ASSERT_NE(plot, nullptr);
    QWidget* window = shownWindow(plot);
    ASSERT_NE(window, nullptr);
    auto* view = window->findChild<CChartView*>();
    ASSERT_NE(view, nullptr);
    auto* chart = qobject_cast<CScatter2DChart*>(view->chart());
    ASSERT_NE(chart, nullptr);

    // X from -1 to 0 in steps of 0.2: summing the steps up from -1 does not meet 0 exactly.
    plot->setPropertyValue("XMin", QString("-1"));
    plot->setPropertyValue("XMax", QString("0"));
    ASSERT_DOUBLE_EQ(chart->getAxisX()->min(), -1.0);
    ASSERT_DOUBLE_EQ(chart->getAxisX()->max(), 0.0);
    ASSERT_DOUBLE_EQ(chart->getAxisX()->tickInterval(), 0.2);
    // The labels the axis draws (a narrow chart elides long ones on screen).
    auto* ticks = qobject_cast<QtCharts::QCategoryAxis*>(chart->getAxisX());
    ASSERT_NE(ticks, nullptr);
    EXPECT_EQ(ticks->categoriesLabels(), QStringList({"-1", "-0.8", "-0.6", "-0.4", "-0.2", "0"}));
    QCoreApplication::processEvents();
    for (const QString& label : shownLabels(view))
        EXPECT_FALSE(label.contains("E-")) << label.toStdString();

    // In the scientific format the zero tick is a plain zero as well.
    plot->setPropertyValue("XFormat", qint64(2));
    EXPECT_EQ(ticks->categoriesLabels().last(), "0.000E+00");
}

TEST_F(EditedResultsWindowTest, AFormulaEditRangesTheColoursByTheNewValuesUnlessTheRangeWasTyped)
{
    openBox();
    // The box's bottom and, seen edge-on from above, its I = 1 side.
    CSurfaceSelectable* box = surface(Direction_K, 1);
    CSurfaceSelectable* side = surface(Direction_I, 1);
    // A white background without the axis cross, so that only the surfaces are coloured.
    Preferences()->m_BackgroundBrush = QBrush(Qt::white);
    Preferences()->m_bShowAxes = false;
    m_pWindow->resize(900, 700);
    showWindow();

    // Fills the expression dialog with the name and formula and presses OK.
    const auto expression = [](const QString& name, const QString& formula) {
        return [name, formula](QDialog* dialog) {
            dialog->findChild<QLineEdit*>("m_pVariableNameE")->setText(name);
            dialog->findChild<QPlainTextEdit*>("m_pExpressionT")->setPlainText(formula);
            dialog->findChild<QPushButton*>("m_pOKB")->click();
            return dialog->result();
        };
    };
    // Selects the row of the variable in the variables dialog.
    const auto pick = [](QDialog* dialog, const QString& name) {
        auto* tree = dialog->findChild<QTreeWidget*>("m_pVariableTree");
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            (*it)->setSelected((*it)->text(0) == name);
    };

    // "Browse" of the scalar: a new vertex variable F = <R>*2, chosen for the selected surfaces.
    box->setIsSelected(true);
    side->setIsSelected(true);
    m_pWindow->updatePossibleActions();
    TestPrompt().answerDialog([&](QDialog* dialog) {
        TestPrompt().answer("Vertex Variable");
        TestPrompt().answerDialog(expression("F", "<R>*2"));
        dialog->findChild<QPushButton*>("m_pCreateB")->click();
        pick(dialog, "F");
        dialog->findChild<QPushButton*>("m_pOKB")->click();
        return dialog->result();
    });
    m_pWindow->SlotBrowseScalar();
    const qint64 variable = box->getScalarVariable();
    ASSERT_NE(variable, -1);
    ASSERT_EQ(VariableManager()->getVariable(variable)->getName(), "F");
    const QPointF doubled = box->getColormapRange(false);
    EXPECT_NEAR(doubled.x(), 1.97, 1e-9);
    EXPECT_NEAR(doubled.y(), 2.57, 1e-9);
    EXPECT_EQ(side->getColormapRange(false), doubled);
    // Seen from above the bottom runs from blue at I = 1 to red at I = 7.
    m_pWindow->SlotResetView();
    const bool pixels = QGuiApplication::platformName() != "offscreen";
    if (pixels)
    {
        EXPECT_GT(bluePixels({box, side}), 100);
    }

    // The side gets a typed range in the colormap dialog.
    box->setIsSelected(false);
    m_pWindow->updatePossibleActions();
    TestPrompt().answerDialog([](QDialog* dialog) {
        auto* minimum = dialog->findChild<QLineEdit*>("m_pMinE");
        auto* maximum = dialog->findChild<QLineEdit*>("m_pMaxE");
        minimum->setText("2");
        emit minimum->editingFinished();
        maximum->setText("2.5");
        emit maximum->editingFinished();
        return int(QDialog::Accepted);
    });
    windowAction(m_pWindow.get(), "Colormap Dialog")->trigger();
    ASSERT_EQ(side->getColormapRange(false), QPointF(2.0, 2.5));

    // Editing F to <R>*3 in the variables dialog, then cancelling it: the surface coloured
    // with the values' range shows the new values' range at once, the typed range stays.
    TestPrompt().answerDialog([&](QDialog* dialog) {
        TestPrompt().answerDialog(expression("F", "<R>*3"));
        pick(dialog, "F");
        dialog->findChild<QPushButton*>("m_pEditB")->click();
        dialog->findChild<QPushButton*>("m_pCancelB")->click();
        return dialog->result();
    });
    m_pWindow->SlotBrowseScalar();
    EXPECT_EQ(box->getScalarVariable(), variable);
    const QPointF tripled = box->getColormapRange(false);
    EXPECT_NEAR(tripled.x(), 2.955, 1e-9);
    EXPECT_NEAR(tripled.y(), 3.855, 1e-9);
    EXPECT_EQ(box->getColormapRange(true), tripled);
    EXPECT_EQ(side->getColormapRange(false), QPointF(2.0, 2.5));
    // The bottom still shows its low end in blue rather than turning wholly red.
    if (pixels)
    {
        EXPECT_GT(bluePixels({box, side}), 100);
    }
}
