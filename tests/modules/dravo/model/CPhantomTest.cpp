/*
 * Checks the phantoms, shapes that cut or revive zones or set initial values in a solver input
 * file, by comparing the exact text they write and the state they keep after edits. Tests create
 * items through the simulation, change them with typed setters or named parameters, then read them
 * back as a whole section, a single header line or the vertex lines. Section numbers come from a
 * counter held by the simulation, so the section helper resets it before writing. Refused input is
 * observed through the scripted prompt, whose calls pile up until a test clears them. Saved bytes
 * serve as a snapshot wherever a call must change nothing.
 */
#include "modules/dravo/CDravoSimulationFixture.h"

#include "common/CScriptedPrompt.h"
#include "core/CByteWriter.h"
#include "modules/dravo/model/CBody.h"
#include "modules/dravo/model/CCylinderPhantom.h"
#include "modules/dravo/model/CEllipsePhantom.h"
#include "modules/dravo/model/CEllipsoidPhantom.h"
#include "modules/dravo/model/CFanPhantom.h"
#include "modules/dravo/model/CRegionPhantom.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>
#include <limits>

#include "common/QtPrinters.h"

#include <gtest/gtest.h>

namespace
{
// Serves both as bad input and as the result of a vertex line that cannot be split. Comparisons
// with NaN are false, so a near check on it fails.
const double NaN = std::numeric_limits<double>::quiet_NaN();

// The static helpers need only the phantom they are given. The others work on the fixture's
// simulation, so the ids passed to them must be unused there.
class CPhantoms : public CDravoSimulationFixture
{
protected:
    // Adds a phantom of a kind with a name.
    template <class T>
    T* phantom(qint64 kind, qint64 id, const QString& name)
    {
        // T must be the class that createItem makes for this kind. EXPECT is used because gtest's
        // ASSERT macros contain a plain return and cannot stand in a function that returns a
        // value.
        EXPECT_EQ(m_pSimulation->createItem(ItemTypePhantom, kind, false, -1, id, 0), id);
        auto* item = dynamic_cast<T*>(m_pSimulation->getItem(id, -1));
        EXPECT_TRUE(item);
        item->setName(name, 0);
        return item;
    }
    // Builds a zone cut into boxes that follow one another along the first index and share a
    // boundary: three pieces give 1 to 3, 3 to 5 and 5 to 7. Up to four pieces stay within the 9
    // passed to add. Zero pieces set an empty crop list.
    CZone* zone(qint64 id, const QString& name, int pieces)
    {
        auto* zone = add<CZone>(ItemTypeZone, id, name, IVector3D(9, 2, 2));
        QVector<IVector3D> minimum;
        QVector<IVector3D> maximum;
        for (int p = 0; p < pieces; ++p)
        {
            minimum << IVector3D(1 + 2 * p, 1, 1);
            maximum << IVector3D(3 + 2 * p, 2, 2);
        }
        zone->setCropList(minimum, maximum);
        return zone;
    }
    // The section of a phantom numbered from 2001.
    QString phantomSection(const CPhantom* phantom, const QVector<qint64>& excluded = {}, bool* ok = nullptr)
    {
        // Writing a section takes a number from this counter and advances it, so without the reset
        // a second section in the same test would be titled 2002.
        m_pSimulation->setItemCounter(ItemTypePhantom, 2001);
        return section(phantom, excluded, ok);
    }
    // Gets the header line alone, without title, vertices or subject lines, so shape wording can
    // be checked without touching the counter.
    static QString header(const CPhantom* phantom, PhantomHeader_e kind)
    {
        QString text;
        QTextStream stream(&text);
        phantom->exportHeader(stream, kind);
        stream.flush();
        return text;
    }
    static QString vertices(const CPhantom* phantom)
    {
        QString text;
        QTextStream stream(&text);
        phantom->writeVertices(stream);
        stream.flush();
        return text;
    }
    // Sets the matrix as a whole, so a test can compare it with == against the matrix an item
    // holds.
    static CTransform translation(const DVector3D& offset)
    {
        DMatrix4x4 matrix;
        matrix.Translate(offset);
        CTransform transform;
        transform.setMatrix(matrix);
        return transform;
    }
    // The three numbers of a vertex line.
    static DVector3D vertexOf(const QString& line)
    {
        // The vertex named b is followed by two spaces and fan vertices are indented. Skipping
        // empty parts makes both split into the same five parts as the other vertex lines.
        const QStringList parts = line.split(' ', Qt::SkipEmptyParts);
        // A line with any other number of parts gives NaN rather than zeros, since zeros could
        // pass as a real vertex at the origin.
        return parts.size() == 5 ? DVector3D(parts[2].toDouble(), parts[3].toDouble(), parts[4].toDouble())
                                 : DVector3D(NaN, NaN, NaN);
    }
};

// Compares by component with an absolute tolerance, and reports all the components that differ
// because EXPECT does not stop at the first.
void expectNear(const DVector3D& actual, const DVector3D& expected, double tolerance = 1e-12)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}
}

// Kinds are given as plain numbers instead of enumerators, so renumbering the enumerators does not
// hide a change in which class a number makes.
TEST_F(CPhantoms, CreateItemMakesEachKind)
{
    struct SCase
    {
        qint64 kind;
        const char* description;
        // A class cannot be stored in a table row, so each row carries its dynamic_cast as a
        // lambda. Without captures it converts to this plain function pointer.
        bool (*isClass)(CItem*);
    };
    const SCase cases[] = {
        {0, "Region", [](CItem* i) { return dynamic_cast<CRegionPhantom*>(i) != nullptr; }},
        {1, "Ellipse", [](CItem* i) { return dynamic_cast<CEllipsePhantom*>(i) != nullptr; }},
        {2, "Ellipsoid", [](CItem* i) { return dynamic_cast<CEllipsoidPhantom*>(i) != nullptr; }},
        {3, "Cylinder", [](CItem* i) { return dynamic_cast<CCylinderPhantom*>(i) != nullptr; }},
        {4, "Fan", [](CItem* i) { return dynamic_cast<CFanPhantom*>(i) != nullptr; }},
    };
    for (const SCase& c : cases)
    {
        // The id of -1 leaves the choice to the simulation, which returns the id it gave.
        const qint64 id = m_pSimulation->createItem(ItemTypePhantom, c.kind, false, -1, -1, 0);
        auto* item = dynamic_cast<CPhantom*>(m_pSimulation->getItem(id, -1));
        // Must be an ASSERT, as the lines after it use the pointer.
        ASSERT_TRUE(item) << c.kind;
        EXPECT_TRUE(c.isClass(item)) << c.kind;
        EXPECT_EQ(item->getPhantomKind(), c.kind);
        EXPECT_EQ(item->getItemType(), ItemTypePhantom);
        EXPECT_EQ(item->getMask(), 32);
        EXPECT_EQ(item->getDescription(), c.description);
    }
    // A stored kind outside the list makes nothing.
    for (qint64 kind : {qint64(-1), qint64(5), qint64(1) << 40})
    {
        // The low 32 bits of 1 << 40 are all zero, so a kind narrowed to 32 bits before the range
        // check would pass as 0 and make a region.
        EXPECT_EQ(m_pSimulation->createItem(ItemTypePhantom, kind, false, -1, 90, 0), -1);
        EXPECT_FALSE(m_pSimulation->getItem(90, -1));
    }
    // Five items remain from the first loop, so the refused kinds left nothing behind in the list
    // either.
    EXPECT_EQ(m_pSimulation->getItemList(ItemTypePhantom).size(), 5);
}

