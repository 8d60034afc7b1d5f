// The phantom docks in the real main window: opening by kind, typed points,
// initial values, the Kill and Revive tables (drops, drags between them,
// Delete, check list), the cylinder's radius boxes, picking, and the ellipse
// and ellipsoid Geometry pages.

#include "modules/dravo/CDravoItemDockWindowFixture.h"
#include "modules/dravo/DravoDockHelpers.h"

#include "modules/dravo/docks/CCylinderDataDock.h"
#include "modules/dravo/docks/CEllipseDataDock.h"
#include "modules/dravo/docks/CEllipsoidDataDock.h"
#include "modules/dravo/model/CCylinderPhantom.h"
#include "modules/dravo/model/CEllipsePhantom.h"
#include "modules/dravo/model/CEllipsoidPhantom.h"
#include "ui/panel/CDragData.h"
#include "ui/widgets/CTableWidget.h"
#include "view/COglViewer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>

#include <algorithm>

namespace
{
// Drives the real docks through their widgets and signals, then compares three things: what the
// phantom model stores, what the widgets show, and how many undo steps were recorded. A test
// creates a phantom, opens it by double click, and then types, picks, clicks or drops. Widgets are
// found by object name, and the dialog answers are queued before the action that asks for them.
// The cylinder tests share m_pDock, which must be assigned before rows() is called. The undo count
// is usually taken as a baseline after the set-up, so that only the tested edits are counted.
class CPhantomDataDockTest : public CDravoItemDockWindowFixture
{
protected:
    // The window is shown because isVisible() on a child widget is true only when its ancestors
    // are shown too, and many checks here ask whether a dock is visible.
    void SetUp() override
    {
        CDravoItemDockWindowFixture::SetUp();
        m_pWindow->show();
    }
    // Creates an item of the given kind and casts it to the class the test expects, so a kind that
    // yields another class is reported and gives null. Some tests expect an absolute undo count of
    // 1 after one edit, so creating, naming and opening must leave no step behind.
    template <class Phantom> Phantom* phantom(PhantomKind_e kind, const QString& name)
    {
        const qint64 id = m_pSimulation->createItem(ItemTypePhantom, kind, true, -1, -1, 0);
        auto* created = dynamic_cast<Phantom*>(m_pSimulation->getItem(id, -1));
        // EXPECT is used because gtest's ASSERT macros need a function returning void. The caller
        // therefore has to check the pointer itself.
        EXPECT_TRUE(created);
        if (created)
            created->setName(name, 0);
        return created;
    }
    // A cylinder phantom opened in its dock.
    CCylinderPhantom* openCylinder(const QString& name = QStringLiteral("C1"))
    {
        CCylinderPhantom* cylinder = phantom<CCylinderPhantom>(PhantomKindCylinder, name);
        if (cylinder)
            doubleClick(cylinder);
        // Assigned even when the creation failed, since the visibility check below and rows() read
        // the member.
        m_pDock = dock<CCylinderDataDock>();
        EXPECT_TRUE(m_pDock && m_pDock->isVisible());
        return cylinder;
    }
    // Searches by object name and by class, so a renamed widget and one whose class changed are
    // both reported with the name that was asked for.
    template <class W> W* w(QWidget* dock, const char* name) const
    {
        W* found = dock->findChild<W*>(name);
        EXPECT_TRUE(found) << name;
        return found;
    }
    // setText() alone does not emit editingFinished(), so the signal is sent by hand to stand for
    // Enter or loss of focus.
    void type(QWidget* dock, const char* name, const QString& text) const
    {
        auto* edit = w<QLineEdit>(dock, name);
        edit->setText(text);
        emit edit->editingFinished();
    }
    // Builds the same kind of selection data a drag carries. The default source -1 stands for
    // neither table, while -2 is replaced by the id of the current simulation, so a test can pass
    // a different id to imitate a foreign drag.
    std::unique_ptr<QMimeData> payload(const QVector<qint64>& ids, const QVector<qint64>& masks, qint64 source = -1,
                                       qint64 simulationId = -2) const
    {
        SSelectionDragData data;
        data.source = source;
        data.viewId = m_nViewId;
        data.simulationId = simulationId == -2 ? m_pSimulation->getId() : simulationId;
        data.itemIds = ids;
        data.masks = masks;
        // One zero per item keeps this list as long as the id list.
        data.selectableIds = QVector<qint64>(ids.size(), 0);
        return std::unique_ptr<QMimeData>(CDragData::createSelectionMimeData(data));
    }
    // Gives the first column from top to bottom. A missing cell becomes an empty string, so the
    // length of the result still equals the row count.
    QStringList rows(const char* table) const
    {
        QStringList texts;
        auto* t = w<QTableWidget>(m_pDock, table);
        for (int r = 0; r < t->rowCount(); ++r)
            texts << (t->item(r, 0) ? t->item(r, 0)->text() : QString());
        return texts;
    }
    // Parameter name of one list entry: key(1, 42) gives "Subject.1.42.Data". List 0 is Kill and
    // list 1 is Revive.
    static QString key(qint64 list, qint64 id) { return QString("Subject.%1.%2.Data").arg(list).arg(id); }
    // Emits the active viewer's signal directly, so no mouse position or rendering is involved. A
    // failed ASSERT here leaves only this helper, not the calling test.
    void pick(const DVector3D& point) const
    {
        COglViewer* viewer = m_pWindow->getOglViewer(m_pWindow->getActiveViewIndex());
        ASSERT_TRUE(viewer);
        emit viewer->SignalPointSelected(point, IVector3D(1, 1, 1));
    }

