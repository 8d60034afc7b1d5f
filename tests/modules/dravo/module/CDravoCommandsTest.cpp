// The module's selection-editing, post-processing and PLOT3D commands, each
// triggered through its action on the active simulation of view 1.

#include "modules/dravo/CDravoGridShellFixture.h"

#include "data/io/CGridIO.h"
#include "framework/CPreferences.h"
#include "framework/IItemSelectable.h"
#include "modules/dravo/model/CForcing.h"
#include "modules/dravo/selection/CStreamlineSelectable.h"
#include "modules/dravo/module/DravoMasks.h"
#include "selection/CCoordinateSurfaceSelectable.h"
#include "selection/CExtremePointSelectable.h"
#include "selection/CISOSurfaceSelectable.h"
#include "selection/CPlaneIntersector.h"
#include "selection/SelectionServices.h"

#include <QCoreApplication>
#include <QFile>

#include <functional>

namespace
{
// Runs module actions against small grid zones and judges them by their traces: the undo count,
// the bytes the simulation saves, the current selection and the files written. A test first adds
// zones and sets the selection, then triggers an action by its name or its place in the import or
// export list, and finally compares. Where an action asks for a file, the scripted answer has to
// be given before the trigger. The class adds nothing to its fixture, which supplies the
// simulation, the zones and the helpers for selecting and for finding actions.
class CDravoCommandsTest : public CDravoGridShellFixture
{
};
} // namespace

TEST_F(CDravoCommandsTest, SelectionCommandsAreOneStepOnTheSelectedZones)
{
    // One command with the selection it gets and the result it must leave.
    struct SCase
    {
        const char* action;
        // With 2 both new zones are selected; with another value only the first is.
        int selectedZones;
        // Checks what the command made of the selected zones.
        std::function<void(CZone*, CZone*)> check;
        // Expected growth of the undo count; 0 stands for a command that must leave no step
        // behind.
        int steps;
    };
    // Builds the check for a boundary command: the zone must hold a single condition, with id 1,
    // on Face_Imin. That face goes with the "Data.DefaultFace" value of 0 set before the loop. The
    // id list is asserted first because the two lookups after it ask for id 1.
    const auto bcOfType = [](qint64 type) {
        return [type](CZone* zone, CZone*) {
            ASSERT_EQ(zone->getBCIdList(), QVector<qint64>{1});
            EXPECT_EQ(zone->getBCType(1), type);
            EXPECT_EQ(zone->getBCFace(1), Face_Imin);
        };
    };
    // The ids of 1 expected in these checks hold because the loop gives each case new zones, so no
    // boundary condition or envelope from an earlier case is on them.
    const SCase cases[] = {
        {"Surface", 1,
         [this](CZone* zone, CZone*) {
             const QVector<ISelectable*> surfaces =
                 SelectableManager()->getItemSelectableList(1, m_nSimulationId, zone->getId(), DravoMask::Surfaces);
             ASSERT_EQ(surfaces.size(), 1);
             EXPECT_EQ(selected(), surfaces);
         },
         1},
        {"Envelope", 1,
         [](CZone* zone, CZone*) {
             ASSERT_EQ(zone->getEnvelopeIdList(), QVector<qint64>{1});
             // The zone is 4 x 3 x 2, so an envelope ending at (4, 3, 2) reaches the zone's full
             // size in all three directions.
             EXPECT_EQ(zone->getEnvelopeIJKMax(1), IVector3D(4, 3, 2));
         },
         1},
        {"Force Overlap", 2,
         [this](CZone* first, CZone* second) {
             // This list covers the whole simulation, not just the two zones, so a forcing left by
             // another case would break the size check.
             const QVector<CItem*> overlaps = m_pSimulation->getItemList(ItemTypeForcing);
             ASSERT_EQ(overlaps.size(), 1);
             auto* forcing = static_cast<CForcing*>(overlaps.first());
             EXPECT_EQ(forcing->getZoneId(0), first->getId());
             EXPECT_EQ(forcing->getZoneId(1), second->getId());
             // Clears the forcing away for later cases. The loop compares the undo count before it
             // calls the check, so this removal cannot disturb the comparison.
             m_pSimulation->removeItem(forcing->getId(), -1);
         },
         1},
        {"Wall", 1, bcOfType(DravoBCWall), 1},
        {"Intake", 1, bcOfType(DravoBCIntake), 1},
        {"Periodic", 1, bcOfType(DravoBCPeriodic), 1},
        {"Omesh", 1, bcOfType(DravoBCOmesh), 1},
        // "None" is the last boundary type; "Pressure Inlet" has none and does nothing.
        {"None", 1, bcOfType(DravoBCNone), 1},
        {"Pressure Inlet", 1, [](CZone* zone, CZone*) { EXPECT_TRUE(zone->getBCIdList().isEmpty()); }, 0},
    };
    Preferences()->setParameter("Data.DefaultFace", qint64(0), qint64(4));
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.action);
        CZone* first = addGridZone(IVector3D(4, 3, 2));
        CZone* second = addGridZone(IVector3D(4, 3, 2));
        selectOnly(c.selectedZones == 2 ? QVector<CItem*>{first, second} : QVector<CItem*>{first});
        // Taken after the zones are added and selected, so that only the command itself counts
        // towards the steps.
        const qint64 undo = m_pSimulation->getUndoCount();
        action(c.action)->trigger();
        EXPECT_EQ(m_pSimulation->getUndoCount(), undo + c.steps);
        c.check(first, second);
    }
    // The preferences are reached through a global accessor, so the value is put back to 4 for
    // whoever reads it next. A failed ASSERT inside a check leaves only that lambda, so the loop
    // still gets here.
    Preferences()->setParameter("Data.DefaultFace", qint64(4), qint64(4));
}

