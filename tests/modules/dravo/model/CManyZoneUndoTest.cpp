// Undo and redo of the steps of a case of many small zones: after a Create of the suggested
// force overlaps and a deletion of every zone, each undo and redo puts back every zone, wall
// and force overlap byte for byte, with its selectables and how they are shown, and the input
// file as it was written.

#include "modules/dravo/CDravoEditingFixture.h"

#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "core/DisplayComparison.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "modules/common/BlockDisplayBytes.h"
#include "modules/common/ViewDisplayBytes.h"
#include "modules/dravo/model/CForcing.h"
#include "modules/dravo/module/DravoMasks.h"
#include "modules/dravo/selection/CDravoBCSelectable.h"
#include "selection/CFaceSelectable.h"

#include <QFile>

#include <functional>
#include <iterator>

namespace
{
// Builds a case of 60 zones in 30 overlapping pairs, each zone with one wall on its Kmin face, and
// gives the tests their means of comparing states. The tests rely on these numbers: Zones / 2
// suggestions, and one zone selectable and one wall selectable per zone.
class CManyZoneUndoTest : public CDravoEditingFixture
{
protected:
    void SetUp() override
    {
        // The base set-up has to come first, as the lines below already use m_Dir and
        // m_pSimulation.
        CDravoEditingFixture::SetUp();
        TestPrompt().clear();
        // Pairs of 5 x 5 x 3-node blocks overlapping by half a cell across their Kmin faces.
        QVector<SGridBlock> blocks;
        for (int b = 0; b < Zones; ++b) {
            // Blocks b and b + 1 of an even b form a pair, ten pairs to a row. Block 0 starts at x
            // 0, block 1 at 0.5, block 2 at 10, block 20 at x 0 and y 10, and block 59 at x 90.5
            // and y 20. A block is 4 wide, so a pair covers 4.5 and stays 5.5 clear of the next
            // one: only partners overlap.
            const double x0 = 10.0 * (b / 2 % 10) + (b % 2) * 0.5;
            const double y0 = 10.0 * (b / 20);
            // x0 and y0 are captured by value because the function is called after this pass of
            // the loop has ended. Subtracting 1 puts node 1 on the block's corner.
            blocks.append({IVector3D(5, 5, 3), [x0, y0](qint64 i, qint64 j, qint64 k) {
                               return DVector3D(x0 + double(i - 1), y0 + double(j - 1), double(k - 1));
                           }});
        }
        const QString grid = m_Dir.filePath("pairs.x");
        ASSERT_TRUE(writeGridBlocks(grid, blocks));
        for (int b = 0; b < Zones; ++b) {
            const qint64 id = m_pSimulation->createZone(grid, b, IVector3D(5, 5, 3));
            auto* zone = dynamic_cast<CZone*>(m_pSimulation->getItem(id, -1));
            ASSERT_TRUE(zone);
            // The wall lies on the face across which the partners overlap, the one the search for
            // force overlaps has to find.
            zone->createBC(Face_Kmin, DravoBCWall, false);
            zone->createSelectable(-1);
        }
    }

    int count(qint64 mask) const
    {
        return SelectableManager()->getSelectableList(1, m_nSimulationId, mask, false).size();
    }
    // Joins the three files of an export into one array to compare. The call is not neutral:
    // exporting numbers the items, so a state meant for a later comparison is taken after it, or
    // the call is left out until the states have been compared.
    QByteArray inputFile()
    {
        const QString path = m_Dir.filePath("input");
        EXPECT_TRUE(m_pSimulation->exportInputFile(path, InputFileModeAll, {}, true, false));
        QByteArray bytes;
        // Each part is removed once read, so a later export that leaves one out cannot pick up the
        // old copy. A part that cannot be opened adds nothing; the check below fails only if all
        // three gave nothing.
        for (const QString& part : {path, path + "_geometry", path + "_solver"}) {
            QFile file(part);
            if (file.open(QIODevice::ReadOnly))
                bytes += file.readAll();
            QFile::remove(part);
        }
        EXPECT_FALSE(bytes.isEmpty());
        return bytes;
    }

