/*
 * Turns formula text with bracketed references into a program and evaluates it for one point at a
 * time. setFormula resolves the references against the candidate ids, swaps each for a generated
 * name, compiles the text and publishes a CFormulaProgram through an atomic pointer. A reference's
 * position in m_QualifierList is also its position in m_BoundValues and in the input values of an
 * evaluation, so these must keep the same order. The candidates must be set before setFormula,
 * since a reference outside them stays unresolved. Evaluations read only the program and their own
 * arguments.
 */
#include "data/variable/CExpressionVariable.h"

#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "data/grid/CGrid.h"
#include "data/variable/CFormulaProgram.h"
#include "data/variable/CVariableManager.h"
#include "data/variable/ExpressionEvaluator.h"

#include <QVarLengthArray>

#include <cmath>
#include <cstring>

namespace
{
constexpr double g_dInvalidValue = 999999.0;

// A non-negative time as identifier characters: plain digits for integers
// below 10^6 (as six significant digits print them), else "x" and the hex
// digits of the double, so that any time gives a name that compiles.
QString identifierNumber(double value)
{
    if (value == std::floor(value) && value < 1e6)
        return QString::number(qint64(value));
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return QStringLiteral("x") + QString::number(bits, 16);
}
}

CExpressionVariable::CExpressionVariable(qint64 simulationId, bool registerIt) : IVariable(simulationId, false)
{
    // There is no program until setFormula compiles one.
    setIsValid(false);
    setIsFileVariable(false);
    if (registerIt)
        VariableManager()->addVariable(this);
}

CExpressionVariable::~CExpressionVariable()
{
    // The programs go with m_Programs after this body, so no thread may still be evaluating one by
    // then.
    te_free(m_pTree);
}

// Id 12 at time -1 gives "ab12bam1ab"; id -3 at time 0.5 gives "abn3bapx3fe0000000000000ab". The
// letters around the id and at the end keep id 1 from matching inside id 12 when names are
// replaced in a text.
QString CExpressionVariable::getReferenceIdentifier(qint64 variableId, double time)
{
    // Ids print in plain digits, whatever their size.
    const QString id = variableId >= 0 ? QString::number(variableId) : QStringLiteral("n") + QString::number(-variableId);
    return QStringLiteral("ab%1ba%2%3ab").arg(id, time < 0 ? QStringLiteral("m") : QStringLiteral("p"),
                                             identifierNumber(std::fabs(time)));
}

QVector<QPointF> CExpressionVariable::extractVariableDataList(const QString& text, bool withSimulation,
                                                              bool withTime) const
{
    // Both lists grow together, so an index found in the names also selects the id. Candidates the
    // manager doesn't know are left out of both.
    QVector<qint64> candidateIds;
    QStringList candidateNames;
    for (qint64 id : m_CandidateIdList)
    {
        const IVariable* candidate = VariableManager()->getVariable(id);
        if (!candidate)
            continue;
        QString name;
        if (withSimulation)
        {
            // A variable of several simulations, or of simulation -1, is written under 0: "P" of
            // simulation 2 is "2@P", but "0@P" when it belongs to two.
            qint64 simulation = candidate->getSimulationIdList().size() > 1 ? 0 : candidate->getSimulationId();
            if (simulation == -1)
                simulation = 0;
            name = QStringLiteral("%1@").arg(simulation);
        }
        candidateIds.append(id);
        candidateNames.append(name + candidate->getName());
    }

    QVector<QPointF> references;
    int g = text.indexOf(QLatin1Char('<'));
    while (g != -1)
    {
        const int h = text.indexOf(QLatin1Char('>'), g + 1);
        if (h == -1)
            break;
        if (h == g + 1)
        {
            g = text.indexOf(QLatin1Char('<'), h);
            continue;
        }
        const QString token = text.mid(g + 1, h - g - 1);
        // Advanced before the token is examined, so each continue below moves on to the next
        // reference instead of repeating this one.
        g = text.indexOf(QLatin1Char('<'), h);

        QString namePart = token;
        // A reference without a time gets -1.
        QString timeText = QStringLiteral("-1");
        if (withTime)
        {
            // With simulations the first '@' ends the simulation number, so the time follows the
            // second: "2@P@5" splits into "2@P" and 5, while "2@P" keeps the time -1.
            int l = token.indexOf(QLatin1Char('@'));
            if (withSimulation && l != -1)
                l = token.indexOf(QLatin1Char('@'), l + 1);
            if (l != -1)
            {
                namePart = token.left(l);
                timeText = token.mid(l + 1);
            }
        }
        bool ok = false;
        const double time = timeText.toDouble(&ok);
        // A time that isn't a number drops the reference, so its text stays in the formula as it
        // was written.
        if (!ok)
            continue;
        // Among candidates of the same name the first one wins.
        const int candidate = candidateNames.indexOf(namePart);
        if (candidate < 0)
            continue;
        const QPointF reference{double(candidateIds[candidate]), time};
        // A repeated reference is listed once and so takes one input: "<P>*<P>" has a single
        // input.
        bool known = false;
        for (const QPointF& existing : qAsConst(references))
        {
            if (CGrid::fuzzyCompare(existing.x(), reference.x()) && CGrid::fuzzyCompare(existing.y(), reference.y()))
            {
                known = true;
                break;
            }
        }
        if (!known)
            references.append(reference);
    }
    return references;
}

