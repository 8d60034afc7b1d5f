/*
 * Keeps a phantom's placement, its kill and revive subjects and its initial values, and writes
 * them as a section of the solver's input file. A stored point passes through the phantom
 * transform to become a shown point, then through the item transform to become a written vertex;
 * edits travel the same path backwards through inverses. Setters refuse numbers that are not
 * finite, and export checks the values again before writing. The effective transform derives from
 * the phantom and shape transforms, so a change to either has to be followed by
 * updateEffectiveTransform.
 */
#include "modules/dravo/model/CPhantom.h"

#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "data/grid/GridGeometry.h"
#include "framework/CDebugger.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/IPrompt.h"
#include "framework/ISimulation.h"
#include "framework/NameLists.h"
#include "modules/dravo/model/CCylinderPhantom.h"
#include "modules/dravo/model/CDravoSimulation.h"
#include "modules/dravo/model/CEllipsePhantom.h"
#include "modules/dravo/model/CEllipsoidPhantom.h"
#include "modules/dravo/model/CFanPhantom.h"
#include "modules/dravo/model/CRegionPhantom.h"
#include "modules/dravo/solver/DravoTables.h"
#include "modules/dravo/model/DravoZonePieces.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cmath>

namespace
{
// Marks an initial value as absent, so a quantity set to exactly 999999 reads as unset and is left
// out of the export. It is finite and therefore passes the finiteness checks.
const double NotSet = 999999;
const DVector3D g_DefaultA1(0, 0, 0);
const DVector3D g_DefaultA2(1, 0, 0);
const double g_DefaultB = 0.25;

// The flow quantities of the initial values, in the order they are written.
const char* const g_sQuantities[] = {"Vx", "Vy", "Vz", "Pressure", "Temperature", "GasFraction", "VaporFraction"};

// Whether a value names one of the two subject lists.
bool isSubjectList(qint64 list)
{
    return list == PhantomActionKill || list == PhantomActionRevive;
}

// The item id is part of the key's name, not its value: item 42 in list 1 has the key
// "Subject.1.42.Data". Finding, matching and shifting subjects therefore all work on parameter
// names.
QString subjectKey(qint64 itemId, qint64 list)
{
    return QStringLiteral("Subject.%1.%2.Data").arg(list).arg(itemId);
}
} // namespace

// A kind outside the name list is still stored, but sets no description.
CPhantom::CPhantom(qint64 kind)
{
    setItemType(ItemTypePhantom);
    setMask(32);
    setItemKind(kind);
    const QStringList& names = PhantomTypeNameList();
    if (kind >= 0 && kind < names.size())
        setDescription(names.at(int(kind)));
}

CPhantom::~CPhantom() = default;

// The caller owns the new object and has to handle null, the result for an unknown kind.
CPhantom* CPhantom::createPhantom(qint64 kind)
{
    switch (kind) {
    case PhantomKindRegion:
        return new CRegionPhantom;
    case PhantomKindEllipse:
        return new CEllipsePhantom;
    case PhantomKindEllipsoid:
        return new CEllipsoidPhantom;
    case PhantomKindCylinder:
        return new CCylinderPhantom;
    case PhantomKindFan:
        return new CFanPhantom;
    default:
        Debugger()->Debug(QStringLiteral("Phantom kind %1 is unknown; no phantom is made").arg(kind));
        return nullptr;
    }
}

qint64 CPhantom::getPhantomKind() const
{
    return getItemKind();
}

CTransform CPhantom::getShapeTransform() const
{
    return m_ShapeTransform;
}

// Replaces the placement as a whole. The effective transform is recomputed before the drawings are
// refreshed, so they do not see the old product.
void CPhantom::setPhantomTransform(const CTransform& transform)
{
    m_PhantomTransform.setMatrix(transform.m_Matrix);
    updateEffectiveTransform();
    // The drawings follow the placement (and the ellipse the sign of its span).
    updateSelectable();
}

