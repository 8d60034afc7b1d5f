// The zone's section of the input file: pieces and headers, zone commands,
// boundary-condition and envelope lines.

#include "modules/dravo/CDravoSimulationFixture.h"

#include "common/CScriptedPrompt.h"
#include "modules/dravo/model/CBody.h"
#include "modules/dravo/model/CVertex.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>

#include "common/QtPrinters.h"

namespace
{
// Runs single parts of a zone's section as well as the whole, so that each can be compared as
// exact text. header, data, bc and envelope each call one CZone writer, while section, which comes
// from the base fixture, gives the complete section. A crop of -1 stands for the whole zone and 0
// for its first piece.
class CZoneSection : public CDravoSimulationFixture
{
protected:
    void SetUp() override
    {
        // The base class must run first, because m_pSimulation is used right after it.
        CDravoSimulationFixture::SetUp();
        // Fixed starting numbers make the numbers in the header comments predictable. Writing a
        // header takes the next zone number, and a zone that writes its own body also takes a body
        // number, so the order of calls within a test shows in the expected text.
        m_pSimulation->setItemCounter(ItemTypeZone, 3001);
        m_pSimulation->setItemCounter(ItemTypeBody, 1001);
    }
    // A zone on block 0 of "/d/my grid.xyz".
    CZone* zone(qint64 id, const QString& name, const IVector3D& dimension)
    {
        auto* z = add<CZone>(ItemTypeZone, id, name, dimension);
        // The index counts from 0 and is written counting from 1, so this zone shows block 1. The
        // space in the path below is written as a question mark.
        z->setGridFileIndex(0);
        z->setGridAbsoluteFileName("/d/my grid.xyz");
        return z;
    }
    CSolver& solver() { return m_pSimulation->getSolver(); }

    template <class Write>
    static QString text(Write write)
    {
        // The stream writes into a local string that is returned after the flush, so each call
        // starts from empty text and keeps blank lines, unlike a list of split lines.
        QString result;
        QTextStream stream(&result);
        write(stream);
        stream.flush();
        return result;
    }
    static QString header(const CZone* z, qint64 crop)
    {
        return text([&](QTextStream& s) { z->exportInputFileHeader(s, crop); });
    }
    static QString data(const CZone* z, qint64 crop = -1, const QVector<qint64>& excluded = {})
    {
        return text([&](QTextStream& s) { z->exportInputFileData(s, excluded, crop); });
    }
    static QString bc(const CZone* z, qint64 id, qint64 crop = -1)
    {
        return text([&](QTextStream& s) { z->exportBCInputFile(id, s, crop); });
    }
    static QString envelope(const CZone* z, qint64 id, qint64 crop = -1, const QVector<qint64>& excluded = {})
    {
        return text([&](QTextStream& s) { z->exportEnvelopeInputFile(id, s, excluded, crop); });
    }
};
} // namespace

TEST_F(CZoneSection, AZoneWithDefaultsWritesItsHeaderOnly)
{
    CZone* wing = zone(1, "wing", IVector3D(10, 20, 30));
    bool ok = false;
    // The section takes one zone number and one body number. The point count is 10 * 20 * 30 =
    // 6000, and a zone with default settings adds no command lines after it.
    EXPECT_EQ(section(wing, {}, &ok), "# Zone: wing (3001)\n# AutoBody: wing (1001)\n-body new body_wing external\n"
                                      "-zone newp3d /d/my?grid.xyz 1 wing\n# ZonePointCount: 6000\n");
    EXPECT_TRUE(ok);
    EXPECT_EQ(m_pSimulation->getItemCounter(ItemTypeZone), 3002);
    EXPECT_EQ(m_pSimulation->getItemCounter(ItemTypeBody), 1002);

    // The block number counts from 1, an unset block writes 0.
    wing->setGridFileIndex(4);
    EXPECT_TRUE(header(wing, -1).contains("-zone newp3d /d/my?grid.xyz 5 wing\n"));
    wing->setGridFileIndex(-1);
    EXPECT_TRUE(header(wing, -1).contains("-zone newp3d /d/my?grid.xyz 0 wing\n"));

    // The multigrid line does not compare with the solver; the layer count is a count, not "as solver".
    solver().setParameter("Numerical.MultigridLevel", qint64(2), qint64(1));
    solver().setParameter("Chimera.Layers", qint64(3), qint64(0));
    EXPECT_EQ(data(wing), "-zone chimera layers 2\n-zone multigrid 2\n");
}

TEST_F(CZoneSection, ACroppedZoneIsWrittenPieceByPiece)
{
    CZone* wing = zone(1, "wing", IVector3D(100, 100, 100));
    wing->cropZone(600000);
    EXPECT_EQ(section(wing), "# Zone: wing\n# AutoBody: wing (1001)\n-body new body_wing external multiblock\n"
                             "# Zone: wing Crop: #1 (3001)\n-zone newp3d /d/my?grid.xyz 1 wing_Crop1\n"
                             "-zone crop 1 51 1 100 1 100\n# ZonePointCount: 510000\n"
                             "# Zone: wing Crop: #2 (3002)\n-zone newp3d /d/my?grid.xyz 1 wing_Crop2\n"
                             "-zone crop 51 100 1 100 1 100\n# ZonePointCount: 500000\n");

    // The zone's commands and children come with every piece.
    add<CVertex>(ItemTypeVertex, 2, "P");
    wing->addChild(2, false);
    wing->setCFLFactor(2.0);
    const QString text = section(wing);
    // The commands and the child vertex are set once on the zone, and must appear once in each of
    // the two pieces.
    EXPECT_EQ(text.count("-zone cfl.factor 2\n-vertex P 0 0 0\n\n"), 2);
}