    // Null until openCylinder() or the test itself assigns it; tests on the other kinds use local
    // pointers.
    CCylinderDataDock* m_pDock = nullptr;
};
} // namespace

TEST_F(CPhantomDataDockTest, TypedPointsAreReadWithBlanksThenCommas)
{
    // The two flags are the expected outcome for each separator; the point is compared only where
    // reading succeeds.
    struct SCase
    {
        const char* text;
        bool blankOk;
        bool commaOk;
        DVector3D point;
    };
    // "5" holds no separator, so it reads either way and the absent coordinates become 0. Blanks
    // at the ends are accepted, but the doubled blank in "1  2 3" is not, nor are a fourth number,
    // nan, inf or empty text.
    const SCase cases[] = {
        {"5", true, true, DVector3D(5, 0, 0)},
        {" 1 2 3 ", true, false, DVector3D(1, 2, 3)},
        {"1, 2, 3", false, true, DVector3D(1, 2, 3)},
        {"1,2,3", false, true, DVector3D(1, 2, 3)},
        {"1  2 3", false, false, DVector3D()},
        {"1 2 3 4", false, false, DVector3D()},
        {"1 nan 3", false, false, DVector3D()},
        {"1 inf", false, false, DVector3D()},
        {"", false, false, DVector3D()},
    };
    CCylinderPhantom* cylinder = openCylinder();
    ASSERT_TRUE(cylinder);
    for (const SCase& c : cases) {
        bool ok = true;
        const DVector3D blank = m_pDock->extractPoint(c.text, " ", ok);
        EXPECT_EQ(ok, c.blankOk) << c.text;
        if (ok) {
            EXPECT_EQ(blank, c.point) << c.text;
        }
        // The flag still holds the result of the blank reading. For "1,2,3" that is false, so
        // extractPoint() has to set it to true on success and not only clear it on failure.
        const DVector3D comma = m_pDock->extractPoint(c.text, ",", ok);
        EXPECT_EQ(ok, c.commaOk) << c.text;
        if (ok) {
            EXPECT_EQ(comma, c.point) << c.text;
        }
    }
    // Through the face-2 edit: a point that reads is stored once, one that does not is kept as typed.
    type(m_pDock, "m_pCenter2E", "1, 2, 3");
    EXPECT_EQ(cylinder->getP1(), DVector3D(1, 2, 3));
    type(m_pDock, "m_pCenter2E", "1 2 3");
    // "1 2 3" is the point already stored, only written with other separators, so no second step
    // may appear.
    EXPECT_EQ(m_pSimulation->getUndoCount(), 1);
    type(m_pDock, "m_pCenter2E", "1  2 3");
    EXPECT_EQ(cylinder->getP1(), DVector3D(1, 2, 3));
    EXPECT_EQ(w<QLineEdit>(m_pDock, "m_pCenter2E")->text(), QString("1  2 3"));
    EXPECT_EQ(m_pSimulation->getUndoCount(), 1);
}

