#pragma once

#include "core/CDataPack.h"
#include "modules/dravo/solver/DravoTables.h"
#include "modules/dravo/solver/SCFL.h"

#include <QSet>

class QTextStream;

// The solver settings of one Dravo simulation: a data pack whose dotted keys
// are grouped by topic ("Flow.", "Numerical.", "Turb.", "Yuvo.", "Steps.",
// "CFL.", "Cutoff.%1", "Output.%1.", "Log.%1.", "Reference.", "Chimera.").
// Enumerated keys hold enumeration values; every key has one default, and a
// value equal to it is not stored. The owning simulation's id is kept under
// "#SimulationId"; the export writes the solver section of the input file.
class CSolver : public CDataPack
{
public:
    CSolver();
    ~CSolver() override;

    // Stores the settings a new simulation starts with (species preset,
    // default output and log requests).
    void initializeData();
    // Replaces every key from the bytes; false (settings unchanged) when they are damaged.
    bool loadFromByteArray(QByteArray array, double version) override;
    // Clamps the index ranges of the output scopes of an item (-1: every item) to its grid.
    virtual void clampData(qint64 itemId);
    // Mirrors the index ranges of the output scopes of an item along a grid direction (0 I, 1 J, 2 K).
    void applyConvertOnValues(qint64 itemId, qint64 direction);
    // Appends the solver section for the mode; false when the simulation is unknown or a setting is refused.
    bool exportInputFile(QTextStream& stream, const QString& directory, const QVector<qint64>& excludedIds,
                         InputFileMode_e mode) const;
    // Appends the request of the output file at the row.
    void exportOutputFile(qint64 row, QTextStream& stream, const QVector<qint64>& excludedIds) const;
    // Appends the request of the log file at the row.
    void exportLogFile(qint64 row, QTextStream& stream, const QVector<qint64>& excludedIds) const;

    // The owning simulation's id, "#SimulationId" (-1 when none).
    qint64 getSimulationId() const;
    // Links the settings to the owning simulation.
    void setSimulationId(qint64 id);

    // --- Flow condition ----------------------------------------------------
    // Velocity component "Flow.UVW%1" (0 U, 1 V, 2 W) in m/s, default 0.
    double getFlowUVW(qint64 component) const;
    void setFlowUVW(qint64 component, double value);
    // Setters of "Flow.Mach" (0.4), "Flow.Alpha", "Flow.Beta", "Flow.Height" (0) and "Flow.UseISA" (false).
    void setFlowMach(double value);
    void setFlowAlpha(double value);
    void setFlowBeta(double value);
    void setFlowHeight(double value);
    void setFlowUseISA(bool value);

    // --- Numerical scheme: stored enumeration values, unvalidated ----------
    // "Numerical.PhysicalModel" (DRAVO_PhysicalModel_e, default 0).
    qint64 getNumericalPhysicalModel() const;
    void setNumericalPhysicalModel(qint64 value);
    // "Numerical.EquationSet" (EquationSet_e, default 2).
    qint64 getNumericalEquationSet() const;
    void setNumericalEquationSet(qint64 value);
    // "Numerical.TimeMarching" (TimeMarching_e, default 0).
    qint64 getNumericalTimeMarching() const;
    void setNumericalTimeMarching(qint64 value);
    // "Numerical.SpatialOrderSubType" (SpatialOrderSubType_e, default 2).
    qint64 getNumericalSpatialOrderSubType() const;
    void setNumericalSpatialOrderSubType(qint64 value);
    // "Numerical.Method" (Method_e, default 1).
    qint64 getNumericalMethod() const;
    void setNumericalMethod(qint64 value);
    // "Numerical.ExplicitNumericalScheme" (ExplicitNumericalScheme_e, default 0).
    qint64 getNumericalExplicitNumericalScheme() const;
    void setNumericalExplicitNumericalScheme(qint64 value);
    // "Numerical.ImplicitNumericalScheme" (ImplicitNumericalScheme_e, default 1).
    qint64 getNumericalImplicitNumericalScheme() const;
    void setNumericalImplicitNumericalScheme(qint64 value);
    // "Numerical.Limiter" (Limiter_e, default 4).
    qint64 getNumericalLimiter() const;
    void setNumericalLimiter(qint64 value);
    // "Numerical.ConvectionFlux" (ConvectionFlux_e, default 0).
    qint64 getNumericalConvectionFlux() const;
    void setNumericalConvectionFlux(qint64 value);
    // "Numerical.ConvectionJacobian" (ConvectionJacobian_e, default 0).
    qint64 getNumericalConvectionJacobian() const;
    void setNumericalConvectionJacobian(qint64 value);
    // Whether a grid direction (0 I, 1 J, 2 K) is left out of the time-step calculation.
    bool getNumericalExcludedTimeStepCalculation(qint64 direction) const;
    void setNumericalExcludedTimeStepCalculation(qint64 direction, bool value);
    // Setter of "Numerical.HybridSigma0" (999999: not set).
    void setNumericalHybridSigma0(double value);

