/*
 * Combines up to three scalar variables into one vector through two linked tables: a list of
 * references by id and, for x, y and z, the index into that list. The constructor fills both, a
 * deletion only blanks a reference, and the readers go through the index to the components'
 * constants or to the inputs passed in.
 */
#include "data/variable/CVectorVariable.h"

#include "data/variable/CVariableManager.h"

CVectorVariable::CVectorVariable(qint64 simulationId, const IVector3D& componentIds, bool registerIt)
    : IVariable(simulationId, false)
{
    setVariableType(1);
    setIsFileVariable(false);
    // With ids 7, -1 and 9, where 7 and 9 are known, the references become 7 and 9 and the
    // positions 0, -1 and 1.
    const qint64 ids[3] = {componentIds.i, componentIds.j, componentIds.k};
    IVariable* first = nullptr;
    for (int c = 0; c < 3; ++c)
    {
        IVariable* component = VariableManager()->getVariable(ids[c]);
        if (!component)
            continue;
        if (!first)
            first = component;
        m_nComponentPosition[c] = m_QualifierList.size();
        m_QualifierList.append(QPointF(double(ids[c]), -1.0));
    }
    setIsValid(first != nullptr);
    setPosition(first ? first->getPosition() : VariablePosition_Nodes);
    if (registerIt)
        VariableManager()->addVariable(this);
}

void CVectorVariable::variableIdDeleted(qint64 id)
{
    for (QPointF& reference : m_QualifierList)
    {
        // The entry stays in the list, since removing it would shift the positions of later
        // components.
        if (qint64(reference.x()) == id)
        {
            reference.setX(-1.0);
            setIsValid(false);
        }
    }
}

double CVectorVariable::getScalar() const
{
    if (m_QualifierList.isEmpty())
        return 0.0;
    // The first reference is the first component found, so without x this is y.
    const IVariable* first = VariableManager()->getVariable(qint64(m_QualifierList.first().x()));
    return first ? first->getScalar() : 0.0;
}

double CVectorVariable::getScalar(const double* values, qint64 count, bool) const
{
    return count != 0 ? values[0] : 0.0;
}

void CVectorVariable::getVec(double* out) const
{
    for (int c = 0; c < 3; ++c)
    {
        out[c] = 0.0;
        const qint64 position = m_nComponentPosition[c];
        if (position < 0 || position >= m_QualifierList.size())
            continue;
        if (const IVariable* component = VariableManager()->getVariable(qint64(m_QualifierList[int(position)].x())))
            out[c] = component->getScalar();
    }
}

void CVectorVariable::getVec(const double* values, qint64 count, bool vectorInputs, double* out) const
{
    // The inputs come one per reference, so input j belongs to the component at position j.
    const qint64 stride = vectorInputs ? 3 : 1;
    for (int c = 0; c < 3; ++c)
    {
        // Positions 0, -1, 1 with inputs 5 and 8 give 5, 0, 8. Vector inputs take three doubles
        // each, of which the first is used.
        const qint64 position = m_nComponentPosition[c];
        out[c] = (position >= 0 && position < count) ? values[position * stride] : 0.0;
    }
}