TEST_F(CPhantomDataDockTest, EachKindOpensOnlyItsOwnDockAndShowingStoresNothing)
{
    auto* ellipse = phantom<CEllipsePhantom>(PhantomKindEllipse, "E1");
    auto* ellipsoid = phantom<CEllipsoidPhantom>(PhantomKindEllipsoid, "S1");
    CCylinderPhantom* cylinder = phantom<CCylinderPhantom>(PhantomKindCylinder, "C1");
    ASSERT_TRUE(ellipse && ellipsoid && cylinder);
    // Stored before the baseline below is taken, so that the combo box has a value other than the
    // default to show.
    cylinder->setParameter("External", true, false);
    const qint64 undo = m_pSimulation->getUndoCount();

    doubleClick(cylinder);
    auto* cylinderDock = dock<CCylinderDataDock>();
    auto* ellipseDock = dock<CEllipseDataDock>();
    auto* ellipsoidDock = dock<CEllipsoidDataDock>();
    // All three docks exist before they are opened; only their visibility changes with the item.
    ASSERT_TRUE(cylinderDock && ellipseDock && ellipsoidDock);
    EXPECT_TRUE(cylinderDock->isVisible());
    EXPECT_FALSE(ellipseDock->isVisible());
    EXPECT_EQ(cylinderDock->windowTitle(), QString("Phantom: C1"));
    EXPECT_EQ(w<QComboBox>(cylinderDock, "m_pExternalCB")->currentIndex(), 1);
    EXPECT_EQ(w<QLineEdit>(cylinderDock, "m_pCenter1E")->text(), QString("0 0 0"));
    EXPECT_EQ(w<QLineEdit>(cylinderDock, "m_pCenter2E")->text(), QString("1 0 0"));

    doubleClick(ellipse);
    EXPECT_TRUE(ellipseDock->isVisible());
    EXPECT_FALSE(cylinderDock->isVisible());
    EXPECT_FALSE(ellipsoidDock->isVisible());
    EXPECT_EQ(ellipseDock->windowTitle(), QString("Phantom: E1"));

    doubleClick(ellipsoid);
    EXPECT_TRUE(ellipsoidDock->isVisible());
    EXPECT_FALSE(ellipseDock->isVisible());
    // Searched directly because w() would report the missing widget as a failure, and here its
    // absence is what is expected.
    EXPECT_FALSE(ellipsoidDock->findChild<QDoubleSpinBox*>("m_pAngleE"));

    // Showing and refreshing the phantoms wrote nothing.
    EXPECT_EQ(m_pSimulation->getUndoCount(), undo);
    EXPECT_TRUE(cylinder->getParameterBool("External", false));
    // A dock that wrote its displayed defaults back while being filled would leave this parameter
    // on the ellipse.
    EXPECT_FALSE(stored(ellipse, "External"));
}

TEST_F(CPhantomDataDockTest, InitialValuesStoreFiniteNumbersAndUnsetOnEmpty)
{
    CCylinderPhantom* cylinder = openCylinder();
    ASSERT_TRUE(cylinder);
    type(m_pDock, "m_pPE", "101325");
    EXPECT_EQ(cylinder->getParameter("Pressure"), 101325);
    // None of these is a single finite number, so each must leave both the stored value and the
    // undo count alone.
    for (const char* bad : {"abc", "nan", "inf", "1 2"}) {
        type(m_pDock, "m_pPE", bad);
        EXPECT_EQ(cylinder->getParameter("Pressure"), 101325) << bad;
    }
    EXPECT_EQ(m_pSimulation->getUndoCount(), 1);
    // Empty text removes the parameter instead of storing 0, and the removal is an undo step of
    // its own.
    type(m_pDock, "m_pPE", "");
    EXPECT_FALSE(stored(cylinder, "Parameter.Pressure"));
    EXPECT_EQ(m_pSimulation->getUndoCount(), 2);

    type(m_pDock, "m_pTE", "0.000000001");
    type(m_pDock, "m_pVaporFractionE", "12.5");
    // Refills the edits from the model, so the texts below are formatted stored values and not
    // what was typed: 0.000000001 comes back as 1e-09.
    m_pDock->SlotRefreshAll();
    EXPECT_EQ(w<QLineEdit>(m_pDock, "m_pTE")->text(), QString("1e-09"));
    EXPECT_EQ(w<QLineEdit>(m_pDock, "m_pVaporFractionE")->text(), QString("12.5"));
    EXPECT_EQ(cylinder->getParameter("VaporFraction"), 12.5);
    // An unset value is shown as blank, which keeps it distinct from a stored 0.
    EXPECT_TRUE(w<QLineEdit>(m_pDock, "m_pPE")->text().isEmpty());
}