// The kill subject produces the indented cut.holes.in line, and the initial value adds a separate
// shape block. That block repeats the geometry but refers to the vertices already written at the
// top.
TEST_F(CPhantoms, CylinderSectionWithKillSubjectAndInitialValue)
{
    add<CZone>(ItemTypeZone, 1, "Wing");
    auto* cylinder = phantom<CCylinderPhantom>(PhantomKindCylinder, 2, "Cyl");
    cylinder->addSubjectData(1, PhantomActionKill);
    cylinder->setParameter("Vx", 100);
    bool ok = false;
    EXPECT_EQ(phantomSection(cylinder, {}, &ok),
              "# Phantom: Cyl (2001)\n"
              "-vertex Cyl.c1 0 0 0\n"
              "-vertex Cyl.c2 1 0 0\n"
              "-phantom kill_Cyl cylinder c1 Cyl.c1 c2 Cyl.c2 rmax1 0.5 rmax2 0.5 rmin1 0 rmin2 0\n"
              "-chimera do.not.cut.holes.in all\n"
              "\t-chimera cut.holes.in Wing\n"
              "-shape shape_Cyl cylinder c1 Cyl.c1 c2 Cyl.c2 rmax1 0.5 rmax2 0.5 rmin1 0 rmin2 0\n"
              "-init u = 100\n");
    EXPECT_TRUE(ok);
    // The phantom used one number although it wrote two blocks: the counter moves per phantom, not
    // per block.
    EXPECT_EQ(m_pSimulation->getItemCounter(ItemTypePhantom), 2002);
}

TEST_F(CPhantoms, InputFileNumbersPhantomsFrom2001)
{
    phantom<CRegionPhantom>(PhantomKindRegion, 1, "Box");
    phantom<CRegionPhantom>(PhantomKindRegion, 2, "Box2");
    // An arbitrary value that must not reach the file: exportInputFile has to set the counter to
    // 2001 itself, whatever earlier work left there.
    m_pSimulation->setItemCounter(ItemTypePhantom, 7);
    QTemporaryDir dir;
    const QString path = dir.filePath("input");
    ASSERT_TRUE(m_pSimulation->exportInputFile(path, InputFileModeGeometry, {}, true, false));
    // The path passed to the export is only a base name; in geometry mode the text lands in a file
    // with this suffix.
    QFile file(path + "_geometry");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // The blank line between the two phantoms comes from the file export, as a section on its own
    // ends with a single line break.
    EXPECT_TRUE(text.contains("# Phantom: Box (2001)\n-phantom kill_Box region inside\n"
                              "-chimera do.not.cut.holes.in all\n\n"
                              "# Phantom: Box2 (2002)\n"))
        << text.toStdString();
}

TEST_F(CPhantoms, SectionBlocks)
{
    add<CZone>(ItemTypeZone, 1, "Wing");
    add<CZone>(ItemTypeZone, 2, "Tail");
    auto* region = phantom<CRegionPhantom>(PhantomKindRegion, 3, "Box");
    // A phantom with neither subjects nor initial values still writes a kill block, reduced to the
    // line that cuts nothing.
    const QString empty = "# Phantom: Box (2001)\n-phantom kill_Box region inside\n-chimera do.not.cut.holes.in all\n";
    EXPECT_EQ(phantomSection(region), empty);
    // A kill subject that the export leaves out writes as none.
    region->addSubjectData(1, PhantomActionKill);
    // Leaving out the only subject must give the same text as never having had one, without a
    // reference to a zone that the file does not contain.
    EXPECT_EQ(phantomSection(region, {1}), empty);

    // Vertices once, then kill, revive and shape blocks in this order.
    auto* cylinder = phantom<CCylinderPhantom>(PhantomKindCylinder, 4, "C");
    // One subject per action plus two initial values make all three block types appear in one
    // section.
    cylinder->addSubjectData(1, PhantomActionKill);
    cylinder->addSubjectData(2, PhantomActionRevive);
    cylinder->setParameter("Vx", 100);
    cylinder->setParameter("Temperature", 300);
    const QString shape = "cylinder c1 C.c1 c2 C.c2 rmax1 0.5 rmax2 0.5 rmin1 0 rmin2 0\n";
    // The three headers share one shape text and differ only in their leading words. Once a revive
    // subject remains, leaving out the kill subject drops the kill block altogether, so the bare
    // kill block is not written beside other blocks.
    EXPECT_EQ(phantomSection(cylinder), "# Phantom: C (2001)\n"
                                        "-vertex C.c1 0 0 0\n"
                                        "-vertex C.c2 1 0 0\n"
                                        "-phantom kill_C " + shape +
                                            "-chimera do.not.cut.holes.in all\n"
                                            "\t-chimera cut.holes.in Wing\n"
                                            "-phantom revive_C " + shape +
                                            "-revive\n"
                                            "-chimera do.not.cut.holes.in all\n"
                                            "\t-chimera cut.holes.in Tail\n"
                                            "-shape shape_C " + shape +
                                            "-init u = 100, T = 300\n");
    // Revive alone still writes the vertices before its block.
    EXPECT_TRUE(phantomSection(cylinder, {1}).startsWith("# Phantom: C (2001)\n-vertex C.c1 0 0 0\n-vertex C.c2 1 0 "
                                                         "0\n-phantom revive_C "));

    // Without a simulation nothing is written.
    CRegionPhantom alone;
    // Starts as true so that the check below proves the call itself set it to false.
    bool ok = true;
    EXPECT_EQ(section(&alone, {}, &ok), "");
    EXPECT_FALSE(ok);
}

