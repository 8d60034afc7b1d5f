// Force overlaps, boundary conditions and envelopes made from a view's
// selection, the suggested force overlaps, and zones from PLOT3D blocks and back.

#include "modules/dravo/CDravoEditingFixture.h"

#include "core/CTransform.h"
#include "data/io/CGridIO.h"
#include "framework/CPreferences.h"
#include "modules/dravo/selection/CDravoEnvelopeSelectable.h"
#include "modules/dravo/selection/CDravoForcingSelectable.h"
#include "modules/dravo/model/CForcing.h"
#include "modules/dravo/module/DravoMasks.h"
#include "selection/CSurfaceSelectable.h"

#include <QDialog>
#include <QFile>
#include <QPushButton>

namespace
{
class CDravoCreateTest : public CDravoEditingFixture
{
protected:
    // A suggestion between zones 1 and 2 with the patches given.
    CForcing* suggest(const IVector3D& end0, const IVector3D& end1)
    {
        // Zone 1 starts on side 0 and zone 2 on side 1, so a test can tell whether a later step
        // swapped them. The pointer is returned so that callers can check that this same object
        // becomes the item.
        auto* forcing = new CForcing;
        forcing->setSimulationId(m_nSimulationId);
        forcing->setZoneId(0, 1, Face_Kmin, IVector3D(1, 1, 1), end0);
        forcing->setZoneId(1, 2, Face_Kmin, IVector3D(1, 1, 1), end1);
        m_pSimulation->addPossibleForcing(forcing);
        return forcing;
    }
};

double doubleAt(const QByteArray& bytes, int position)
{
    double value = 0;
    // Copying the bytes avoids reading a double through a pointer that may not be aligned, as file
    // offsets such as 36 are not multiples of 8. The caller must leave 8 bytes after position; the
    // value is read in the machine's own byte order.
    memcpy(&value, bytes.constData() + position, 8);
    return value;
}
} // namespace

TEST_F(CDravoCreateTest, TwoSelectedZonesMakeAForceOverlapOfTheirKminFaces)
{
    auto* keep = addShown(ItemTypeZone, 1, IVector3D(9, 8, 7));
    auto* cut = addShown(ItemTypeZone, 2, IVector3D(5, 4, 3));
    select(keep);
    // One zone gives only one side of an overlap, so the action is off, and calling it anyway
    // returns -1 instead of an id.
    EXPECT_FALSE(m_pSimulation->enableForcing(1));
    EXPECT_EQ(m_pSimulation->createForcing(1), -1);
    select(cut);
    EXPECT_TRUE(m_pSimulation->enableForcing(1));
    const qint64 id = m_pSimulation->createForcing(1);
    auto* forcing = dynamic_cast<CForcing*>(m_pSimulation->getItem(id, -1));
    ASSERT_TRUE(forcing);
    EXPECT_EQ(forcing->getZoneId(0), 1);
    EXPECT_EQ(forcing->getFace(0), Face_Kmin);
    // The range runs to the zone's full dimension, K included, although the face is Kmin.
    EXPECT_EQ(forcing->getIJKMax(0), IVector3D(9, 8, 7));
    EXPECT_EQ(forcing->getZoneId(1), 2);
    EXPECT_EQ(forcing->getIJKMax(1), IVector3D(5, 4, 3));
    // The new overlap is the only selection.
    const QVector<ISelectable*> selected = SelectableManager()->getSelectedSelectableList(1, m_nSimulationId, -1);
    ASSERT_EQ(selected.size(), 1);
    EXPECT_TRUE(dynamic_cast<CDravoForcingSelectable*>(selected.first()));
    // Three selected: nothing.
    select(keep);
    // The third selected object is the new overlap, still selected from the creation above.
    select(cut);
    EXPECT_FALSE(m_pSimulation->enableForcing(1));
    EXPECT_EQ(m_pSimulation->createForcing(1), -1);
}

