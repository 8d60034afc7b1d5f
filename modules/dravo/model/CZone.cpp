/*
 * Keeps the zone's settings as parameters under text keys: "1D" for plain options, "2D" for
 * options towards another item, "BC" and "Envelope" for index limits, "Grid" for the block. Each
 * getter supplies a default and its setter passes the same one to setParameter, so the two must be
 * changed together. As ids of other items are part of some keys, deleting or shifting ids works on
 * the keys themselves. Saving wraps the base item's bytes and adds the grid path; loading reads
 * them in the same order. The crop pieces are plain member lists, filled by cropZone or
 * setCropList.
 */
#include "modules/dravo/model/CZone.h"

#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "core/DataPackKey.h"
#include "data/io/registry/CGridManager.h"
#include "data/io/registry/CSolutionManager.h"
#include "framework/CDebugger.h"
#include "framework/ISimulation.h"
#include "modules/common/StructuredBlockGrid.h"
#include "modules/dravo/solver/CSolverExporter.h"

#include <QLocale>

#include <cmath>

namespace
{
// The order is fixed: 0 to 2 are the starts and 3 to 5 the ends, each in i, j, k. readStart,
// readEnd, writeLimits and clampData all pick names by position.
const char* const g_sLimitNames[6] = {"IStart", "JStart", "KStart", "IEnd", "JEnd", "KEnd"};

QString optionKey(const char* name)
{
    return QStringLiteral("1D.") + QLatin1String(name);
}

// The index follows the name directly: "CropLimit" with 2 gives "1D.CropLimit2".
QString indexedOptionKey(const char* name, qint64 index)
{
    return QStringLiteral("1D.%1%2").arg(QLatin1String(name)).arg(index);
}

// The item's id is a key part of its own, as in "2D.SurfaceCut.17.Data", so that the pattern
// "2D.*.17" reaches everything the zone holds about item 17.
QString otherItemKey(const char* group, qint64 itemId)
{
    return QStringLiteral("2D.%1.%2.Data").arg(QLatin1String(group)).arg(itemId);
}

// Whether a pack's name names one of the ids as itemIdDeleted names it: the id's number as written.
bool namesDeletedId(const QString& name, const QSet<qint64>& idSet)
{
    bool ok = false;
    const qint64 id = name.toLongLong(&ok);
    // Turning the number back into text rules out other spellings: "007" reads as 7, but the
    // single-id deletion looks for "7" and would not touch it.
    return ok && idSet.contains(id) && QString::number(id) == name;
}
} // namespace

CZone::CZone()
{
    setItemType(ItemTypeZone);
    setMask(128);
    setGridType(1);
}

CZone::~CZone()
{
    // Without an id the zone registered nothing; item -1 would name every item.
    if (getId() != -1 && getSimulationId() != -1) {
        GridManager()->removeGrid(getSimulationId(), getId(), getInnerId());
        SolutionManager()->removeSolution(getSimulationId(), getId(), -1);
    }
}

// ---------------------------------------------------------------- model bytes and linking

QByteArray CZone::saveToByteArray() const
{
    CByteWriter writer;
    // The item's bytes must stay first: readDependedItemIds reads that field alone and never gets
    // to the path.
    writer << CDravoItem::saveToByteArray() << StructuredBlockGrid::storedGridPath(*this);
    return writer.bytes();
}

bool CZone::loadFromByteArray(QByteArray bytes, double version)
{
    CByteReader reader(bytes);
    QByteArray itemBytes;
    QString path;
    // Both fields are read before the base loads, so bytes that end too early leave the zone
    // unchanged.
    if (!reader.read(itemBytes) || !reader.read(path))
        return false;
    if (!CDravoItem::loadFromByteArray(itemBytes, version))
        return false;
    // The path passed last is taken from the zone after the base has loaded, so this line cannot
    // move above that call.
    StructuredBlockGrid::readStoredGridPath(*this, path, StructuredBlockGrid::storedGridPath(*this));
    // An identification made before the load describes the former content and has to be made anew.
    clearIdentification();
    return true;
}

bool CZone::readDependedItemIds(const QByteArray& bytes, QVector<qint64>* ids) const
{
    CByteReader reader(bytes);
    QByteArray itemBytes;
    // The zone adds only a path to the base's bytes, and a path names no item, so the base's
    // answer is complete.
    return reader.read(itemBytes) && CDravoItem::readDependedItemIds(itemBytes, ids);
}

