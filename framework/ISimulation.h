#pragma once

#include "core/CDataPack.h"
#include "core/CSharedChunks.h"
#include "framework/CTimeLevels.h"

#include <QByteArray>
#include <QHash>
#include <QPoint>
#include <QPointF>
#include <QString>
#include <QPair>
#include <QSet>
#include <QVector>

class CByteWriter;
class CDataFilter;
class CItem;
class CTransform;
class IProcess;
class ISelectable;
struct SRunEnd;
class QIcon;

// One open simulation (solver case) of any module: its own settings as a data
// pack, its identity, the ordered list of its items (owned), undo and redo,
// the time levels of transient results and the run settings. Each module
// derives its simulation class from it.
class ISimulation : public CDataPack
{
public:
    // A simulation of the module type (a ModuleType_e value), without id and items.
    explicit ISimulation(qint64 moduleType);
    // Deletes the items still held.
    ~ISimulation() override;
    ISimulation(const ISimulation&) = delete;
    ISimulation& operator=(const ISimulation&) = delete;

    // The simulation byte array: pack bytes, then every item with its ids, type and kind.
    QByteArray saveToByteArray() const override;
    // Brings the pack and the item list in line with the bytes, reusing items
    // that are there; false, with nothing changed, when the bytes are damaged.
    bool loadFromByteArray(QByteArray bytes, double version) override;