TEST_F(CPhantomDataDockTest, InitializeParametersSwitchesTheValuesAndIsOneStep)
{
    CCylinderPhantom* cylinder = phantom<CCylinderPhantom>(PhantomKindCylinder, "C1");
    ASSERT_TRUE(cylinder);
    // Set before the dock opens, so the first fill has to tick the box and enable the edits.
    cylinder->setParameter("IsShape", true, false);
    doubleClick(cylinder);
    m_pDock = dock<CCylinderDataDock>();
    auto* box = w<QCheckBox>(m_pDock, "m_pInitialParameterCB");
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(w<QLineEdit>(m_pDock, "m_pUE")->isEnabled());
    const qint64 undo = m_pSimulation->getUndoCount();
    box->click();
    EXPECT_FALSE(cylinder->getParameterBool("IsShape", false));
    // Switching off removes the parameter; it does not store false.
    EXPECT_FALSE(stored(cylinder, "IsShape"));
    EXPECT_EQ(m_pSimulation->getUndoCount(), undo + 1);
    for (const char* name : {"m_pUE", "m_pVE", "m_pWE", "m_pPE", "m_pTE", "m_pGasFractionE", "m_pVaporFractionE"})
        EXPECT_FALSE(w<QLineEdit>(m_pDock, name)->isEnabled()) << name;
    EXPECT_FALSE(w<QLabel>(m_pDock, "m_pPT")->isEnabled());
}

TEST_F(CPhantomDataDockTest, DropsDragsAndDeleteKeepTheSubjectLists)
{
    CZone* z1 = addZone("Z1");
    CZone* z2 = addZone("Z2");
    // An item that is not a zone, used to show that a mixed drop takes only what fits.
    const qint64 vertex = m_pSimulation->createItem(ItemTypeVertex, 0, true, -1, -1, 0);
    CCylinderPhantom* cylinder = openCylinder();
    ASSERT_TRUE(z1 && z2 && cylinder);
    const qint64 undo = m_pSimulation->getUndoCount();

    // Two zones and an item of another kind: two rows, one step.
    auto drop = payload({z1->getId(), z2->getId(), vertex}, {128, 128, 4096});
    // The first argument is the list that receives the drop: 0 for Kill, 1 for Revive.
    m_pDock->handleMimeData(0, drop.get());
    EXPECT_EQ(rows("m_pKillTable"), QStringList({"Z1", "Z2"}));
    EXPECT_EQ(m_pSimulation->getUndoCount(), undo + 1);

    // Refused: another simulation, an unknown source, a forged mask, damaged bytes.
    auto other = payload({z1->getId()}, {128}, -1, m_pSimulation->getId() + 100);
    auto foreign = payload({z1->getId()}, {128}, 7);
    auto forged = payload({vertex}, {128});
    QMimeData truncated;
    // The first 30 bytes of a valid payload under the right MIME type, so the format is recognised
    // but its content cannot be read in full.
    truncated.setData(CDragData::mimeType(), payload({z1->getId()}, {128})->data(CDragData::mimeType()).left(30));
    // All four go to the Revive list, which is still empty, so any payload that got through would
    // show up as a row.
    for (const QMimeData* bad : std::initializer_list<const QMimeData*>{other.get(), foreign.get(), forged.get(), &truncated})
        m_pDock->handleMimeData(1, bad);
    EXPECT_TRUE(rows("m_pReviveTable").isEmpty());
    EXPECT_EQ(m_pSimulation->getUndoCount(), undo + 1);

    // A row dragged from Kill onto Revive moves the item.
    auto* kill = w<CTableWidget>(m_pDock, "m_pKillTable");
    // value(0) gives null when no row matches, and the ASSERT below catches that.
    QTableWidgetItem* row = kill->findItems("Z2", Qt::MatchExactly).value(0);
    ASSERT_TRUE(row);
    std::unique_ptr<QMimeData> dragged(m_pDock->supplyTableMimeData(0, {row}));
    SSelectionDragData data;
    ASSERT_TRUE(CDragData::readSelection(dragged.get(), &data));
    // The payload names the table it came from, which tells this drag apart from a drop with
    // source -1.
    EXPECT_EQ(data.source, 0);
    EXPECT_EQ(data.itemIds, QVector<qint64>({z2->getId()}));
    m_pDock->handleMimeData(1, dragged.get());
    EXPECT_TRUE(cylinder->getParameterBool(key(1, z2->getId()), false));
    EXPECT_FALSE(stored(cylinder, key(0, z2->getId())));
    EXPECT_EQ(rows("m_pKillTable"), QStringList({"Z1"}));
    EXPECT_EQ(rows("m_pReviveTable"), QStringList({"Z2"}));

    // Delete on a Revive row takes the item out of both lists; Kill stays.
    auto* revive = w<CTableWidget>(m_pDock, "m_pReviveTable");
    emit revive->SignalDeleteItem({revive->item(0, 0)}, 1);
    EXPECT_TRUE(cylinder->getSubjectItemIdList(1).isEmpty());
    EXPECT_EQ(cylinder->getSubjectItemIdList(0), QVector<qint64>({z1->getId()}));
    // The three steps are the first drop, the move to Revive and the deletion; moving between
    // lists counts once although both lists change.
    EXPECT_EQ(m_pSimulation->getUndoCount(), undo + 3);

    // Undo brings the row back into the open dock.
    ASSERT_TRUE(trigger("Undo"));
    // Only the deletion was undone, so Z2 returns to Revive and not to Kill.
    EXPECT_EQ(rows("m_pReviveTable"), QStringList({"Z2"}));
}

