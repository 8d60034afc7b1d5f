// The selectable base: ids, registration, the hierarchy and its walks,
// destruction, masks, display and identification bytes, unifying.

#include "common/QtPrinters.h"
#include "selection/CSelectionTest.h"

#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "common/CTestSimulation.h"

#include <QPointer>
#include <QSignalSpy>

#include <memory>
#include <vector>

namespace
{
using SelectableTest = CSelectionTest;

// Converts the braces to the exact vector type the getters return, so EXPECT_EQ compares both the
// members and their order.
QVector<ISelectable*> list(std::initializer_list<ISelectable*> entries)
{
    return QVector<ISelectable*>(entries);
}

// addDrawable() returns CRecordingDrawable pointers in some tests. The initializer list turns them
// into the base pointers that getDrawableList() holds.
QVector<CDrawable*> drawables(std::initializer_list<CDrawable*> entries)
{
    return QVector<CDrawable*>(entries);
}
} // namespace

TEST_F(SelectableTest, IdsCountFromZeroAndOnlyAskedSelectablesRegister)
{
    // The spy has to exist before the selectables, because registration is announced while the
    // constructor runs.
    QSignalSpy created(SelectableManager(), &CSelectableManager::SignalSelectableCreated);
    CPlainSelectable first(1, 1, 1, -1, false);
    CPlainSelectable second(1, 1, 1, -1, true);
    EXPECT_EQ(first.getSelectableId(), 0);
    // The unregistered first selectable has used up id 0, so ids count constructions and not
    // registrations.
    EXPECT_EQ(second.getSelectableId(), 1);
    EXPECT_FALSE(SelectableManager()->isFound(&first));
    EXPECT_TRUE(SelectableManager()->isFound(&second));
    ASSERT_EQ(created.count(), 1);
    EXPECT_EQ(created.at(0).at(0).value<ISelectable*>(), &second);
}

TEST_F(SelectableTest, DetachedChildIsLeftOutOfTheOrdinaryWalks)
{
    CPlainSelectable parent;
    CPlainSelectable child;
    CDrawable* own = parent.addDrawable();
    CDrawable* childDrawable = child.addDrawable();
    QSignalSpy updated(SelectableManager(), &CSelectableManager::SignalUpdateSelectable);

    // A detached link is one-sided: the child knows its parent, but the parent's child list stays
    // empty. The flags passed to the walks below decide whether such a link is followed.
    child.setParentSelectable(&parent, true);
    EXPECT_EQ(child.getParentSelectable(), &parent);
    EXPECT_TRUE(child.getIsDetachedFromParent());
    EXPECT_TRUE(parent.getChildList().isEmpty());
    EXPECT_EQ(parent.getDrawableList(false), drawables({own}));
    EXPECT_EQ(parent.getDrawableList(true), drawables({own, childDrawable}));
    // A mask of -1 has all bits set, so it filters nobody out. The upward walk starts with the
    // selectable itself, and with false it ends at the child's own detached link.
    EXPECT_EQ(child.getSelectableAbove(-1, false), list({&child}));
    EXPECT_EQ(child.getSelectableAbove(-1, true), list({&child, &parent}));
    ASSERT_EQ(updated.count(), 1);
    EXPECT_EQ(updated.at(0).at(0).value<ISelectable*>(), &child);

    // Linking to the same parent again does nothing, not even the flag.
    child.setParentSelectable(&parent, false);
    EXPECT_TRUE(child.getIsDetachedFromParent());
    EXPECT_EQ(updated.count(), 1);
}

