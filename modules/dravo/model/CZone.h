#pragma once

#include "core/IVector3D.h"
#include "data/collar/SInterpolationData.h"
#include "modules/dravo/model/CDravoItem.h"
#include "modules/dravo/solver/DravoTables.h"

#include <QHash>
#include <QSet>
#include <QVector>

class CDravoBCSelectable;
struct SBlockDisplay;
class IGrid;
class ISelectable;

// A zone of a Dravo simulation: one structured block of a grid file placed in
// the case, with the zone's own solver options ("1D"), its options towards
// other items ("2D.<group>.<item id>"), its boundary conditions ("BC.<id>")
// with their gas-component fractions ("BCComp.<id>.<component>"), its
// envelopes ("Envelope.<id>") and its grid keys. An export may cut the zone
// into crop pieces, each an index box of the zone that may be given to a
// board of a parallel run. IJK limits count from 1 up to the grid dimension.
class CZone : public CDravoItem
{
public:
    // A zone item (item type 0, selection mask 128, structured grid type) without crop pieces.
    CZone();
    // Unregisters the zone's grids and solutions.
    ~CZone() override;

    // --- Model bytes and linking ------------------------------------------------
    // The item bytes, then the grid path (relative to the simulation file's folder when it has one).
    QByteArray saveToByteArray() const override;
    // Reads the item bytes and stores the grid path as "Grid.RelativeFileName";
    // false, with nothing changed, when the bytes are damaged.
    bool loadFromByteArray(QByteArray bytes, double version) override;
    bool readDependedItemIds(const QByteArray& bytes, QVector<qint64>* ids) const override;
    // Takes the source's "1D" and "BC" packs and name, then clamps the limits; false without a source.
    bool copyItemData(CItem* source) override;
    // The "1D" and "BC" pack bytes and the name: what linked zones share.
    QByteArray getItemData() const override;
    // Brings every boundary-condition and envelope limit into [1, grid dimension].
    void clampData() override;
    // The display of the zone's selectables in a view: grid dimension, then faces,
    // boundary-condition patches, envelope boxes and grid surfaces; empty for view -1.
    QByteArray saveDispToByteArray(qint64 viewId) const override;
    void writeDispTo(CByteWriter& writer, qint64 viewId) const override;
    // Applies such bytes to the view's selectables (surfaces made or removed to match, moved
    // to the zone's current dimension); false for view -1, damaged bytes, a face without
    // selectable or a refused load (what was loaded before stays).
    bool loadDispFromByteArray(const QByteArray& bytes, qint64 viewId, double version) override;
    // Forgets a deleted item in the "2D" packs, the envelope subjects, the children and the parent.
    void itemIdDeleted(qint64 id) override;
    void itemIdsDeleted(const QVector<qint64>& ids, const QSet<qint64>& idSet) override;
    bool getIsNamingAnyOf(const QSet<qint64>& idSet) const override;
    // Shifts the item ids named in the "2D" packs and the envelope subjects, then the item's own ids.
    void applyIdOffset(qint64 offset) override;

    // --- Grid ---------------------------------------------------------------------
    // Points and cells of the registered grid; without one, those of a block of the grid dimension.
    qint64 getNodeCount() const override;
    qint64 getCellCount() const override;
    // Identification bytes of the registered grid, cached; empty (and not cached) without a grid.
    QByteArray getCompleteIdentification() override;
    QByteArray getEntityIdentification() override;
    // Finds the grid file and registers the zone's block, or renews the placement of a registered one.
    void registerGrid() override;
    // Stores "Grid.IsRHS" from the placed grid (true without one); nothing in batch mode.
    void calcIsRightHand();
    // calcIsRightHand of each zone, the grids it reads read together on the pool first.
    static void calcIsRightHand(const QVector<CZone*>& zones);
    // While one lives on this thread, calcIsRightHand of a zone of its simulation is put off to
    // its end, where the zones then in the simulation find theirs together; drop() forgets them.
    class CHandednessTogether
    {
    public:
        explicit CHandednessTogether(const ISimulation& simulation);
        ~CHandednessTogether();
        CHandednessTogether(const CHandednessTogether&) = delete;
        CHandednessTogether& operator=(const CHandednessTogether&) = delete;
        void drop() { m_Zones.clear(); }

