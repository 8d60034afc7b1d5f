#pragma once

#include "core/DVector3D.h"
#include "core/IVector3D.h"
#include "core/IVector4D.h"
#include "data/grid/FileType.h"
#include "framework/ISimulation.h"
#include "modules/dravo/solver/CSolver.h"
#include "modules/dravo/results/CStreamlineTracer.h"
#include "modules/dravo/results/DravoDataFilterSetup.h"
#include "modules/dravo/solver/DravoTables.h"

#include <QHash>
#include <QPair>
#include <QStringList>
#include <QVector>

class CDravoItem;
class CEchoNames;
class CForcing;
class CInputFileWriter;
class CLogItem;
class CStreamlineSelectable;
class CTransform;
class CPostObjects;
class CSelectionEditing;
class CZone;
class QTextStream;

// The number of blocks of a grid file; 0 when it holds no readable structured grid.
qint64 getGridBlockCount(const QString& path);

// One output request of a configuration echo's output section.
struct SOutputFile
{
    QString fileName;
    // 0 PLOT3D, 1 horizontal table, 2 vertical table.
    qint64 outputType = 0;
    // 1 nodes, 2 cell centres.
    int valuePosition = 1;
    // Run names of the zones written, with the first and last index of each.
    QStringList zoneNameList;
    QVector<IVector3D> ijkMinList;
    QVector<IVector3D> ijkMaxList;
    // Whether the request names its functions, and their names.
    bool hasFunctionList = false;
    QStringList functionFileNameList;
    // False when the functions are written to separate files.
    bool isCombined = true;
    // Position of the write-mode keyword among the overwrite names.
    qint64 writeMode = 0;
    bool isEndWord = false;
    bool isStartWord = false;
    qint64 fromStep = 0;
    qint64 everyStep = 0;
};

// An echo line the readers cannot read: its number in the file, its text and what is wrong.
struct SEchoProblem
{
    int lineNumber = 0;
    QString line;
    QString problem;
    // A boundary-condition line of the zone section.
    bool isBoundaryCondition = false;
    // Whether the echo cannot be taken with the line; else the line alone is left out.
    bool refuses = true;
};

// The polygons of a force report with their triangulations and labels (parallel lists).
struct SPolygonPack
{
    QVector<QVector<DVector3D>> polygons;
    QVector<QVector<qint64>> triangles;
    QStringList names;