// Only the plain options, the boundary conditions and the name are taken over. The zone keeps its
// own grid, its envelopes and its options towards other items.
bool CZone::copyItemData(CItem* source)
{
    if (!source)
        return false;
    for (const char* group : {"1D", "BC"}) {
        const CDataPack pack = source->getDataPack(QLatin1String(group));
        // The group is emptied first, or an option that the source leaves at its default would
        // keep this zone's old value.
        clearSubParameter(QLatin1String(group));
        // An empty pack is left out, as the writes of defaults leave it out.
        if (!pack.isEmpty())
            setDataPack(QLatin1String(group), pack);
    }
    setName(source->getName(0), 0);
    // The source may have a larger grid: a KEnd of 65 copied into a zone with 33 planes has to
    // come down to 33.
    clampData();
    return true;
}

QByteArray CZone::getItemData() const
{
    CByteWriter writer;
    // Writes the same two packs and the name that copyItemData takes over, so a group added to one
    // belongs in the other.
    writer << getDataPack(QStringLiteral("1D")).saveToByteArray() << getDataPack(QStringLiteral("BC")).saveToByteArray()
           << getName(0);
    return writer.bytes();
}

// Holds the limits of conditions and envelopes to 1 up to the grid dimension. It is needed
// whenever limits may have come from a different grid.
void CZone::clampData()
{
    const IVector3D dimension = getGridDimension();
    const qint64 maximum[3] = {dimension.i, dimension.j, dimension.k};
    // "BC.*.IStart" ... "Envelope.*.KEnd", made once: a load clamps every zone.
    static const QVector<QString> keys = [] {
        QVector<QString> made;
        for (const char* group : {"BC", "Envelope"})
            for (const char* limit : g_sLimitNames)
                made.append(QStringLiteral("%1.*.%2").arg(QLatin1String(group), QLatin1String(limit)));
        return made;
    }();
    // The list holds six keys a group, starts before ends: "Envelope.*.KEnd" is 6 * 1 + 3 + 2 =
    // 11. The last argument is the default, 1 for a start and the full dimension for an end, as in
    // readStart and readEnd.
    for (int group = 0; group < 2; ++group) {
        for (int d = 0; d < 3; ++d)
            clampParameter(keys.at(6 * group + d), qint64(1), maximum[d], qint64(1));
        for (int d = 0; d < 3; ++d)
            clampParameter(keys.at(6 * group + 3 + d), qint64(1), maximum[d], maximum[d]);
    }
}

void CZone::itemIdDeleted(qint64 id)
{
    // The two patterns cover the places where the zone's own keys carry ids of other items.
    // itemIdsDeleted, getIsNamingAnyOf and applyIdOffset use the same places, so a new one has to
    // be added to all four.
    clearSubParameter(QStringLiteral("2D.*.%1").arg(id));
    clearSubParameter(QStringLiteral("Envelope.*.SubjectIdList.%1").arg(id));
    CDravoItem::itemIdDeleted(id);
}

// Does for many ids what itemIdDeleted does for one, but goes through each path once and tests
// every name against the set, instead of clearing two patterns for each id.
void CZone::itemIdsDeleted(const QVector<qint64>& ids, const QSet<qint64>& idSet)
{
    const auto named = [&idSet](const QString& name) { return namesDeletedId(name, idSet); };
    clearSubParameters(QStringLiteral("2D.*"), named);
    clearSubParameters(QStringLiteral("Envelope.*.SubjectIdList"), named);
    CDravoItem::itemIdsDeleted(ids, idSet);
}

// Changes nothing; it tells whether itemIdsDeleted would find something to clear for these ids.
bool CZone::getIsNamingAnyOf(const QSet<qint64>& idSet) const
{
    // The packs under each group of the path that itemIdsDeleted clears, by their names.
    const auto names = [this, &idSet](const QString& path, const QString& inner) {
        // The inner part bridges the different depths: under "2D" the ids follow the group
        // directly, as in "2D.SurfaceCut", while an envelope holds them one level deeper, as in
        // "Envelope.3.SubjectIdList".
        for (const QString& group : getSubParameterNameList(path))
            for (const QString& name : getSubParameterNameList(path + '.' + group + inner))
                if (namesDeletedId(name, idSet))
                    return true;
        return false;
    };
    return names(QStringLiteral("2D"), QString()) || names(QStringLiteral("Envelope"), QStringLiteral(".SubjectIdList")) ||
           CDravoItem::getIsNamingAnyOf(idSet);
}