TEST_F(CDravoCommandsTest, MadeItemsGoOnUndoWithWhatTheyChangedAndComeBackOnRedo)
{
    CZone* first = addGridZone(IVector3D(4, 3, 2));
    CZone* second = addGridZone(IVector3D(4, 3, 2));
    // Never selected, so it serves as the witness that undo and redo leave other zones alone.
    CZone* beside = addGridZone(IVector3D(4, 3, 2));
    const qint64 firstId = first->getId();
    // Both rounds end with a redo, so the overlap and then the vertex stay on the undo history for
    // the checks after the loop.
    for (const char* name : {"Force Overlap", "Vertex"}) {
        SCOPED_TRACE(name);
        selectOnly({first, second});
        const QByteArray before = m_pSimulation->saveToByteArray();
        const qint64 undo = m_pSimulation->getUndoCount();
        action(name)->trigger();
        ASSERT_EQ(m_pSimulation->getUndoCount(), undo + 1);
        const QByteArray after = m_pSimulation->saveToByteArray();
        // Without a real change, the undo and redo comparisons below would pass while proving
        // nothing.
        ASSERT_NE(after, before);
        m_pSimulation->undoAction();
        EXPECT_EQ(m_pSimulation->saveToByteArray(), before);
        m_pSimulation->redoAction();
        EXPECT_EQ(m_pSimulation->saveToByteArray(), after);
        // A zone the command did not reach is the same item.
        EXPECT_EQ(m_pSimulation->getItem(beside->getId(), -1), beside);
    }
    // The overlap's zones depend on it, and not once it is undone.
    const QVector<CItem*> overlaps = m_pSimulation->getItemList(ItemTypeForcing);
    ASSERT_EQ(overlaps.size(), 1);
    EXPECT_EQ(m_pSimulation->getItem(firstId, -1)->getDependedItemIdList(), QVector<qint64>{overlaps.first()->getId()});
    // The first undo takes back "Vertex", the second "Force Overlap", the reverse of the order in
    // which the loop ran them.
    m_pSimulation->undoAction();
    m_pSimulation->undoAction();
    EXPECT_TRUE(m_pSimulation->getItemList(ItemTypeForcing).isEmpty());
    EXPECT_TRUE(m_pSimulation->getItemList(ItemTypeVertex).isEmpty());
    EXPECT_TRUE(m_pSimulation->getItem(firstId, -1)->getDependedItemIdList().isEmpty());
}