// When the text doesn't compile, the null program is published and the variable becomes invalid,
// but the text is kept, so getFormula still returns it.
bool CExpressionVariable::setFormula(const QString& formula, bool withSimulation, bool withTime)
{
    m_EvaluatorFormula = formula;
    m_QualifierList.clear();

    QStringList names;
    for (const QPointF& reference : extractVariableDataList(formula, withSimulation, withTime))
    {
        if (!VariableManager()->getVariable(qint64(reference.x())))
            continue;
        m_QualifierList.append(reference);
        const QString name = getReferenceIdentifier(qint64(reference.x()), reference.y());
        names.append(name);
        // Replaces all occurrences at once, which is why the list needs each reference only once.
        m_EvaluatorFormula.replace(getFormulaDisplayName(reference, withSimulation, withTime), name);
    }

    // Sized before addresses of its elements are taken below. Resizing it later would leave the
    // tree bound to freed memory.
    m_BoundValues = QVector<double>(m_QualifierList.size(), 0.0);
    // The bindings hold bare pointers into these arrays, so they have to live until te_compile
    // returns.
    QVector<QByteArray> latinNames;
    for (const QString& name : qAsConst(names))
        latinNames.append(name.toLatin1());
    QVector<te_binding> bindings;
    for (int n = 0; n < latinNames.size(); ++n)
        bindings.append({latinNames[n].constData(), &m_BoundValues[n], TE_VARIABLE, nullptr});
    te_free(m_pTree);
    const QByteArray text = m_EvaluatorFormula.toLatin1();
    int error = 0;
    m_pTree = te_compile(text.constData(), bindings.constData(), bindings.size(), &error);
    const CFormulaProgram* program = nullptr;
    if (m_pTree)
    {
        // Inputs are stored as indices, not addresses, so a program made with an earlier
        // m_BoundValues can still equal this one.
        auto made = std::make_unique<const CFormulaProgram>(m_pTree, m_BoundValues.constData(), m_BoundValues.size());
        // Formulas switched back and forth reuse their programs.
        for (const auto& known : m_Programs)
        {
            if (*known == *made)
                program = known.get();
        }
        if (!program)
        {
            program = made.get();
            m_Programs.push_back(std::move(made));
        }
    }
    // Evaluations on other threads take the new program from here on.
    m_pProgram.store(program, std::memory_order_release);
    setIsValid(program != nullptr);

    VariableManager()->variableChanged(getVariableId());

    // The first reference decides where the values sit and of which type they are; a formula
    // without references is a constant of type 0.
    const IVariable* first =
        m_QualifierList.isEmpty() ? nullptr : VariableManager()->getVariable(qint64(m_QualifierList.first().x()));
    setPosition(first ? first->getPosition() : VariablePosition_Constant);
    setVariableType(first ? first->getVariableType() : 0);
    clearRange();
    return getIsValid();
}

// Undoes the replacement made by setFormula. The switches needn't be those the formula was set
// with, as the stored text holds only generated names.
QString CExpressionVariable::getFormula(bool withSimulation, bool withTime) const
{
    QString formula = m_EvaluatorFormula;
    for (const QPointF& reference : m_QualifierList)
        formula.replace(getReferenceIdentifier(qint64(reference.x()), reference.y()),
                        getFormulaDisplayName(reference, withSimulation, withTime));
    return formula;
}

