#pragma once

#include "data/variable/CFormulaProgram.h"
#include "data/variable/IVariable.h"

#include <atomic>
#include <memory>
#include <vector>

struct te_node;

// A variable defined by a formula over other variables, written with
// references in angle brackets: <Name>, <n@Name>, <Name@t> or <n@Name@t> by
// the two switches. The formula is compiled once into a program that any
// number of threads evaluate at once, each with the referenced values of its
// own call; setFormula replaces the program atomically, so an evaluation sees
// the old formula or the new one, never a mix.
class CExpressionVariable : public IVariable
{
public:
    // An invalid formula variable with an empty formula; registered when asked.
    CExpressionVariable(qint64 simulationId, bool registerIt);
    ~CExpressionVariable() override;

    QByteArray saveIdentification() const override;
    bool isMatchIdentification(const QByteArray& bytes) const override;
    // Renames the references to a variable whose id changed.
    void variableIdChanged(qint64 oldId, qint64 newId) override;
    // Drops the references to a deleted variable; the formula then no longer compiles.
    void variableIdDeleted(qint64 id) override;
    // Sets and compiles a formula; whether it compiled.
    bool setFormula(const QString& formula, bool withSimulation, bool withTime) override;
    // The formula as the user writes it.
    QString getFormula(bool withSimulation, bool withTime) const override;

    // The formula evaluated (999999 when invalid).
    double getScalar() const override;
    // The formula over one point's input values, one per reference (999999 when invalid).
    double getScalar(const double* values, qint64 count, bool vectorInputs) const override;
    // The formula in all three components (999999 when invalid).
    void getVec(double* out) const override;
    // Per component with vector inputs, else the scalar in all three (999999 when invalid).
    void getVec(const double* values, qint64 count, bool vectorInputs, double* out) const override;
    using IVariable::getVec;

    // The program evaluations use now; null while the formula does not compile.
    const CFormulaProgram* getProgram() const { return m_pProgram.load(std::memory_order_acquire); }
    // The value of a program for one point's inputs, one per reference (999999 without a program).
    static double evaluate(const CFormulaProgram* program, const double* values, qint64 count, qint64 stride)
    {
        if (program && count >= program->inputCount())
            return program->evaluate(values, stride);
        return evaluatePadded(program, values, count, stride);
    }

    // The formula with every reference replaced by its generated name.
    QString getEvaluatorFormula() const { return m_EvaluatorFormula; }
    // The references a text makes, resolved against the candidates, in order of first appearance.
    QVector<QPointF> extractVariableDataList(const QString& text, bool withSimulation, bool withTime) const;

    // The variables a formula may reference.
    QVector<qint64> getCandidateIdList() const { return m_CandidateIdList; }
    // Sets the variables a formula may reference (before setFormula).
    void setCandidateIdList(const QVector<qint64>& ids) { m_CandidateIdList = ids; }

    // The id of its entry in the preferences' table of user variables; -1 when it has none.
    qint64 getUserVariableId() const { return m_nUserVariableId; }
    void setUserVariableId(qint64 id) { m_nUserVariableId = id; }

    // The name a reference is bound under: "ab<id>ba<m|p><|time|>ab" in lowercase letters and digits.
    static QString getReferenceIdentifier(qint64 variableId, double time);

private:
    // evaluate without a program, or with fewer values than references (the others read 0).
    static double evaluatePadded(const CFormulaProgram* program, const double* values, qint64 count, qint64 stride);
    // The evaluator formula with generated names replaced by "<position>".
    QString positionalFormula() const;

    QVector<qint64> m_CandidateIdList;
    qint64 m_nUserVariableId = -1;
    te_node* m_pTree = nullptr;
    QVector<double> m_BoundValues; // what the tree's references are bound to
    QString m_EvaluatorFormula;
    std::atomic<const CFormulaProgram*> m_pProgram{nullptr};
    // Every program this variable made: an evaluation on another thread may
    // still run one that setFormula replaced, so they go with the variable.
    std::vector<std::unique_ptr<const CFormulaProgram>> m_Programs;
};