    // Identity.
    virtual void setId(qint64 id);
    virtual qint64 getId() const { return m_nId; }
    virtual void setSecondaryId(qint64 id) { m_nSecondaryId = id; }
    virtual qint64 getSecondaryId() const { return m_nSecondaryId; }
    // A number no other simulation of this run of the program had or will have.
    qint64 getInstanceNumber() const { return m_nInstanceNumber; }
    virtual void setModuleType(qint64 moduleType) { m_nModuleType = moduleType; }
    virtual qint64 getModuleType() const { return m_nModuleType; }
    // Renames the simulation and tells the simulation manager.
    virtual void setName(const QString& name);
    virtual QString getName() const;
    virtual void setToolTip(const QString& toolTip);
    // The tool tip, the name when none was set.
    virtual QString getToolTip() const;
    // The name in quotes with where the simulation is kept, for questions that must tell
    // simulations of one name apart: "'A' (/cases/a.tavlo)", its folder when it has no file,
    // "'A' (never saved)" with neither. When another open simulation reads the same, the
    // simulation's tab tells them apart: "'A' (never saved, tab 2)", the tab counted in the
    // active view when it shows the simulation, else in the first view that does.
    QString getLocatedName() const;
    // The name as a question names the simulation: quoted, with where it is kept (as
    // getLocatedName) only when another open simulation has the same name.
    QString getQuestionName() const;
    // Whether the simulation has neither a file nor a folder: nothing but itself is it.
    bool getIsNeverSaved() const;
    virtual void setFileName(const QString& fileName) { m_sFileName = fileName; }
    virtual QString getFileName() const { return m_sFileName; }
    // What the module stored at the last open or save (kept compressed, as undo steps are, the
    // compression done off this thread).
    virtual void setSavedDataByteArray(const QByteArray& bytes) { m_SavedData.take(bytes); }
    virtual QByteArray getSavedDataByteArray() const { return m_SavedData.join(); }
    virtual void setSavedDisplayByteArray(const QByteArray& bytes) { m_SavedDisplay.take(bytes); }
    virtual QByteArray getSavedDisplayByteArray() const { return m_SavedDisplay.join(); }
    // Whether these are the very display bytes the last open or save stored (never joined whole).
    bool isSavedDisplay(const QByteArray& bytes) const { return m_SavedDisplay.chunks().isSameAs(bytes); }
    // Waits until what the last open or save stored is kept compressed: its bytes as given are
    // let go then.
    void waitForSavedBytes() const
    {
        m_SavedData.chunks();
        m_SavedDisplay.chunks();
    }
    virtual void setSavedViewByteArray(const QByteArray& bytes) { m_baSavedView = bytes; }
    virtual QByteArray getSavedViewByteArray() const { return m_baSavedView; }
    // The view whose display a save writes: the active view when it shows the simulation, else
    // the one of its views the user worked in last; -1 when no view shows it, and without a
    // window (no active view), where a save writes the display kept at the last open.
    qint64 getSaveViewId() const;
    // What a save would write now against what the last open or save wrote: whether the
    // model bytes differ; whether the display of the view a save takes differs (how often its
    // drawables were drawn since, and what their legends laid out when painted, is no change);
    // either of the two, what closing the simulation would lose.
    bool getIsModelChangedSinceSaved() const;
    bool getIsDisplayChangedSinceSaved() const;
    // The same, giving back the display as written for the comparison with every draw count 0
    // (zeros) and, when the comparison needed it, -1 (ones; else null); both null when no view
    // shows the simulation.
    bool getIsDisplayChangedSinceSaved(QByteArray* zeros, QByteArray* ones) const;
    bool getIsChangedSinceSaved() const;
    // The question before a step that loses what was changed since the last save (changed)
    // or ends the run (endsRun), the simulation named by getLocatedName: "Simulation %1 data
    // is not saved. Continue?", "Closing simulation %1 will terminate its run. Continue?" or
    // both in one; empty when neither.
    QString getLosingQuestion(bool changed, bool endsRun) const;
    // The icon of the simulation's tab (none in the base).
    virtual QIcon getTabIcon() const;
    // Sums over the items.
    virtual qint64 getNodeCount() const;
    virtual qint64 getCellCount() const;
    // The bytes that name this simulation and no other simulation of this or any other run of
    // the program: the same through every Save As, move and rename, as where a case is stored
    // is not who it is. Records that name the simulation (its variables, selections) hold these.
    QByteArray getIdentity() const;
    // A random token of this run of the program, in every identity of it.
    static const QByteArray& getRunToken();
    // The key of the case, kept in its model bytes (so in its file): made with a new simulation,
    // read with the bytes that hold one, the same through every Save As, move and rename, and
    // in every run of the program; part of the identity, so that bytes of an earlier run find
    // the case wherever it is kept now. Copies of one case file share it. A case read from bytes
    // of an earlier version, without a key, takes one made from where it is kept.
    const QByteArray& getCaseKey() const { return m_CaseKey; }
    // Bytes that find the simulation again: where its module keeps it (saveLocation, what opens
    // it again), then its identity.
    virtual QByteArray saveIdentification() const;
    // Whether identification or identity bytes name this simulation. Bytes whose identity is
    // that of an open simulation name that one alone, wherever it is kept now; else bytes whose
    // identity carries the key of open simulations name one of those alone (the one kept where
    // the bytes say, else the one whose bytes are being read, else the first), wherever it is
    // kept. An identity alone naming no open simulation (of an earlier run, or closed, or of a
    // case not open) names the simulation whose stored bytes are being read (CReadScope), and
    // none outside of one. Other bytes (whose identity names no open simulation, or of an earlier
    // version, without one) name the simulation kept where they say, when it was ever saved.
    virtual bool isMatchIdentification(const QByteArray& bytes) const;
    // While one lives, identities of no open simulation name the simulation given: the one
    // whose stored bytes (a file's or a restart's display, its model, a data filter of it) are
    // being read. Scopes nest; the innermost holds.
    class CReadScope
    {
    public:
        explicit CReadScope(qint64 simulationId);
        ~CReadScope();
        CReadScope(const CReadScope&) = delete;
        CReadScope& operator=(const CReadScope&) = delete;
        // The simulation of the innermost scope of this thread, -1 outside any.
        static qint64 current();