    // Every force overlap the search suggests, made.
    bool createEverySuggestion()
    {
        m_pSimulation->searchPossibleForcing(30.0, 0.01, {});
        QVector<long long> positions;
        // Positions are indexes into the list the search has just filled, so the search must come
        // directly before and nothing may change the list in between.
        for (int p = 0; p < m_pSimulation->getPossibleForcingList().size(); ++p)
            positions.append(p);
        return m_pSimulation->createPossibleForcing(positions, CDravoSimulation::PossibleForcingResolution,
                                                    OverlapMethodProject);
    }
    // Pairs of id and inner id, the form removeItems takes. They are copied out first, so the
    // removal does not walk the list it is changing.
    QVector<QPair<qint64, qint64>> zoneIds() const
    {
        QVector<QPair<qint64, qint64>> zones;
        for (const CItem* item : m_pSimulation->getItemList(ItemTypeZone))
            zones.append(qMakePair(item->getId(), item->getInnerId()));
        return zones;
    }

    // Enough zones for states of many pieces.
    static constexpr int Zones = 60;
};
} // namespace

// Puts two steps on the undo stack, the creation and the deletion, and then walks it: the deletion
// is undone, redone and undone, the creation is undone, and both are redone. Each stop is compared
// with the bytes taken when the case first stood there.
TEST_F(CManyZoneUndoTest, CreateOfSuggestionsAndDeleteOfEveryZoneUndoAndRedoToTheSameBytesAndInputFile)
{
    m_pSimulation->searchPossibleForcing(30.0, 0.01, {});
    ASSERT_EQ(m_pSimulation->getPossibleForcingList().size(), Zones / 2);
    // Writing the input file numbers the items: each state is taken once it was written.
    const QByteArray inputBeforeCreate = inputFile();
    const QByteArray beforeCreate = m_pSimulation->saveStateByteArray();
    const int zoneSelectables = count(DravoMask::Zones);
    const int wallSelectables = count(DravoMask::BoundaryConditions);
    ASSERT_EQ(zoneSelectables, Zones);
    ASSERT_EQ(wallSelectables, Zones);

    QVector<long long> positions;
    for (int p = 0; p < Zones / 2; ++p)
        positions.append(p);
    // All 30 force overlaps are made between startAction and endAction and so form one step; with
    // the deletion below that makes the undo count of 2.
    m_pSimulation->startAction();
    ASSERT_TRUE(m_pSimulation->createPossibleForcing(positions, CDravoSimulation::PossibleForcingResolution,
                                                     OverlapMethodProject));
    m_pSimulation->endAction(false);
    ASSERT_EQ(m_pSimulation->getItemList(ItemTypeForcing).size(), Zones / 2);
    const QByteArray inputAfterCreate = inputFile();
    const QByteArray afterCreate = m_pSimulation->saveStateByteArray();
    // Shows that the force overlaps reach the input file; otherwise the later comparisons of it
    // could not tell the two states apart.
    EXPECT_NE(inputAfterCreate, inputBeforeCreate);
    const int forcingSelectables = count(DravoMask::ForceOverlap);
    // An overlap may have more than one selectable, so the number is only bounded here and the
    // exact count is kept for the checks after each undo.
    EXPECT_GE(forcingSelectables, Zones / 2);

    m_pSimulation->startAction();
    m_pSimulation->removeItems(zoneIds());
    m_pSimulation->endAction(false);
    ASSERT_TRUE(m_pSimulation->getItemList(ItemTypeZone).isEmpty());
    // No input file is written for the deleted case, neither here nor in expectDeleted, so no
    // numbering comes between this state and the ones compared with it.
    const QByteArray afterDelete = m_pSimulation->saveStateByteArray();
    EXPECT_EQ(m_pSimulation->getUndoCount(), 2);

    const auto expectAfterCreate = [&](const char* when) {
        SCOPED_TRACE(when);
        // Compared with == inside EXPECT_TRUE, so that a mismatch does not print two whole states.
        EXPECT_TRUE(m_pSimulation->saveStateByteArray() == afterCreate);
        EXPECT_EQ(m_pSimulation->getItemList(ItemTypeZone).size(), Zones);
        EXPECT_EQ(m_pSimulation->getItemList(ItemTypeForcing).size(), Zones / 2);
        EXPECT_EQ(count(DravoMask::Zones), zoneSelectables);
        EXPECT_EQ(count(DravoMask::BoundaryConditions), wallSelectables);
        EXPECT_EQ(count(DravoMask::ForceOverlap), forcingSelectables);
        // Comes last, since the export may number items and the state above has to be compared as
        // the undo or redo left it.
        EXPECT_EQ(inputFile(), inputAfterCreate);
    };
    const auto expectDeleted = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_TRUE(m_pSimulation->saveStateByteArray() == afterDelete);
        EXPECT_TRUE(m_pSimulation->getItemList(ItemTypeZone).isEmpty());
        EXPECT_EQ(count(DravoMask::Zones), 0);
        EXPECT_EQ(count(DravoMask::BoundaryConditions), 0);
    };

    m_pSimulation->undoAction();
    expectAfterCreate("delete undone");
    m_pSimulation->redoAction();
    expectDeleted("delete redone");
    m_pSimulation->undoAction();
    expectAfterCreate("delete undone again");

    // This second undo in a row goes past the creation: the zones and walls stay and the force
    // overlaps go.
    m_pSimulation->undoAction();
    EXPECT_TRUE(m_pSimulation->saveStateByteArray() == beforeCreate);
    EXPECT_TRUE(m_pSimulation->getItemList(ItemTypeForcing).isEmpty());
    EXPECT_EQ(count(DravoMask::Zones), zoneSelectables);
    EXPECT_EQ(count(DravoMask::BoundaryConditions), wallSelectables);
    EXPECT_EQ(inputFile(), inputBeforeCreate);
    EXPECT_EQ(m_pSimulation->getUndoCount(), 0);
    // The input file was written just before, and both steps can still be redone: an export is no
    // step and does not clear the redo side.
    EXPECT_EQ(m_pSimulation->getRedoCount(), 2);

    m_pSimulation->redoAction();
    expectAfterCreate("create redone");
    m_pSimulation->redoAction();
    expectDeleted("both redone");
    EXPECT_EQ(m_pSimulation->getUndoCount(), 2);
    EXPECT_EQ(m_pSimulation->getRedoCount(), 0);
}