TEST_F(CPhantoms, InitialValues)
{
    auto* region = phantom<CRegionPhantom>(PhantomKindRegion, 1, "R");
    auto initLine = [&] {
        const QStringList lines = phantomSection(region).split('\n');
        return lines.size() > 2 && lines.at(1).startsWith("-shape") ? lines.at(2) : QString();
    };
    region->setParameter("GasFraction", 0.5);
    region->setParameter("VaporFraction", 0.25);
    // Both fractions are stored, but neither is written while the solver does not solve for gas or
    // vapor.
    EXPECT_EQ(initLine(), "");
    m_pSimulation->getSolver().setParameter("Flow.SolveGas", true, false);
    region->setParameter("Pressure", 1.23456789e5);
    // The number is written with six significant digits, so 123456.789 becomes 123457. The vapor
    // fraction is still held back, as only gas has been switched on.
    EXPECT_EQ(initLine(), "-init p = 123457, pg = 0.5");
    m_pSimulation->getSolver().setParameter("Flow.SolveVapor", true, false);
    region->setParameter("Vy", -2);
    // The order in the line is fixed and does not follow the order of the calls: Vy was set last
    // and is written first.
    EXPECT_EQ(initLine(), "-init v = -2, p = 123457, pg = 0.5, vp = 0.25");
    // 999999 means not set; a value that is not finite is refused.
    region->setParameter("Vy", 999999);
    region->setParameter("Pressure", NaN);
    // The velocity is gone because its value is the unset marker, while the pressure keeps its
    // earlier value because the NaN was never stored.
    EXPECT_EQ(initLine(), "-init p = 123457, pg = 0.5, vp = 0.25");
    // The marker is kept as an ordinary value and read back as such; only the writer treats it as
    // missing.
    EXPECT_EQ(region->getParameter("Vy"), 999999);
}

TEST_F(CPhantoms, SubjectLists)
{
    zone(1, "Wing", 3);
    zone(2, "Tail", 1);
    add<CBody>(ItemTypeBody, 3, "B");
    zone(4, "Fin", 0);
    auto* region = phantom<CRegionPhantom>(PhantomKindRegion, 5, "R");
    // No item has the id 99. The list accepts and keeps it, and it is dropped only when the
    // subjects are written.
    for (qint64 id : {1, 2, 3, 4, 99})
        region->addSubjectData(id, PhantomActionKill);
    QString text;
    QTextStream stream(&text);
    EXPECT_TRUE(region->exportSubjectList(stream, PhantomActionKill, {}));
    stream.flush();
    // A cut zone is named by its pieces; a zone on one piece, or none, whole; a deleted item not at all.
    EXPECT_EQ(text, "-chimera do.not.cut.holes.in all\n"
                    "\t-chimera cut.holes.in Wing_Crop1\n"
                    "\t-chimera cut.holes.in Wing_Crop2\n"
                    "\t-chimera cut.holes.in Wing_Crop3\n"
                    "\t-chimera cut.holes.in Tail\n"
                    "\t-chimera cut.holes.in B\n"
                    "\t-chimera cut.holes.in Fin\n");

    // An item is in one list at most.
    region->addSubjectData(2, PhantomActionRevive);
    EXPECT_EQ(region->getSubjectItemIdList(PhantomActionKill), QVector<qint64>({1, 3, 4, 99}));
    EXPECT_EQ(region->getSubjectItemIdList(PhantomActionRevive), QVector<qint64>({2}));
    // Moving 2 back to the kill list puts it at the end, not at its old place, which is why it
    // comes last in the checks below.
    region->addSubjectData(2, PhantomActionKill);
    EXPECT_EQ(region->getSubjectItemIdList(PhantomActionRevive), QVector<qint64>());

    region->itemIdDeleted(3);
    region->clearSubjectData(99, PhantomActionKill);
    // The list was 1, 3, 4, 99, 2. Deleting item 3 and clearing 99 leaves the rest in their order.
    EXPECT_EQ(region->getSubjectItemIdList(PhantomActionKill), QVector<qint64>({1, 4, 2}));
    region->addSubjectData(4, PhantomActionRevive);
    // The offset shifts the phantom's own id, 5 to 105, and the ids in both lists by the same
    // amount, so that references still match when a whole set of items is renumbered.
    region->applyIdOffset(100);
    EXPECT_EQ(region->getSubjectItemIdList(PhantomActionKill), QVector<qint64>({101, 102}));
    EXPECT_EQ(region->getSubjectItemIdList(PhantomActionRevive), QVector<qint64>({104}));
    EXPECT_EQ(region->getId(), 105);

    // A list other than kill or revive is never used as one.
    const QByteArray before = region->saveToByteArray();
    region->addSubjectData(1, 2);
    EXPECT_EQ(region->saveToByteArray(), before);
    EXPECT_TRUE(region->getSubjectItemIdList(-1).isEmpty());
    // The stream still writes to this string, so it is emptied first and the last check sees only
    // what the next call adds.
    text.clear();
    EXPECT_FALSE(region->exportSubjectList(stream, static_cast<PhantomAction_e>(2), {}));
    stream.flush();
    EXPECT_EQ(text, "");
}

