#pragma once

#include "framework/ISimulation.h"
#include "modules/common/BlockImport.h"

class CPostObjects;
class CResultFilePack;
class CSelectionEditing;
class QTextStream;

// A simulation of unstructured blocks (item type 0) with one solver settings
// pack, as the Pelmo and Corvu modules have: located by module type, file
// and "Directory"; model bytes of the base and the pack; the closing
// question; items whose removal the pack follows; the display state of a view
// with its post objects (masks 1 blocks, 2 conditions, 4 coordinate surfaces,
// 8 iso-surfaces, 16 extreme points); the input file's header, parallel
// section, solver sections and block sections. The pack's "#SimulationId"
// always follows the simulation's id.
class CBlockSimulation : public ISimulation
{
public:
    explicit CBlockSimulation(qint64 moduleType);
    // Deletes the items still held.
    ~CBlockSimulation() override;

    // The base bytes, then the solver pack's bytes.
    QByteArray saveToByteArray() const override;
    // Loads both parts; false when either is damaged (the solver settings stay as
    // they were when the base part fails). Missing grid files are resolved through
    // the issues dialog; bytes of a file register again the steps of the results
    // folders its blocks were made from, where they still are; then every item
    // makes its selectables.
    bool loadFromByteArray(QByteArray bytes, double version) override;
    // Stores the id and writes it to the solver settings.
    void setId(qint64 id) override;
    QIcon getTabIcon() const override;

    // Empty when the case is saved and not running; otherwise the question to confirm.
    QString startClosingSimulation() const override;
    // Deletes every block; the solver settings forget each one.
    void releaseMemory() override;
    void clearItemList(qint64 type) override;
    // Makes a block (item type 0); -1 for any other type.
    qint64 createItem(qint64 type, qint64 kind, bool withSelectables, qint64 position, qint64 id,
                      qint64 innerId) override;
    // Gives a flux filter the simulation's variables of the usual names (presetFluxCoordinates).
    void initializeDataFilter(CDataFilter* dataFilter) const override;

    // The display bytes of a view (blocks and post objects, see ViewDisplayBytes.h);
    // view -1: those kept at the last open or save.
    QByteArray saveDispToByteArray(qint64 viewId) const override;
    bool loadDispFromByteArray(const QByteArray& bytes, qint64 viewId, double version) override;
    // The backup "<Directory>/analyze.disp" of a view; nothing while "Directory" is empty.
    void backupDisplayToFile(qint64 viewId) const override;
    // False when there is no backup or it does not load.
    bool restoreDisplayFromFile(qint64 viewId) override;
    // Post objects of a view; interactively over the selection with their editor open. Give their ids.
    qint64 createCoordinateSurface(qint64 viewId, bool interactive);
    qint64 createISOSurface(qint64 viewId, bool interactive);
    qint64 createExtremePoint(qint64 viewId, bool interactive);

    // Editing of the selection: one selectable is edited at a time; selected blocks are
    // deleted (after the "Delete Items" question), copied and moved, any other selection of
    // one mask is taken out of the view; duplicating is offered for post objects but copies
    // only blocks. Growing faces does nothing.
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

    // The selected blocks of a view.
    QVector<ISelectable*> getSelectedItemsSelectables(qint64 viewId);

    // Whether the next run continues from the saved solution.
    virtual void setIsContinueSimulation(bool continueRun) { m_bIsContinueSimulation = continueRun; }
    virtual bool getIsContinueSimulation() const { return m_bIsContinueSimulation; }
    // 0 for a new or opened case, 2 for one made from a results folder.
    qint64 getLoadLevel() const { return m_nLoadLevel; }
    void setLoadLevel(qint64 level) { m_nLoadLevel = level; }

    // The solver settings pack.
    virtual CResultFilePack& solverPack() = 0;
    virtual const CResultFilePack& solverPack() const = 0;

    // Writes the input file atomically; an empty path means the default file name in
    // "Directory", else asks for one. Shows "Write File" boxes on failure and, when
    // asked, the success box; false leaves an earlier file as it was.
    bool exportInputFile(const QString& path, bool confirm);
    // Writes the whole input file text; false (after the header and parallel
    // section) when the solver settings refuse.
    bool exportInputFile(QTextStream& stream) const;

protected:
    // Module type, file name and "Directory".
    QByteArray saveLocation() const override;
    bool isMatchLocation(const QByteArray& bytes) const override;
    // The requests of items go once no occurrence of their ids is left.
    void itemIdsGone(const QVector<qint64>& ids) override;
    // A new block of the module.
    virtual CItem* makeBlock() const = 0;
    // The file name an export without a path writes in "Directory".
    virtual QString defaultInputFileName() const = 0;
    // The order in which the module takes the layouts of a results folder.
    virtual BlockImport::LayoutOrder_e layoutOrder() const { return BlockImport::LayoutOrderByName; }

private:
    // The post objects and display state of the simulation's views.
    CPostObjects postObjects() const;
    CSelectionEditing selectionEditing();

    qint64 m_nLoadLevel = 0;
    bool m_bIsContinueSimulation = false;
};