    private:
        qint64 m_nPrevious;
    };
    virtual void setIsAutoSave(bool autoSave) { m_bIsAutoSave = autoSave; }
    virtual bool getIsAutoSave() const { return m_bIsAutoSave; }
    virtual void setOSGroup(const QString& group) { m_sOSGroup = group; }
    virtual QString getOSGroup() const { return m_sOSGroup; }

    // Display state of the simulation in one view.
    virtual QByteArray saveDispToByteArray(qint64 viewId) const = 0;
    virtual bool loadDispFromByteArray(const QByteArray& bytes, qint64 viewId, double version) = 0;
    // Writes the display bytes of the view as a byte array field, the same bytes as
    // writer << saveDispToByteArray(viewId).
    virtual void writeDispTo(CByteWriter& writer, qint64 viewId) const;
    virtual void backupDisplayToFile(qint64 viewId) const = 0;
    virtual bool restoreDisplayFromFile(qint64 viewId) = 0;
    // Redraws every view that shows the simulation: at once, or at the next turn of the event loop
    // (with whatever else asks for it until then).
    void refreshViews(bool immediate = true) const;
    virtual bool allowSelection() const { return true; }
    virtual bool allowHighlight() const { return true; }

    // Undo snapshots: whether they hold the model bytes, and the snapshot itself. The display
    // bytes in a snapshot carry no draw counts nor what was laid out at paint; each view's time
    // and transient flag go with its display. Restoring one puts each view back at its time, then
    // rebuilds the drawings of every item whose bytes it changed, so undo and redo draw what they
    // restore at the time it was shown at.
    virtual bool getIsDataInState() const { return true; }
    virtual QByteArray saveStateByteArray() const;
    virtual bool loadStateFromByteArray(const QByteArray& bytes);
    virtual bool getIsSameStateByteArray(const QByteArray& bytes) const;
    // Whether the item was made by the last load of the model bytes (loadFromByteArray), since
    // which no action started: its display is a new item's, which loaded display bytes hardly
    // ever equal, so a display load need not write it to compare before loading. Only a guess
    // of what a comparison would find: loading bytes an item already shows changes nothing.
    bool getIsNewFromLoad(const CItem* item) const { return m_NewFromLoad.contains(item); }
    void forgetItemsNewFromLoad() { m_NewFromLoad.clear(); }
    // Makes the selectables of the items in every view after a model load: those of the items it
    // made or read; one it left as it was (already writing the bytes it was given) only when it
    // has no main selectable there.
    void createLoadedSelectables();
    // The model bytes that belong to no item, and their load (base: the simulation's own pack).
    // A module that keeps more of the model beside its items writes and reads it here too.
    virtual QByteArray saveOwnToByteArray() const;
    virtual bool loadOwnFromByteArray(const QByteArray& bytes);
    // The question to ask before closing; empty when there is none.
    virtual QString startClosingSimulation() const { return QString(); }
    virtual void releaseMemory() {}

    // Item registry.
    virtual qint64 generateItemId() const;
    virtual void setImportIdOffset(qint64 offset) { m_nImportIdOffset = offset; }
    virtual qint64 getImportIdOffset() const { return m_nImportIdOffset; }
    virtual void setIsImporting(bool importing) { m_bIsImporting = importing; }
    virtual bool getIsImporting() const { return m_bIsImporting; }
    virtual qint64 getItemCount() const { return m_pItemList.size(); }
    // Position of the item (inner id -1: any), or -1.
    virtual qint64 getItemIndex(qint64 id, qint64 innerId) const;
    virtual CItem* getItem(qint64 id, qint64 innerId) const;
    // Items of the type whose complete identification equals the bytes.
    virtual QVector<CItem*> getItemMatchList(qint64 type, const QByteArray& identification) const;
    virtual QVector<CItem*> getItemMatchList(qint64 id) const;
    // Items of the type whose entity identification equals the bytes (linked ones only when asked).
    virtual QVector<CItem*> getItemOccurrencesList(qint64 type, const QByteArray& identification,
                                                   bool linkedOnly) const;
    virtual QVector<CItem*> getItemOccurrencesList(qint64 id, bool linkedOnly) const;