TEST_F(CDravoCommandsTest, Plot3DImportIsOneStepAndExportWritesTheChosenFile)
{
    const QString a = path("a.x");
    ASSERT_TRUE(writeZoneGridFile(a, {IVector3D(2, 2, 2)}));
    ASSERT_TRUE(writeZoneGridFile(path("b.x"), {IVector3D(3, 2, 2)}));
    TestPrompt().answer(QStringList{a, path("b.x")});
    m_Module.getImportActionList().first()->trigger();
    // Two files chosen in one dialog make two zones but a single step.
    EXPECT_EQ(m_pSimulation->getUndoCount(), 1);
    QStringList descriptions;
    for (CItem* zone : m_pSimulation->getItemList(ItemTypeZone))
        descriptions << zone->getDescription();
    EXPECT_EQ(descriptions, (QStringList{"(2 x 2 x 2)", "(3 x 2 x 2)"}));

    // A second import beside the zones is undone and redone alone.
    CItem* first = m_pSimulation->getItemList(ItemTypeZone).first();
    const QByteArray before = m_pSimulation->saveToByteArray();
    TestPrompt().answer(QStringList{a, path("b.x")});
    m_Module.getImportActionList().first()->trigger();
    ASSERT_EQ(m_pSimulation->getUndoCount(), 2);
    // Two zones from the first import and two from the second.
    ASSERT_EQ(m_pSimulation->getItemList(ItemTypeZone).size(), 4);
    const QByteArray after = m_pSimulation->saveToByteArray();
    m_pSimulation->undoAction();
    EXPECT_EQ(m_pSimulation->saveToByteArray(), before);
    // Compares pointers: undoing the second import must leave the very item of the first in place,
    // not an equal copy.
    EXPECT_EQ(m_pSimulation->getItemList(ItemTypeZone).first(), first);
    m_pSimulation->redoAction();
    EXPECT_EQ(m_pSimulation->saveToByteArray(), after);
    // Back to the two zones of the first import, so the last one is the 3 x 2 x 2 zone from "b.x"
    // that the export below expects.
    m_pSimulation->undoAction();

    // Only the selected zone is written, to the file the user names (the suffix added).
    m_pSimulation->getItemList(ItemTypeZone).last()->createSelectable(-1);
    selectOnly({m_pSimulation->getItemList(ItemTypeZone).last()});
    TestPrompt().answer(path("out"));
    m_Module.getExportActionList().first()->trigger();
    EXPECT_EQ(TestPrompt().lastCall().title, "Select grid file");
    EXPECT_EQ(CGridIO::getGridDimensionList(path("out.x")), QVector<IVector3D>{IVector3D(3, 2, 2)});
    // Only the first import still counts; the export adds no step.
    EXPECT_EQ(m_pSimulation->getUndoCount(), 1);
}

TEST_F(CDravoCommandsTest, SimulationExportWritesOneGridFileOfAllZonesAndTheSimulationBesideIt)
{
    CZone* first = addGridZone(IVector3D(2, 2, 2));
    addGridZone(IVector3D(3, 2, 2));
    // Only one zone is selected, yet both must reach the file: this export does not follow the
    // selection.
    selectOnly({first});
    TestPrompt().answer(path("case"));
    m_Module.getExportActionList().last()->trigger();
    EXPECT_EQ(TestPrompt().calls().first().title, "Export Dravo Simulation");
    EXPECT_EQ(CGridIO::getGridDimensionList(path("case.x")),
              (QVector<IVector3D>{IVector3D(2, 2, 2), IVector3D(3, 2, 2)}));
    EXPECT_TRUE(QFile::exists(path("case.tavlo")));
    // The open zone still refers to its own grid file; exporting must not redirect it to "case.x".
    EXPECT_EQ(first->getGridAbsoluteFileName(), path("zone1.x"));
    EXPECT_EQ(m_pSimulation->getUndoCount(), 0);

    // A zone whose grid cannot be read stops the export before the simulation file.
    m_pSimulation->createItem(ItemTypeZone, 0, false, -1, 50, 0);
    TestPrompt().answer(path("broken"));
    m_Module.getExportActionList().last()->trigger();
    EXPECT_EQ(TestPrompt().lastCall().title, "Export Error");
    // The grid file must be missing too, so a failed export leaves no half-finished pair.
    EXPECT_FALSE(QFile::exists(path("broken.x")));
    EXPECT_FALSE(QFile::exists(path("broken.tavlo")));
}

