#pragma once

// The readers of a step's values in the real main window, each as a user makes it, as one table
// the modules' window tests run over a step whose values cannot be read (and over a step that
// reads): a chart of a grid surface's line, a chart of a coordinate surface's plane, a flux table,
// an extreme point, the iso-surface editor's limits, a surface coloured by the variable (its
// legend, the range "Set Selected Item(s) Range" takes, the picture the screenshot takes), the
// value shown while Alt is held, and a formula variable of the step. Each says what it shows as
// text lines; at a step without values none of them holds a number.

#include "ui/AnalysisItemsInWindow.h"
#include "ui/ColormapDialogFields.h"
#include "ui/PickVariable.h"

#include "analysis/dialogs/CDataSourceDialog.h"
#include "analysis/filter/CDataFilter.h"
#include "analysis/filter/CDataFilterManager.h"
#include "analysis/filter/CFluxDataFilter.h"
#include "analysis/widgets/CChartView.h"
#include "analysis/widgets/CScatter2DChart.h"
#include "common/CScriptedPrompt.h"
#include "common/QtPrinters.h"
#include "data/io/CPlot3DFile.h"
#include "common/PixelContrast.h"
#include "data/variable/CVariableManager.h"
#include "framework/CSelectableManager.h"
#include "selection/CCoordinateSurfaceSelectable.h"
#include "selection/CExtremePointSelectable.h"
#include "selection/CISOSurfaceSelectable.h"
#include "selection/CPlaneIntersector.h"
#include "selection/CSelectable.h"
#include "ui/WindowTestServices.h"
#include "ui/docks/CDockWidget.h"
#include "ui/postdocks/CISOSurfaceDataDock.h"
#include "ui/widgets/CTabBar.h"
#include "ui/widgets/CTabWidget.h"
#include "ui/window/MainWindowFactories.h"
#include "ui/window/CMainWindow.h"
#include "view/CAnnotationColormap.h"
#include "view/CDrawable.h"
#include "view/COglViewer.h"
#include "view/COpenGLDrawer.h"
#include "view/CPointDrawable.h"

#include <QCursor>
#include <QDir>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeWidget>
#include <QtCharts/QScatterSeries>
#include <QtTest/qtestspontaneevent.h>

#include <cmath>
#include <functional>

// One module's block as analysed in the window, at the step the consumers are made: a block of
// 4 x 3 x 2 nodes, node (i, j, k) at (i - 1, j - 1, k - 1), whose variable "R" at step s (1, 2,
// 3 in time order) is 10 s + x; the surface is a grid surface over its K = 1 face, drawn alone, the
// second surface another over a K face.
struct SUnreadStepScene
{
    CMainWindow* window = nullptr;
    qint64 view = -1;
    qint64 simulation = -1;
    CSelectable* block = nullptr;   // the block's main selectable
    CSelectable* surface = nullptr; // the grid surface of its K = 1 face
    CSelectable* secondSurface = nullptr; // another grid surface of the block
    // The module's action of the text ("Coordinate Surface", "Extreme Point", "ISO Surface").
    std::function<QAction*(const QString&)> moduleAction;
};

// A reader of the step's values: made at the step, then asked what it shows now (after a step).
struct SUnreadStepConsumer
{
    const char* name;
    // Makes the reader in the window; false on failure.
    std::function<bool(SUnreadStepScene&)> make;
    // What it shows at the current step.
    std::function<QStringList(SUnreadStepScene&)> shown;
    // What it shows at a step without values, and at step 3 (R = 30 + x).
    QStringList withoutValues;
    QStringList atStepThree;
    // Made at step 1 (R = 10 + x) instead: what it shows there, then at the step without values and
    // at step 3.
    QStringList atStepOne;
    QStringList withoutValuesAfterStepOne;
    QStringList atStepThreeAfterStepOne;
};