    // Appends a polygon with its triangulation and name.
    void append(const QVector<DVector3D>& polygon, const QString& name);
};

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
    // The simulation's own pack and the solver.
    QByteArray saveOwnToByteArray() const override;
    bool loadOwnFromByteArray(const QByteArray& bytes) override;
    // Sets the id and mirrors it into the solver settings.
    void setId(qint64 id) override;
    // The analyse icon for an analysed run, else the edit icon.
    QIcon getTabIcon() const override;
    // "OSGroup": the group given access to the simulation's written files.
    void setOSGroup(const QString& group) override;
    QString getOSGroup() const override;

    // Display bytes of a view: the display of every zone, phantom shape, force overlap
    // and vertex, then the post-processing objects (coordinate surfaces, streamlines,
    // iso-surfaces, extreme points). View -1: the bytes kept at the last open or save.
    QByteArray saveDispToByteArray(qint64 viewId) const override;
    void writeDispTo(CByteWriter& writer, qint64 viewId) const override;
    // Applies display bytes to a view; fields missing at the end read as empty.
    bool loadDispFromByteArray(const QByteArray& bytes, qint64 viewId, double version) override;
    // Writes the display of a view and its pane's camera beside an analysed run opened
    // interactively; nothing for an edited case, in batch mode or without the view's pane.
    void backupDisplayToFile(qint64 viewId) const override;
    // Applies that backup to a view (and its pane); true at once for an edited case,
    // false without a readable backup or when its display cannot be applied.
    bool restoreDisplayFromFile(qint64 viewId) override;
    // The display backup of an analysed run: "analyze.disp" in its directory.
    QString getDisplayBackupPath() const;
    // A new streamline object in a view, with its editor opened and selected alone; gives its id.
    qint64 createStreamline(qint64 viewId, bool interactive);
    // The view's streamline objects of the simulation, in the registry's order.
    QVector<CStreamlineSelectable*> getStreamlineList(qint64 viewId) const;
    // True for a case being edited; for an analysed run the preference "Display.HighlightSelectInAnalyze".
    bool allowSelection() const override;
    bool allowHighlight() const override;

    // What a new flux or force data filter of this run is given: its variables (found
    // by name in the variable manager) and the reference values and directions.
    SDataFilterSetup getDataFilterSetup(qint64 filterType) const;
    // Gives a new flux or force filter of this run its variables and reference values.
    void initializeDataFilter(CDataFilter* dataFilter) const override;

    // --- Streamlines -----------------------------------------------------------------
    // The zone holding the point and its cell in *cell (-1 and null when none): the hint
    // zone's cell given in *cell first, then a box of width node layers around it, then the
    // whole hint zone, then the other zones in order.
    CZone* allHitTest(qint64 width, double x, double y, double z, CZone* hint, qint64* cell, double timeCode) const;
    // Traces the tracer's seeds through the node velocities "U", "V", "W" (cells blanked by
    // "Hole" end a line); false, with a message and no lines, when a variable is missing.
    bool integrateStreamlines(CStreamlineTracer& tracer, Intdir_e direction, double timeCode) const;

    // The question asked before closing: unsaved data, a running solver, both; empty for neither.
    QString startClosingSimulation() const override;

    // Makes an item of a Dravo kind (zone, body, phantom shape of a phantom kind,
    // formation, force overlap, integrator, vertex); -1 for a kind without an item class.
    qint64 createItem(qint64 type, qint64 kind, bool withSelectables, qint64 position, qint64 id,
                      qint64 innerId) override;

    // --- Editing from a view's selection (a view id names the view whose selection is used) ---
    // Deletes every item of a type (-1: all), telling the solver settings first.
    void clearItemList(qint64 type) override;
    // Grows the selected faces over every visible face reachable through touching faces.
    void selectAdjacent(qint64 viewId) override;
    // Opens the editor of the first selected selectable when canEditSelected allows.
    void editSelected(qint64 viewId) override;
    // Deletes the selected items (after questions), else the selected boundary conditions,
    // envelopes and display objects; nothing unless canDeleteSelected allows (view -1:
    // each view of the simulation). One undo step.
    void deleteSelected(qint64 viewId) override;
    // Copies the selected items, else the selected surfaces, boundary conditions, envelopes
    // and coordinate surfaces.
    void duplicateSelected(qint64 viewId) override;
    // Applies the transform to the items behind the selectables, then redraws.
    void transformSelected(const QVector<ISelectable*>& selectables, const CTransform& transform,
                           bool append) override;
    // Whether the selection of the view can be edited, deleted, duplicated, transformed.
    bool canEditSelected(qint64 viewId) override;
    bool canDeleteSelected(qint64 viewId) override;
    bool canDuplicateSelected(qint64 viewId) override;
    bool canTransformSelected(qint64 viewId) override;
    // The ids of the view's wall patches of the simulation, visible or not.
    QVector<qint64> getWallSelectableIdList(qint64 viewId) const override;
    // False for the selectables of the suggested force overlaps: they are not items.
    bool getIsListedSelectable(const ISelectable* selectable) const override;
    // The selected selectables of the view with an item mask.
    QVector<ISelectable*> getSelectedItemsSelectables(qint64 viewId) const;
    // Deletes the selected boundary conditions (in every linked zone), and the selected envelopes.
    void deleteSelectedBC(qint64 viewId);
    void deleteSelectedEnvelope(qint64 viewId);
    // Copies the selected objects of one kind within their zone or view.
    void duplicateSelectedSurfaces(qint64 viewId);
    void duplicateSelectedBC(qint64 viewId);
    void duplicateSelectedEnvelope(qint64 viewId);
    void duplicateSelectedCoordinateSurfaces(qint64 viewId);

    // --- Force overlaps from the selection ------------------------------------------------
    // Whether the view's two selected patches can make a force overlap.
    bool enableForcing(qint64 viewId);
    // Makes a force overlap of the view's two selected patches; its id, or -1.
    qint64 createForcing(qint64 viewId);
    // The first force overlap whose sides cover both patches (in either order), or null.
    CForcing* getCoveringForceOverlap(const long long& zoneA, const IVector3D& startA, const IVector3D& endA,
                                      const long long& zoneB, const IVector3D& startB, const IVector3D& endB) const;
    // The surface resolution with which the list of suggestions makes force overlaps; the
    // search gives each suggestion the sides it makes, so a row shows what Create makes.
    static constexpr SurfaceResolution_e PossibleForcingResolution = SurfaceResolutionKeepSmaller;
    // Brings the list of suggestions up to what still stands of those the last search found,
    // in their order: a suggestion is listed while its two zones exist with the grids and
    // placements it was found on, each of its patches is what it was (a wall of its zone or
    // not), and the force overlap its Create made is not there; one that stands again (an undo
    // of the deletion or of the Create that took it away) comes back. True when the list changed.
    bool updatePossibleForcing();
    // Replaces the suggestions with the pairs of wall patches of two of the zones (all for an
    // empty list) that lie on one surface: a face of either within the distance of the other
    // with the normals agreeing within the angle (degrees). Side 0 is the patch that side 0
    // gets by PossibleForcingResolution, the one of fewer points (of smaller mean face area
    // when the counts are equal). Zones whose grid is not loaded are skipped and named in one
    // message.
    void searchPossibleForcing(double angleTolerance, double distanceTolerance, const QVector<long long>& zoneIds);
    // Makes items of the suggestions at the positions (of the list as it was at the call).
    // Refuses, with a message and nothing made, when the list no longer is what still stands
    // (it is brought up to date then); false when refused.
    bool createPossibleForcing(const QVector<long long>& positions, SurfaceResolution_e resolution,
                               DRAVO_OverlapMethod_e method);
    // Takes a suggestion into the list (owned from then on) as found by a search: it stands on
    // what its zones and walls are now.
    void addPossibleForcing(CForcing* forcing);

    // --- Surfaces, boundary conditions and envelopes from the selection -------------------
    // Grid surfaces on the selected zones' default faces, faces and boundary-condition patches.
    void createSurface(qint64 viewId);
    // A boundary condition of the type on the selected zones' default faces and the selected faces,
    // in every zone linked to each.
    void createBC(qint64 viewId, DravoBCType_e type);
    // An envelope over the whole of each selected zone.
    void createEnvelope(qint64 viewId);
    // The ids of the zones those three make something on: the selected zones, and the zones of
    // the selected faces and boundary-condition patches.
    QVector<qint64> getCreateZoneIdList(qint64 viewId) const;

    // --- Post-processing objects of a view (interactive: set up from the selection, opened
    // and selected alone); each gives the new selectable's id.
    // A plane cut of the selected selectables that can be cut, else of each body's first shape.
    qint64 createCoordinateSurface(qint64 viewId, bool interactive);
    // An iso-surface; interactive, over all bodies.
    qint64 createISOSurface(qint64 viewId, bool interactive);
    // An extreme point over the selected formations, bodies, zones, boundary conditions,
    // surfaces and coordinate surfaces; interactive with none of them, over every body shape.
    qint64 createExtremePoint(qint64 viewId, bool interactive);

    // --- PLOT3D ------------------------------------------------------------------------------
    // Zones of blocks of grid files the user picks; true when zones were made.
    bool importPlot3D();
    // A zone on a block of a grid file; its id, or -1.
    qint64 createZone(const QString& path, qint64 blockIndex, const IVector3D& dimension);
    // Writes the view's selected zones (all when none is selected or selectedOnly is false)
    // to the path, asking for one when it is empty; false when nothing was written.
    bool exportPlot3D(qint64 viewId, QString path, bool selectedOnly);
    // Writes the zones' grids (moved by their placements when transformed) to the path;
    // false, before writing, when a grid cannot be fetched.
    bool exportPlot3D(const QString& path, const QVector<qint64>& zoneIds, FileType_e fileType, double time,
                      bool transformed);

    // Adds the zones, bodies, formations, envelopes, force overlaps, vertices, phantom
    // shapes, transforms and settings of a solver's configuration echo ("global.log")
    // to the simulation, then lets the user settle grid-file issues. False (with a
    // message where the echo is at fault) when the file or its zones cannot be read;
    // the caller brackets the import in one undoable step and restores it on false.
    virtual bool importGlobalLog(const QString& path);

    // Run settings the cropping reads: "Run.BoardCount" (1), "Run.CropMethod" (0 none,
    // 1 by size, 2 by boards) and "Run.CropMaximumPoints" (0).
    virtual void setBoardCount(qint64 count);
    virtual qint64 getBoardCount() const;
    virtual void setCropMethod(qint64 method);
    virtual qint64 getCropMethod() const;
    virtual void setCropMaximumPoints(qint64 points);
    virtual qint64 getCropMaximumPoints() const;

    // Whether a dock page shows its advanced options, "AdvanceButton.%1" (false):
    // 0 chimera, 1 numerical scheme, 2 turbulence model, 3 zone dock, 4
    // boundary-condition dock. Kept with the simulation, written without an undo step.
    bool getAdvanceButton(int index) const;
    void setAdvanceButton(int index, bool show);

    // --- Runs ---------------------------------------------------------------------
    // "Run.CorePerBoardCount" (1): cores used on each board.
    virtual void setCorePerBoardCount(qint64 count);
    virtual qint64 getCorePerBoardCount() const;
    // Whether the next run continues from the restart files (not saved).
    virtual void setContinueRun(bool continueRun) { m_bContinueRun = continueRun; }
    virtual bool getContinueRun() const { return m_bContinueRun; }
    // Prepares and starts the solver on this computer; true when it was started or
    // already runs. False without a process, a saved file or a runnable solver, when
    // the user declines the run settings, or when the preparation fails.
    virtual bool startRun();
    // Keeps instruction lines for the run (the module writes the instruction file).
    virtual void instructRun(const QStringList& lines) { m_sInstructionLineList += lines; }
    // Makes "restart" and "backup" in the used working directory and writes the whole
    // input file "input_file" there; with attach the run process is pointed at it.
    virtual bool prepareRun(bool attachProcess);
    // The expected load balance of the zones over the boards, in [0, 1].
    virtual double evaluateEfficiency() const;
    // The load balance of piece sizes over boards: assigned loads per board, then the
    // unassigned sizes spread largest first; min / max of the loads (0 when a board is empty).
    static double balanceLoads(QVector<qint64> loads, QVector<qint64> unassigned);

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

    // Shows the grid-file issues of the items a load brings in (those with ids above the
    // import id offset, all outside an import) until the user settles, accepts or twice
    // cancels them (in batch mode writes them out instead).
    void resolveGridIssues() const;

    // --- Configuration echo ---------------------------------------------------------
    // The echo of the last execution in a "global.log" file (empty path: the one in the
    // simulation's directory, which becomes the current directory); false when no line was kept.
    bool readGlobalLogLocally(const QString& path);
    // The echo lines kept by the last read.
    const QStringList& getGlobalLogLineList() const { return m_sGlobalLogLineList; }
    // The lines after the first echo line holding the start marker, up to the next line
    // holding an end marker (empty markers unused; none: to the end of the echo).
    QStringList getGlobalLogSection(const QString& start, const QString& end, const QString& secondEnd) const;
    // The same with a list of end markers; a line also holding an exception does not end the section.
    QStringList getGlobalLogSection(const QString& start, const QStringList& ends,
                                    const QStringList& exceptions) const;
    // The first echo line holding the text, or an empty text.
    QString getGlobalLogContainLine(const QString& text) const;
    // The lines of the zone and output sections that their readers cannot read, and an echo
    // line the file ends in the middle of, in file order (with import, lines under a zone
    // heading holding "~" are not read).
    QVector<SEchoProblem> findGlobalLogProblems(bool import) const;
    // Names the first line findGlobalLogProblems gives that refuses the echo (file, line, what
    // was expected) with the consequence, and gives false; else tells, when asked, which lines
    // are left out and gives true.
    bool reportGlobalLogProblems(bool import, const QString& consequence, bool tellLeftOut = true) const;
    // Where a forward scan of a sorted list (from low to high, both inclusive) for entries
    // starting with the prefix may begin; high + 1 when none can.
    qint64 searchPrefixStartIndex(const QString& prefix, const QStringList& list, qint64 low, qint64 high) const;

    // Readers of the echo, in the order an import runs them. The zone reader is the only
    // one that fails (with a message); the others skip what they do not understand.
    bool readZoneData(bool import);
    // One boundary condition of a zone from an echo line (left without "#", blanks and tabs);
    // false only for a malformed index range.
    bool extractBCData(CZone* zone, QString& line);
    bool readBodyData();
    bool readFormationData();
    bool readEnvelopeData();
    bool readForcingData();
    bool readVertexData();
    bool readPhantomData();
    // A phantom parameter line "key = value": a number as (value, 0, 0) or a point
    // (a vertex of the reading by analyze name, or x, y, z); (999999, 999999, 999999) when not read.
    DVector3D extractPhantomData(const QString& key, const QString& line, bool isPoint, const CEchoNames& names,
                                 const QVector<qint64>& ids) const;
    // The initial values of a shape from its disturbances section.
    void readShapeInitData(qint64 itemId);
    // Applies the echoed transforms and index conversions to the items of the reading
    // (with flip the zones' grids are reversed as well).
    bool readTransformationData(bool flip);
    // Where each item's transformation section of the echo starts: for every "<kind>: <name> " a
    // heading "# Transformations for <kind>: <name> " holds, the line after the first such heading.
    QHash<QString, int> getTransformationSectionStarts() const;
    // The lines of the transformation section of an item of a kind ("formation", "body", "zone"),
    // found in the starts; empty when the echo has none.
    QStringList getTransformationSection(const QHash<QString, int>& starts, const QString& kind,
                                         const QString& name) const;
    // The transform, and the index conversion, an item's transformation section gives.
    CTransform getItemTransform(const QStringList& section) const;
    IVector3D getItemConvert(const QStringList& section) const;
    // The solver settings of the echo, then the thread limit.
    bool readSolverData();
    // The drag, side and lift directions of the forces section (defaults where it gives none).
    bool readDragSideLiftDirection();
    // Settings readers of the echo's sections; a reader whose section is absent writes nothing.
    bool readSolverEquationSet();
    bool readSolverScheme();
    bool readSolverTricks();
    bool readSolverChimera();
    bool readSolverMCG();
    bool readSolverMultigrid();
    bool readSolverReferenceValues();
    bool readSolverFarfieldConditions();
    bool readSolverStepsIterations();
    bool readSolverOutput();
    bool readSolverLogs();
    bool readSolverHoleCutting();
    bool readSolverIO();
    // The boundary-detection defaults of the run and its zones (readSolverData runs it after the chimera
    // reader); also without the section, zones repeating the run's mode return to following it.
    bool readSolverDefaults();
    // The component names of the far-field block ("*" marks the dominant one); reads nothing into the settings.
    QStringList readComponentData() const;
    // The output requests of the echo's output section, in echo order; empty without the section.
    QVector<SOutputFile> extractOutputFileData() const;
    // New log items (owned by the caller) for the log requests of the echo's output section.
    QVector<CLogItem*> extractLogItemList() const;

    // --- Analysed run ---------------------------------------------------------------
    // Replaces the items with those of the run directory (the simulation's directory) and
    // registers its results, force reports, status cells and logs; with the flag the derived
    // flow variables too. False ("Analyze Error" shown, nothing changed) without "global.log",
    // and when the echo or one of its zone or output lines cannot be read; the grids left out
    // are told.
    bool loadAnalyzeSimulation(bool initializeVariables);
    // Reloads the run directory, keeping the views' display states, the data filters and
    // the analysis items. False when the reload or a display restore fails; without
    // "global.log" the simulation is left as it was.
    bool refreshAnalyzeSimulation();
    // The echo's legend entries and their values (sign inverted).
    void readLegendData();
    const QStringList& getLegendNameList() const { return m_sLegendNameList; }
    const QVector<double>& getLegendValueList() const { return m_dLegendValueList; }
    // Registers the result grids, solutions and variables of the run directory (the echo
    // path's folder, or the simulation's directory for an empty path); files of a time step
    // below the first time code are skipped; a node grid block that is not the size the echo
    // gives is not registered but noted for reportRunGridIssues, as are result files that
    // cannot be read (registered all the same, so that their step shows no values) and, in a
    // full load (first time code 0), zones whose grid file named in the echo is not shown (and
    // what of them the outputs' grids draw), and zones without a grid file whose outputs give
    // them no grid or only a part. Always true.
    bool readSolutionData(const QString& echoPath, qint64 firstTimeCode);
    // Shows each zone's force report (the echo path's folder) as a hidden polygon pack per view. Always true.
    bool readPolygonData(const QString& echoPath);
    // Reads a binary force report (little-endian records) into the pack; false when it is no regular
    // file or cannot be opened (why, when asked).
    static bool readForceReport(const QString& path, SPolygonPack& pack, QString* why = nullptr);
    // Reads a text force report into the pack; false as readForceReport.
    static bool readForceReportText(const QString& path, SPolygonPack& pack, QString* why = nullptr);
    // Makes cell packs of the cells flagged in the status words of every zone, in every view.
    void createErrorWarningPack();
    // Tells which grids of the run (named in the echo, or result grids) and which result files'
    // values were left out and why, once, and forgets them; nothing when none was.
    void reportRunGridIssues();
    // Tells the solver settings of every item's deletion and deletes the items.
    void releaseMemory() override;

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