TEST_F(CDravoCommandsTest, PostProcessingObjectsTakeTheSelectionOrEveryBody)
{
    CZone* zone = addGridZone(IVector3D(3, 3, 3));
    CItem* body = addBody({zone});
    ISelectable* bodyShape = body->getMainSelectable(1);
    ASSERT_TRUE(bodyShape);
    // Gives the last object of a kind in view 1, taken to be the newest, or null when there is
    // none. A null passes through the dynamic_cast as null, so the ASSERT_TRUE after it catches a
    // command that made nothing.
    const auto created = [this](qint64 mask) -> ISelectable* {
        const QVector<ISelectable*> list = SelectableManager()->getSelectableList(1, m_nSimulationId, mask, false);
        return list.isEmpty() ? nullptr : list.last();
    };

    // Nothing selected: the bodies are the subjects; the new object is opened and selected alone.
    SelectableManager()->selectOnly(1, m_nSimulationId, QVector<ISelectable*>());
    action("Coordinate Surface")->trigger();
    auto* cut = dynamic_cast<CCoordinateSurfaceSelectable*>(created(DravoMask::CoordinateSurfaces));
    ASSERT_TRUE(cut);
    // Subjects are recorded by selectable id, so the comparison uses the body's shape and not the
    // body's item id.
    EXPECT_EQ(cut->getPlaneIntersector()->getSubjectIdList(), QVector<qint64>{bodyShape->getSelectableId()});
    EXPECT_EQ(selected(), QVector<ISelectable*>{cut});

    // The new cut is now selected alone and would count as the selection for the next command, so
    // it is cleared to test the fallback to the bodies again.
    SelectableManager()->selectOnly(1, m_nSimulationId, QVector<ISelectable*>());
    action("ISO Surface")->trigger();
    auto* iso = dynamic_cast<CISOSurfaceSelectable*>(created(DravoMask::ISOSurfaces));
    ASSERT_TRUE(iso);
    // The body stands for its zones.
    EXPECT_EQ(iso->getItemIdList(), QVector<qint64>{zone->getId()});
    EXPECT_EQ(selected(), QVector<ISelectable*>{iso});

    SelectableManager()->selectOnly(1, m_nSimulationId, QVector<ISelectable*>());
    action("Extreme Point")->trigger();
    auto* extreme = dynamic_cast<CExtremePointSelectable*>(created(DravoMask::ExtremePoints));
    ASSERT_TRUE(extreme);
    EXPECT_EQ(extreme->getSubjectIdList(), QVector<qint64>{bodyShape->getSelectableId()});
    EXPECT_EQ(selected(), QVector<ISelectable*>{extreme});

    // A streamline is one undo step, opened and selected alone.
    const qint64 undo = m_pSimulation->getUndoCount();
    action("Streamlines")->trigger();
    auto* streamline = dynamic_cast<CStreamlineSelectable*>(created(DravoMask::Streamlines));
    ASSERT_TRUE(streamline);
    EXPECT_EQ(selected(), QVector<ISelectable*>{streamline});
    EXPECT_EQ(m_pSimulation->getUndoCount(), undo + 1);

    // A selected zone leads the subjects; an iso-surface can be cut but is no extreme-point subject.
    selectOnly({zone});
    // Added after selectOnly, which would otherwise drop it from the selection.
    iso->setIsSelected(true);
    action("Coordinate Surface")->trigger();
    cut = dynamic_cast<CCoordinateSurfaceSelectable*>(created(DravoMask::CoordinateSurfaces));
    const QVector<qint64> cutSubjects = cut->getPlaneIntersector()->getSubjectIdList();
    ASSERT_FALSE(cutSubjects.isEmpty());
    EXPECT_EQ(cutSubjects.first(), zone->getMainSelectable(1)->getSelectableId());
    // The second cut took over the selection when it was made, so zone and iso-surface are
    // selected again.
    selectOnly({zone});
    iso->setIsSelected(true);
    action("Extreme Point")->trigger();
    extreme = dynamic_cast<CExtremePointSelectable*>(created(DravoMask::ExtremePoints));
    ASSERT_FALSE(extreme->getSubjectIdList().isEmpty());
    EXPECT_EQ(extreme->getSubjectIdList().first(), zone->getMainSelectable(1)->getSelectableId());
    // The iso-surface was selected with the zone, so its absence shows that the command filtered
    // it out.
    EXPECT_FALSE(extreme->getSubjectIdList().contains(iso->getSelectableId()));
}