TEST_F(CPhantoms, ModelBytesKeepTheTransforms)
{
    auto* cylinder = phantom<CCylinderPhantom>(PhantomKindCylinder, 1, "C");
    CTransform rotation;
    rotation.appendRotate(Z, 0.5);
    cylinder->setPhantomTransform(rotation);
    // The point is given as placed by the rotation. Turning about Z leaves it on the z axis, so
    // the cylinder axis is no longer the local x axis and the shape needs a rotation of its own.
    cylinder->setP1(DVector3D(0, 0, 2));
    // A new cylinder has an identity shape transform, so with an identity here the copy would
    // match without anything having been loaded.
    ASSERT_FALSE(cylinder->getShapeTransform().m_bIsIdentity);
    const QByteArray bytes = cylinder->saveToByteArray();

    CCylinderPhantom copy;
    ASSERT_TRUE(copy.loadFromByteArray(bytes, 1.0));
    EXPECT_EQ(copy.getShapeTransform().m_Matrix, cylinder->getShapeTransform().m_Matrix);
    EXPECT_EQ(copy.getPhantomTransform().m_Matrix, rotation.m_Matrix);
    EXPECT_EQ(copy.getGridTransform(), cylinder->getGridTransform());
    EXPECT_FALSE(copy.getPhantomTransform().m_bIsIdentity);
    EXPECT_EQ(copy.getP1(), cylinder->getP1());

    // Damaged bytes change nothing.
    CCylinderPhantom other;
    const QByteArray before = other.saveToByteArray();
    // Lengths from nothing at all up to a single missing byte. A load is all or nothing: values
    // read before the data runs out must not reach the item.
    for (int length : {0, 10, bytes.size() - 100, bytes.size() - 1})
    {
        EXPECT_FALSE(other.loadFromByteArray(bytes.left(length), 1.0)) << length;
        EXPECT_EQ(other.saveToByteArray(), before);
    }
    DMatrix4x4 infinite;
    // One infinite element is enough to make the whole matrix unusable.
    infinite(0, 3) = std::numeric_limits<double>::infinity();
    CByteWriter writer;
    // The qualified call saves only the base part, so the matrices after it can be chosen freely.
    // The first two are plain defaults, which leaves the infinite one as the reason for refusal.
    writer << cylinder->CDravoItem::saveToByteArray() << DMatrix4x4() << DMatrix4x4() << infinite;
    EXPECT_FALSE(other.loadFromByteArray(writer.bytes(), 1.0));
    EXPECT_EQ(other.saveToByteArray(), before);

    // The simulation recreates each phantom by its kind.
    phantom<CFanPhantom>(PhantomKindFan, 2, "F");
    auto* copySimulation = new CDravoSimulation;
    // The new simulation is registered with the manager before loading and removed again at the
    // end of the test.
    const qint64 copyId = SimulationManager()->addSimulation(copySimulation, 1);
    ASSERT_TRUE(copySimulation->loadFromByteArray(m_pSimulation->saveToByteArray(), 1.0));
    EXPECT_TRUE(dynamic_cast<CCylinderPhantom*>(copySimulation->getItem(1, -1)));
    EXPECT_TRUE(dynamic_cast<CFanPhantom*>(copySimulation->getItem(2, -1)));
    SimulationManager()->removeSimulation(copyId, 1);
}

TEST_F(CPhantoms, HandednessAndItemTransforms)
{
    auto* ellipse = phantom<CEllipsePhantom>(PhantomKindEllipse, 1, "El");
    EXPECT_TRUE(ellipse->getIsRightHand());
    CTransform mirror;
    // A single negative scale factor gives a determinant of -1, which turns a right-handed
    // placement into a left-handed one.
    mirror.appendScale(DVector3D(-1, 1, 1), DVector3D(0, 0, 0));
    ellipse->transformItem(mirror, true);
    EXPECT_FALSE(ellipse->getIsRightHand());
    // The span itself is still 1; the sign comes from the handedness, and the header below writes
    // this signed value.
    EXPECT_EQ(ellipse->getSignedSpan(), -1);
    EXPECT_EQ(header(ellipse, PhantomHeaderKill),
              "-phantom kill_El ellipse a1 El.a1 a2 El.a2 b El.b span -1 inside\n");
    // Appending the mirror again restores the hand; without appending it replaces the transform.
    ellipse->transformItem(mirror, true);
    EXPECT_TRUE(ellipse->getIsRightHand());
    ellipse->transformItem(translation(DVector3D(0, 0, 4)), false);
    EXPECT_EQ(ellipse->getPhantomTransform().m_Matrix, translation(DVector3D(0, 0, 4)).m_Matrix);
    // The order of the product matters: the shape matrix stands on the right, so it places the
    // unit shape first and the phantom transform then moves the result.
    EXPECT_EQ(ellipse->getGridTransform(),
              ellipse->getPhantomTransform().m_Matrix * ellipse->getShapeTransform().m_Matrix);
}

TEST_F(CPhantoms, NonFiniteValuesWriteNoSection)
{
    auto* cylinder = phantom<CCylinderPhantom>(PhantomKindCylinder, 1, "C");
    // Unlike the typed setters checked below, the named vector parameter lets the NaN in. The
    // section is then the last barrier, and it writes nothing rather than a partial block.
    cylinder->setParameter("P0", DVector3D(NaN, 0, 0), DVector3D(0, 0, 0));
    bool ok = true;
    EXPECT_EQ(phantomSection(cylinder, {}, &ok), "");
    EXPECT_FALSE(ok);
    // Typed numbers that are not finite are refused.
    cylinder->setParameter("P0", DVector3D(0, 0, 0), DVector3D(0, 0, 0));
    cylinder->setP1(DVector3D(std::numeric_limits<double>::infinity(), 0, 0));
    // The second argument asks for a message, yet none is expected: a value that is not finite is
    // refused silently, unlike a radius out of range.
    EXPECT_FALSE(cylinder->setR0(QPointF(NaN, 0.5), true));
    EXPECT_EQ(cylinder->getP1(), DVector3D(1, 0, 0));
    EXPECT_TRUE(TestPrompt().calls().isEmpty());
}

// --- Cylinder -------------------------------------------------------------------

