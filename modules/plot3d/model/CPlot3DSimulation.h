#pragma once

#include "core/IVector3D.h"
#include "framework/ISimulation.h"

#include <QStringList>
#include <QVector>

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
    // Module type, file name, "Directory", and the file choice of the last rebuild.
    QByteArray saveIdentification() const override;
    bool isMatchIdentification(const QByteArray& bytes) const override;
    // Undo snapshots leave the simulation data out.
    bool getIsDataInState() const override { return false; }
    // Closing needs no question.
    QString startClosingSimulation() const override { return QString(); }
    // Deletes every block with its grids and solutions.
    void releaseMemory() override;
    // A block for type 0 (id -1: a new one) at the position (-1: the end); -1 for any other type.
    qint64 createItem(qint64 type, qint64 kind, bool withSelectables, qint64 position, qint64 id,
                      qint64 innerId) override;
    // Nothing to set up.
    void initializeDataFilter(CDataFilter* dataFilter) const override;

    // --- Display state and editing (neutral until they are built) ------------------
    QByteArray saveDispToByteArray(qint64 viewId) const override;
    bool loadDispFromByteArray(const QByteArray& bytes, qint64 viewId, double version) override;
    void backupDisplayToFile(qint64 viewId) const override;
    bool restoreDisplayFromFile(qint64 viewId) override;
    void selectAdjacent(qint64 viewId) override;
    void editSelected(qint64 viewId) override;
    void deleteSelected(qint64 viewId) override;
    void duplicateSelected(qint64 viewId) override;
    void transformSelected(const QVector<ISelectable*>& selectables, const CTransform& transform,
                           bool compose) override;
    bool canEditSelected(qint64 viewId) override;
    bool canDeleteSelected(qint64 viewId) override;
    bool canDuplicateSelected(qint64 viewId) override;
    bool canTransformSelected(qint64 viewId) override;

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

private:
    // Whether the blocks present fit the new block dimensions of the grid file.
    bool isSameBlockDimensions(const QVector<IVector3D>& dimensions) const;

    // The grid file's block dimensions at the last rebuild, none before the first.
    QVector<IVector3D> m_BuiltGridDimensions;
};