void CZone::applyIdOffset(qint64 offset)
{
    // An offset of zero would leave the keys as they are, so the work is spared, but the base is
    // still called.
    if (offset != 0) {
        applySubParameterOffset(QStringLiteral("2D.*.*"), offset);
        applySubParameterOffset(QStringLiteral("Envelope.*.SubjectIdList.*"), offset);
    }
    CDravoItem::applyIdOffset(offset);
}

qint64 CZone::getGridFileIndex() const
{
    // An unset index reads as -1, which registerGrid treats as naming no block.
    return getParameterInt("Grid.FileIndex", -1);
}

void CZone::setGridFileIndex(qint64 index)
{
    setParameter("Grid.FileIndex", index, qint64(-1));
}

bool CZone::getIsRightHand() const
{
    // The stored result of the last calcIsRightHand, not a fresh look at the grid; true until
    // something else was stored.
    return getParameterBool("Grid.IsRHS", true);
}

// ---------------------------------------------------------------- zone options

void CZone::setFiniteParameter(const QString& key, double value, double def)
{
    // An infinite value or NaN is logged and dropped, and the option keeps its former value. The
    // caller gets no sign of it, unlike with setNumberText.
    if (!std::isfinite(value)) {
        Debugger()->Debug(
            QStringLiteral("Zone %1: refused a value for \"%2\" that is not a finite number").arg(getId()).arg(key));
        return;
    }
    setParameter(key, value, def);
}

double CZone::getTolerance() const
{
    // An unset tolerance reads as 999999, and setting 999999 is the same as returning to the
    // default.
    return getParameterDouble(optionKey("Tolerance"), 999999.0);
}

void CZone::setTolerance(double value)
{
    setFiniteParameter(optionKey("Tolerance"), value, 999999.0);
}

qint64 CZone::getBCDetect() const
{
    return getParameterInt(optionKey("BCDetect"), 0);
}

void CZone::setBCDetect(qint64 value)
{
    // The cast gives the default the same type as the value, where a bare 0 would be an int.
    setParameter(optionKey("BCDetect"), value, qint64(0));
}

qint64 CZone::getSpatialOrder() const
{
    return getParameterInt(optionKey("SpatialOrder"), 3);
}

void CZone::setSpatialOrder(qint64 value)
{
    setParameter(optionKey("SpatialOrder"), value, qint64(3));
}

qint64 CZone::getSpatialOrderSubType() const
{
    return getParameterInt(optionKey("SpatialOrderSubType"), 3);
}

void CZone::setSpatialOrderSubType(qint64 value)
{
    setParameter(optionKey("SpatialOrderSubType"), value, qint64(3));
}

qint64 CZone::getLayers() const
{
    return getParameterInt(optionKey("Layers"), 2);
}

void CZone::setLayers(qint64 value)
{
    setParameter(optionKey("Layers"), value, qint64(2));
}

qint64 CZone::getHybridBlendFunction() const
{
    return getParameterInt(optionKey("HybridBlendFunction"), 6);
}

void CZone::setHybridBlendFunction(qint64 value)
{
    setParameter(optionKey("HybridBlendFunction"), value, qint64(6));
}

qint64 CZone::getHybridCentralOrder() const
{
    return getParameterInt(optionKey("HybridCentralOrder"), 0);
}

void CZone::setHybridCentralOrder(qint64 value)
{
    setParameter(optionKey("HybridCentralOrder"), value, qint64(0));
}

double CZone::getHybridSigma0() const
{
    // As with the tolerance, 999999 is what the caller gets when nothing has been set.
    return getParameterDouble(optionKey("HybridSigma0"), 999999.0);
}

void CZone::setHybridSigma0(double value)
{
    setFiniteParameter(optionKey("HybridSigma0"), value, 999999.0);
}

qint64 CZone::getGISShield() const
{
    return getParameterInt(optionKey("GISShield"), 4);
}

void CZone::setGISShield(qint64 value)
{
    setParameter(optionKey("GISShield"), value, qint64(4));
}

bool CZone::getGISWallDistanceShield() const
{
    // The shield is on unless it was switched off, so false is the value that differs from the
    // default.
    return getParameterBool(optionKey("GISWallDistanceShield"), true);
}

void CZone::setGISWallDistanceShield(bool value)
{
    setParameter(optionKey("GISWallDistanceShield"), value, true);
}

double CZone::getGISWallDistanceValue() const
{
    return getParameterDouble(optionKey("GISWallDistanceValue"), 999999.0);
}