namespace UnreadStep
{
inline QAction* action(const SUnreadStepScene& scene, const QString& text)
{
    return windowAction(scene.window, text);
}
inline void select(const SUnreadStepScene& scene, const QVector<ISelectable*>& selection)
{
    SelectableManager()->selectOnly(scene.view, scene.simulation, selection);
}
inline COpenGLDrawer* drawer(const SUnreadStepScene& scene)
{
    return scene.window->getOglViewerList().first()->getOpenGLDrawer();
}
// The one object of the class the simulation has in the view, or null.
template <class T> T* only(const SUnreadStepScene& scene)
{
    T* found = nullptr;
    int count = 0;
    for (ISelectable* selectable : SelectableManager()->getAllSimulationSelectableList(scene.view, scene.simulation))
        if (auto* object = dynamic_cast<T*>(selectable)) {
            found = object;
            ++count;
        }
    return count == 1 ? found : nullptr;
}
// The module's action of the text over the subject selected: the one object of the class made, or null.
template <class T> T* createOver(const SUnreadStepScene& scene, CSelectable* subject, const QString& text)
{
    select(scene, {subject});
    scene.moduleAction(text)->trigger();
    QCoreApplication::processEvents();
    return only<T>(scene);
}
// The chart the item shows once activated, or null.
inline CScatter2DChart* chartOf(const SUnreadStepScene& scene, CAnalyzeItem* item)
{
    QWidget* shown = shownAnalyzeWindow(scene.window, item);
    auto* view = shown ? shown->findChild<CChartView*>() : nullptr;
    return view ? qobject_cast<CScatter2DChart*>(view->chart()) : nullptr;
}
// The items panel's drag of the selectables (of one item).
inline std::unique_ptr<QMimeData> panelDrag(const SUnreadStepScene& scene, const QVector<CSelectable*>& subjects)
{
    if (subjects.size() == 1)
        return itemPanelDrag(scene.view, scene.simulation, subjects.first());
    SSelectionDragData data;
    data.source = CDragData::SourceItemPanel;
    data.viewId = scene.view;
    data.simulationId = scene.simulation;
    for (const CSelectable* subject : subjects) {
        data.itemIds.append(subject->getItemId());
        data.masks.append(subject->getMask());
        data.selectableIds.append(subject->getSelectableId());
    }
    return std::unique_ptr<QMimeData>(CDragData::createSelectionMimeData(data));
}
// A "Custom 2D" chart of the selectables dragged onto it, columns x and y chosen by name (y a variable).
inline bool chartOver(const SUnreadStepScene& scene, const QVector<CSelectable*>& subjects, const QString& x,
                      const QString& y)
{
    CAnalyzeItem* chart = createAnalyzeItem(scene.window, "Plot", "Custom 2D", AnalyzeItem_Scatter2D);
    if (!chart || !chartOf(scene, chart)) {
        ADD_FAILURE() << "no chart made";
        return false;
    }
    TestPrompt().answerDialog([x, y](QDialog* dialog) {
        auto* choice = qobject_cast<CDataSourceDialog*>(dialog);
        const QVector<CDataFilter*> filters = DataFilterManager()->getDataFilterList();
        const CDataFilter* filter = filters.isEmpty() ? nullptr : filters.last();
        if (!choice || !filter)
            return int(QDialog::Rejected);
        QVector<qint64> chosen(2, -1);
        for (qint64 id : filter->getDataIdList()) {
            if (filter->getDataIdName(id) == x && id < 0)
                chosen[0] = id;
            if (filter->getDataIdName(id) == y && id >= 0)
                chosen[1] = id;
        }
        choice->setSelectedDataIdList(chosen, 0);
        return int(QDialog::Accepted);
    });
    const std::unique_ptr<QMimeData> drag = panelDrag(scene, subjects);
    if (!drag || !chart->dragEnterEvent(drag.get())) {
        ADD_FAILURE() << "the chart takes no drop" << (drag ? " (refused)" : " (no row in the items panel)");
        return false;
    }
    chart->dropEvent(drag.get());
    EXPECT_EQ(chart->getDataSourceCount(), 1);
    return chart->getDataSourceCount() == 1;
}
// The points the last chart plots, as "x:y".
inline QStringList chartPoints(const SUnreadStepScene& scene)
{
    const QVector<qint64> charts = AnalyzeItemManager()->getAnalyzeItemIdList(AnalyzeItem_Scatter2D);
    CScatter2DChart* chart = charts.isEmpty() ? nullptr : chartOf(scene, AnalyzeItemManager()->getAnalyzeItem(charts.last()));
    QCoreApplication::processEvents();
    if (!chart)
        return {"no chart"};
    QtCharts::QScatterSeries* series = chart->getSeries(0, false);
    QStringList points;
    for (const QPointF& p : series ? series->pointsVector() : QVector<QPointF>())
        points << QString("%1:%2").arg(p.x()).arg(p.y());
    return points;
}
// Create > Coordinate Surface over the block, its plane x = 1.5.
inline CCoordinateSurfaceSelectable* cutAtOneAndAHalf(SUnreadStepScene& scene)
{
    auto* cut = createOver<CCoordinateSurfaceSelectable>(scene, scene.block, "Coordinate Surface");
    if (!cut) {
        ADD_FAILURE() << "no coordinate surface made";
        return nullptr;
    }
    cut->getPlaneIntersector()->setPlane(DVector3D(1, 0, 0), 1.5);
    return cut;
}
// The surface shaded and coloured by the variable through the tool bar's field, its legend shown.
inline void colourSurfaceBy(SUnreadStepScene& scene, const QString& variable)
{
    select(scene, {scene.surface});
    action(scene, "Shaded")->trigger();
    auto* field = scene.window->findChild<QLineEdit*>("m_pScalarField");
    field->setText(variable);
    emit field->editingFinished();
    action(scene, "Show / Hide Legend")->trigger();
    select(scene, {});
}
inline bool colourSurfaceByR(SUnreadStepScene& scene)
{
    colourSurfaceBy(scene, "R");
    return true;
}
// The surface's legend labels and, once "Set Selected Item(s) Range" took the shown values, its
// range and whether the picture the screenshot takes has coloured pixels.
inline QStringList colouredSurface(SUnreadStepScene& scene)
{
    const QImage picture = drawer(scene)->createImage(1.0, 2, false, true, false);
    QCoreApplication::processEvents();
    select(scene, {scene.surface});
    action(scene, "Set Selected Item(s) Range")->trigger();
    select(scene, {});
    const CDrawable* drawn = scene.surface->getDrawableList(false).value(0);
    const QPointF range = drawn ? drawn->getColormapRange() : QPointF();
    QStringList shown = scene.surface->getAnnotationColormap()->getLabelTexts();
    shown << (colouredAndGrey(picture).first > 0 ? QString("coloured") : QString("not coloured"));
    if (!drawn || !drawn->getValuesMissing())
        shown << QString("range %1 to %2").arg(range.x()).arg(range.y());
    return shown;
}
// The view looking from below at the surface, fitted, painted (so its picking items are made).
inline void lookAtSurface(SUnreadStepScene& scene)
{
    action(scene, "Z Negative")->trigger();
    action(scene, "Zoom To Fit")->trigger();
    drawer(scene)->grabFramebuffer();
    QCoreApplication::processEvents();
}
// Where the view shows the surface's point (x, y, 0).
inline QPoint shownAt(const SUnreadStepScene& scene, double x, double y)
{
    const COpenGLDrawer* view = drawer(scene);
    const SCamera camera = view->getCamera();
    const QVector3D ndc = (camera.m_projectionMatrix * camera.m_viewMatrix).map(QVector3D(float(x), float(y), 0.0f));
    return QPoint(int(std::floor((ndc.x() + 1.0f) / 2.0f * float(view->width()))),
                  int(std::floor((1.0f - ndc.y()) / 2.0f * float(view->height()))));
}
// The surface's legend labels and how the view colours the surface's two ends (x = 0.1 and
// x = 2.9): a range that fits the values colours them apart.
inline QStringList legendAndEnds(SUnreadStepScene& scene)
{
    lookAtSurface(scene);
    const QImage picture = drawer(scene)->grabFramebuffer();
    const QRgb low = picture.pixel(shownAt(scene, 0.1, 1.0));
    const QRgb high = picture.pixel(shownAt(scene, 2.9, 1.0));
    QStringList shown = scene.surface->getAnnotationColormap()->getLabelTexts();
    shown << (!isColoured(low) && !isColoured(high) ? QString("not coloured")
              : low == high                         ? QString("one colour")
                                                    : QString("coloured from end to end"));
    return shown;
}
// The Min and Max fields of the colormap dialog opened over the surface, closed with Cancel.
inline QStringList colormapDialogRange(SUnreadStepScene& scene)
{
    return ::colormapDialogRange(action(scene, "Colormap Dialog"), scene.view, scene.simulation, scene.surface);
}
// An iso-surface over the block, set up, then its editor opened on it by a double-click.
inline CISOSurfaceSelectable* isoSurfaceInEditor(SUnreadStepScene& scene,
                                                 const std::function<void(CISOSurfaceSelectable*)>& setUp = {})
{
    auto* iso = createOver<CISOSurfaceSelectable>(scene, scene.block, "ISO Surface");
    auto* dock = scene.window->findChild<CISOSurfaceDataDock*>();
    if (!iso || !dock) {
        ADD_FAILURE() << "no iso-surface or no editor";
        return nullptr;
    }
    if (setUp)
        setUp(iso);
    dock->hideDock();
    emit SelectableManager()->SignalSelectableDoubleClicked(iso);
    QCoreApplication::processEvents();
    return dock->isVisible() ? iso : nullptr;
}
// The iso-surface editor's Minimum, Current and Maximum fields.
inline QStringList isoEditorFields(SUnreadStepScene& scene)
{
    const auto* dock = scene.window->findChild<CISOSurfaceDataDock*>();
    return QStringList{dock->findChild<QLineEdit*>("m_pValueMinE")->text(),
                       dock->findChild<QLineEdit*>("m_pValueCurE")->text(),
                       dock->findChild<QLineEdit*>("m_pValueMaxE")->text()};
}
// The status bar's text while Alt is held with the cursor over the node (2, 2, 1) of the surface.
inline QStringList pickedValue(SUnreadStepScene& scene)
{
    lookAtSurface(scene);
    COpenGLDrawer* view = drawer(scene);
    const QPoint at = shownAt(scene, 1.0, 1.0);
    const auto move = [view](const QPoint& position, Qt::KeyboardModifiers modifiers) {
        const QPoint global = view->mapToGlobal(position);
        QCursor::setPos(global);
        QCoreApplication::processEvents();
        QMouseEvent event(QEvent::MouseMove, position, global, Qt::NoButton, Qt::NoButton, modifiers);
        QSpontaneKeyEvent::setSpontaneous(&event);
        QApplication::instance()->notify(view, &event);
    };
    move(at + QPoint(20, 0), Qt::NoModifier);
    move(at, Qt::NoModifier);
    move(at, Qt::AltModifier);
    if (!view->isPointFound())
        return {"nothing picked"};
    // What follows the point's coordinates: the variable and its value, when shown.
    const QString status = scene.window->statusBar()->currentMessage();
    const int after = status.indexOf(')', status.indexOf("XYZ: ("));
    return {status.mid(after + 1).trimmed(), QString("IJK %1 %2 %3")
                                                   .arg(view->getPointIJK().i)
                                                   .arg(view->getPointIJK().j)
                                                   .arg(view->getPointIJK().k)};
}

// What the status bar shows after the point's coordinates ("R: 31", or nothing), or "no status".
inline QStringList statusValue(SUnreadStepScene& scene)
{
    const QString status = scene.window->statusBar()->currentMessage();
    if (status.isEmpty())
        return {"no status"};
    const int after = status.indexOf(')', status.indexOf("XYZ: ("));
    return {status.mid(after + 1).trimmed()};
}

// The consumers every module has, over its scene.
inline QVector<SUnreadStepConsumer> consumers()
{
    return {
        {"a chart of the surface's line",
         [](SUnreadStepScene& scene) { return chartOver(scene, {scene.surface}, "I", "R"); },
         [](SUnreadStepScene& scene) { return chartPoints(scene); },
         {},
         {"1:30", "2:31", "3:32", "4:33"},
         {"1:10", "2:11", "3:12", "4:13"},
         {},
         {"1:30", "2:31", "3:32", "4:33"}},
        {"a chart of a plane through two surfaces",
         [](SUnreadStepScene& scene) {
             if (!chartOver(scene, {scene.surface, scene.secondSurface}, "Y", "R"))
                 return false;
             // The plane x = 1.5, as the property dock sets it.
             CDataFilter* plane = DataFilterManager()->getDataFilterList().last();
             plane->setPropertyValue("PlaneNormalCB", "0");
             plane->setPropertyValue("PlaneValue", "1.5");
             QCoreApplication::processEvents();
             return true;
         },
         [](SUnreadStepScene& scene) {
             QStringList points = chartPoints(scene);
             points.removeDuplicates();
             std::sort(points.begin(), points.end());
             return points;
         },
         {},
         {"0:31.5", "1:31.5", "2:31.5"},
         {"0:11.5", "1:11.5", "2:11.5"},
         {},
         {"0:31.5", "1:31.5", "2:31.5"}},
        {"a flux table of a coordinate surface",
         [](SUnreadStepScene& scene) {
             CCoordinateSurfaceSelectable* cut = cutAtOneAndAHalf(scene);
             return cut && fluxTableOver(scene.window, scene.view, scene.simulation, cut, {"R"});
         },
         [](SUnreadStepScene& scene) {
             const QVector<qint64> tables = AnalyzeItemManager()->getAnalyzeItemIdList(AnalyzeItem_FluxTable);
             const QTableWidget* table =
                 shownAnalyzeTable(scene.window, AnalyzeItemManager()->getAnalyzeItem(tables.value(tables.size() - 1, -1)));
             QStringList shown;
             for (int row = 0; table && row < table->rowCount(); ++row)
                 shown << tableText(table, row, "Int(S * Nx)");
             return shown;
         },
         {"-"},
         {"63"},
         {"23"},
         {"-"},
         {"63"}},
        {"an extreme point of the surface",
         [](SUnreadStepScene& scene) {
             auto* point = createOver<CExtremePointSelectable>(scene, scene.surface, "Extreme Point");
             if (!point)
                 return false;
             point->setExtremeOperator(Extreme_Maximum);
             point->setExtremeVariable(VariableManager()->searchVariable(scene.simulation, "R", VariablePosition_Nodes));
             return true;
         },
         [](SUnreadStepScene& scene) {
             auto* point = only<CExtremePointSelectable>(scene);
             if (!point)
                 return QStringList{"no point"};
             return QStringList{point->getColumnText(1),
                                point->getMarker()->getIsMasked() ? QString("no marker") : QString("marker")};
         },
         {"-", "no marker"},
         {"33", "marker"},
         {"13", "marker"},
         {"-", "no marker"},
         {"33", "marker"}},
        {"the iso-surface editor's limits",
         [](SUnreadStepScene& scene) {
             // The iso-surface of R, its editor opened on it.
             const qint64 r = VariableManager()->searchVariable(scene.simulation, "R", VariablePosition_Nodes);
             CISOSurfaceSelectable* iso = isoSurfaceInEditor(scene, [r](CISOSurfaceSelectable* made) {
                 made->setISOVariable(r);
             });
             return iso && iso->getISOVariable() == r;
         },
         [](SUnreadStepScene& scene) {
             const QStringList fields = isoEditorFields(scene);
             return QStringList{fields.first(), fields.last()};
         },
         {"", ""},
         {"30", "33"},
         {"10", "13"},
         {"", ""},
         {"30", "33"}},
        {"the iso value given its variable in the iso-surface editor",
         [](SUnreadStepScene& scene) {
             CISOSurfaceSelectable* iso =
                 isoSurfaceInEditor(scene, [](CISOSurfaceSelectable* made) { made->setISOValue(0.0); });
             if (!iso)
                 return false;
             TestPrompt().answerDialog(pickVariable("R"));
             scene.window->findChild<CISOSurfaceDataDock*>()->findChild<QPushButton*>("m_pVariableB")->click();
             return iso->getISOVariable() ==
                    VariableManager()->searchVariable(scene.simulation, "R", VariablePosition_Nodes);
         },
         [](SUnreadStepScene& scene) {
             const auto* iso = only<CISOSurfaceSelectable>(scene);
             return isoEditorFields(scene) << QString("value %1").arg(iso ? iso->getISOValue() : -1.0);
         },
         // At a step without values the value waits for the first range had, where it is taken
         // into it as if the variable were chosen there; chosen at a step with values, it stays.
         {"", "", "", "value 0"},
         {"30", "30", "33", "value 30"},
         {"10", "10", "13", "value 10"},
         {"", "10", "", "value 10"},
         {"30", "10", "33", "value 10"}},
        {"the surface coloured by the variable, its legend, range and picture", colourSurfaceByR,
         [](SUnreadStepScene& scene) { return colouredSurface(scene); },
         {"No values shown", "not coloured"},
         {"30.000", "33.000", "coloured", "range 30 to 33"},
         {"10.000", "13.000", "coloured", "range 10 to 13"},
         {"No values shown", "not coloured"},
         {"30.000", "33.000", "coloured", "range 30 to 33"}},
        // The range is taken where the variable is chosen, or at the first step with values when
        // there is none; it stays at the steps after.
        {"the surface coloured through the Scalar box, its legend and picture", colourSurfaceByR,
         [](SUnreadStepScene& scene) { return legendAndEnds(scene); },
         {"No values shown", "not coloured"},
         {"30.000", "33.000", "coloured from end to end"},
         {"10.000", "13.000", "coloured from end to end"},
         {"No values shown", "not coloured"},
         {"10.000", "13.000", "one colour"}},
        {"the colormap dialog's range of the surface coloured through the Scalar box", colourSurfaceByR,
         [](SUnreadStepScene& scene) { return colormapDialogRange(scene); },
         {"", ""},
         {"30", "33"},
         {"10", "13"},
         {"", ""},
         {"10", "13"}},
        {"the value shown while Alt is held", colourSurfaceByR,
         [](SUnreadStepScene& scene) { return pickedValue(scene); },
         {"", "IJK 2 2 1"},
         {"R: 31", "IJK 2 2 1"},
         {"R: 11", "IJK 2 2 1"},
         {"", "IJK 2 2 1"},
         {"R: 31", "IJK 2 2 1"}},
        // What the pick showed goes when another step is shown.
        {"the value a pick showed in the status bar, after a step",
         [](SUnreadStepScene& scene) {
             colourSurfaceByR(scene);
             return pickedValue(scene).value(1) == "IJK 2 2 1";
         },
         [](SUnreadStepScene& scene) { return statusValue(scene); },
         {""},
         {"no status"},
         {"R: 11"},
         {"no status"},
         {"no status"}},
        {"a formula variable of the step",
         [](SUnreadStepScene& scene) {
             select(scene, {scene.surface});
             action(scene, "Shaded")->trigger();
             TestPrompt().answerDialog([](QDialog* variables) {
                 createVertexVariable(variables, "R2", "<R>*2");
                 auto* tree = variables->findChild<QTreeWidget*>("m_pVariableTree");
                 const QList<QTreeWidgetItem*> rows = tree->findItems("R2", Qt::MatchExactly | Qt::MatchRecursive);
                 if (!rows.isEmpty())
                     tree->setCurrentItem(rows.first());
                 variables->findChild<QPushButton*>("m_pOKB")->click();
                 return variables->result();
             });
             action(scene, "Browse")->trigger();
             action(scene, "Show / Hide Legend")->trigger();
             select(scene, {});
             return true;
         },
         [](SUnreadStepScene& scene) { return colouredSurface(scene); },
         {"No values shown", "not coloured"},
         {"60.000", "66.000", "coloured", "range 60 to 66"},
         {"20.000", "26.000", "coloured", "range 20 to 26"},
         {"No values shown", "not coloured"},
         {"60.000", "66.000", "coloured", "range 60 to 66"}},
    };
}
} // namespace UnreadStep

