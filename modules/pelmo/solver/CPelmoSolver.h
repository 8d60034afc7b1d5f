#pragma once

#include "modules/common/CResultFilePack.h"

class ISimulation;
class QTextStream;

// The Pelmo solver settings of one simulation: a data pack whose dotted keys
// are grouped by topic ("Flow.", "Physical.", "Equillibrium.", "Numerical.",
// "Turb.", "CFL.", "Steps.", "Ref."), with the plot, log and table requests of
// its base. The scope kinds of the requests are PelmoScope_e values. The
// owning simulation's id is kept under "#SimulationId".
class CPelmoSolver : public CResultFilePack
{
public:
    CPelmoSolver();
    ~CPelmoSolver() override;

    // Creates the default plot, log and table files; called once on the empty pack.
    void initializeData();


    // --- Gas model and other keys --------------------------------------------------
    // A component (its index in the species list) and its fraction; fractions stay stored when it goes inactive.
    double getComponentFraction(qint64 componentId) const;
    void setComponentFraction(qint64 componentId, double fraction);
    bool getComponentActive(qint64 componentId) const;
    void setComponentActive(qint64 componentId, bool active);
    qint64 getThermodynamicsModel() const;
    qint64 getTransportModel() const;
    qint64 getDistributionType() const;
    QString getTransportDatabase() const;
    QString getThermoDatabase() const;
    QString getTablePath() const;
    // The model and distribution setters store list values, the first entry of a list being the default.
    void setThermodynamicsModel(qint64 model);
    void setTransportModel(qint64 model);
    void setDistributionType(qint64 type);
    // The database and table paths, stored as given (empty removes the key).
    void setTransportDatabase(const QString& path);
    void setThermoDatabase(const QString& path);
    void setTablePath(const QString& path);
    QString getSaveDirectory() const;
    DVector3D getMomentLength() const;
    DVector3D getMomentPoint() const;

    // --- Input file ------------------------------------------------------------------
    // Appends every solver section; false, with nothing written, when the owning
    // simulation is not registered, a result-file name is refused or the equilibrium gas
    // lacks a value (findUnsetGasValues), each refusal told in an "Input Error" box.
    bool exportInputFile(QTextStream& stream) const override;
    // What of the equilibrium gas holds no value to write, naming the page, table and fields: no
    // components, or the limits of the table to create left at their placeholder (0 or 999999,
    // shown as "Default"); empty when all is set or the gas is not in use.
    QString findUnsetGasValues() const;
    // Appends the "-plot", "-table" and "-log" request lines of a scope (no empty line after the plot lines).
    void exportScopeDataToInputFile(const IVector3D& scope, QTextStream& stream) const override;

private:
    struct SAtmosphere;
    SAtmosphere atmosphere() const;
    // The equation of state, 0 for a stored value outside its list.
    qint64 equationOfState() const;

    void exportGasModel(QTextStream& stream, const SAtmosphere& air) const;
    void exportComposition(QTextStream& stream) const;
    void exportTabulation(QTextStream& stream) const;
    void exportMeanFlow(QTextStream& stream) const;
    void exportTurbulence(QTextStream& stream) const;
    void exportSolve(QTextStream& stream, const SAtmosphere& air) const;
    void exportKrylov(QTextStream& stream, const ISimulation& simulation) const;
    void exportMomentumSource(QTextStream& stream) const;
    // The "-time.step" values of the mean flow (false) or turbulence (true) system.
    QString cflSchedule(bool turbulence) const;
    QString cellGradient() const;
    QString faceGradient() const;
};
