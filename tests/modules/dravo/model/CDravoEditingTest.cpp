// Item operations of a Dravo simulation on a view's selection: the rules that
// enable the commands, delete with its questions, duplicate and transform.

#include "modules/dravo/CDravoEditingFixture.h"

#include "modules/dravo/model/CForcing.h"
#include "modules/dravo/model/CPhantom.h"

#include "core/CTransform.h"
#include "framework/CSelectableManager.h"
#include "modules/dravo/selection/CDravoEnvelopeSelectable.h"
#include "modules/dravo/model/CFormation.h"

namespace
{
class CDravoEditingTest : public CDravoEditingFixture
{
};

// One selection and the answers expected for it. Each entry of masks becomes one selected object,
// so a repeated mask stands for several objects of the same kind.
struct SRuleCase
{
    QVector<qint64> masks;
    bool analysed;
    bool edit;
    bool remove;
    bool duplicate;
    bool transform;
};
} // namespace

// Every row is played in view 1 of the same simulation, so a row has to leave the selection empty
// for the next one. Both the mixture and the number of masks count: two 128s allow all four
// commands, 128 with 256 only duplicate and transform, and a single 32 can be edited while a pair
// of them cannot.
TEST_F(CDravoEditingTest, CommandRulesFollowTheSelectedMasksAndTheOpenMode)
{
    // The flags follow the field order of SRuleCase: analysed, edit, remove, duplicate, transform.
    // The same mask can answer differently in the two modes: 16 in a pair allows edit, delete and
    // duplicate while editing, but a single 16 in an analysed run allows edit alone.
    const SRuleCase cases[] = {
        {{}, false, false, false, false, false},
        {{128, 128}, false, true, true, true, true},
        {{128, 256}, false, false, false, true, true},
        {{128, 128, 128, 256}, false, false, false, true, true},
        {{256, 128, 256, 128, 256}, false, false, false, true, true},
        {{64}, false, false, false, false, false},
        {{32}, false, true, true, true, true},
        {{32, 32}, false, false, true, true, true},
        {{4096, 4096}, false, false, true, true, true},
        {{16, 16}, false, true, true, true, false},
        {{1024, 1024}, false, true, true, false, false},
        {{512, 512}, false, true, true, true, true},
        {{16, 128}, false, false, false, true, true},
        {{1024}, false, true, true, false, false},
        {{4}, false, true, true, false, false},
        {{16384}, true, false, false, false, false},
        {{128}, true, true, false, false, false},
        {{256, 256}, true, true, false, false, false},
        {{16}, true, true, false, false, false},
        {{1}, true, true, true, true, false},
        {{4096}, true, true, true, true, false},
        {{524288}, true, true, true, false, false},
    };
    for (const SRuleCase& c : cases) {
        // The mode stays with the simulation after a row ends, so it is set for each row, back to
        // editing as well as to analysing.
        m_pSimulation->setOpenSimulation(c.analysed ? OpenSimulationAnalyze : OpenSimulationEdit);
        for (qint64 mask : c.masks)
            selectDouble(mask);
        // All rows share the expectations below, so the trace is what tells which row failed. The
        // first row has no masks, and first() must not be called on an empty list.
        SCOPED_TRACE(testing::Message() << "masks " << c.masks.size() << " first "
                                        << (c.masks.isEmpty() ? 0 : c.masks.first()) << " analysed " << c.analysed);
        EXPECT_EQ(m_pSimulation->canEditSelected(1), c.edit);
        EXPECT_EQ(m_pSimulation->canDeleteSelected(1), c.remove);
        EXPECT_EQ(m_pSimulation->canDuplicateSelected(1), c.duplicate);
        EXPECT_EQ(m_pSimulation->canTransformSelected(1), c.transform);
        // The manager has to drop the objects before m_Doubles releases them, or it would keep
        // entries for objects that are gone. Left registered, they would also join the selection
        // of the next row.
        for (auto& selectable : m_Doubles)
            SelectableManager()->removeSelectable(selectable.get(), false);
        m_Doubles.clear();
    }
}

