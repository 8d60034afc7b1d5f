// CZone: the zone's section of the solver input file — the zone whole or
// piece by piece, the header of each piece and its zone commands. Options
// are written only where they differ from the solver settings.

#include "modules/dravo/model/CZone.h"

#include "modules/dravo/module/CDravoModule.h"

#include "data/grid/GridGeometry.h"
#include "framework/CDebugger.h"
#include "modules/common/CSolverInputFile.h"
#include "modules/dravo/model/CDravoSimulation.h"
#include "modules/dravo/solver/CSolverExporter.h"
#include "modules/dravo/model/DravoZonePieces.h"

#include <QSet>
#include <QTextStream>

#include <algorithm>
#include <cmath>

namespace
{
// Marks a real setting that has no value of its own. It is compared exactly, so it must arrive
// here unrounded.
const double NotSet = 999999.0;

// The precision counts significant digits, not decimals: 1e-8 with 6 digits is written as "1e-08".
QString real(double value, int precision)
{
    return QString::number(value, 'g', precision);
}

// The keyword at a value of a list; empty outside it.
QString keyword(const QStringList& list, qint64 value)
{
    return value >= 0 && value < list.size() ? list.at(int(value)) : QString();
}

// An entry of a placement snapped to 0, 1 or -1 when within 1e-20 of it.
double snapped(double value)
{
    // Zero is tried first, so an entry such as 3e-25 or a negative zero comes out as plain 0. A
    // NaN matches no target and is returned unchanged.
    for (double target : {0.0, 1.0, -1.0})
        if (std::fabs(value - target) < 1e-20)
            return target;
    return value;
}

// Writes one line per piece of the item ("<prefix><name in file>\n").
void writePieceNames(QTextStream& stream, const CItem& item, const QString& prefix)
{
    for (const QString& name : getPieceNameList(item))
        stream << prefix << name << '\n';
}

// Whether the item with the id is a zone of the simulation.
const CZone* zoneOf(const ISimulation& simulation, qint64 id)
{
    // Null when the id is unknown or belongs to another kind of item, which lets callers pass over
    // stale references.
    return dynamic_cast<const CZone*>(simulation.getItem(id, -1));
}
} // namespace

// ---------------------------------------------------------------- whole zone and header

QString CZone::solverGridPath() const
{
    // The path as the solver's computer sees it (the preferences' prefix pairs).
    return CSolverInputFile::word(CDravoModule::getRemotePath(getGridAbsoluteFileName()));
}

// Checks the stored texts that are copied into the zone's commands and reports the first offending
// one. A line break in such a text would end its command early and turn the remainder into a line
// of its own.
QString CZone::findUnsafeText() const
{
    const auto message = [this](const QString& what) {
        // Both texts are filled in by a single call, so a "%2" that happens to be part of the zone
        // name is not replaced.
        return QStringLiteral("Zone \"%1\": %2 holds a line break or another control character").arg(getFullName(), what);
    };
    // The path is tested after the remote mapping, because that is the form solverGridPath writes.
    if (CSolverExporter::hasControlCharacter(CDravoModule::getRemotePath(getGridAbsoluteFileName())))
        return message(QStringLiteral("the grid file name"));
    if (CSolverExporter::hasControlCharacter(getFkValue()))
        return message(QStringLiteral("the fk value"));
    if (CSolverExporter::hasControlCharacter(getChimeraTolerance()))
        return message(QStringLiteral("the chimera tolerance"));
    return QString();
}

// Gives the 1-based, inclusive index range of a piece. Crop index -1 stands for the whole zone,
// while 0 and above select a crop piece.
bool CZone::pieceBounds(qint64 cropIndex, IVector3D* start, IVector3D* end) const
{
    if (cropIndex == -1) {
        *start = IVector3D(1, 1, 1);
        *end = getGridDimension();
        return true;
    }
    // Refuses an index beyond the shorter of the two crop lists and leaves the output arguments
    // untouched, so callers must test the result before using the bounds.
    if (cropIndex < 0 || cropIndex >= qMin(m_CropMin.size(), m_CropMax.size()))
        return false;
    *start = m_CropMin.at(int(cropIndex));
    *end = m_CropMax.at(int(cropIndex));
    return true;
}