// The same creation, but kept through startStructureAction, which is told the zones concerned.
// Beyond equal bytes it checks that the zones' selectables are the very same objects afterwards.
TEST_F(CManyZoneUndoTest, CreateOfSuggestionsKeptAsItsItemsUndoesAndRedoesToTheSameBytes)
{
    m_pSimulation->searchPossibleForcing(30.0, 0.01, {});
    ASSERT_EQ(m_pSimulation->getPossibleForcingList().size(), Zones / 2);
    const QByteArray inputBeforeCreate = inputFile();
    const QByteArray beforeCreate = m_pSimulation->saveStateByteArray();
    // As the suggestions' dock makes it: a step of the new force overlaps and their zones.
    QVector<long long> positions;
    QVector<const CItem*> zones;
    // Each suggestion names two zones, side 0 and side 1, so the 30 suggestions give the step 60
    // entries.
    for (int p = 0; p < Zones / 2; ++p) {
        positions.append(p);
        const CForcing* forcing = m_pSimulation->getPossibleForcingList().at(p);
        for (qint64 side = 0; side < 2; ++side)
            zones.append(m_pSimulation->getItem(forcing->getZoneId(side), -1));
    }
    // A zone's selectables outlive the steps that only add or drop force overlaps beside it.
    const auto zoneSelectables = [this] {
        return SelectableManager()->getSelectableList(1, m_nSimulationId, DravoMask::Zones, false);
    };
    // These are pointers: the comparison at the end of each round fails if a selectable was
    // rebuilt, even one that looks the same.
    const QVector<ISelectable*> zoneSelectablesBefore = zoneSelectables();
    m_pSimulation->startStructureAction(zones);
    ASSERT_TRUE(m_pSimulation->createPossibleForcing(positions, CDravoSimulation::PossibleForcingResolution,
                                                     OverlapMethodProject));
    m_pSimulation->endAction(false);
    ASSERT_EQ(m_pSimulation->getItemList(ItemTypeForcing).size(), Zones / 2);
    // A zone lists the items that depend on it. The new force overlap must appear there after the
    // creation and be gone after the undo, or the zone would refer to an item that no longer
    // exists.
    ASSERT_FALSE(m_pSimulation->getItem(zones.first()->getId(), -1)->getDependedItemIdList().isEmpty());
    const QByteArray inputAfterCreate = inputFile();
    const QByteArray afterCreate = m_pSimulation->saveStateByteArray();
    // A state begins with these saved bytes and goes on with the display. Comparing them on their
    // own as well tells which of the two parts differs.
    const QByteArray savedAfterCreate = m_pSimulation->saveToByteArray();

    // The second round starts from a redone case instead of a freshly made one, so it catches
    // anything the first undo and redo left behind.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        m_pSimulation->undoAction();
        EXPECT_TRUE(m_pSimulation->saveStateByteArray() == beforeCreate);
        EXPECT_TRUE(m_pSimulation->getItemList(ItemTypeForcing).isEmpty());
        EXPECT_TRUE(m_pSimulation->getItem(zones.first()->getId(), -1)->getDependedItemIdList().isEmpty());
        // The suggestions stand again once the step is loaded, before any dock looks.
        EXPECT_EQ(m_pSimulation->getPossibleForcingList().size(), Zones / 2);
        EXPECT_EQ(inputFile(), inputBeforeCreate);
        m_pSimulation->redoAction();
        EXPECT_TRUE(m_pSimulation->saveStateByteArray() == afterCreate);
        EXPECT_TRUE(m_pSimulation->saveToByteArray() == savedAfterCreate);
        EXPECT_EQ(m_pSimulation->getItemList(ItemTypeForcing).size(), Zones / 2);
        // Redoing the creation uses up the suggestions again, as the first creation did.
        EXPECT_TRUE(m_pSimulation->getPossibleForcingList().isEmpty());
        EXPECT_EQ(inputFile(), inputAfterCreate);
        EXPECT_EQ(zoneSelectables(), zoneSelectablesBefore);
    }
}