TEST_F(CPhantomDataDockTest, CheckListMovesItemsAndKeepsMembersItDidNotShow)
{
    CZone* z1 = addZone("Z1");
    CZone* z2 = addZone("Z2");
    CZone* z3 = addZone("Z3");
    // A zone without a selectable in the view is not offered by the check list.
    const qint64 hidden = m_pSimulation->createZone(m_Dir.filePath("grid.x"), 0, IVector3D(3, 4, 5));
    CCylinderPhantom* cylinder = openCylinder();
    ASSERT_TRUE(z1 && z2 && z3 && cylinder);
    // Kill starts with Z1 and the hidden zone, Revive with Z3; Z2 is in neither.
    cylinder->addSubjectData(z1->getId(), 0);
    cylinder->addSubjectData(hidden, 0);
    cylinder->addSubjectData(z3->getId(), 1);
    m_pDock->SlotRefreshAll();
    const qint64 undo = m_pSimulation->getUndoCount();

    // The answer has to be queued first, because the dialog is answered while the action is being
    // triggered.
    TestPrompt().answerDialog(tickEntries({"Z2", "Z3"}));
    w<QAction>(m_pDock, "actionModify_Killed_Items")->trigger();
    QVector<qint64> killed = cylinder->getSubjectItemIdList(0);
    // Both lists are sorted because the test is about membership, not order. Z1 was not ticked and
    // drops out, Z2 is added, Z3 comes over from Revive, and the hidden zone stays although it
    // could not be ticked.
    std::sort(killed.begin(), killed.end());
    QVector<qint64> expected = {hidden, z2->getId(), z3->getId()};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(killed, expected);
    EXPECT_TRUE(cylinder->getSubjectItemIdList(1).isEmpty());
    EXPECT_EQ(m_pSimulation->getUndoCount(), undo + 1);

    // Cancelling changes nothing.
    TestPrompt().answerCancel();
    w<QAction>(m_pDock, "actionModify_Killed_Items")->trigger();
    EXPECT_EQ(m_pSimulation->getUndoCount(), undo + 1);
}