void CZone::setGISWallDistanceValue(double value)
{
    setFiniteParameter(optionKey("GISWallDistanceValue"), value, 999999.0);
}

qint64 CZone::getSGSLength() const
{
    return getParameterInt(optionKey("SGSLength"), 5);
}

void CZone::setSGSLength(qint64 value)
{
    setParameter(optionKey("SGSLength"), value, qint64(5));
}

qint64 CZone::getGridLengthScale() const
{
    return getParameterInt(optionKey("GridLengthScale"), 2);
}

void CZone::setGridLengthScale(qint64 value)
{
    setParameter(optionKey("GridLengthScale"), value, qint64(2));
}

qint64 CZone::getFkMethod() const
{
    return getParameterInt(optionKey("FkMethod"), 3);
}

void CZone::setFkMethod(qint64 value)
{
    setParameter(optionKey("FkMethod"), value, qint64(3));
}

QString CZone::getFkValue() const
{
    // Kept as text so that unset, an empty string, stays distinct from every number, zero
    // included.
    return getParameterString(optionKey("FkValue"), QString());
}

bool CZone::setFkValue(const QString& value)
{
    return setNumberText(optionKey("FkValue"), value);
}

// Returns false and keeps the old text when the value is refused; surrounding blanks do not count.
bool CZone::setNumberText(const QString& key, const QString& value)
{
    // The text is written into the input file as it stands: it must be a number.
    const QString text = value.trimmed();
    // Empty text is accepted without a number check: it equals the default and so resets the
    // option.
    bool ok = text.isEmpty();
    if (!ok) {
        // The C locale makes the point the decimal sign whatever the user's settings. It would
        // also read "1,000" as 1000, so group separators are refused, as the text itself is
        // written out, comma included.
        QLocale locale = QLocale::c();
        locale.setNumberOptions(QLocale::RejectGroupSeparator);
        const double number = locale.toDouble(text, &ok);
        // The conversion also accepts "inf" and "nan", so being a number is not enough. Control
        // characters are refused because they would go into the input file with the text.
        ok = ok && std::isfinite(number) && !CSolverExporter::hasControlCharacter(text);
    }
    if (!ok) {
        Debugger()->Debug(QStringLiteral("Zone %1: refused \"%2\" for \"%3\": not a number").arg(getId()).arg(value, key));
        return false;
    }
    // The trimmed text is stored, not the parsed number, so "1e-5" keeps the form in which it was
    // entered.
    setParameter(key, text, QString());
    return true;
}

qint64 CZone::getMultigridLevel() const
{
    return getParameterInt(optionKey("MultigridLevel"), 0);
}

void CZone::setMultigridLevel(qint64 value)
{
    setParameter(optionKey("MultigridLevel"), value, qint64(0));
}

qint64 CZone::getMultigridDamp() const
{
    return getParameterInt(optionKey("MultigridDamp"), 2);
}

void CZone::setMultigridDamp(qint64 value)
{
    setParameter(optionKey("MultigridDamp"), value, qint64(2));
}

bool CZone::getMultigridCoarse(qint64 direction, qint64 level) const
{
    // The underscore keeps the two numbers apart: direction 1 with level 12 gives "1_12" and
    // direction 11 with level 2 gives "11_2", while both would be "112" without it.
    return getParameterBool(QStringLiteral("1D.MultigridCoarse%1_%2").arg(direction).arg(level), true);
}

void CZone::setMultigridCoarse(qint64 direction, qint64 level, bool value)
{
    setParameter(QStringLiteral("1D.MultigridCoarse%1_%2").arg(direction).arg(level), value, true);
}

bool CZone::getAllowInnerInterp() const
{
    return getParameterBool(optionKey("AllowInnerInterp"), false);
}

void CZone::setAllowInnerInterp(bool value)
{
    setParameter(optionKey("AllowInnerInterp"), value, false);
}

bool CZone::getAllowFSInterp() const
{
    return getParameterBool(optionKey("AllowFSInterp"), false);
}

void CZone::setAllowFSInterp(bool value)
{
    setParameter(optionKey("AllowFSInterp"), value, false);
}

bool CZone::getAllowUnhandledInterpolation() const
{
    return getParameterBool(optionKey("AllowUnhandledInterpolation"), false);
}

void CZone::setAllowUnhandledInterpolation(bool value)
{
    setParameter(optionKey("AllowUnhandledInterpolation"), value, false);
}

bool CZone::getDisableInterpolation() const
{
    return getParameterBool(optionKey("DisableInterpolation"), false);
}

