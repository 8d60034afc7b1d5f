#pragma once

#include "modules/common/CBlockSimulation.h"
#include "modules/pelmo/solver/CPelmoSolver.h"

// One open case of the Pelmo module: the solver settings and the unstructured
// blocks (CUnsBlock) of the case.
class CPelmoSimulation : public CBlockSimulation
{
public:
    // An empty case named "Pelmo" with the default solver settings.
    CPelmoSimulation();
    ~CPelmoSimulation() override;

    QByteArray saveDispToByteArray(qint64 viewId) const override;
    bool loadDispFromByteArray(const QByteArray& bytes, qint64 viewId, double version) override;
    void backupDisplayToFile(qint64 viewId) const override;
    bool restoreDisplayFromFile(qint64 viewId) override;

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

    CPelmoSolver& getSolver() { return m_Solver; }
    const CPelmoSolver& getSolver() const { return m_Solver; }
    CResultFilePack& solverPack() override { return m_Solver; }
    const CResultFilePack& solverPack() const override { return m_Solver; }
    // The items type by type (the blocks in list order).
    QVector<CItem*> getItemListSorted() const;

protected:
    CItem* makeBlock() const override;
    // "pelmo_input".
    QString defaultInputFileName() const override;

private:
    CPelmoSolver m_Solver;
};