TEST_F(CPhantomDataDockTest, CylinderRadiusBoxesFollowTheStoredRadii)
{
    CCylinderPhantom* cylinder = phantom<CCylinderPhantom>(PhantomKindCylinder, "C1");
    ASSERT_TRUE(cylinder);
    // Set before the dock opens. A spin box cuts a new value to its current range, so the limits
    // must be widened before 120 and 150 are filled in.
    ASSERT_TRUE(cylinder->setR1(QPointF(120, 150), false));
    doubleClick(cylinder);
    m_pDock = dock<CCylinderDataDock>();
    ASSERT_TRUE(m_pDock);
    auto* inner1 = w<QDoubleSpinBox>(m_pDock, "m_pInner1E");
    auto* outer1 = w<QDoubleSpinBox>(m_pDock, "m_pOuter1E");
    auto* inner2 = w<QDoubleSpinBox>(m_pDock, "m_pInner2E");
    auto* outer2 = w<QDoubleSpinBox>(m_pDock, "m_pOuter2E");
    EXPECT_EQ(inner1->value(), 0);
    EXPECT_EQ(outer1->value(), 0.5);
    // The two boxes of a face limit each other: the inner radius may reach the outer one at 0.5,
    // and the outer may go down to the inner one at 0.
    EXPECT_EQ(inner1->maximum(), 0.5);
    EXPECT_EQ(outer1->minimum(), 0);
    // Stored radii are shown as they are, not cut by earlier limits.
    EXPECT_EQ(inner2->value(), 120);
    EXPECT_EQ(outer2->value(), 150);
    const qint64 undo = m_pSimulation->getUndoCount();

    outer1->setValue(2);
    EXPECT_EQ(cylinder->getR0(), QPointF(0, 2));
    EXPECT_EQ(inner1->maximum(), 2);
    // The step is a tenth of the value, so 2 gives 0.2.
    EXPECT_DOUBLE_EQ(outer1->singleStep(), 0.2);
    // Face 2 keeps its own limit; the change on face 1 must not reach it.
    EXPECT_EQ(inner2->maximum(), 150);
    EXPECT_EQ(m_pSimulation->getUndoCount(), undo + 1);
    // An unchanged Enter adds no step.
    emit outer1->editingFinished();
    EXPECT_EQ(m_pSimulation->getUndoCount(), undo + 1);
    // Neither the edit nor the repeated Enter may have raised a message box.
    for (const SPromptCall& call : TestPrompt().calls())
        EXPECT_NE(call.kind, QString("message"));

    // Undo refreshes the open dock.
    ASSERT_TRUE(trigger("Undo"));
    EXPECT_EQ(cylinder->getR0(), QPointF(0, 0.5));
    EXPECT_EQ(outer1->value(), 0.5);
    EXPECT_EQ(inner1->maximum(), 0.5);
}

TEST_F(CPhantomDataDockTest, OnePickStoresTheFaceCentreAndEndsPicking)
{
    CCylinderPhantom* cylinder = openCylinder();
    ASSERT_TRUE(cylinder);
    w<QPushButton>(m_pDock, "m_pCenter2B")->click();
    // The button makes the dock the window's receiver for points picked in the view.
    EXPECT_EQ(m_pWindow->getMouseClickReceiver(), m_pDock);
    pick(DVector3D(2, 3, 4));
    EXPECT_EQ(cylinder->getP1(), DVector3D(2, 3, 4));
    EXPECT_EQ(w<QLineEdit>(m_pDock, "m_pCenter2E")->text(), QString("2 3 4"));
    // With no target left, the second pick below has to be ignored.
    EXPECT_EQ(m_pDock->getPickTarget(), -1);
    EXPECT_EQ(m_pWindow->getMouseClickReceiver(), nullptr);
    pick(DVector3D(7, 7, 7));
    EXPECT_EQ(cylinder->getP1(), DVector3D(2, 3, 4));
    EXPECT_EQ(m_pSimulation->getUndoCount(), 1);

    // Closing the dock ends a waiting pick.
    w<QPushButton>(m_pDock, "m_pCenter1B")->click();
    w<QPushButton>(m_pDock, "m_pCloseB")->click();
    EXPECT_FALSE(m_pDock->isVisible());
    EXPECT_EQ(m_pWindow->getMouseClickReceiver(), nullptr);
}