    // --- Turbulence --------------------------------------------------------
    // "Turb.TurbModel" (TurbulenceModel_e, default 0).
    qint64 getTurbModel() const;
    void setTurbModel(qint64 value);
    // "Turb.TurbScheme" (TurbScheme_e, default 0).
    qint64 getTurbScheme() const;
    void setTurbScheme(qint64 value);
    // "Turb.TurbLimiter" (TurbLimiter_e, default 0).
    qint64 getTurbLimiter() const;
    void setTurbLimiter(qint64 value);
    // "Turb.FkValue" (999999: not set).
    double getTurbFkValue() const;
    // "Turb.GISWallDistanceValue" (999999: not set).
    double getTurbGISWallDistanceValue() const;

    // --- YuVO --------------------------------------------------------------
    // "Yuvo.ChemicalKinetics" (ChemicalKinetics_e, default 0).
    qint64 getYuvoChemicalKinetics() const;
    void setYuvoChemicalKinetics(qint64 value);
    // "Yuvo.ThermalRelaxation" (ThermalRelaxation_e, default 0).
    qint64 getYuvoThermalRelaxation() const;
    void setYuvoThermalRelaxation(qint64 value);
    // "Yuvo.MassDiffusion" (MassDiffusion_e, default 3).
    qint64 getYuvoMassDiffusion() const;
    void setYuvoMassDiffusion(qint64 value);
    // "Yuvo.TransportModel" (TransportModel_e, default 1).
    qint64 getYuvoTransportModel() const;
    void setYuvoTransportModel(qint64 value);
    // "Yuvo.ViscousModel" (ViscousModel_e, default 0).
    qint64 getYuvoViscousModel() const;
    void setYuvoViscousModel(qint64 value);
    // "Yuvo.ChemicalEquillibrium" (ChemicalEquillibrium_e, default 0).
    qint64 getYuvoChemicalEquillibrium() const;
    void setYuvoChemicalEquillibrium(qint64 value);
    // "Yuvo.NeqLimiter" (NeqLimiter_e, default 4).
    qint64 getYuvoNeqLimiter() const;
    void setYuvoNeqLimiter(qint64 value);
    // "Yuvo.NeqScheme" (NeqScheme_e, default 2).
    qint64 getYuvoNeqScheme() const;
    void setYuvoNeqScheme(qint64 value);
    // "Yuvo.ReactionFile": the user's reactions database (empty by default).
    QString getYuvoReactionFile() const;
    void setYuvoReactionFile(const QString& value);
    // "Yuvo.CanteraDBFile": a Cantera database file (empty by default).
    QString getYuvoCanteraDBFile() const;
    void setYuvoCanteraDBFile(const QString& value);
    // "Yuvo.BriscaDBPath": folder of the fast-equilibrium database (empty by default).
    QString getYuvoBriscaDBPath() const;
    void setYuvoBriscaDBPath(const QString& value);
    // "Yuvo.CreateBrisca" (default false): tabulate the database instead of reading it.
    bool getYuvoCreateBrisca() const;
    // "Yuvo.TabulationResolution" (default 500).
    qint64 getYuvoTabulationResolution() const;
    // "Yuvo.TabulationPressureMin" (default 5000).
    double getYuvoTabulationPressureMin() const;
    // "Yuvo.TabulationPressureMax" (default 5000000).
    double getYuvoTabulationPressureMax() const;
    // "Yuvo.TabulationTemperatureMin" (default 50).
    double getYuvoTabulationTemperatureMin() const;
    // "Yuvo.TabulationTemperatureMax" (default 10000).
    double getYuvoTabulationTemperatureMax() const;
    // Fraction of a component in percent (default 22 for "O2", else 0.00001).
    double getYuvoComponentFraction(qint64 component) const;
    void setYuvoComponentFraction(qint64 component, double value);
    // Whether a component is part of the gas.
    bool getComponentActive(qint64 component) const;
    // The same as getComponentActive.
    bool getYuvoActive(qint64 component) const;
    // Indices of the active components, in the order they were switched on.
    QVector<qint64> getYuvoActiveIdList() const;
    // Switches a component on or off, keeping a dominant component among the active ones.
    void setComponentActive(qint64 component, bool active);
    // Applies a reaction-mechanism preset; the species presets switch their species set on.
    void setMCGPreset(qint64 preset);
    // Switches every component off; no component is dominant afterwards.
    void clearActiveComponents();