CTransform CPhantom::getPhantomTransform() const
{
    return m_PhantomTransform;
}

void CPhantom::updateData()
{}

// The shape matrix stands on the right and so acts first: it puts the basic shape in place, and
// the phantom transform then moves the result.
void CPhantom::updateEffectiveTransform()
{
    m_EffectiveTransform.setMatrix(m_PhantomTransform.m_Matrix * m_ShapeTransform.m_Matrix);
}

QByteArray CPhantom::saveToByteArray() const
{
    CByteWriter writer;
    writer << CDravoItem::saveToByteArray() << m_EffectiveTransform.m_Matrix << m_ShapeTransform.m_Matrix
           << m_PhantomTransform.m_Matrix;
    return writer.bytes();
}

// Reads in the order saveToByteArray writes: item bytes, effective, shape, phantom. All matrices
// are read and checked before the base class loads, so truncated data or a NaN leaves the phantom
// as it was.
bool CPhantom::loadFromByteArray(QByteArray bytes, double version)
{
    CByteReader reader(bytes);
    QByteArray item;
    DMatrix4x4 matrices[3];
    if (!reader.read(item) || !reader.read(matrices[0]) || !reader.read(matrices[1]) || !reader.read(matrices[2]))
        return false;
    for (const DMatrix4x4& matrix : matrices) {
        CTransform transform;
        transform.m_Matrix = matrix;
        if (!isFiniteTransform(transform)) {
            Debugger()->Debug(
                QStringLiteral("Phantom %1: a stored transform is not finite; nothing is loaded").arg(getId()));
            return false;
        }
    }
    if (!CDravoItem::loadFromByteArray(item, version))
        return false;
    // The effective matrix is restored as stored, not recomputed, because setGridTransform can
    // have made it differ from the product of the other two.
    m_EffectiveTransform.setMatrix(matrices[0]);
    m_ShapeTransform.setMatrix(matrices[1]);
    m_PhantomTransform.setMatrix(matrices[2]);
    return true;
}

DMatrix4x4 CPhantom::getGridTransform() const
{
    return m_EffectiveTransform.m_Matrix;
}

// Changes the effective matrix alone. The next updateEffectiveTransform overwrites it with the
// product of the phantom and shape matrices.
void CPhantom::setGridTransform(const DMatrix4x4& transform)
{
    m_EffectiveTransform.setMatrix(transform);
}

// With append the new transform acts after the present placement, hence its place on the left;
// without it the placement is replaced.
void CPhantom::transformItem(const CTransform& transform, bool append)
{
    m_PhantomTransform.setMatrix(append ? transform.m_Matrix * m_PhantomTransform.m_Matrix : transform.m_Matrix);
    updateEffectiveTransform();
    CDravoItem::transformItem(transform, append);
    updateSelectable();
}

// The id is cleared from both lists, since nothing here tells which one holds it.
void CPhantom::itemIdDeleted(qint64 id)
{
    clearSubjectData(id, PhantomActionRevive);
    clearSubjectData(id, PhantomActionKill);
    CDravoItem::itemIdDeleted(id);
}

bool CPhantom::getIsNamingAnyOf(const QSet<qint64>& idSet) const
{
    // Every name under a subject list, read as a 64-bit id.
    for (qint64 list : {qint64(PhantomActionKill), qint64(PhantomActionRevive)})
        for (const QString& name : getSubParameterNameList(QStringLiteral("Subject.%1").arg(list))) {
            bool ok = false;
            // A name that is no number converts to 0, so ok is tested as well; otherwise such a
            // name would match an id 0 in the set.
            if (idSet.contains(name.toLongLong(&ok)) && ok)
                return true;
        }
    return CDravoItem::getIsNamingAnyOf(idSet);
}