void CZone::setDisableInterpolation(bool value)
{
    setParameter(optionKey("DisableInterpolation"), value, false);
}

qint64 CZone::getMinimizationPriority() const
{
    return getParameterInt(optionKey("MinimizationPriority"), 6);
}

void CZone::setMinimizationPriority(qint64 value)
{
    setParameter(optionKey("MinimizationPriority"), value, qint64(6));
}

double CZone::getSuitabilityValue(qint64 index) const
{
    // The default depends on the index: 1 for index 2 and 0 for the others. The setter repeats the
    // same rule.
    return getParameterDouble(indexedOptionKey("SuitabilityValue", index), index == 2 ? 1.0 : 0.0);
}

void CZone::setSuitabilityValue(qint64 index, double value)
{
    setFiniteParameter(indexedOptionKey("SuitabilityValue", index), value, index == 2 ? 1.0 : 0.0);
}

double CZone::getCFLFactor() const
{
    // The factor is neutral by default: 1 leaves a value multiplied by it as it is.
    return getParameterDouble(optionKey("CFLFactor"), 1.0);
}

void CZone::setCFLFactor(double value)
{
    setFiniteParameter(optionKey("CFLFactor"), value, 1.0);
}

bool CZone::getCutByBodies() const
{
    return getParameterBool(optionKey("CutByBodies"), true);
}

void CZone::setCutByBodies(bool value)
{
    setParameter(optionKey("CutByBodies"), value, true);
}

qint64 CZone::getChimeraMode() const
{
    return getParameterInt(optionKey("ChimeraMode"), 2);
}

void CZone::setChimeraMode(qint64 value)
{
    setParameter(optionKey("ChimeraMode"), value, qint64(2));
}

QString CZone::getChimeraTolerance() const
{
    // Text for the same reason as FkValue, and checked by the same setNumberText.
    return getParameterString(optionKey("ChimeraTolerance"), QString());
}

bool CZone::setChimeraTolerance(const QString& value)
{
    return setNumberText(optionKey("ChimeraTolerance"), value);
}

qint64 CZone::getSurfaceCut() const
{
    // This is the zone's own setting under "1D". The value towards a single item lives under "2D"
    // with the same name, so the two do not collide.
    return getParameterInt(optionKey("SurfaceCut"), 4);
}

void CZone::setSurfaceCut(qint64 value)
{
    setParameter(optionKey("SurfaceCut"), value, qint64(4));
}

qint64 CZone::getZonalTurbulence() const
{
    return getParameterInt(optionKey("ZonalTurbulence"), 3);
}

void CZone::setZonalTurbulence(qint64 value)
{
    setParameter(optionKey("ZonalTurbulence"), value, qint64(3));
}

bool CZone::getEnableCropDirection(qint64 direction) const
{
    // cropZone asks for directions 0, 1 and 2, that is i, j and k. A direction that is switched
    // off is never cut, even if the pieces then stay above the point budget.
    return getParameterBool(indexedOptionKey("EnableCropDirection", direction), true);
}

void CZone::setEnableCropDirection(qint64 direction, bool value)
{
    setParameter(indexedOptionKey("EnableCropDirection", direction), value, true);
}

qint64 CZone::getCropLimit(qint64 direction) const
{
    // cropRange compares the limit with count / 2 + 1, the points of a half: with a limit of 20,
    // 41 points may be cut (21), but 37 may not (19).
    return getParameterInt(indexedOptionKey("CropLimit", direction), 2);
}

void CZone::setCropLimit(qint64 direction, qint64 value)
{
    setParameter(indexedOptionKey("CropLimit", direction), value, qint64(2));
}

// ---------------------------------------------------------------- options towards other items

void CZone::addExclusiveBody(qint64 bodyId)
{
    setParameter(otherItemKey("ExclusiveBodies", bodyId), true, false);
}

void CZone::removeExclusiveBody(qint64 bodyId)
{
    // Removing means writing the default, so a removed body reads the same as one that was never
    // added.
    setParameter(otherItemKey("ExclusiveBodies", bodyId), false, false);
}

bool CZone::getIsExclusiveBody(qint64 bodyId) const
{
    return getParameterBool(otherItemKey("ExclusiveBodies", bodyId), false);
}

qint64 CZone::getInterpolationPriority(qint64 zoneId) const
{
    // 999999 is returned for a zone that has no priority of its own.
    return getParameterInt(otherItemKey("InterpolationPriority", zoneId), 999999);
}