    private:
        friend class CZone;
        const ISimulation& m_Simulation;
        QVector<QPair<qint64, qint64>> m_Zones;
        CHandednessTogether* m_pOuter;
    };
    // Stores "Grid.Transform" and recomputes "Grid.IsRHS".
    void setGridTransform(const DMatrix4x4& transform) override;
    // Moves the zone's grid (after its current placement when compose is set), then its children.
    void transformItem(const CTransform& transform, bool compose) override;
    // Reverses an index direction of the zone's registered grid.
    void flipDirection(int direction) override;
    // "Grid.FileIndex": the block's index in its grid file, from 0 (-1: none).
    qint64 getGridFileIndex() const;
    void setGridFileIndex(qint64 index);
    // "Grid.IsRHS": whether the placed grid is right-handed.
    bool getIsRightHand() const;

    // --- Selectables ----------------------------------------------------------
    // Creates or refreshes the zone's selectables in a view (-1: every view):
    // the main selectable, a patch per boundary condition and a box per
    // envelope; patches and boxes of removed conditions and envelopes go.
    void createSelectable(qint64 viewId) const override;
    // Creates or refreshes the patch of one boundary condition in a view (-1: every view).
    void createBCSelectable(qint64 viewId, qint64 bcId) const;
    // The patches (mask 16) of one boundary condition in a view (-1: every view).
    QVector<ISelectable*> getBCSelectable(qint64 viewId, qint64 bcId) const;
    // Removes and deletes the patches of one boundary condition.
    void clearBCSelectable(qint64 viewId, qint64 bcId) const;
    // Creates or refreshes the box of one envelope in a view (-1: every view).
    void createEnvelopeSelectable(qint64 viewId, qint64 envelopeId) const;
    // The boxes (mask 8) of one envelope in a view (-1: every view).
    QVector<ISelectable*> getEnvelopeSelectable(qint64 viewId, qint64 envelopeId) const;
    // Removes and deletes the boxes of one envelope.
    void clearEnvelopeSelectable(qint64 viewId, qint64 envelopeId) const;