TEST_F(CZoneSection, BoardsAndThinPieces)
{
    // One piece (a zone placed whole on a board) is written whole, with its board.
    CZone* whole = zone(1, "wing", IVector3D(10, 20, 1));
    // The three lists hold the starts, the ends and the board of each piece. With a single piece
    // there is no "_Crop1" in the name and no crop line, but the board line is still written.
    whole->setCropList({IVector3D(1, 1, 1)}, {IVector3D(10, 20, 1)}, {3});
    EXPECT_EQ(section(whole), "# Zone: wing (3001)\n# AutoBody: wing (1001)\n-body new body_wing external\n"
                              "-zone newp3d /d/my?grid.xyz 1 wing\n-zone board 3\n# ZonePointCount: 200\n");

    // A piece one point thick is written one cell deep; a piece without a board writes no board line.
    whole->setCropList({IVector3D(1, 1, 1), IVector3D(5, 1, 1)}, {IVector3D(5, 20, 1), IVector3D(10, 20, 1)}, {0, -1});
    // The number is 3002 because the section above took 3001. K 1..1 is written as 1..2, and the
    // count follows the written box: 5 * 20 * 2 = 200 here and 6 * 20 * 2 = 240 for the second
    // piece. Board 0 is a real board and gets its line.
    EXPECT_EQ(header(whole, 0), "# Zone: wing Crop: #1 (3002)\n-zone newp3d /d/my?grid.xyz 1 wing_Crop1\n"
                                "-zone board 0\n-zone crop 1 5 1 20 1 2\n# ZonePointCount: 200\n");
    EXPECT_EQ(header(whole, 1), "# Zone: wing Crop: #2 (3003)\n-zone newp3d /d/my?grid.xyz 1 wing_Crop2\n"
                                "-zone crop 5 10 1 20 1 2\n# ZonePointCount: 240\n");
    // A piece the zone does not have writes nothing.
    bool ok = true;
    // Indices 0 and 1 exist, so 2 is the first one past the end. The flag starts as true to prove
    // that the call returned false.
    EXPECT_EQ(text([&](QTextStream& s) { ok = whole->exportInputFileHeader(s, 2); }), QString());
    EXPECT_FALSE(ok);
}