TEST_F(CDravoCreateTest, ABoundaryConditionPatchGivesItsFaceAndRange)
{
    addShown(ItemTypeZone, 1, IVector3D(9, 8, 7));
    auto* zone = addShown(ItemTypeZone, 2, IVector3D(5, 4, 3));
    // The patch lies on zone 1, at its J maximum of 8, so J is the same in both corners. It is set
    // up before the zone is selected, yet ends on side 1, because the sides follow the order in
    // the manager's list and not the order of these calls.
    auto* patch = selectDouble<CTestBCSelectable>(16, 1);
    patch->m_nFace = Face_Jmax;
    patch->m_Min = IVector3D(2, 8, 1);
    patch->m_Max = IVector3D(5, 8, 6);
    select(zone);
    auto* forcing = dynamic_cast<CForcing*>(m_pSimulation->getItem(m_pSimulation->createForcing(1), -1));
    ASSERT_TRUE(forcing);
    // The zone was selected first (the manager's order), the patch second.
    EXPECT_EQ(forcing->getZoneId(0), 2);
    EXPECT_EQ(forcing->getZoneId(1), 1);
    EXPECT_EQ(forcing->getFace(1), Face_Jmax);
    EXPECT_EQ(forcing->getIJKMin(1), IVector3D(2, 8, 1));
    EXPECT_EQ(forcing->getIJKMax(1), IVector3D(5, 8, 6));
}

TEST_F(CDravoCreateTest, CoveringForceOverlapIsFoundWhicheverSideHoldsTheZone)
{
    add(ItemTypeZone, 1, "a", IVector3D(10, 10, 10));
    add(ItemTypeZone, 2, "b", IVector3D(10, 10, 10));
    auto* forcing = add<CForcing>(ItemTypeForcing, 3, "o");
    // The sides are stored the other way round from the queries below, which name zone 1 first, so
    // a match needs the sides compared swapped as well.
    forcing->setZoneId(0, 2, Face_Kmin, IVector3D(1, 1, 1), IVector3D(10, 10, 1));
    forcing->setZoneId(1, 1, Face_Kmax, IVector3D(2, 2, 10), IVector3D(8, 8, 10));
    // Both patches must lie inside the stored ones: (3,3,10)-(8,8,10) is within (2,2,10)-(8,8,10),
    // and (1,1,1)-(5,5,1) is within (1,1,1)-(10,10,1).
    EXPECT_EQ(m_pSimulation->getCoveringForceOverlap(1, IVector3D(3, 3, 10), IVector3D(8, 8, 10), 2,
                                                     IVector3D(1, 1, 1), IVector3D(5, 5, 1)),
              forcing);
    // Only the start in i differs: 1 lies before the stored 2, so the overlap no longer covers the
    // patch of zone 1, even though the patch of zone 2 still fits.
    EXPECT_EQ(m_pSimulation->getCoveringForceOverlap(1, IVector3D(1, 3, 10), IVector3D(8, 8, 10), 2,
                                                     IVector3D(1, 1, 1), IVector3D(5, 5, 1)),
              nullptr);
}