TEST_F(CDravoEditingTest, EditHandsTheWholeSelectionToTheDocks)
{
    // Each signal appends the list it carried, so the size counts the hand-overs and the entries
    // show what was in them.
    QVector<QVector<ISelectable*>> edited;
    const QMetaObject::Connection connection =
        QObject::connect(SelectableManager(),
                         QOverload<QVector<ISelectable*>>::of(&CSelectableManager::SignalSelectableDoubleClicked),
                         [&edited](const QVector<ISelectable*>& list) { edited.append(list); });
    auto* first = selectDouble(128, 1);
    auto* second = selectDouble(128, 2);
    m_pSimulation->editSelected(1);
    ASSERT_EQ(edited.size(), 1);
    // The two objects are expected in the order they were selected, and in one signal rather than
    // one each.
    EXPECT_EQ(edited.first(),
              QVector<ISelectable*>({static_cast<ISelectable*>(first), static_cast<ISelectable*>(second)}));
    // A face joins them: nothing can be edited, nothing is handed on.
    selectDouble(64, 3);
    m_pSimulation->editSelected(1);
    EXPECT_EQ(edited.size(), 1);
    // Editing goes through the manager's signal and not through a double click on each object, so
    // neither counter moves.
    EXPECT_EQ(first->m_nDoubleClicks + second->m_nDoubleClicks, 0);
    // The lambda refers to a local list, so the connection has to end before that list goes out of
    // scope; a later signal would write to a dead object.
    QObject::disconnect(connection);
}

// Formation 1 holds body 2 and phantom 3, and body 2 holds zone 4; zone 5 and forcing 6 stand
// apart. Answering Yes, Yes, No deletes 1, 2 and 3 and leaves 4, 5 and 6, while three times Yes
// takes zone 4 too.
TEST_F(CDravoEditingTest, DeletingAFormationAsksAndTakesItsChildrenWhenTold)
{
    auto* formation = add(ItemTypeFormation, 1, "F");
    auto* body = add(ItemTypeBody, 2, "B");
    auto* phantom = add(ItemTypePhantom, 3, "P");
    auto* zone = add(ItemTypeZone, 4, "Z");
    add(ItemTypeZone, 5, "Other");
    add(ItemTypeForcing, 6, "O");
    formation->addChild(2, false);
    formation->addChild(3, false);
    body->addChild(4, false);
    m_pSimulation->createSelectable(-1, -1);
    Q_UNUSED(phantom);
    Q_UNUSED(zone);
    select(formation);

    // The No round runs first because it is undone and its items serve again. The Yes round leaves
    // the loop with its items deleted.
    for (bool zonesToo : {false, true}) {
        SCOPED_TRACE(zonesToo);
        const qint64 undo = m_pSimulation->getUndoCount();
        // The answers are queued before the call that asks, in the order of the questions: the
        // selected items, the bodies and phantoms, the zones. Only the third differs between the
        // rounds.
        TestPrompt().answer(PromptButton::Yes);
        TestPrompt().answer(PromptButton::Yes);
        TestPrompt().answer(zonesToo ? PromptButton::Yes : PromptButton::No);
        const QByteArray before = m_pSimulation->saveToByteArray();
        m_pSimulation->deleteSelected(1);
        // This stops the test before the positions below could become negative. Counting from the
        // end picks this round's questions even with those of an earlier round still in the list.
        ASSERT_GE(TestPrompt().calls().size(), 3);
        const SPromptCall first = TestPrompt().calls().at(TestPrompt().calls().size() - 3);
        EXPECT_EQ(first.title, "Delete Items");
        // Each question names what its Yes changes besides what it deletes: the formation's children
        // lose their parent, and the body's zone its body.
        EXPECT_EQ(first.text, "Would you like to delete the selected items from the simulation? [1 items selected]\n\n"
                              "This also changes what names the deleted items:\nbody 'B'\nphantom 'P'");
        EXPECT_EQ(TestPrompt().calls().at(TestPrompt().calls().size() - 2).text,
                  "Would you like to also delete the bodies and phantoms inside the formations?\n\n"
                  "This also changes what names the deleted items:\nzone 'Z'");
        EXPECT_EQ(TestPrompt().lastCall().text, "Would you like to also delete the zones inside the bodies?");
        EXPECT_EQ(m_pSimulation->getItemIdList(-1), zonesToo ? QVector<qint64>({5, 6}) : QVector<qint64>({4, 5, 6}));
        // However many items and questions were involved, the whole deletion is one undo step, so
        // a single undoAction below brings everything back.
        EXPECT_EQ(m_pSimulation->getUndoCount(), undo + 1);
        if (zonesToo)
            break;
        // Put everything back for the second answer.
        m_pSimulation->undoAction();
        EXPECT_EQ(m_pSimulation->saveToByteArray(), before);
        m_pSimulation->createSelectable(-1, -1);
        // The formation is looked up again by its id, because the pointer from the start refers to
        // the object that the deletion took out.
        select(m_pSimulation->getItem(1, -1));
    }
}