TEST_F(CPhantomDataDockTest, EllipseAndEllipsoidPagesShowAndStoreTheirValues)
{
    auto* ellipse = phantom<CEllipsePhantom>(PhantomKindEllipse, "E1");
    ASSERT_TRUE(ellipse);
    ellipse->setSpan(-2);
    doubleClick(ellipse);
    // The local variable hides the fixture's dock() inside its own initialiser, hence the explicit
    // this.
    auto* dock = this->dock<CEllipseDataDock>();
    ASSERT_TRUE(dock);
    auto* b = w<QDoubleSpinBox>(dock, "m_pBE");
    auto* angle = w<QDoubleSpinBox>(dock, "m_pAngleE");
    auto* span = w<QDoubleSpinBox>(dock, "m_pSpanE");
    EXPECT_EQ(w<QLineEdit>(dock, "m_pA1E")->text(), QString("0 0 0"));
    EXPECT_EQ(w<QLineEdit>(dock, "m_pA2E")->text(), QString("1 0 0"));
    EXPECT_EQ(b->value(), 0.25);
    // A tenth of 0.25; after 2 is entered below, the step becomes 0.2.
    EXPECT_DOUBLE_EQ(b->singleStep(), 0.025);
    EXPECT_EQ(angle->minimum(), -360);
    EXPECT_EQ(angle->maximum(), 360);
    EXPECT_EQ(angle->singleStep(), 1);
    EXPECT_EQ(span->value(), -2);
    EXPECT_EQ(w<CTableWidget>(dock, "m_pKillTable")->dragDropMode(), QAbstractItemView::DropOnly);
    const qint64 undo = m_pSimulation->getUndoCount();

    b->setValue(2);
    EXPECT_EQ(ellipse->getB(), 2);
    EXPECT_DOUBLE_EQ(b->singleStep(), 0.2);
    // Beyond the maximum, so the spin box cuts it to 360 before it is stored.
    angle->setValue(400);
    EXPECT_EQ(ellipse->getAngleDeg(), 360);
    type(dock, "m_pA1E", "1,2,3");
    EXPECT_EQ(ellipse->getA1(), DVector3D(1, 2, 3));
    emit w<QLineEdit>(dock, "m_pA1E")->editingFinished();
    // One step each for the semi-axis value, the angle and the point; the repeated
    // editingFinished() adds none.
    EXPECT_EQ(m_pSimulation->getUndoCount(), undo + 3);

    auto* ellipsoid = phantom<CEllipsoidPhantom>(PhantomKindEllipsoid, "S1");
    ASSERT_TRUE(ellipsoid);
    ellipsoid->setB(150);
    doubleClick(ellipsoid);
    auto* solid = this->dock<CEllipsoidDataDock>();
    ASSERT_TRUE(solid);
    EXPECT_EQ(w<QDoubleSpinBox>(solid, "m_pBE")->value(), 150);
    EXPECT_EQ(w<CTableWidget>(solid, "m_pKillTable")->dragDropMode(), QAbstractItemView::DragDrop);
    w<QPushButton>(solid, "m_pA2B")->click();
    // The first pick uses up the request, so the second one must leave the stored point alone.
    pick(DVector3D(0, 5, 0));
    pick(DVector3D(0, 9, 0));
    EXPECT_EQ(ellipsoid->getA2(), DVector3D(0, 5, 0));
}

TEST_F(CPhantomDataDockTest, ATransformedCylinderShowsPointsAsTypedOrPicked)
{
    CCylinderPhantom* cylinder = openCylinder();
    ASSERT_TRUE(cylinder);
    CTransform placement;
    // Doubles distances from (1, 0, 0), so the face centre at the origin moves to 1 + 2 * (0 - 1)
    // = -1 on x.
    placement.appendScale(2, DVector3D(1, 0, 0));
    cylinder->setPhantomTransform(placement);
    m_pDock->SlotRefreshAll();
    EXPECT_EQ(w<QLineEdit>(m_pDock, "m_pCenter1E")->text(), QString("-1 0 0"));

    type(m_pDock, "m_pCenter1E", "1 2 3");
    // Refilling from the model shows whether the placement is applied a second time: (1, 2, 3)
    // would then read "1 4 6".
    m_pDock->SlotRefreshAll();
    EXPECT_EQ(cylinder->getP0(), DVector3D(1, 2, 3));
    EXPECT_EQ(w<QLineEdit>(m_pDock, "m_pCenter1E")->text(), QString("1 2 3"));

    w<QPushButton>(m_pDock, "m_pCenter2B")->click();
    pick(DVector3D(4, 5, 6));
    m_pDock->SlotRefreshAll();
    // A picked point follows the same rule as a typed one; scaled once more it would be (7, 10,
    // 12).
    EXPECT_EQ(cylinder->getP1(), DVector3D(4, 5, 6));
    EXPECT_EQ(w<QLineEdit>(m_pDock, "m_pCenter2E")->text(), QString("4 5 6"));
}
