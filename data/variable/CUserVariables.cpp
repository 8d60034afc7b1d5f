#include "data/variable/CUserVariables.h"

#include "data/variable/CExpressionVariable.h"
#include "data/variable/CVariableManager.h"
#include "data/variable/IVariable.h"
#include "framework/CDrawableManager.h"
#include "framework/CPreferences.h"
#include "framework/CSimulationManager.h"
#include "framework/IDrawable.h"
#include "framework/ISimulation.h"

#include <QHash>
#include <QRegularExpression>

#include <climits>

namespace
{
// Whether the simulation holds the stored variable already: one made from the entry, or any of
// the entry's name at its position (a base variable the user once edited stays the base one).
bool isHeld(qint64 simulationId, qint64 storedId, const QString& name, VariablePosition_e position)
{
    for (qint64 id : VariableManager()->getVariableIdList(simulationId, false)) {
        const auto* formula = dynamic_cast<const CExpressionVariable*>(VariableManager()->getVariable(id));
        if (formula && formula->getUserVariableId() == storedId)
            return true;
    }
    return VariableManager()->searchVariable(simulationId, name, position) != -1;
}

// The simulation's variables a formula at the position may name, as the expression dialog offers them.
QVector<qint64> candidatesOf(qint64 simulationId, VariablePosition_e position)
{
    QVector<qint64> candidates;
    for (qint64 id : VariableManager()->getVariableIdList(simulationId, false)) {
        const IVariable* variable = VariableManager()->getVariable(id);
        if (variable && (variable->getPosition() == position || variable->getPosition() == VariablePosition_Constant))
            candidates.append(id);
    }
    return candidates;
}

// The open simulation that carries the case key given as hexadecimal text, or null.
const ISimulation* caseOf(const QString& key)
{
    const QByteArray bytes = QByteArray::fromHex(key.toLatin1());
    if (bytes.isEmpty())
        return nullptr;
    for (qint64 id : SimulationManager()->getSimulationIdList()) {
        const ISimulation* simulation = SimulationManager()->getSimulation(id);
        if (simulation && simulation->getCaseKey() == bytes)
            return simulation;
    }
    return nullptr;
}

// The cases of a formula over several simulations: its own simulation's key, then "<id>=<key>"
// for each of its simulations; empty when a simulation is not open.
QStringList casesOf(const IVariable& variable)
{
    const QVector<qint64> simulations = variable.getSimulationIdList();
    const ISimulation* own = SimulationManager()->getSimulation(variable.getSimulationId());
    if (!own)
        return {};
    QStringList cases{QString::fromLatin1(own->getCaseKey().toHex())};
    for (qint64 id : simulations) {
        const ISimulation* simulation = SimulationManager()->getSimulation(id);
        if (!simulation)
            return {};
        cases.append(QStringLiteral("%1=%2").arg(id).arg(QString::fromLatin1(simulation->getCaseKey().toHex())));
    }
    return cases;
}

// Where a stored formula over several simulations comes back: its own simulation and the formula
// with each simulation number of the run that stored it replaced by that of the open simulation of
// its key; false while one of them is not open.
bool placeCases(const QStringList& cases, const QString& formula, qint64* own, QString* placed,
                QVector<qint64>* simulations)
{
    const ISimulation* ownCase = caseOf(cases.value(0));
    if (!ownCase)
        return false;
    *own = ownCase->getId();
    QHash<QString, QString> numbers;
    simulations->clear();
    for (int i = 1; i < cases.size(); ++i) {
        const int equals = cases.at(i).indexOf(QLatin1Char('='));
        const ISimulation* simulation = equals > 0 ? caseOf(cases.at(i).mid(equals + 1)) : nullptr;
        if (!simulation)
            return false;
        numbers.insert(cases.at(i).left(equals), QString::number(simulation->getId()));
        simulations->append(simulation->getId());
    }
    // Every reference's simulation part at once, so that a number given stays as it is.
    static const QRegularExpression part(QStringLiteral("<(\\d+)@"));
    placed->clear();
    int from = 0;
    for (QRegularExpressionMatchIterator it = part.globalMatch(formula); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        *placed += formula.mid(from, match.capturedStart() - from);
        *placed += QStringLiteral("<%1@").arg(numbers.value(match.captured(1), match.captured(1)));
        from = match.capturedEnd();
    }
    *placed += formula.mid(from);
    return true;
}

// A new entry's id: the variable's own unless an entry of an earlier run holds it, then one past
// the highest; the table's ids read back as 32-bit numbers.
qint64 newEntryId(qint64 variableId)
{
    const QStringList& ids = Preferences()->m_VariableIdList;
    if (!ids.contains(QString::number(variableId)) && variableId > 0 && variableId <= INT_MAX)
        return variableId;
    qint64 highest = 0;
    for (const QString& text : ids)
        highest = qMax(highest, text.toLongLong());
    if (highest < INT_MAX)
        return highest + 1;
    qint64 id = 1;
    while (ids.contains(QString::number(id)))
        ++id;
    return id;
}
} // namespace

