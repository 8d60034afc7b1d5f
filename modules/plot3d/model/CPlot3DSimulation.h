#pragma once

#include "core/IVector3D.h"
#include "data/grid/FileType.h"
#include "framework/ISimulation.h"

#include <QStringList>
#include <QVector>

class CPostObjects;
class CSelectionEditing;

// The post-processing simulation of the PLOT3D module: structured blocks
// (CBlock, item type 0) taken from one PLOT3D grid file, with at most one Q
// file and any number of function files, each one file or a numbered series.
// Its keys hold the last applied file choice ("GridFile",
// "GridFileIndexList", "QFile", "FunctionFileList", the function variable
// names and "IsReadTransient"); the blocks, grids, solutions, variables and
// time codes are rebuilt from a choice by updateComputationalData.
class CPlot3DSimulation : public ISimulation
{
public:
    // An empty simulation named "Plot3D".
    CPlot3DSimulation();
    // Deletes the blocks.
    ~CPlot3DSimulation() override;

    // --- Model bytes and identity -----------------------------------------------
    // The base's bytes wrapped in one byte array.
    QByteArray saveToByteArray() const override;
    // Loads the base's bytes; on success makes the selectables and rebuilds from the loaded keys.
    bool loadFromByteArray(QByteArray bytes, double version) override;
    QIcon getTabIcon() const override;
    // Undo snapshots leave the simulation data out but for the blocks' placements: a step
    // holds the base's snapshot and the placement of every block.
    bool getIsDataInState() const override { return false; }
    QByteArray saveStateByteArray() const override;
    // Puts the blocks where the snapshot placed them, then lays its display state onto the views.
    bool loadStateFromByteArray(const QByteArray& bytes) override;
    bool getIsSameStateByteArray(const QByteArray& bytes) const override;
    // "Simulation '%1' data is not saved. Continue?" when the model bytes, or the display of
    // every view that shows it, differ from those of the last analysis, open or save. Empty
    // otherwise, and before the first of them.
    QString startClosingSimulation() const override;
    // Deletes every block with its grids and solutions.
    void releaseMemory() override;
    // A block for type 0 (id -1: a new one) at the position (-1: the end); -1 for any other type.
    qint64 createItem(qint64 type, qint64 kind, bool withSelectables, qint64 position, qint64 id,
                      qint64 innerId) override;
    // Gives a flux filter the simulation's variables of the usual names (presetFluxCoordinates).
    void initializeDataFilter(CDataFilter* dataFilter) const override;

    // --- Display state and post objects -------------------------------------------------
    // The blocks' faces and surfaces and the post objects of a view; for view -1 the display
    // bytes kept at the last open or save.
    QByteArray saveDispToByteArray(qint64 viewId) const override;
    // Lays such bytes onto the view: blocks found by identification, post objects by position.
    // Damaged bytes are not applied (true, the view as it was); false when a post object cannot
    // be found after it was made.
    bool loadDispFromByteArray(const QByteArray& bytes, qint64 viewId, double version) override;
    // Writes "analyze.disp" into the simulation's directory with the view's display and pane
    // state; nothing without a directory, a window or a pane.
    void backupDisplayToFile(qint64 viewId) const override;
    // Applies that file to the view and its pane; false when it cannot be read or applied.
    bool restoreDisplayFromFile(qint64 viewId) override;
    // Whether the views mark selection and highlight: the preference "Display.HighlightSelectInAnalyze".
    bool allowSelection() const override;
    bool allowHighlight() const override;
    // The post objects of a view; set up as a user command (subjects from the selection, else
    // every block; opened and selected alone), or bare for the display loader. Give the new id.
    qint64 createCoordinateSurface(qint64 viewId, bool setUp);
    qint64 createISOSurface(qint64 viewId, bool setUp);
    qint64 createExtremePoint(qint64 viewId, bool setUp);