// A deleted zone is forgotten by the body, overlap, phantom and solver output that named it;
// undo makes it again in its place and gives those their ids back, redo forgets them again,
// and the items that named nothing stay the very items they were.
TEST_F(CDravoEditingTest, DeletingAZoneIsUndoneAndRedoneWithWhatNamedIt)
{
    auto* zone = add<CZone>(ItemTypeZone, 1, "Z");
    auto* other = add<CZone>(ItemTypeZone, 2, "Other");
    auto* body = add(ItemTypeBody, 3, "B");
    auto* overlap = add<CForcing>(ItemTypeForcing, 4, "O");
    auto* phantom = add<CPhantom>(ItemTypePhantom, 5, "P");
    auto* apart = add<CZone>(ItemTypeZone, 6, "Apart");
    body->addChild(1, false);
    // One slot names the zone that goes and the other a zone that stays, so the checks below show
    // that only the slot holding id 1 falls back to -1.
    overlap->setZoneId(0, 1);
    overlap->setZoneId(1, 2);
    phantom->addSubjectData(1, PhantomActionKill);
    CSolver& solver = m_pSimulation->getSolver();
    const int file = solver.addOutputFile(false);
    // The inner call adds a data row to the file and hands its index to the outer one, which ties
    // the row to zone 1. It is the file's only row, so none is left after the deletion.
    solver.setOutputFileDataScopeId(file, solver.addOutputFileData(file), 1);
    m_pSimulation->createSelectable(-1, -1);
    select(zone);
    // Taken once all references to zone 1 are in place, since this is the state that each undo has
    // to restore byte for byte.
    const QByteArray before = m_pSimulation->saveToByteArray();

    TestPrompt().answer(PromptButton::Yes);
    m_pSimulation->deleteSelected(1);
    ASSERT_EQ(m_pSimulation->getItemIdList(-1), QVector<qint64>({2, 3, 4, 5, 6}));
    EXPECT_TRUE(body->getChildIdList(-1, false).isEmpty());
    EXPECT_EQ(overlap->getZoneId(0), -1);
    EXPECT_EQ(overlap->getZoneId(1), 2);
    EXPECT_TRUE(phantom->getSubjectItemIdList(PhantomActionKill).isEmpty());
    EXPECT_EQ(solver.getOutputFileDataCount(file), 0);
    ASSERT_EQ(m_pSimulation->getUndoCount(), 1);
    const QByteArray after = m_pSimulation->saveToByteArray();

    // The second round shows that a redo leaves a step that can be undone again. A redo that lost
    // what undo needs would pass the first round and fail in the second.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        m_pSimulation->undoAction();
        EXPECT_EQ(m_pSimulation->saveToByteArray(), before);
        ASSERT_EQ(m_pSimulation->getItemIdList(-1), QVector<qint64>({1, 2, 3, 4, 5, 6}));
        EXPECT_EQ(m_pSimulation->getItem(1, -1)->getParentId(), 3);
        // The zone made again by undo also has its selectable in view 1, without a call to
        // createSelectable in this test.
        EXPECT_TRUE(m_pSimulation->getItem(1, -1)->getMainSelectable(1));
        // The body, the overlap and the solver are read through what was obtained before the
        // deletion, so undo has to change them in place. Were they replaced, these pointers would
        // no longer lead to the items of the simulation.
        EXPECT_EQ(body->getChildIdList(-1, false), QVector<qint64>{1});
        EXPECT_EQ(overlap->getZoneId(0), 1);
        EXPECT_EQ(solver.getOutputFileDataScopeId(file, 0), 1);
        EXPECT_EQ(m_pSimulation->getItem(2, -1), other);
        EXPECT_EQ(m_pSimulation->getItem(6, -1), apart);
        m_pSimulation->redoAction();
        EXPECT_EQ(m_pSimulation->saveToByteArray(), after);
        EXPECT_FALSE(m_pSimulation->getItem(1, -1));
        EXPECT_EQ(overlap->getZoneId(0), -1);
        EXPECT_EQ(m_pSimulation->getItem(6, -1), apart);
    }
}