bool CUserVariables::store(CExpressionVariable* variable)
{
    if (!variable || !variable->getIsValid())
        return false;
    // A formula over several simulations names them by their cases, which every run shares.
    const bool several = variable->getSimulationIdList().size() > 1;
    const QStringList cases = several ? casesOf(*variable) : QStringList();
    if (several && cases.isEmpty())
        return false;
    if (variable->getUserVariableId() == -1)
        variable->setUserVariableId(newEntryId(variable->getVariableId()));
    QStringList used;
    for (qint64 parentId : variable->getParentVariableIdList(false)) {
        const auto* parent = dynamic_cast<const CExpressionVariable*>(VariableManager()->getVariable(parentId));
        if (parent && parent->getUserVariableId() != -1)
            used.append(QString::number(parent->getUserVariableId()));
    }
    // References by name, with their times: the simulation is the one the variable comes back in,
    // or, over several simulations, the one of the case each reference names.
    Preferences()->UpdateVariableFormula(variable->getUserVariableId(), variable->getPosition(), variable->getName(),
                                         variable->getFormula(several, true), used, cases);
    return true;
}

void CUserVariables::remove(const IVariable* variable)
{
    const auto* formula = dynamic_cast<const CExpressionVariable*>(variable);
    if (formula && formula->getUserVariableId() != -1)
        Preferences()->RemoveVariableFormula(formula->getUserVariableId());
}

void CUserVariables::restore(qint64 simulationId)
{
    const CPreferences* preferences = Preferences();
    bool made = false;
    QVector<int> pending;
    for (int i = 0; i < preferences->m_VariableIdList.size(); ++i)
        pending.append(i);
    // An entry whose formula names another stored variable waits until that one is made.
    bool progress = true;
    while (progress && !pending.isEmpty()) {
        progress = false;
        for (int n = 0; n < pending.size();) {
            const int i = pending.at(n);
            bool idRead = false;
            bool positionRead = false;
            const qint64 storedId = preferences->m_VariableIdList.value(i).toLongLong(&idRead);
            const int stored = preferences->m_VariablePositionList.value(i).toInt(&positionRead);
            const QString name = preferences->m_VariableNameList.value(i);
            const QString formula = preferences->m_VariableFormulaList.value(i);
            const auto position = VariablePosition_e(stored);
            // A formula over several simulations comes back once all of them are open, in its own.
            const QStringList cases = preferences->m_VariableCaseList.value(i);
            const bool several = !cases.isEmpty();
            qint64 own = simulationId;
            QString text = formula;
            QVector<qint64> simulations{simulationId};
            if (!idRead || !positionRead || stored < 0 || stored > 2 || !VariableManager()->isValidName(-1, name) ||
                (several && !placeCases(cases, formula, &own, &text, &simulations)) ||
                isHeld(own, storedId, name, position)) {
                pending.remove(n);
                continue;
            }
            QVector<qint64> candidates;
            for (qint64 simulation : qAsConst(simulations))
                candidates += candidatesOf(simulation, position);
            CExpressionVariable trial(own, false);
            trial.setCandidateIdList(candidates);
            if (!trial.setFormula(text, several, true)) {
                ++n;
                continue;
            }
            auto* variable = new CExpressionVariable(own, true);
            variable->setName(name);
            variable->setCandidateIdList(candidates);
            variable->setFormula(text, several, true);
            variable->setUserVariableId(storedId);
            pending.remove(n);
            progress = true;
            made = true;
        }
    }
    // Displays read before a variable came back (the case of a formula over several simulations
    // opened before the others) take it up now.
    if (made)
        takeUpKeptVariables();
}

void CUserVariables::takeUpKeptVariables()
{
    for (qint64 simulationId : SimulationManager()->getSimulationIdList()) {
        ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
        QVector<IDrawable*> waiting;
        for (IDrawable* drawable : DrawableManager()->getSimulationDrawables(simulationId))
            if (drawable && drawable->getHasKeptVariables())
                waiting.append(drawable);
        if (!simulation || waiting.isEmpty())
            continue;
        // A display as it was opened or saved stays so: it names the same variables as before.
        const bool saved = !simulation->getIsDisplayChangedSinceSaved();
        bool found = false;
        for (IDrawable* drawable : qAsConst(waiting))
            found = drawable->resolveKeptVariables() || found;
        if (!found)
            continue;
        if (saved && simulation->getSaveViewId() != -1)
            simulation->setSavedDisplayByteArray(simulation->saveDispToByteArray(simulation->getSaveViewId()));
        simulation->refreshViews(false);
    }
}