namespace UnreadStep
{
// The consumer of the table of that name.
inline SUnreadStepConsumer consumer(const char* name)
{
    for (const SUnreadStepConsumer& c : consumers())
        if (QLatin1String(c.name) == QLatin1String(name))
            return c;
    return {};
}

// How a module's test runs the table: it analyses a fresh run of the scene's block (steps 1 to 3,
// the first one current) and gives the scene, and names the file of step 2 and what is told of it
// once damaged.
struct SModuleRun
{
    std::function<bool(SUnreadStepScene&)> analyse;
    // The Q file of step 2 and the step's name in the messages ("200").
    QString stepTwoFile;
    QString stepTwo;
};

// The "Read Data" message of the run's step 2, its Q file damaged as it is now.
inline QString toldOfStepTwo(const SModuleRun& run)
{
    return "step " + run.stepTwo + ": " + QDir::toNativeSeparators(run.stepTwoFile) + " cannot be read: " +
           CPlot3DFile::fileProblem(run.stepTwoFile, CPlot3DFile::QKind) + ". Its values are not shown.";
}

// The time dock's step to the next time code.
inline void nextStep(const SUnreadStepScene& scene)
{
    scene.window->getOwnDockList().value(DockTime)->findChild<QPushButton*>("m_pForwardB")->click();
    QCoreApplication::processEvents();
}
// Closes the run through its tab, as the user does, answering Yes to the question.
inline void closeRun(const SUnreadStepScene& scene)
{
    auto* tabs = scene.window->findChild<CTabWidget*>("m_pSimulationTabList");
    const int index = tabs->getTabBar()->getSimulationIdList().indexOf(scene.simulation);
    ASSERT_GE(index, 0);
    TestPrompt().clear();
    TestPrompt().answer(PromptButton::Yes);
    emit tabs->tabCloseRequested(index);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(SimulationManager()->getSimulation(scene.simulation));
    // The editors opened go, and the charts and tables of the run with it.
    for (CDockWidget* dock : scene.window->findChildren<CDockWidget*>())
        if (dock->isVisible())
            dock->hideDock();
    AnalyzeItemManager()->clearItems();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    DataFilterManager()->shutdown();
}

// Lines as one text, for comparisons that print readably.
inline std::string lines(const QStringList& texts)
{
    return ("[" + texts.join("] [") + "]").toStdString();
}

// The texts of the "Read Data" messages shown since the prompt was cleared.
inline QStringList readDataMessages()
{
    QStringList texts;
    for (const SPromptCall& call : TestPrompt().calls())
        if (call.kind == "message" && call.title == "Read Data")
            texts << call.text;
    return texts;
}

// A way step 2's file is damaged after the analysis.
struct SDamage
{
    const char* name;
    std::function<bool(const QString&)> damage;
};
inline const SDamage& cutInHalf()
{
    static const SDamage damage{"cut in half",
                                [](const QString& file) { return QFile(file).resize(QFileInfo(file).size() / 2); }};
    return damage;
}

// Runs the case for every damage and every consumer of the table, each over a new analysis of the
// run (step 1 shown, nothing told yet) whose step 2 is damaged after it; the run is closed after
// each case and the folder whole again, without the display a closed run keeps beside its files.
inline void forEachDamagedRun(const SModuleRun& run, const QVector<SUnreadStepConsumer>& table,
                              const QVector<SDamage>& damages,
                              const std::function<void(SUnreadStepScene&, const SUnreadStepConsumer&)>& check)
{
    const QDir folder = QFileInfo(run.stepTwoFile).dir();
    const QStringList files = folder.entryList(QDir::Files);
    for (const SDamage& damage : damages) {
        for (const SUnreadStepConsumer& consumer : table) {
            SCOPED_TRACE(std::string(damage.name) + ", " + consumer.name);
            QFile kept(run.stepTwoFile);
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            const QByteArray bytes = kept.readAll();
            kept.close();
            [&] {
                SUnreadStepScene scene;
                ASSERT_TRUE(run.analyse(scene));
                ASSERT_TRUE(damage.damage(run.stepTwoFile));
                TestPrompt().clear();
                check(scene, consumer);
                closeRun(scene);
            }();
            for (const QString& file : folder.entryList(QDir::Files))
                if (!files.contains(file))
                    QFile::remove(folder.filePath(file));
            QFile::remove(run.stepTwoFile);
            QFile whole(run.stepTwoFile);
            ASSERT_TRUE(whole.open(QIODevice::WriteOnly));
            ASSERT_EQ(whole.write(bytes), bytes.size());
        }
    }
}

// Every consumer (the table's and the module's own) over step 2 cut in half and removed after the
// analysis: made at step 2 as the first reader of its values it shows no number, the step is told
// once, and at step 3 it shows that step's values. Each case is a new run of the same folder in the
// same window, so each tells its own.
inline void expectNoNumbersAtADamagedStep(const SModuleRun& run, const QVector<SUnreadStepConsumer>& table)
{
    const SDamage removed{"removed", [](const QString& file) { return QFile::remove(file); }};
    forEachDamagedRun(run, table, {cutInHalf(), removed}, [&run](SUnreadStepScene& scene, const SUnreadStepConsumer& consumer) {
        nextStep(scene);
        // Nothing read the step yet.
        EXPECT_EQ(lines(readDataMessages()), lines({}));
        if (!consumer.make(scene)) {
            ADD_FAILURE() << "not made";
            return;
        }
        EXPECT_EQ(lines(consumer.shown(scene)), lines(consumer.withoutValues));
        QCoreApplication::processEvents();
        EXPECT_EQ(lines(consumer.shown(scene)), lines(consumer.withoutValues));
        EXPECT_EQ(lines(readDataMessages()), lines({toldOfStepTwo(run)}));
        nextStep(scene);
        EXPECT_EQ(lines(consumer.shown(scene)), lines(consumer.atStepThree));
        QCoreApplication::processEvents();
        EXPECT_EQ(readDataMessages().size(), 1);
    });
}

// The other way round: every consumer made at step 1, then stepped to step 2 cut in half after the
// analysis and on to step 3: it shows step 1's values, no number at step 2 (told once) and at step
// 3 what it shows there after step 1.
inline void expectNoNumbersAtADamagedStepAfterAGoodOne(const SModuleRun& run, const QVector<SUnreadStepConsumer>& table)
{
    forEachDamagedRun(run, table, {cutInHalf()}, [&run](SUnreadStepScene& scene, const SUnreadStepConsumer& consumer) {
        if (!consumer.make(scene)) {
            ADD_FAILURE() << "not made";
            return;
        }
        EXPECT_EQ(lines(consumer.shown(scene)), lines(consumer.atStepOne));
        nextStep(scene);
        EXPECT_EQ(lines(consumer.shown(scene)), lines(consumer.withoutValuesAfterStepOne));
        QCoreApplication::processEvents();
        EXPECT_EQ(lines(readDataMessages()), lines({toldOfStepTwo(run)}));
        nextStep(scene);
        EXPECT_EQ(lines(consumer.shown(scene)), lines(consumer.atStepThreeAfterStepOne));
        QCoreApplication::processEvents();
        EXPECT_EQ(readDataMessages().size(), 1);
    });
}
} // namespace UnreadStep