TEST_F(CDravoCreateTest, SuggestionsBecomeItemsWithTheChosenSideKept)
{
    add(ItemTypeZone, 1, "a", IVector3D(20, 20, 1));
    add(ItemTypeZone, 2, "b", IVector3D(10, 10, 1));
    for (SurfaceResolution_e resolution : {SurfaceResolutionKeepSmaller, SurfaceResolutionKeepLarger}) {
        CForcing* forcing = suggest(IVector3D(20, 20, 1), IVector3D(10, 10, 1));
        m_pSimulation->createPossibleForcing({0}, resolution, OverlapMethodSeek);
        EXPECT_TRUE(m_pSimulation->getPossibleForcingList().isEmpty());
        // Side 0 is the side that is kept. Zone 1 has the 20 x 20 patch and starts there, so
        // keeping the smaller one has to swap the sides and keeping the larger one leaves them.
        EXPECT_EQ(forcing->getZoneId(0), resolution == SurfaceResolutionKeepSmaller ? 2 : 1);
        EXPECT_EQ(forcing->getParameterInt("OverlapMethod", -1), OverlapMethodSeek);
        EXPECT_FALSE(forcing->getParameterBool("IsSuggest", false));
        // The suggestion itself becomes the item, with no copy made, so the pointer from suggest
        // still holds.
        EXPECT_EQ(m_pSimulation->getItem(forcing->getId(), -1), forcing);
    }
    // Zones and overlaps draw their ids from one sequence: the zones hold 1 and 2, so the two
    // passes of the loop give 3 and 4.
    EXPECT_EQ(m_pSimulation->getItemIdList(ItemTypeForcing), (QVector<qint64>{3, 4}));

    // Positions 0 and 1 of three (1 repeated): two items, the third stays the only suggestion.
    suggest(IVector3D(1, 1, 1), IVector3D(1, 1, 1));
    suggest(IVector3D(1, 1, 1), IVector3D(1, 1, 1));
    CForcing* third = suggest(IVector3D(1, 1, 1), IVector3D(1, 1, 1));
    // Positions refer to the list as it was at the call. If taking out position 0 moved the others
    // up at once, position 1 would then mean the third suggestion, and the wrong one would be
    // left.
    m_pSimulation->createPossibleForcing({0, 1, 1}, SurfaceResolutionKeepLarger, OverlapMethodProject);
    EXPECT_EQ(m_pSimulation->getItemIdList(ItemTypeForcing), (QVector<qint64>{3, 4, 5, 6}));
    EXPECT_EQ(m_pSimulation->getPossibleForcingList(), QVector<CForcing*>{third});
    // A position outside the list stops; a suggestion whose zone is gone is dropped.
    m_pSimulation->createPossibleForcing({7, 0}, SurfaceResolutionKeepLarger, OverlapMethodProject);
    // Position 0 is valid but comes after 7, so it is not reached and the third suggestion stays.
    EXPECT_EQ(m_pSimulation->getPossibleForcingList().size(), 1);
    // Zone 2 is on side 1 of the remaining suggestion; losing one of the two zones is enough for
    // the update to drop it.
    m_pSimulation->removeItem(2, -1);
    m_pSimulation->updatePossibleForcing();
    EXPECT_TRUE(m_pSimulation->getPossibleForcingList().isEmpty());
}

TEST_F(CDravoCreateTest, EnvelopesSpanEachSelectedZoneAsWireframe)
{
    auto* one = addShown<CZone>(ItemTypeZone, 1, IVector3D(40, 20, 5));
    auto* two = addShown<CZone>(ItemTypeZone, 2, IVector3D(3, 3, 3));
    select(one);
    m_pSimulation->createEnvelope(1);
    // Envelope ids are counted within a zone, so the first one is 1 whatever ids the items have.
    ASSERT_EQ(one->getEnvelopeIdList(), QVector<qint64>{1});
    EXPECT_EQ(one->getEnvelopeIJKMax(1), IVector3D(40, 20, 5));
    auto* box = static_cast<CDravoEnvelopeSelectable*>(one->getEnvelopeSelectable(1, 1).first());
    EXPECT_EQ(box->getDisplayType(), DisplayType_Wireframe);
    // One zone: the box opens and is selected alone.
    EXPECT_EQ(SelectableManager()->getSelectedSelectableList(1, m_nSimulationId, -1), QVector<ISelectable*>{box});

    // The box was left selected by the first call; it is cleared so that only the two zones are
    // selected for the next one.
    box->setIsSelected(false);
    select(one);
    select(two);
    m_pSimulation->createEnvelope(1);
    EXPECT_EQ(one->getEnvelopeCount(), 2);
    EXPECT_EQ(two->getEnvelopeCount(), 1);
    EXPECT_EQ(SelectableManager()->getSelectedSelectableList(1, m_nSimulationId, -1).size(), 2);
}

TEST_F(CDravoCreateTest, BoundaryConditionOnTheDefaultFaceOfEveryLinkedZoneOnce)
{
    CZone* first = addGridZone(IVector3D(3, 3, 3));
    CZone* second = addGridZone(IVector3D(3, 3, 3));
    CZone* third = addGridZone(IVector3D(3, 3, 3));
    for (CZone* zone : {first, second, third}) {
        zone->setIsLinked(true);
        zone->createSelectable(-1);
    }
    // The default face is read when the condition is created, so it must be set first. The value 1
    // leads to Face_Imax, which the loop below checks.
    Preferences()->setParameter("Data.DefaultFace", qint64(1), qint64(4));
    select(first);
    select(second);
    // Only two of the three linked zones are selected. The third gets its condition through the
    // link, and the two selected ones, reached both directly and through each other, must still
    // get just one each.
    m_pSimulation->createBC(1, DravoBCFarfield);
    // Preferences are shared beyond this test, so the value is put back before the assertions,
    // where a failing ASSERT would leave the function early.
    Preferences()->setParameter("Data.DefaultFace", qint64(4), qint64(4));
    for (CZone* zone : {first, second, third}) {
        ASSERT_EQ(zone->getBCIdList(), QVector<qint64>{1});
        EXPECT_EQ(zone->getBCFace(1), Face_Imax);
        EXPECT_EQ(zone->getBCType(1), DravoBCFarfield);
    }
}

