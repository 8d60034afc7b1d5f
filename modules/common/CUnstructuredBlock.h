#pragma once

#include "framework/CItem.h"

#include <QHash>
#include <QVector>

class ISelectable;
class QTextStream;

// An unstructured grid block of the Pelmo and Corvu simulations (item type 0,
// mask 1): a STAR-CD or CGNS grid file with a list of boundary conditions,
// each naming one face group of the grid ("BC.%1.Name", "BC.%1.BCType",
// "BC.%1.BCSubType", "BC.%1.IsDistance", "BC.%1.Parameter.%2"; ids are the
// nested packs under "BC", a new one the last id plus one). The block
// registers its grid, shows one main selectable and one selectable per
// condition (mask 2) in every view, keeps model and display bytes and writes
// its "--uns" section with the block's requests; each solver's block supplies
// the condition selectables and the "--bc" sections.
class CUnstructuredBlock : public CItem
{
public:
    // A block named "NONAME" of item type 0, mask 1 and grid type 2, without conditions.
    CUnstructuredBlock();
    // Removes the block's grids and solutions from their managers.
    ~CUnstructuredBlock() override;

    // --- Boundary conditions ---------------------------------------------------
    int getBCCount() const;
    // The id at a position, -1 outside the list.
    qint64 getBCIdAt(int position) const;
    // The position of an id, -1 when absent.
    int getBCIndexOfId(qint64 id) const;
    // Whether a condition of that id is stored (found without reading the id list).
    bool hasBC(qint64 id) const;
    QString getBCName(qint64 id) const;
    void setBCName(qint64 id, const QString& name);
    qint64 getBCType(qint64 id) const;
    // Stores the type and announces the condition's selectables as changed.
    void setBCType(qint64 id, qint64 type);
    // The same for several conditions, their selectables listed once.
    void setBCTypeList(const QVector<qint64>& ids, qint64 type);
    qint64 getBCSubType(qint64 id) const;
    void setBCSubType(qint64 id, qint64 subType);
    qint64 getBCIsDistance(qint64 id) const;
    void setBCIsDistance(qint64 id, qint64 distance);
    double getBCParameter(qint64 id, const QString& name) const;
    void setBCParameter(qint64 id, const QString& name, double value);
    // Adds a condition (subtype 1) and, when asked, its selectables in every view; gives its id.
    qint64 createBC(const QString& name, qint64 type, bool createSelectables);
    // Adds conditions of those names and types, numbered on from the last id, without selectables; their ids.
    QVector<qint64> createBCList(const QVector<QPair<QString, qint64>>& conditions);
    // Removes a condition with its selectables; an unknown id does nothing.
    void deleteBC(qint64 id);
    // Makes the condition's selectable in a view (-1: every view) unless it exists; parents it to the block's.
    void createBCSelectable(qint64 viewId, qint64 id) const;
    // The condition selectables of a view (-1: every view) by condition id, each condition's in list order.
    QHash<qint64, QVector<ISelectable*>> getBCSelectableMap(qint64 viewId) const;
    // The condition's selectables in a view (-1: every view).
    QVector<ISelectable*> getBCSelectable(qint64 viewId, qint64 id) const;
    // Removes and deletes the condition's selectables in a view (-1: every view).
    void clearBCSelectable(qint64 viewId, qint64 id) const;

    // --- Item -------------------------------------------------------------------
    // The item bytes, then the grid path (relative to the simulation file when it has one).
    QByteArray saveToByteArray() const override;
    bool loadFromByteArray(QByteArray bytes, double version) override;
    // Takes the other item's "1D" pack and name.
    bool copyItemData(CItem* source) override;
    QByteArray getItemData() const override;
    // The number of condition selectables of the view, then each one's BC id and display bytes.
    QByteArray saveDispToByteArray(qint64 viewId) const override;
    // Restores the listed condition selectables, removes those the bytes leave out; false for
    // view -1, damaged bytes or a selectable that refuses its bytes.
    bool loadDispFromByteArray(const QByteArray& bytes, qint64 viewId, double version) override;
    // The grid's counts; 0 without a registered grid.
    qint64 getNodeCount() const override;
    qint64 getCellCount() const override;
    QByteArray getCompleteIdentification() override;
    QByteArray getEntityIdentification() override;
    // Finds the grid file (absolute, else relative to the simulation file) and registers it;
    // grid status 0, with no key changed, when it is missing or not a grid file.
    void registerGrid() override;
    // Places the grid (after the present placement when appending).
    void transformItem(const CTransform& transform, bool append) override;
    // The main selectable (able to cut, search extremes and make iso-surfaces) and one
    // selectable per condition in a view (-1: every view); selectables of deleted conditions go.
    void createSelectable(qint64 viewId) const override;
    // The block's own selectable in a view (its conditions' selectables are main ones too).
    ISelectable* getMainSelectable(qint64 viewId) const override;

    // The uniform grid scale handed to the solver; 999999 when not set.
    virtual void setScale(double scale);
    virtual double getScale() const;

    // --- Input file -------------------------------------------------------------
    // The "--uns" section, then the "--bc" section of every condition; nothing when the
    // simulation is not registered.
    void exportInputFile(QTextStream& stream) const;
    // One condition's "--bc" section (nothing when it has no keyword).
    virtual void exportBCInputFile(qint64 id, QTextStream& stream) const = 0;

protected:
    // A new registered selectable of a condition in a view (mask 2), or null.
    virtual ISelectable* makeBCSelectable(qint64 viewId, qint64 id) const = 0;
    // The registered simulation of the block, or null.
    ISimulation* simulation() const;
    // "BC.<id>.<key>".
    static QString bcKey(qint64 id, const QString& key);

private:
    // The condition's id of one of the block's selectables, -1 for another kind.
    static qint64 bcIdOf(const ISelectable* selectable);
    // The block's condition selectables in a view (-1: every view).
    QVector<ISelectable*> bcSelectables(qint64 viewId) const;
};