    // --- Zone options ("1D") ------------------------------------------------------
    // Each option is "1D.<name>"; the value in brackets is its default, where
    // "as the simulation" means that the solver setting applies and 999999
    // marks a real not set. Non-finite reals are refused.
    // Boundary detection tolerance (999999).
    double getTolerance() const;
    void setTolerance(double value);
    // Boundary detection: 1 viscous walls, 2 impermeable walls, 3 off (0: as the simulation).
    qint64 getBCDetect() const;
    void setBCDetect(qint64 value);
    // Spatial order, a value of the order keyword list (3: as the simulation).
    qint64 getSpatialOrder() const;
    void setSpatialOrder(qint64 value);
    // Sub-type of the higher orders (3: as the simulation).
    qint64 getSpatialOrderSubType() const;
    void setSpatialOrderSubType(qint64 value);
    // Chimera fringe layers (2).
    qint64 getLayers() const;
    void setLayers(qint64 value);
    // Hybrid blend function (6: as the simulation).
    qint64 getHybridBlendFunction() const;
    void setHybridBlendFunction(qint64 value);
    // Hybrid central-difference order: 0 second, 1 fourth (0).
    qint64 getHybridCentralOrder() const;
    void setHybridCentralOrder(qint64 value);
    // Hybrid sigma0 (999999).
    double getHybridSigma0() const;
    void setHybridSigma0(double value);
    // Hybrid shield kind (4: as the simulation).
    qint64 getGISShield() const;
    void setGISShield(qint64 value);
    // Whether the wall-distance shield applies (true), and its distance (999999).
    bool getGISWallDistanceShield() const;
    void setGISWallDistanceShield(bool value);
    double getGISWallDistanceValue() const;
    void setGISWallDistanceValue(double value);
    // Sub-grid-scale length (5), grid length scale (2), fk method (3), multigrid
    // levels (0) and damping (2): as the simulation by default. The fk value as entered (empty).
    qint64 getSGSLength() const;
    void setSGSLength(qint64 value);
    qint64 getGridLengthScale() const;
    void setGridLengthScale(qint64 value);
    qint64 getFkMethod() const;
    void setFkMethod(qint64 value);
    QString getFkValue() const;
    // Stores the fk value (blanks around it dropped); false, with nothing stored, for
    // a text that is neither empty nor a finite number.
    bool setFkValue(const QString& value);
    qint64 getMultigridLevel() const;
    void setMultigridLevel(qint64 value);
    qint64 getMultigridDamp() const;
    void setMultigridDamp(qint64 value);
    // Whether multigrid level (from 1) may coarsen in a direction (0 I, 1 J, 2 K) (true).
    bool getMultigridCoarse(qint64 direction, qint64 level) const;
    void setMultigridCoarse(qint64 direction, qint64 level, bool value);
    // Chimera permissions: inner, free-stream and unhandled interpolation, no interpolation (all false).
    bool getAllowInnerInterp() const;
    void setAllowInnerInterp(bool value);
    bool getAllowFSInterp() const;
    void setAllowFSInterp(bool value);
    bool getAllowUnhandledInterpolation() const;
    void setAllowUnhandledInterpolation(bool value);
    bool getDisableInterpolation() const;
    void setDisableInterpolation(bool value);
    // Hole-cutting minimization priority, a MinimizationPriority_e (6: as the simulation).
    qint64 getMinimizationPriority() const;
    void setMinimizationPriority(qint64 value);
    // Suitability weight of an index (0 to 5) for the custom priority (1.0 for index 2, else 0.0).
    double getSuitabilityValue(qint64 index) const;
    void setSuitabilityValue(qint64 index, double value);
    // CFL factor of the zone (1.0).
    double getCFLFactor() const;
    void setCFLFactor(double value);
    // Whether bodies may cut holes in the zone (true).
    bool getCutByBodies() const;
    void setCutByBodies(bool value);
    // Chimera mode: 0 automatic, 1 manual (2: as the simulation).
    qint64 getChimeraMode() const;
    void setChimeraMode(qint64 value);
    // Chimera tolerance as entered (empty: the simulation's). Stored like the fk value;
    // false, with nothing stored, for a text that is neither empty nor a finite number.
    QString getChimeraTolerance() const;
    bool setChimeraTolerance(const QString& value);
    // Surface-cut mode: 0 no, 1 far, 2 near, 3 tight (4: as the simulation).
    qint64 getSurfaceCut() const;
    void setSurfaceCut(qint64 value);
    // Zonal turbulence (3: as the simulation).
    qint64 getZonalTurbulence() const;
    void setZonalTurbulence(qint64 value);
    // Whether automatic cropping may cut in a direction (0 I, 1 J, 2 K) (true).
    bool getEnableCropDirection(qint64 direction) const;
    void setEnableCropDirection(qint64 direction, bool value);
    // The points both parts of a cut in a direction keep at least (2).
    qint64 getCropLimit(qint64 direction) const;
    void setCropLimit(qint64 direction, qint64 value);

    // --- Options towards other items ("2D") ----------------------------------------
    // Whether a body may not cut holes in the zone.
    void addExclusiveBody(qint64 bodyId);
    void removeExclusiveBody(qint64 bodyId);
    bool getIsExclusiveBody(qint64 bodyId) const;
    // Rank of a zone among those this zone does not interpolate from (999999: not listed).
    qint64 getInterpolationPriority(qint64 zoneId) const;
    void setInterpolationPriority(qint64 zoneId, qint64 priority);
    // Surface-cut mode towards an item (999999: none).
    qint64 getSurfaceCutOfItem(qint64 itemId) const;
    void setSurfaceCutOfItem(qint64 itemId, qint64 mode);

