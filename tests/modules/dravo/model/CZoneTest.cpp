/*
 * Drives CZone objects through a simulation fixture and checks both what the getters return and
 * what is really stored. A zone keeps its data in nested packs under paths such as "1D", "BC.1",
 * "BCComp.1" and "Envelope.1", and a value equal to its read default is mostly absent from them.
 * The tests therefore pair a getter with a raw read by path, or compare the bytes of the whole
 * pack before and after. Conditions and envelopes are addressed by ids that the create and
 * duplicate calls return. The selectable tests at the end also work on the global selectable
 * manager and factory, so each removes its child selectables, flushes the deferred deletes and
 * resets the factory before it ends.
 */
#include "modules/dravo/CDravoSimulationFixture.h"

#include "core/CByteReader.h"
#include "framework/CItemTestSelectable.h"
#include "modules/dravo/model/CBody.h"
#include "modules/dravo/model/CForcing.h"
#include "modules/dravo/selection/CDravoBCSelectable.h"

#include <QCoreApplication>
#include <QMap>

#include <limits>

namespace
{
class CZoneModel : public CDravoSimulationFixture
{
protected:
    // The default dimension matters to the expected values: limits that reach 10, 20 or 30 equal
    // the zone's own size and are not stored. A test with a second zone passes another id.
    CZone* zone(qint64 id = 1, const IVector3D& dimension = IVector3D(10, 20, 30))
    {
        return add<CZone>(ItemTypeZone, id, "Z", dimension);
    }
    // Names and values of the integers stored in a nested pack.
    static QStringList ints(const CDataPack& item, const QString& path)
    {
        QStringList result;
        const CDataPack pack = item.getDataPack(path);
        // The result keeps the order of the name list, so an expected list pins the storage order
        // as well as the values. -12345 would show up for a name that is listed but cannot be read
        // as an integer.
        for (const QString& name : pack.getIntParameterNameList(QString()))
            result << QString("%1=%2").arg(name).arg(pack.getParameterInt(name, -12345));
        return result;
    }
};
} // namespace

TEST_F(CZoneModel, NewZoneDefaults)
{
    CZone* z = zone();
    EXPECT_EQ(z->getItemType(), 0);
    EXPECT_EQ(z->getMask(), 128);
    // The fallback -5 would come back if the grid type were not stored, so this 1 is a stored
    // value, unlike the defaults that the getters supply.
    EXPECT_EQ(z->getParameterInt("#GridType", -5), 1);
    EXPECT_EQ(z->getLayers(), 2);
    EXPECT_EQ(z->getSuitabilityValue(2), 1.0);
    EXPECT_EQ(z->getSuitabilityValue(0), 0.0);
    EXPECT_EQ(z->getSpatialOrder(), 3);
    EXPECT_EQ(z->getMinimizationPriority(), 6);
    EXPECT_EQ(z->getTolerance(), 999999.0);
    EXPECT_TRUE(z->getGISWallDistanceShield());
    EXPECT_TRUE(z->getMultigridCoarse(2, 3));
    EXPECT_EQ(z->getGridFileIndex(), -1);
    EXPECT_TRUE(z->getIsRightHand());
    // Item 4 was never mentioned to the zone: 999999 is what these getters give where no value is
    // set, and a later test relies on it to see that an entry is gone.
    EXPECT_EQ(z->getInterpolationPriority(4), 999999);
    EXPECT_EQ(z->getSurfaceCutOfItem(4), 999999);
    EXPECT_EQ(z->getBCCount(), 0);
    EXPECT_EQ(z->getEnvelopeCount(), 0);
    EXPECT_EQ(z->getCropCount(), 0);

    // Defaults are not stored; the option pack appears only with a value that differs.
    z->setLayers(2);
    // Both writes repeat the defaults read above, 2 layers and 1.0 at index 2, so they must not
    // create the pack.
    z->setSuitabilityValue(2, 1.0);
    EXPECT_TRUE(z->getDataPack("1D").isEmpty());
    z->setSuitabilityValue(2, 0.5);
    z->setChimeraTolerance("1e-6");
    // The index is part of the stored name. The fallbacks -1 and "" differ from the values
    // written, so a key that was not stored would be noticed.
    EXPECT_EQ(z->getParameterDouble("1D.SuitabilityValue2", -1), 0.5);
    EXPECT_EQ(z->getParameterString("1D.ChimeraTolerance", ""), "1e-6");
}

TEST_F(CZoneModel, RefusedValuesLeaveTheStoredOnes)
{
    CZone* z = zone();
    // Real values are stored first, so that a refused write that cleared or reset its target would
    // change the bytes too.
    z->setCFLFactor(2.0);
    const int id = int(z->createBC(Face_Imin, DravoBCWall, false));
    z->setBCParameter(id, "Pressure", 5.0);
    z->setChimeraTolerance("0.5");
    // The qualified call takes the bytes of the pack alone; the zone's own saveToByteArray also
    // writes the grid path. Comparing all the bytes also catches an entry added by accident.
    const QByteArray before = z->CDataPack::saveToByteArray();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    z->setCFLFactor(nan);
    z->setTolerance(infinity);
    z->setHybridSigma0(-infinity);
    // Index 1 has no stored value, nor has component 3 below: a refused number must not leave a
    // new entry behind either.
    z->setSuitabilityValue(1, nan);
    z->setBCParameter(id, "Pressure", infinity);
    z->setBCComponentData(id, 3, nan);
    // A line break or a control character in the text must not reach the pack, which still holds
    // the 0.5 set before.
    z->setChimeraTolerance("0.5\n-zone newp3d evil");
    z->setChimeraTolerance(QString("0.5") + QChar(7));
    EXPECT_EQ(z->CDataPack::saveToByteArray(), before);
}

