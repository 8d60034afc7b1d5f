/*
 * Checks which derived variables CBaseFlowVariables::initialize makes from the solution inputs,
 * and with what names, formulas, parents and positions. Each test constructs a
 * CFakeVariableService, adds inputs to it for simulation 3, runs initialize and reads the results
 * back out of the fake. The fake has to exist before initialize runs, since its constructor
 * registers it as the variable service.
 */
#include "framework/CFakeVariableService.h"

#include "framework/CBaseFlowVariables.h"

#include <gtest/gtest.h>

namespace
{
// Names come in the order in which the variables were appended to the service, so a comparison
// with this list fixes the order of creation too.
QStringList namesAt(const CFakeVariableService& service, qint64 position, const QString& kind)
{
    QStringList names;
    for (const auto& v : service.m_Variables)
        if (v.position == position && v.kind == kind)
            names.append(v.name);
    return names;
}

// Every input goes to simulation 3, the one the tests pass to initialize.
void addInputs(CFakeVariableService& service, const QString& prefix, const QStringList& names, qint64 position)
{
    for (const QString& name : names)
        service.addInput(3, prefix + name, position);
}
}

TEST(BaseFlowVariables, ThreeDimensionalInputsAtNodesGiveTenVariables)
{
    CFakeVariableService service;
    addInputs(service, "", {"R", "RU", "RV", "RW", "RE"}, 1);
    CBaseFlowVariables::initialize(3, "");

    // The order is that of creation, not of dependence: T[Q] stands before P[Q] although its
    // formula uses P[Q].
    EXPECT_EQ(namesAt(service, 1, "formula"),
              (QStringList{"U", "V", "W", "Vmag", "T[Q]", "P[Q]", "C[Q]", "M[Q]"}));
    EXPECT_EQ(namesAt(service, 1, "vector"), (QStringList{"Velocity", "Momentum"}));
    EXPECT_TRUE(namesAt(service, 2, "formula").isEmpty());
    EXPECT_TRUE(namesAt(service, 2, "vector").isEmpty());

    const qint64 r = service.searchVariable(3, "R", 1);
    const qint64 ru = service.searchVariable(3, "RU", 1);
    const qint64 rv = service.searchVariable(3, "RV", 1);
    const qint64 rw = service.searchVariable(3, "RW", 1);
    const qint64 re = service.searchVariable(3, "RE", 1);
    // byName points into the service's vector, so p and m may be used only until the next variable
    // is appended; the second initialize call comes after their last use.
    const auto* p = service.byName(3, "P[Q]", 1);
    EXPECT_EQ(p->formula, QString("0.4 * (<RE> - 0.5 * (<RU> * <RU> + <RV> * <RV> + <RW> * <RW>) / <R>)"));
    EXPECT_EQ(p->parents, (QVector<qint64>{r, ru, rv, rw, re}));
    EXPECT_EQ(service.byName(3, "U", 1)->formula, QString("<RU>/<R>"));
    EXPECT_EQ(service.byName(3, "Vmag", 1)->formula,
              QString("sqrt(<RU> * <RU> + <RV> * <RV> + <RW> * <RW>) / <R>"));
    EXPECT_EQ(service.byName(3, "T[Q]", 1)->formula, QString("<P[Q]> / (287.22 * <R>)"));
    EXPECT_EQ(service.byName(3, "T[Q]", 1)->parents, (QVector<qint64>{p->id, r}));
    EXPECT_EQ(service.byName(3, "C[Q]", 1)->formula, QString("sqrt(1.4 * 287.22 * <T[Q]>)"));
    const auto* m = service.byName(3, "M[Q]", 1);
    EXPECT_EQ(m->formula, QString("<Vmag> / <C[Q]>"));
    // The parent order is part of the check and differs from the formula, which names Vmag first.
    EXPECT_EQ(m->parents,
              (QVector<qint64>{service.searchVariable(3, "C[Q]", 1), service.searchVariable(3, "Vmag", 1)}));
    EXPECT_EQ(service.byName(3, "Momentum", 1)->components, IVector3D(ru, rv, rw));
    const IVector3D velocity = service.byName(3, "Velocity", 1)->components;
    EXPECT_EQ(velocity, IVector3D(service.searchVariable(3, "U", 1), service.searchVariable(3, "V", 1),
                                  service.searchVariable(3, "W", 1)));

    // A second call makes nothing new.
    const int count = service.m_Variables.size();
    // The count is 15 here: 5 inputs, 8 formulas and 2 vectors.
    CBaseFlowVariables::initialize(3, "");
    EXPECT_EQ(service.m_Variables.size(), count);
}

TEST(BaseFlowVariables, TwoDimensionalAndMissingInputs)
{
    CFakeVariableService service;
    addInputs(service, "", {"R", "RU", "RV", "RE"}, 2);
    // Without RE position 1 gets nothing, not even U or Momentum, whose own inputs are present.
    // Position 2 is judged separately.
    addInputs(service, "", {"R", "RU", "RV", "RW"}, 1); // no RE at nodes
    CBaseFlowVariables::initialize(3, "");

    EXPECT_TRUE(namesAt(service, 1, "formula").isEmpty());
    EXPECT_TRUE(namesAt(service, 1, "vector").isEmpty());
    EXPECT_EQ(namesAt(service, 2, "formula"), (QStringList{"U", "V", "Vmag", "T[Q]", "P[Q]", "C[Q]", "M[Q]"}));
    EXPECT_EQ(service.byName(3, "P[Q]", 2)->formula,
              QString("0.4 * (<RE> - 0.5 * (<RU> * <RU> + <RV> * <RV>) / <R>)"));
    EXPECT_EQ(service.byName(3, "Vmag", 2)->formula, QString("sqrt(<RU> * <RU> + <RV> * <RV>) / <R>"));
    // -1 marks the absent third component; the fake's ids start at 1, so it matches no variable.
    EXPECT_EQ(service.byName(3, "Velocity", 2)->components.k, -1);
    EXPECT_EQ(service.byName(3, "Momentum", 2)->components.k, -1);
}

TEST(BaseFlowVariables, PrefixedInputsGivePrefixedVariables)
{
    CFakeVariableService service;
    // With both sets at the same position, a variable wrongly made from the unprefixed one would
    // break the exact list below.
    addInputs(service, "", {"R", "RU", "RV", "RW", "RE"}, 1);
    addInputs(service, "B.", {"R", "RU", "RV", "RW", "RE"}, 1);
    CBaseFlowVariables::initialize(3, "B.");
    EXPECT_EQ(namesAt(service, 1, "formula"),
              (QStringList{"B.U", "B.V", "B.W", "B.Vmag", "B.T[Q]", "B.P[Q]", "B.C[Q]", "B.M[Q]"}));
    EXPECT_EQ(service.byName(3, "B.U", 1)->formula, QString("<B.RU>/<B.R>"));
    EXPECT_EQ(service.byName(3, "B.U", 1)->parents,
              (QVector<qint64>{service.searchVariable(3, "B.R", 1), service.searchVariable(3, "B.RU", 1)}));
}
