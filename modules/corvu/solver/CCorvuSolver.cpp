// The Corvu settings pack: default entries, ablation components and the keys
// read through functions.

#include "modules/corvu/solver/CCorvuSolver.h"

#include "modules/corvu/solver/CorvuTables.h"

namespace
{
// The group name of the component entries. removeAblationFile spells the same word in its key
// pattern, so a change here must be made there too.
const QString Ablation = QStringLiteral("AblationComponent");

// The scopes the default plot and log entries are paired with (no parameter yet).
QVector<IVector3D> defaultScopes()
{
    const qint64 any = CResultFilePack::AnyScope;
    return {IVector3D(CorvuScopeSolve, any, any), IVector3D(CorvuScopeAblationGas, any, any),
            IVector3D(CorvuScopeAblationDecomposition, any, any), IVector3D(CorvuScopeAblationEnergyEq, any, any),
            IVector3D(CorvuScopeAblationGridMovement, any, any)};
}

// The default of both moment vectors. The export's isSet compares with its own 999999, so the two
// marks must agree for an unset vector to be left out of the file.
const DVector3D NotSetVector(CDataPack::NotSetNumber, CDataPack::NotSetNumber, CDataPack::NotSetNumber);
}

CCorvuSolver::CCorvuSolver() = default;

CCorvuSolver::~CCorvuSolver() = default;

void CCorvuSolver::initializeData()
{
    const qint64 plot = addOutputFile();
    setOutputFileName(plot, QStringLiteral("plot"));
    // The entry starts with no parameters but already holds the five solver scopes; blocks and
    // boundary conditions are not among them.
    setOutputFileParameterList(plot, QStringList());
    setOutputFileScopeInfoList(plot, defaultScopes());
    const qint64 log = addLogFile();
    setLogFileName(log, QStringLiteral("convergence"));
    setLogFileWriteToScreen(log, true);
    setLogFileParameterList(log, QStringList());
    setLogFileScopeInfoList(log, defaultScopes());
    setTableFileName(addTableFile(), QStringLiteral("table"));
}

void CCorvuSolver::itemIdDeleted(qint64 itemId)
{
    forgetBlock(itemId, false);
}

qint64 CCorvuSolver::addAblationFile()
{
    return addEntry(Ablation, QStringLiteral("junk"));
}

qint64 CCorvuSolver::getAblationFileCount() const
{
    return entryCount(Ablation);
}

qint64 CCorvuSolver::getAblationFileId(qint64 row) const
{
    return entryId(Ablation, row);
}

void CCorvuSolver::removeAblationFile(qint64 row)
{
    // The row is turned into an entry id first, because the stored keys carry ids, not rows: if
    // row 1 has id 4, the key cleared is "AblationComponent.4". A negative id means there is no
    // such row, and nothing is cleared.
    if (entryId(Ablation, row) >= 0)
        clearSubParameter(QStringLiteral("AblationComponent.%1").arg(entryId(Ablation, row)));
}

QStringList CCorvuSolver::getAblationFileParameterList(qint64 row) const
{
    return entryParameterList(entry(Ablation, row));
}

QVector<QStringList> CCorvuSolver::getAblationFileParameterLists() const
{
    QVector<QStringList> lists;
    // The entry list is fetched once and then indexed, instead of looking up each row again
    // through getAblationFileParameterList. exportComponents writes its lines from this result, in
    // the same order.
    const CEntryList entries = entryList(Ablation);
    for (qint64 row = 0; row < entries.count(); ++row)
        lists.append(entryParameterList(entries.entry(row)));
    return lists;
}

void CCorvuSolver::setAblationFileParameterList(qint64 row, const QStringList& texts)
{
    setParameter(entryKey(Ablation, row, "ParameterList"), texts, QStringList());
}

QString CCorvuSolver::getSaveDirectory() const
{
    // Empty means not chosen; the "./save/" fallback is applied in exportSolve and is not stored
    // or returned here.
    return getParameterString("Steps.SaveDirectory", QString());
}

void CCorvuSolver::setSaveDirectory(const QString& directory)
{
    setParameter("Steps.SaveDirectory", directory, QString());
}

DVector3D CCorvuSolver::getMomentLength() const
{
    return getParameterDVector3D("Ref.MomentLength", NotSetVector);
}

void CCorvuSolver::setMomentLength(const DVector3D& length)
{
    setParameter("Ref.MomentLength", length, NotSetVector);
}

DVector3D CCorvuSolver::getMomentPoint() const
{
    return getParameterDVector3D("Ref.MomentPoint", NotSetVector);
}

void CCorvuSolver::setMomentPoint(const DVector3D& point)
{
    setParameter("Ref.MomentPoint", point, NotSetVector);
}

// Defines a getter and a setter that share one key, so the two cannot drift apart. AblationBTable
// gives getAblationBTable and setAblationBTable, which the header must declare by hand.
#define CORVU_TEXT_KEY(Name, Key)                                                                                      \
    QString CCorvuSolver::get##Name() const { return getParameterString(Key, QString()); }                             \
    void CCorvuSolver::set##Name(const QString& value) { setParameter(Key, value, QString()); }

// The export reads these keys directly, not through the accessors: the table keys in
// exportSystems, the solver keys rebuilt from the prefixes in exportKrylov. A key renamed on one
// side only would make the export miss the setting.
CORVU_TEXT_KEY(AblationBTable, "Ablation.BTable")
CORVU_TEXT_KEY(AblationVirginTable, "Ablation.VirginTable")
CORVU_TEXT_KEY(AblationCharTable, "Ablation.CharTable")
CORVU_TEXT_KEY(AblationGasTable, "Ablation.GasTable")
CORVU_TEXT_KEY(AblationDecompositionKspType, "Numerical.Ablation_decomposition.KspTyp")
CORVU_TEXT_KEY(AblationDecompositionPcType, "Numerical.Ablation_decomposition.PcType")
CORVU_TEXT_KEY(AblationEnergyEqKspType, "Numerical.Ablation_energy_eq.KspTyp")
CORVU_TEXT_KEY(AblationEnergyEqPcType, "Numerical.Ablation_energy_eq.PcType")
CORVU_TEXT_KEY(AblationGasTypeIKspType, "Numerical.Ablation_gas_typeI.KspTyp")
CORVU_TEXT_KEY(AblationGasTypeIPcType, "Numerical.Ablation_gas_typeI.PcType")
CORVU_TEXT_KEY(AblationGridMovementKspType, "Numerical.Ablation_grid_movement.KspTyp")
CORVU_TEXT_KEY(AblationGridMovementPcType, "Numerical.Ablation_grid_movement.PcType")

#undef CORVU_TEXT_KEY