TEST_F(CZoneModel, CreatingABoundaryCondition)
{
    CZone* z = zone();
    EXPECT_EQ(z->createBC(Face_Imin, DravoBCWall, false), 1);
    // Three integers and no limits are stored: a new condition covers its whole face through the
    // read defaults.
    EXPECT_EQ(ints(*z, "BC.1"), (QStringList{"FaceIndex=0", "BCType=0", "BCSubType=2"}));
    EXPECT_TRUE(z->getDataPack("BC.1").getDoubleParameterNameList(QString()).isEmpty());
    EXPECT_EQ(z->getBCIJKMin(1), IVector3D(1, 1, 1));
    EXPECT_EQ(z->getBCIJKMax(1), IVector3D(10, 20, 30));
    EXPECT_TRUE(z->getBCIsForce(1));
    EXPECT_EQ(z->getBCPriority(1), 0);

    // Sub-type by type and face: none (read default, not stored), the first, or the wall's default.
    struct SCase
    {
        Face_e face;
        DravoBCType_e type;
        // -1 is what getBCSubType gives when no sub-type is stored; the pack then holds two
        // integers instead of three.
        qint64 subType;
    };
    const SCase cases[] = {{Face_Jmax, DravoBCSymmetry, -1},
                           {Face_Kmin, DravoBCFarfield, 0},
                           {Face_Jmin, DravoBCEmesh, 0},
                           {Face_Imax, DravoBCNone, -1},
                           {Face_Kmax, DravoBCWall, 2}};
    // The conditions are added to the same zone after condition 1, so each check goes by the
    // returned id.
    for (const SCase& c : cases) {
        const qint64 id = z->createBC(c.face, c.type, false);
        EXPECT_EQ(z->getBCFace(id), c.face) << c.type;
        EXPECT_EQ(z->getBCType(id), c.type) << c.type;
        EXPECT_EQ(z->getBCSubType(id), c.subType) << c.type;
        EXPECT_EQ(ints(*z, QString("BC.%1").arg(id)).size(), c.subType == -1 ? 2 : 3) << c.type;
    }
}

TEST_F(CZoneModel, ConditionIdsFollowTheLastOfTheList)
{
    CZone* z = zone();
    // setBCFace creates the condition if the id is absent. The other condition setters tried with
    // an absent id further down change nothing.
    for (qint64 id : {1, 2, 5})
        z->setBCFace(id, Face_Imin);
    // The next id is the last one plus one, 5 + 1 = 6; the gap at 3 and 4 is not filled.
    EXPECT_EQ(z->createBC(Face_Imax, DravoBCWall, false), 6);
    EXPECT_EQ(z->deleteBC(6), 6);
    EXPECT_EQ(z->deleteBC(5), 5);
    // With 6 and 5 gone the last id is 2, so 3 comes next. Ids of deleted conditions can thus be
    // handed out again, and whatever is stored under an id outside its condition can outlive it.
    EXPECT_EQ(z->createBC(Face_Imax, DravoBCWall, false), 3);
    EXPECT_EQ(z->getBCIdList(), (QVector<qint64>{1, 2, 3}));

    // A list out of creation order never hands out an id that is taken.
    CZone* reordered = zone(2);
    for (qint64 id : {1, 3, 2})
        reordered->setBCFace(id, Face_Jmin);
    // The last of the list is 2, and 2 + 1 = 3 is taken; 4 is the first that is free after it.
    EXPECT_EQ(reordered->createBC(Face_Kmin, DravoBCWall, false), 4);
    // Had id 3 been handed out again, its face would now read Kmin.
    EXPECT_EQ(reordered->getBCFace(3), Face_Jmin);
    // Nor one the list cannot hold: ids are read in 32 bits.
    reordered->setBCFace(std::numeric_limits<qint32>::max(), Face_Imin);
    // The last id is now 2147483647, and one more does not fit in 32 bits. Ids 1 to 4 are taken,
    // so the new condition gets 5.
    EXPECT_EQ(reordered->createBC(Face_Kmin, DravoBCWall, false), 5);
}

TEST_F(CZoneModel, ANewConditionTakesNoFractionsOfADeletedOne)
{
    CZone* z = zone();
    z->createBC(Face_Imin, DravoBCWall, false);
    const qint64 last = z->createBC(Face_Imax, DravoBCFarfield, false);
    // Fractions are kept under "BCComp" and not in the condition's own pack, which is why deleting
    // the condition does not remove them.
    z->setBCComponentData(last, 4, 0.75);
    z->deleteBC(last);
    // Deleting leaves the fractions; an id given again starts without them.
    EXPECT_EQ(z->getBCComponentData(last, 4), 0.75);
    // The last id is 1 after the deletion, so the same id 2 is given again and the stale 0.75
    // would show through if creating did not clear it.
    EXPECT_EQ(z->createBC(Face_Jmin, DravoBCFarfield, false), last);
    EXPECT_EQ(z->getBCComponentData(last, 4), 999999.0);

    z->setBCComponentData(last, 4, 0.5);
    z->deleteBC(last);
    // Duplicating is the second way to get an id again. Condition 1 has no fraction for component
    // 4, so 0.5 here could only be left over from the deleted condition.
    EXPECT_EQ(z->duplicateBC(1), last);
    EXPECT_EQ(z->getBCComponentData(last, 4), 999999.0);
}

TEST_F(CZoneModel, StoredTypeNineReadsAsNone)
{
    CZone* z = zone();
    const qint64 id = z->createBC(Face_Imin, DravoBCWall, false);
    // Writes the integer straight into the pack, past setBCType, as data read from elsewhere could
    // hold it.
    z->setParameter(QString("BC.%1.BCType").arg(id), qint64(9), qint64(999999));
    EXPECT_EQ(z->getBCType(id), DravoBCNone);
    // The odd stored value must not get in the way of a later, regular change of type.
    z->setBCType(id, DravoBCAxis);
    EXPECT_EQ(z->getBCType(id), DravoBCAxis);
}