TEST_F(CPhantoms, CylinderShapeTransformFollowsTheAxis)
{
    auto* cylinder = phantom<CCylinderPhantom>(PhantomKindCylinder, 1, "C");
    EXPECT_EQ(cylinder->getSpan(), 1);
    // The span follows from the two face centres, so it is not offered as a parameter that could
    // contradict them.
    EXPECT_FALSE(cylinder->getDoubleParameterNameList("").contains("Span"));
    // The default cylinder runs from the origin to (1, 0, 0), which is already the local x axis.
    EXPECT_TRUE(cylinder->getShapeTransform().m_bIsIdentity);
    // A pair holds the inner radius in x and the outer radius in y.
    EXPECT_EQ(cylinder->getR0(), QPointF(0, 0.5));

    struct SCase
    {
        DVector3D p0, p1;
    };
    // The last case points against the local x axis. The cross product of the two directions is
    // zero there and yields no rotation axis, so that half turn has to be handled separately.
    const SCase cases[] = {{{1, 2, 3}, {1, 5, 3}}, {{0, 0, 0}, {0, 0, 2}}, {{1, 0, 0}, {2, 1, 1}}, {{0, 0, 0}, {-1, 0, 0}}};
    for (const SCase& c : cases)
    {
        cylinder->setP0(c.p0);
        cylinder->setP1(c.p1);
        const DVector3D d = c.p1 - c.p0;
        EXPECT_DOUBLE_EQ(cylinder->getSpan(), d.length());
        const DMatrix4x4 shape = cylinder->getShapeTransform().m_Matrix;
        expectNear(shape.Map(DVector3D(0, 0, 0)), c.p0);
        // The local axis is as long as the span. In the first case d is (0, 3, 0), so (3, 0, 0)
        // must map to (1, 5, 3). Only the end points are checked; the turn about the axis is left
        // open.
        expectNear(shape.Map(DVector3D(d.length(), 0, 0)), c.p1);
    }
    // Coinciding face centres: span 0 and a pure translation.
    cylinder->setP0(DVector3D(1, 2, 3));
    cylinder->setP1(DVector3D(1, 2, 3));
    EXPECT_EQ(cylinder->getSpan(), 0);
    // With no direction between the centres there is nothing to rotate to, and only the move to
    // the centre remains.
    EXPECT_EQ(cylinder->getShapeTransform().m_Matrix, translation(DVector3D(1, 2, 3)).m_Matrix);
}

TEST_F(CPhantoms, CylinderRadii)
{
    auto* cylinder = phantom<CCylinderPhantom>(PhantomKindCylinder, 1, "C");
    struct SCase
    {
        QPointF radii;
        bool accepted;
        const char* message;
    };
    // The pair 0.6 and -0.5 breaks both rules, and the message shows that the sign is tested
    // before the order. Equal radii and zero radii are accepted.
    const SCase cases[] = {
        {{0.6, 0.5}, false, "Inner radius must be smaller or equal to outer radius"},
        {{-0.1, 0.5}, false, "Cylinder radius must be positive"},
        {{0.6, -0.5}, false, "Cylinder radius must be positive"},
        {{0.5, 0.5}, true, nullptr},
        {{0, 0}, true, nullptr},
    };
    for (const SCase& c : cases)
    {
        // Calls from the previous case would otherwise be counted in this one.
        TestPrompt().clear();
        const QPointF before = cylinder->getR1();
        EXPECT_EQ(cylinder->setR1(c.radii, true), c.accepted);
        EXPECT_EQ(cylinder->getR1(), c.accepted ? c.radii : before);
        if (c.message)
        {
            ASSERT_EQ(TestPrompt().calls().size(), 1);
            EXPECT_EQ(TestPrompt().lastCall().title, "Input Error");
            EXPECT_EQ(TestPrompt().lastCall().text, c.message);
        }
        else
        {
            EXPECT_TRUE(TestPrompt().calls().isEmpty());
        }
    }
    TestPrompt().clear();
    // The same kind of refusal as above, but with false as the second argument no message is
    // shown.
    EXPECT_FALSE(cylinder->setR0(QPointF(1, 0.5), false));
    EXPECT_TRUE(TestPrompt().calls().isEmpty());
}

TEST_F(CPhantoms, CylinderLines)
{
    auto* cylinder = phantom<CCylinderPhantom>(PhantomKindCylinder, 1, "Cyl");
    // Radii belong to one end each: this changes only rmin2 and leaves rmin1 at 0.
    cylinder->setR1(QPointF(0.1, 0.5), true);
    cylinder->setP1(DVector3D(2, 0, 0));
    EXPECT_EQ(vertices(cylinder), "-vertex Cyl.c1 0 0 0\n-vertex Cyl.c2 2 0 0\n");
    EXPECT_EQ(header(cylinder, PhantomHeaderKill),
              "-phantom kill_Cyl cylinder c1 Cyl.c1 c2 Cyl.c2 rmax1 0.5 rmax2 0.5 rmin1 0 rmin2 0.1\n");
    // A cylinder adds a word only when external; the kill header above has no "inside", whereas
    // the other shapes write it.
    cylinder->setParameter("External", true, false);
    EXPECT_EQ(header(cylinder, PhantomHeaderRevive),
              "-phantom revive_Cyl cylinder c1 Cyl.c1 c2 Cyl.c2 rmax1 0.5 rmax2 0.5 rmin1 0 rmin2 0.1 outside\n"
              "-revive\n");
    // The phantom transform, then the item transform, move the vertices; the radii stay.
    cylinder->setPhantomTransform(translation(DVector3D(0, 0, 5)));
    cylinder->setItemTransform(translation(DVector3D(1, 0, 0)));
    // The second centre goes from (2, 0, 0) to (2, 0, 5) by the phantom transform and to (3, 0, 5)
    // by the item transform.
    EXPECT_EQ(vertices(cylinder), "-vertex Cyl.c1 1 0 5\n-vertex Cyl.c2 3 0 5\n");
    EXPECT_TRUE(header(cylinder, PhantomHeaderKill).contains("rmax1 0.5 rmax2 0.5 rmin1 0 rmin2 0.1"));
    // Checks the parsing helper itself, on which the ellipsoid and ellipse tests rely.
    EXPECT_EQ(vertexOf("-vertex Cyl.c1 1 0 5"), DVector3D(1, 0, 5));
}