protected:
    // Module type, file name, directory and open mode; a match needs all four equal.
    QByteArray saveLocation() const override;
    bool isMatchLocation(const QByteArray& bytes) const override;
    // The solver settings forget the ids that no item keeps any more.
    void itemIdsGone(const QVector<qint64>& ids) override;
    // The suggestions follow the zones and force overlaps the step brought back, before the views draw.
    void stepLoaded() override;

private:
    // The lines of a delete's question naming what a deletion of the ids changes besides them: the
    // items that name them and the solver's output and log files scoped to them; those already in
    // named are left out, and those named now are added to it.
    QStringList deletionChanges(const QSet<qint64>& deletedIds, QSet<QString>* named) const;
    // The shared post-processing objects and selection commands, with the Dravo masks.
    CPostObjects postObjects() const;
    CSelectionEditing selectionEditing();
    // Gives the view's streamlines the stored displays in order, reusing them by position,
    // creating missing ones and removing the surplus; false when one cannot be found.
    bool loadStreamlineDisplay(const QVector<QByteArray>& displays, qint64 viewId, double version);
    // Writes one input file for the mode, whole (a file that cannot be written leaves the old one).
    bool exportInputFileSingle(const QString& path, InputFileMode_e mode, const QVector<qint64>& excludedIds,
                               bool showMessages);
    // Crops the zones and writes the whole text of the mode's file through the opened writer,
    // not yet committed; false, after saying why and with the writer cancelled, when it cannot.
    bool writeInputFile(CInputFileWriter& writer, InputFileMode_e mode, const QVector<qint64>& excludedIds);
    // Writes the integrators block, the geometry banner, the items and the force overlaps.
    void exportGeometry(QTextStream& stream, const QVector<qint64>& excludedIds);
    // Hands a written file to the simulation's group; true for no group, else whether the file exists.
    bool giveFileToGroup(const QString& fileName) const;
    // Shows a message unless the simulation runs in batch mode.
    void showMessage(int icon, const QString& title, const QString& text) const;
    // Runs the echo readers after the zones, in import order; an analysed run's grids are
    // also reversed by their conversions and its legends read.
    void readEchoItems(bool analysed);
    // Tells the user that the "global.log" file of the path cannot be read, and why.
    void reportUnreadableGlobalLog(const QString& path, const QString& why) const;
    // What the first bytes of an echo file tell against 8-bit text (a byte order mark of UTF-16 or
    // UTF-32, named); empty when they tell nothing.
    static QString globalLogEncodingProblem(const QByteArray& start);
    // The indices [first, end) of the echo lines of a section (see getGlobalLogSection).
    QPair<int, int> globalLogSectionRange(const QString& start, const QStringList& ends,
                                          const QStringList& exceptions) const;
    // The end of a section whose lines start at first: the next line from there holding an end
    // marker and no exception (none: the end of the echo).
    int globalLogSectionEnd(int first, const QStringList& ends, const QStringList& exceptions) const;
    // The problems of the zone section's and of the output section's lines.
    void findZoneSectionProblems(bool import, QVector<SEchoProblem>* problems) const;
    void findOutputSectionProblems(QVector<SEchoProblem>* problems) const;
    // An echo problem at an index of the echo lines.
    SEchoProblem echoProblem(int index, const QString& problem, bool isBoundaryCondition) const;
    // Reads a run's echo and refuses it, with the consequence, when it is empty or has a
    // line its readers cannot read (see reportGlobalLogProblems).
    bool readRunGlobalLog(const QString& echoPath, const QString& consequence, bool tellLeftOut);
    // A zone's grid file named in the echo that is not used (the issue's line) while the grid of
    // its output drawing it (wholly, or only a part) is the file given, as one line of the report.
    static QString runStandInGridIssue(const QString& issue, const QString& file, bool whole);
    // What keeps a zone's block of a result or grid file (of the blocks read from it, the
    // expected size, the PLOT3D file kind) from being shown, as one line of the report; empty
    // when the block is the size expected.
    static QString runBlockIssue(const QString& zone, const QString& file, const QVector<IVector3D>& blocks,
                                 qint64 block, const IVector3D& expected, int kind);
    // A zone without a grid file in the echo whose outputs' grid files (by name) are not in the folder.
    static QString runMissingGridIssue(const QString& zone, const QString& folder, QStringList names);
    // A zone without a grid file in the echo whose output grid holds only a part of its size.
    static QString runPartGridIssue(const QString& zone, const QString& file, qint64 block, const IVector3D& start,
                                    const IVector3D& size, const IVector3D& zoneSize);
    // Adds a line to a report unless it is empty or there already.
    static void noteRunIssue(QStringList& issues, const QString& line);
    // What the suggested force overlaps rest on: each zone's grid, placement and wall patches.
    // Lists the suggestion of a found entry in its place, after those of the entries before it
    // (listedBefore of them are listed): a force overlap with its sides, drawn hidden.
    void listPossibleForcing(int found, int listedBefore);

    CSolver m_Solver;
    OpenSimulation_e m_eOpenSimulation = OpenSimulationEdit;
    DravoLoadSimulationLevel_e m_eLoadLevel = DravoLoadSimulationInteractive;
    QVector<qint64> m_ItemCounters;
    bool m_bContinueRun = false;
    QStringList m_sInstructionLineList;
    DVector3D m_DragDirection;
    DVector3D m_SideDirection;
    DVector3D m_LiftDirection;
    QVector<CForcing*> m_pPossibleForcingList;
    // What the last search found, in list order: each suggestion's sides and what each side
    // rests on (its zone's grid and placement, and whether its patch is a wall of the zone).
    // A suggestion listed again has the id -2 - its position here, no item's id.
    struct SFoundForcing
    {
        qint64 zoneIds[2] = {-1, -1};
        qint64 faces[2] = {0, 0};
        IVector3D starts[2];
        IVector3D ends[2];
        QByteArray bases[2];
        // The suggestion listed for it (owned by the list); null while it does not stand.
        CForcing* listed = nullptr;
        // The id of the force overlap its Create made; -1 before.
        qint64 madeId = -1;
    };
    // Whether the force overlap an entry's Create made is there, joining its zones.
    bool isMadePossibleForcing(const SFoundForcing& entry) const;
    QVector<SFoundForcing> m_FoundForcingList;
    // The echo of the last "global.log" read, and the folder of that file (relative
    // paths of the echo resolve against it).
    QStringList m_sGlobalLogLineList;
    QString m_sGlobalLogFolder;
    // The file of the last read, each kept line's number in it, and the number of a kept
    // line the file ends in the middle of (0: none).
    QString m_sGlobalLogPath;
    QVector<int> m_nGlobalLogLineNumbers;
    int m_nGlobalLogCutLine = 0;
    // Whether the last read told the user itself why it read nothing (the file could not be
    // opened, or is not 8-bit text).
    bool m_bGlobalLogReported = false;
    // What an analysed run's loading left out of its grids, and of its values, one line each.
    QStringList m_sRunGridIssues;
    QStringList m_sRunValueIssues;
    // The zones whose grid file named in the echo is not used while the run's own grids draw them.
    QStringList m_sRunStandInGridIssues;
    // Legend entries of the echo and their values (not saved).
    QStringList m_sLegendNameList;
    QVector<double> m_dLegendValueList;
};
