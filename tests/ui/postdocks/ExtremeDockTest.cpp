// The extreme point dock: where the extreme lies, the operator, drops of the
// dock's own simulation, removing rows as one undo step and deletions.

#include "ui/postdocks/CPostDockFixture.h"

#include "common/CScriptedPrompt.h"
#include "selection/CExtremePointSelectable.h"
#include "ui/postdocks/CExtremeDataDock.h"
#include "ui/widgets/CTableWidget.h"

#include <QComboBox>
#include <QGroupBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace
{
// A registered subject of view 1 whose extremes the test sets.
class CExtremeSubject : public CPlainSelectable
{
public:
    // Uses the extreme value itself as the x coordinate, so the location fields tell at once which
    // subject and which end they show.
    CExtremeSubject(qint64 simulationId, const QString& name, double minimum, double maximum)
        : CPlainSelectable(1, simulationId, 1, -1, true)
    {
        setCanCalculateScalarExtreme(true);
        setColumnText(0, name);
        setStatusbarString(name + " status");
        m_Extreme.m_dMin = minimum;
        m_Extreme.m_dMax = maximum;
        m_Extreme.m_MinXYZ = DVector3D(minimum, 2, 3);
        m_Extreme.m_MaxXYZ = DVector3D(maximum, 0.5, 0);
        // Only the maximum gets a grid node; the minimum keeps the default indices, which the dock
        // shows as empty fields.
        m_Extreme.m_MaxIJK = IVector3D(2, 3, 4);
        // Both extremes name this subject as their source, from which the dock can find the status
        // text for its item field.
        m_Extreme.m_nMinSelectableId = m_Extreme.m_nMaxSelectableId = getSelectableId();
    }
    ~CExtremeSubject() override
    {
        // Takes the subject out only while the manager still lists it, so destroying one that has
        // already been removed is harmless.
        if (SelectableManager()->isFound(this))
            SelectableManager()->removeSelectable(this, false);
    }
    // Ignores the variable asked for: the result stays the same whichever variable the point
    // examines.
    SScalarExtreme getScalarExtreme(qint64) const override { return m_Extreme; }

    SScalarExtreme m_Extreme;
};

// Sets an extreme point and its dock beside two subjects. Low holds the smaller minimum (1 against
// 2) and High the larger maximum (9 against 5), so changing the operator has to change the item as
// well as the value. The point starts without subjects, and tests reach it through the dock once
// open() has made it current.
class ExtremeDockTest : public CPostDockFixture
{
protected:
    void SetUp() override
    {
        CPostDockFixture::SetUp();
        m_pLow = std::make_unique<CExtremeSubject>(simulation(), "Low", 1.0, 5.0);
        m_pHigh = std::make_unique<CExtremeSubject>(simulation(), "High", 2.0, 9.0);
        m_pPoint = std::make_unique<CExtremePointSelectable>(4, simulation(), 1, -1, true);
        m_pDock = std::make_unique<CExtremeDataDock>();
        connectDeletions(m_pDock.get());
    }
    void TearDown() override
    {
        // The dock goes before the point and the subjects, so that their deletions do not refresh
        // it during the teardown. Pointers a test has already reset are simply null here.
        m_pDock.reset();
        m_pPoint.reset();
        m_pLow.reset();
        m_pHigh.reset();
        CPostDockFixture::TearDown();
    }
    // Does not check the lookup, so the name must be that of an existing line edit.
    QString text(const char* name) const { return m_pDock->findChild<QLineEdit*>(name)->text(); }
    // Item, X, Y, Z, I, J, K and value fields.
    QStringList location() const
    {
        QStringList texts;
        // The order here fixes the order of the expected lists in the tests.
        for (const char* name : {"m_pItemE", "m_pXE", "m_pYE", "m_pZE", "m_pIE", "m_pJE", "m_pKE", "m_pValueE"})
            texts.append(text(name));
        return texts;
    }
    CTableWidget* table() const { return m_pDock->findChild<CTableWidget*>("m_pItemList"); }
    QComboBox* extreme() const { return m_pDock->findChild<QComboBox*>("m_pExtremeCB"); }
    void open() { m_pDock->SlotSelectableDoubleClicked(m_pPoint.get()); }

    std::unique_ptr<CExtremeSubject> m_pLow;
    std::unique_ptr<CExtremeSubject> m_pHigh;
    std::unique_ptr<CExtremePointSelectable> m_pPoint;
    std::unique_ptr<CExtremeDataDock> m_pDock;
};
} // namespace