TEST_F(CPhantoms, CylinderPointsEditedAsShown)
{
    auto* cylinder = phantom<CCylinderPhantom>(PhantomKindCylinder, 1, "C");
    cylinder->setPhantomTransform(translation(DVector3D(5, 0, 0)));
    // The stored point is (1, 0, 0); the getter returns it moved by the phantom transform.
    EXPECT_EQ(cylinder->getP1(), DVector3D(6, 0, 0));
    // The shown point is stored back through the phantom transform.
    cylinder->setP1(cylinder->getP1());
    EXPECT_EQ(cylinder->getParameterDVector3D("P1", DVector3D(1, 0, 0)), DVector3D(1, 0, 0));
    cylinder->setP1(DVector3D(7, 0, 0));
    EXPECT_EQ(cylinder->getP1(), DVector3D(7, 0, 0));
    // The shown 7 is stored as 7 - 5 = 2, and the other centre is still at the origin.
    EXPECT_EQ(cylinder->getSpan(), 2);
    // One coordinate as seen through the item transform.
    cylinder->setItemTransform(translation(DVector3D(0, 10, 0)));
    // The item transform adds 10 in y, so the shown 11 means 1 without it. The getter leaves the
    // item transform out, hence y is 1, while x is the 5 of the phantom transform.
    cylinder->setP0(Y, 11);
    EXPECT_EQ(cylinder->getP0(), DVector3D(5, 1, 0));
    // A transform that cannot be inverted leaves the points as they were.
    DMatrix4x4 flat;
    // Scaling z by zero loses that coordinate, so the matrix has no inverse and an edited point
    // could not be traced back.
    flat.Scale(DVector3D(1, 1, 0));
    CTransform singular;
    singular.setMatrix(flat);
    cylinder->setPhantomTransform(singular);
    cylinder->setP1(DVector3D(3, 3, 3));
    // Reads the stored parameter rather than getP1, which would show the point through the flat
    // transform.
    EXPECT_EQ(cylinder->getParameterDVector3D("P1", DVector3D()), DVector3D(2, 0, 0));
}

// --- Ellipsoid and ellipse ---------------------------------------------------

TEST_F(CPhantoms, EllipsoidLines)
{
    auto* ellipsoid = phantom<CEllipsoidPhantom>(PhantomKindEllipsoid, 1, "E");
    EXPECT_EQ(ellipsoid->getA(), 0.5);
    EXPECT_EQ(ellipsoid->getB(), 0.25);
    ellipsoid->setA2(DVector3D(2, 0, 0));
    ellipsoid->setB(0.5);
    const QStringList lines = vertices(ellipsoid).split('\n');
    // Three vertices, and an empty string after the final line break.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], "-vertex E.a1 0 0 0");
    EXPECT_EQ(lines[1], "-vertex E.a2 2 0 0");
    EXPECT_TRUE(lines[2].startsWith("-vertex E.b  1 ")) << lines[2].toStdString();
    // The vertex is the midpoint (1, 0, 0) plus B times a unit vector across the axis. That vector
    // is the cross product of the axis with (3.4, 19.7, 23.12), which is (0, -23.12, 19.7) for the
    // x axis with length about 30.375; half of it gives -0.380579 and 0.324283.
    expectNear(vertexOf(lines[2]), DVector3D(1, -0.380579, 0.324283), 1e-6);
    EXPECT_EQ(header(ellipsoid, PhantomHeaderKill), "-phantom kill_E ellipsoid a1 E.a1 a2 E.a2 b E.b inside\n");
    EXPECT_EQ(header(ellipsoid, PhantomHeaderShape), "-shape shape_E ellipsoid a1 E.a1 a2 E.a2 b E.b inside\n");
}

TEST_F(CPhantoms, EllipsoidAlongTheReferenceDirectionKeepsB)
{
    auto* ellipsoid = phantom<CEllipsoidPhantom>(PhantomKindEllipsoid, 1, "E");
    ellipsoid->setB(1);
    // All three axes are parallel to the reference direction, where the usual cross product
    // vanishes and another direction must be used.
    for (const DVector3D& a2 : {DVector3D(3.4, 19.7, 23.12), DVector3D(6.8, 39.4, 46.24), DVector3D(-3.4, -19.7, -23.12)})
    {
        ellipsoid->setA2(a2);
        const DVector3D b = vertexOf(vertices(ellipsoid).split('\n').value(2));
        // The first end stays at the origin, so the midpoint is half of a2.
        const DVector3D fromMiddle = b - a2 * 0.5;
        // The values are read back from text, so this tolerance also requires the vertex lines to
        // carry many more digits than the six of the initial values.
        EXPECT_NEAR(fromMiddle.length(), 1, 1e-9);
        EXPECT_NEAR(fromMiddle.x * a2.x + fromMiddle.y * a2.y + fromMiddle.z * a2.z, 0, 1e-9);
    }
    // A degenerate axis still puts the vertex at the midpoint.
    ellipsoid->setA2(DVector3D(0, 0, 0));
    // Without an axis there is no direction across it, so B is not applied, and the line still
    // holds finite numbers.
    EXPECT_EQ(vertices(ellipsoid).split('\n').value(2), "-vertex E.b  0 0 0");
}

TEST_F(CPhantoms, EllipsoidEdits)
{
    auto* ellipsoid = phantom<CEllipsoidPhantom>(PhantomKindEllipsoid, 1, "E");
    ellipsoid->setPhantomTransform(translation(DVector3D(0, 3, 0)));
    // Writing back the value just shown counts as no change.
    ellipsoid->setA1(ellipsoid->getA1());
    // The default passed in comes back, which proves that the parameter was not stored at all.
    EXPECT_EQ(ellipsoid->getParameterDVector3D("A1", DVector3D(9, 9, 9)), DVector3D(9, 9, 9));
    // Half length about the midpoint.
    ellipsoid->setA(1.5);
    // The midpoint is (0.5, 3, 0), so the ends go to 0.5 - 1.5 = -1 and 0.5 + 1.5 = 2 along x.
    EXPECT_EQ(ellipsoid->getA1(), DVector3D(-1, 3, 0));
    EXPECT_EQ(ellipsoid->getA2(), DVector3D(2, 3, 0));
    EXPECT_EQ(ellipsoid->getA(), 1.5);

    struct SCase
    {
        double value;
        bool stored;
    };
    for (const SCase& c : {SCase{-1, false}, SCase{0, true}})
    {
        TestPrompt().clear();
        ellipsoid->setB(c.value);
        EXPECT_EQ(ellipsoid->getB() == c.value, c.stored);
        EXPECT_EQ(TestPrompt().calls().size(), c.stored ? 0 : 1);
    }
    // Repeated because the last round of the loop cleared the prompt.
    ellipsoid->setB(-1);
    EXPECT_EQ(TestPrompt().lastCall().text, "Ellipsoid semi-axis must be positive");
    ellipsoid->setA(-1);
    EXPECT_EQ(TestPrompt().lastCall().text, "Ellipsoid semi-axis must be positive");
    EXPECT_EQ(ellipsoid->getA(), 1.5);
}