// Both refusals must leave no trace: the two items stay, and the answer No adds no undo step.
TEST_F(CDravoEditingTest, DeleteChangesNothingOnNoOrOnAMixedSelection)
{
    auto* zone = addShown(ItemTypeZone, 1);
    addShown(ItemTypeZone, 2);
    select(zone);
    TestPrompt().answer(PromptButton::No);
    m_pSimulation->deleteSelected(1);
    EXPECT_EQ(m_pSimulation->getItemCount(), 2);
    EXPECT_EQ(m_pSimulation->getUndoCount(), 0);

    // A zone with another zone's boundary condition: nothing is deleted and nothing asked.
    auto* patch = selectDouble<CTestBCSelectable>(16, 2);
    // The question answered with No is already on record, so the number of calls is compared
    // instead of expecting an empty list.
    const int asked = TestPrompt().calls().size();
    EXPECT_FALSE(m_pSimulation->canDeleteSelected(1));
    m_pSimulation->deleteSelected(1);
    EXPECT_EQ(m_pSimulation->getItemCount(), 2);
    EXPECT_EQ(TestPrompt().calls().size(), asked);
    Q_UNUSED(patch);
}

TEST_F(CDravoEditingTest, DeletingEnvelopesAndDisplayObjectsAsksNothingAndIsOneStep)
{
    auto* zone = addShown<CZone>(ItemTypeZone, 1, IVector3D(5, 4, 3));
    const qint64 kept = zone->createEnvelope(IVector3D(1, 1, 1), IVector3D(2, 2, 2), true);
    // This envelope spans the whole 5 x 4 x 3 zone. Only this one is selected, so the smaller one
    // has to survive.
    const qint64 gone = zone->createEnvelope(IVector3D(1, 1, 1), IVector3D(5, 4, 3), true);
    ASSERT_EQ(zone->getEnvelopeSelectable(1, gone).size(), 1);
    zone->getEnvelopeSelectable(1, gone).first()->setIsSelected(true);
    // The envelope is selected in view 1 while the call names view -1, and it is deleted all the
    // same.
    m_pSimulation->deleteSelected(-1);
    EXPECT_EQ(zone->getEnvelopeIdList(), QVector<qint64>{kept});
    EXPECT_TRUE(zone->getEnvelopeSelectable(1, gone).isEmpty());
    EXPECT_EQ(m_pSimulation->getUndoCount(), 1);
    EXPECT_TRUE(TestPrompt().calls().isEmpty());

    // Display objects are unregistered and deleted.
    ISelectable* surface = createItemSelectable(1, m_nSimulationId, 1, zone->getId(), true);
    surface->setIsSelected(true);
    m_pSimulation->deleteSelected(1);
    // Only the address is looked up here. The surface has been deleted by now, so the pointer must
    // not be followed.
    EXPECT_FALSE(SelectableManager()->isFound(surface));
}

// The first call finds an envelope selected and no item, so envelope 1 is copied to envelope 2 of
// the same zone with the same index range. The second call runs with the zone selected: it adds
// zone 2, and the envelopes of zone 1 stay at two.
TEST_F(CDravoEditingTest, DuplicatingCopiesItemsElseEnvelopesInTheirOwnZone)
{
    auto* zone = addShown<CZone>(ItemTypeZone, 1, IVector3D(5, 4, 3));
    const qint64 envelope = zone->createEnvelope(IVector3D(1, 2, 1), IVector3D(3, 4, 2), true);
    zone->getEnvelopeSelectable(1, envelope).first()->setIsSelected(true);
    m_pSimulation->duplicateSelected(1);
    ASSERT_EQ(zone->getEnvelopeIdList(), (QVector<qint64>{1, 2}));
    EXPECT_EQ(zone->getEnvelopeIJKMin(2), IVector3D(1, 2, 1));
    EXPECT_EQ(zone->getEnvelopeIJKMax(2), IVector3D(3, 4, 2));
    EXPECT_EQ(zone->getEnvelopeSelectable(1, 2).size(), 1);

    select(zone);
    m_pSimulation->duplicateSelected(1);
    EXPECT_EQ(m_pSimulation->getItemIdList(ItemTypeZone), (QVector<qint64>{1, 2}));
    EXPECT_EQ(zone->getEnvelopeIdList().size(), 2);
}