void CZone::setInterpolationPriority(qint64 zoneId, qint64 priority)
{
    setParameter(otherItemKey("InterpolationPriority", zoneId), priority, qint64(999999));
}

qint64 CZone::getSurfaceCutOfItem(qint64 itemId) const
{
    // 999999 tells the caller that nothing is set for this item; the zone-wide getSurfaceCut is
    // not consulted here.
    return getParameterInt(otherItemKey("SurfaceCut", itemId), 999999);
}

void CZone::setSurfaceCutOfItem(qint64 itemId, qint64 mode)
{
    setParameter(otherItemKey("SurfaceCut", itemId), mode, qint64(999999));
}

// ---------------------------------------------------------------- limits

IVector3D CZone::readStart(const QString& group, qint64 id) const
{
    // A start that is not stored reads as 1, the first plane.
    const auto limit = [&](int n) { return getParameterInt(DataPackKey::nested(group, id, QLatin1String(g_sLimitNames[n])), 1); };
    return IVector3D(limit(0), limit(1), limit(2));
}

IVector3D CZone::readEnd(const QString& group, qint64 id) const
{
    // An end that is not stored reads as the present dimension, so a range left at the full extent
    // follows the grid: its KEnd of 33 becomes 65 when the zone gets 65 planes.
    const IVector3D dimension = getGridDimension();
    const auto limit = [&](int n, qint64 def) {
        return getParameterInt(DataPackKey::nested(group, id, QLatin1String(g_sLimitNames[n])), def);
    };
    return IVector3D(limit(3, dimension.i), limit(4, dimension.j), limit(5, dimension.k));
}

// A null start or end leaves that bound alone. The result is true only if a limit really changed,
// so a caller can tell whether anything has to follow.
bool CZone::writeLimits(const QString& group, qint64 id, const IVector3D* start, const IVector3D* end)
{
    // Without this check, writing limits for an unknown id would create parameters for an entry
    // that the group does not hold.
    if (!hasEntry(group, id))
        return false;
    // The comparison uses the values as read, so a limit that is merely defaulted equals the same
    // number given by the caller.
    if ((!start || *start == readStart(group, id)) && (!end || *end == readEnd(group, id)))
        return false;
    const QString prefix = QStringLiteral("%1.%2.").arg(group).arg(id);
    if (start) {
        setParameter(prefix + g_sLimitNames[0], start->i, qint64(1));
        setParameter(prefix + g_sLimitNames[1], start->j, qint64(1));
        setParameter(prefix + g_sLimitNames[2], start->k, qint64(1));
    }
    if (end) {
        // The defaults must be those of readEnd. An end at the full dimension is then written as
        // the default and not as a fixed number.
        const IVector3D dimension = getGridDimension();
        setParameter(prefix + g_sLimitNames[3], end->i, dimension.i);
        setParameter(prefix + g_sLimitNames[4], end->j, dimension.j);
        setParameter(prefix + g_sLimitNames[5], end->k, dimension.k);
    }
    return true;
}

// ---------------------------------------------------------------- crop pieces

qint64 CZone::getCropCount() const
{
    return m_CropMin.size();
}

bool CZone::isCropped() const
{
    // One piece would be the whole zone, so only two or more count as cropped. cropZone leaves the
    // lists empty in that case.
    return getCropCount() >= 2;
}

const QVector<IVector3D>& CZone::getCropMinList() const
{
    return m_CropMin;
}

const QVector<IVector3D>& CZone::getCropMaxList() const
{
    return m_CropMax;
}

const QVector<qint64>& CZone::getCropBoardList() const
{
    // Entry n belongs to piece n of the two bound lists. cropZone fills in -1 for each piece it
    // makes.
    return m_CropBoard;
}

void CZone::setCropList(const QVector<IVector3D>& minimum, const QVector<IVector3D>& maximum,
                        const QVector<qint64>& boards)
{
    // The piece lists stay in step: a piece needs both its bounds.
    const int count = qMin(minimum.size(), maximum.size());
    // With four minimums and three maximums three pieces remain, and the fourth minimum is
    // dropped.
    m_CropMin = minimum.mid(0, count);
    m_CropMax = maximum.mid(0, count);
    m_CropBoard = boards.mid(0, count);
}

// The lists are cleared together because one index runs through all three. cropZone starts with
// this call, so a zone that now fits its budget ends up uncropped.
void CZone::clearCropList()
{
    m_CropMin.clear();
    m_CropMax.clear();
    m_CropBoard.clear();
}
