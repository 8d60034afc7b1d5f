// Thresholds of PLOT3D blocks analysed in the real main window: typed
// threshold ends beyond the data range widen the slider and are stored with
// both handles; a threshold by a coordinate keeps the part of a block in
// range where the block is drawn, placed or not, in every display mode.

#include "modules/plot3d/CPlot3DWindowFixture.h"

#include "common/QtPrinters.h"
#include "data/variable/CVariableManager.h"
#include "selection/CSelectable.h"
#include "ui/PickVariable.h"
#include "ui/WindowMenus.h"
#include "ui/docks/CDockWidget.h"
#include "ui/widgets/CRangeSlider.h"
#include "ui/widgets/CTabWidget.h"
#include "ui/window/MainWindowFactories.h"
#include "framework/CPreferences.h"
#include "view/COglViewer.h"
#include "view/COpenGLDrawer.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMatrix4x4>
#include <QPushButton>
#include <QTest>

namespace
{
// Node (i, j, k) of a block of 8 x 3 x 2 nodes, x in [0, 3.5], y in [0, 1] and z in [0, 0.5].
DVector3D blockNode(qint64 i, qint64 j, qint64 k)
{
    return DVector3D(0.5 * double(i - 1), 0.5 * double(j - 1), 0.5 * double(k - 1));
}

class CPlot3DThresholdWindowTest : public CPlot3DWindowFixture
{
protected:
    // Analyses one block with the flow's values at each node.
    qint64 analyseBlock(const QString& name, const Flow& flow)
    {
        writeFiles(name, {{IVector3D(8, 3, 2), blockNode}}, flow);
        const qint64 id = analyseFiles(name, 1);
        m_nView = m_pWindow->getActiveViewId();
        return id;
    }
    void selectAll(qint64 simulation) const
    {
        const ISimulation* s = SimulationManager()->getSimulation(simulation);
        SelectableManager()->selectOnly(m_nView, simulation, s ? s->getItemIdList(0) : QVector<qint64>());
        m_pWindow->updatePossibleActions();
    }
    void selectNone(qint64 simulation) const
    {
        SelectableManager()->selectOnly(m_nView, simulation, QVector<qint64>());
        m_pWindow->updatePossibleActions();
    }
    // Edit > Translate... by the offset on the blocks, selected alone, and Apply.
    void translate(qint64 simulation, const QVector<qint64>& blocks, const QString& offset) const
    {
        SelectableManager()->selectOnly(m_nView, simulation, blocks);
        m_pWindow->updatePossibleActions();
        QAction* entry = menuAction(topMenu(m_pWindow.get(), "Edit"), "Translate...");
        ASSERT_TRUE(entry && entry->isEnabled());
        entry->trigger();
        QWidget* dock = m_pWindow->getOwnDockList().value(DockTranslate);
        ASSERT_TRUE(dock && dock->isVisible());
        auto* field = dock->findChild<QLineEdit*>("m_pOffsetE");
        field->setText(offset);
        emit field->editingFinished();
        dock->findChild<QPushButton*>("m_pApplyB")->click();
        dock->close();
    }
    // Chooses the threshold variable by the tool bar's Browse, switches the threshold on and
    // types the end into the tool bar's field with Return.
    void threshold(const QString& variable, const char* field, const QString& typed) const
    {
        TestPrompt().answerDialog(pickVariable(variable));
        action("Browse", 2)->trigger();
        auto* enabled = m_pWindow->findChild<QCheckBox*>("m_pThresholdCheckBox");
        if (enabled->checkState() != Qt::Checked)
            enabled->click();
        EXPECT_EQ(enabled->checkState(), Qt::Checked);
        typeThreshold(field, typed);
    }
    // The rectangle of the view's pixels that are not the white background, nothing selected.
    QRect drawnBox(qint64 simulation) const
    {
        selectNone(simulation);
        QApplication::processEvents();
        const QImage picture = drawer()->grabFramebuffer();
        QRect box;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if ((picture.pixel(x, y) & 0xffffff) != 0xffffff)
                    box |= QRect(x, y, 1, 1);
        return box;
    }
    // Where the view shows the box (x, y) from low to high, seen along z.
    QRectF screenBox(const QPointF& low, const QPointF& high) const
    {
        const SCamera camera = drawer()->getCamera();
        const QMatrix4x4 toScreen = camera.m_projectionMatrix * camera.m_viewMatrix;
        const QSize size = drawer()->size();
        QPointF corners[2];
        for (int c = 0; c < 2; ++c) {
            const QPointF& corner = c == 0 ? low : high;
            const QVector3D ndc = toScreen.map(QVector3D(float(corner.x()), float(corner.y()), 0.0f));
            corners[c] = QPointF((double(ndc.x()) + 1.0) / 2.0 * size.width(),
                                 (1.0 - double(ndc.y())) / 2.0 * size.height());
        }
        const QRectF box = QRectF(corners[0], corners[1]).normalized();
        return box;
    }
    // The drawing of the view the blocks are shown in.
    COpenGLDrawer* drawer() const
    {
        for (COglViewer* viewer : m_pWindow->getOglViewerList())
            if (viewer->getId() == m_nView)
                return viewer->getOpenGLDrawer();
        return m_pWindow->getOglViewer(m_pWindow->getActiveViewIndex())->getOpenGLDrawer();
    }
    // Types into a threshold field of the tool bar and presses Return.
    void typeThreshold(const char* name, const QString& text) const
    {
        auto* field = m_pWindow->findChild<QLineEdit*>(name);
        ASSERT_TRUE(field) << name;
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    qint64 m_nView = -1;
};
} // namespace

TEST_F(CPlot3DThresholdWindowTest, TypedThresholdEndsBeyondTheDataWidenTheSliderAndAreStored)
{
    build();
    showWindow(1200, 800);
    // R runs from 1 to 1.35 along x in [0, 3.5].
    const qint64 simulation = analyseBlock("range", [](const DVector3D& p) {
        return std::array<double, 5>{1.0 + 0.1 * p.x, 0.0, 0.0, 0.0, 0.0};
    });
    ASSERT_NE(simulation, -1);
    selectAll(simulation);
    TestPrompt().answerDialog(pickVariable("R"));
    action("Browse", 2)->trigger();
    m_pWindow->findChild<QCheckBox*>("m_pThresholdCheckBox")->click();
    auto* minimum = m_pWindow->findChild<QLineEdit*>("m_pMinThresholdField");
    auto* maximum = m_pWindow->findChild<QLineEdit*>("m_pMaxThresholdField");
    auto* slider = m_pWindow->findChild<CRangeSlider*>("m_pThresholdSlider");
    ASSERT_EQ(minimum->text(), "1");
    ASSERT_EQ(maximum->text(), "1.35");
    struct SCase
    {
        const char* field;
        QString typed;
        QPointF stored;
    } cases[] = {
        {"m_pMaxThresholdField", "10", QPointF(1.0, 10.0)},
        // The minimum never passes the maximum.
        {"m_pMinThresholdField", "20", QPointF(10.0, 10.0)},
        {"m_pMinThresholdField", "-5", QPointF(-5.0, 10.0)},
        {"m_pMinThresholdField", "1.1", QPointF(1.1, 10.0)},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.typed.toStdString());
        selectAll(simulation);
        typeThreshold(c.field, c.typed);
        // Chosen again, the block shows both stored ends, the slider's handles on them.
        selectNone(simulation);
        selectAll(simulation);
        EXPECT_EQ(minimum->text(), QString::number(c.stored.x()));
        EXPECT_EQ(maximum->text(), QString::number(c.stored.y()));
        EXPECT_EQ(QPointF(slider->getHandleValue(0), slider->getHandleValue(1)), c.stored);
        for (ISelectable* s : SelectableManager()->getSelectableList(m_nView, simulation, 0, false))
            EXPECT_EQ(dynamic_cast<CSelectable*>(s)->getThresholdRange(), c.stored);
    }
}