    // --- Cutoffs and reference values (999999: not set) ---------------------
    // (minimum, maximum) of a cutoff quantity.
    QPointF getCutoff(DRAVO_CutoffParameter_e parameter) const;
    void setCutoff(DRAVO_CutoffParameter_e parameter, const QPointF& value);
    // "Reference.RefPoint": the moment reference point.
    DVector3D getReferenceRefPoint() const;
    void setReferenceRefPoint(const DVector3D& value);
    // "Reference.MomentsLength": reference lengths of the moment coefficients.
    DVector3D getReferenceMomentsLength() const;
    void setReferenceMomentsLength(const DVector3D& value);
    // "Reference.DynamicPressureVelocity": reference velocity of the coefficients.
    DVector3D getReferenceDynamicPressureVelocity() const;
    void setReferenceDynamicPressureVelocity(const DVector3D& value);

    // --- Chimera -----------------------------------------------------------
    // Custom weight of a suitability parameter (default 1 for 2, else 0).
    double getChimeraSuitabilityValue(qint64 parameter) const;
    void setChimeraSuitabilityValue(qint64 parameter, double value);
    // "Chimera.WallDistanceSave": folder the wall distances are saved to.
    QString getChimeraWallDistanceSave() const;
    void setChimeraWallDistanceSave(const QString& value);
    // "Chimera.WallDistanceLoad": folder the wall distances are loaded from.
    QString getChimeraWallDistanceLoad() const;
    void setChimeraWallDistanceLoad(const QString& value);
    // "Chimera.ChimeraSave": folder the chimera state is saved to.
    QString getChimeraSave() const;
    void setChimeraSave(const QString& value);
    // "Chimera.ChimeraLoad": folder the chimera state is loaded from.
    QString getChimeraLoad() const;
    void setChimeraLoad(const QString& value);

    // --- CFL ---------------------------------------------------------------
    // Replaces a whole schedule (0 mean flow, 1 turbulence, 2 non-equilibrium).
    void setCFLList(qint64 schedule, const QVector<SCFL>& segments);
    // A schedule in segment order; empty when none is stored.
    QVector<SCFL> getCFLList(qint64 schedule) const;
    // "CFL.InitialTurbCFL" (default 1).
    double getInitialTurbCFL() const;
    // "CFL.InitialNeqCFL" (default 1).
    double getInitialNeqCFL() const;

    // --- Output files: rows address entries; setters ignore rows without one --
    // Number of output files.
    int getOutputFileCount() const;
    // Id of the output file at a row; -1 past the last row.
    qint64 getOutputFileId(qint64 row) const;
    // Appends an output file (with one global scope when asked) and gives its row.
    int addOutputFile(bool withScope);
    // Removes the output file at a row with its scopes.
    void removeOutputFile(qint64 row);
    // "Output.%1.Name" (read "NONAME").
    QString getOutputFileName(qint64 row) const;
    void setOutputFileName(qint64 row, const QString& value);
    // "Output.%1.Type": 0 PLOT3D, 1 horizontal table, 2 vertical table.
    qint64 getOutputFileType(qint64 row) const;
    void setOutputFileType(qint64 row, qint64 value);
    // "Output.%1.WriteOnNodes" (default true; false: cell centres).
    bool getOutputFileWriteOnNodes(qint64 row) const;
    void setOutputFileWriteOnNodes(qint64 row, bool value);
    // "Output.%1.WriteEvery": 0 at the start, 1 at the end (default), 2 every N steps.
    qint64 getOutputFileWriteEvery(qint64 row) const;
    void setOutputFileWriteEvery(qint64 row, qint64 value);
    // "Output.%1.WriteEveryAmount": the N of write-every 2 (default 1).
    qint64 getOutputFileWriteEveryAmount(qint64 row) const;
    void setOutputFileWriteEveryAmount(qint64 row, qint64 value);
    // "Output.%1.Overwrite": position in the overwrite keywords (default 0).
    qint64 getOutputFileOverwrite(qint64 row) const;
    void setOutputFileOverwrite(qint64 row, qint64 value);
    // "Output.%1.ParameterList": the requested functions.
    QStringList getOutputFileParameterList(qint64 row) const;
    void setOutputFileParameterList(qint64 row, const QStringList& value);
    // "Output.%1.IsCombined" (default true): all functions in one PLOT3D file.
    bool getOutputFileIsCombined(qint64 row) const;
    void setOutputFileIsCombined(qint64 row, bool value);

