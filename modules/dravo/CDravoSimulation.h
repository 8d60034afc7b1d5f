#pragma once

#include "core/DVector3D.h"
#include "framework/ISimulation.h"
#include "modules/dravo/CSolver.h"
#include "modules/dravo/DravoTables.h"

#include <QVector>

class CDravoItem;
class CForcing;
class QTextStream;

// One open case of the main solver: its items (zones, bodies, phantom shapes,
// formations, force overlaps, integrators, log items, vertices), its solver
// settings, the running numbers printed while the input file is written and
// the reference directions of forces. It saves and loads its model bytes,
// identifies itself, writes the whole or split input file and crops its
// zones for parallel runs.
class CDravoSimulation : public ISimulation
{
public:
    // A case named "DRAVO" with default solver settings, the solver path of the preferences and no items.
    CDravoSimulation();
    // Empties the item list before the items are destroyed, so they see none.
    ~CDravoSimulation() override;

    // Model bytes: the simulation bytes, then the solver settings; empty for an analysed run.
    QByteArray saveToByteArray() const override;
    // Reads the model bytes (settings kept while importing), lets the user settle
    // grid-file issues, clamps the items and creates their selectables. An analysed
    // run takes nothing; false, with nothing changed, when the bytes are damaged.
    bool loadFromByteArray(QByteArray bytes, double version) override;
    // Sets the id and mirrors it into the solver settings.
    void setId(qint64 id) override;
    // The analyse icon for an analysed run, else the edit icon.
    QIcon getTabIcon() const override;
    // Module type, file name, directory and open mode.
    QByteArray saveIdentification() const override;
    // True when all four identification fields equal this simulation's.
    bool isMatchIdentification(const QByteArray& bytes) const override;
    // "OSGroup": the group given access to the simulation's written files.
    void setOSGroup(const QString& group) override;
    QString getOSGroup() const override;

    // Display state of the post-processing objects (not here yet: nothing is kept).
    QByteArray saveDispToByteArray(qint64 viewId) const override;
    bool loadDispFromByteArray(const QByteArray& bytes, qint64 viewId, double version) override;
    void backupDisplayToFile(qint64 viewId) const override;
    bool restoreDisplayFromFile(qint64 viewId) override;

    // The question asked before closing: unsaved data, a running solver, both; empty for neither.
    QString startClosingSimulation() const override;

    // Makes an item of a Dravo kind (zone, body, phantom shape of a phantom kind,
    // formation, force overlap, integrator, vertex); -1 for a kind without an item class.
    qint64 createItem(qint64 type, qint64 kind, bool withSelectables, qint64 position, qint64 id,
                      qint64 innerId) override;

    // Editing from a view's selection (not here yet: nothing is done, nothing is allowed).
    void selectAdjacent(qint64 viewId) override;
    void editSelected(qint64 viewId) override;
    void deleteSelected(qint64 viewId) override;
    void duplicateSelected(qint64 viewId) override;
    void transformSelected(const QVector<ISelectable*>& selectables, const CTransform& transform,
                           bool append) override;
    bool canEditSelected(qint64 viewId) override;
    bool canDeleteSelected(qint64 viewId) override;
    bool canDuplicateSelected(qint64 viewId) override;
    bool canTransformSelected(qint64 viewId) override;

    // Run settings the cropping reads: "Run.BoardCount" (1), "Run.CropMethod" (0 none,
    // 1 by size, 2 by boards) and "Run.CropMaximumPoints" (0).
    virtual void setBoardCount(qint64 count);
    virtual qint64 getBoardCount() const;
    virtual void setCropMethod(qint64 method);
    virtual qint64 getCropMethod() const;
    virtual void setCropMaximumPoints(qint64 points);
    virtual qint64 getCropMaximumPoints() const;

    // --- Input file -----------------------------------------------------------
    // Writes the input file for the mode at the path (plus the mode's suffix),
    // or, for the whole file with the split preference on and single file false,
    // the solver and the geometry file. Crops the zones and renames items first.
    bool exportInputFile(const QString& path, InputFileMode_e mode, const QVector<qint64>& excludedIds,
                         bool singleFile, bool showMessages);
    // Gives every item that is not excluded a name in the file that no earlier item has.
    void insureUniqueNames(const QVector<qint64>& excludedIds) const;
    // Zones, phantom shapes, bodies, formations, force overlaps, integrators and vertices, kind after kind.
    QVector<CDravoItem*> getItemListSorted() const;

    // --- Auto-cropping ----------------------------------------------------------
    // Clears every zone's crop pieces, then crops by the simulation's method.
    void applyAutoCropping() const;
    // Empties the crop pieces of every zone.
    void clearAutoCropping() const;
    // Spreads the cells of all zones over the boards, cutting zones where a board would get too many.
    void autoCropByBoard() const;

    // --- Item counters (running numbers of the input file's comment lines) ---
    // The counter of an item type (an ItemType_e value); -1 outside the types.
    qint64 getItemCounter(qint64 type) const;
    void setItemCounter(qint64 type, qint64 value);
    // Gives the counter's number and advances it by one.
    qint64 takeItemCounter(qint64 type);

    // Shows the grid-file issues of the simulation's items until the user settles
    // or accepts them. The issues dialog is not here yet: nothing is shown.
    static void resolveGridIssues(qint64 simulationId);

    // The solver settings.
    CSolver& getSolver() { return m_Solver; }
    const CSolver& getSolver() const { return m_Solver; }
    // How the simulation was opened: 0 an editable case, any other value an analysed run.
    OpenSimulation_e getOpenSimulation() const { return m_eOpenSimulation; }
    void setOpenSimulation(OpenSimulation_e mode) { m_eOpenSimulation = mode; }
    // How the simulation file was opened: interactively or in batch mode.
    DravoLoadSimulationLevel_e getLoadSimulationLevel() const { return m_eLoadLevel; }
    void setLoadSimulationLevel(DravoLoadSimulationLevel_e level) { m_eLoadLevel = level; }
    // Reference directions of forces.
    DVector3D getDragDirection() const { return m_DragDirection; }
    DVector3D getSideDirection() const { return m_SideDirection; }
    DVector3D getLiftDirection() const { return m_LiftDirection; }
    void setDragSideLiftDirection(const DVector3D& drag, const DVector3D& side, const DVector3D& lift);
    // The suggested force overlaps (owned; not items of the model).
    const QVector<CForcing*>& getPossibleForcingList() const { return m_pPossibleForcingList; }

private:
    // Writes one input file for the mode.
    bool exportInputFileSingle(const QString& path, InputFileMode_e mode, const QVector<qint64>& excludedIds,
                               bool showMessages);
    // Writes the integrators block, the geometry banner, the items and the force overlaps.
    void exportGeometry(QTextStream& stream, const QVector<qint64>& excludedIds);
    // Hands a written file to the simulation's group; true for no group, else whether the file exists.
    bool giveFileToGroup(const QString& fileName) const;
    // Shows a message unless the simulation runs in batch mode.
    void showMessage(int icon, const QString& title, const QString& text) const;

    CSolver m_Solver;
    OpenSimulation_e m_eOpenSimulation = OpenSimulationEdit;
    DravoLoadSimulationLevel_e m_eLoadLevel = DravoLoadSimulationInteractive;
    QVector<qint64> m_ItemCounters;
    DVector3D m_DragDirection;
    DVector3D m_SideDirection;
    DVector3D m_LiftDirection;
    QVector<CForcing*> m_pPossibleForcingList;
};