// Ties the bytes of a state to its parts on two levels: the whole state equals its sections
// written one after the other, and each item's entry in the display section equals what that item
// and its selectables write alone.
TEST_F(CManyZoneUndoTest, AStateHoldsTheDisplayBytesEachItemAndSelectableWritesAlone)
{
    ASSERT_TRUE(createEverySuggestion());
    const QByteArray state = m_pSimulation->saveStateByteArray();

    // The state as its parts write it one after the other.
    const DisplayComparison::CWithoutDrawCounts counts;
    const QVector<qint64> views = SimulationManager()->getSimulationViewIdList(m_nSimulationId);
    // The parts below are written for exactly one view with id 1.
    ASSERT_EQ(views, QVector<qint64>{1});
    CByteWriter parts;
    // The order is the layout of a state: saved items, number of views, view id, then that view's
    // display, time code and transient flag. The explicit types matter, as the writer is given a
    // 32-bit count and a 64-bit id.
    parts << m_pSimulation->saveToByteArray() << qint32(1) << qint64(1);
    const QByteArray display = m_pSimulation->saveDispToByteArray(1);
    parts << display << SimulationManager()->getSimulationTimeCode(1, m_nSimulationId, true)
          << SimulationManager()->getSimulationEnableTransient(1, m_nSimulationId);
    EXPECT_TRUE(state == parts.bytes());

    // Read back, each item's entry is its own bytes, holding each selectable's own bytes.
    SViewDisplay read;
    ASSERT_TRUE(parseViewDisplay(display, true, &read));
    int zones = 0;
    int forcings = 0;
    for (const SViewItemDisplay& entry : read.items) {
        const CItem* item = m_pSimulation->getItem(m_pSimulation->searchItem(entry.identification), -1);
        ASSERT_TRUE(item);
        EXPECT_TRUE(entry.display == item->saveDispToByteArray(1));
        // A mask of -1 has all bits set, so this asks for the item's selectables of every kind.
        const QVector<ISelectable*> own =
            SelectableManager()->getItemSelectableList(1, m_nSimulationId, item->getId(), -1);
        // Gives the bytes of the first selectable that matches. Without a match it gives "none",
        // so a missing selectable shows up as a failed comparison and no null pointer is followed.
        const auto bytesOf = [&](const std::function<bool(const ISelectable*)>& match) {
            for (const ISelectable* selectable : own)
                if (match(selectable))
                    return dynamic_cast<const CSelectable*>(selectable)->saveDispToByteArray();
            return QByteArray("none");
        };
        if (item->getItemType() == ItemTypeZone) {
            ++zones;
            SBlockDisplay block;
            ASSERT_TRUE(BlockDisplayBytes::read(entry.display, true, block));
            // A block has six faces, and the one patch is the Kmin wall from SetUp.
            ASSERT_EQ(block.faces.size(), 6);
            ASSERT_EQ(block.patches.size(), 1);
            // Faces are paired by their key and not by position, so the order in which the manager
            // lists the selectables does not matter.
            for (const SBlockDisplay::SKeyed& face : block.faces)
                EXPECT_TRUE(face.display == bytesOf([&](const ISelectable* s) {
                    const auto* surface = dynamic_cast<const CFaceSelectable*>(s);
                    return surface && surface->getFace() == face.key;
                }));
            EXPECT_TRUE(block.patches.first().display == bytesOf([&](const ISelectable* s) {
                const auto* patch = dynamic_cast<const CDravoBCSelectable*>(s);
                return patch && patch->getBCId() == block.patches.first().key;
            }));
        } else if (item->getItemType() == ItemTypeForcing) {
            ++forcings;
            CByteReader reader(entry.display);
            qint64 count = 0;
            // A force overlap's entry is a 64-bit count followed by the bytes of each selectable,
            // in the manager's order. The atEnd check after the loop makes sure that nothing else
            // follows.
            ASSERT_TRUE(reader.read(count));
            ASSERT_EQ(count, own.size());
            ASSERT_GT(count, 0);
            for (const ISelectable* selectable : own) {
                QByteArray bytes;
                ASSERT_TRUE(reader.read(bytes));
                EXPECT_TRUE(bytes == dynamic_cast<const CSelectable*>(selectable)->saveDispToByteArray());
            }
            EXPECT_TRUE(reader.atEnd());
        }
    }
    // Without these counts an empty or shortened item list would pass the loop unnoticed.
    EXPECT_EQ(zones, Zones);
    EXPECT_EQ(forcings, Zones / 2);
}