TEST_F(CDravoEditingTest, DuplicatingOneSurfaceOpensAndSelectsTheCopyAlone)
{
    auto* zone = addShown(ItemTypeZone, 1);
    // A plain item selectable stands for a grid surface here.
    ISelectable* surface = createItemSelectable(1, m_nSimulationId, 1, zone->getId(), true);
    surface->setIsSelected(true);
    m_pSimulation->duplicateSelected(1);
    // The copy is expected behind the original in this list, which is why last() is taken for it
    // below.
    const QVector<ISelectable*> surfaces = SelectableManager()->getSelectableList(1, m_nSimulationId, 1, false);
    ASSERT_EQ(surfaces.size(), 2);
    EXPECT_FALSE(surface->getIsSelected());
    EXPECT_TRUE(surfaces.last()->getIsSelected());
    SelectableManager()->removeSelectable(surface, true);
}

TEST_F(CDravoEditingTest, TransformMovesEachItemOnceAndSkipsMissingOnes)
{
    CZone* zone = addGridZone(IVector3D(2, 2, 2));
    zone->createSelectable(-1);
    // Together with the zone's own selectable this gives two entries for one item id. Applying the
    // scale once per entry would put 2 * 2 = 4 on the diagonal instead of 2.
    CTestSelectable twice(900, 1, m_nSimulationId, zone->getId(), 128);
    // The simulation has no item 77, so this entry has to be passed over without keeping the zone
    // from being scaled.
    CTestSelectable missing(901, 1, m_nSimulationId, 77, 128);
    CTransform scale;
    scale.appendScale(2.0, DVector3D(0, 0, 0));
    m_pSimulation->transformSelected({zone->getMainSelectable(1), &twice, &missing}, scale, true);
    // Composed once, not twice.
    EXPECT_EQ(zone->getGridTransform()(0, 0), 2.0);
    EXPECT_EQ(zone->getGridTransform()(2, 2), 2.0);
}

TEST_F(CDravoEditingTest, WallListHoldsTheWallPatchesOnly)
{
    auto* wall = selectDouble<CTestBCSelectable>(16, 1);
    auto* farfield = selectDouble<CTestBCSelectable>(16, 1);
    // Only this patch is given a type, as the double counts as a wall without one: the other patch
    // is expected in the list as it was made.
    farfield->m_eType = DravoBCFarfield;
    // Not selected and still expected in the list, which therefore goes by the boundary type and
    // not by the selection.
    wall->m_bSelected = false;
    EXPECT_EQ(m_pSimulation->getWallSelectableIdList(1), QVector<qint64>{wall->getSelectableId()});
}

TEST_F(CDravoEditingTest, DeletingABoundaryConditionOfALinkedZoneRemovesItFromEveryLinkedZone)
{
    CZone* first = addGridZone(IVector3D(3, 3, 3));
    CZone* second = addGridZone(IVector3D(3, 3, 3));
    CZone* alone = addGridZone(IVector3D(3, 3, 3), "other.x");
    // Only these two are linked. The third zone is left out so that a deletion reaching beyond the
    // linked zones would show.
    for (CZone* zone : {first, second})
        zone->setIsLinked(true);
    for (CZone* zone : {first, second, alone})
        zone->createBC(Face_Imin, DravoBCWall, false);
    auto* patch = selectDouble<CTestBCSelectable>(16, first->getId());
    // The double has to name a condition that exists in the first zone, and the wall created above
    // has id 1 there.
    patch->m_nBCId = 1;
    m_pSimulation->deleteSelectedBC(1);
    EXPECT_EQ(first->getBCCount(), 0);
    EXPECT_EQ(second->getBCCount(), 0);
    EXPECT_EQ(alone->getBCCount(), 1);
}