TEST_F(CPhantoms, EllipseLinesAndEdits)
{
    auto* ellipse = phantom<CEllipsePhantom>(PhantomKindEllipse, 1, "El");
    EXPECT_EQ(ellipse->getA(), 0.5);
    EXPECT_EQ(ellipse->getB(), 0.25);
    EXPECT_EQ(ellipse->getSpan(), 1);
    EXPECT_EQ(ellipse->getAngleDeg(), 0);
    // Unlike on the ellipsoid, the third vertex is measured from a1 and not from the midpoint: a1
    // is the origin, so B of 0.25 gives (0, 0.25, 0).
    EXPECT_EQ(vertices(ellipse), "-vertex El.a1 0 0 0\n-vertex El.a2 1 0 0\n-vertex El.b  0 0.25 0\n");
    EXPECT_EQ(header(ellipse, PhantomHeaderKill), "-phantom kill_El ellipse a1 El.a1 a2 El.a2 b El.b span 1 inside\n");

    // The angle turns the third vertex about the axis.
    ellipse->setAngleDeg(90);
    // A quarter turn takes the vertex from +y to -z, which fixes the sense of a positive angle.
    expectNear(vertexOf(vertices(ellipse).split('\n').value(2)), DVector3D(0, 0, -0.25));
    struct SCase
    {
        double angle;
        bool stored;
    };
    // Both limits are included. After a refused angle the last accepted one, -360, stays in place.
    for (const SCase& c : {SCase{360, true}, SCase{-360, true}, SCase{360.5, false}, SCase{-400, false}})
    {
        TestPrompt().clear();
        ellipse->setAngleDeg(c.angle);
        EXPECT_EQ(ellipse->getAngleDeg() == c.angle, c.stored) << c.angle;
        EXPECT_EQ(TestPrompt().lastCall().text, c.stored ? "" : "Ellipse angle outside range [-360, 360]");
    }
    ellipse->setB(-1);
    EXPECT_EQ(TestPrompt().lastCall().text, "Ellipse semi-axis must be positive");
    // A negative span is accepted and written as it is, so the sign need not come from a mirrored
    // placement.
    ellipse->setSpan(-2);
    ellipse->setParameter("External", true, false);
    EXPECT_EQ(header(ellipse, PhantomHeaderRevive),
              "-phantom revive_El ellipse a1 El.a1 a2 El.a2 b El.b span -2 outside\n-revive\n");
    // The third vertex follows the whole placement, item transform included.
    ellipse->setAngleDeg(0);
    ellipse->setA2(DVector3D(0, 2, 0));
    ellipse->setItemTransform(translation(DVector3D(0, 0, 1)));
    // With the axis along y, the vertex direction turns with it from +y to -x, giving (-0.25, 0,
    // 0); the item transform then lifts it to z = 1.
    expectNear(vertexOf(vertices(ellipse).split('\n').value(2)), DVector3D(-0.25, 0, 1));
}

// --- Region -------------------------------------------------------------------

TEST_F(CPhantoms, RegionShapeLines)
{
    auto* region = phantom<CRegionPhantom>(PhantomKindRegion, 1, "Box");
    struct SCase
    {
        DVector3D start, end;
        const char* line;
    };
    // The marker for a bound that is not set.
    const double u = 999999;
    // A start bound alone writes "greater than" and an end bound alone "less than". When both are
    // set they are put in order first, so 5 and 1 become x > 1 and x < 5. An axis with no bound is
    // left out.
    const SCase cases[] = {
        {{u, u, u}, {u, u, u}, "-phantom kill_Box region inside\n"},
        {{0, u, -1}, {2, u, 1}, "-phantom kill_Box region x > 0 x < 2 z > -1 z < 1 inside\n"},
        {{5, u, u}, {1, u, u}, "-phantom kill_Box region x > 1 x < 5 inside\n"},
        {{u, u, u}, {3, u, u}, "-phantom kill_Box region x < 3 inside\n"},
        {{u, 7, u}, {u, u, u}, "-phantom kill_Box region y > 7 inside\n"},
    };
    for (const SCase& c : cases)
    {
        region->setStartPoint(c.start);
        region->setEndPoint(c.end);
        EXPECT_EQ(header(region, PhantomHeaderKill), c.line);
    }
    EXPECT_EQ(vertices(region), "");
    // The phantom transform does not enter the file.
    region->setPhantomTransform(translation(DVector3D(1, 1, 1)));
    region->setParameter("External", true, false);
    EXPECT_EQ(header(region, PhantomHeaderRevive), "-phantom revive_Box region y > 7 outside\n-revive\n");
    // The start point is read back without the transform as well, and still holds the value of the
    // last case.
    EXPECT_EQ(region->getStartPoint(), DVector3D(u, 7, u));
}

// --- Fan ------------------------------------------------------------------------

TEST_F(CPhantoms, NewFan)
{
    auto* fan = phantom<CFanPhantom>(PhantomKindFan, 1, "F");
    EXPECT_EQ(fan->getParameterInt("PointCount", 0), 4);
    EXPECT_EQ(fan->getSpan(), 1);
    // A new fan is the unit square. Being convex, it is written as one shape that lists all its
    // points, with the vertex lines indented.
    EXPECT_EQ(phantomSection(fan), "# Phantom: F (2001)\n"
                                   "    -vertex F.p1 0 0 0\n"
                                   "    -vertex F.p2 1 0 0\n"
                                   "    -vertex F.p3 1 1 0\n"
                                   "    -vertex F.p4 0 1 0\n"
                                   "-phantom kill_F fan.cylinder np F.p1 np F.p2 np F.p3 np F.p4 span 1 inside\n"
                                   "-chimera do.not.cut.holes.in all\n");
    // Three points are always one convex fan.
    fan->setPointList({DVector3D(0, 0, 0), DVector3D(0, 1, 0), DVector3D(1, 0, 0)});
    // These points run clockwise as seen from +z, yet the span stays 1.
    EXPECT_EQ(header(fan, PhantomHeaderKill), "-phantom kill_F fan.cylinder np F.p1 np F.p2 np F.p3 span 1 inside\n");
}