void CPhantom::itemIdsDeleted(const QVector<qint64>& ids, const QSet<qint64>& idSet)
{
    for (qint64 id : ids) {
        clearSubjectData(id, PhantomActionRevive);
        clearSubjectData(id, PhantomActionKill);
    }
    CDravoItem::itemIdsDeleted(ids, idSet);
}

void CPhantom::applyIdOffset(qint64 offset)
{
    applySubParameterOffset(QStringLiteral("Subject.*.*"), offset);
    CDravoItem::applyIdOffset(offset);
}

// Tells whether a list needs its own block in the export. An id whose item no longer exists still
// counts here; exportSubjectList passes over it later.
bool CPhantom::hasWrittenSubjects(qint64 list, const QVector<qint64>& excludedIds) const
{
    for (qint64 id : getSubjectItemIdList(list))
        if (!excludedIds.contains(id))
            return true;
    return false;
}

// Both checks come before the first output, so a refused phantom leaves no partial section in the
// stream and takes no number from the item counter.
bool CPhantom::beginSection(QTextStream& stream) const
{
    CDravoSimulation* simulation = getDravoSimulation();
    if (!simulation)
        return false;
    if (!hasFiniteValues()) {
        Debugger()->Debug(QStringLiteral("Phantom %1: a value is not finite; its section is not written").arg(getId()));
        return false;
    }
    stream << "# Phantom: " << getFullName() << " (" << simulation->takeItemCounter(ItemTypePhantom) << ")\n";
    return true;
}

// Writes up to three blocks, kill, revive and initial values, each with its own header. The
// vertices go out once, ahead of the first header: with only revive subjects and a Vx value, the
// order is vertices, revive header, subject list, shape header, "-init" line.
bool CPhantom::exportInputFile(QTextStream& stream, const QVector<qint64>& excludedIds) const
{
    if (!beginSection(stream))
        return false;
    bool ok = true;
    bool verticesDone = false;
    if (hasWrittenSubjects(PhantomActionKill, excludedIds)) {
        ok = writeVertices(stream);
        verticesDone = true;
        if (ok)
            ok = exportHeader(stream, PhantomHeaderKill) && exportSubjectList(stream, PhantomActionKill, excludedIds);
    }
    if (hasWrittenSubjects(PhantomActionRevive, excludedIds)) {
        if (!verticesDone)
            ok = ok && writeVertices(stream);
        verticesDone = true;
        if (ok)
            ok = exportHeader(stream, PhantomHeaderRevive) &&
                 exportSubjectList(stream, PhantomActionRevive, excludedIds);
    }
    const QString initial = initialValueText();
    if (!initial.isEmpty()) {
        if (!verticesDone)
            ok = ok && writeVertices(stream);
        verticesDone = true;
        ok = ok && exportHeader(stream, PhantomHeaderShape);
        stream << initial << "\n";
    }
    // With no subjects and no initial values the phantom is still written, as a kill header with
    // an empty subject list.
    if (!verticesDone)
        ok = ok && writeVertices(stream) && exportHeader(stream, PhantomHeaderKill) &&
             exportSubjectList(stream, PhantomActionKill, excludedIds);
    return ok;
}

