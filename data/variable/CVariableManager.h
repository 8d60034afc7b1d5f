#pragma once

#include "data/variable/VariablePosition.h"

#include <QByteArray>
#include <QString>
#include <QVector>

class IVariable;

// Owns every flow variable of every open simulation: gives ids, finds
// variables by id, identification or name, passes changes on to dependants
// and removes variables together with what depends on them. Used on the GUI
// thread.
class CVariableManager
{
public:
    CVariableManager() = default;
    virtual ~CVariableManager();
    CVariableManager(const CVariableManager&) = delete;
    CVariableManager& operator=(const CVariableManager&) = delete;

    // Gives the variable a new id, keeps it and answers the id.
    qint64 addVariable(IVariable* variable);
    // One more than the largest id held, 1 when none.
    qint64 generateId() const;
    // Removes and destroys a variable, telling its dependants and the selectables; nothing for an unknown id.
    void removeVariable(qint64 id);
    // Takes a variable being destroyed out of the list, telling its dependants and the selectables, without
    // destroying it.
    void forgetVariable(IVariable* variable);
    // List position of the variable with that id, -1 when none.
    qint64 getIndex(qint64 id) const;
    // The variable with that id, or null.
    IVariable* getVariable(qint64 id) const;
    // The variables in order of registration.
    const QVector<IVariable*>& getVariableList() const { return m_pVariableList; }
    // Id of the first variable that the identification names; -1 for empty bytes or none.
    qint64 searchVariable(const QByteArray& identification) const;
    // Id of the first variable of the simulation with exactly that name and position; -1 when none.
    qint64 searchVariable(qint64 simulationId, const QString& name, VariablePosition_e position) const;
    // The first hole variable of the simulation at the position, or null.
    IVariable* getHoleVariable(qint64 simulationId, VariablePosition_e position) const;
    // The dependants of a changed variable drop their ranges and refresh their drawables.
    void variableChanged(qint64 id);
    // Ids of the simulation's variables (with all, also those that span it among others).
    QVector<qint64> getVariableIdList(qint64 simulationId, bool all) const;
    // Removes every variable of the simulation.
    void clearSimulationVariables(qint64 simulationId);
    // Removes the simulation's file variables that have no solution any more, with their dependants.
    void clearUnusedVariables(qint64 simulationId);
    // Whether a name can be given to a variable: not empty, none of " ", ".", "<", ">", "@".
    bool isValidName(qint64 simulationId, const QString& name) const;

    // Removes and destroys every variable; for tests.
    void reset();
    // True while the manager itself is being destroyed at exit.
    bool isShuttingDown() const { return m_bShuttingDown; }

private:
    // Detaches a listed variable from drawables and dependants and takes it out of the list.
    bool detachVariable(IVariable* variable);

    QVector<IVariable*> m_pVariableList;
    bool m_bShuttingDown = false;
};

// The program's variable manager.
CVariableManager* VariableManager();