TEST_F(CPhantoms, FanPointsStayInThePlaneOfTheFirstThree)
{
    auto* fan = phantom<CFanPhantom>(PhantomKindFan, 1, "F");
    // The first three points lie in z = 0, so the given height of 3 is dropped. The point is
    // returned as it was stored.
    EXPECT_EQ(fan->addPoint(DVector3D(0.5, 0.5, 3)), DVector3D(0.5, 0.5, 0));
    EXPECT_EQ(fan->getBasePointList().value(4), DVector3D(0.5, 0.5, 0));
    EXPECT_EQ(fan->getParameterInt("PointCount", 0), 5);

    // Indices outside the list and unchanged points change nothing.
    const QByteArray before = fan->saveToByteArray();
    fan->removePoint(-1);
    fan->removePoint(5);
    fan->setPoint(5, DVector3D(1, 2, 0));
    fan->setPoint(1, DVector3D(1, 0, 0));
    fan->swapPoint(0, 5);
    EXPECT_EQ(fan->saveToByteArray(), before);
    fan->removePoint(4);
    fan->swapPoint(0, 2);
    EXPECT_EQ(fan->getBasePointList(), QVector<DVector3D>({{1, 1, 0}, {1, 0, 0}, {0, 0, 0}, {0, 1, 0}}));

    // A damaged count never reads past the stored points.
    fan->setParameter("PointCount", qint64(1) << 50, qint64(0));
    EXPECT_EQ(fan->getBasePointList().size(), 4);
}

TEST_F(CPhantoms, FanPointEditsUnderATransformMoveOnlyThatPoint)
{
    auto* fan = phantom<CFanPhantom>(PhantomKindFan, 1, "F");
    CTransform placement;
    placement.appendRotate(Z, 0.3);
    // The rotation is on the right and is applied first, then the shift by 10 along x.
    placement.setMatrix(translation(DVector3D(10, 0, 0)).m_Matrix * placement.m_Matrix);
    fan->setPhantomTransform(placement);
    const QVector<DVector3D> before = fan->getBasePointList();
    const DVector3D moved = placement.m_Matrix.Map(DVector3D(2, 0, 0));
    // Points are set as seen through the phantom transform, so this one must be stored as (2, 0,
    // 0).
    fan->setPoint(1, moved);
    QVector<DVector3D> expected = before;
    const QVector<DVector3D> after = fan->getBasePointList();
    expectNear(after.value(1), DVector3D(2, 0, 0));
    // The edited point has gone through the inverse and is only nearly exact, so its actual value
    // is taken over. The comparison that follows can then be exact for the others, which must not
    // pick up rounding from an edit elsewhere.
    expected[1] = after.value(1);
    EXPECT_EQ(after, expected);
    expectNear(fan->getPoint(1), moved);

    fan->addPoint(placement.m_Matrix.Map(DVector3D(0, 2, 0)));
    expectNear(fan->getBasePointList().value(4), DVector3D(0, 2, 0));
    EXPECT_EQ(fan->getBasePointList().mid(0, 4), expected);

    // The vertices follow the phantom transform, then the item transform.
    fan->setPhantomTransform(translation(DVector3D(0, 0, 1)));
    fan->setItemTransform(translation(DVector3D(0, 1, 0)));
    EXPECT_TRUE(vertices(fan).startsWith("    -vertex F.p1 0 1 1\n"));
}

TEST_F(CPhantoms, ConcaveFanIsWrittenByTriangles)
{
    add<CZone>(ItemTypeZone, 1, "Wing");
    auto* fan = phantom<CFanPhantom>(PhantomKindFan, 2, "F");
    fan->addSubjectData(1, PhantomActionKill);
    // The corner at (1, 1) points inwards, which makes the outline concave.
    const QVector<DVector3D> lShape = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}};
    // The same outline started at its reflex corner turns the other way at its first three points.
    const QVector<DVector3D> fromReflex = {{2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}, {0, 0, 0}, {2, 0, 0}};
    struct SCase
    {
        const QVector<DVector3D>* points;
        const char* span;
    };
    // The first three points decide the sign. For the L they give 2 * 1 - 0 * 1 = 2, a left turn
    // and span 1; for the other start they give -1 * 1 - 0 * 0 = -1, a right turn and span -1.
    for (const SCase& c : {SCase{&lShape, "1"}, SCase{&fromReflex, "-1"}})
    {
        fan->setPointList(*c.points);
        const QStringList lines = phantomSection(fan).split('\n');
        // One title, six vertices, three lines for each of the 6 - 2 = 4 triangles, and the empty
        // string after the last line break.
        ASSERT_EQ(lines.size(), 1 + 6 + 4 * 3 + 1);
        EXPECT_EQ(lines[0], "# Phantom: F (2001)");
        for (int i = 1; i <= 6; ++i)
            EXPECT_TRUE(lines[i].startsWith(QStringLiteral("    -vertex F.p%1 ").arg(i)));
        const QRegularExpression shape(
            QStringLiteral("^-phantom kill_F_Triangle(\\d) fan\\.cylinder np F\\.p\\d np F\\.p\\d np F\\.p\\d span (\\S+) "
                           "inside$"));
        for (int t = 0; t < 4; ++t)
        {
            // Triangle blocks begin after the title and six vertices, at index 7, and take three
            // lines each: the header, the line that stops all cutting, and the subject.
            const QRegularExpressionMatch match = shape.match(lines[7 + 3 * t]);
            ASSERT_TRUE(match.hasMatch()) << lines[7 + 3 * t].toStdString();
            EXPECT_EQ(match.captured(1), QString::number(t + 1));
            EXPECT_EQ(match.captured(2), c.span);
            EXPECT_EQ(lines[8 + 3 * t], "-chimera do.not.cut.holes.in all");
            EXPECT_EQ(lines[9 + 3 * t], "\t-chimera cut.holes.in Wing");
        }
    }
    // Without subjects or initial values a concave fan is written whole.
    fan->clearSubjectData(1, PhantomActionKill);
    EXPECT_TRUE(phantomSection(fan).endsWith(
        "-phantom kill_F fan.cylinder np F.p1 np F.p2 np F.p3 np F.p4 np F.p5 np F.p6 span 1 inside\n"
        "-chimera do.not.cut.holes.in all\n"));
    // Initial values: a shape line and the "-init" line per triangle.
    fan->setParameter("Vz", 3);
    const QString text = phantomSection(fan);
    // With no subject left the initial value alone brings the triangles back, and each of the four
    // must repeat it.
    EXPECT_EQ(text.count("-init w = 3\n"), 4);
    EXPECT_TRUE(text.contains("-shape shape_F_Triangle4 fan.cylinder"));
}