    // --- Boundary conditions ------------------------------------------------------
    // The condition ids in stored order; the position of an id (-1: absent); their number.
    QVector<qint64> getBCIdList() const;
    qint64 getBCIndexOfId(qint64 bcId) const;
    qint64 getBCCount() const;
    // Whether a condition of that id is stored (found without reading the id list).
    bool hasBC(qint64 bcId) const;
    // Adds a condition on the face with the type's default sub-type; gives its id.
    qint64 createBC(Face_e face, DravoBCType_e type, bool withSelectable);
    // Copies a condition to a new id (fractions not copied); gives it, -1 for an absent id.
    qint64 duplicateBC(qint64 bcId);
    // Removes a condition and its patches; gives the id, -1 for an absent id.
    qint64 deleteBC(qint64 bcId);
    // Removes the conditions and their patches at once; gives the ids removed, in the order given.
    QVector<qint64> deleteBCList(const QVector<qint64>& bcIds);
    // Face (read 0); storing it always keeps the condition, creating it for a new id.
    qint64 getBCFace(qint64 bcId) const;
    void setBCFace(qint64 bcId, qint64 face);
    // Type (read 0); a stored 9 reads as None (8). Nothing for an absent id.
    qint64 getBCType(qint64 bcId) const;
    void setBCType(qint64 bcId, qint64 type);
    // Sub-type: an index of the sub-type list of the type and face (-1: none).
    qint64 getBCSubType(qint64 bcId) const;
    void setBCSubType(qint64 bcId, qint64 subType);
    // Export order: ascending priority (0).
    qint64 getBCPriority(qint64 bcId) const;
    void setBCPriority(qint64 bcId, qint64 priority);
    // IJK start (1, 1, 1) and end (the grid dimension); nothing for an absent id or unchanged limits.
    IVector3D getBCIJKMin(qint64 bcId) const;
    IVector3D getBCIJKMax(qint64 bcId) const;
    void setBCIJKMin(qint64 bcId, const IVector3D& start);
    void setBCIJKMax(qint64 bcId, const IVector3D& end);
    void setBCLimits(qint64 bcId, const IVector3D& start, const IVector3D& end);
    // Whether the condition takes part in force integration (true).
    bool getBCIsForce(qint64 bcId) const;
    void setBCIsForce(qint64 bcId, bool value);
    // Entity flag (true).
    bool getBCIsEntity(qint64 bcId) const;
    void setBCIsEntity(qint64 bcId, bool value);
    // Wall distance: 1 on, 2 default, other values off.
    qint64 getBCIsDistance(qint64 bcId) const;
    void setBCIsDistance(qint64 bcId, qint64 value);
    // Wall function (2: as the simulation).
    qint64 getBCWallFunc(qint64 bcId) const;
    void setBCWallFunc(qint64 bcId, qint64 value);
    // Whether the condition has its own gas-component fractions (false).
    bool getBCUseComponents(qint64 bcId) const;
    void setBCUseComponents(qint64 bcId, bool value);
    // A named parameter of a condition (999999: not set); a value that is not finite is refused.
    double getBCParameter(qint64 bcId, const QString& name) const;
    void setBCParameter(qint64 bcId, const QString& name, double value);
    // The names of the parameters stored for a condition, in storage order.
    QStringList getBCStoredParameterNameList(qint64 bcId) const;
    // Fraction of a gas component on a condition as stored (999999: not set).
    double getBCComponentData(qint64 bcId, qint64 component) const;
    void setBCComponentData(qint64 bcId, qint64 component, double value);
    // The fraction a condition has of a gas component: its own where set, else the simulation's
    // free-stream fraction; NaN without a simulation to give one.
    double getBCComponentFraction(qint64 bcId, qint64 component) const;
    // Copies the simulation's free-stream fractions of the active components; -1 for an absent id.
    qint64 loadBCFSComponent(qint64 bcId);

    // --- Envelopes ------------------------------------------------------------------
    QVector<qint64> getEnvelopeIdList() const;
    qint64 getEnvelopeIndexOfId(qint64 envelopeId) const;
    qint64 getEnvelopeCount() const;
    // The first envelope with exactly these limits, -1 for none.
    qint64 getEnvelopeIndex(const IVector3D& start, const IVector3D& end) const;
    // Adds an envelope of usage 0 over the limits; gives its id.
    qint64 createEnvelope(const IVector3D& start, const IVector3D& end, bool withSelectable);
    // Copies an envelope with its subjects to a new id; gives it, -1 for an absent id.
    qint64 duplicateEnvelope(qint64 envelopeId);
    // Removes an envelope and its boxes; gives the id, -1 for an absent id.
    qint64 deleteEnvelope(qint64 envelopeId);
    // Usage: 0 none, 1 kill the box, 2 revive it; storing 0 keeps the envelope.
    qint64 getEnvelopeUsage(qint64 envelopeId) const;
    void setEnvelopeUsage(qint64 envelopeId, qint64 usage);
    IVector3D getEnvelopeIJKMin(qint64 envelopeId) const;
    IVector3D getEnvelopeIJKMax(qint64 envelopeId) const;
    // Nothing for an absent id or unchanged limits.
    void setEnvelopeIJKMin(qint64 envelopeId, const IVector3D& start);
    void setEnvelopeIJKMax(qint64 envelopeId, const IVector3D& end);
    // Gives the id, -1 for an absent id.
    qint64 setEnvelopeLimits(qint64 envelopeId, const IVector3D& start, const IVector3D& end);
    // The items an envelope is written for.
    void addEnvelopeSubject(qint64 envelopeId, qint64 itemId);
    void removeEnvelopeSubject(qint64 envelopeId, qint64 itemId);
    QVector<qint64> getEnvelopeSubjectIdList(qint64 envelopeId) const;