TEST_F(CZoneModel, AbsentIdsChangeNothing)
{
    CZone* z = zone();
    // One condition and one envelope exist, so a call that fell back to the first or last entry
    // would alter the bytes.
    const qint64 bc = z->createBC(Face_Imin, DravoBCWall, false);
    const qint64 envelope = z->createEnvelope(IVector3D(1, 1, 1), IVector3D(2, 2, 2), false);
    const QByteArray before = z->CDataPack::saveToByteArray();
    const qint64 absent = 42;
    // The setters without a result can be judged by the bytes alone. setBCFace is not among them,
    // since it creates the condition it is given.
    z->setBCType(absent, DravoBCAxis);
    z->setBCLimits(absent, IVector3D(2, 2, 2), IVector3D(3, 3, 3));
    z->setBCIJKMin(absent, IVector3D(2, 2, 2));
    z->setBCIJKMax(absent, IVector3D(3, 3, 3));
    z->setEnvelopeIJKMin(absent, IVector3D(2, 2, 2));
    z->setEnvelopeIJKMax(absent, IVector3D(3, 3, 3));
    // The calls that return an id report an absent one with -1.
    EXPECT_EQ(z->duplicateBC(absent), -1);
    EXPECT_EQ(z->deleteBC(absent), -1);
    EXPECT_EQ(z->loadBCFSComponent(absent), -1);
    EXPECT_EQ(z->setEnvelopeLimits(absent, IVector3D(2, 2, 2), IVector3D(3, 3, 3)), -1);
    EXPECT_EQ(z->duplicateEnvelope(absent), -1);
    EXPECT_EQ(z->deleteEnvelope(absent), -1);
    EXPECT_EQ(z->CDataPack::saveToByteArray(), before);
    EXPECT_EQ(z->getBCIdList(), QVector<qint64>{bc});
    EXPECT_EQ(z->getEnvelopeIdList(), QVector<qint64>{envelope});
}

TEST_F(CZoneModel, ConditionLimitsAndCopies)
{
    CZone* z = zone();
    const qint64 id = z->createBC(Face_Jmin, DravoBCFarfield, false);
    // The zone is 10 x 20 x 30. Of the six limits, JStart = 1, IEnd = 10 and KEnd = 30 equal the
    // defaults and are left out, while IStart = 2, KStart = 3 and JEnd = 1 differ and are stored.
    z->setBCLimits(id, IVector3D(2, 1, 3), IVector3D(10, 1, 30));
    EXPECT_EQ(ints(*z, QString("BC.%1").arg(id)),
              (QStringList{"FaceIndex=2", "BCType=1", "BCSubType=0", "IStart=2", "KStart=3", "JEnd=1"}));
    z->setBCIJKMax(id, IVector3D(10, 20, 30));
    // Setting an end back to the zone's dimension removes the stored entry instead of writing 20;
    // the fallback -1 shows that the key is gone.
    EXPECT_EQ(z->getParameterInt(QString("BC.%1.JEnd").arg(id), -1), -1);
    z->setBCParameter(id, "Pressure", 101325.0);
    z->setBCParameter(id, "Vx", 3.0);
    // 999999 removes the parameter. The next write adds Pressure anew at the end, so it is listed
    // after Vx although it was first set before it.
    z->setBCParameter(id, "Pressure", 999999.0);
    z->setBCParameter(id, "Pressure", 2.0);
    EXPECT_EQ(z->getBCStoredParameterNameList(id), (QStringList{"Vx", "Pressure"}));

    const qint64 copy = z->duplicateBC(id);
    EXPECT_EQ(copy, id + 1);
    // Comparing the packs as a whole covers face, type, limits and parameters of the copy at once.
    EXPECT_EQ(z->getDataPack(QString("BC.%1").arg(copy)), z->getDataPack(QString("BC.%1").arg(id)));
}

TEST_F(CZoneModel, FreeStreamFractionsOfTheActiveComponents)
{
    CZone* z = zone();
    const qint64 id = z->createBC(Face_Imin, DravoBCFarfield, false);
    CSolver& solver = m_pSimulation->getSolver();
    // Whatever components are active at the start are switched off, so that the list holds exactly
    // the two added below.
    for (qint64 component : solver.getYuvoActiveIdList())
        solver.setComponentActive(component, false);
    solver.setComponentActive(5, true);
    solver.setComponentActive(2, true);
    solver.setYuvoComponentFraction(5, 40.0);
    solver.setYuvoComponentFraction(2, 60.0);
    EXPECT_EQ(z->loadBCFSComponent(id), id);
    // The components come in the order they were activated, 5 before 2, not sorted by id.
    EXPECT_EQ(z->getSubParameterIdList(QString("BCComp.%1").arg(id)), (QVector<qint64>{5, 2}));
    // The fractions are taken over as the solver holds them, with no scaling: 40.0 stays 40.0.
    EXPECT_EQ(z->getBCComponentData(id, 5), 40.0);
    EXPECT_EQ(z->getBCComponentData(id, 2), 60.0);
}