namespace
{
// Whether the zone's parent is a body of the simulation (which then writes the body line).
bool hasParentBody(const CZone& zone, const ISimulation& simulation)
{
    const CItem* parent = zone.getParentId() == -1 ? nullptr : simulation.getItem(zone.getParentId(), -1);
    return parent && parent->getItemType() == ItemTypeBody;
}

// False, with the reason logged, when a text of the zone would break the input file.
bool refusesUnsafeText(const CZone& zone)
{
    const QString unsafe = zone.findUnsafeText();
    if (unsafe.isEmpty())
        return false;
    // The caller only receives false, so the reason has to be logged here.
    Debugger()->Debug(unsafe + QStringLiteral("; the zone is not written"));
    return true;
}
} // namespace

// Writes the zone in one go, or a shared body line followed by header and commands for each piece
// in turn. The header of a piece must come directly before its commands, since those do not name
// the zone. If a piece fails, the export stops and the text already streamed stays there.
bool CZone::exportInputFile(QTextStream& stream, const QVector<qint64>& excludedIds) const
{
    CDravoSimulation* simulation = getDravoSimulation();
    // Tested before the first write, so that a refused zone leaves nothing in the stream.
    if (!simulation || refusesUnsafeText(*this))
        return false;
    if (!isCropped())
        return exportInputFileHeader(stream, -1) && exportInputFileData(stream, excludedIds, -1);

    stream << "# Zone: " << getFullName() << '\n';
    if (!hasParentBody(*this, *simulation))
        stream << "# AutoBody: " << getFullName() << " (" << simulation->takeItemCounter(ItemTypeBody) << ")\n"
               << "-body new body_" << getNameInFile(-1) << " external multiblock\n";
    for (qint64 cropIndex = 0; cropIndex < getCropCount(); ++cropIndex)
        if (!exportInputFileHeader(stream, cropIndex) || !exportInputFileData(stream, excludedIds, cropIndex))
            return false;
    return true;
}

bool CZone::exportInputFileHeader(QTextStream& stream, qint64 cropIndex) const
{
    CDravoSimulation* simulation = getDravoSimulation();
    IVector3D start;
    IVector3D end;
    if (!simulation || !pieceBounds(cropIndex, &start, &end) || refusesUnsafeText(*this))
        return false;

    // The crop index counts from 0 but is shown from 1, so index 2 reads "Crop: #3".
    stream << "# Zone: " << getFullName();
    if (cropIndex != -1)
        stream << " Crop: #" << cropIndex + 1;
    stream << " (" << simulation->takeItemCounter(ItemTypeZone) << ")\n";
    // For a piece the body line has already been written by exportInputFile; repeating it here
    // would declare the same body once per piece.
    if (cropIndex == -1 && !hasParentBody(*this, *simulation))
        stream << "# AutoBody: " << getFullName() << " (" << simulation->takeItemCounter(ItemTypeBody) << ")\n"
               << "-body new body_" << getNameInFile(-1) << " external\n";
    stream << "-zone newp3d " << solverGridPath() << ' ' << getGridFileIndex() + 1 << ' ' << getNameInFile(cropIndex)
           << '\n';

    // A whole zone uses the first board entry. A value of -1, or a list too short for the index,
    // means that no board line is written.
    const qint64 boardIndex = cropIndex == -1 ? 0 : cropIndex;
    if (boardIndex < m_CropBoard.size() && m_CropBoard.at(int(boardIndex)) != -1)
        stream << "-zone board " << m_CropBoard.at(int(boardIndex)) << '\n';

    IVector3D size = getGridDimension();
    // The thickening applies to a direction that runs from 1 to 1, which becomes 1 to 2. The size
    // is taken afterwards, so a piece of 1 by 9 by 9 points is counted as 2 by 9 by 9, that is 162
    // points.
    if (cropIndex != -1) {
        // A piece one point thick is written one cell deep.
        for (int d = 0; d < 3; ++d)
            if (component(start, d) == 1 && component(end, d) == 1)
                component(end, d) = 2;
        size = end - start + IVector3D(1, 1, 1);
        stream << "-zone crop " << start.i << ' ' << end.i << ' ' << start.j << ' ' << end.j << ' ' << start.k << ' '
               << end.k << '\n';
    }
    stream << "# ZonePointCount: " << size.i * size.j * size.k << '\n';

    const DMatrix4x4 transform = getGridTransform();
    if (!transform.isIdentity())
        stream << getTransformMatrixList(transform);
    // CSolverRequestWriter mirrors the i ranges of left-handed zones, so a change to this
    // conversion has to be matched there.
    if (!getIsRightHand())
        stream << "-zone cnv.i\n";
    return true;
}