// Changes how five zones and one force overlap are shown before the deletion, since zones all
// shown in the default way would come back looking right even if their display were not restored.
TEST_F(CManyZoneUndoTest, ZonesShownInOtherWaysComeBackSoAfterTheirDeleteIsUndoneAndRedone)
{
    ASSERT_TRUE(createEverySuggestion());
    const QVector<CItem*> zones = m_pSimulation->getItemList(ItemTypeZone);
    ASSERT_EQ(zones.size(), Zones);
    // The first selectable of a mask of a zone of the list.
    const auto selectableIn = [&](const QVector<CItem*>& list, int zone, qint64 mask) -> CSelectable* {
        const QVector<ISelectable*> own =
            SelectableManager()->getItemSelectableList(1, m_nSimulationId, list.at(zone)->getId(), mask);
        return own.isEmpty() ? nullptr : dynamic_cast<CSelectable*>(own.first());
    };
    // A face hidden, a wall and a face in other display types, a face see-through, a wall's
    // contours drawn; and a force overlap hidden. Compared as a state compares them: without
    // draw counts and drawable ids.
    const DisplayComparison::CWithoutDrawCounts counts;
    // Zones 1 to 5 get one change each, so a failure points at a single setting.
    const struct
    {
        int zone;
        qint64 mask;
        std::function<void(CSelectable*)> change;
    } changes[] = {
        {1, DravoMask::Faces, [](CSelectable* s) { s->setVisible(false, true); }},
        {2, DravoMask::BoundaryConditions, [](CSelectable* s) { s->setDisplayType(DisplayType_Wireframe, true); }},
        {3, DravoMask::Faces, [](CSelectable* s) { s->setDisplayType(DisplayType_ShadedWireframe, true); }},
        {4, DravoMask::Faces, [](CSelectable* s) { s->setAlphaValue(40, true); }},
        {5, DravoMask::BoundaryConditions, [](CSelectable* s) { s->setDrawContours(true, true); }},
    };
    QVector<QByteArray> shown;
    for (const auto& change : changes) {
        CSelectable* selectable = selectableIn(zones, change.zone, change.mask);
        ASSERT_TRUE(selectable);
        const QByteArray before = selectable->saveDispToByteArray();
        change.change(selectable);
        shown.append(selectable->saveDispToByteArray());
        // A change that left the bytes alone would make the later comparison pass without testing
        // anything.
        EXPECT_NE(shown.last(), before);
    }
    const QVector<CItem*> forcings = m_pSimulation->getItemList(ItemTypeForcing);
    ASSERT_FALSE(forcings.isEmpty());
    auto* overlap = dynamic_cast<CSelectable*>(forcings.first()->getMainSelectable(1));
    ASSERT_TRUE(overlap);
    overlap->setVisible(false, true);
    const QByteArray overlapShown = overlap->saveDispToByteArray();
    // Taken after all the changes, so this state already holds the altered display.
    const QByteArray before = m_pSimulation->saveStateByteArray();

    // Kept as its items, as the window's Delete keeps it.
    m_pSimulation->startStructureAction(QVector<qint64>());
    m_pSimulation->removeItems(zoneIds());
    m_pSimulation->endAction(false);
    ASSERT_TRUE(m_pSimulation->getItemList(ItemTypeZone).isEmpty());
    const QByteArray deleted = m_pSimulation->saveStateByteArray();

    const auto expectShown = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_TRUE(m_pSimulation->saveStateByteArray() == before);
        // The zones listed before the deletion were removed from the case, so the restored ones
        // are looked up again. They must stand in the same order, as the changes are found by
        // index.
        const QVector<CItem*> back = m_pSimulation->getItemList(ItemTypeZone);
        ASSERT_EQ(back.size(), Zones);
        // The index c links each change to the bytes kept for it in shown.
        for (int c = 0; c < int(std::size(changes)); ++c) {
            const CSelectable* selectable = selectableIn(back, changes[c].zone, changes[c].mask);
            ASSERT_TRUE(selectable);
            EXPECT_TRUE(selectable->saveDispToByteArray() == shown.at(c)) << "change " << c;
        }
        const auto* overlapBack = dynamic_cast<const CSelectable*>(
            m_pSimulation->getItemList(ItemTypeForcing).first()->getMainSelectable(1));
        ASSERT_TRUE(overlapBack);
        EXPECT_TRUE(overlapBack->saveDispToByteArray() == overlapShown);
    };
    m_pSimulation->undoAction();
    expectShown("delete undone");
    m_pSimulation->redoAction();
    EXPECT_TRUE(m_pSimulation->saveStateByteArray() == deleted);
    m_pSimulation->undoAction();
    expectShown("delete undone again");
}