TEST_F(CDravoEditingTest, RemovingSeveralZonesAtOnceLeavesTheirForceOverlapAndTheSolverWithoutThem)
{
    for (qint64 id : {1, 2, 3})
        add(ItemTypeZone, id, QStringLiteral("Z%1").arg(id));
    auto* overlap = add<CForcing>(ItemTypeForcing, 4, "F");
    overlap->setZoneId(0, 1);
    overlap->setZoneId(1, 3);
    CSolver& solver = m_pSimulation->getSolver();
    const int row = solver.addOutputFile(true);
    for (qint64 scope : {1, 2, 3})
        solver.setOutputFileDataScopeId(row, solver.addOutputFileData(row), scope);
    // The row count is compared as a difference because the file may already hold rows of its own.
    // The rows of zones 1 and 3 go, so count - 2 remain.
    const int count = solver.getOutputFileDataCount(row);
    // Zone 3 is listed before zone 1, so the result may not depend on ids arriving in ascending
    // order.
    m_pSimulation->removeItems({{3, -1}, {1, -1}});
    EXPECT_EQ(m_pSimulation->getItemIdList(-1), (QVector<qint64>{2, 4}));
    EXPECT_EQ(overlap->getZoneId(0), -1);
    EXPECT_EQ(overlap->getZoneId(1), -1);
    EXPECT_EQ(solver.getOutputFileDataCount(row), count - 2);
    // The count alone would not tell which rows went. Zone 2's row was followed by the one of zone
    // 3, so it has to be the last row now.
    EXPECT_EQ(solver.getOutputFileDataScopeId(row, solver.getOutputFileDataCount(row) - 1), 2);
}

// An overlap told that both its zones went at once holds what one told of each in turn holds.
TEST_F(CDravoEditingTest, ForceOverlapOfTwoZonesGoneAtOnceHoldsWhatOneToldOfEachInTurnHolds)
{
    for (qint64 id : {1, 2, 3})
        add(ItemTypeZone, id, QStringLiteral("Z%1").arg(id));
    auto* atOnce = add<CForcing>(ItemTypeForcing, 4, "F");
    auto* inTurn = add<CForcing>(ItemTypeForcing, 5, "F");
    for (CForcing* overlap : {atOnce, inTurn}) {
        overlap->setZoneId(0, 1);
        overlap->setZoneId(1, 3);
    }
    inTurn->itemIdDeleted(1);
    inTurn->itemIdDeleted(3);
    atOnce->itemIdsDeleted({1, 3}, {1, 3});
    EXPECT_EQ(atOnce->getZoneId(0), -1);
    EXPECT_EQ(atOnce->getZoneId(1), -1);
    // The overlaps were only told of a deletion and the zones are still in the simulation. Zone 1
    // can therefore be asked, and it must no longer list either overlap.
    EXPECT_TRUE(m_pSimulation->getItem(1, -1)->getDependedItemIdList().isEmpty());
    // The overlaps were made alike except for their ids, 4 and 5. With the id made equal, any
    // difference left in the bytes comes from the two ways of telling them. This comes last
    // because two items now share id 4.
    inTurn->setId(4);
    EXPECT_EQ(atOnce->saveToByteArray(), inTurn->saveToByteArray());
}

TEST_F(CDravoEditingTest, RemovingAnItemTellsTheSolverOnlyWhenTheIdIsGone)
{
    add(ItemTypeZone, 1, "Z");
    // A second zone with the same id 1. The last argument, 1 here, tells the two apart, and
    // removeItem takes it as its second argument.
    m_pSimulation->createItem(ItemTypeZone, 0, false, -1, 1, 1);
    CSolver& solver = m_pSimulation->getSolver();
    const int row = solver.addOutputFile(true);
    const int data = solver.addOutputFileData(row);
    solver.setOutputFileDataScopeId(row, data, 1);
    const int count = solver.getOutputFileDataCount(row);
    // The other zone still carries id 1, so the solver row that names this id must stay. The next
    // removal takes the last holder of the id, and only then the row goes.
    m_pSimulation->removeItem(1, 1);
    EXPECT_EQ(solver.getOutputFileDataCount(row), count);
    m_pSimulation->removeItem(1, 0);
    EXPECT_EQ(solver.getOutputFileDataCount(row), count - 1);
}