TEST_F(SelectableTest, UpwardWalkListsFittingAncestorsThenPossibleParents)
{
    CPlainSelectable grandparent(0b100);
    CPlainSelectable parent(0b110);
    CPlainSelectable child(0b001);
    CPlainSelectable other(0b100);
    parent.setParentSelectable(&grandparent, true);
    parent.addChildSelectable(&child, false);
    EXPECT_EQ(parent.getChildList(), list({&child}));
    EXPECT_EQ(child.getParentSelectable(), &parent);

    // The child's own bits are not in the mask; ancestors climb on past a detached link.
    EXPECT_EQ(child.getSelectableAbove(0b110, false), list({&parent, &grandparent}));
    // A selectable fits when all its own bits are in the mask. Against 0b100 the parent's 0b110
    // has a bit too many and is skipped, while the grandparent's 0b100 fits. A skipped ancestor
    // does not end the climb.
    EXPECT_EQ(child.getSelectableAbove(0b100, false), list({&grandparent}));

    // A possible parent becomes the actual parent; a second time changes nothing.
    child.addPossibleParent(&other);
    child.addPossibleParent(&other);
    EXPECT_EQ(child.getParentSelectable(), &other);
    EXPECT_EQ(child.getPossibleParentList(), list({&other}));
    // Taking a new parent also removes the child from the old parent's list, so a child is in one
    // child list at a time.
    EXPECT_TRUE(parent.getChildList().isEmpty());
    EXPECT_EQ(other.getChildList(), list({&child}));
    // The other selectable appears twice: first as the actual parent reached by climbing, then as
    // an entry of the possible parents. The walk does not merge duplicates.
    EXPECT_EQ(child.getSelectableAbove(-1, false), list({&child, &other, &other}));

    // Removing a possible parent that is also the actual one clears both links. The child ends up
    // without a parent and does not go back to the one it had before.
    child.removePossibleParent(&other);
    EXPECT_EQ(child.getParentSelectable(), nullptr);
    EXPECT_TRUE(child.getPossibleParentList().isEmpty());
    EXPECT_TRUE(other.getChildList().isEmpty());
}

TEST_F(SelectableTest, LinksThatWouldCloseACycleAreRefused)
{
    CPlainSelectable a;
    CPlainSelectable b;
    CPlainSelectable c;
    b.setParentSelectable(&a, false);
    // This link is detached on purpose: the refusals below must hold although a's path down to c
    // runs through a link the ordinary walks leave out.
    c.setParentSelectable(&b, true);

    // The five calls try each way of linking: a below its own descendant c by parent, by child and
    // by possible parent, then c and b below themselves. Each one would make a selectable its own
    // ancestor.
    a.setParentSelectable(&c, false);
    c.addChildSelectable(&a, false);
    c.addChildSelectable(&c, true);
    a.addPossibleParent(&c);
    b.setParentSelectable(&b, false);

    EXPECT_EQ(a.getParentSelectable(), nullptr);
    EXPECT_TRUE(a.getPossibleParentList().isEmpty());
    EXPECT_TRUE(c.getChildList().isEmpty());
    // A refused call leaves the existing link alone: b still has a as its parent.
    EXPECT_EQ(b.getParentSelectable(), &a);
    EXPECT_EQ(a.getSelectableAbove(-1, true), list({&a}));
    // None of the three owns a drawable, so the size is 0. What counts here is that the downward
    // walk, detached links included, comes to an end.
    EXPECT_EQ(a.getDrawableList(true).size(), 0);

    // Moving a child elsewhere in the tree stays allowed.
    c.setParentSelectable(&a, false);
    // c was already a descendant of a, by way of b. Linking it directly to a closes no cycle, so
    // it is accepted, and c is appended after b.
    EXPECT_EQ(a.getChildList(), list({&b, &c}));
    EXPECT_TRUE(b.getChildList().isEmpty());
}