TEST_F(CDravoCreateTest, SurfacesOnSelectedZonesThenOnSelectedFacesNotChosenYet)
{
    CZone* first = addGridZone(IVector3D(3, 4, 5));
    CZone* second = addGridZone(IVector3D(3, 4, 5));
    first->createSelectable(-1);
    second->createSelectable(-1);
    const auto face = [this](const CZone* zone, qint64 which) -> CSurfaceSelectable* {
        // Faces and created surfaces share the class CSurfaceSelectable, so the cast alone is not
        // enough: the mask tells them apart, and then the face number picks one. The result is
        // null when the zone has no such face in view 1.
        for (ISelectable* s : SelectableManager()->getItemSelectableList(1, m_nSimulationId, zone->getId(), -1))
            if (auto* f = dynamic_cast<CSurfaceSelectable*>(s); f && s->getMask() == DravoMask::Faces &&
                                                                 f->getFace() == which)
                return f;
        return nullptr;
    };
    // The first zone stands for its Kmin face, so its selected Kmin face adds nothing; its Imin
    // face and the second zone's Kmax face each add one.
    select(first);
    for (CSurfaceSelectable* f : {face(first, Face_Kmin), face(first, Face_Imin), face(second, Face_Kmax)}) {
        ASSERT_TRUE(f);
        f->setIsSelected(true);
    }
    m_pSimulation->createSurface(1);
    // Each surface as its zone, the direction held constant and the value it is held at.
    QVector<QPair<qint64, QPair<int, qint64>>> made;
    // The list order matters in the comparison. With dimensions (3,4,5), Kmin is held at K = 1,
    // Imin at I = 1 and Kmax at K = 5, so four selected objects lead to three surfaces.
    for (ISelectable* s : SelectableManager()->getAllSimulationSelectableList(1, m_nSimulationId))
        if (auto* surface = dynamic_cast<CSurfaceSelectable*>(s); surface && s->getMask() == DravoMask::Surfaces) {
            const Direction_e direction = surface->getConstantDirection();
            made.append(qMakePair(s->getItemId(), qMakePair(int(direction), surface->getConstantValue(direction))));
        }
    const QVector<QPair<qint64, QPair<int, qint64>>> expected = {
        {first->getId(), {int(Direction_K), 1}},
        {first->getId(), {int(Direction_I), 1}},
        {second->getId(), {int(Direction_K), 5}},
    };
    EXPECT_EQ(made, expected);
}

TEST_F(CDravoCreateTest, ZoneFromABlockCarriesItsIndexAndDimensions)
{
    const QString path = m_Dir.filePath("blocks.x");
    ASSERT_TRUE(writeZoneGridFile(path, {IVector3D(2, 2, 2), IVector3D(2, 2, 2), IVector3D(2, 2, 2),
                                         IVector3D(65, 33, 17)}));
    EXPECT_EQ(getGridBlockCount(path), 4);
    // A file that does not exist counts as zero blocks, not as an error value.
    EXPECT_EQ(getGridBlockCount(m_Dir.filePath("none.x")), 0);
    // Block indices start at 0, so 3 means the fourth block, the only one with these dimensions.
    const qint64 id = m_pSimulation->createZone(path, 3, IVector3D(65, 33, 17));
    auto* zone = dynamic_cast<CZone*>(m_pSimulation->getItem(id, -1));
    ASSERT_TRUE(zone);
    EXPECT_EQ(zone->getGridFileIndex(), 3);
    EXPECT_EQ(zone->getParameterString("Grid.AbsoluteFileName", QString()), path);
    EXPECT_EQ(zone->getDescription(), "(65 x 33 x 17)");
    EXPECT_EQ(zone->getGridDimension(), IVector3D(65, 33, 17));
    EXPECT_EQ(zone->getNodeCount(), 65 * 33 * 17);
}

