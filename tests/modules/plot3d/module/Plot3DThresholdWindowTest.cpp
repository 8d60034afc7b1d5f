// Thresholds of PLOT3D blocks analysed in the real main window: typed
// threshold ends beyond the data range widen the slider and are stored with
// both handles.

#include "modules/plot3d/CPlot3DWindowFixture.h"

#include "common/QtPrinters.h"
#include "data/variable/CVariableManager.h"
#include "selection/CSelectable.h"
#include "ui/PickVariable.h"
#include "ui/widgets/CRangeSlider.h"

#include <QCheckBox>
#include <QLineEdit>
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
