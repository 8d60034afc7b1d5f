// The Pelmo settings pack: default result files and the keys read through functions.

#include "modules/pelmo/solver/CPelmoSolver.h"

#include "modules/pelmo/solver/PelmoHelpLists.h"
#include "modules/pelmo/solver/PelmoTables.h"

namespace
{
// Keeps the candidates the help text lists for their scope, in order.
void filterCandidates(QStringList* names, QVector<IVector3D>* scopes, bool plot)
{
    // Runs from the back so that a removal does not shift entries still to be visited. Both lists
    // lose the same position, which keeps each name paired with its scope; scopes must be at least
    // as long as names on entry.
    for (int i = names->size() - 1; i >= 0; --i)
    {
        const qint64 kind = scopes->at(i).i;
        const QStringList& known = plot ? getPelmoPlotParameterList(kind) : getPelmoLogParameterList(kind);
        if (!known.contains(names->at(i)))
        {
            names->removeAt(i);
            scopes->remove(i);
        }
    }
}

IVector3D anyOf(qint64 kind)
{
    return IVector3D(kind, PelmoAnyScope, PelmoAnyScope);
}
}

CPelmoSolver::CPelmoSolver() = default;

CPelmoSolver::~CPelmoSolver() = default;

// Creates one plot, one log and one table file. Names and scopes are matched by position and must
// be filtered together before they are stored, so that candidates absent from the help lists are
// not requested.
void CPelmoSolver::initializeData()
{
    const qint64 plot = addOutputFile();
    setOutputFileName(plot, QStringLiteral("plot"));
    QStringList names{"velocity", "p", "mt"};
    QVector<IVector3D> scopes{anyOf(PelmoScopeMeanFlow), anyOf(PelmoScopeMeanFlow), anyOf(PelmoScopeTurbulence)};
    filterCandidates(&names, &scopes, true);
    setOutputFileParameterList(plot, names);
    setOutputFileScopeInfoList(plot, scopes);

    const qint64 log = addLogFile();
    setLogFileName(log, QStringLiteral("convergence"));
    setLogFileWriteToScreen(log, true);
    names = QStringList{"cfl", "residual", "log.residual", "iter", "exec.time", "cfl", "residual", "log.residual",
                        "max(mt)"};
    // Nine scopes for nine names: the first three are mean flow, the next two solve, the last four
    // turbulence. The scope is what tells the two "cfl" entries, at positions 0 and 5, apart.
    scopes = {anyOf(PelmoScopeMeanFlow),   anyOf(PelmoScopeMeanFlow),   anyOf(PelmoScopeMeanFlow),
              anyOf(PelmoScopeSolve),      anyOf(PelmoScopeSolve),      anyOf(PelmoScopeTurbulence),
              anyOf(PelmoScopeTurbulence), anyOf(PelmoScopeTurbulence), anyOf(PelmoScopeTurbulence)};
    filterCandidates(&names, &scopes, false);
    setLogFileParameterList(log, names);
    setLogFileScopeInfoList(log, scopes);

    const qint64 table = addTableFile();
    setTableFileName(table, QStringLiteral("table"));
}

// --- Gas model and other keys ---------------------------------------------------

double CPelmoSolver::getComponentFraction(qint64 componentId) const
{
    // Component 7 is kept under "Equillibrium.ComponentFraction.7.data". The spelling is part of
    // the stored key and must not be corrected on one side only. A component without a fraction
    // reads as 0.
    return getParameterDouble(QStringLiteral("Equillibrium.ComponentFraction.%1.data").arg(componentId), 0);
}

void CPelmoSolver::setComponentFraction(qint64 componentId, double fraction)
{
    setParameter(QStringLiteral("Equillibrium.ComponentFraction.%1.data").arg(componentId), fraction, 0.0);
}

bool CPelmoSolver::getComponentActive(qint64 componentId) const
{
    // The id sits inside the key, which lets the export collect the components by listing the ids
    // below "Equillibrium.Active".
    return getParameterBool(QStringLiteral("Equillibrium.Active.%1.data").arg(componentId), false);
}

void CPelmoSolver::setComponentActive(qint64 componentId, bool active)
{
    setParameter(QStringLiteral("Equillibrium.Active.%1.data").arg(componentId), active, false);
}

qint64 CPelmoSolver::getThermodynamicsModel() const
{
    // The fallback is the first entry of the value list, not a fixed 0. The setter and the export
    // name the same entry, so reordering that list changes the default in all three places; the
    // transport model and distribution type work alike.
    return getParameterInt("Equillibrium.ThermodynamicsModel", getThermodynamicsModelValueList().first());
}

qint64 CPelmoSolver::getTransportModel() const
{
    return getParameterInt("Equillibrium.TransportModel", getPelmoTransportModelValueList().first());
}

qint64 CPelmoSolver::getDistributionType() const
{
    return getParameterInt("Equillibrium.DistributionType", getDistributionTypeValueList().first());
}

QString CPelmoSolver::getTransportDatabase() const
{
    // Empty means not chosen; the export then leaves out the line. The same holds for the thermo
    // database and the table path.
    return getParameterString("Equillibrium.TransportDatabase", QString());
}

QString CPelmoSolver::getThermoDatabase() const
{
    return getParameterString("Equillibrium.ThermoDatabase", QString());
}

QString CPelmoSolver::getTablePath() const
{
    return getParameterString("Equillibrium.TablePath", QString());
}

void CPelmoSolver::setThermodynamicsModel(qint64 model)
{
    setParameter("Equillibrium.ThermodynamicsModel", model, getThermodynamicsModelValueList().first());
}

void CPelmoSolver::setTransportModel(qint64 model)
{
    setParameter("Equillibrium.TransportModel", model, getPelmoTransportModelValueList().first());
}

void CPelmoSolver::setDistributionType(qint64 type)
{
    setParameter("Equillibrium.DistributionType", type, getDistributionTypeValueList().first());
}

void CPelmoSolver::setTransportDatabase(const QString& path)
{
    setParameter("Equillibrium.TransportDatabase", path, QString());
}

void CPelmoSolver::setThermoDatabase(const QString& path)
{
    setParameter("Equillibrium.ThermoDatabase", path, QString());
}

void CPelmoSolver::setTablePath(const QString& path)
{
    setParameter("Equillibrium.TablePath", path, QString());
}

QString CPelmoSolver::getSaveDirectory() const
{
    // Empty makes the export write ./save/ instead.
    return getParameterString("Steps.SaveDirectory", QString());
}

DVector3D CPelmoSolver::getMomentLength() const
{
    // An unset vector comes back with the placeholder in all three components, the pattern isSet
    // in the export looks for before it writes the line. NotSetNumber therefore has to equal the
    // NotSet value used there.
    return getParameterDVector3D("Ref.MomentLength", DVector3D(NotSetNumber, NotSetNumber, NotSetNumber));
}

DVector3D CPelmoSolver::getMomentPoint() const
{
    return getParameterDVector3D("Ref.MomentPoint", DVector3D(NotSetNumber, NotSetNumber, NotSetNumber));
}