    // Linked items.
    // Links or unlinks the items; false when the user cancelled the link.
    virtual bool linkItems(const QVector<qint64>& ids, bool link);
    // True when the items agree with their linked occurrences and with each other.
    virtual bool isItemDataUnified(const QVector<qint64>& ids) const;
    // Re-links the linked items of the list, or unlinks them when the user cancels.
    virtual void unlinkOrUnifyItems(const QVector<qint64>& ids);
    // The same for every linked group of the simulation.
    virtual void unlinkOrUnifyItems();
    // Copies item data within the occurrences of the items (toGroup: the items take the group's).
    virtual void unifyItems(const QVector<qint64>& ids, bool toGroup) const;
    // Copies one item's data to all its occurrences.
    virtual void unifyAllToItem(qint64 id) const;

    // Items of a type (-1: all), in list order.
    virtual QVector<CItem*> getItemList(qint64 type) const;
    virtual QVector<qint64> getItemIdList(qint64 type) const;
    // (id, inner id) pairs of the items of a type.
    virtual QVector<QPoint> getItemIdDataList(qint64 type) const;
    // Deletes the items of a type (-1: all).
    virtual void clearItemList(qint64 type);
    // Gives the item another inner id (another grid of the same item). A structure action keeps
    // the item as it was and no item of the new inner id before it.
    void setItemInnerId(CItem* item, qint64 innerId);
    // Deletes one item; the others forget its id when none with that id is left.
    void removeItem(qint64 id, qint64 innerId);
    // Deletes the items of the (id, inner id) pairs in order, as removeItem deletes each; the items
    // left forget, each at once, every id that no item has any more.
    void removeItems(const QVector<QPair<qint64, qint64>>& pairs);
    // Id of the first item that recognises the identification, or -1.
    virtual qint64 searchItem(const QByteArray& identification) const;
    // Makes an item of the module's class (see the contract in the source); gives its id or -1.
    virtual qint64 createItem(qint64 type, qint64 kind, bool withSelectables, qint64 position, qint64 id,
                              qint64 innerId) = 0;
    // Copies an item and its subtree; gives the copy's id or -1.
    virtual qint64 duplicateItem(qint64 id, bool keepParent);

    // Parameters of several items.
    virtual void setItemName(const QVector<qint64>& ids, qint64 occurrence, const QString& name);
    virtual void setItemParameter(const QVector<qint64>& ids, const QString& key, const QString& value,
                                  const QString& def) const;
    virtual void setItemParameter(const QVector<qint64>& ids, const QString& key, double value, double def) const;
    virtual void setItemParameter(const QVector<qint64>& ids, const QString& key, qint64 value, qint64 def) const;
    virtual void setItemParameter(const QVector<qint64>& ids, const QString& key, bool value, bool def) const;
    // The common name of the occurrence, or "-Multiple-".
    virtual QString getItemName(const QVector<qint64>& ids, qint64 occurrence) const;
    virtual QString getItemParameterString(const QVector<qint64>& ids, const QString& key, const QString& def,
                                           const QString& multiple) const;
    virtual qint64 getItemParameterInt(const QVector<qint64>& ids, const QString& key, qint64 def,
                                       qint64 multiple) const;
    virtual double getItemParameterDouble(const QVector<qint64>& ids, const QString& key, double def,
                                          double multiple) const;
    // 2 when the common value is true, 0 when false, 1 when the items differ.
    virtual qint64 getItemParameterBool(const QVector<qint64>& ids, const QString& key, bool def) const;
    virtual DVector3D getItemParameterDVector3D(const QVector<qint64>& ids, const QString& key, const DVector3D& def,
                                                const DVector3D& multiple) const;

