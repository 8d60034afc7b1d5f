// CZone: the boundary-condition and envelope lines of the solver input file,
// written for one piece of the zone in the piece's own indices.

#include "modules/dravo/model/CZone.h"

#include "data/grid/GridGeometry.h"
#include "framework/NameLists.h"
#include "modules/dravo/model/CDravoSimulation.h"
#include "modules/common/GasComponents.h"
#include "modules/dravo/model/DravoZonePieces.h"

#include <QTextStream>

#include <cmath>

namespace
{
const double NotSet = 999999.0;

// Far-field keywords by sub-type.
const char* const g_sFarfieldNames[] = {"riemann",      "turkel",        "fixed", "extrap", "riemann.inlet",
                                        "riemann.outlet", "turkel.inlet", "turkel.outlet", "inout", "inlet",
                                        "outlet"};

QString real(double value)
{
    return QString::number(value, 'g', 6);
}

QString lowerAt(const QStringList& list, qint64 index)
{
    return index >= 0 && index < list.size() ? list.at(int(index)).toLower() : QString();
}

// An id stored as a real; -1 for a value no id can have.
qint64 idOf(double value)
{
    // In C++ converting NaN, infinity or a double beyond the range of qint64 is undefined
    // behaviour, so these are turned away first; 9e18 lies just under the limit of about 9.22e18.
    // A fraction is cut towards zero: 7.9 gives 7.
    return std::isfinite(value) && std::fabs(value) < 9e18 ? qint64(value) : -1;
}

// The range of a patch in the piece mirrored in I for a left-handed zone.
void mirrorI(SPatchPiece& patch)
{
    // Index i turns into size - i + 1, which also swaps the two ends: with 10 points, 2..4 becomes
    // 7..9. The old first is saved because the next line overwrites it before the other end is
    // worked out.
    const qint64 first = patch.first.i;
    patch.first.i = patch.size.i - patch.last.i + 1;
    patch.last.i = patch.size.i - first + 1;
}
} // namespace

