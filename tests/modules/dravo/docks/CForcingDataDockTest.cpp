// The force-overlap dock: merged common values, the sides' zones, faces and
// patches (shown clamped, never written by showing), the swap, and the
// possible-force-overlap list with its search and creation.

#include "modules/dravo/CDravoEditingFixture.h"
#include "modules/dravo/DravoDockHelpers.h"

#include "framework/CWidgetManager.h"
#include "modules/dravo/docks/CForcingDataDock.h"
#include "modules/dravo/docks/CPossibleForceOverlapDock.h"
#include "modules/dravo/model/CForcing.h"
#include "modules/dravo/selection/CDravoForcingSelectable.h"
#include "view/CSurfaceDrawable.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

namespace
{
// Drives the docks without a main window: zones and force overlaps are built straight in the
// fixture's simulation and handed to a dock as selectables or suggestions. The tests then work the
// dock's widgets, found by object name, and compare three things: what the widgets show, what the
// CForcing stores, and how many undo steps were made. Answers to dialogs are queued in TestPrompt
// before the click or slot that asks for them. The fixture further down adds the list of
// suggestions on top of the same helpers.
class CForcingDataDockTest : public CDravoEditingFixture
{
protected:
    void SetUp() override
    {
        CDravoEditingFixture::SetUp();
        m_pDock = std::make_unique<CForcingDataDock>();
    }
    void TearDown() override
    {
        // The dock goes first, while the simulation it shows still exists; the base class may only
        // take its own things down after that.
        m_pDock.reset();
        CDravoEditingFixture::TearDown();
    }
    // Finds a child of the dock by type and object name. A missing one is reported by name but
    // still returned as null, since a fatal assertion cannot be used in a function that returns a
    // value.
    template <class T> T* w(const char* name) const
    {
        T* widget = m_pDock->findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(widget) << name;
        return widget;
    }
    CZone* zone(const QString& name, const IVector3D& dimension, const QString& file)
    {
        CZone* z = addGridZone(dimension, file);
        z->setName(name, 0);
        z->createSelectable(-1);
        return z;
    }
    // Creates the item under the id the caller picks and fetches it back by that id, so two
    // overlaps in one test need different ids. Side 0 is the zone to keep, side 1 the zone to
    // remove; a null zone leaves its side as created.
    CForcing* forcing(qint64 id, CZone* keep, CZone* remove)
    {
        m_pSimulation->createItem(ItemTypeForcing, 0, true, -1, id, 0);
        auto* f = dynamic_cast<CForcing*>(m_pSimulation->getItem(id, -1));
        EXPECT_TRUE(f);
        if (keep)
            f->setZoneId(0, keep->getId());
        if (remove)
            f->setZoneId(1, remove->getId());
        return f;
    }
    // Enters through the slot for a double click; several overlaps passed together are shown
    // merged.
    void open(const QVector<CForcing*>& overlaps)
    {
        QVector<ISelectable*> list;
        for (CForcing* f : overlaps)
            list << f->getMainSelectable(1);
        m_pDock->SlotSelectableDoubleClicked(list);
    }
    // Only reads the number of undo steps; undoAction is what takes one back. Building zones and
    // overlaps directly on the model adds no step, so tests can expect absolute counts.
    qint64 undo() const { return m_pSimulation->getUndoCount(); }

    std::unique_ptr<CForcingDataDock> m_pDock;
};
} // namespace