    // Creates the selectables of all items in a view (-1: every view), copying a source view's when given.
    virtual void createSelectable(qint64 viewId, qint64 sourceViewId);
    // Whether the items panel lists a selectable of the simulation; a selectable of something
    // that is not an item (a suggestion drawn while it is chosen) answers false.
    virtual bool getIsListedSelectable(const ISelectable* selectable) const
    {
        Q_UNUSED(selectable);
        return true;
    }
    virtual void selectAdjacent(qint64 viewId) = 0;
    virtual void editSelected(qint64 viewId) = 0;
    virtual void deleteSelected(qint64 viewId) = 0;
    virtual void duplicateSelected(qint64 viewId) = 0;
    virtual void transformSelected(const QVector<ISelectable*>& selectables, const CTransform& transform,
                                   bool append) = 0;
    virtual bool canEditSelected(qint64 viewId) = 0;
    virtual bool canDeleteSelected(qint64 viewId) = 0;
    virtual bool canDuplicateSelected(qint64 viewId) = 0;
    virtual bool canTransformSelected(qint64 viewId) = 0;
    virtual QVector<qint64> getWallSelectableIdList(qint64 viewId) const;

    // Time levels of transient results.
    virtual qint64 getTimeCodeCount() const { return m_TimeLevels.count(); }
    virtual void addTimeCode(double timeCode, qint64 timeStep);
    // Forgets every time level.
    virtual void clearTimeCodes();
    virtual void addTimeCode(const double& timeCode, const qint64& timeStep, const qint64& first, const qint64& last);
    virtual double TimeIndexToTimeCode(double index) const;
    virtual double TimeIndexToTimeStep(double index) const;
    virtual double TimeCodeToTimeStep(double timeCode) const;
    virtual double TimeCodeToTimeIndex(double timeCode) const;
    virtual double TimeStepToTimeCode(double timeStep) const;
    virtual double TimeStepToTimeIndex(double timeStep) const;
    // (code of the first level, code of the last level); (-1, -1) without levels.
    virtual QPointF getTimeCodeRange() const;

    virtual void initializeDataFilter(CDataFilter* dataFilter) const;
    // Derives velocities, pressure, temperature, speed of sound and Mach number from R, RU, RV, RW, RE,
    // then makes the user formula variables the simulation's variables resolve.
    virtual void initializeQBaseVariables(const QString& prefix);
    // Initial display type of a wall selectable: shaded, wireframe for 2-D items.
    virtual void DrawinginitializeWall(ISelectable* selectable) const;

    // Runs.
    virtual bool getIsRunning() const;
    virtual IProcess* getProcess() const;
    // How the last run ended (its exit status, killed, ...); none while running or before a run.
    SRunEnd getRunEnd() const;
    // Kills the run when one is going; always true.
    virtual bool stopRun();
    // The working directory when it exists, else the simulation file's directory, else empty.
    virtual QString getUsedWorkingDirectory() const;

    // Hands a written file or directory to an operating-system group (see CFileGroupAccess).
    static bool setFileOSGroup(const QString& path, const QString& group);
    // Parameter "Directory".
    QString getDirectory() const;

    // Undo and redo: every edit is bracketed by startAction and endAction.
    void startAction();
    // Starts an action that changes the given items alone: their bytes and their displays, nothing
    // else of the state. Its step keeps and restores only theirs (with assertions on, the action
    // is checked to undo and redo to the whole states before and after it). Inside another action
    // it adds nothing; without items or without model bytes in the state it is startAction.
    void startItemsAction(const QVector<const CItem*>& items);
    // The same for a list of items of one class.
    template <class Item>
    void startItemsAction(const QVector<Item*>& items)
    {
        startItemsAction(QVector<const CItem*>(items.cbegin(), items.cend()));
    }
    // The same for every item of the given ids (all their inner ids); an id without an item makes
    // it startAction, since what changes then is not known to be any item's.
    void startItemsAction(const QVector<qint64>& itemIds);
    // Starts an action that changes the given items and may delete items or make new ones. Its
    // step keeps the given items, every item it deletes or makes, every item that a deletion
    // tells of ids it names (getIsNamingAnyOf), and the model bytes of no item (saveOwnToByteArray);
    // undo and redo delete and make them again at their places. Inside another action it adds
    // nothing; without model bytes in the state it is startAction.
    void startStructureAction(const QVector<const CItem*>& items);
    // The same for every item of the given ids (all their inner ids); an id without an item makes
    // it startAction.
    void startStructureAction(const QVector<qint64>& itemIds);
    // The given ids, each followed by its item's parent when it has one, each id once: the items
    // a change of the given items' parents reaches.
    QVector<qint64> getWithParentIdList(const QVector<qint64>& ids) const;
    // Closes an action; the outermost one records a step unless cancelled or nothing changed.
    void endAction(bool cancel);
    void undoAction();
    void redoAction();
    // Number of steps that can be undone, and redone.
    qint64 getUndoCount() const { return m_UndoList.size(); }
    qint64 getRedoCount() const { return m_RedoList.size(); }