    // Mirrors the conditions, envelopes, force-overlap patches and output ranges
    // of the zone in every direction that "Grid.Convert" marks as reversed.
    void applyConvertOnValues();

    // --- Crop pieces ----------------------------------------------------------------
    // Number of crop pieces (0 when the zone is not cut).
    virtual qint64 getCropCount() const;
    // Whether the zone is cut into two or more pieces.
    virtual bool isCropped() const;
    // First and last grid index (1-based, the zone's numbering) of each crop piece.
    const QVector<IVector3D>& getCropMinList() const;
    const QVector<IVector3D>& getCropMaxList() const;
    // Board of each crop piece (-1: none); may be shorter than the piece lists.
    const QVector<qint64>& getCropBoardList() const;
    // Replaces the crop pieces and their boards.
    void setCropList(const QVector<IVector3D>& minimum, const QVector<IVector3D>& maximum,
                     const QVector<qint64>& boards = QVector<qint64>());
    // Removes every crop piece.
    void clearCropList();
    // Cuts the zone into pieces of fewer than the given points, along the directions
    // cropping may cut and no thinner than their limits; a zone that would stay one
    // piece keeps no pieces. Pieces that touch share their cut plane.
    void cropZone(qint64 maximumPoints);
    // Appends the pieces of the range [start, end] (start, then end, per piece) to the list:
    // the range halved in its longest allowed direction until each part is under the budget
    // or cannot be cut; lower halves first.
    static void cropRange(const IVector3D& start, const IVector3D& end, qint64 maximumPoints,
                          const QVector<bool>& enabled, const QVector<qint64>& limits, QVector<IVector3D>& pieces);

    // --- Interpolation donors ---------------------------------------------------------
    // Makes the donor table: one entry without donor per cell of the zone; forgets the donors found.
    void resetInterpolationData();
    // The donor table (one entry per cell), the entries with a donor, and the items that gave donors.
    const QVector<SInterpolationData>& getInterpolationData() const;
    qint64 getInterpolationCount() const;
    qint64 getInterpolationFound() const;
    const QVector<qint64>& getDonorIdList() const;
    // Searches the donor grid (of the item donorId) for donors of the entries still without
    // one; own is the zone's placed grid (null: fetched). Nothing when every entry has a donor.
    void searchInterpolation(IGrid* donor, qint64 donorId, IGrid* own);

    // --- Hit tests ---------------------------------------------------------------------
    // The linear index (i + nI (j + nJ k), node indices from 0) of the first corner of a
    // cell of the node box [i0, i1] x [j0, j1] x [k0, k1] that holds the point and none of
    // whose corners is blanked by the "Hole" values at the time; -1 when there is none,
    // for a box of no cell or one outside the grid, and without a registered grid.
    qint64 zoneHitTest(double x, double y, double z, qint64 i0, qint64 i1, qint64 j0, qint64 j1, qint64 k0,
                       qint64 k1, double time) const;
    // Whether the point lies in the cell of the eight corner nodes (linear indices, I varying
    // fastest: (i0, j0, k0), (i1, j0, k0), (i0, j1, k0), ... (i1, j1, k1)); false without a grid.
    bool quadHitTest(double x, double y, double z, const qint64 (&corners)[8]) const;