// Returns the matrix line with the nine entries of the upper-left 3 by 3 part, row by row,
// followed by an offset line taken from the fourth column. The offset line is left out when all
// three offsets are zero.
QString CZone::getTransformMatrixList(const DMatrix4x4& matrix)
{
    double offset[3];
    bool moved = false;
    for (int r = 0; r < 3; ++r) {
        // Offsets smaller than 1e-20 in size count as zero, so rounding residue alone does not
        // produce an offset line.
        offset[r] = std::fabs(matrix(r, 3)) < 1e-20 ? 0.0 : matrix(r, 3);
        moved = moved || offset[r] != 0.0;  // a NaN counts as moved
    }
    // Twenty significant digits are more than the 17 a double needs to be read back exactly.
    // Offsets 0, 0 and 2.5 give "-zone offset 0 0 2.5".
    const QString offsetLine =
        moved ? QStringLiteral("-zone offset %1 %2 %3\n").arg(real(offset[0], 20), real(offset[1], 20), real(offset[2], 20))
              : QString();
    QString matrixLine = QStringLiteral("-zone matrix");
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            matrixLine += ' ' + real(snapped(matrix(r, c)), 20);
    return matrixLine + '\n' + offsetLine;
}

// ---------------------------------------------------------------- zone commands

namespace
{
// The per-zone numerical and turbulence options that differ from the solver's.
void writeNumericalOptions(const CZone& zone, const CSolver& solver, QTextStream& stream)
{
    const double tolerance = zone.getTolerance();
    if (tolerance != NotSet && tolerance != solver.getParameterDouble("Exec.DetectTolerance", 1e-8))
        stream << "-zone detect.tolerance " << real(tolerance, 6) << '\n';

    // Values 1 and 2 both switch detection on and differ in the wall condition, and 3 switches it
    // off. Other values write nothing and leave the solver's setting in force.
    switch (zone.getBCDetect()) {
    case 1: stream << "-zone detect yes\n-zone bc noslip\n"; break;
    case 2: stream << "-zone detect yes\n-zone bc impermeable\n"; break;
    case 3: stream << "-zone detect no\n"; break;
    default: break;
    }

    // A stored 0 stands for 2 layers. Without this step a zone with 2 layers would be written as
    // an exception although it agrees with the solver.
    qint64 solverLayers = solver.getParameterInt("Chimera.Layers", 0);
    if (solverLayers == 0)
        solverLayers = 2;
    if (zone.getLayers() != solverLayers)
        stream << "-zone chimera layers " << zone.getLayers() << '\n';

    // A zone may lower the solver's order, never raise it.
    const qint64 solverOrder = solver.getParameterInt("Numerical.SpatialOrder", 2);
    const qint64 solverSubType = solver.getNumericalSpatialOrderSubType();
    const qint64 order = zone.getSpatialOrder() == SpatialOrderDefault ? solverOrder : zone.getSpatialOrder();
    const qint64 subType =
        zone.getSpatialOrderSubType() == SpatialOrderSubTypeDefault ? solverSubType : zone.getSpatialOrderSubType();
    // Orders are compared by their scores, because the enumeration values need not rank them. Both
    // values are range-checked before they index the list.
    const QVector<qint64>& scores = getSpatialOrderScoreList();
    // The subtype matters only for orders from MP4 to WENO5. When zone and solver share the same
    // order, a line is needed only if that order is in this range and the subtypes differ.
    const bool higherOrder = order >= SpatialOrderMP4 && order <= SpatialOrderWENO5;
    if (order >= 0 && order < scores.size() && solverOrder >= 0 && solverOrder < scores.size() &&
        scores.at(int(order)) <= scores.at(int(solverOrder)) &&
        (order != solverOrder || (higherOrder && subType != solverSubType))) {
        QString text = keyword(getSpatialOrderNameInFileList(), order);
        if (higherOrder)
            text += '.' + keyword(getOrderSubTypeNameInfFileList(), subType);
        stream << "-zone order " << text << '\n';
    }

    const qint64 solverBlend = solver.getParameterInt("Numerical.HybridBlendFunction", 0);
    const qint64 solverCentral = solver.getParameterInt("Numerical.HybridCentralOrder", 0);
    const double solverSigma = solver.getParameterDouble("Numerical.HybridSigma0", NotSet);
    // Blend function and central order are taken from the zone together or not at all. Sigma is
    // looser: a zone with its own blend but no sigma still inherits the solver's.
    const bool ownBlend = zone.getHybridBlendFunction() != HybridBlendDefault;
    const qint64 blend = ownBlend ? zone.getHybridBlendFunction() : solverBlend;
    const qint64 central = ownBlend ? zone.getHybridCentralOrder() : solverCentral;
    const double sigma = ownBlend && zone.getHybridSigma0() != NotSet ? zone.getHybridSigma0() : solverSigma;
    if (blend != solverBlend || central != solverCentral || sigma != solverSigma) {
        QString text = keyword(getHybridBlendNameList(), blend);
        // Blend 0 is written as a bare word, since central order and sigma have no use without a
        // blend.
        if (blend != 0)
            text += '.' + keyword(getHybridCentralOrderNameList(), central);
        if (blend != 0 && sigma != NotSet)
            text += ' ' + real(sigma, 10);
        stream << "-zone hybrid.central.upwind " << text << '\n';
    }

    const qint64 hybridModel = solver.getParameterInt("Turb.HybridModel", 0);
    const qint64 equationSet = getValidValue(getEquationSetValueList(), solver.getNumericalEquationSet());
    // Everything below refines a hybrid turbulence model and is skipped without one. Options that
    // apply to other runs must be placed above this return.
    if (hybridModel == 0 || equationSet != EquationSetTurbulent)
        return;

    const qint64 solverShield = solver.getParameterInt("Turb.GISShield", 0);
    const qint64 shield = zone.getGISShield() == GISShieldDefault ? solverShield : zone.getGISShield();
    // A distance of 0 means that no wall distance is used. It results when the shield or its
    // distance switch is off.
    const double solverDistance =
        solverShield != 0 && solver.getParameterBool("Turb.GISWallDistanceShield", false)
            ? solver.getParameterDouble("Turb.GISWallDistanceValue", NotSet)
            : 0.0;
    const double zoneDistance =
        shield != 0 && zone.getGISWallDistanceShield() ? zone.getGISWallDistanceValue() : 0.0;
    // A zone with the distance switch on but no value inherits the solver's distance. With the
    // same shield, a solver distance of 0.01 and a zone value of 0.02, the line carries 0.02.
    const double distance = zoneDistance == NotSet ? solverDistance : zoneDistance;
    if (shield != solverShield || distance != solverDistance)
        stream << "-zone hybrid.shield " << real(distance, 10) << ' ' << keyword(getGISShieldNameList(), shield)
               << '\n';

    const qint64 turbModel = solver.getTurbModel();
    // The modifiers are collected first because they share one line, which is written only if at
    // least one is present and the model pair supports them.
    QString modifiers;
    if (zone.getSGSLength() != SGSLengthDefault)
        modifiers += ' ' + keyword(getSGSLengthNameList(), zone.getSGSLength());
    if (zone.getGridLengthScale() != GridLengthScaleDefault)
        modifiers += ' ' + keyword(getGridLengthScaleNameList(), zone.getGridLengthScale());
    const bool ownFk = zone.getFkMethod() != FkMethodDefault;
    // An fk value alone is enough to write this modifier; the method then comes from the solver.
    if (hybridModel == HybridModelPANS && turbModel == TurbModelSST && (ownFk || !zone.getFkValue().isEmpty())) {
        const qint64 method = ownFk ? zone.getFkMethod() : solver.getParameterInt("Turb.FkMethod", 1);
        modifiers += ' ' + keyword(getFkMethodNameList(), method) + ' ' + zone.getFkValue();
    }
    // The second case relies on the enumeration keeping the models from DDES to PANS contiguous,
    // so a model inserted between them would be accepted with SST as well.
    const bool hybridPair = (hybridModel == HybridModelXLES && turbModel == TurbModelTNT) ||
                            (turbModel == TurbModelSST && hybridModel >= HybridModelDDES && hybridModel <= HybridModelPANS);
    if (!modifiers.isEmpty() && hybridPair)
        stream << "-zone " << keyword(getTurbModelNameList(), turbModel) << '.'
               << keyword(getHybridModelNameList(), hybridModel) << modifiers << '\n';
}

// Multigrid, interpolation switches, hole-cutting suitability and CFL factor.
void writeSchemeOptions(const CZone& zone, const CSolver& solver, QTextStream& stream)
{
    const qint64 solverLevel = solver.getParameterInt("Numerical.MultigridLevel", 1);
    // Level 0 inherits the solver's level, and a higher wish is capped by it: a zone asking for 4
    // under a solver with 3 gets 3.
    const qint64 level = zone.getMultigridLevel() == 0 ? solverLevel : qMin(zone.getMultigridLevel(), solverLevel);
    if (level >= 2) {
        qint64 damping = zone.getMultigridDamp();
        // Damping 2 means inherit. It is resolved to 1 when the solver damps and stays 2
        // otherwise, and only 1 prints the word.
        if (damping == 2)
            damping = solver.getParameterBool("Numerical.MultigridDamp", false) ? 1 : 2;
        stream << "-zone multigrid " << level << (damping == 1 ? " damp" : "");
        // Each direction in which a level is not coarsened gets its own continuation line. With 3
        // levels and no coarsening in j on level 1, the command is followed by "level 1
        // do.no.coarse.in.j". The entries begin with the line break, so the one after the loop
        // closes the command in either case.
        for (qint64 l = 1; l < level; ++l)
            for (qint64 d = 0; d < 3; ++d)
                if (!zone.getMultigridCoarse(d, l))
                    stream << "\n\tlevel " << l << " do.no.coarse.in." << "ijk"[d];
        stream << '\n';
    }

    // A zone can only add one of these permissions or bans to the solver's settings. A switch
    // already on in the solver needs no line.
    const struct
    {
        bool zone;
        const char* solverKey;
        const char* line;
    } switches[] = {
        {zone.getAllowInnerInterp(), "Chimera.AllowInnerInterp", "-zone chimera allow.inner.interpolation\n"},
        {zone.getAllowFSInterp(), "Chimera.AllowFSInterp", "-zone chimera allow.freestream.interpolation\n"},
        {zone.getAllowUnhandledInterpolation(), "Chimera.AllowUnhandledInterpolation",
         "-zone chimera allow.unhandled.interpolation\n"},
        {zone.getDisableInterpolation(), "Chimera.DisableInterpolation", "-zone chimera disable.interpolation\n"},
    };
    for (const auto& entry : switches)
        if (entry.zone && !solver.getParameterBool(entry.solverKey, false))
            stream << entry.line;

    // Custom weights are written whenever automatic overlap is on, because no solver preset can
    // stand for them. A preset is written only if it differs from the solver's, and then as one
    // weight line per suitability parameter.
    const qint64 priority = zone.getMinimizationPriority();
    if (solver.getParameterBool("Chimera.AutoOverlap", false) && priority != MinimizationPriorityDefault &&
        (priority == MinimizationPriorityCustom ||
         priority != solver.getParameterInt("Chimera.MinimizationPriority", MinimizationPriorityNormal))) {
        const QStringList& names = getSuitabilityNameList();
        for (int parameter = SuitabilityWallDistance; parameter <= SuitabilityConstant; ++parameter) {
            double weight = 0.0;
            if (priority == MinimizationPriorityCustom)
                weight = zone.getSuitabilityValue(parameter);
            else if (priority >= MinimizationPriorityHighest && priority <= MinimizationPriorityLowest)
                weight = getMinimizationPriorityValue(MinimizationPriority_e(priority),
                                                      SuitabilityParameter_e(parameter));
            stream << "-zone chimera " << keyword(names, parameter) << ' ' << real(weight, 6) << '\n';
        }
    }

    // The factor is left out of unsteady runs, and a factor of 1 changes nothing.
    if (solver.getNumericalTimeMarching() != TimeMarchingUnsteady && zone.getCFLFactor() != 1.0)
        stream << "-zone cfl.factor " << real(zone.getCFLFactor(), 6) << '\n';
}

// The bodies that may not cut the zone, the zones it does not interpolate from
// and its surface cuts towards other zones.
void writeItemReferences(const CZone& zone, const CSolver& solver, const ISimulation& simulation,
                         const QVector<qint64>& excludedIds, QTextStream& stream)
{
    // The collective command already covers each body, so the individual list is consulted only
    // when cutting is allowed.
    if (!zone.getCutByBodies()) {
        stream << "-zone chimera do.not.cut.me.with all.bodies\n";
    } else {
        const QVector<qint64> bodies = zone.getSubParameterIdList(QStringLiteral("2D.ExclusiveBodies"));
        for (qint64 id : bodies) {
            const auto* body = dynamic_cast<const CDravoItem*>(simulation.getItem(id, -1));
            // The zone's own parent body is passed over along with excluded bodies, and so are ids
            // that no longer name a body.
            if (excludedIds.contains(id) || id == zone.getParentId() || !body || body->getItemType() != ItemTypeBody)
                continue;
            stream << "-zone chimera do.not.cut.me.with " << body->getNameInFile(-1) << '\n';
        }
        // The blank line depends on the stored list, not on what was written, so it appears even
        // if all the entries were skipped.
        if (!bodies.isEmpty())
            stream << '\n';
    }

    // Priority 0 first, then by ascending priority, later ids first among equals.
    const QVector<qint64> sources = zone.getSubParameterIdList(QStringLiteral("2D.InterpolationPriority"));
    const auto writeSource = [&](qint64 id) {
        if (const CZone* source = zoneOf(simulation, id))
            writePieceNames(stream, *source, QStringLiteral("-zone chimera do.not.interpolate.from "));
    };
    QVector<QPair<qint64, qint64>> ordered;
    for (qint64 id : sources) {
        if (excludedIds.contains(id))
            continue;
        const qint64 priority = zone.getInterpolationPriority(id);
        // Sources with priority 0 are written at once, ahead of the others, which wait in the
        // ordered list. The value 999999 produces no line.
        if (priority == 0) {
            writeSource(id);
        } else if (priority != 999999) {
            // Inserting before the first entry of equal or higher priority puts later ids first
            // among equals. Sources A, B and C with priorities 5, 2 and 5 come out as B, C, A.
            auto at = std::find_if(ordered.begin(), ordered.end(),
                                   [priority](const QPair<qint64, qint64>& entry) { return entry.first >= priority; });
            ordered.insert(at, qMakePair(priority, id));
        }
    }
    for (const auto& entry : ordered)
        writeSource(entry.second);
    if (!sources.isEmpty())
        stream << '\n';

    const qint64 solverCut = solver.getParameterInt("Chimera.SurfaceCut", 1);
    const qint64 cut = zone.getSurfaceCut() == SurfaceCutDefault ? solverCut : zone.getSurfaceCut();
    const QStringList& cutNames = getSurfaceCutNameList();
    if (cut != solverCut)
        stream << "-zone chimera surface.cut " << keyword(cutNames, cut) << '\n';
    const QVector<qint64> cutZones = zone.getSubParameterIdList(QStringLiteral("2D.SurfaceCut"));
    // Grouping by mode keeps the exceptions of one kind together. The zone's effective mode is
    // passed over, since a zone listed with that mode is no exception to it.
    for (qint64 mode = 0; mode <= 3; ++mode) {
        if (mode == cut)
            continue;
        const QString prefix = QStringLiteral("-zone chimera surface.cut.%1 ").arg(keyword(cutNames, mode));
        for (qint64 id : cutZones) {
            const CZone* other = zoneOf(simulation, id);
            if (!excludedIds.contains(id) && zone.getSurfaceCutOfItem(id) == mode && other)
                writePieceNames(stream, *other, prefix);
        }
    }
    if (!cutZones.isEmpty())
        stream << '\n';
}
} // namespace