bool CPhantom::exportSubjectList(QTextStream& stream, PhantomAction_e list, const QVector<qint64>& excludedIds) const
{
    const ISimulation* simulation = getSimulation();
    if (!simulation)
        return false;
    if (!isSubjectList(list)) {
        Debugger()->Debug(QStringLiteral("Phantom %1: subject list %2 is neither kill nor revive; nothing is written")
                              .arg(getId())
                              .arg(qint64(list)));
        return false;
    }
    // This line covers all zones, so it has to precede the lines that name single zones to cut.
    stream << "-chimera do.not.cut.holes.in all\n";
    for (qint64 id : getSubjectItemIdList(list)) {
        if (excludedIds.contains(id))
            continue;
        // A subject that is gone is logged and passed over without failing the export; the result
        // stays true.
        const auto* item = dynamic_cast<const CDravoItem*>(simulation->getItem(id, -1));
        if (!item) {
            Debugger()->Debug(
                QStringLiteral("Phantom %1: subject %2 no longer exists; it is not written").arg(getId()).arg(id));
            continue;
        }
        if (item->getNameInFile(-1) == QLatin1String("NONAME"))
            Debugger()->Debug(QStringLiteral("Phantom ") + getFullName() + QStringLiteral(": subject ") +
                              item->getFullName() + QStringLiteral(" (item type ") +
                              QString::number(item->getItemType()) + QStringLiteral(") has no name"));
        // A cut zone exists in the file only as its crop pieces.
        for (const SZonePiece& piece : getZonePieceList(*item))
            stream << "\t-chimera cut.holes.in " << item->getNameInFile(piece.index) << "\n";
    }
    return true;
}

// Joins the set quantities into one line: the first is prefixed with "-init ", later ones with ",
// ". Gas and vapor fractions are left out while the solver does not solve for them, even if a
// value is stored. An empty result means that no shape block is needed.
QString CPhantom::initialValueText() const
{
    const CDravoSimulation* simulation = getDravoSimulation();
    if (!simulation)
        return QString();
    const bool gas = simulation->getSolver().getParameterBool("Flow.SolveGas", false);
    const bool vapor = simulation->getSolver().getParameterBool("Flow.SolveVapor", false);
    QString text;
    for (const char* quantity : g_sQuantities) {
        const QString name = QLatin1String(quantity);
        const double value = getParameter(name);
        if (value == NotSet || (name == QLatin1String("GasFraction") && !gas) ||
            (name == QLatin1String("VaporFraction") && !vapor))
            continue;
        const QString keyword = getBCParameterNameInFile(name);
        if (keyword.isEmpty())
            continue;
        const QString item = QStringLiteral("%1 = %2").arg(keyword, number(value));
        text = text.isEmpty() ? QStringLiteral("-init ") + item : text + QStringLiteral(", ") + item;
    }
    return text;
}

// Subtracting the mapped origin removes the translation, and the triple product of the three
// mapped axes is then negative for a mirroring transform. Scaling x by -1 gives (-1,0,0) x (0,1,0)
// = (0,0,-1), whose product with (0,0,1) is -1, so the result is false. A flattened transform
// gives 0 and counts as right-handed.
bool CPhantom::getIsRightHand() const
{
    const DMatrix4x4& m = m_PhantomTransform.m_Matrix;
    const DVector3D o = m.Map(DVector3D(0, 0, 0));
    const DVector3D ex = m.Map(DVector3D(1, 0, 0));
    const DVector3D ey = m.Map(DVector3D(0, 1, 0));
    const DVector3D ez = m.Map(DVector3D(0, 0, 1));
    return !(dot(cross(ex - o, ey - o), ez - o) < 0);
}

double CPhantom::getParameter(const QString& quantity) const
{
    return getParameterDouble(QStringLiteral("Parameter.%1").arg(quantity), NotSet);
}

void CPhantom::setParameter(const QString& quantity, double value)
{
    if (acceptsNumbers({value}, "an initial value"))
        setParameter(QStringLiteral("Parameter.%1").arg(quantity), value, NotSet);
}

QVector<qint64> CPhantom::getSubjectItemIdList(qint64 list) const
{
    if (!isSubjectList(list))
        return QVector<qint64>();
    return getSubParameterIdList(QStringLiteral("Subject.%1").arg(list));
}

// Adding to one list takes the item out of the other, so an item added here is not both killed and
// revived. The other list is (list + 1) % 2, 1 giving 0 and 0 giving 1, which relies on the two
// actions having these values.
void CPhantom::addSubjectData(qint64 itemId, qint64 list)
{
    if (!isSubjectList(list)) {
        Debugger()->Debug(
            QStringLiteral("Phantom %1: subject list %2 is neither kill nor revive").arg(getId()).arg(list));
        return;
    }
    setParameter(subjectKey(itemId, list), true, false);
    clearSubjectData(itemId, (list + 1) % 2);
}