TEST_F(CForcingDataDockTest, ShowingAnOverlapClampsOnlyWhatIsShown)
{
    CZone* keep = zone("keep", IVector3D(10, 20, 30), "a.x");
    CZone* remove = zone("remove", IVector3D(4, 5, 6), "b.x");
    CForcing* f = forcing(90, keep, remove);
    f->setFace(0, Face_Imin);
    // An Imin face spans J and K, here 20 by 30 points. J 25..40 lies wholly beyond 20, so both
    // its ends show as 20, while K 3..9 fits and is shown unchanged.
    f->setLimit(0, IVector3D(1, 25, 3), IVector3D(1, 40, 9));
    // Comparing the whole serialized overlap catches a write to any stored value, not only to the
    // patch.
    const QByteArray before = f->saveToByteArray();
    open({f});
    EXPECT_EQ(m_pDock->windowTitle(), QString("Force Overlap"));
    // Widget names count the sides from 1 and the model counts them from 0, so m_pName1TB belongs
    // to side 0.
    EXPECT_EQ(w<QToolButton>("m_pName1TB")->text(), QString("keep"));
    EXPECT_EQ(w<QLabel>("m_pMDirection1T")->text(), QString("J"));
    EXPECT_EQ(w<QLabel>("m_pNDirection1T")->text(), QString("K"));
    EXPECT_EQ(w<QSpinBox>("m_pMDirectionEnd1E")->value(), 20);
    EXPECT_EQ(w<QSpinBox>("m_pMDirectionStart1E")->value(), 20);
    EXPECT_EQ(w<QSpinBox>("m_pNDirectionEnd1E")->value(), 9);
    EXPECT_EQ(f->saveToByteArray(), before);
    EXPECT_EQ(undo(), 0);
    // Side 1 on Kmin shows I and J.
    EXPECT_EQ(w<QLabel>("m_pMDirection2T")->text(), QString("I"));
    EXPECT_EQ(w<QLabel>("m_pNDirection2T")->text(), QString("J"));

    // An index edit stores the shown patch with the one change, in one step.
    w<QSpinBox>("m_pNDirectionStart1E")->setValue(4);
    EXPECT_EQ(undo(), 1);
    // The clamped J 20..20 now replaces the stored 25..40, because the edit of K's start from 3 to
    // 4 writes the patch as shown.
    EXPECT_EQ(f->getIJKMin(0), IVector3D(1, 20, 4));
    EXPECT_EQ(f->getIJKMax(0), IVector3D(1, 20, 9));
}

TEST_F(CForcingDataDockTest, ChoosingAnotherZoneResetsTheSideInOneStep)
{
    CZone* keep = zone("keep", IVector3D(10, 20, 30), "a.x");
    CZone* remove = zone("remove", IVector3D(4, 5, 6), "b.x");
    CZone* third = zone("third", IVector3D(7, 8, 9), "c.x");
    CForcing* f = forcing(90, keep, remove);
    // A patch smaller than the zone, so that the reset to the new zone's full range can be seen
    // and the undo has a distinct patch to restore.
    f->setLimit(1, IVector3D(2, 2, 1), IVector3D(3, 3, 1));
    open({f});
    QStringList offered;
    // Rows count from 0, so row 2 is "third". The zones already used by the two sides are offered
    // as well.
    TestPrompt().answerDialog(chooseListRow(2, &offered));
    m_pDock->on_actionChoose2_triggered();
    EXPECT_EQ(offered, QStringList({"keep", "remove", "third"}));
    EXPECT_EQ(TestPrompt().lastCall().title, QString("Choose zone to remove"));
    EXPECT_EQ(f->getZoneId(1), third->getId());
    EXPECT_EQ(f->getIJKMin(1), IVector3D(1, 1, 1));
    EXPECT_EQ(f->getIJKMax(1), IVector3D(7, 8, 9));
    EXPECT_EQ(w<QToolButton>("m_pName2TB")->text(), QString("third"));
    EXPECT_EQ(undo(), 1);
    // The same zone again changes nothing.
    TestPrompt().answerDialog(chooseListRow(2));
    m_pDock->on_actionChoose2_triggered();
    EXPECT_EQ(undo(), 1);
    m_pSimulation->undoAction();
    // Fetched again by id, so the check does not depend on the old pointer still being the
    // simulation's item after the undo.
    auto* back = dynamic_cast<CForcing*>(m_pSimulation->getItem(90, -1));
    EXPECT_EQ(back->getZoneId(1), remove->getId());
    EXPECT_EQ(back->getIJKMax(1), IVector3D(3, 3, 1));
}