    // Run settings and remote servers.
    QString getWorkingDirectory() const;
    void setWorkingDirectory(const QString& directory);
    QString getSolverPath() const;
    void setSolverPath(const QString& path);
    QVector<qint64> getRemoteServerIdList() const;
    void setRemoteServerIdList(const QVector<qint64>& ids);
    QVector<qint64> getRemoteServerProcessCountList() const;
    void setRemoteServerProcessCountList(const QVector<qint64>& counts);
    // The first chosen server that still exists in the preferences, or -1.
    qint64 getMainRemoteServerId() const;
    // The process counts of the chosen servers that still exist, summed.
    qint64 getRemoteServerProcessCount() const;
    // The MPI host file: "<name> slots=<count>\n" per existing chosen server with
    // processes; empty (with a message) when a name holds characters a host file cannot carry.
    QByteArray getMachineFileData() const;
    // Shows the solver and directory a run would use and asks the user to
    // confirm them when they differ from the user's own solver or came from a
    // file; true when the run may start.
    bool confirmRunSettings(const QString& userSolverPath);

    // Item tree helpers.
    void setItemsParentId(const QVector<qint64>& ids, qint64 parentId);
    // The selectables' item ids without repeats and without ids covered by an ancestor in the list.
    QVector<qint64> getCompactItemIdList(const QVector<ISelectable*>& selectables) const;
    QVector<qint64> getCompactItemIdList(const QVector<qint64>& ids, qint64 pass) const;
    // Ids of the items' main selectables in a view.
    QVector<qint64> getSelectableIdFromItemIdList(const QVector<qint64>& ids, qint64 viewId) const;
    // Item ids of selectables of a view.
    QVector<qint64> getItemIdFromSelectableIdList(const QVector<qint64>& ids, qint64 viewId) const;

protected:
    // Where the module keeps the simulation, in the bytes its module opens it again by (none in
    // the base); and whether such bytes say it is kept where this one is.
    virtual QByteArray saveLocation() const;
    virtual bool isMatchLocation(const QByteArray& bytes) const;
    // Called once the items left forgot ids that no item has any more (in the order they went);
    // base: nothing. A simulation that keeps item ids of its own forgets them here.
    virtual void itemIdsGone(const QVector<qint64>& ids);
    // Called once an undo or redo loaded its step, before the views draw it; base: nothing. A
    // simulation that keeps what it derives from its items brings that up to them here.
    virtual void stepLoaded();
    // Puts an item into the list at a position (past the end: appended); the module's createItem uses it.
    void insertItem(CItem* item, qint64 position);
    // Runs createItem's common part: id, inner id and simulation id, insertion, selectables.
    qint64 registerCreatedItem(CItem* item, bool withSelectables, qint64 position, qint64 id, qint64 innerId);
    // Takes an item out of the list and deletes it without telling the other items.
    void deleteItemAt(int index);