    // --- Scopes of an output file ------------------------------------------
    // Number of scopes of the output file at a row.
    int getOutputFileDataCount(qint64 row) const;
    // Id of a scope entry; -1 past the last scope row.
    qint64 getOutputFileDataId(qint64 row, qint64 dataRow) const;
    // Appends a global scope to an output file and gives its row (-1 for a row without an output file).
    int addOutputFileData(qint64 row);
    // Removes one scope of an output file.
    void removeOutputFileData(qint64 row, qint64 dataRow);
    // "Output.%1.Data.%2.ScopeId": the item covered, -1 the whole model.
    qint64 getOutputFileDataScopeId(qint64 row, qint64 dataRow) const;
    void setOutputFileDataScopeId(qint64 row, qint64 dataRow, qint64 value);
    // "Output.%1.Data.%2.Type": 0 whole item, 1 faces of one kind, 2 index range.
    qint64 getOutputFileDataType(qint64 row, qint64 dataRow) const;
    void setOutputFileDataType(qint64 row, qint64 dataRow, qint64 value);
    // "Output.%1.Data.%2.BCType": position in the boundary-condition output keywords.
    qint64 getOutputFileDataBCType(qint64 row, qint64 dataRow) const;
    void setOutputFileDataBCType(qint64 row, qint64 dataRow, qint64 value);
    // "Output.%1.Data.%2.IJKMin": first grid index of a range scope (default 1,1,1).
    IVector3D getOutputFileDataIJKMin(qint64 row, qint64 dataRow) const;
    void setOutputFileDataIJKMin(qint64 row, qint64 dataRow, const IVector3D& value);
    // "Output.%1.Data.%2.IJKMax": last grid index of a range scope (default 1,1,1).
    IVector3D getOutputFileDataIJKMax(qint64 row, qint64 dataRow) const;
    void setOutputFileDataIJKMax(qint64 row, qint64 dataRow, const IVector3D& value);

    // --- Log files ---------------------------------------------------------
    // Number of log files.
    int getLogFileCount() const;
    // Id of the log file at a row; -1 past the last row.
    qint64 getLogFileId(qint64 row) const;
    // Appends a log file and gives its row.
    int addLogFile();
    // Removes the log file at a row.
    void removeLogFile(qint64 row);
    // "Log.%1.Name" (empty by default).
    QString getLogFileName(qint64 row) const;
    void setLogFileName(qint64 row, const QString& value);
    // "Log.%1.WriteEvery" (LogEvery_e, default 0).
    qint64 getLogFileWriteEvery(qint64 row) const;
    void setLogFileWriteEvery(qint64 row, qint64 value);
    // "Log.%1.ParameterList": the logged columns, parallel to the scopes.
    QStringList getLogFileParameterList(qint64 row) const;
    void setLogFileParameterList(qint64 row, const QStringList& value);
    // "Log.%1.ScopeIdList": the scope of each column.
    QVector<qint64> getLogFileScopeIdList(qint64 row) const;
    void setLogFileScopeIdList(qint64 row, const QVector<qint64>& value);

    // Removes every output scope and log column that names the item.
    void itemIdDeleted(qint64 itemId);
    // Removes every output scope and log column that names one of the items, as removing those
    // of each item in turn would.
    void itemIdsDeleted(const QSet<qint64>& itemIds);

    // Default rules of enumerated keys: the first value of a list,
    static qint64 firstOf(const QVector<int>& valueList);
    // the last value of a list,
    static qint64 lastOf(const QVector<int>& valueList);
    // or a fixed value when the list holds it (else the first value).
    static qint64 fixedOr(const QVector<int>& valueList, qint64 value);

private:
    QString outputKey(qint64 row, const char* name) const;
    QString outputDataKey(qint64 row, qint64 dataRow, const char* name) const;
    QString logKey(qint64 row, const char* name) const;
    template <class V, class D> void setOutput(qint64 row, const char* name, const V& value, const D& def);
    template <class V, class D>
    void setOutputData(qint64 row, qint64 dataRow, const char* name, const V& value, const D& def);
    template <class V, class D> void setLog(qint64 row, const char* name, const V& value, const D& def);
};