    // --- Editing the selection ---------------------------------------------------------
    // Grows selected faces to the visible faces that touch them, in chains.
    void selectAdjacent(qint64 viewId) override;
    // Opens the selection in the editing docks when it can be edited.
    void editSelected(qint64 viewId) override;
    // Deletes the selected blocks after a question, or else the selected selectables (view -1: every view).
    void deleteSelected(qint64 viewId) override;
    // Copies the selected blocks, or else the selected IJK surfaces.
    void duplicateSelected(qint64 viewId) override;
    // Places the blocks of the selectables (composed with their placement when asked).
    void transformSelected(const QVector<ISelectable*>& selectables, const CTransform& transform,
                           bool compose) override;
    // One selectable, or several blocks, and no face.
    bool canEditSelected(qint64 viewId) override;
    // A selection of one mask, not faces.
    bool canDeleteSelected(qint64 viewId) override;
    // A selection with IJK surfaces, coordinate surfaces, iso-surfaces or extreme points
    // (only blocks and IJK surfaces are copied).
    bool canDuplicateSelected(qint64 viewId) override;
    // A selection with blocks.
    bool canTransformSelected(qint64 viewId) override;
    // The selected blocks.
    QVector<ISelectable*> getSelectedItemsSelectables(qint64 viewId) const;
    // Copies each selected IJK surface on its block; a single copy is opened and selected alone.
    void duplicateSelectedSurfaces(qint64 viewId);

    // --- Export -----------------------------------------------------------------------------
    // Writes the view's selected blocks (all when none is selected or selectedOnly is false),
    // placed, as a double-precision multi-block PLOT3D grid file; an empty name asks for one
    // ("out" becomes "out.x"). False with nothing to write or the dialog cancelled.
    bool exportPlot3D(qint64 viewId, const QString& fileName, bool selectedOnly);
    // Writes the blocks' grids at the time, placed when asked, to a file of the type.
    bool exportPlot3D(const QString& fileName, const QVector<qint64>& blockIds, FileType_e type, double time,
                      bool placed);

    // --- The file choice ------------------------------------------------------------
    QString getGridFile() const;
    void setGridFile(const QString& fileName);
    QVector<qint64> getGridFileIndexList() const;
    void setGridFileIndexList(const QVector<qint64>& indices);
    QString getQFile() const;
    void setQFile(const QString& fileName);
    QStringList getFunctionFileList() const;
    void setFunctionFileList(const QStringList& fileNames);
    bool getIsReadTransient() const;
    // One name list per function file, from the stored counts and the flat name list
    // (names past the end of the flat list are empty).
    QVector<QStringList> getFunctionVariableNameList() const;
    void setFunctionVariableNameList(const QVector<QStringList>& lists);

    // --- Import and rebuild ---------------------------------------------------------
    // Asks for the files in the import dialog and rebuilds from the choice; false when the
    // dialog was cancelled, true otherwise (nothing changes without a grid file).
    bool importPlot3D();
    // Rebuilds from the stored choice as the files are on disk now, without showing the dialog.
    bool refreshComputationalDomain();
    // Creates, keeps or removes the blocks for a file choice (the import dialog's grid, Q and
    // function packs and read-transient flag), registers their grids, solutions and file
    // variables, rebuilds the time codes and stores the choice; data filters and analysis
    // items survive it. Always true.
    bool updateComputationalData(CDataPack gridPack, CDataPack qPack, QVector<CDataPack> functionPacks,
                                 bool readTransient);
    // The first block of the grid-file block index (from 0); -1 when none.
    qint64 getBlockId(qint64 blockIndex) const;
    // Appends a block of the grid-file block index and dimension; registers its grid when a
    // file name is given. Gives its id, -1 when it could not be made.
    qint64 createBlock(const QString& fileName, qint64 blockIndex, const IVector3D& dimension);
    // The blocks in item-list order.
    QVector<CItem*> getItemListSorted() const;

    // --- Surfaces ---------------------------------------------------------------------
    // An IJK surface on the default face of each selected block and on each selected face
    // (once per block and face) in the view; a single one is opened and selected.
    void createSurface(qint64 viewId);

protected:
    // Module type, file name, "Directory", and the file choice of the last rebuild.
    QByteArray saveLocation() const override;
    bool isMatchLocation(const QByteArray& bytes) const override;

private:
    // The shared display and editing code with the PLOT3D masks.
    CPostObjects postObjects() const;
    CSelectionEditing selectionEditing();
    // Whether the blocks present fit the new block dimensions of the grid file.
    bool isSameBlockDimensions(const QVector<IVector3D>& dimensions) const;

    // The grid file's block dimensions at the last rebuild, none before the first.
    QVector<IVector3D> m_BuiltGridDimensions;
};
