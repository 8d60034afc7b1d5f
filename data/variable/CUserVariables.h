#pragma once

#include <QtGlobal>

class CExpressionVariable;
class IVariable;

// The formula variables the user makes, kept in the preferences' table of user
// variables so that they come back, in this run and the next, in every
// simulation whose variables their formulas name. A stored formula of one
// simulation names its references without a simulation; one over several
// simulations names each by its case (ISimulation::getCaseKey) and comes back
// in its own simulation once all of them are open, whichever opens last. The
// table reaches the settings store with the next save of the preferences.
class CUserVariables
{
public:
    // Stores a valid formula variable of one simulation (its entry replaced when it has one);
    // false when it is not stored.
    static bool store(CExpressionVariable* variable);
    // Takes the variable's entry out of the table, with the entries of the variables using it.
    static void remove(const IVariable* variable);
    // Makes the stored variables the simulation does not hold yet whose formulas resolve among
    // its variables (at the stored position or constant), each holding its entry's id.
    static void restore(qint64 simulationId);
    // The drawables of every simulation take up the variables their loaded displays named while
    // those were not there; a simulation whose display was as saved keeps it as saved.
    static void takeUpKeptVariables();
};