TEST_F(CZoneSection, PlacementAndHandedness)
{
    struct SCase
    {
        const char* name;
        DMatrix4x4 matrix;
        QString text;
    };
    DMatrix4x4 moved;
    moved.Translate(DVector3D(1, 2, 3));
    // Values that need care when written: 1 + 1e-21 is exactly 1 in a double, -0.0 must not come
    // out as "-0", and offsets of 1e-21 and -1e-30 count as zero, so no offset line is written.
    DMatrix4x4 turned(0, -1, 0, 1e-21, 1, -0.0, 0, -1e-30, 0, 0, 1 + 1e-21, 0, 0, 0, 0, 1);
    // Numbers are written with up to twenty decimals, which shows the double nearest to 0.1 as
    // 0.10000000000000000555. Trailing zeros are cut, so 0.5 and 2 stay short. The last column of
    // the matrix is the offset.
    DMatrix4x4 scaled(0.1, 0, 0, 0.5, 0, 2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    const SCase cases[] = {
        {"translation", moved, "-zone matrix 1 0 0 0 1 0 0 0 1\n-zone offset 1 2 3\n"},
        {"rotation, tiny offset", turned, "-zone matrix 0 -1 0 1 0 0 0 0 1\n"},
        {"twenty digits", scaled, "-zone matrix 0.10000000000000000555 0 0 0 2 0 0 0 1\n-zone offset 0.5 0 0\n"},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(CZone::getTransformMatrixList(c.matrix), c.text) << c.name;

    CZone* wing = zone(1, "wing", IVector3D(2, 2, 2));
    wing->setGridTransform(moved);
    // A left-handed zone adds the line that converts I, after the matrix and offset lines.
    wing->setParameter("Grid.IsRHS", false, true);
    EXPECT_TRUE(header(wing, -1).endsWith("# ZonePointCount: 8\n-zone matrix 1 0 0 0 1 0 0 0 1\n"
                                          "-zone offset 1 2 3\n-zone cnv.i\n"));
}

TEST_F(CZoneSection, OnlyAParentBodyTakesTheBodyLine)
{
    CZone* wing = zone(1, "wing", IVector3D(100, 100, 100));
    auto* body = add<CBody>(ItemTypeBody, 2, "B");
    // With a body as parent the zone writes neither the AutoBody comment nor the -body line. It
    // also takes no body number, which is why the first body written further down still gets 1001.
    body->addChild(1, false);
    EXPECT_EQ(header(wing, -1), "# Zone: wing (3001)\n-zone newp3d /d/my?grid.xyz 1 wing\n# ZonePointCount: 1000000\n");
    wing->cropZone(600000);
    EXPECT_TRUE(section(wing).startsWith("# Zone: wing\n# Zone: wing Crop: #1 (3002)\n"));

    // A parent of another kind, or one that is gone, leaves the zone its own body.
    body->removeChild(1);
    // The parent is now a vertex, so the zone writes its own body again, as it does below for
    // parent id 99, which names no item.
    add<CVertex>(ItemTypeVertex, 3, "V")->addChild(1, false);
    EXPECT_TRUE(section(wing).startsWith("# Zone: wing\n# AutoBody: wing (1001)\n"));
    wing->setParentId(99, true);
    EXPECT_TRUE(section(wing).startsWith("# Zone: wing\n# AutoBody: wing (1002)\n"));
}

TEST_F(CZoneSection, TextsThatWouldBreakTheFileAreRefused)
{
    // No simulation: nothing.
    CZone loose;
    QString written;
    QTextStream stream(&written);
    EXPECT_FALSE(loose.exportInputFile(stream, {}));
    EXPECT_FALSE(loose.exportInputFileHeader(stream, -1));
    EXPECT_FALSE(loose.exportInputFileData(stream, {}, -1));
    stream.flush();
    EXPECT_EQ(written, QString());

    CZone* wing = zone(1, "wing", IVector3D(10, 20, 30));
    // Each value holds a character that ends a line: a line feed, a carriage return or the Unicode
    // line separator. Written as it is, the text after it would become a line of its own in the
    // input file, and so a further command.
    const struct
    {
        const char* key;
        QString value;
        const char* what;
    } cases[] = {
        {"Grid.AbsoluteFileName", "/d/grid.xyz\n-zone newp3d /etc/passwd 1 x", "the grid file name"},
        {"1D.FkValue", "0.4\r-zone detect no", "the fk value"},
        {"1D.ChimeraTolerance", QString("1e-5") + QChar(0x2028), "the chimera tolerance"},
    };
    for (const auto& c : cases) {
        // As an echo may store them.
        wing->setParameter(c.key, c.value, QString());
        // Starts as true so that the refusal has to change it.
        bool ok = true;
        EXPECT_EQ(section(wing, {}, &ok), QString()) << c.key;
        EXPECT_FALSE(ok) << c.key;
        // Header and data both refuse when called alone, whichever of them would have written the
        // text. A caller that uses just one of them therefore gets the same answer as the whole
        // section.
        EXPECT_EQ(header(wing, -1) + data(wing), QString()) << c.key;
        EXPECT_EQ(wing->findUnsafeText(),
                  QStringLiteral("Zone \"wing\": %1 holds a line break or another control character").arg(c.what));
        // Clears the text again, so that the next case has a single bad value and findUnsafeText
        // names the right one.
        wing->setParameter(c.key, QString(), QString());
    }
    EXPECT_EQ(wing->findUnsafeText(), QString());

    // The export is refused with the message and the previous file stays.
    QTemporaryDir dir;
    const QString path = dir.filePath("input");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // Known content in the target file shows whether a refused export touches it.
    old.write("old\n");
    old.close();
    // Stored directly under its key, because setFkValue would reject this text.
    wing->setParameter("1D.FkValue", QString("0.4\n-zone detect no"), QString());
    EXPECT_FALSE(m_pSimulation->exportInputFile(path, InputFileModeAll, {}, true, false));
    ASSERT_FALSE(TestPrompt().calls().isEmpty());
    EXPECT_EQ(TestPrompt().lastCall().title, "Input Error");
    EXPECT_EQ(TestPrompt().lastCall().text,
              "Zone \"wing\": the fk value holds a line break or another control character");
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old\n"));
    old.close();
    // An excluded zone is not written, and its texts refuse nothing.
    EXPECT_TRUE(m_pSimulation->exportInputFile(path, InputFileModeAll, {1}, true, false));
}

TEST_F(CZoneSection, TypedNumbersAreCheckedWhenEdited)
{
    CZone* wing = zone(1, "wing", IVector3D(10, 20, 30));
    // Spaces around the number are removed before it is stored.
    EXPECT_TRUE(wing->setFkValue(" 0.4 "));
    EXPECT_EQ(wing->getFkValue(), "0.4");
    EXPECT_TRUE(wing->setChimeraTolerance("1e-5"));
    // Rejected are a second line, a word, a decimal comma, "nan", a number beyond the range of a
    // double, and a control character after a valid number. The value stored before must survive
    // each attempt.
    for (const QString& bad : {QString("0.4\n-zone detect no"), QString("abc"), QString("1,5"), QString("nan"),
                               QString("1e999"), QString("0.4") + QChar(7)}) {
        EXPECT_FALSE(wing->setFkValue(bad)) << qPrintable(bad);
        EXPECT_FALSE(wing->setChimeraTolerance(bad)) << qPrintable(bad);
    }
    EXPECT_EQ(wing->getFkValue(), "0.4");
    EXPECT_EQ(wing->getChimeraTolerance(), "1e-5");
    // Empty text is accepted and clears the value, unlike text that is not a number.
    EXPECT_TRUE(wing->setChimeraTolerance(QString()));
    EXPECT_EQ(wing->getChimeraTolerance(), QString());
}

TEST_F(CZoneSection, ZoneCommandsInTheirOrder)
{
    CZone* wing = zone(1, "wing", IVector3D(10, 20, 30));
    add<CBody>(ItemTypeBody, 5, "B");
    zone(6, "A", IVector3D(2, 2, 2));
    zone(7, "C", IVector3D(2, 2, 2));
    zone(8, "D", IVector3D(2, 2, 2));
    add<CVertex>(ItemTypeVertex, 9, "P");
    wing->addChild(9, false);

    CSolver& s = solver();
    // The solver settings come first because many zone lines depend on them: the hybrid and PANS
    // lines need a turbulent case with matching models, level 3 keeps the zone's multigrid from
    // being cut, and AutoOverlap lets the suitability lines through. AllowFSInterp is on in both
    // the solver and the zone, and no line is expected for it.
    s.setParameter("Turb.HybridModel", qint64(HybridModelPANS), qint64(0));
    s.setParameter("Turb.TurbModel", qint64(TurbModelSST), qint64(0));
    s.setNumericalEquationSet(EquationSetTurbulent);
    s.setParameter("Numerical.MultigridLevel", qint64(3), qint64(1));
    s.setParameter("Chimera.AllowFSInterp", true, false);
    s.setParameter("Chimera.AutoOverlap", true, false);

    wing->setTolerance(1e-6);
    // This one choice writes two lines, "detect yes" and "bc impermeable".
    wing->setBCDetect(BCDetectImpermeable);
    wing->setLayers(3);
    wing->setSpatialOrder(SpatialOrderUpwind2);
    wing->setHybridBlendFunction(HybridBlendDucros);
    wing->setHybridCentralOrder(1);
    wing->setHybridSigma0(0.25);
    wing->setGISShield(GISShieldUpwindCentral);
    wing->setParameter("1D.SGSLength", qint64(SGSLengthVolume), qint64(SGSLengthDefault));
    wing->setParameter("1D.FkMethod", qint64(FkMethodConst), qint64(FkMethodDefault));
    EXPECT_TRUE(wing->setFkValue("0.4"));
    wing->setParameter("1D.MultigridDamp", qint64(1), qint64(2));
    // The first number in the key is the direction, counted from 0 for I, and the second is the
    // level. "2_2" therefore stops coarsening in K at level 2.
    wing->setParameter("1D.MultigridCoarse2_2", false, true);
    wing->setAllowInnerInterp(true);
    wing->setAllowFSInterp(true);
    wing->setDisableInterpolation(true);
    wing->setMinimizationPriority(MinimizationPriorityHighest);
    wing->setCFLFactor(2.0);
    const qint64 wall = wing->createBC(Face_Imin, DravoBCWall, false);
    // Conditions are written by ascending priority, so the symmetry made after this wall, which
    // keeps its lower starting priority, comes out before it.
    wing->setBCPriority(wall, 1);
    wing->createBC(Face_Kmax, DravoBCSymmetry, false);
    wing->addExclusiveBody(5);
    // C has 0 and is written first. A and D share 2 and come out as D, then A, the reverse of the
    // order in which they are set here.
    wing->setInterpolationPriority(6, 2);
    wing->setInterpolationPriority(7, 0);
    wing->setInterpolationPriority(8, 2);
    wing->setSurfaceCut(SurfaceCutNear);
    // A differs from the zone's own "near" and gets a line of its own. D has the same value as the
    // zone, so nothing is written for it.
    wing->setSurfaceCutOfItem(6, SurfaceCutNone);
    wing->setSurfaceCutOfItem(8, SurfaceCutNear);
    wing->setParameter("1D.ChimeraMode", qint64(ChimeraModeManual), qint64(ChimeraModeDefault));
    EXPECT_TRUE(wing->setChimeraTolerance("1e-5"));
    wing->setParameter("1D.ZonalTurbulence", qint64(ZonalTurbulenceNoSource), qint64(ZonalTurbulenceDefault));
    // The box covers the whole zone and usage 1 makes it a kill line. It comes after the commands
    // and before the child vertex, which closes the data.
    wing->setEnvelopeUsage(wing->createEnvelope(IVector3D(1, 1, 1), IVector3D(10, 20, 30), false), 1);

    bool ok = false;
    EXPECT_EQ(text([&](QTextStream& stream) { ok = wing->exportInputFileData(stream, {}, -1); }),
              "-zone detect.tolerance 1e-06\n"
              "-zone detect yes\n-zone bc impermeable\n"
              "-zone chimera layers 3\n"
              "-zone order uw2\n"
              "-zone hybrid.central.upwind ducros.4th 0.25\n"
              "-zone hybrid.shield 0 central.upwind\n"
              "-zone sst.pans sg.delta.volume fk.const 0.4\n"
              "-zone multigrid 3 damp\n\tlevel 2 do.no.coarse.in.k\n"
              "-zone chimera allow.inner.interpolation\n"
              "-zone chimera disable.interpolation\n"
              "-zone chimera auto.suitability.distance 0\n"
              "-zone chimera auto.suitability.volume 0\n"
              "-zone chimera auto.suitability.max.diag 0.1\n"
              "-zone chimera auto.suitability.min.diag 0\n"
              "-zone chimera auto.suitability.live 0\n"
              "-zone chimera auto.suitability.constant 0\n"
              "-zone cfl.factor 2\n"
              "-bc kmax symmetry\n"
              "-bc imin noslip\n"
              "-zone chimera do.not.cut.me.with B\n\n"
              "-zone chimera do.not.interpolate.from C\n"
              "-zone chimera do.not.interpolate.from D\n"
              "-zone chimera do.not.interpolate.from A\n\n"
              "-zone chimera surface.cut near\n"
              "-zone chimera surface.cut.no A\n\n"
              "-zone chimera manual\n"
              "-zone chimera.tolerance 1e-5\n"
              "-zone tu no.source\n"
              "-zone chimera kill i = 1,10 , j = 1,20 , k = 1,30\n"
              "-vertex P 0 0 0\n\n");
    EXPECT_TRUE(ok);

    // Excluded items are not named; the blank lines after the lists stay.
    const QString excluded = data(wing, -1, {5, 6, 7, 8});
    EXPECT_TRUE(excluded.contains("-zone cfl.factor 2\n-bc kmax symmetry\n-bc imin noslip\n\n\n"
                                  "-zone chimera surface.cut near\n\n-zone chimera manual\n"));
    // No cutting by bodies at all.
    wing->setCutByBodies(false);
    EXPECT_TRUE(data(wing).contains("-bc imin noslip\n-zone chimera do.not.cut.me.with all.bodies\n"
                                    "-zone chimera do.not.interpolate.from C\n"));
}

TEST_F(CZoneSection, ZoneOptionsAgainstTheSolver)
{
    CZone* wing = zone(1, "wing", IVector3D(10, 20, 30));
    CSolver& s = solver();
    struct SCase
    {
        const char* name;
        std::function<void()> setup;
        QString text;
    };
    // The cases build on each other: they share one zone and one solver, and nothing is reset
    // between them. Moving or removing a case changes what the later ones should write.
    const SCase cases[] = {
        {"higher order sub-type",
         [&] {
             // The zone chooses another order but no sub-type, so its line takes the solver's
             // sub-type, giving "weno5.prim".
             s.setParameter("Numerical.SpatialOrder", qint64(SpatialOrderMP5), qint64(2));
             s.setNumericalSpatialOrderSubType(SpatialOrderSubTypePrimitive);
             wing->setSpatialOrder(SpatialOrderWENO5);
         },
         "-zone order weno5.prim\n"},
        {"same order, other sub-type",
         [&] {
             // The order now equals the solver's. The different sub-type alone is enough for a
             // line.
             wing->setSpatialOrder(SpatialOrderMP5);
             wing->setSpatialOrderSubType(SpatialOrderSubTypeCharacteristic);
         },
         "-zone order mp5.char\n"},
        {"same order and sub-type", [&] { wing->setSpatialOrderSubType(SpatialOrderSubTypePrimitive); }, ""},
        {"a zone cannot raise the order",
         [&] {
             // The zone asks for a higher order than the solver has, and no line is written.
             s.setParameter("Numerical.SpatialOrder", qint64(SpatialOrderUpwind2), qint64(2));
             wing->setSpatialOrder(SpatialOrderMP5);
         },
         ""},
        {"multigrid cut to the solver's",
         [&] {
             wing->setSpatialOrder(SpatialOrderDefault);
             wing->setSpatialOrderSubType(SpatialOrderSubTypeDefault);
             wing->setParameter("1D.MultigridLevel", qint64(3), qint64(0));
             s.setParameter("Numerical.MultigridLevel", qint64(2), qint64(1));
             wing->setParameter("1D.MultigridCoarse0_1", false, true);
             wing->setParameter("1D.MultigridCoarse1_2", false, true);
         },
         "-zone multigrid 2\n\tlevel 1 do.no.coarse.in.i\n"},
        {"damping as the solver's",
         [&] { s.setParameter("Numerical.MultigridDamp", true, false); },
         "-zone multigrid 2 damp\n\tlevel 1 do.no.coarse.in.i\n"},
        {"a zone level of 1",
         [&] { wing->setParameter("1D.MultigridLevel", qint64(1), qint64(0)); }, ""},
        {"layers against the solver's",
         [&] { s.setParameter("Chimera.Layers", qint64(3), qint64(0)); }, "-zone chimera layers 2\n"},
        {"the solver's blend function with another sigma",
         [&] {
             // Back to 2, the zone's own count, which ends the layers line of the case before.
             s.setParameter("Chimera.Layers", qint64(2), qint64(0));
             s.setParameter("Numerical.HybridBlendFunction", qint64(HybridBlendDES), qint64(0));
             // A sigma without a blend function chosen in the zone writes nothing, even though the
             // solver has a blend function.
             wing->setHybridSigma0(0.5);
         },
         ""},
        {"the zone's own blend without central order",
         [&] { wing->setHybridBlendFunction(HybridBlendNone); }, "-zone hybrid.central.upwind none\n"},
        {"suitability of the custom priority",
         [&] {
             // Puts the blend function back to the solver's so that the hybrid line goes. With the
             // custom priority the zone's own six values are written, and index 0 is the distance.
             wing->setHybridBlendFunction(HybridBlendDefault);
             s.setParameter("Chimera.AutoOverlap", true, false);
             wing->setMinimizationPriority(MinimizationPriorityCustom);
             wing->setSuitabilityValue(0, 0.125);
         },
         "-zone chimera auto.suitability.distance 0.125\n-zone chimera auto.suitability.volume 0\n"
         "-zone chimera auto.suitability.max.diag 1\n-zone chimera auto.suitability.min.diag 0\n"
         "-zone chimera auto.suitability.live 0\n-zone chimera auto.suitability.constant 0\n"},
        {"the solver's priority", [&] { wing->setMinimizationPriority(MinimizationPriorityNormal); }, ""},
        {"no CFL factor when unsteady",
         [&] {
             // The factor is set but the case is unsteady, so no cfl.factor line appears.
             wing->setCFLFactor(3);
             s.setNumericalTimeMarching(TimeMarchingUnsteady);
         },
         ""},
        {"chimera mode and zonal turbulence out of their lists",
         [&] {
             // 7 and -1 lie outside the lists of keywords and must not be used as an index; they
             // write nothing. The detect line shows that the rest of the data is still written.
             wing->setParameter("1D.ChimeraMode", qint64(7), qint64(2));
             wing->setParameter("1D.ZonalTurbulence", qint64(-1), qint64(3));
             wing->setBCDetect(BCDetectDisable);
         },
         "-zone detect no\n"},
    };
    for (const SCase& c : cases) {
        c.setup();
        EXPECT_EQ(data(wing), c.text) << c.name;
    }
}

TEST_F(CZoneSection, HybridTurbulenceOptions)
{
    CZone* wing = zone(1, "wing", IVector3D(10, 20, 30));
    CSolver& s = solver();
    s.setNumericalEquationSet(EquationSetTurbulent);
    s.setParameter("Turb.HybridModel", qint64(HybridModelXLES), qint64(0));
    s.setParameter("Turb.TurbModel", qint64(TurbModelTNT), qint64(0));
    s.setParameter("Turb.GISShield", qint64(GISShieldRANSLES), qint64(0));
    s.setParameter("Turb.GISWallDistanceShield", true, false);
    // These shield settings belong to the solver. A zone that changes none of them does not repeat
    // them, so its data stays empty.
    s.setParameter("Turb.GISWallDistanceValue", 0.75, 999999.0);
    EXPECT_EQ(data(wing), QString());

    // The zone's own wall distance; its own shield kind with the solver's distance.
    wing->setGISWallDistanceValue(1.5);
    EXPECT_EQ(data(wing), "-zone hybrid.shield 1.5 subgrid.scale.filter\n");
    // 999999 hands the wall distance back to the solver, so the next line shows 0.75. The zone's
    // own shield kind then has no keyword, which leaves a space at the end of the line.
    wing->setGISWallDistanceValue(999999);
    wing->setGISShield(GISShieldAll);
    EXPECT_EQ(data(wing), "-zone hybrid.shield 0.75 \n");
    wing->setGISShield(GISShieldDefault);

    // Modifiers need a matching pair of models; the fk text only with PANS over SST.
    wing->setParameter("1D.GridLengthScale", qint64(GridLengthScaleVolume), qint64(GridLengthScaleDefault));
    EXPECT_EQ(data(wing), "-zone tnt.xles gl.delta.volume\n");
    // SST with XLES is not one of the pairs that have a command, so the length scale set on the
    // zone is not written. With PANS in its place, the same setting appears again under
    // "sst.pans".
    s.setParameter("Turb.TurbModel", qint64(TurbModelSST), qint64(0));
    EXPECT_EQ(data(wing), QString());
    s.setParameter("Turb.HybridModel", qint64(HybridModelPANS), qint64(0));
    EXPECT_TRUE(wing->setFkValue("0.3"));
    EXPECT_EQ(data(wing), "-zone sst.pans gl.delta.volume fk.gah 0.3\n");
    // Not turbulent: none of these.
    s.setNumericalEquationSet(EquationSetLaminar);
    EXPECT_EQ(data(wing), QString());
}

TEST_F(CZoneSection, BoundaryConditionLines)
{
    CZone* wing = zone(1, "wing", IVector3D(10, 20, 30));
    struct SCase
    {
        const char* name;
        std::function<void(qint64)> setup;
        qint64 face;
        qint64 type;
        qint64 crop;
        QString text;
    };
    // These helpers return the setup function of a case. The arguments are captured by value,
    // because the function runs in the loop further down, after the helper has returned.
    const auto subType = [&](qint64 value) { return [&, value](qint64 id) { wing->setBCSubType(id, value); }; };
    const auto limits = [&](qint64 sub, IVector3D start, IVector3D end) {
        return [&, sub, start, end](qint64 id) {
            wing->setBCSubType(id, sub);
            wing->setBCLimits(id, start, end);
        };
    };
    const IVector3D all(10, 20, 30);
    const SCase cases[] = {
        {"part of a J face",
         [&](qint64 id) {
             limits(1, IVector3D(1, 1, 1), IVector3D(10, 1, 5))(id);
             wing->setBCIsForce(id, false);
         },
         Face_Jmin, DravoBCWall, -1, "-bc jmin noslip not.force k = 1,5\n"},
        {"two tangential parts", limits(0, IVector3D(2, 1, 1), IVector3D(3, 1, 5)), Face_Jmin, DravoBCWall, -1,
         "-bc jmin impermeable k = 1,5, i = 2,3\n"},
        {"flags",
         [&](qint64 id) {
             wing->setBCSubType(id, 0);
             wing->setBCIsEntity(id, false);
             // 1 writes "distance" and 0, in the next case, writes "not.distance". Left unset, as
             // in the case above, neither word appears.
             wing->setBCIsDistance(id, 1);
         },
         Face_Kmin, DravoBCWall, -1, "-bc kmin impermeable not.entity distance\n"},
        {"no wall distance", [&](qint64 id) { wing->setBCIsDistance(id, 0); }, Face_Kmin, DravoBCWall, -1,
         "-bc kmin noslip not.distance\n"},
        {"unset wall sub-type", subType(-1), Face_Imax, DravoBCWall, -1, "-bc imax noslip\n"},
        {"far field", subType(4), Face_Imax, DravoBCFarfield, -1, "-bc imax riemann.inlet\n"},
        {"far field unset", subType(-1), Face_Imax, DravoBCFarfield, -1, ""},
        {"symmetry without parameters",
         [&](qint64 id) { wing->setBCParameter(id, "Pressure", 1.0); }, Face_Kmax, DravoBCSymmetry, -1,
         "-bc kmax symmetry\n"},
        {"axis", subType(-1), Face_Jmax, DravoBCAxis, -1, "-bc jmax axis\n"},
        {"intake", subType(-1), Face_Imin, DravoBCIntake, -1, "-bc imin intake\n"},
        {"periodic", subType(-1), Face_Kmin, DravoBCPeriodic, -1, "-bc kdim periodic\n"},
        {"O-mesh", subType(-1), Face_Imax, DravoBCOmesh, -1, "-bc idim omesh\n"},
        {"E-mesh", subType(1), Face_Jmin, DravoBCEmesh, -1, "-bc jmin emesh.i\n"},
        {"E-mesh without its sub-type", subType(5), Face_Jmin, DravoBCEmesh, -1, ""},
        {"none", subType(-1), Face_Imin, DravoBCNone, -1, ""},
        {"no face", [&](qint64 id) { wing->setBCFace(id, 7); }, Face_Imin, DravoBCWall, -1, ""},
        // Pieces i 1..6 and 6..10.
        {"a face inside the zone", subType(0), Face_Imax, DravoBCWall, 0, ""},
        {"a face on the boundary", subType(0), Face_Imax, DravoBCWall, 1, "-bc imax impermeable\n"},
        {"periodic without the opposite face", subType(-1), Face_Imin, DravoBCPeriodic, 0, ""},
        {"ends on the piece's first line", limits(0, IVector3D(1, 1, 1), IVector3D(6, 1, 30)), Face_Jmin,
         DravoBCWall, 1, ""},
        {"covers the piece", limits(0, IVector3D(1, 1, 1), IVector3D(6, 1, 30)), Face_Jmin, DravoBCWall, 0,
         "-bc jmin impermeable\n"},
        {"clipped to the piece", limits(0, IVector3D(3, 1, 1), IVector3D(8, 1, 30)), Face_Jmin, DravoBCWall, 1,
         "-bc jmin impermeable i = 1,3\n"},
    };
    wing->setCropList({IVector3D(1, 1, 1), IVector3D(6, 1, 1)}, {IVector3D(6, 20, 30), all});
    for (const SCase& c : cases) {
        // Each case gets a new condition, which is deleted afterwards, so flags and limits of one
        // case do not reach the next.
        const qint64 id = wing->createBC(Face_e(c.face), DravoBCType_e(c.type), false);
        c.setup(id);
        EXPECT_EQ(bc(wing, id, c.crop), c.text) << c.name;
        wing->deleteBC(id);
    }

    // A left-handed zone swaps its I faces and mirrors I within the piece.
    wing->setParameter("Grid.IsRHS", false, true);
    const qint64 imin = wing->createBC(Face_Imin, DravoBCWall, false);
    wing->setBCSubType(imin, 0);
    EXPECT_EQ(bc(wing, imin), "-bc imax impermeable\n");
    const qint64 jmin = wing->createBC(Face_Jmin, DravoBCWall, false);
    wing->setBCSubType(jmin, 0);
    // Mirrored on 10 points, I 2..4 becomes 11 - 4 = 7 to 11 - 2 = 9. In piece 0, which has 6
    // points, it becomes 7 - 4 = 3 to 7 - 2 = 5.
    wing->setBCLimits(jmin, IVector3D(2, 1, 1), IVector3D(4, 1, 30));
    EXPECT_EQ(bc(wing, jmin), "-bc jmin impermeable i = 7,9\n");
    EXPECT_EQ(bc(wing, jmin, 0), "-bc jmin impermeable i = 3,5\n");
}

TEST_F(CZoneSection, WallNamesFollowTheSolver)
{
    CZone* wing = zone(1, "wing", IVector3D(10, 20, 30));
    const qint64 id = wing->createBC(Face_Imin, DravoBCWall, false);
    CSolver& s = solver();
    // The wall has no sub-type of its own, so its keyword comes from the solver's settings, and
    // the steps below change them one at a time.
    EXPECT_EQ(bc(wing, id), "-bc imin noslip\n");
    s.setParameter("Exec.WallFunction", qint64(3), qint64(0));
    EXPECT_EQ(bc(wing, id), "-bc imin noslip nichols.wall.func\n");
    // The condition's own wall function goes before the solver's.
    wing->setBCWallFunc(id, 1);
    EXPECT_EQ(bc(wing, id), "-bc imin noslip automatic.wall.func.incompressible\n");
    // With this detection mode a wall without a sub-type becomes impermeable, and its wall
    // function is no longer written. An inviscid case has the same effect below.
    s.setParameter("Exec.BCDetect", qint64(2), qint64(0));
    EXPECT_EQ(bc(wing, id), "-bc imin impermeable\n");
    s.setParameter("Exec.BCDetect", qint64(0), qint64(0));
    s.setNumericalEquationSet(EquationSetInviscid);
    EXPECT_EQ(bc(wing, id), "-bc imin impermeable\n");
    // A sub-type set on the condition itself holds against the inviscid solver: the wall is
    // "noslip" again and its wall function returns.
    wing->setBCSubType(id, 1);
    EXPECT_EQ(bc(wing, id), "-bc imin noslip automatic.wall.func.incompressible\n");
}

TEST_F(CZoneSection, ParameterLines)
{
    CZone* wing = zone(1, "wing", IVector3D(10, 20, 30));
    CZone* source = zone(2, "src", IVector3D(10, 10, 10));
    // The source zone is cut in two, so a reference to it has to name both pieces.
    source->setCropList({IVector3D(1, 1, 1), IVector3D(5, 1, 1)}, {IVector3D(5, 10, 10), IVector3D(10, 10, 10)});
    CSolver& s = solver();
    const qint64 wall = wing->createBC(Face_Imin, DravoBCWall, false);
    wing->setBCParameter(wall, "Pressure", 101325);
    wing->setBCParameter(wall, "Temperature", 300);
    // The stored temperature alone writes no line.
    EXPECT_EQ(bc(wing, wall), "-bc imin noslip\n\tp = 101325\n");

    wing->setBCParameter(wall, "UseFlux", 2);
    // An emissivity above 1 writes nothing; the rad.eq line appears once the value is 0.8.
    wing->setBCParameter(wall, "Emissivity", 1.5);
    // The value is the id of the source zone. It is written as a name, one line for each of its
    // pieces.
    wing->setBCParameter(wall, "LogiInterpZone", 2);
    wing->setBCParameter(wall, "SurfaceAngleTolerance", 10);
    wing->setBCParameter(wall, "SurfacePriority", 1);
    wing->setBCParameter(wall, "RhoQ", 0.5);
    // This value and the vibrational temperature stay out of the wall's lines throughout. The gas
    // fraction waits until Flow.SolveGas is on.
    wing->setBCParameter(wall, "MuT", 3);
    wing->setBCParameter(wall, "VibTemperature", 900);
    wing->setBCParameter(wall, "GasFraction", 0.1);
    EXPECT_EQ(bc(wing, wall), "-bc imin noslip\n\tp = 101325\n"
                              "\tauto.logical.interpolation.from.zone src_Crop1\n"
                              "\tauto.logical.interpolation.from.zone src_Crop2\n"
                              "\trq = 0.5\n");
    wing->setBCParameter(wall, "Emissivity", 0.8);
    s.setParameter("Chimera.AutoLogi", true, false);
    s.setParameter("Flow.SolveGas", true, false);
    EXPECT_EQ(bc(wing, wall), "-bc imin noslip\n\tp = 101325\n\trad.eq = 0.8\n"
                              "\tauto.logical.interpolation.from.zone src_Crop1\n"
                              "\tauto.logical.interpolation.from.zone src_Crop2\n"
                              "\tauto.force.surface\n\trq = 0.5\n\tpg = 0.1\n");
    // Together with the surface priority of 4, this replaces the auto.force.surface line by the
    // one with the angle tolerance.
    s.setParameter("Chimera.AutoForce", true, false);
    wing->setBCParameter(wall, "SurfacePriority", 4);
    // Without pieces the source zone is named whole again, in a single line.
    source->setCropList({}, {});
    EXPECT_TRUE(bc(wing, wall).contains("\tauto.logical.interpolation.from.zone src\n\tauto.angle.tolerance.deg 10\n"
                                        "\trq = 0.5\n"));
    // An impermeable wall of an inviscid case is no viscous wall.
    wing->setBCSubType(wall, 0);
    s.setNumericalEquationSet(EquationSetInviscid);
    EXPECT_EQ(bc(wing, wall), "-bc imin impermeable\n\tp = 101325\n"
                              "\tauto.logical.interpolation.from.zone src\n\tauto.angle.tolerance.deg 10\n"
                              "\tpg = 0.1\n");

    // Far fields: no steering names, MuT and TurbIntensity only when turbulent, vibration with MCG.
    s.setNumericalEquationSet(EquationSetTurbulent);
    const qint64 far = wing->createBC(Face_Imax, DravoBCFarfield, false);
    for (const char* name : {"LogiInterpZone", "SurfaceAngleTolerance", "MuT", "TurbIntensity", "VibFlux"})
        wing->setBCParameter(far, name, 2);
    // Selects the vibrational flux set above. Its line still waits for the MCG model.
    wing->setBCParameter(far, "UseVibFlux", 1);
    EXPECT_EQ(bc(wing, far), "-bc imax riemann\n\tmt = 2\n\tti = 2\n");
    s.setNumericalPhysicalModel(PhysicalModelMCG);
    EXPECT_EQ(bc(wing, far), "-bc imax riemann\n\tmt = 2\n\tti = 2\n\tqv = 2\n");
    // A laminar case loses the two turbulence lines but keeps the vibrational flux, which depends
    // on the physical model.
    s.setNumericalEquationSet(EquationSetLaminar);
    EXPECT_EQ(bc(wing, far), "-bc imax riemann\n\tqv = 2\n");
}

TEST_F(CZoneSection, CompositionLine)
{
    CZone* wing = zone(1, "wing", IVector3D(10, 20, 30));
    CSolver& s = solver();
    const QStringList& names = getComponentNameList();
    // The indices are looked up by name, so the test does not depend on the order of the component
    // table. A missing name gives -1, which the assertion stops before it is used as a component.
    const qint64 o2 = names.indexOf("O2");
    const qint64 no = names.indexOf("NO");
    const qint64 n2 = names.indexOf("N2");
    ASSERT_TRUE(o2 >= 0 && no >= 0 && n2 >= 0);
    s.setNumericalPhysicalModel(PhysicalModelMCG);
    s.setMCGPreset(MCGPresetCustom);
    s.clearActiveComponents();
    for (qint64 component : {o2, no, n2})
        s.setComponentActive(component, true);
    // N2 is the dominant component. In the composition lines below it appears as "N2 = 0",
    // whatever the other fractions are.
    s.setParameter("Yuvo.DominantComponent", n2, qint64(0));
    s.setYuvoComponentFraction(o2, 21.0);

    // Each case starts from a new far field with its own composition ticked and nothing typed.
    const struct
    {
        const char* name;
        std::function<qint64(qint64 id)> edit;
        const char* lines;
    } cases[] = {
        {"not set: the free stream's, bare", [](qint64 id) { return id; },
         "-bc imin riemann\n\tcomposition = {O2, NO, N2 = 0} composition.end\n"},
        {"typed",
         [&](qint64 id) {
             wing->setBCComponentData(id, o2, 79);
             wing->setBCComponentData(id, no, 0.3);
             return id;
         },
         "-bc imin riemann\n\tcomposition = {O2 = 79, NO = 0.3, N2 = 0} composition.end\n"},
        {"typed as the free stream",
         [&](qint64 id) {
             // 21 equals the fraction of the free stream, so the name is written bare, as if
             // nothing had been typed.
             wing->setBCComponentData(id, o2, 21);
             return id;
         },
         "-bc imin riemann\n\tcomposition = {O2, NO, N2 = 0} composition.end\n"},
        {"reset to the free stream, which then changes",
         [&](qint64 id) {
             // Resetting stores the number of that moment, 21 for O2. Once the free stream moves
             // to 30 the two differ and the 21 is written out, while NO still matches and stays
             // bare.
             wing->loadBCFSComponent(id);
             s.setYuvoComponentFraction(o2, 30.0);
             return id;
         },
         "-bc imin riemann\n\tcomposition = {O2 = 21, NO, N2 = 0} composition.end\n"},
        {"a new condition on the id of a deleted one",
         [&](qint64 id) {
             wing->setBCComponentData(id, o2, 79);
             // Ids are used again, so deleting the condition must also delete its composition.
             // Otherwise the 79 typed for the old condition would appear in the new one.
             wing->deleteBC(id);
             const qint64 again = wing->createBC(Face_Imin, DravoBCFarfield, false);
             EXPECT_EQ(again, id);
             wing->setBCUseComponents(again, true);
             return again;
         },
         "-bc imin riemann\n\tcomposition = {O2, NO, N2 = 0} composition.end\n"},
        {"a duplicate on the id of a deleted one",
         [&](qint64 id) {
             wing->setBCComponentData(id, o2, 79);
             const qint64 doomed = wing->createBC(Face_Imax, DravoBCFarfield, false);
             wing->setBCComponentData(doomed, no, 5);
             wing->deleteBC(doomed);
             // The copy takes the id of the deleted condition. It keeps the tick of its source,
             // but neither the 79 typed there nor the 5 left from the deleted condition shows up.
             const qint64 copy = wing->duplicateBC(id);
             EXPECT_EQ(copy, doomed);
             wing->deleteBC(id);
             return copy;
         },
         "-bc imin riemann\n\tcomposition = {O2, NO, N2 = 0} composition.end\n"},
        {"only the dominant component active",
         [&](qint64 id) {
             wing->setBCComponentData(id, o2, 79);
             // With O2 and NO switched off only the dominant N2 is left, and the whole composition
             // line is dropped, although 79 is still typed for O2.
             s.setComponentActive(o2, false);
             s.setComponentActive(no, false);
             return id;
         },
         "-bc imin riemann\n"},
        {"every component removed",
         [&](qint64 id) {
             for (qint64 component : {o2, no, n2})
                 s.setComponentActive(component, false);
             return id;
         },
         "-bc imin riemann\n"},
        {"not ticked",
         [&](qint64 id) {
             wing->setBCComponentData(id, o2, 79);
             wing->setBCUseComponents(id, false);
             return id;
         },
         "-bc imin riemann\n"},
        {"not an MCG case",
         [&](qint64 id) {
             s.setNumericalPhysicalModel(PhysicalModelIdealAir);
             return id;
         },
         "-bc imin riemann\n"},
    };
    for (const auto& c : cases) {
        // The edits change fractions, active components and the physical model of the shared
        // solver. This copy restores them after each case.
        const CSolver saved = s;
        for (qint64 id : wing->getBCIdList())
            wing->deleteBC(id);
        // Clears the typed fractions separately, so a case starts empty even if deleting a
        // condition were to leave some behind.
        wing->clearSubParameter("BCComp");
        const qint64 id = wing->createBC(Face_Imin, DravoBCFarfield, false);
        wing->setBCUseComponents(id, true);
        // The edit returns the id to export, which is not always the one it was given: two cases
        // end with another condition.
        const qint64 written = c.edit(id);
        EXPECT_EQ(bc(wing, written), c.lines) << c.name;
        EXPECT_FALSE(bc(wing, written).contains("999999")) << c.name;
        s = saved;
    }
}

TEST_F(CZoneSection, EnvelopeLines)
{
    CZone* wing = zone(1, "wing", IVector3D(30, 40, 5));
    CZone* other = zone(2, "other", IVector3D(10, 10, 10));
    add<CBody>(ItemTypeBody, 3, "B");
    const qint64 id = wing->createEnvelope(IVector3D(2, 2, 1), IVector3D(10, 20, 5), false);
    // Without a usage or subjects the envelope writes nothing. Usage 1 below makes it a kill box.
    EXPECT_EQ(envelope(wing, id), QString());
    wing->setEnvelopeUsage(id, 1);
    EXPECT_EQ(envelope(wing, id), "-zone chimera kill i = 2,10 , j = 2,20 , k = 1,5\n");

    // Pieces i 1..6 and 6..30: the box clipped to each and in its own indices; a box
    // that meets a piece only on the piece's first plane is not written there.
    wing->setCropList({IVector3D(1, 1, 1), IVector3D(6, 1, 1)}, {IVector3D(6, 40, 5), IVector3D(30, 40, 5)});
    // Cut to piece 1, which starts at I = 6, the box 2..10 becomes 6..10 and is written as 1..5.
    // Piece 0 keeps 2..6.
    EXPECT_EQ(envelope(wing, id, 1), "-zone chimera kill i = 1,5 , j = 2,20 , k = 1,5\n");
    EXPECT_EQ(envelope(wing, id, 0), "-zone chimera kill i = 2,6 , j = 2,20 , k = 1,5\n");
    wing->setEnvelopeLimits(id, IVector3D(2, 2, 1), IVector3D(6, 20, 5));
    EXPECT_EQ(envelope(wing, id, 1), QString());
    wing->setEnvelopeLimits(id, IVector3D(2, 2, 1), IVector3D(10, 20, 5));

    wing->setParameter("Grid.IsRHS", false, true);
    // Mirrored on 30 points, I 2..10 becomes 31 - 10 = 21 to 31 - 2 = 29.
    EXPECT_EQ(envelope(wing, id), "-zone chimera kill i = 21,29 , j = 2,20 , k = 1,5\n");
    wing->setParameter("Grid.IsRHS", true, true);

    // Subjects: not the zone itself, not excluded, existing; a cropped zone once per piece.
    wing->setEnvelopeUsage(id, 0);
    for (qint64 subject : {qint64(1), qint64(3), qint64(99)})
        wing->addEnvelopeSubject(id, subject);
    // With the body excluded no valid subject is left, and then the envelope line itself is not
    // written either.
    EXPECT_EQ(envelope(wing, id, -1, {3}), QString());
    EXPECT_EQ(envelope(wing, id), "-zone chimera envelope i > 2 , i < 10 , j > 2 , j < 20 , k > 1 , k < 5\nB\n");
    wing->addEnvelopeSubject(id, 2);
    other->setCropList({IVector3D(1, 1, 1), IVector3D(5, 1, 1)}, {IVector3D(5, 10, 10), IVector3D(10, 10, 10)});
    // Usage 2 writes a revive box. The envelope line with its subjects follows it, so one envelope
    // can have both forms.
    wing->setEnvelopeUsage(id, 2);
    EXPECT_EQ(envelope(wing, id),
              "-zone chimera revive i = 2,10 , j = 2,20 , k = 1,5\n"
              "-zone chimera envelope i > 2 , i < 10 , j > 2 , j < 20 , k > 1 , k < 5\nB\nother_Crop1\nother_Crop2\n");

    // One point thick in K: one cell deep in both forms.
    CZone* flat = zone(4, "flat", IVector3D(30, 40, 1));
    // K 1..1 would enclose no cell, so both forms write it as 1 to 2.
    const qint64 box = flat->createEnvelope(IVector3D(1, 1, 1), IVector3D(30, 40, 1), false);
    flat->setEnvelopeUsage(box, 2);
    flat->addEnvelopeSubject(box, 3);
    EXPECT_EQ(envelope(flat, box), "-zone chimera revive i = 1,30 , j = 1,40 , k = 1,2\n"
                                   "-zone chimera envelope i > 1 , i < 30 , j > 1 , j < 40 , k > 1 , k < 2\nB\n");
}

TEST_F(CZoneSection, ConditionsGoByAscendingPriorityInListOrderWithinOne)
{
    CZone* wing = zone(1, "wing", IVector3D(10, 20, 30));
    // Priorities as an echo's import gives them (one each), then shared and out of order.
    const qint64 priorities[] = {2, 0, 5, 0, 2, -1, 0};
    QVector<qint64> ids;
    for (int n = 0; n < 7; ++n) {
        ids.append(wing->createBC(Face_Kmax, DravoBCWall, false));
        wing->setBCLimits(ids.last(), IVector3D(n + 1, 1, 30), IVector3D(n + 2, 20, 30));
        wing->setBCPriority(ids.last(), priorities[n]);
    }
    // Keeps only the boundary-condition lines, so other zone commands do not affect the
    // comparison.
    const QStringList walls = data(wing).split('\n').filter(QRegularExpression("^-bc "));
    EXPECT_EQ(walls, (QStringList{"-bc kmax noslip i = 6,7", "-bc kmax noslip i = 2,3", "-bc kmax noslip i = 4,5",
                                  "-bc kmax noslip i = 7,8", "-bc kmax noslip i = 1,2", "-bc kmax noslip i = 5,6",
                                  "-bc kmax noslip i = 3,4"}));
}