void CPhantom::clearSubjectData(qint64 itemId, qint64 list)
{
    if (isSubjectList(list))
        setParameter(subjectKey(itemId, list), false, false);
}

DVector3D CPhantom::mapByPhantom(const DVector3D& point) const
{
    return m_PhantomTransform.m_bIsIdentity ? point : m_PhantomTransform.m_Matrix.Map(point);
}

DVector3D CPhantom::vertexOf(const DVector3D& point) const
{
    return toItemFrame(mapByPhantom(point));
}

// Applies the inverse of a transform. On false the result is not written, so callers have to test
// the return value before using the point.
bool CPhantom::mapBack(const CTransform& transform, const DVector3D& point, DVector3D* result, const char* what) const
{
    if (transform.m_bIsIdentity) {
        *result = point;
        return true;
    }
    bool invertible = false;
    const CTransform inverse = transform.getInvert(&invertible);
    if (!invertible) {
        Debugger()->Debug(QStringLiteral("Phantom %1: its %2 cannot be inverted; the points stay as they were")
                              .arg(getId())
                              .arg(QLatin1String(what)));
        return false;
    }
    *result = inverse.m_Matrix.Map(point);
    return true;
}

bool CPhantom::toStored(const DVector3D& shown, DVector3D* stored) const
{
    return mapBack(m_PhantomTransform, shown, stored, "transform");
}

DVector3D CPhantom::toItemFrame(const DVector3D& shown) const
{
    const CTransform& item = getItemTransform();
    return item.m_bIsIdentity ? shown : item.m_Matrix.Map(shown);
}

bool CPhantom::fromItemFrame(const DVector3D& point, DVector3D* shown) const
{
    return mapBack(getItemTransform(), point, shown, "item transform");
}

// Replaces one coordinate as seen in the item frame and gives the point back in the shown frame.
// False means either that the coordinate already has this value or that the item transform has no
// inverse; in both cases the result is untouched.
bool CPhantom::replaceCoordinate(const DVector3D& shown, Axis_e axis, double value, DVector3D* result) const
{
    DVector3D point = toItemFrame(shown);
    double& coordinate = axis == X ? point.x : (axis == Y ? point.y : point.z);
    if (coordinate == value)
        return false;
    coordinate = value;
    return fromItemFrame(point, result);
}

QString CPhantom::vertexLine(const QString& name, const DVector3D& point, const QString& indent)
{
    // All four texts go into a single arg call, so a "%2" inside the name is not taken for a place
    // marker. Fifteen significant digits keep far more of a position than the six of number().
    return indent + QStringLiteral("-vertex %1 %2 %3 %4\n")
                        .arg(name, QString::number(point.x, 'g', 15), QString::number(point.y, 'g', 15),
                             QString::number(point.z, 'g', 15));
}

// Six significant digits: 101325 stays "101325", while 1234567 becomes "1.23457e+06".
QString CPhantom::number(double value)
{
    return QString::number(value, 'g', 6);
}

bool CPhantom::writeShapeLine(QTextStream& stream, PhantomHeader_e header, const QString& text,
                              const QString& suffix) const
{
    static const char* const words[] = {"kill", "revive", "shape"};
    // The header indexes the word table, so the range test must come first, and the table's order
    // has to follow the enum's.
    if (header < PhantomHeaderKill || header > PhantomHeaderShape) {
        Debugger()->Debug(QStringLiteral("Phantom %1: header kind %2 is unknown; no shape line is written")
                              .arg(getId())
                              .arg(qint64(header)));
        return false;
    }
    stream << (header == PhantomHeaderShape ? "-shape " : "-phantom ") << words[header] << '_' << getNameInFile(-1)
           << suffix << ' ' << text << "\n";
    if (header == PhantomHeaderRevive)
        stream << "-revive\n";
    return true;
}