    // --- Input file ------------------------------------------------------------------
    // The zone's section: whole, or piece by piece with one automatic body over the pieces.
    // False, writing nothing, without a simulation or when a text would break the file.
    bool exportInputFile(QTextStream& stream, const QVector<qint64>& excludedIds) const override;
    // The header of one piece (crop index -1: the whole zone): comment, automatic body,
    // grid block, board, crop range, point count, placement and handedness.
    virtual bool exportInputFileHeader(QTextStream& stream, qint64 cropIndex) const;
    // The commands of one piece: zone options that differ from the solver settings, boundary
    // conditions, references to other items, envelopes, then the children; the children's result.
    virtual bool exportInputFileData(QTextStream& stream, const QVector<qint64>& excludedIds, qint64 cropIndex) const;
    // The lines of one boundary condition for one piece; nothing when it does not touch the piece.
    void exportBCInputFile(qint64 bcId, QTextStream& stream, qint64 cropIndex) const;
    // The lines of one envelope for one piece; nothing when it does not meet the piece.
    void exportEnvelopeInputFile(qint64 envelopeId, QTextStream& stream, const QVector<qint64>& excludedIds,
                                 qint64 cropIndex) const;
    // The matrix line, a line feed and the offset line (when the offset is not zero) of a placement.
    static QString getTransformMatrixList(const DMatrix4x4& matrix);
    // The first text that may not reach the input file (grid path, fk value, chimera
    // tolerance holding a control character), as a message naming the zone; empty for none.
    QString findUnsafeText() const;

private:
    // The entries of the display bytes in the view, each naming the selectable that writes it.
    SBlockDisplay displayEntries(qint64 viewId) const;
    // Limits stored under "<group>.<id>.IStart" ... "KEnd" (ends default to the grid dimension).
    IVector3D readStart(const QString& group, qint64 id) const;
    IVector3D readEnd(const QString& group, qint64 id) const;
    // Stores the start and/or the end (null: left as it is); false, with nothing
    // stored, for an id the group does not list or limits equal to the stored ones.
    bool writeLimits(const QString& group, qint64 id, const IVector3D* start, const IVector3D* end);
    // Stores a real unless it is not finite (a damaged entry or a typing slip), which is logged.
    void setFiniteParameter(const QString& key, double value, double def);
    // Gives the patches of a condition, or the boxes of an envelope, its stored values.
    void updateBCSelectables(qint64 bcId) const;
    void updateEnvelopeSelectables(qint64 envelopeId) const;
    // Removes the selectables of a mask in the view that no listed id owns.
    void removeStaleSelectables(qint64 viewId, qint64 mask, const QSet<ISelectable*>& kept) const;
    // Whether the group ("BC", "Envelope") holds an entry of that id; the id a new entry takes.
    bool hasEntry(const QString& group, qint64 id) const;
    qint64 nextEntryId(const QString& group) const;
    // Gives the patch of a condition in a view its stored face, type and limits, making it when
    // null, under the main selectable (found when needed when null); the patch, null when removed.
    CDravoBCSelectable* placeBCSelectable(qint64 viewId, qint64 bcId, CDravoBCSelectable* patch,
                                          ISelectable* main) const;
    // The first patch of a condition in a view, or null. Patches are looked up by view and
    // condition in an index checked at each use and made again from the registry when it misses.
    CDravoBCSelectable* findBCPatch(qint64 viewId, qint64 bcId) const;
    // The view's patches by condition, each condition's in registry order; renews the index of the view.
    QHash<qint64, QVector<CDravoBCSelectable*>> listBCPatches(qint64 viewId) const;
    // Stores a typed number option; false for a text that is neither empty nor a finite number.
    bool setNumberText(const QString& key, const QString& value);
    // The grid file as the solver sees it, blanks written as "?".
    QString solverGridPath() const;
    // The first and last index of a piece (crop index -1: the whole zone); false for no such piece.
    bool pieceBounds(qint64 cropIndex, IVector3D* start, IVector3D* end) const;

    QVector<IVector3D> m_CropMin;
    QVector<IVector3D> m_CropMax;
    QVector<qint64> m_CropBoard;
    QVector<SInterpolationData> m_InterpolationData;
    qint64 m_nInterpolationFound = 0;
    QVector<qint64> m_DonorIds;
    // The first patch of each condition, by view and condition id, in one table for all views.
    mutable QHash<QPair<qint64, qint64>, CDravoBCSelectable*> m_PatchIndex;
};