TEST_F(SelectableTest, ACycleIsRefusedAlsoAtTheEndOfALongChain)
{
    // A chain of twenty: each link's parent is the one before.
    std::vector<std::unique_ptr<CPlainSelectable>> chain;
    for (int n = 0; n < 20; ++n) {
        chain.push_back(std::make_unique<CPlainSelectable>());
        if (n > 0)
            chain.back()->setParentSelectable(chain.at(n - 1).get(), false);
    }
    CPlainSelectable* top = chain.front().get();
    CPlainSelectable* bottom = chain.back().get();

    // The bottom is nineteen links below the top, so the check has to climb the whole chain to
    // find the cycle. The third call tries it from the middle, twelve links down.
    top->setParentSelectable(bottom, false);
    bottom->addChildSelectable(top, true);
    top->addPossibleParent(chain.at(12).get());

    EXPECT_EQ(top->getParentSelectable(), nullptr);
    EXPECT_TRUE(top->getPossibleParentList().isEmpty());
    EXPECT_TRUE(bottom->getChildList().isEmpty());
    EXPECT_EQ(bottom->getParentSelectable(), chain.at(18).get());
    // The twenty entries are the bottom itself and its nineteen ancestors. A chain broken or
    // extended by the refused calls would give another count.
    EXPECT_EQ(bottom->getSelectableAbove(-1, false).size(), 20);

    // A selectable outside the chain may still hang below its end.
    CPlainSelectable leaf;
    leaf.setParentSelectable(bottom, false);
    EXPECT_EQ(bottom->getChildList(), list({&leaf}));
    leaf.setParentSelectable(nullptr, false);
}

TEST_F(SelectableTest, DestroyingAParentReleasesItsChildrenAndDrawables)
{
    CPlainSelectable ordinary;
    CPlainSelectable detached;
    auto parent = std::make_unique<CPlainSelectable>(1, 1, 1, -1, true);
    // The id is read now because the drawable goes with its parent. Afterwards it can be looked up
    // by id, but its pointer must not be used.
    const qint64 drawableId = parent->addDrawable()->getDrawableId();
    ordinary.setParentSelectable(parent.get(), false);
    detached.setParentSelectable(parent.get(), true);
    QSignalSpy deleted(SelectableManager(), &CSelectableManager::SignalSelectableDeleted);

    // The address serves as a lookup key after the selectable is gone and must not be
    // dereferenced.
    ISelectable* gone = parent.get();
    parent.reset();
    // Of the three selectables just the parent was registered, and its deletion is announced once.
    EXPECT_EQ(deleted.count(), 1);
    EXPECT_FALSE(SelectableManager()->isFound(gone));
    EXPECT_EQ(ordinary.getParentSelectable(), nullptr);
    EXPECT_FALSE(ordinary.getIsDetachedFromParent());
    EXPECT_EQ(detached.getParentSelectable(), nullptr);
    // Losing the parent clears the link but not the detached flag, so the child keeps the flag it
    // was linked with.
    EXPECT_TRUE(detached.getIsDetachedFromParent());
    EXPECT_EQ(DrawableManager()->getDrawable(drawableId), nullptr);

    // A child that goes leaves its parent's lists.
    CPlainSelectable survivor;
    {
        CPlainSelectable child;
        CPlainSelectable candidate;
        child.setParentSelectable(&survivor, false);
        // A possible parent becomes the actual parent too, so this covers release from the child
        // list by the second way of linking.
        candidate.addPossibleParent(&ordinary);
        ASSERT_EQ(survivor.getChildList(), list({&child}));
        ASSERT_EQ(ordinary.getChildList(), list({&candidate}));
    }
    EXPECT_TRUE(survivor.getChildList().isEmpty());
    EXPECT_TRUE(ordinary.getChildList().isEmpty());
}

