// The base flow variables made through the installed variable service
// evaluate by the perfect-gas relations.

#include "data/variable/CExpressionVariable.h"
#include "data/variable/CVariableManager.h"
#include "data/DataServices.h"
#include "framework/CBaseFlowVariables.h"
#include "framework/IVariableService.h"

#include <QHash>

#include <gtest/gtest.h>

namespace
{
// The inputs of a formula at one point, one per reference in reference order.
QVector<double> inputsOf(const IVariable& formula, const QHash<qint64, double>& values)
{
    // The x of a reference carries a variable id. An id missing from values yields 0 through
    // QHash::value, so the result still has one entry per reference and later inputs keep their
    // places.
    QVector<double> inputs;
    for (const QPointF& reference : formula.getQualifierList())
        inputs.append(values.value(qint64(reference.x())));
    return inputs;
}
}

TEST(BaseFlowVariablesTest, PressureAndVelocityFromConservedValues)
{
    VariableManager()->reset();
    installDataServices();
    // At a node: density 1, momentum (2, 0, 0), energy 10.
    const QVector<QPair<QString, double>> conserved{{"R", 1}, {"RU", 2}, {"RV", 0}, {"RW", 0}, {"RE", 10}};
    QHash<qint64, double> values;
    for (const auto& input : conserved)
    {
        auto* variable = new IVariable(5, true);
        variable->setName(input.first);
        values.insert(variable->getVariableId(), input.second);
    }
    // The conserved variables are registered before this call because the formulas made here refer
    // to them by name, such as <RU>/<R>.
    CBaseFlowVariables::initialize(5, "");

    struct SCase
    {
        const char* name;
        const char* formula;
        double value;
    };
    // With the node above, P[Q] is 0.4 * (10 - 0.5 * 4 / 1) = 0.4 * 8 = 3.2 and Vmag is sqrt(4) /
    // 1 = 2. Multiplying by 8 only changes the exponent of 0.4, so the exact comparison with 3.2
    // holds.
    const SCase cases[] = {
        {"P[Q]", "0.4 * (<RE> - 0.5 * (<RU> * <RU> + <RV> * <RV> + <RW> * <RW>) / <R>)", 3.2},
        {"U", "<RU>/<R>", 2.0},
        {"V", "<RV>/<R>", 0.0},
        {"Vmag", "sqrt(<RU> * <RU> + <RV> * <RV> + <RW> * <RW>) / <R>", 2.0},
    };
    for (const SCase& c : cases)
    {
        const qint64 id = VariableService().searchVariable(5, c.name, VariablePosition_Nodes);
        auto* formula = dynamic_cast<CExpressionVariable*>(VariableManager()->getVariable(id));
        // The cast gives null both for an id without a variable and for a variable of another
        // type; the assertion leaves the test before the pointer is used.
        ASSERT_NE(formula, nullptr) << c.name;
        ASSERT_TRUE(formula->getIsValid()) << c.name;
        EXPECT_EQ(formula->getFormula(false, false), c.formula);
        const QVector<double> inputs = inputsOf(*formula, values);
        EXPECT_EQ(formula->getScalar(inputs.constData(), inputs.size(), false), c.value) << c.name;
    }
    // The temperature takes the pressure as an input: P / (287.22 R).
    values.insert(VariableService().searchVariable(5, "P[Q]", VariablePosition_Nodes), 3.2);
    // The pressure has to be in values by now, otherwise inputsOf would pass 0 for it and the
    // temperature would come out as 0.
    const IVariable* temperature =
        VariableManager()->getVariable(VariableService().searchVariable(5, "T[Q]", VariablePosition_Nodes));
    ASSERT_NE(temperature, nullptr);
    const QVector<double> inputs = inputsOf(*temperature, values);
    EXPECT_DOUBLE_EQ(temperature->getScalar(inputs.constData(), inputs.size(), false), 3.2 / 287.22);

    // The service and the manager are global, so both are cleared for the tests that follow.
    setVariableService(nullptr);
    VariableManager()->reset();
}