// Makes the text independent of variable ids: "ab12bap5ab+ab7bam1ab" becomes "<0>+<1>", and the
// same formula over other ids gives the same text.
QString CExpressionVariable::positionalFormula() const
{
    QString formula = m_EvaluatorFormula;
    for (int n = 0; n < m_QualifierList.size(); ++n)
        formula.replace(getReferenceIdentifier(qint64(m_QualifierList[n].x()), m_QualifierList[n].y()),
                        QStringLiteral("<%1>").arg(n));
    return formula;
}

QByteArray CExpressionVariable::saveIdentification() const
{
    CByteWriter writer;
    writer << IVariable::saveIdentification() << positionalFormula();
    return writer.bytes();
}

// Reads in the order saveIdentification writes: the base's bytes, then the formula. Bytes that end
// early count as no match.
bool CExpressionVariable::isMatchIdentification(const QByteArray& bytes) const
{
    CByteReader reader(bytes);
    QByteArray base;
    QString formula;
    if (!reader.read(base) || !IVariable::isMatchIdentification(base) || !reader.read(formula))
        return false;
    return formula == positionalFormula();
}

// Nothing is recompiled: the program knows its inputs by position, and the positions don't change
// here.
void CExpressionVariable::variableIdChanged(qint64 oldId, qint64 newId)
{
    for (QPointF& reference : m_QualifierList)
    {
        if (qint64(reference.x()) != oldId)
            continue;
        m_EvaluatorFormula.replace(getReferenceIdentifier(oldId, reference.y()),
                                   getReferenceIdentifier(newId, reference.y()));
        reference.setX(double(newId));
    }
}

void CExpressionVariable::variableIdDeleted(qint64 id)
{
    if (!getParentVariableIdList(false).contains(id))
        return;
    // Runs from the end so that a removal doesn't shift the entries still to be visited.
    for (int n = m_QualifierList.size() - 1; n >= 0; --n)
    {
        if (qint64(m_QualifierList[n].x()) != id)
            continue;
        m_EvaluatorFormula.remove(getReferenceIdentifier(id, m_QualifierList[n].y()));
        m_QualifierList.remove(n);
    }
    setFormula(getFormula(true, true), false, false);
}

double CExpressionVariable::evaluatePadded(const CFormulaProgram* program, const double* values, qint64 count,
                                           qint64 stride)
{
    if (!program)
        return g_dInvalidValue;
    const int inputs = program->inputCount();
    if (count >= inputs)
        return program->evaluate(values, stride);
    // References without a value read 0.
    QVarLengthArray<double, 16> padded(inputs);
    // The inputs are packed together, hence the stride of 1 below. With 3 inputs, 2 values and a
    // stride of 3 this gives values[0], values[3] and 0.
    for (int j = 0; j < inputs; ++j)
        padded[j] = j < count ? values[j * stride] : 0.0;
    return program->evaluate(padded.constData(), 1);
}

double CExpressionVariable::getScalar() const
{
    // With no values given all inputs read 0, so "<P>*2+1" yields 1.
    return evaluate(getProgram(), nullptr, 0, 1);
}

double CExpressionVariable::getScalar(const double* values, qint64 count, bool vectorInputs) const
{
    // Vector inputs hold three doubles per reference; a stride of 3 from the start picks the first
    // component of each.
    return evaluate(getProgram(), values, count, vectorInputs ? 3 : 1);
}

void CExpressionVariable::getVec(double* out) const
{
    out[0] = out[1] = out[2] = getScalar();
}

void CExpressionVariable::getVec(const double* values, qint64 count, bool vectorInputs, double* out) const
{
    // One program for all three components, even while the formula changes.
    const CFormulaProgram* program = getProgram();
    if (vectorInputs)
    {
        // Component c of input j lies at values[c + 3 * j], so the second component of the second
        // input is values[4].
        for (int c = 0; c < 3; ++c)
            out[c] = evaluate(program, values + c, count, 3);
        return;
    }
    out[0] = out[1] = out[2] = evaluate(program, values, count, 1);
}