TEST_F(CZoneModel, Envelopes)
{
    CZone* z = zone();
    // Only J from 2 and K from 3 to 4 differ from the whole zone, so just these three limits are
    // stored. Usage is written even at its read default of 0.
    const qint64 id = z->createEnvelope(IVector3D(1, 2, 3), IVector3D(10, 20, 4), false);
    EXPECT_EQ(id, 1);
    EXPECT_EQ(ints(*z, "Envelope.1"), (QStringList{"Usage=0", "JStart=2", "KStart=3", "KEnd=4"}));
    // Both corners must match exactly: a K end of 5 instead of 4 finds nothing and gives -1.
    EXPECT_EQ(z->getEnvelopeIndex(IVector3D(1, 2, 3), IVector3D(10, 20, 4)), 1);
    EXPECT_EQ(z->getEnvelopeIndex(IVector3D(1, 2, 3), IVector3D(10, 20, 5)), -1);
    // 999999 takes the stored usage away; the getter then falls back to 0 while the raw read finds
    // no key.
    z->setEnvelopeUsage(id, 999999);
    EXPECT_EQ(z->getEnvelopeUsage(id), 0);
    EXPECT_EQ(z->getParameterInt("Envelope.1.Usage", -1), -1);
    z->setEnvelopeUsage(id, 2);

    z->addEnvelopeSubject(id, 7);
    z->addEnvelopeSubject(id, 3);
    z->addEnvelopeSubject(id, 9);
    // Taking out the middle subject must close the gap and keep the order of the others.
    z->removeEnvelopeSubject(id, 3);
    EXPECT_EQ(z->getEnvelopeSubjectIdList(id), (QVector<qint64>{7, 9}));

    const qint64 copy = z->duplicateEnvelope(id);
    EXPECT_EQ(copy, 2);
    EXPECT_EQ(z->getEnvelopeSubjectIdList(copy), (QVector<qint64>{7, 9}));
    EXPECT_EQ(z->getEnvelopeUsage(copy), 2);
    EXPECT_EQ(z->getEnvelopeIJKMin(copy), IVector3D(1, 2, 3));
    // The copy has its own data and keeps its id when the envelope it came from is deleted.
    EXPECT_EQ(z->deleteEnvelope(id), id);
    EXPECT_EQ(z->getEnvelopeIdList(), QVector<qint64>{copy});
    // Limits that cover the whole zone remove the stored JStart, KStart and KEnd, and Usage is the
    // one integer left.
    EXPECT_EQ(z->setEnvelopeLimits(copy, IVector3D(1, 1, 1), IVector3D(10, 20, 30)), copy);
    EXPECT_EQ(ints(*z, "Envelope.2"), (QStringList{"Usage=2"}));
}

TEST_F(CZoneModel, ConvertMirrorsConditionsEnvelopesOverlapsAndOutputRanges)
{
    CZone* z = zone(1, IVector3D(10, 5, 5));
    add<CZone>(ItemTypeZone, 2, "Other", IVector3D(10, 5, 5));
    const qint64 onImin = z->createBC(Face_Imin, DravoBCWall, false);
    z->setBCLimits(onImin, IVector3D(1, 2, 1), IVector3D(1, 4, 5));
    const qint64 onJmin = z->createBC(Face_Jmin, DravoBCWall, false);
    z->setBCLimits(onJmin, IVector3D(2, 1, 1), IVector3D(4, 1, 5));
    const qint64 whole = z->createEnvelope(IVector3D(1, 1, 1), IVector3D(10, 5, 5), false);
    const qint64 part = z->createEnvelope(IVector3D(1, 1, 2), IVector3D(3, 2, 2), false);
    auto* forcing = add<CForcing>(ItemTypeForcing, 3, "F");
    forcing->setZoneId(0, 1, Face_Kmin, IVector3D(2, 1, 1), IVector3D(3, 2, 1));
    // The second row of the forcing names zone 2 with the same range, to show that a conversion of
    // zone 1 touches its own rows alone.
    forcing->setZoneId(1, 2, Face_Kmin, IVector3D(2, 1, 1), IVector3D(3, 2, 1));
    CSolver& solver = m_pSimulation->getSolver();
    const int row = solver.addOutputFile(true);
    solver.setOutputFileDataScopeId(row, 0, 1);
    solver.setOutputFileDataIJKMin(row, 0, IVector3D(1, 1, 1));
    solver.setOutputFileDataIJKMax(row, 0, IVector3D(2, 2, 5));

    z->setConvert(IVector3D(1, 0, 0), false);
    // The conversion works on the values as they stand, so a second call with the same direction
    // turns them back. It also reaches past the zone into the forcing and the solver's output
    // ranges.
    z->applyConvertOnValues();
    EXPECT_EQ(z->getBCFace(onImin), Face_Imax);
    EXPECT_EQ(z->getBCIJKMin(onImin), IVector3D(1, 2, 1));
    EXPECT_EQ(z->getBCIJKMax(onImin), IVector3D(1, 4, 5));
    EXPECT_EQ(z->getBCFace(onJmin), Face_Jmin);
    EXPECT_EQ(z->getBCIJKMin(onJmin), IVector3D(7, 1, 1));
    EXPECT_EQ(z->getBCIJKMax(onJmin), IVector3D(9, 1, 5));
    EXPECT_EQ(z->getEnvelopeIJKMin(whole), IVector3D(1, 1, 1));
    EXPECT_EQ(z->getEnvelopeIJKMax(whole), IVector3D(10, 5, 5));
    EXPECT_EQ(z->getEnvelopeIJKMin(part), IVector3D(8, 1, 2));
    EXPECT_EQ(forcing->getIJKMin(0), IVector3D(8, 1, 1));
    // Row 0 went from 2..3 to 8..9, while row 1 belongs to the other zone and is as it was.
    EXPECT_EQ(forcing->getIJKMin(1), IVector3D(2, 1, 1));
    EXPECT_EQ(solver.getOutputFileDataIJKMin(row, 0), IVector3D(9, 1, 1));

    // Two directions: I first, then J on the result.
    z->setConvert(IVector3D(1, 1, 0), false);
    z->applyConvertOnValues();
    EXPECT_EQ(z->getBCFace(onImin), Face_Imin);
    EXPECT_EQ(z->getBCIJKMin(onImin), IVector3D(1, 2, 1));
    EXPECT_EQ(z->getBCIJKMax(onImin), IVector3D(1, 4, 5));
    EXPECT_EQ(z->getBCFace(onJmin), Face_Jmax);
    EXPECT_EQ(z->getBCIJKMin(onJmin), IVector3D(2, 1, 1));
    EXPECT_EQ(z->getEnvelopeIJKMin(part), IVector3D(1, 4, 2));
    EXPECT_EQ(z->getEnvelopeIJKMax(part), IVector3D(3, 5, 2));
    EXPECT_EQ(forcing->getIJKMin(0), IVector3D(2, 4, 1));
    EXPECT_EQ(forcing->getIJKMax(0), IVector3D(3, 5, 1));
    EXPECT_EQ(solver.getOutputFileDataIJKMin(row, 0), IVector3D(1, 4, 1));
    EXPECT_EQ(solver.getOutputFileDataIJKMax(row, 0), IVector3D(2, 5, 5));
}

