/*
 * Looks up the conserved variables by name at the nodes and again at the cell centres, and builds
 * a set of formula and vector variables for each position that has them. The formulas name their
 * inputs in angle brackets and form a chain: pressure comes from the conserved values, temperature
 * from pressure, speed of sound from temperature, and Mach number from speed and speed of sound.
 * Variables are searched for before they are created, so a second run reuses the ones it finds.
 */
#include "framework/CBaseFlowVariables.h"

#include "core/IVector3D.h"
#include "framework/IVariableService.h"

#include <QHash>
#include <QVector>

namespace
{
const qint64 g_nNodes = 1;
const qint64 g_nCellCentres = 2;

// Sets a formula variable's parents and its formula, which resolves among those parents.
void setFormula(qint64 variableId, const QVector<qint64>& parents, const QString& formula)
{
    IVariableService& service = VariableService();
    service.setParentVariableIdList(variableId, parents);
    service.setExpressionFormula(variableId, formula, parents, false, false);
}
}

void CBaseFlowVariables::initialize(qint64 simulationId, const QString& prefix)
{
    initializePosition(simulationId, prefix, g_nNodes);
    initializePosition(simulationId, prefix, g_nCellCentres);
}

void CBaseFlowVariables::initializePosition(qint64 simulationId, const QString& prefix, qint64 position)
{
    IVariableService& service = VariableService();
    auto find = [&](const char* suffix) { return service.searchVariable(simulationId, prefix + suffix, position); };
    const qint64 r = find("R");
    const qint64 ru = find("RU");
    const qint64 rv = find("RV");
    const qint64 rw = find("RW");
    const qint64 re = find("RE");
    // These four are required, while a missing RW only means a two-dimensional solution. Returning
    // here leaves this position without derived variables and does not stop the other position.
    if (r == -1 || ru == -1 || rv == -1 || re == -1)
        return;
    const bool threeD = rw != -1;

    // Look up or create the formula variables, then name them, in this order.
    QStringList suffixes = {"U", "V", "W", "Vmag", "T[Q]", "P[Q]", "C[Q]", "M[Q]"};
    // With W gone from the list, id has no such key in two dimensions. Read id["W"] only under
    // threeD, because QHash would insert 0 for a missing key.
    if (!threeD)
        suffixes.removeAll("W");
    QHash<QString, qint64> id;
    for (const QString& suffix : suffixes) {
        qint64 variable = service.searchVariable(simulationId, prefix + suffix, position);
        if (variable == -1)
            variable = service.createExpressionVariable(simulationId);
        id.insert(suffix, variable);
    }
    for (const QString& suffix : suffixes)
        service.setVariableName(id.value(suffix), prefix + suffix);

    auto name = [&](const char* suffix) { return QString(prefix + suffix); };
    // A single arg() call fills both markers in one pass, so a marker-like "%2" in the prefix is
    // not replaced. With RU = 120 and R = 1.2, U is 100.
    setFormula(id["U"], {r, ru}, QString("<%1>/<%2>").arg(name("RU"), name("R")));
    setFormula(id["V"], {r, rv}, QString("<%1>/<%2>").arg(name("RV"), name("R")));
    if (threeD)
        setFormula(id["W"], {r, rw}, QString("<%1>/<%2>").arg(name("RW"), name("R")));

    const QVector<qint64> vmagParents = threeD ? QVector<qint64>{r, ru, rv, rw} : QVector<qint64>{r, ru, rv};
    service.setParentVariableIdList(id["Vmag"], vmagParents);
    const QString vmagFormula =
        threeD ? QString("sqrt(<%1> * <%1> + <%2> * <%2> + <%3> * <%3>) / <%4>")
                     .arg(name("RU"), name("RV"), name("RW"), name("R"))
               : QString("sqrt(<%1> * <%1> + <%2> * <%2>) / <%3>").arg(name("RU"), name("RV"), name("R"));
    const QVector<qint64> pParents = threeD ? QVector<qint64>{r, ru, rv, rw, re} : QVector<qint64>{r, ru, rv, re};
    // The factor 0.4 is 1.4 - 1, and the subtracted term is the kinetic energy per volume. With R
    // = 1, RU = 100, RV = 0 and RE = 255000, P is 0.4 * (255000 - 5000) = 100000.
    const QString pFormula =
        threeD ? QString("0.4 * (<%1> - 0.5 * (<%2> * <%2> + <%3> * <%3> + <%4> * <%4>) / <%5>)")
                     .arg(name("RE"), name("RU"), name("RV"), name("RW"), name("R"))
               : QString("0.4 * (<%1> - 0.5 * (<%2> * <%2> + <%3> * <%3>) / <%4>)")
                     .arg(name("RE"), name("RU"), name("RV"), name("R"));
    // Speed and pressure both read conserved variables only, so neither formula depends on the
    // other.
    if (threeD) {
        service.setExpressionFormula(id["Vmag"], vmagFormula, vmagParents, false, false);
        setFormula(id["P[Q]"], pParents, pFormula);
    } else {
        setFormula(id["P[Q]"], pParents, pFormula);
        service.setExpressionFormula(id["Vmag"], vmagFormula, vmagParents, false, false);
    }
    // Continuing with P = 100000 and R = 1: T is about 348.2, C about 374.2 and, with a speed of
    // 100, M about 0.27.
    setFormula(id["T[Q]"], {id["P[Q]"], r}, QString("<%1> / (287.22 * <%2>)").arg(name("P[Q]"), name("R")));
    setFormula(id["C[Q]"], {id["T[Q]"]}, QString("sqrt(1.4 * 287.22 * <%1>)").arg(name("T[Q]")));
    setFormula(id["M[Q]"], {id["C[Q]"], id["Vmag"]}, QString("<%1> / <%2>").arg(name("Vmag"), name("C[Q]")));

    // The vector variables: existing ones keep their components and get their name again.
    const struct
    {
        const char* suffix;
        // Ids of the component variables. In two dimensions the third is -1, for Momentum because
        // rw itself is then -1.
        IVector3D components;
    } vectors[] = {{"Velocity", IVector3D(id["U"], id["V"], threeD ? id["W"] : -1)},
                   {"Momentum", IVector3D(ru, rv, rw)}};
    for (const auto& vector : vectors) {
        qint64 variable = service.searchVariable(simulationId, name(vector.suffix), position);
        if (variable == -1)
            variable = service.createVectorVariable(simulationId, vector.components);
        service.setVariableName(variable, name(vector.suffix));
    }
}