    QVector<CItem*> m_pItemList;

private:
    // One change a load made, undone in reverse order when a later item fails.
    struct SLoadStep
    {
        enum Kind_e
        {
            Reloaded, // an item that loaded new bytes in place; bytes holds its bytes before
            Created,  // a new item
            Replaced  // an item taken out of the list at index for one of another class
        };
        Kind_e kind;
        CItem* item;
        QByteArray bytes;
        int index;
    };
    // After the pack was read: the case key it holds, else (bytes of an earlier version, fromFile)
    // one made from where the case is kept, else the key as it was, put back into the pack.
    void takeCaseKeyFromPack(bool fromFile);
    // A new case key, kept in the pack.
    void makeCaseKey();
    // Puts back what a failed load changed: the steps, the pack (unless empty) and the run-settings flag.
    void undoLoad(const QVector<SLoadStep>& steps, const QByteArray& packBefore, bool runSettingsBefore);
    // Where the loader puts a new item with the id: the preferred position when the
    // list stays ordered by id there, else after every item with an id not above it.
    qint64 orderedPosition(qint64 id, qint64 preferred) const;
    // Walks the item list's ids up from an item through its parents; true when one is in the list.
    bool hasAncestorIn(const CItem* item, const QVector<qint64>& ids) const;
    // Copies the source's item data into an occurrence and refreshes its selectables.
    void takeItemData(CItem* target, CItem* source) const;
    // Duplicates an item and its subtree; the path holds the source ids being copied, so a
    // damaged child list that leads back to one of them ends there.
    qint64 duplicateItemTree(qint64 id, bool keepParent, QVector<qint64>& path);