// Writes one boundary condition for one piece: the command line with its face and range, then
// tab-indented parameter lines, then the gas composition. Each check that drops the condition
// returns before the first write, so a condition that doesn't touch this piece, or has no command,
// leaves the stream as it was. Writing earlier could leave half a condition behind.
void CZone::exportBCInputFile(qint64 bcId, QTextStream& stream, qint64 cropIndex) const
{
    const CDravoSimulation* simulation = getDravoSimulation();
    IVector3D start;
    IVector3D end;
    if (!simulation || !pieceBounds(cropIndex, &start, &end))
        return;
    const CSolver& solver = simulation->getSolver();
    const IVector3D dimension = getGridDimension();
    const qint64 face = getBCFace(bcId);
    const qint64 type = getBCType(bcId);
    const qint64 subType = getBCSubType(bcId);

    // The piece must hold the face on the zone's boundary (a periodic condition the opposite face too).
    const bool onBoundary[6] = {start.i == 1, end.i == dimension.i, start.j == 1,
                                end.j == dimension.j, start.k == 1, end.k == dimension.k};
    if (face < Face_Imin || face > Face_Kmax || !onBoundary[face])
        return;
    // Opposite faces differ in the lowest bit, so face ^ 1 turns 2 into 3 and 3 into 2.
    if (type == DravoBCPeriodic && !onBoundary[face ^ 1])
        return;

    const int normal = int(face / 2);
    bool tangential[3] = {true, true, true};
    tangential[normal] = false;
    SPatchPiece patch;
    if (!clipToPiece({cropIndex, start, end}, getBCIJKMin(bcId), getBCIJKMax(bcId), tangential, &patch))
        return;
    const bool rightHanded = getIsRightHand();
    // mirrorI works within the size of the piece's patch, so it has to follow the clipping. The
    // test for full ranges below isn't disturbed, since 1..size mirrors onto itself.
    if (!rightHanded)
        mirrorI(patch);
    QString range;
    for (int x : {(normal + 1) % 3, (normal + 2) % 3}) {
        const qint64 first = component(patch.first, x);
        const qint64 last = component(patch.last, x);
        // A direction covered from end to end is left out, so a condition on the whole face has an
        // empty range. A patch at 5..20 in J and 1..9 in K, with more points in both, gives " j =
        // 5,20, k = 1,9"; the leading space parts it from the word before.
        if (first == 1 && last == component(patch.size, x))
            continue;
        const QString part = QStringLiteral(" %1 = %2,%3").arg(QLatin1Char("ijk"[x])).arg(first).arg(last);
        range = range.isEmpty() ? part : range + ',' + part;
    }
    // A left-handed zone runs I the other way: its I faces change places.
    qint64 faceWord = face;
    if (!rightHanded && face <= Face_Imax)
        faceWord = face ^ 1;
    const QString faceName = getFaceNameList().at(int(faceWord)).toLower();

    const qint64 bcDetect = solver.getParameterInt("Exec.BCDetect", 0);
    const qint64 equationSet = getValidValue(getEquationSetValueList(), solver.getNumericalEquationSet());
    switch (type) {
    case DravoBCWall: {
        qint64 wallFunction = getBCWallFunc(bcId);
        // A wall set to the default wall function takes the solver-wide choice. The value then
        // indexes the name list directly, whose words bring their own leading space, so 3 yields
        // "noslip nichols.wall.func".
        if (wallFunction == WallFunctionDefault)
            wallFunction = solver.getParameterInt("Exec.WallFunction", 0);
        const QStringList functions = getWallFunctionNameList();
        const QString noslip = QStringLiteral("noslip") + (wallFunction >= 0 && wallFunction < functions.size()
                                                               ? functions.at(int(wallFunction))
                                                               : QString());
        QString wall = noslip;
        // Sub-type 0 is impermeable whatever the solver does, while sub-type 2 leaves it to the
        // solver: impermeable when detection says so or the equations are inviscid, no-slip
        // otherwise. Sub-type 1 stays no-slip even in an inviscid run.
        if (subType == 0 || (subType == 2 && (bcDetect == BCDetectImpermeable || equationSet == EquationSetInviscid)))
            wall = QStringLiteral("impermeable");
        const qint64 distance = getBCIsDistance(bcId);
        stream << "-bc " << faceName << ' ' << wall << (getBCIsForce(bcId) ? "" : " not.force")
               << (getBCIsEntity(bcId) ? "" : " not.entity")
               << (distance == 1 ? " distance" : distance == 2 ? "" : " not.distance") << range << '\n';
        break;
    }
    case DravoBCFarfield:
        // The limit is computed from the array, so adding a keyword widens it by itself. The order
        // must match the far-field names in getBCSubTypeNameList, whose positions are the sub-type
        // values.
        if (subType < 0 || subType >= qint64(sizeof(g_sFarfieldNames) / sizeof(*g_sFarfieldNames)))
            return;
        stream << "-bc " << faceName << ' ' << g_sFarfieldNames[subType] << range << '\n';
        break;
    case DravoBCSymmetry:
        // A symmetry plane takes no parameters.
        stream << "-bc " << faceName << " symmetry" << range << '\n';
        return;
    case DravoBCAxis:
    case DravoBCIntake:
        stream << "-bc " << faceName << ' ' << lowerAt(getBCTypeNameList(), type) << range << '\n';
        break;
    case DravoBCPeriodic:
    case DravoBCOmesh:
        stream << "-bc " << "ijk"[normal] << "dim " << lowerAt(getBCTypeNameList(), type) << '\n';
        break;
    case DravoBCEmesh: {
        // Only the two sub-types of the face's direction name a command.
        const QString name = lowerAt(getBCSubTypeNameList(DravoBCEmesh, Face_e(face)), subType);
        if (name.isEmpty())
            return;
        stream << "-bc " << faceName << ' ' << name << range << '\n';
        break;
    }
    default:
        return;
    }

    const bool wall = type == DravoBCWall;
    const bool viscousWall = wall && (subType == 1 || bcDetect == BCDetectNoSlip || equationSet != EquationSetInviscid);
    const qint64 physicalModel = getValidValue(getPhysicalModelValueList(), solver.getNumericalPhysicalModel());
    const bool mcg = physicalModel == PhysicalModelMCG;
    const bool autoForce = solver.getParameterBool("Chimera.AutoForce", false);
    const bool autoLogi = solver.getParameterBool("Chimera.AutoLogi", false);
    const double useFlux = getBCParameter(bcId, QStringLiteral("UseFlux"));
    const double useVibFlux = getBCParameter(bcId, QStringLiteral("UseVibFlux"));
    // Apart from LogiInterpZone, a stored name passes through the chimera cases first and then the
    // general "word = value" line. Names such as SurfacePriority or UseFlux have no entry in the
    // parameter table, so getBCParameterNameInFile returns an empty word and they add no line
    // there.
    for (const QString& name : getBCStoredParameterNameList(bcId)) {
        const double value = getBCParameter(bcId, name);
        if (name == QLatin1String("LogiInterpZone")) {
            // Named even when the export leaves that zone out.
            const auto* source = dynamic_cast<const CZone*>(simulation->getItem(idOf(value), -1));
            if (wall && source)
                for (const QString& sourceName : getPieceNameList(*source))
                    stream << "\tauto.logical.interpolation.from.zone " << sourceName << '\n';
            continue;
        }
        if (wall && autoForce && name == QLatin1String("SurfaceAngleTolerance"))
            stream << "\tauto.angle.tolerance.deg " << real(value) << '\n';
        if (wall && autoForce && name == QLatin1String("SurfaceDistanceTolerance"))
            stream << "\tauto.length.tolerance " << real(value) << '\n';
        if (wall && (autoLogi || autoForce) && name == QLatin1String("SurfacePriority")) {
            const qint64 priority = idOf(value);
            if (priority >= SurfacePriorityDistance && priority < SurfacePriorityDefault)
                stream << "\tauto.force." << lowerAt(getSurfacePriorityNameList(), priority) << '\n';
        }
        // UseFlux picks one thermal parameter out of three: 0 lets Temperature through, 1 Flux and
        // 2 Emissivity, the last also needing a viscous wall and a value from 0 to 1. UseVibFlux
        // chooses between VibTemperature and VibFlux in the same way, and both need the MCG model.
        const bool skipped =
            (name == QLatin1String("Temperature") && useFlux != 0) || (name == QLatin1String("Flux") && useFlux != 1) ||
            (name == QLatin1String("Emissivity") && (useFlux != 2 || !viscousWall || value > 1 || value < 0)) ||
            (!mcg && (name == QLatin1String("VibTemperature") || name == QLatin1String("VibFlux"))) ||
            (name == QLatin1String("TurbIntensity") && equationSet != EquationSetTurbulent) ||
            (name == QLatin1String("RhoQ") && !viscousWall) ||
            (name == QLatin1String("MuT") && !(type == DravoBCFarfield && equationSet == EquationSetTurbulent)) ||
            (name == QLatin1String("VibTemperature") && useVibFlux != 0) ||
            (name == QLatin1String("VibFlux") && useVibFlux != 1) ||
            (name == QLatin1String("GasFraction") && !solver.getParameterBool("Flow.SolveGas", false)) ||
            (name == QLatin1String("VaporFraction") && !solver.getParameterBool("Flow.SolveVapor", false));
        const QString word = skipped ? QString() : getBCParameterNameInFile(name);
        if (!word.isEmpty())
            stream << '\t' << word << " = " << real(value) << '\n';
    }

    if (!getBCUseComponents(bcId) || !mcg)
        return;
    // The other active components, each with its own fraction where that differs from the
    // free stream (one not set is the free stream's), then the dominant one; nothing when no
    // other component is active.
    const QStringList& components = getComponentNameList();
    const qint64 dominant = solver.getParameterInt("Yuvo.DominantComponent", 0);
    const QString dominantName =
        dominant >= 0 && dominant < components.size() ? components.at(int(dominant)) : QString();
    QString text;
    for (qint64 id : solver.getYuvoActiveIdList()) {
        if (id == dominant || id < 0 || id >= components.size())
            continue;
        const double fraction = getBCComponentFraction(bcId, id);
        QString item = components.at(int(id));
        // A component equal to its free-stream fraction is listed by name alone. With N2 dominant,
        // O2 at 0.3 against 0.21 and NO unchanged, the finished line reads "composition = {O2 =
        // 0.3, NO, N2 = 0} composition.end".
        if (fraction != solver.getYuvoComponentFraction(id))
            item += QStringLiteral(" = ") + real(fraction);
        text = text.isEmpty() ? QStringLiteral("\tcomposition = {") + item : text + QStringLiteral(", ") + item;
    }
    if (!text.isEmpty() && !dominantName.isEmpty())
        stream << text << ", " << dominantName << " = 0} composition.end\n";
}