// The selectables removed together and their drawables are deleted later, the drawables in the
// order of their selectables, also when one of them goes before its turn.
TEST_F(SelectableTest, SelectablesRemovedTogetherTakeTheirDrawablesInOrder)
{
    // Logs its name when it goes.
    class CLoggedDrawable : public CBareDrawable
    {
    public:
        // The log is held by reference because the drawables write to it from their destructors,
        // long after the loop that made them. It must therefore outlive the last flush.
        CLoggedDrawable(QStringList& log, const QString& name) : m_rLog(log), m_Name(name) {}
        ~CLoggedDrawable() override { m_rLog << m_Name; }
        QStringList& m_rLog;
        QString m_Name;
    };
    // Deletes another's drawable that is waiting for deletion when it goes.
    class CTakingSelectable : public CPlainSelectable
    {
    public:
        using CPlainSelectable::CPlainSelectable;
        // Deleting null does nothing, so this acts in the one selectable that was given a drawable
        // to take.
        ~CTakingSelectable() override { delete m_pTaken; }
        CDrawable* m_pTaken = nullptr;
        // Attaches a ready-made drawable by hand. Both directions are needed: the drawable's
        // pointer to its selectable, and the entry in the selectable's own list.
        void own(CDrawable* drawable)
        {
            drawable->setSelectable(this);
            m_pDrawableList.append(drawable);
        }
    };
    // Taken before anything is created, so that the last check shows that as many drawables went
    // as came.
    const qint64 live = CDrawable::getLiveCount();
    QStringList log;
    QVector<ISelectable*> removed;
    // A QPointer turns null when its object is destroyed, so the deletion can be checked without
    // touching the freed selectables.
    QVector<QPointer<QObject>> guards;
    CDrawable* taken = nullptr;
    for (int n = 0; n < 3; ++n) {
        auto* selectable = new CTakingSelectable(1, 1, 1, -1, true);
        for (const char* part : {"a", "b"}) {
            auto* drawable = new CLoggedDrawable(log, QString("%1%2").arg(n).arg(part));
            selectable->own(drawable);
            // The drawable named 0b belongs to the first selectable but will be deleted by the
            // destructor of the third.
            if (n == 0 && QString(part) == "b")
                taken = drawable;
        }
        if (n == 2)
            selectable->m_pTaken = taken;
        removed << selectable;
        guards << selectable;
    }
    // Removal takes the drawables out of the manager at once, but destroys none of them yet: the
    // log is still empty until the deferred deletions run.
    SelectableManager()->removeSelectables(removed, true);
    EXPECT_EQ(DrawableManager()->getDrawableItems(1, 1).size(), 0);
    EXPECT_TRUE(log.isEmpty());
    flushDeletes();
    // A second round handles deletions that may have been posted during the first.
    flushDeletes();
    for (const QPointer<QObject>& guard : guards)
        EXPECT_TRUE(guard.isNull());
    // 0b comes first because the third selectable's destructor deletes it while the other
    // drawables are still waiting. The rest follow in the order of their selectables, and 0b is
    // not deleted again when its turn comes.
    EXPECT_EQ(log, (QStringList{"0b", "0a", "1a", "1b", "2a", "2b"}));
    EXPECT_EQ(CDrawable::getLiveCount(), live);
}