TEST_F(CForcingDataDockTest, CommonValuesMergeAndAnUntouchedMixedPriorityWritesNothing)
{
    CZone* keep = zone("keep", IVector3D(10, 20, 30), "a.x");
    CZone* remove = zone("remove", IVector3D(4, 5, 6), "b.x");
    CForcing* a = forcing(90, keep, remove);
    CForcing* b = forcing(91, keep, remove);
    a->setParameter("Priority", qint64(3), qint64(0));
    b->setParameter("Priority", qint64(5), qint64(0));
    // Only one overlap gets an Lmax: a value on one side and none on the other must count as
    // mixed, just like the priorities 3 and 5.
    a->setParameter("Lmax", 2.5, 999999.0);
    open({a, b});
    auto* priority = w<QSpinBox>("m_pPriorityE");
    EXPECT_EQ(priority->text(), QString("-Multiple-"));
    EXPECT_EQ(w<QLineEdit>("m_pLmaxE")->text(), QString("-Multiple-"));
    // Qt also emits editingFinished when a field merely loses focus, so leaving a mixed field must
    // not write its placeholder into the overlaps.
    emit priority->editingFinished();
    emit w<QLineEdit>("m_pLmaxE")->editingFinished();
    EXPECT_EQ(undo(), 0);
    EXPECT_EQ(a->getParameterInt("Priority", 0), 3);
    EXPECT_EQ(b->getParameterInt("Priority", 0), 5);

    // Priorities above the form's 99 are kept and edited.
    priority->setValue(150);
    emit priority->editingFinished();
    // QSpinBox cuts setValue down to its maximum, so 150 arrives here only if the box allows more
    // than 99.
    EXPECT_EQ(b->getParameterInt("Priority", 0), 150);
    m_pDock->updateData();
    EXPECT_EQ(priority->value(), 150);

    for (const char* text : {"nan", "abc"}) {
        w<QLineEdit>("m_pLmaxE")->setText(text);
        emit w<QLineEdit>("m_pLmaxE")->editingFinished();
    }
    EXPECT_EQ(a->getParameterDouble("Lmax", 999999.0), 2.5);
    w<QLineEdit>("m_pLmaxE")->setText("0.0000001");
    emit w<QLineEdit>("m_pLmaxE")->editingFinished();
    m_pDock->updateData();
    // The tiny value must come back from the model in exponent form and not be rounded to 0.
    EXPECT_EQ(w<QLineEdit>("m_pLmaxE")->text(), QString("1e-07"));
    w<QLineEdit>("m_pLmaxE")->clear();
    emit w<QLineEdit>("m_pLmaxE")->editingFinished();
    // Clearing the field removes the value. Reading it with a default could not tell a removed
    // value from a stored default.
    EXPECT_FALSE(stored(a, "Lmax"));
    EXPECT_FALSE(stored(b, "Lmax"));
}

TEST_F(CForcingDataDockTest, SwapExchangesTheSidesInOneStep)
{
    CZone* keep = zone("keep", IVector3D(10, 20, 30), "a.x");
    CZone* remove = zone("remove", IVector3D(4, 5, 6), "b.x");
    CForcing* f = forcing(90, keep, remove);
    // The two sides get different faces, so the test sees that the face moves along with its zone.
    f->setFace(1, Face_Jmax);
    open({f});
    w<QPushButton>("m_pSwapB")->click();
    EXPECT_EQ(undo(), 1);
    EXPECT_EQ(f->getZoneId(0), remove->getId());
    EXPECT_EQ(f->getFace(0), Face_Jmax);
    EXPECT_EQ(f->getZoneId(1), keep->getId());
    EXPECT_EQ(w<QToolButton>("m_pName1TB")->text(), QString("remove"));
}