namespace
{
// The drawn rectangle matches the expected one to the width of a line or node mark.
void expectDrawn(const QRect& drawn, const QRectF& expected)
{
    const double slack = 6.0;
    const std::string text = QString("drawn (%1, %2) to (%3, %4), expected (%5, %6) to (%7, %8)")
                                 .arg(drawn.left()).arg(drawn.top()).arg(drawn.right() + 1).arg(drawn.bottom() + 1)
                                 .arg(expected.left()).arg(expected.top()).arg(expected.right()).arg(expected.bottom())
                                 .toStdString();
    ASSERT_FALSE(drawn.isEmpty()) << text;
    EXPECT_NEAR(drawn.left(), expected.left(), slack) << text;
    EXPECT_NEAR(drawn.right() + 1, expected.right(), slack) << text;
    EXPECT_NEAR(drawn.top(), expected.top(), slack) << text;
    EXPECT_NEAR(drawn.bottom() + 1, expected.bottom(), slack) << text;
}
} // namespace

TEST_F(CPlot3DThresholdWindowTest, ACoordinateThresholdKeepsThePartOfTheBlocksInRangeWhereTheyAreDrawn)
{
    build();
    if (!showWindow(1200, 800))
        GTEST_SKIP() << "no display";
    Preferences()->m_BackgroundBrush = QBrush(Qt::white);
    Preferences()->m_bShowAxes = false;
    const Flow flow = [](const DVector3D& p) { return std::array<double, 5>{1.0 + 0.1 * p.x, 0.0, 0.0, 0.0, 0.0}; };
    // Blocks of 8 x 3 x 2 nodes over x in [0, 3.5] (y in [0, 1]) moved along x in the file.
    const auto blocksAt = [](const QVector<double>& offsets) {
        QVector<SBlock> blocks;
        for (double dx : offsets)
            blocks.append({IVector3D(8, 3, 2), [dx](qint64 i, qint64 j, qint64 k) {
                               return blockNode(i, j, k) + DVector3D(dx, 0, 0);
                           }});
        return blocks;
    };
    struct SCase
    {
        const char* what;
        QVector<double> offsets;
        // The blocks (by position) translated, and by how much.
        QVector<int> moved;
        QString offset;
        const char* variable;
        const char* field;
        QString typed;
        // What is left on screen.
        QPointF low, high;
    } cases[] = {
        {"x at most 1", {0}, {}, "", "X", "m_pMaxThresholdField", "1", {0, 0}, {1, 1}},
        {"y at most 0.5", {0}, {}, "", "Y", "m_pMaxThresholdField", "0.5", {0, 0}, {3.5, 0.5}},
        {"x at most 1 on a block moved there", {10}, {0}, "-10 0 0", "X", "m_pMaxThresholdField", "1", {0, 0}, {1, 1}},
        {"y at least -9.5 on a block moved down", {0}, {0}, "0 -10 0", "Y", "m_pMinThresholdField", "-9.5",
         {0, -9.5}, {3.5, -9}},
        {"x at least 400 on four blocks, two moved beyond", {380, 384, 388, 392}, {2, 3}, "10 0 0", "X",
         "m_pMinThresholdField", "400", {400, 0}, {405.5, 1}},
    };
    int file = 0;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = QString("blocks%1").arg(file++);
        writeFiles(name, blocksAt(c.offsets), flow);
        const qint64 simulation = analyseFiles(name, int(c.offsets.size()));
        ASSERT_NE(simulation, -1);
        m_nView = m_pWindow->getActiveViewId();
        const QVector<qint64> blocks = SimulationManager()->getSimulation(simulation)->getItemIdList(0);
        QVector<qint64> moved;
        for (int b : c.moved)
            moved.append(blocks.at(b));
        if (!moved.isEmpty())
            translate(simulation, moved, c.offset);
        action("Zoom To Fit")->trigger();
        selectAll(simulation);
        action("Shaded")->trigger();
        threshold(c.variable, c.field, c.typed);
        // Right after the typed end, and then in each display mode, coloured by another variable or not.
        expectDrawn(drawnBox(simulation), screenBox(c.low, c.high));
        for (const char* mode : {"Outline", "Wireframe", "Shaded", "Shaded && Wireframe", "Nodes"})
            for (bool coloured : {false, true}) {
                SCOPED_TRACE(QString("%1%2").arg(mode, coloured ? " coloured by R" : "").toStdString());
                selectAll(simulation);
                action(mode)->trigger();
                if (coloured) {
                    TestPrompt().answerDialog(pickVariable("R"));
                    action("Browse", 0)->trigger();
                }
                expectDrawn(drawnBox(simulation), screenBox(c.low, c.high));
            }
        // The tab closed without saving: the next case has the view to itself.
        TestPrompt().clear();
        TestPrompt().answer(PromptButton::Yes);
        TestPrompt().answer(PromptButton::Yes);
        closeFirstSimulationTab(m_pWindow.get());
        TestPrompt().clear();
        ASSERT_TRUE(SimulationManager()->getSimulationIdList().isEmpty());
    }
}