TEST_F(CZoneModel, ConvertSkipsAConditionOnNoFace)
{
    CZone* z = zone(1, IVector3D(10, 5, 5));
    // 7 is none of the six faces, yet setBCFace stores it and creates the condition.
    z->setBCFace(1, 7);
    z->setBCLimits(1, IVector3D(1, 1, 1), IVector3D(3, 5, 5));
    z->setConvert(IVector3D(1, 1, 1), false);
    z->applyConvertOnValues();
    EXPECT_EQ(z->getBCFace(1), 7);
    // With a valid face along I, the range 1 to 3 would have become 8 to 10. Without a face
    // nothing is turned, not even the limits.
    EXPECT_EQ(z->getBCIJKMax(1), IVector3D(3, 5, 5));
}

TEST_F(CZoneModel, DeletedAndShiftedItemIds)
{
    CZone* z = zone(1);
    add<CBody>(ItemTypeBody, 7, "B");
    z->addExclusiveBody(7);
    // Item 8 does not exist in the simulation, nor does item 3 below: a zone may name ids without
    // an item behind them, and they are shifted like the others.
    z->addExclusiveBody(8);
    z->setInterpolationPriority(7, 1);
    z->setSurfaceCutOfItem(7, 2);
    const qint64 envelope = z->createEnvelope(IVector3D(1, 1, 1), IVector3D(2, 2, 2), false);
    z->addEnvelopeSubject(envelope, 7);
    z->addEnvelopeSubject(envelope, 8);

    // The zone must drop the id wherever it is used: as an exclusive body, as the key of a
    // priority or a surface cut, and as an envelope subject.
    z->itemIdDeleted(7);
    EXPECT_FALSE(z->getIsExclusiveBody(7));
    EXPECT_TRUE(z->getIsExclusiveBody(8));
    EXPECT_EQ(z->getInterpolationPriority(7), 999999);
    EXPECT_EQ(z->getSurfaceCutOfItem(7), 999999);
    EXPECT_EQ(z->getEnvelopeSubjectIdList(envelope), QVector<qint64>{8});

    z->setInterpolationPriority(3, 4);
    // The offset applies to the zone's own id (1 to 101), to ids used as keys (3 to 103, its
    // priority 4 unchanged) and to ids in lists (8 to 108).
    z->applyIdOffset(100);
    EXPECT_EQ(z->getId(), 101);
    EXPECT_TRUE(z->getIsExclusiveBody(108));
    EXPECT_FALSE(z->getIsExclusiveBody(8));
    EXPECT_EQ(z->getInterpolationPriority(103), 4);
    EXPECT_EQ(z->getEnvelopeSubjectIdList(envelope), QVector<qint64>{108});
    // Condition and envelope ids are the zone's own and stay.
    EXPECT_EQ(z->getEnvelopeIdList(), QVector<qint64>{envelope});
}

TEST_F(CZoneModel, SeveralDeletedIdsAtOnceAreForgottenAsEachAlone)
{
    // Two zones alike that name items 7, 8 and 9; one forgets 9 and 7 one after the other, the
    // other both at once.
    const auto alike = [this](qint64 id) {
        CZone* z = zone(id);
        for (qint64 other : {7, 8, 9}) {
            z->addExclusiveBody(other);
            // The priority of item 8 is 9, a value that equals the id of an item deleted below.
            z->setInterpolationPriority(other, other + 1);
            z->setSurfaceCutOfItem(other, 2);
        }
        const qint64 envelope = z->createEnvelope(IVector3D(1, 1, 1), IVector3D(2, 2, 2), false);
        // The subjects are added in falling order, so the deleted ids stand on both sides of the
        // one that stays.
        for (qint64 other : {9, 8, 7})
            z->addEnvelopeSubject(envelope, other);
        z->addDependedItemId(9);
        z->addDependedItemId(8);
        return z;
    };
    CZone* each = alike(1);
    CZone* once = alike(2);
    each->itemIdDeleted(9);
    each->itemIdDeleted(7);
    once->itemIdsDeleted({9, 7}, {9, 7});
    for (CZone* z : {each, once}) {
        EXPECT_FALSE(z->getIsExclusiveBody(7));
        EXPECT_TRUE(z->getIsExclusiveBody(8));
        EXPECT_EQ(z->getInterpolationPriority(9), 999999);
        // The 9 here is a priority and not an item id, so forgetting item 9 must leave it alone.
        EXPECT_EQ(z->getInterpolationPriority(8), 9);
        EXPECT_EQ(z->getSurfaceCutOfItem(7), 999999);
        EXPECT_EQ(z->getEnvelopeSubjectIdList(z->getEnvelopeIdList().first()), QVector<qint64>{8});
        EXPECT_EQ(z->getDependedItemIdList(), QVector<qint64>{8});
    }
    // Apart from their own ids, the two zones hold the same.
    once->setId(1);
    // The bytes also show differences that the getters above do not ask for, such as another order
    // of entries or an empty pack left behind.
    EXPECT_EQ(once->saveToByteArray(), each->saveToByteArray());
}