namespace
{
// Adds the list of suggested overlaps to the helpers above. The base's force-overlap dock is
// created too, but these tests work only the list.
class CPossibleForceOverlapDockTest : public CForcingDataDockTest
{
protected:
    void SetUp() override
    {
        CForcingDataDockTest::SetUp();
        m_pList = std::make_unique<CPossibleForceOverlapDock>();
    }
    void TearDown() override
    {
        m_pList.reset();
        CForcingDataDockTest::TearDown();
    }
    template <class T> T* l(const char* name) const
    {
        T* widget = m_pList->findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(widget) << name;
        return widget;
    }
    // A suggestion between two zones, with an id and selectables when id is not -1.
    CForcing* suggestion(qint64 id, CZone* keep, CZone* remove, const IVector3D& keepEnd)
    {
        auto* f = new CForcing;
        f->setId(id);
        f->setSimulationId(m_nSimulationId);
        // keepEnd sets the size of the kept patch, for example 10 x 10 x 1 = 100 points, while the
        // other side runs up to its zone's full dimension.
        f->setZoneId(0, keep->getId(), Face_Kmin, IVector3D(1, 1, 1), keepEnd);
        f->setZoneId(1, remove->getId(), Face_Kmin, IVector3D(1, 1, 1), remove->getGridDimension());
        m_pSimulation->addPossibleForcing(f);
        if (id != -1)
            f->createSelectable(-1);
        return f;
    }

    std::unique_ptr<CPossibleForceOverlapDock> m_pList;
};
} // namespace

TEST_F(CPossibleForceOverlapDockTest, TheDistanceToleranceIsCheckedAndTheSearchAsked)
{
    m_pList->setViewSimulationId(1, m_nSimulationId);
    auto* distance = l<QLineEdit>("m_pDistanceToleranceE");
    // "-1" and "nan" both parse as numbers, so a check that the text is numeric would not be
    // enough to refuse them.
    for (const char* text : {"-1", "abc", "nan"}) {
        distance->setText(text);
        TestPrompt().answer(int(PromptButton::Ok));
        l<QPushButton>("m_pSearchB")->click();
        EXPECT_EQ(TestPrompt().lastCall().title, QString("Invalid Data")) << text;
        EXPECT_EQ(TestPrompt().lastCall().text, QString("The entered distance tolerance is not valid"));
    }
    distance->clear();
    // An empty tolerance is accepted and leads on to the duration question; No declines it.
    TestPrompt().answer(int(PromptButton::No));
    l<QPushButton>("m_pSearchB")->click();
    EXPECT_EQ(TestPrompt().lastCall().title, QString("Search Duration"));
}