TEST_F(CDravoCreateTest, ImportTakesEveryBlockOfSeveralFilesOrNoneWhenOneIsNotAGrid)
{
    const QString a = m_Dir.filePath("a.x");
    const QString b = m_Dir.filePath("b.x");
    const QString bad = m_Dir.filePath("bad.x");
    ASSERT_TRUE(writeZoneGridFile(a, {IVector3D(2, 2, 2), IVector3D(3, 2, 2)}));
    ASSERT_TRUE(writeZoneGridFile(b, {IVector3D(4, 2, 2)}));
    QFile text(bad);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a grid\n");
    // Closing flushes the text to disk before the import opens the file.
    text.close();

    // The valid file comes first, so an import that added zones while still checking later files
    // would leave two behind.
    TestPrompt().answer(QStringList{a, bad});
    EXPECT_FALSE(m_pSimulation->importPlot3D());
    EXPECT_EQ(m_pSimulation->getItemCount(), 0);

    TestPrompt().answer(QStringList{a, b});
    EXPECT_TRUE(m_pSimulation->importPlot3D());
    EXPECT_EQ(TestPrompt().lastCall().title, "Select grid file(s)");
    QStringList descriptions;
    for (CItem* zone : m_pSimulation->getItemList(ItemTypeZone))
        descriptions << zone->getDescription();
    // Zones follow the order of the files and, within a file, the order of the blocks.
    EXPECT_EQ(descriptions, (QStringList{"(2 x 2 x 2)", "(3 x 2 x 2)", "(4 x 2 x 2)"}));

    // One file: the blocks the dialog leaves chosen.
    TestPrompt().answer(QStringList{a});
    TestPrompt().answerDialog([](QDialog* dialog) {
        // The button is looked up by its object name, so renaming it in the dialog makes findChild
        // return null here. Nothing is changed before the click, so the dialog's initial choice is
        // what gets imported.
        dialog->findChild<QPushButton*>("m_pOKB")->click();
        return dialog->result();
    });
    EXPECT_TRUE(m_pSimulation->importPlot3D());
    // Both blocks of the file are chosen by default, which adds two zones to the three already
    // there.
    EXPECT_EQ(m_pSimulation->getItemCount(), 5);
    TestPrompt().answer(QStringList{a});
    EXPECT_FALSE(m_pSimulation->importPlot3D());
}

TEST_F(CDravoCreateTest, ExportWritesThePlacedGridsAndAddsTheSuffix)
{
    CZone* zone = addGridZone(IVector3D(2, 2, 2));
    CTransform scale;
    scale.appendScale(2.0, DVector3D(0, 0, 0));
    // The scaling is about the origin and doubles the coordinates, so the written values show
    // whether the export uses the placed grid or the grid as it was read.
    zone->transformItem(scale, false);
    const QString stem = m_Dir.filePath("out");
    EXPECT_TRUE(m_pSimulation->exportPlot3D(1, stem, true));
    QFile file(stem + ".x");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(CGridIO::getGridDimensionList(stem + ".x"), QVector<IVector3D>{IVector3D(2, 2, 2)});
    // The X array follows the block count and dimension records; its last point lies at x = 2 after the scaling.
    EXPECT_EQ(doubleAt(bytes, 36 + 7 * 8), 2.0);
    EXPECT_EQ(doubleAt(bytes, 36 + 23 * 8), 2.0);

    // A path with a suffix is kept; a zone whose grid cannot be fetched fails before writing.
    EXPECT_TRUE(m_pSimulation->exportPlot3D(1, m_Dir.filePath("out.grid"), false));
    EXPECT_TRUE(QFile::exists(m_Dir.filePath("out.grid")));
    // This zone is added without a grid file, and its name must appear in the error text below.
    add(ItemTypeZone, 50, "gridless", IVector3D(2, 2, 2));
    EXPECT_FALSE(m_pSimulation->exportPlot3D(1, m_Dir.filePath("none.x"), false));
    // The first zone could be exported, yet no file appears, so the grids have to be fetched
    // before the output is opened.
    EXPECT_FALSE(QFile::exists(m_Dir.filePath("none.x")));
    EXPECT_EQ(TestPrompt().lastCall().title, "Export Error");
    EXPECT_EQ(TestPrompt().lastCall().text, "The grid of zone gridless cannot be read. Nothing was written.");
}