QString CPhantom::sideWord() const
{
    return getParameterBool("External", false) ? QStringLiteral("outside") : QStringLiteral("inside");
}

// Builds a shape transform that turns the X axis towards second and moves the origin to first. The
// distance between the points adds no scaling.
void CPhantom::setShapeAlong(const DVector3D& first, const DVector3D& second, double angleX)
{
    const DVector3D d = second - first;
    const double ay = std::atan2(d.z, d.x);
    // Turning by ay about Y brings the direction into the XY plane, where az is its remaining
    // slope; the shape then applies the opposite turns in reverse order. For d = (0,0,2), ay is a
    // quarter turn, r is (2,0,0) and az is 0. Equal points give two zero angles, which leaves the
    // axes unturned.
    const DVector3D r = CTransform::Rotate(ay, Y, d);
    const double az = std::atan2(r.y, r.x);
    CTransform shape;
    shape.appendRotate(Z, az);
    shape.appendRotate(Y, -ay);
    if (angleX != 0)
        shape.appendRotate(X, angleX);
    DMatrix4x4 translation;
    translation.Translate(first);
    m_ShapeTransform.setMatrix(translation * shape.m_Matrix);
    updateEffectiveTransform();
}

void CPhantom::showInputError(const QString& text)
{
    Prompt().message(nullptr, PromptCritical, QCoreApplication::translate("CPhantom", "Input Error"), text,
                     PromptButton::Ok);
}

// Stores a point given in the shown frame, after undoing the phantom transform. Nothing is stored
// on false, and the drawings are not refreshed here, so that is left to the caller.
bool CPhantom::storeShownPoint(const QString& key, const DVector3D& shown, const DVector3D& defaultValue)
{
    DVector3D stored;
    if (!acceptsNumbers({shown.x, shown.y, shown.z}, "a point") || !toStored(shown, &stored))
        return false;
    setParameter(key, stored, defaultValue);
    return true;
}

DVector3D CPhantom::getStoredA1() const
{
    return getParameterDVector3D("A1", g_DefaultA1);
}

DVector3D CPhantom::getStoredA2() const
{
    return getParameterDVector3D("A2", g_DefaultA2);
}

// Half the distance between the two axis ends after the phantom transform, so scaling the phantom
// scales this value: the default ends give 0.5, and 1 under a uniform scale of 2.
double CPhantom::getHalfAxis() const
{
    return (mapByPhantom(getStoredA2()) - mapByPhantom(getStoredA1())).length() * 0.5;
}

// An unchanged value is turned down silently, while a negative one shows the refusal text. Zero is
// accepted.
bool CPhantom::isNewSemiAxis(double value, double current, const QString& refusal) const
{
    if (!acceptsNumbers({value}, "a semi-axis") || value == current)
        return false;
    if (value < 0) {
        showInputError(refusal);
        return false;
    }
    return true;
}

// Moves both ends along their line and keeps the middle. With no transforms and ends (0,0,0) and
// (1,0,0), a value of 2 gives (-1.5,0,0) and (2.5,0,0).
void CPhantom::setHalfAxis(double value, const QString& refusal)
{
    if (!isNewSemiAxis(value, getHalfAxis(), refusal))
        return;
    const DVector3D a1 = toItemFrame(mapByPhantom(getStoredA1()));
    const DVector3D a2 = toItemFrame(mapByPhantom(getStoredA2()));
    // Coinciding ends have no direction to normalize, so X is used; this lets an axis collapsed to
    // 0 grow again, though its earlier direction is lost.
    const DVector3D u = a1 == a2 ? DVector3D(1, 0, 0) : (a2 - a1).normalized();
    const DVector3D middle = (a1 + a2) * 0.5;
    DVector3D shown1, shown2, stored1, stored2;
    // All four mappings must succeed before either end is stored, otherwise one end could move
    // without the other.
    if (!fromItemFrame(middle - u * value, &shown1) || !fromItemFrame(middle + u * value, &shown2) ||
        !toStored(shown1, &stored1) || !toStored(shown2, &stored2))
        return;
    setParameter("A1", stored1, g_DefaultA1);
    setParameter("A2", stored2, g_DefaultA2);
    updateSelectable();
}

