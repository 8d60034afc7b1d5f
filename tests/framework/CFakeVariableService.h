/*
 * Stands in for the variable service by keeping variables in a vector, so that tests can run code
 * that creates variables and then inspect the outcome. A variable is first created with default
 * values and an id, and is then named, given parents and given a formula through that id. Lookups
 * by id or by name scan the vector, and the tests read its entries directly.
 */
#pragma once

#include "core/IVector3D.h"
#include "framework/IVariableService.h"

#include <QRegularExpression>
#include <QVector>

// In-memory variables for tests: formula variables take the position of the
// first candidate their formula names, vector variables that of their first
// component, as the data library's variables do.
class CFakeVariableService : public IVariableService
{
public:
    struct SVariable
    {
        qint64 id = -1;
        qint64 simulationId = -1;
        QString name = "NONAME";
        qint64 position = 1;
        QString kind; // "input", "formula", "vector"
        QVector<qint64> parents;
        QString formula;
        IVector3D components;
    };

    // Constructing the fake makes it the current service and destroying it leaves none, so two
    // fakes should not overlap in one test.
    CFakeVariableService() { setVariableService(this); }
    ~CFakeVariableService() override { setVariableService(nullptr); }

    // Adds a solution variable.
    qint64 addInput(qint64 simulationId, const QString& name, qint64 position)
    {
        SVariable v;
        v.id = m_nNextId++;
        v.simulationId = simulationId;
        v.name = name;
        v.position = position;
        v.kind = "input";
        m_Variables.append(v);
        return v.id;
    }
    // The pointer goes into m_Variables and becomes invalid once a variable is appended or
    // removed.
    SVariable* find(qint64 id)
    {
        for (SVariable& v : m_Variables)
            if (v.id == id)
                return &v;
        return nullptr;
    }
    const SVariable* byName(qint64 simulationId, const QString& name, qint64 position) const
    {
        for (const SVariable& v : m_Variables)
            if (v.simulationId == simulationId && v.name == name && v.position == position)
                return &v;
        return nullptr;
    }

    qint64 searchVariable(qint64 simulationId, const QString& name, qint64 position) const override
    {
        const SVariable* v = byName(simulationId, name, position);
        return v ? v->id : -1;
    }
    void clearSimulationVariables(qint64 simulationId) override
    {
        m_nClearedSimulations.append(simulationId);
        // Runs backwards because remove(i) shifts the later entries down; a forward loop would
        // skip the one after each removal.
        for (int i = m_Variables.size() - 1; i >= 0; --i)
            if (m_Variables.at(i).simulationId == simulationId)
                m_Variables.remove(i);
    }
    // Until the setters are called, the new variable is named NONAME and sits at position 1.
    qint64 createExpressionVariable(qint64 simulationId) override
    {
        SVariable v;
        v.id = m_nNextId++;
        v.simulationId = simulationId;
        v.kind = "formula";
        m_Variables.append(v);
        return v.id;
    }
    qint64 createVectorVariable(qint64 simulationId, const IVector3D& components) override
    {
        SVariable v;
        v.id = m_nNextId++;
        v.simulationId = simulationId;
        v.kind = "vector";
        v.components = components;
        // Components of -1 match no variable and are passed over; if none is found, position 1
        // stays.
        for (qint64 c : {components.i, components.j, components.k})
            if (SVariable* first = find(c)) {
                v.position = first->position;
                break;
            }
        m_Variables.append(v);
        return v.id;
    }
    bool setVariableName(qint64 id, const QString& name) override
    {
        SVariable* v = find(id);
        if (v)
            v->name = name;
        return v;
    }
    bool setParentVariableIdList(qint64 id, const QVector<qint64>& parents) override
    {
        SVariable* v = find(id);
        if (v)
            v->parents = parents;
        return v;
    }
    bool setExpressionFormula(qint64 id, const QString& formula, const QVector<qint64>& candidates, bool,
                              bool) override
    {
        SVariable* v = find(id);
        if (!v || v->kind != "formula")
            return false;
        v->formula = formula;
        // Captures the text between the first pair of angle brackets: "<RU>/<R>" gives "RU", and
        // "<P[Q]> / (287.22 * <R>)" gives "P[Q]".
        const QRegularExpressionMatch first = QRegularExpression("<([^>]*)>").match(formula);
        for (qint64 c : candidates)
            if (SVariable* candidate = find(c))
                if (first.hasMatch() && candidate->name == first.captured(1)) {
                    // The position is copied at this moment, so a candidate must have its name and
                    // position before a formula that begins with it is set.
                    v->position = candidate->position;
                    return true;
                }
        // The formula stays stored even when no candidate matches; just the position is left as it
        // was.
        return false;
    }

    QVector<SVariable> m_Variables;
    QVector<qint64> m_nClearedSimulations;
    // Ids are not reused after clearSimulationVariables, so an old id cannot come to mean a new
    // variable.
    qint64 m_nNextId = 1;
};