TEST_F(CPossibleForceOverlapDockTest, SelectedSuggestionsShowAndBecomeForceOverlapsInOneStep)
{
    CZone* wing = zone("Wing", IVector3D(10, 10, 10), "a.x");
    CZone* body = zone("body", IVector3D(4, 4, 4), "b.x");
    CZone* tail = zone("TAIL", IVector3D(5, 5, 5), "c.x");
    CForcing* first = suggestion(200, wing, body, IVector3D(10, 10, 1));
    CForcing* second = suggestion(201, tail, wing, IVector3D(2, 2, 1));
    // With id -1 this one gets no selectables, yet it must still be listed. It is not selected
    // below, so it is the one row left after Create.
    suggestion(-1, body, tail, IVector3D(1, 1, 1));
    m_pList->setViewSimulationId(1, m_nSimulationId);
    auto* list = l<QTreeWidget>("m_pForcingList");
    ASSERT_EQ(list->topLevelItemCount(), 3);
    // The filter ignores case and looks at both sides: Wing is kept in row 0 and removed in row 1,
    // while row 2 has only body and TAIL.
    l<QLineEdit>("m_pFilterE")->setText("wing");
    EXPECT_FALSE(list->topLevelItem(0)->isHidden());
    EXPECT_FALSE(list->topLevelItem(1)->isHidden());
    EXPECT_TRUE(list->topLevelItem(2)->isHidden());
    l<QLineEdit>("m_pFilterE")->clear();

    list->topLevelItem(0)->setSelected(true);
    list->topLevelItem(1)->setSelected(true);
    for (CForcing* f : {first, second})
        for (ISelectable* s : SelectableManager()->getItemSelectableList(-1, m_nSimulationId, f->getId(), -1))
            EXPECT_TRUE(s->getIsSelected());
    EXPECT_TRUE(l<QPushButton>("m_pCreateB")->isEnabled());

    const qint64 before = m_pSimulation->getItemIdList(ItemTypeForcing).size();
    l<QPushButton>("m_pCreateB")->click();
    EXPECT_EQ(undo(), 1);
    const QVector<CItem*> made = m_pSimulation->getItemList(ItemTypeForcing);
    ASSERT_EQ(made.size(), before + 2);
    EXPECT_EQ(m_pSimulation->getPossibleForcingList().size(), 1);
    EXPECT_EQ(list->topLevelItemCount(), 1);
    for (CItem* item : made) {
        auto* f = dynamic_cast<CForcing*>(item);
        EXPECT_FALSE(f->getParameterBool("IsSuggest", false));
        // The default passed is 2, so this holds whether Create stores 2 or leaves the parameter
        // out.
        EXPECT_EQ(f->getParameterInt("OverlapMethod", 2), 2);
        EXPECT_TRUE(f->getMainSelectable(1));
    }
    // The side with fewer points is kept: the wing's patch (100 points) is the larger one.
    auto* madeFirst = dynamic_cast<CForcing*>(made.at(made.size() - 2));
    // The suggestion came in with Wing as the side to keep. The body's range up to (4, 4, 4) holds
    // at most 64 points against 100, so Create exchanges the sides.
    EXPECT_EQ(madeFirst->getZoneId(0), body->getId());
    m_pSimulation->undoAction();
    EXPECT_EQ(m_pSimulation->getItemIdList(ItemTypeForcing).size(), before);
}

TEST_F(CForcingDataDockTest, ColourAndDisplayChangeOneSideInTheActiveViewInOneStepEach)
{
    CZone* keep = zone("keep", IVector3D(10, 20, 30), "a.x");
    CZone* remove = zone("remove", IVector3D(4, 5, 6), "b.x");
    CForcing* f = forcing(90, keep, remove);
    open({f});
    // Colour and display type are held by the selectable of a view, so the test must look at the
    // one of the active view, which the dock changes.
    auto* selectable = dynamic_cast<CDravoForcingSelectable*>(f->getMainSelectable(WidgetManager()->getActiveViewId()));
    ASSERT_TRUE(selectable);
    // Noted before the change, to show that colouring side 1 leaves side 0 as it was.
    const QColor keepColor = selectable->getFaceDrawable(0, Face_Kmin)->getShadeColor();
    TestPrompt().answer(QColor(Qt::red));
    w<QPushButton>("m_pColor2B")->click();
    EXPECT_EQ(undo(), 1);
    EXPECT_EQ(selectable->getFaceDrawable(1, Face_Kmin)->getShadeColor(), QColor(Qt::red));
    EXPECT_EQ(selectable->getFaceDrawable(0, Face_Kmin)->getShadeColor(), keepColor);
    // A cancelled colour dialog makes no step.
    TestPrompt().answerCancel();
    w<QPushButton>("m_pColor1B")->click();
    EXPECT_EQ(undo(), 1);

    m_pDock->findChild<QAction*>("actionWireframe1")->trigger();
    // The count goes from 1 to 2, as the cancelled dialog added nothing in between.
    EXPECT_EQ(undo(), 2);
    EXPECT_EQ(selectable->getFaceDrawable(0, Face_Kmin)->getDisplayType(), DisplayType_Wireframe);
    EXPECT_NE(selectable->getFaceDrawable(1, Face_Kmin)->getDisplayType(), DisplayType_Wireframe);
}