TEST_F(ExtremeDockTest, TheLocationShowsTheExtremeAndTheOperatorMovesItAtOnce)
{
    const qint64 pressure = (new CRangeVariable(simulation(), "Pressure", QPointF(0, 1)))->getVariableId();
    m_pPoint->setExtremeVariable(pressure);
    // Without subjects nothing is found: the fields stay empty.
    open();
    EXPECT_EQ(m_pDock->windowTitle(), "Modify Extreme Point");
    EXPECT_EQ(text("m_pVariableE"), "Pressure");
    EXPECT_EQ(location(), QStringList({"", "", "", "", "", "", "", ""}));
    EXPECT_EQ(m_pDock->findChild<QLineEdit*>("m_pItemE")->placeholderText(), "None");

    // The minimum lies on no grid node: XYZ and value are shown, IJK stays empty.
    m_pPoint->setSubjectIdList({m_pLow->getSelectableId(), m_pHigh->getSelectableId()});
    // The subjects were set on the point directly, so the dock is told to read them again.
    m_pDock->updateData();
    // The smaller of the minima 1 and 2 is Low's, located at (1, 2, 3).
    EXPECT_EQ(location(), QStringList({"Low status", "1", "2", "3", "", "", "", "1"}));
    EXPECT_EQ(table()->rowCount(), 2);
    EXPECT_EQ(table()->item(0, 0)->text(), "Low ");
    // Compares the complete flags, so an editable or draggable item would fail.
    EXPECT_EQ(table()->item(0, 0)->flags(), Qt::ItemIsSelectable | Qt::ItemIsEnabled);

    // Index 1 is the maximum. No updateData() follows: the change of the box alone has to refresh
    // the location.
    extreme()->setCurrentIndex(1);
    EXPECT_EQ(m_pPoint->getExtremeOperator(), Extreme_Maximum);
    // The larger of the maxima 5 and 9 is High's, at (9, 0.5, 0) on node (2, 3, 4).
    EXPECT_EQ(location(), QStringList({"High status", "9", "0.5", "0", "2", "3", "4", "9"}));
    EXPECT_EQ(undoSteps(), 0);
}

TEST_F(ExtremeDockTest, TheVariableIsPickedInTheVariablesDialog)
{
    (new CRangeVariable(simulation(), "Mach", QPointF(0, 3)));
    const qint64 density = (new CRangeVariable(simulation(), "Density", QPointF(0, 1)))->getVariableId();
    open();
    // Set up before the click, since the dialog is answered while click() is still running.
    TestPrompt().answerDialog([](QDialog* dialog) {
        auto* tree = dialog->findChild<QTreeWidget*>("m_pVariableTree");
        // Walks the whole tree and also deselects what does not match, so "Mach" cannot remain
        // chosen beside "Density".
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            (*it)->setSelected((*it)->text(0) == "Density");
        dialog->findChild<QPushButton*>("m_pOKB")->click();
        return dialog->result();
    });
    m_pDock->findChild<QPushButton*>("m_pVariableB")->click();
    EXPECT_EQ(m_pPoint->getExtremeVariable(), density);
    EXPECT_EQ(text("m_pVariableE"), "Density");
}

TEST_F(ExtremeDockTest, DropsAddSubjectsOfTheDocksSimulationOnce)
{
    open();
    const qint64 low = m_pLow->getSelectableId();
    // The temporary mime data lives until the end of this statement, so the dock has to finish
    // with it during the call.
    m_pDock->handleMimeData(-1, drop(simulation() + 1, {low}).get());
    m_pDock->handleMimeData(-1, drop(simulation(), {low}, 3).get());
    EXPECT_TRUE(m_pPoint->getSubjectIdList().isEmpty());
    // Looked up in any view of the dock's simulation.
    m_pDock->handleMimeData(-1, drop(simulation(), {low}, CDragData::SourceItemPanel, 2).get());
    // Low is already a subject and 999 is not one of the test's subjects, so this drop must leave
    // the list as it is.
    m_pDock->handleMimeData(-1, drop(simulation(), {low, 999}).get());
    EXPECT_EQ(m_pPoint->getSubjectIdList(), QVector<qint64>{low});
    EXPECT_EQ(table()->rowCount(), 1);
    // Low's minimum, so the accepted drop also refreshed the location.
    EXPECT_EQ(text("m_pValueE"), "1");
}

TEST_F(ExtremeDockTest, RemovingRowsIsOneUndoStepAndDeletionsRefreshTheDock)
{
    m_pPoint->setSubjectIdList({m_pLow->getSelectableId(), m_pHigh->getSelectableId()});
    open();
    ASSERT_EQ(table()->rowCount(), 2);
    m_pDock->SlotDeleteItem({table()->item(0, 0)}, -1);
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_EQ(m_pPoint->getSubjectIdList(), QVector<qint64>{m_pHigh->getSelectableId()});
    // With Low removed, the minimum is High's own, 2 instead of 1.
    EXPECT_EQ(text("m_pValueE"), "2");
    EXPECT_EQ(table()->rowCount(), 1);

    // Deleting an examined selectable refreshes the fields and the table; the point stays current.
    m_pHigh.reset();
    // High was the last subject. Low still exists, but removing its row ended its part in the
    // search.
    EXPECT_EQ(table()->rowCount(), 0);
    EXPECT_EQ(text("m_pValueE"), "");
    EXPECT_EQ(m_pDock->windowTitle(), "Modify Extreme Point");

    // Deleting the point clears and closes the dock; the operator box stays usable and changes nothing.
    EXPECT_FALSE(m_pDock->isHidden());
    // The point is deleted while the dock shows it, so the dock must drop its pointer on the
    // deletion signal.
    m_pPoint.reset();
    EXPECT_TRUE(m_pDock->isHidden());
    EXPECT_EQ(m_pDock->windowTitle(), "Extreme Point: Not Selected");
    EXPECT_FALSE(m_pDock->findChild<QGroupBox*>("m_pGroupBox")->isEnabled());
    EXPECT_TRUE(extreme()->isEnabled());
    extreme()->setCurrentIndex(0);
    // The one step is that of the row removal above; the operator box adds none without a point.
    EXPECT_EQ(undoSteps(), 1);
}