// Here the force overlaps outlive their zones. The deletion leaves all 30 in place but cuts their
// links to the zones; an undo has to join them again and a redo has to cut them the same way.
TEST_F(CManyZoneUndoTest, DeleteOfEveryZoneKeptAsItsItemsUndoesAndRedoesToTheSameBytes)
{
    ASSERT_TRUE(createEverySuggestion());
    const QByteArray inputBefore = inputFile();
    const QByteArray stateBefore = m_pSimulation->saveStateByteArray();
    const QByteArray savedBefore = m_pSimulation->saveToByteArray();
    const int forcingSelectables = count(DravoMask::ForceOverlap);
    ASSERT_GE(forcingSelectables, Zones / 2);

    // As a deletion of the selected zones keeps it: the zones, and the force overlaps naming them.
    m_pSimulation->startStructureAction(QVector<qint64>());
    m_pSimulation->removeItems(zoneIds());
    m_pSimulation->endAction(false);
    ASSERT_TRUE(m_pSimulation->getItemList(ItemTypeZone).isEmpty());
    ASSERT_EQ(m_pSimulation->getItemList(ItemTypeForcing).size(), Zones / 2);
    // An undo followed by a redo must end at this count again, with nothing left to redo.
    const int steps = m_pSimulation->getUndoCount();
    const auto forcingDisplays = [this] {
        QVector<QByteArray> displays;
        for (const CItem* item : m_pSimulation->getItemList(ItemTypeForcing))
            displays.append(item->saveDispToByteArray(1));
        return displays;
    };
    // What the deleted case holds, and its input file (none: not written yet).
    struct SDeleted
    {
        QByteArray state;
        QByteArray saved;
        QVector<QByteArray> displays;
        QByteArray input;
    };
    // The input starts as a null array, which undoAndRedo reads as a sign to leave the input file
    // alone.
    SDeleted deleted{m_pSimulation->saveStateByteArray(), m_pSimulation->saveToByteArray(), forcingDisplays(), {}};

    const auto undoAndRedo = [&](const char* when) {
        SCOPED_TRACE(when);
        // While no input file has been written for the deleted case, none is written in the round
        // either, since its numbering would change the state under test.
        const bool written = !deleted.input.isNull();
        m_pSimulation->undoAction();
        EXPECT_TRUE(m_pSimulation->saveStateByteArray() == stateBefore);
        EXPECT_TRUE(m_pSimulation->saveToByteArray() == savedBefore);
        EXPECT_EQ(count(DravoMask::Zones), Zones);
        EXPECT_EQ(count(DravoMask::ForceOverlap), forcingSelectables);
        if (written)
            EXPECT_EQ(inputFile(), inputBefore);
        // The force overlaps let go of the zones again as the deletion let them go.
        m_pSimulation->redoAction();
        EXPECT_TRUE(m_pSimulation->saveStateByteArray() == deleted.state);
        EXPECT_TRUE(m_pSimulation->saveToByteArray() == deleted.saved);
        EXPECT_EQ(forcingDisplays(), deleted.displays);
        EXPECT_EQ(count(DravoMask::Zones), 0);
        EXPECT_EQ(count(DravoMask::ForceOverlap), forcingSelectables);
        // With every zone gone, both sides of each overlap must read -1 after the redo, not the id
        // of a removed zone.
        for (const CItem* item : m_pSimulation->getItemList(ItemTypeForcing)) {
            const auto* forcing = dynamic_cast<const CForcing*>(item);
            ASSERT_TRUE(forcing);
            EXPECT_EQ(forcing->getZoneId(0), -1);
            EXPECT_EQ(forcing->getZoneId(1), -1);
        }
        if (written)
            EXPECT_EQ(inputFile(), deleted.input);
        EXPECT_EQ(m_pSimulation->getUndoCount(), steps);
        EXPECT_EQ(m_pSimulation->getRedoCount(), 0);
    };
    undoAndRedo("nothing between");
    undoAndRedo("nothing between, again");
    // Writing the input file between numbers the items anew, outside any step.
    deleted.input = inputFile();
    // The numbering has changed the deleted case, so its bytes are taken again; redo must now
    // arrive at this state, not at the one from right after the deletion. The right side is built
    // in full before the assignment, so deleted.input is carried over.
    deleted = {m_pSimulation->saveStateByteArray(), m_pSimulation->saveToByteArray(), forcingDisplays(), deleted.input};
    // The input is no longer null, so this round also compares the input file after the undo and
    // after the redo.
    undoAndRedo("input file written between");
}