// Writes the commands that apply to the zone or piece announced by the preceding header. A cropped
// zone comes through here once per piece, so its options are repeated for each of them. The bounds
// are fetched only to validate the crop index.
bool CZone::exportInputFileData(QTextStream& stream, const QVector<qint64>& excludedIds, qint64 cropIndex) const
{
    const CDravoSimulation* simulation = getDravoSimulation();
    IVector3D start;
    IVector3D end;
    if (!simulation || !pieceBounds(cropIndex, &start, &end) || refusesUnsafeText(*this))
        return false;
    const CSolver& solver = simulation->getSolver();

    writeNumericalOptions(*this, solver, stream);
    writeSchemeOptions(*this, solver, stream);

    // Boundary conditions by ascending priority, in list order within one.
    QVector<QPair<qint64, qint64>> conditions;
    for (qint64 id : getBCIdList())
        conditions.append(qMakePair(getBCPriority(id), id));
    std::stable_sort(conditions.begin(), conditions.end(),
                     [](const QPair<qint64, qint64>& a, const QPair<qint64, qint64>& b) { return a.first < b.first; });
    for (const auto& condition : conditions)
        exportBCInputFile(condition.second, stream, cropIndex);

    writeItemReferences(*this, solver, *simulation, excludedIds, stream);

    const qint64 mode = getChimeraMode();
    // Other modes get no line.
    if (mode == ChimeraModeAutomatic || mode == ChimeraModeManual)
        stream << "-zone chimera " << keyword(getChimeraModeNameList(), mode) << '\n';
    if (!getChimeraTolerance().isEmpty())
        stream << "-zone chimera.tolerance " << getChimeraTolerance() << '\n';
    const qint64 turbulence = getZonalTurbulence();
    // The comparison relies on the default being the enumeration value after the real choices, so
    // a new choice must be added before it.
    if (turbulence >= ZonalTurbulenceInviscid && turbulence < ZonalTurbulenceDefault)
        stream << "-zone tu " << keyword(getZonalTurbulenceNameList(), turbulence) << '\n';

    for (qint64 id : getEnvelopeIdList())
        exportEnvelopeInputFile(id, stream, excludedIds, cropIndex);

    // The base class adds its part last, and its result decides whether this piece counts as
    // written.
    return CDravoItem::exportInputFile(stream, excludedIds);
}