// Clips the envelope box to the piece and can write two separate commands from it: a kill or
// revive range chosen by the usage, and an envelope with the list of its subjects. Either may
// appear without the other.
void CZone::exportEnvelopeInputFile(qint64 envelopeId, QTextStream& stream, const QVector<qint64>& excludedIds,
                                    qint64 cropIndex) const
{
    const CDravoSimulation* simulation = getDravoSimulation();
    IVector3D start;
    IVector3D end;
    if (!simulation || !pieceBounds(cropIndex, &start, &end))
        return;
    const bool all[3] = {true, true, true};
    SPatchPiece box;
    if (!clipToPiece({cropIndex, start, end}, getEnvelopeIJKMin(envelopeId), getEnvelopeIJKMax(envelopeId), all, &box))
        return;
    // Mirroring has to come before the widening below: for a piece one point thick in I, mirroring
    // 1..2 within a size of 1 would give 0..1.
    if (!getIsRightHand())
        mirrorI(box);
    // A piece one point thick gets a box one cell deep.
    for (int d = 0; d < 3; ++d)
        if (component(box.size, d) == 1)
            component(box.last, d) = 2;
    const IVector3D& s = box.first;
    const IVector3D& e = box.last;

    const qint64 usage = getEnvelopeUsage(envelopeId);
    if (usage == 1 || usage == 2)
        stream << "-zone chimera " << (usage == 1 ? "kill " : "revive ")
               << QStringLiteral("i = %1,%2 , j = %3,%4 , k = %5,%6").arg(s.i).arg(e.i).arg(s.j).arg(e.j).arg(s.k).arg(e.k)
               << '\n';

    // Subjects are gathered before the command is written, so an envelope whose subjects all drop
    // out leaves no command without a list. The zone itself and the excluded ids are dropped here.
    QVector<const CItem*> subjects;
    for (qint64 id : getEnvelopeSubjectIdList(envelopeId)) {
        const CItem* item = id == getId() || excludedIds.contains(id) ? nullptr : simulation->getItem(id, -1);
        if (item)
            subjects.append(item);
    }
    if (subjects.isEmpty())
        return;
    stream << "-zone chimera envelope "
           << QStringLiteral("i > %1 , i < %2 , j > %3 , j < %4 , k > %5 , k < %6")
                  .arg(s.i)
                  .arg(e.i)
                  .arg(s.j)
                  .arg(e.j)
                  .arg(s.k)
                  .arg(e.k)
           << '\n';
    for (const CItem* item : subjects)
        for (const QString& name : getPieceNameList(*item))
            stream << name << '\n';
}