TEST_F(CZoneModel, LinkedDataAndClamping)
{
    CZone* big = zone(1, IVector3D(40, 30, 20));
    big->setName("Big", 0);
    big->setLayers(4);
    const qint64 bc = big->createBC(Face_Kmax, DravoBCWall, false);
    big->setBCLimits(bc, IVector3D(1, 5, 20), IVector3D(35, 30, 20));
    big->createEnvelope(IVector3D(1, 1, 1), IVector3D(40, 30, 20), false);
    big->addExclusiveBody(9);

    CZone* small = zone(2, IVector3D(10, 10, 10));
    small->setTolerance(0.25);
    const qint64 envelope = small->createEnvelope(IVector3D(2, 2, 2), IVector3D(12, 3, 3), false);
    EXPECT_NE(small->getItemData(), big->getItemData());
    EXPECT_TRUE(small->copyItemData(big));
    EXPECT_EQ(small->getName(0), "Big");
    EXPECT_EQ(small->getLayers(), 4);
    // The option pack is replaced and not merged: the tolerance of 0.25 is gone because the source
    // stores none.
    EXPECT_EQ(small->getTolerance(), 999999.0);
    EXPECT_FALSE(small->getIsExclusiveBody(9));
    EXPECT_EQ(small->getBCIJKMin(bc), IVector3D(1, 5, 10));
    EXPECT_EQ(small->getBCIJKMax(bc), IVector3D(10, 10, 10));
    // The whole-face end is the read default again: nothing stored.
    EXPECT_EQ(small->getParameterInt(QString("BC.%1.IEnd").arg(bc), -1), -1);
    // Envelopes are not linked data, but they are clamped too.
    EXPECT_EQ(small->getEnvelopeIdList(), QVector<qint64>{envelope});
    EXPECT_EQ(small->getEnvelopeIJKMax(envelope), IVector3D(10, 3, 3));

    // Linked data: the option and condition packs and the name, nothing else.
    CZone* other = zone(3, IVector3D(40, 30, 20));
    // The dimensions are equal, so nothing is clamped and the item data of both zones can match
    // exactly.
    EXPECT_TRUE(other->copyItemData(big));
    EXPECT_EQ(other->getItemData(), big->getItemData());
    other->createEnvelope(IVector3D(1, 1, 1), IVector3D(2, 2, 2), false);
    other->addExclusiveBody(4);
    EXPECT_EQ(other->getItemData(), big->getItemData());
    // The priority is stored in the condition, so changing it does make the item data differ.
    other->setBCPriority(bc, 3);
    EXPECT_NE(other->getItemData(), big->getItemData());

    // A source without options leaves no option pack behind.
    CZone* plain = zone(4);
    // The layers of the big zone lived in the option pack; an empty leftover pack would be a
    // difference in the item data.
    EXPECT_TRUE(big->copyItemData(plain));
    EXPECT_TRUE(big->getSubParameterNameList("").indexOf("1D") < 0);
    EXPECT_FALSE(big->copyItemData(nullptr));
}

TEST_F(CZoneModel, ModelBytesCarryTheGridPath)
{
    CZone* z = zone(1);
    z->setGridAbsoluteFileName("/data/runs/grids/wing.xyz");
    z->setGridRelativeFileName("stale.xyz");
    z->createBC(Face_Imin, DravoBCWall, false);
    // The bytes hold the item's pack first and the path after it, so the pack must be read to get
    // at the path.
    const auto pathIn = [](const QByteArray& bytes) {
        CByteReader reader(bytes);
        QByteArray item;
        QString path;
        EXPECT_TRUE(reader.read(item) && reader.read(path));
        return path;
    };
    // No simulation file name has been set here, so there is nothing to be relative to and the
    // absolute name is written.
    EXPECT_EQ(pathIn(z->saveToByteArray()), "/data/runs/grids/wing.xyz");
    m_pSimulation->setFileName("/data/runs/case/wing.tavlo");
    // From /data/runs/case the grid is one folder up and down into grids. The stale relative name
    // is not used while an absolute name is set.
    EXPECT_EQ(pathIn(z->saveToByteArray()), "../grids/wing.xyz");
    // The path follows the simulation file and the grid file, each moved alone.
    m_pSimulation->setFileName("/data/runs/case/deeper/wing.tavlo");
    EXPECT_EQ(pathIn(z->saveToByteArray()), "../../grids/wing.xyz");
    z->setGridAbsoluteFileName("/data/runs/case/deeper/wing2.xyz");
    EXPECT_EQ(pathIn(z->saveToByteArray()), "wing2.xyz");
    m_pSimulation->setFileName("/data/runs/case/wing.tavlo");
    EXPECT_EQ(pathIn(z->saveToByteArray()), "deeper/wing2.xyz");
    z->setGridAbsoluteFileName("/data/runs/grids/wing.xyz");
    EXPECT_EQ(pathIn(z->saveToByteArray()), "../grids/wing.xyz");
    z->setGridAbsoluteFileName(QString());
    // Without an absolute name the stored relative one is written as it is. That it is still
    // "stale.xyz" shows that the saves above did not overwrite it.
    EXPECT_EQ(pathIn(z->saveToByteArray()), "stale.xyz");
    z->setGridAbsoluteFileName("/data/runs/grids/wing.xyz");

    CZone copy;
    // The loaded zone takes the path from the bytes as its relative name, in place of the stale
    // one its pack carries, and keeps the absolute name from the pack.
    ASSERT_TRUE(copy.loadFromByteArray(z->saveToByteArray(), 1.7));
    EXPECT_EQ(copy.getGridRelativeFileName(), "../grids/wing.xyz");
    EXPECT_EQ(copy.getGridAbsoluteFileName(), "/data/runs/grids/wing.xyz");
    EXPECT_EQ(copy.getBCIdList(), QVector<qint64>{1});

    // Damaged bytes: false, and the zone as it was.
    CZone* untouched = zone(3);
    untouched->setLayers(5);
    const QByteArray before = untouched->saveToByteArray();
    const QByteArray bytes = z->saveToByteArray();
    // The last size cuts just three bytes, so the failure comes late, when much of the data could
    // be read. Loading must not apply any part before it knows that all of it is there.
    for (int size : {0, 4, int(bytes.size()) - 3}) {
        EXPECT_FALSE(untouched->loadFromByteArray(bytes.left(size), 1.7)) << size;
        EXPECT_EQ(untouched->saveToByteArray(), before) << size;
    }
}