    bool m_bIsAutoSave = false;
    QString m_sOSGroup;
    qint64 m_nId = -1;
    qint64 m_nInstanceNumber;
    QByteArray m_CaseKey;
    qint64 m_nSecondaryId = -1;
    qint64 m_nModuleType = -1;
    qint64 m_nImportIdOffset = 0;
    bool m_bIsImporting = false;
    QString m_sFileName;
    CBackgroundChunks m_SavedData;
    CBackgroundChunks m_SavedDisplay;
    QByteArray m_baSavedView;
    CTimeLevels m_TimeLevels;
    qint64 m_nStartActionCount = 0;
    QByteArray m_baPendingState;
    // What an item wrote into a step of its own: its bytes, and its display in each view, with
    // its place in the item list; or that no item of its ids was there.
    struct SItemPiece
    {
        qint64 id = -1;
        qint64 innerId = -1;
        bool present = true;
        qint64 position = -1;
        qint64 type = -1;
        qint64 kind = -1;
        QByteArray bytes;
        QVector<qint64> views;
        QVector<QByteArray> displays;
    };
    // The pieces of an items step, and the model bytes of no item when the step keeps them (null: not).
    struct SItemPieces
    {
        QVector<SItemPiece> pieces;
        QByteArray own;
    };
    // An undo or redo step: the whole state, or the pieces of the items an items action changed
    // (as writeItemPiecesBytes writes them), either kept as shared chunks.
    struct SUndoStep
    {
        CBackgroundChunks state;
        bool items = false;
        bool isItems() const { return items; }
#ifndef QT_NO_DEBUG
        // With assertions on, an items step's whole states: the one it takes the simulation
        // to, and the one it was made in (checked when undone or redone from that state).
        QByteArray checkTo;
        QByteArray checkFrom;
#endif
    };
    // With views, the pieces' bytes are views of the given bytes (to compare while they live).
    static bool readItemPieces(const QByteArray& bytes, SItemPieces* pieces, bool views = false);
    // The bytes of the pieces the items write now, named by their ids (an absent one for ids of
    // no item), with the model bytes of no item when withOwn (null: without): those bytes, the
    // count of pieces, then each piece.
    QByteArray writeItemPiecesBytes(const QVector<QPair<qint64, qint64>>& ids, bool withOwn) const;
    // Writes the piece of the item at its place, with its display in each view.
    static void writeItemPiece(CByteWriter& writer, const CItem& item, qint64 position, const QVector<qint64>& views);
    // The piece of ids no item has.
    static SItemPiece absentPiece(const QPair<qint64, qint64>& id);
    // A piece's ids, numbers, flag and bytes and its count of views.
    static void writePieceHead(CByteWriter& writer, const SItemPiece& piece, int views);
    // Sets the count of pieces of the bytes.
    static void setPieceCount(QByteArray& bytes, qint64 count);
    static QVector<QPair<qint64, qint64>> pieceIds(const QVector<SItemPiece>& pieces);
    // Whether the items write the pieces now.
    bool getIsPiecesNow(const SItemPieces& pieces) const;
    // Loads the pieces into their items: an item that writes other bytes reads its own and is
    // refreshed, a display that differs is loaded; an item of an absent piece is deleted and
    // one of a present piece without an item is made at its place. now holds what the items
    // wrote just before.
    void loadItemPieces(const SItemPieces& pieces, const SItemPieces& now);
    // While a structure action records: keeps the item's piece as it is now, or that it was not
    // there yet, unless the step keeps one of its ids already.
    void notePendingItem(const CItem* item, int position, bool absent);
    // While a structure action records: keeps the items that name one of the ids as they are now.
    void notePendingNamers(const QSet<qint64>& ids);
    // Undoes or redoes a step, keeping the state before it as the step going the other way.
    SUndoStep loadStep(const SUndoStep& step, const QVector<SUndoStep>& towards, const QVector<SUndoStep>& from);
    bool isSameStep(const SUndoStep& step) const;
    // Drops the steps at the top of the list that the state now makes no change; sets whether
    // a whole state at the top is left to compare before it is loaded.
    void dropStepsLikeNow(QVector<SUndoStep>& list, bool& wholeUnchecked, bool afterItems);
    bool m_bUndoTopUnchecked = false;
    bool m_bRedoTopUnchecked = false;
    // The pieces an items action began with, and those a structure action noted since, as
    // writeItemPiecesBytes writes them but for their count, kept apart; with assertions on,
    // the whole state too.
    QByteArray m_PendingItemBytes;
    qint64 m_nPendingItemCount = 0;
    // Whether a structure action records, and the ids of the pieces it keeps.
    bool m_bPendingStructure = false;
    QSet<QPair<qint64, qint64>> m_PendingPieceIds;
    QByteArray m_baPendingCheckState;
    // The steps share the bytes they have in common with the step next to them.
    QVector<SUndoStep> m_UndoList;
    QVector<SUndoStep> m_RedoList;
    // The snapshot undo and redo take before they load a step; it keeps the display bytes of
    // each view it wrote, so that a view whose display the step changes loads it without
    // writing its display again to compare.
    QByteArray saveStateBeforeLoad();
    // Whether the state now is the one the bytes hold (as saveStateByteArray() == bytes), written
    // a piece at a time up to the first piece that differs.
    bool getIsStateNow(const QByteArray& bytes) const;
    // Items the last model load made (compared by address only, never followed).
    QSet<const CItem*> m_NewFromLoad;
    // Items the last model load found already writing the bytes it was given, and left alone
    // (compared by address only, until createLoadedSelectables).
    QSet<const CItem*> m_UnchangedByLoad;
    // While saveStateBeforeLoad writes: the display of each view and the bytes of each item
    // are kept as written.
    bool m_bKeepWrittenState = false;
    // The bytes each item wrote into the kept snapshot; the model load of an undo or redo finds
    // in them what each item writes now, read before any item changes.
    mutable QHash<const CItem*, QByteArray> m_KeptItemBytes;
    mutable QVector<qint64> m_KeptStateViews;
    // Views of the display bytes in the kept snapshot, which they live no longer than.
    mutable QVector<QByteArray> m_KeptStateDisplays;
    mutable QByteArray m_KeptState;
    // Whether the solver path or working directory came from loaded bytes, not from the user.
    bool m_bRunSettingsFromFile = false;
};