TEST_F(SelectableTest, MaskChangesAreAnnouncedOnlyWhenTheMaskDiffers)
{
    CPlainSelectable selectable(4);
    QSignalSpy changed(SelectableManager(), &CSelectableManager::SignalSelectableMaskChanged);
    selectable.setMask(4);
    EXPECT_EQ(changed.count(), 0);
    selectable.setMask(8);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(selectable.getMask(), 8);

    CPlainSelectable copy(2);
    selectable.setIsMainSelectable(true);
    selectable.setStatusbarString("Zone 3");
    selectable.setIsSupportAnnotationColormap(true);
    // Copying takes the mask along with the settings: the copy goes from 2 to 8.
    copy.copySelectableData(&selectable);
    EXPECT_TRUE(copy.getIsMainSelectable());
    EXPECT_EQ(copy.getStatusbarString(), "Zone 3");
    EXPECT_TRUE(copy.getIsSupportAnnotationColormap());
    EXPECT_EQ(copy.getMask(), 8);
    // One announcement came from setMask(8) and one from the copy, whose mask differed from its
    // source's.
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(SelectableTest, PackKeysHoldTheirDefaultsAndStoreOnlyOtherValues)
{
    CPlainSelectable selectable(1, 1, 1, 42);
    EXPECT_EQ(selectable.getItemOrder(), 42);
    EXPECT_EQ(selectable.getColumnCount(), 1);
    EXPECT_EQ(selectable.getUnifyType(), -1);
    EXPECT_EQ(selectable.getBaseMask(), 0);
    // 42 was given to the constructor and is therefore the default here. Writing a value equal to
    // its default stores nothing, so the pack still counts as empty.
    selectable.setItemOrder(42);
    selectable.setColumnCount(1);
    EXPECT_TRUE(selectable.isEmpty());

    selectable.setColumnText(3, "three");
    selectable.setAnalyzeDataFilterList({5, 6});
    EXPECT_EQ(selectable.getColumnText(3), "three");
    // The text of column 3 is an ordinary parameter under the key "Column3", so it can be read by
    // that name as well.
    EXPECT_EQ(selectable.getParameterString("Column3", QString()), "three");
    EXPECT_EQ(selectable.getAnalyzeDataFilterList(), (QVector<qint64>{5, 6}));
}

TEST_F(SelectableTest, MovingToAnotherViewMovesTheDrawables)
{
    // The arguments are the mask 1, the simulation 7 and the view 1. The manager's lookups below
    // take the view first, then the simulation.
    CPlainSelectable parent(1, 7, 1);
    CPlainSelectable child(1, 7, 1);
    child.setParentSelectable(&parent, false);
    CDrawable* own = parent.addDrawable();
    CDrawable* below = child.addDrawable();
    // The move is asked of the parent alone, but must also reach the drawable of its child.
    parent.setViewId(2);
    EXPECT_EQ(parent.getViewId(), 2);
    EXPECT_EQ(own->getViewId(), 2);
    EXPECT_EQ(below->getViewId(), 2);
    EXPECT_TRUE(DrawableManager()->getDrawableItems(1, 7).isEmpty());
    EXPECT_EQ(DrawableManager()->getDrawableItems(2, 7).size(), 2);
}

TEST_F(SelectableTest, ARegisteredSelectableGivenAnotherItemIsListedUnderIt)
{
    CPlainSelectable moved(1, 7, 1, 3, true);
    CPlainSelectable kept(1, 7, 1, 3, true);
    CPlainSelectable unregistered(1, 7, 1, 3, false);
    // The manager lists registered selectables by item, so a change of item has to move the entry
    // from 3 to 4. The unregistered one gets the same new item but must not turn up in the list.
    moved.setItemId(4);
    unregistered.setItemId(4);
    EXPECT_EQ(SelectableManager()->getItemSelectableList(1, 7, 3, -1), list({&kept}));
    EXPECT_EQ(SelectableManager()->getItemSelectableList(1, 7, 4, -1), list({&moved}));
}

TEST_F(SelectableTest, RefreshOutdatesEveryDrawable)
{
    CPlainSelectable selectable;
    CRecordingDrawable* drawable = selectable.addDrawable();
    // Both flags are set by hand, so that refresh() has something to reset.
    drawable->m_bSolutionUpdated = true;
    drawable->m_bGeometryUpdated = true;
    selectable.refresh();
    EXPECT_FALSE(drawable->isGeometryUpdated());
    EXPECT_FALSE(drawable->isSolutionUpdated());
}

TEST_F(SelectableTest, DisplayBytesCarryTheOwnDrawablesOnly)
{
    CPlainSelectable selectable;
    CPlainSelectable child;
    child.setParentSelectable(&selectable, false);
    child.addDrawable();
    CRecordingDrawable* first = selectable.addDrawable();
    CRecordingDrawable* second = selectable.addDrawable();
    first->setLineThickness(3.0);
    const QByteArray bytes = selectable.saveDispToByteArray();
    // The bytes begin with the drawable count as a big-endian 64-bit number. It is 2 and not 3:
    // the child's drawable is left out although the child is linked in the ordinary way.
    EXPECT_EQ(bytes.left(8), QByteArray::fromHex("0000000000000002"));

    // Its own bytes: true, no drawable asked.
    EXPECT_TRUE(selectable.loadDispFromByteArray(bytes, 1.5));
    // The bytes equal what the selectable would save now, so the load is answered without handing
    // them to a drawable.
    EXPECT_EQ(first->m_nLoads + second->m_nLoads, 0);

    // Changed state comes back, each drawable is handed the version.
    first->setLineThickness(5.0);
    second->setWireframeColor(Qt::red);
    EXPECT_TRUE(selectable.loadDispFromByteArray(bytes, 1.5));
    EXPECT_EQ(first->getLineThickness(), 3.0);
    EXPECT_EQ(second->getWireframeColor(), QColor(0, 255, 0));
    EXPECT_EQ(second->m_dVersion, 1.5);

    // A second drawable that refuses: the first keeps what it loaded.
    first->setLineThickness(5.0);
    // Loading goes through the drawables in order and does not roll back. When the second refuses,
    // the call fails, but the first is already back from 5.0 to 3.0.
    second->m_bRefuse = true;
    EXPECT_FALSE(selectable.loadDispFromByteArray(bytes, 1.5));
    EXPECT_EQ(first->getLineThickness(), 3.0);

    // Only the last drawable differs: every drawable loads, as when the first differs.
    second->m_bRefuse = false;
    // Makes sure both drawables show the saved state, so that the blue set next is the only
    // difference.
    ASSERT_TRUE(selectable.loadDispFromByteArray(bytes, 1.5));
    second->setWireframeColor(Qt::blue);
    const int firstLoads = first->m_nLoads;
    const int secondLoads = second->m_nLoads;
    EXPECT_TRUE(selectable.loadDispFromByteArray(bytes, 1.5));
    EXPECT_EQ(first->m_nLoads, firstLoads + 1);
    EXPECT_EQ(second->m_nLoads, secondLoads + 1);
    EXPECT_EQ(second->getWireframeColor(), QColor(0, 255, 0));
    // Its own bytes with one more after them are other bytes: they load.
    EXPECT_TRUE(selectable.loadDispFromByteArray(bytes + QByteArray(1, '\0'), 1.5));
    // Surplus bytes after the last entry do not make the load fail. They only make the comparison
    // differ, so both drawables load once more.
    EXPECT_EQ(first->m_nLoads, firstLoads + 2);
    EXPECT_EQ(second->m_nLoads, secondLoads + 2);
    EXPECT_TRUE(selectable.loadDispFromByteArray(bytes, 1.5));
    // The state now matches the plain bytes again, so this load is skipped and the count stays.
    EXPECT_EQ(first->m_nLoads, firstLoads + 2);
}

// A selectable new from a model load takes its bytes without comparing: each drawable is handed
// its entry, and what the selectable writes after is what it would be had it compared.
TEST_F(SelectableTest, DisplayBytesLoadedAsNewFromALoadShowWhatTheyShowOtherwise)
{
    CPlainSelectable selectable;
    CRecordingDrawable* first = selectable.addDrawable();
    CRecordingDrawable* second = selectable.addDrawable();
    first->setLineThickness(3.0);
    const QByteArray bytes = selectable.saveDispToByteArray();
    second->setWireframeColor(Qt::blue);
    // These bytes describe the current state, with the blue second drawable. The earlier ones
    // still hold its former colour.
    const QByteArray other = selectable.saveDispToByteArray();
    {
        const CSelectable::CNewFromLoadScope fresh;
        // The scopes may be nested; the mode is on while both are open and off once both have
        // ended.
        const CSelectable::CNewFromLoadScope inner;
        EXPECT_TRUE(CSelectable::CNewFromLoadScope::active());
        // Its own bytes: handed over, nothing changed.
        EXPECT_TRUE(selectable.loadDispFromByteArray(other, 1.5));
        // Outside a scope these matching bytes would cause no load at all. Inside, the comparison
        // is skipped and each drawable gets its entry.
        EXPECT_EQ(first->m_nLoads, 1);
        EXPECT_EQ(second->m_nLoads, 1);
        EXPECT_EQ(selectable.saveDispToByteArray(), other);
        // Other bytes: as a load that compared first.
        EXPECT_TRUE(selectable.loadDispFromByteArray(bytes, 1.5));
        EXPECT_EQ(selectable.saveDispToByteArray(), bytes);
        EXPECT_EQ(second->getWireframeColor(), QColor(0, 255, 0));
        // Damaged bytes and another drawable count are refused before any drawable is asked.
        EXPECT_FALSE(selectable.loadDispFromByteArray(bytes.left(12), 1.5));
        // With a third drawable the count of 2 in the bytes no longer fits. The two loads counted
        // below are those of the two accepted calls.
        selectable.addDrawable();
        EXPECT_FALSE(selectable.loadDispFromByteArray(bytes, 1.5));
        EXPECT_EQ(first->m_nLoads, 2);
    }
    // Out of the scopes, bytes it shows ask no drawable again.
    EXPECT_FALSE(CSelectable::CNewFromLoadScope::active());
    // Saved anew because the selectable now has three drawables; the older bytes would be refused
    // for their count.
    const QByteArray three = selectable.saveDispToByteArray();
    EXPECT_TRUE(selectable.loadDispFromByteArray(three, 1.5));
    EXPECT_EQ(first->m_nLoads, 2);
}

TEST_F(SelectableTest, DamagedDisplayBytesChangeNothing)
{
    CPlainSelectable selectable;
    CRecordingDrawable* first = selectable.addDrawable();
    CRecordingDrawable* second = selectable.addDrawable();
    const QByteArray drawableBytes = first->saveDispToByteArray();

    CByteWriter three;
    three << qint64(3) << drawableBytes << drawableBytes << drawableBytes;
    CByteWriter huge;
    huge << qint64(2) << drawableBytes;
    // The count fits and the first entry is whole, but the second announces a length of 0x7ffffff0
    // with no data behind it. Such a length must be refused, not believed.
    huge.stream() << quint32(0x7ffffff0);
    // In turn: a count of 3 for two drawables, an entry longer than the data, a last entry three
    // bytes short, two bytes where the count needs eight, and nothing at all.
    const QByteArray cases[] = {three.bytes(), huge.bytes(), selectable.saveDispToByteArray().chopped(3),
                                QByteArray("\x00\x00", 2), QByteArray()};
    for (const QByteArray& bytes : cases) {
        EXPECT_FALSE(selectable.loadDispFromByteArray(bytes, 1.7));
        // Even the case with a valid first entry reaches no drawable, so all entries are checked
        // before the first one is handed over.
        EXPECT_EQ(first->m_nLoads + second->m_nLoads, 0);
    }

    // No drawables: a count of 0 loads.
    CPlainSelectable empty;
    CByteWriter zero;
    zero << qint64(0);
    EXPECT_TRUE(empty.loadDispFromByteArray(zero.bytes(), 1.7));
}

TEST_F(SelectableTest, IdentificationNamesTheMaskAndTheItem)
{
    SRegisteredSimulation simulation(1);
    CTestItem* item = simulation->add();
    item->setName("Wing", 0);

    CPlainSelectable withItem(3, simulation.id, 1, item->getId());
    CPlainSelectable withoutItem(3, simulation.id, 1, -1);
    const QByteArray own = withItem.saveIdentification();
    CByteReader reader(own);
    qint64 mask = 0;
    QByteArray itemBytes;
    // The identification is the 64-bit mask followed by the item's own identification as a byte
    // array with its length in front.
    ASSERT_TRUE(reader.read(mask) && reader.read(itemBytes));
    EXPECT_EQ(mask, 3);
    EXPECT_EQ(itemBytes, item->saveIdentification());
    EXPECT_TRUE(withItem.isMatchIdentification(own));

    // An empty item part matches the selectable without an item only.
    const QByteArray none = withoutItem.saveIdentification();
    // Without an item the second part is a null QByteArray, which QDataStream writes as the length
    // ffffffff with no data.
    EXPECT_EQ(none, QByteArray::fromHex("0000000000000003" "ffffffff"));
    EXPECT_TRUE(withoutItem.isMatchIdentification(none));
    EXPECT_FALSE(withItem.isMatchIdentification(none));
    EXPECT_FALSE(withoutItem.isMatchIdentification(own));

    // Another mask, or damaged bytes, never match.
    CPlainSelectable otherMask(5, simulation.id, 1, item->getId());
    EXPECT_FALSE(otherMask.isMatchIdentification(own));
    // Ten bytes hold the whole mask but just two of the four length bytes of the item part. The
    // seven zero bytes in the next check fall short of the mask itself.
    EXPECT_FALSE(withItem.isMatchIdentification(own.left(10)));
    EXPECT_FALSE(withoutItem.isMatchIdentification(QByteArray::fromHex("00000000000000")));

    // The simulation closed: no item to write, and any bytes with the mask match an item-less selectable.
    CPlainSelectable closed(3, 99, 1, -1);
    // Simulation 99 is not registered, so item 4 cannot be looked up, and the bytes are the same
    // as for a selectable without an item.
    EXPECT_EQ(CPlainSelectable(3, 99, 1, 4).saveIdentification(), none);
    EXPECT_TRUE(closed.isMatchIdentification(own));
}

TEST_F(SelectableTest, UnifyingGivesTheDisplaySettingsToTheSameUnifyType)
{
    SRegisteredSimulation simulation(1);
    CPlainSelectable source(1, simulation.id, 1, -1, true);
    CPlainSelectable same(1, simulation.id, 1, -1, true);
    CPlainSelectable other(1, simulation.id, 1, -1, true);
    for (CPlainSelectable* s : {&source, &same, &other})
        s->addDrawable();
    source.setUnifyType(3);
    same.setUnifyType(3);
    other.setUnifyType(4);
    source.setDisplayType(DisplayType_Shaded, false);
    source.setScalarVariable(5, false);
    source.setWireframeColor(Qt::blue, false);
    source.setLineThickness(4.0, false);
    source.setGeometricColor(true, false);
    CColormap colormap;
    colormap.m_nColormap = ColormapName_GRAY;
    colormap.setRange(QPointF(2, 3));
    source.setColormap(colormap, false);
    // Set on the target but not on the source, to show that unifying also switches a setting off.
    same.setBindColormapToLocalRange(true, false);

    source.unifyToSelectable();
    EXPECT_EQ(same.getDisplayType(), DisplayType_Shaded);
    EXPECT_EQ(same.getScalarVariable(), 5);
    EXPECT_EQ(same.getWireframeColor(), QColor(Qt::blue));
    EXPECT_EQ(same.getLineThickness(), 4.0);
    EXPECT_TRUE(same.getGeometricColor());
    EXPECT_EQ(same.getColormapName(), ColormapName_GRAY);
    EXPECT_EQ(same.getColormap().m_Range, QPointF(2, 3));
    EXPECT_EQ(same.getBindColormapToLocalRange(), 0);
    // With unify type 4 instead of 3 the third selectable is passed over and keeps its initial
    // scalar variable and display type.
    EXPECT_EQ(other.getScalarVariable(), -1);
    EXPECT_EQ(other.getDisplayType(), DisplayType_Outline);
}