// Unlike the semi-axes, a span may be negative, as its sign carries meaning for the ellipse.
void CPhantom::setSpanValue(double span)
{
    if (!acceptsNumbers({span}, "a span"))
        return;
    setParameter("Span", span, 1.0);
    updateSelectable();
}

double CPhantom::getSemiAxis() const
{
    return getParameterDouble("B", g_DefaultB);
}

// B is stored as a plain length and not derived from points, so no transform is undone here.
void CPhantom::setSemiAxis(double value, const QString& refusal)
{
    if (!isNewSemiAxis(value, getSemiAxis(), refusal))
        return;
    setParameter("B", value, g_DefaultB);
    updateSelectable();
}

QString CPhantom::axisVertexLines() const
{
    const QString name = getNameInFile(-1);
    return vertexLine(name + QStringLiteral(".a1"), vertexOf(getStoredA1())) +
           vertexLine(name + QStringLiteral(".a2"), vertexOf(getStoredA2()));
}

bool CPhantom::acceptsNumbers(std::initializer_list<double> values, const char* what) const
{
    if (allFinite(values))
        return true;
    Debugger()->Debug(
        QStringLiteral("Phantom %1: refused %2 that is not finite").arg(getId()).arg(QLatin1String(what)));
    return false;
}

bool CPhantom::allFinite(std::initializer_list<double> values)
{
    for (double value : values)
        if (!std::isfinite(value))
            return false;
    return true;
}

// Covers the initial values and the four transforms, but not the points and lengths of a
// particular shape.
bool CPhantom::hasFiniteValues() const
{
    for (const char* quantity : g_sQuantities)
        if (!std::isfinite(getParameter(QLatin1String(quantity))))
            return false;
    return isFiniteTransform(m_EffectiveTransform) && isFiniteTransform(m_ShapeTransform) &&
           isFiniteTransform(m_PhantomTransform) && isFiniteTransform(getItemTransform());
}

bool CPhantom::isFiniteTransform(const CTransform& transform)
{
    const double* values = transform.m_Matrix.data();
    for (int i = 0; i < 16; ++i)
        if (!std::isfinite(values[i]))
            return false;
    return true;
}

QVector<ISelectable*> CPhantom::getAllSelectables() const
{
    // An item without an id owns no selectable.
    if (getId() == -1)
        return QVector<ISelectable*>();
    return SelectableManager()->getItemSelectableList(-1, getSimulationId(), getId(), -1);
}

void CPhantom::reportForeignSelectable(const char* className) const
{
    Debugger()->Debug(QStringLiteral("The selectable is not %1").arg(QLatin1String(className)));
}

QVector<qint64> CPhantom::getShownViewIdList() const
{
    QVector<qint64> views = SimulationManager()->getSimulationViewIdList(getSimulationId());
    views.removeAll(-1);
    return views;
}

// The 32 equals the mask set in the constructor and has to be the same in saving, writing and
// loading the display data.
QByteArray CPhantom::saveDispToByteArray(qint64 viewId) const
{
    return saveSelectablesDisp(viewId, 32);
}

void CPhantom::writeDispTo(CByteWriter& writer, qint64 viewId) const
{
    writeSelectablesDisp(writer, viewId, 32);
}

bool CPhantom::loadDispFromByteArray(const QByteArray& bytes, qint64 viewId, double version)
{
    return loadSelectablesDisp(bytes, viewId, version, 32);
}