TEST_F(CPlot3DThresholdWindowTest, ACoordinateThresholdFollowsTheBlockThroughTranslateUndoAndRedo)
{
    build();
    if (!showWindow(1200, 800))
        GTEST_SKIP() << "no display";
    Preferences()->m_BackgroundBrush = QBrush(Qt::white);
    Preferences()->m_bShowAxes = false;
    // The block lies over x in [10, 13.5] in the file.
    writeFiles("far", {{IVector3D(8, 3, 2), [](qint64 i, qint64 j, qint64 k) {
                            return blockNode(i, j, k) + DVector3D(10, 0, 0);
                        }}});
    const qint64 simulation = analyseFiles("far", 1);
    ASSERT_NE(simulation, -1);
    m_nView = m_pWindow->getActiveViewId();
    const qint64 block = SimulationManager()->getSimulation(simulation)->getItemIdList(0).value(0);
    selectAll(simulation);
    action("Shaded")->trigger();
    threshold("X", "m_pMinThresholdField", "0");
    typeThreshold("m_pMaxThresholdField", "1");
    EXPECT_TRUE(drawnBox(simulation).isEmpty());
    const QRectF cut(QPointF(0, 0), QPointF(1, 1));
    struct SStep
    {
        const char* name;
        std::function<void()> act;
        bool drawn;
    } steps[] = {
        {"translate", [&] { translate(simulation, {block}, "-10 0 0"); }, true},
        {"undo", [&] { menuAction(topMenu(m_pWindow.get(), "Edit"), "Undo")->trigger(); }, false},
        {"redo", [&] { menuAction(topMenu(m_pWindow.get(), "Edit"), "Redo")->trigger(); }, true},
    };
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        action("Zoom To Fit")->trigger();
        const QRect drawn = drawnBox(simulation);
        if (step.drawn)
            expectDrawn(drawn, screenBox(cut.topLeft(), cut.bottomRight()));
        else
            EXPECT_TRUE(drawn.isEmpty());
    }
}