// Bytes a zone wrote, read back as an undo reads them, write the same bytes again; a relative
// name that the read path replaces is replaced.
TEST_F(CZoneModel, BytesReadBackWriteAsTheyWereWrittenAndReplaceAStaleRelativeName)
{
    const struct
    {
        const char* what;
        const char* simulationFile;
        const char* relative;
        // A stale name gives way on loading to the path written in the bytes: relative to the
        // simulation file if there is one, otherwise the absolute name.
        const char* relativeAfter;
    } cases[] = {
        {"unsaved, no relative name", "", "", ""},
        {"saved, no relative name", "/data/runs/case/wing.tavlo", "", ""},
        {"saved, the relative name written", "/data/runs/case/wing.tavlo", "../grids/wing.xyz", "../grids/wing.xyz"},
        {"saved, a stale relative name", "/data/runs/case/wing.tavlo", "old/wing.xyz", "../grids/wing.xyz"},
        {"unsaved, a stale relative name", "", "old/wing.xyz", "/data/runs/grids/wing.xyz"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CZone* z = zone(1);
        z->setGridAbsoluteFileName("/data/runs/grids/wing.xyz");
        if (*c.relative)
            z->setGridRelativeFileName(c.relative);
        // The simulation is shared by all the cases, so each pass sets the name anew and before
        // the zone writes its bytes.
        m_pSimulation->setFileName(c.simulationFile);
        const QByteArray written = z->saveToByteArray();
        ASSERT_TRUE(z->loadFromByteArray(written, -1));
        EXPECT_EQ(z->getGridRelativeFileName(), QString(c.relativeAfter));
        // Where the name is replaced the pack itself changes, so equal bytes can be expected only
        // for the other cases.
        if (QString(c.relative) == QString(c.relativeAfter))
            EXPECT_EQ(z->saveToByteArray(), written);
        // Each pass adds a zone with id 1, so the one of this pass has to go first.
        m_pSimulation->removeItem(1, -1);
    }
}

TEST_F(CZoneModel, SelectablesOfAViewAreKeptOnce)
{
    CItemTestSelectable::install();
    CZone* z = zone(1);
    CZone* other = zone(2);
    z->createBC(Face_Imin, DravoBCWall, false);
    // Patches that no condition of the zone owns any longer; another zone's stays.
    auto* stale = new CItemTestSelectable(16, m_nSimulationId, 1, 1, true);
    // Constructing one is enough for the manager to know it. The first argument is the mask that
    // the lists are filtered by: 16 for condition patches, 8 for boxes, 64 for faces and 128 for
    // the main selectable.
    auto* staleBox = new CItemTestSelectable(8, m_nSimulationId, 1, 1, true);
    auto* foreign = new CItemTestSelectable(16, m_nSimulationId, 1, 2, true);
    Q_UNUSED(stale);
    Q_UNUSED(staleBox);
    z->createSelectable(-1);
    // After the calls for -1 and for view 1, the view must still hold a single set and not two.
    z->createSelectable(1);
    // The main selectable, six faces and one patch per condition; the stale patch and box are gone.
    const QVector<ISelectable*> mine = SelectableManager()->getItemSelectableList(1, m_nSimulationId, 1, 128);
    ASSERT_EQ(mine.size(), 1);
    EXPECT_TRUE(mine.first()->getIsMainSelectable());
    EXPECT_EQ(z->getMainSelectable(1), mine.first());
    EXPECT_EQ(SelectableManager()->getItemSelectableList(1, m_nSimulationId, 1, 64).size(), 6);
    EXPECT_EQ(z->getBCSelectable(1, 1).size(), 1);
    EXPECT_EQ(SelectableManager()->getItemSelectableList(1, m_nSimulationId, 1, 16), z->getBCSelectable(1, 1));
    EXPECT_TRUE(SelectableManager()->getItemSelectableList(1, m_nSimulationId, 1, 8).isEmpty());
    // One main selectable, six faces and one patch make 8, so nothing of another kind is left
    // over.
    EXPECT_EQ(SelectableManager()->getItemSelectableList(1, m_nSimulationId, 1, -1).size(), 8);
    EXPECT_EQ(SelectableManager()->getItemSelectableList(1, m_nSimulationId, 2, 16), QVector<ISelectable*>{foreign});
    // Making the selectables of one zone does not make any for its neighbour.
    EXPECT_FALSE(other->getMainSelectable(1));
    // The double main selectable does not unlink its children: they go while it lives.
    for (ISelectable* child : SelectableManager()->getItemSelectableList(1, m_nSimulationId, 1, 16 | 64))
        SelectableManager()->removeSelectable(child, true);
    // No event loop runs here to carry out the deferred deletes, so they are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The factory is global; left installed, it would hand the test doubles to the tests that
    // follow.
    setItemSelectableFactory(nullptr);
}

TEST_F(CZoneModel, PatchesOfTwoViewsAreKeptOnceEachWhicheverViewIsMadeAgain)
{
    CItemTestSelectable::install();
    CZone* z = zone(1);
    z->createBC(Face_Imin, DravoBCWall, false);
    z->createBC(Face_Kmax, DravoBCPeriodic, false);
    z->setBCLimits(2, IVector3D(2, 3, 30), IVector3D(9, 20, 30));
    // The cast keeps the patches of the real class, whose condition id, limits and view are
    // examined below.
    const auto patchesOf = [&](qint64 view) {
        QVector<CDravoBCSelectable*> patches;
        for (ISelectable* selectable : SelectableManager()->getItemSelectableList(view, m_nSimulationId, 1, 16))
            if (auto* patch = dynamic_cast<CDravoBCSelectable*>(selectable))
                patches.append(patch);
        return patches;
    };
    // The order makes each view for the first time, again after the other one, and view 2 twice in
    // a row.
    for (qint64 view : {1, 2, 1, 2, 2, 1}) {
        // Empty on the first visit of a view; later the pointers must be the same objects, not
        // equal new ones.
        const QVector<CDravoBCSelectable*> before = patchesOf(view);
        z->createSelectable(view);
        const QVector<CDravoBCSelectable*> made = patchesOf(view);
        // Stops here on a wrong count, as the checks below index both patches.
        ASSERT_EQ(made.size(), 2) << "view " << view;
        // A view made again keeps its own patches.
        if (!before.isEmpty())
            EXPECT_EQ(made, before) << "view " << view;
        EXPECT_EQ(made.at(0)->getBCId(), 1);
        EXPECT_EQ(made.at(1)->getBCId(), 2);
        EXPECT_EQ(made.at(1)->getIJKMin(), IVector3D(2, 3, 30)) << "view " << view;
        EXPECT_EQ(made.at(1)->getIJKMax(), IVector3D(9, 20, 30)) << "view " << view;
        EXPECT_EQ(z->getBCSelectable(view, 2), QVector<ISelectable*>{made.at(1)});
    }
    // Each view has patches of its own for the same condition.
    EXPECT_NE(patchesOf(1).at(0), patchesOf(2).at(0));
    EXPECT_EQ(patchesOf(1).at(0)->getViewId(), 1);
    EXPECT_EQ(patchesOf(2).at(0)->getViewId(), 2);
    for (qint64 view : {1, 2})
        for (ISelectable* child : SelectableManager()->getItemSelectableList(view, m_nSimulationId, 1, 16 | 64))
            SelectableManager()->removeSelectable(child, true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    setItemSelectableFactory(nullptr);
}

TEST_F(CZoneModel, ConditionsDeletedTogetherTakeTheirPatchesAndLeaveTheOthersAsTheyWere)
{
    CItemTestSelectable::install();
    CZone* z = zone(1);
    // The view is made before the conditions, so that creating them with true gives them patches
    // there without another refresh.
    z->createSelectable(1);
    for (Face_e face : {Face_Imin, Face_Imax, Face_Jmin, Face_Jmax, Face_Kmin, Face_Kmax})
        z->createBC(face, DravoBCWall, true);
    z->setBCLimits(3, IVector3D(2, 1, 3), IVector3D(9, 20, 28));
    z->setBCPriority(3, 4);
    const auto patchesById = [&] {
        // Patches are gathered in a list per condition, so that a duplicate shows as a size of 2
        // instead of replacing the first.
        QMap<qint64, QVector<CDravoBCSelectable*>> patches;
        for (ISelectable* selectable : SelectableManager()->getItemSelectableList(1, m_nSimulationId, 1, 16))
            if (auto* patch = dynamic_cast<CDravoBCSelectable*>(selectable))
                patches[patch->getBCId()].append(patch);
        return patches;
    };
    CDravoBCSelectable* third = patchesById().value(3).value(0);
    ASSERT_TRUE(third);
    // Condition 3 has limits and a priority of its own; its bytes show whether deleting its
    // neighbours disturbs it.
    const QByteArray kept = z->getDataPack("BC.3").saveToByteArray();

    // Each id once, absent ones left out, in the order given.
    EXPECT_EQ(z->deleteBCList({5, 2, 2, 42}), (QVector<qint64>{5, 2}));
    // Delivers the deferred deletes now, so that what is read next no longer counts on patches
    // about to go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(z->getBCIdList(), (QVector<qint64>{1, 3, 4, 6}));
    EXPECT_EQ(z->getDataPack("BC.3").saveToByteArray(), kept);
    EXPECT_FALSE(z->hasBC(2));
    EXPECT_TRUE(z->hasBC(3));
    QMap<qint64, QVector<CDravoBCSelectable*>> patches = patchesById();
    EXPECT_EQ(patches.keys(), (QList<qint64>{1, 3, 4, 6}));
    for (const QVector<CDravoBCSelectable*>& own : patches)
        EXPECT_EQ(own.size(), 1);
    // The same object as before, not a patch made again with equal content.
    EXPECT_EQ(patches.value(3).value(0), third);
    // The last id is 6, so 7 follows; the freed 2 and 5 are not used again. Created with false,
    // the condition gets its patch at the refresh further down.
    EXPECT_EQ(z->createBC(Face_Kmin, DravoBCWall, false), 7);
    EXPECT_TRUE(z->deleteBCList({2, 5}).isEmpty());

    // A kept patch takes the edits of its condition; one removed from the registry is not
    // written again by an edit, and the next refresh makes it anew, once.
    z->setBCType(3, DravoBCSymmetry);
    z->setBCIJKMax(3, IVector3D(8, 20, 20));
    EXPECT_EQ(third->getBCType(), DravoBCSymmetry);
    EXPECT_EQ(third->getIJKMax().i, 8);
    EXPECT_EQ(third->getIJKMax().k, 20);
    // The map still holds the pointer to this patch after the delete, so its entry for 4 must not
    // be used until the map is filled again.
    SelectableManager()->removeSelectable(patches.value(4).value(0), true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    z->setBCType(4, DravoBCFarfield);
    EXPECT_FALSE(patchesById().contains(4));
    z->createSelectable(1);
    patches = patchesById();
    EXPECT_EQ(patches.keys(), (QList<qint64>{1, 3, 4, 6, 7}));
    EXPECT_EQ(patches.value(4).size(), 1);
    // The type was changed while there was no patch, so the new one must have read it from the
    // stored condition.
    EXPECT_EQ(patches.value(4).value(0)->getBCType(), DravoBCFarfield);
    EXPECT_EQ(patches.value(3).value(0), third);
    EXPECT_EQ(third->getParentSelectable(), z->getMainSelectable(1));

    // The children go first, while the main selectable still lives, as in the tests above.
    for (ISelectable* child : SelectableManager()->getItemSelectableList(1, m_nSimulationId, 1, 16 | 64))
        SelectableManager()->removeSelectable(child, true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    setItemSelectableFactory(nullptr);
}
