#pragma once

#include "modules/common/CResultFilePack.h"

class ISimulation;
class QTextStream;

// The settings of one Corvu (ablation solver) case: a data pack of the gas
// state, the physical model, the material tables, the four linear systems of
// the ablation model with their Krylov options, reference values and step
// control, with the plot, log and table requests of its base (scope kinds are
// CorvuScope_e values) and a list of ablation components
// ("AblationComponent.%1", seven texts each). The owning simulation's id is
// kept under "#SimulationId".
class CCorvuSolver : public CResultFilePack
{
public:
    CCorvuSolver();
    ~CCorvuSolver() override;

    // Creates the default plot, log and table entries; called once on the empty pack.
    void initializeData();
    // Forgets the output and log parameters that name a deleted block; parameters
    // for every block (999999) and table requests stay.
    void itemIdDeleted(qint64 itemId) override;

    // --- Ablation components ------------------------------------------------------
    qint64 addAblationFile();
    qint64 getAblationFileCount() const;
    qint64 getAblationFileId(qint64 row) const;
    void removeAblationFile(qint64 row);
    // The seven texts rv, rc, A, T, psi, T.react, gamma (empty: not given).
    QStringList getAblationFileParameterList(qint64 row) const;
    // Every component's texts in row order, read in one pass.
    QVector<QStringList> getAblationFileParameterLists() const;
    void setAblationFileParameterList(qint64 row, const QStringList& texts);

    // --- Keys read through functions ------------------------------------------------
    QString getSaveDirectory() const;
    void setSaveDirectory(const QString& directory);
    DVector3D getMomentLength() const;
    void setMomentLength(const DVector3D& length);
    DVector3D getMomentPoint() const;
    void setMomentPoint(const DVector3D& point);
    QString getAblationBTable() const;
    void setAblationBTable(const QString& path);
    QString getAblationVirginTable() const;
    void setAblationVirginTable(const QString& path);
    QString getAblationCharTable() const;
    void setAblationCharTable(const QString& path);
    QString getAblationGasTable() const;
    void setAblationGasTable(const QString& path);
    QString getAblationDecompositionKspType() const;
    void setAblationDecompositionKspType(const QString& type);
    QString getAblationDecompositionPcType() const;
    void setAblationDecompositionPcType(const QString& type);
    QString getAblationEnergyEqKspType() const;
    void setAblationEnergyEqKspType(const QString& type);
    QString getAblationEnergyEqPcType() const;
    void setAblationEnergyEqPcType(const QString& type);
    QString getAblationGasTypeIKspType() const;
    void setAblationGasTypeIKspType(const QString& type);
    QString getAblationGasTypeIPcType() const;
    void setAblationGasTypeIPcType(const QString& type);
    QString getAblationGridMovementKspType() const;
    void setAblationGridMovementKspType(const QString& type);
    QString getAblationGridMovementPcType() const;
    void setAblationGridMovementPcType(const QString& type);

    // --- Input file ------------------------------------------------------------------
    // Appends the solver sections; false, with nothing written, when the owning
    // simulation is not registered or a result-file name is refused.
    bool exportInputFile(QTextStream& stream) const override;
    // Appends the request lines of a scope (an empty line after each group that wrote lines).
    void exportScopeDataToInputFile(const IVector3D& scope, QTextStream& stream) const override;

private:
    bool isAblation() const;
    void exportSystems(QTextStream& stream) const;
    void exportComponents(QTextStream& stream) const;
    void exportSolve(QTextStream& stream, double temperature, double pressure) const;
    void exportKrylov(QTextStream& stream) const;
    // The "-relax" and "-iteration.convergence" lines of a system.
    void exportRelaxation(QTextStream& stream, bool relax) const;
    // A line "\t-<option> <value>\n" when the real value is set.
    void writeReal(QTextStream& stream, const char* option, const QString& key) const;
    // A line "\t-<option> <file>\n", the file name as one word, when it is not empty.
    void writeText(QTextStream& stream, const char* option, const QString& key) const;
    // The method, 0 for a stored value outside its list.
    qint64 method() const;
};
