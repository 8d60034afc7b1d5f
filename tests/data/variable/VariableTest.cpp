/*
 * Exercises plain, expression and vector variables together with the manager that registers them:
 * ids and names, searches, identification bytes, dependency walks, removal, effects on drawables,
 * formula compilation and evaluation, also from several threads. The fixture resets the managers
 * and opens four simulations, so registered variables get the ids 1, 2, 3 and so on in order of
 * creation, and many expectations contain these ids as plain numbers. Creating a variable earlier
 * in a test therefore shifts the expected values. Variables built with true register themselves
 * and are left to the manager; those built with false are locals that the manager does not list.
 */
#include "common/CTestDrawable.h"
#include "core/CByteReader.h"
#include "core/IVector3D.h"
#include "data/variable/CExpressionVariable.h"
#include "data/task/CTaskManager.h"
#include "data/variable/CVariableManager.h"
#include "data/variable/CVectorVariable.h"
#include "data/DataServices.h"
#include "framework/CDrawableManager.h"
#include "framework/CSimulationManager.h"
#include "common/CTestSimulation.h"
#include "framework/IDrawable.h"
#include "framework/IVariableService.h"

#include <QThread>
#include <QtConcurrent>

#include <atomic>
#include <limits>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace
{
// A plain variable whose identification checks are counted.
class CCountingVariable : public IVariable
{
public:
    CCountingVariable(qint64 simulationId, const QString& name) : IVariable(simulationId, true) { setName(name); }
    bool isMatchIdentification(const QByteArray& bytes) const override
    {
        // Counting in the override shows whether a search got as far as asking the variable; the
        // answer itself is still the base class's.
        ++asked;
        return IVariable::isMatchIdentification(bytes);
    }
    mutable int asked = 0;
};

// A variable with a constant value of its own.
class CConstantVariable : public IVariable
{
public:
    CConstantVariable(qint64 simulationId, const QString& name, double value)
        : IVariable(simulationId, true), m_dValue(value)
    {
        setName(name);
        // A variable that is neither read from file nor built on others counts as constant, which
        // suits the fixed value returned by getScalar.
        setIsFileVariable(false);
    }
    double getScalar() const override { return m_dValue; }

private:
    double m_dValue;
};

// A variable whose whole range is set by the test.
class CRangedVariable : public IVariable
{
public:
    CRangedVariable(qint64 simulationId, const QString& name) : IVariable(simulationId, true) { setName(name); }
    // The arguments are ignored, so the answer is the same for any item or time, and no solutions
    // are needed.
    QPointF getRange(qint64, qint64, qint64) override { return m_Range; }
    // Starts inverted, with minimum 1 above maximum 0, which stands for a range without values.
    QPointF m_Range{1, 0};
};

// Drawable that records what the variables did to it.
IVariable* fileVariable(qint64 simulationId, const QString& name)
{
    // Registered through true, so it has its id on return. The tests never delete it; they go
    // through the manager to remove it.
    auto* variable = new IVariable(simulationId, true);
    variable->setName(name);
    return variable;
}

CExpressionVariable* formula(qint64 simulationId, const QVector<qint64>& candidates, const QString& text,
                             bool withSimulation = false, bool withTime = false)
{
    // The candidates go in before the text, because setFormula resolves the names between < and >
    // against them. Its result is dropped here, so a caller that needs a working formula checks
    // getIsValid. The name stays NONAME, which is why formulas built on such a variable refer to
    // <NONAME>.
    auto* variable = new CExpressionVariable(simulationId, true);
    variable->setCandidateIdList(candidates);
    variable->setFormula(text, withSimulation, withTime);
    return variable;
}

class VariableTest : public ::testing::Test
{
protected:
    // Simulations 1 to 4 are open.
    void SetUp() override
    {
        // Resetting first makes both id sequences start at 1 again, whatever an earlier test left
        // behind.
        VariableManager()->reset();
        SimulationManager()->reset();
        for (int n = 0; n < 4; ++n)
            SimulationManager()->addSimulation(new CTestSimulation, 1);
    }
    void TearDown() override
    {
        VariableManager()->reset();
        SimulationManager()->reset();
    }
};
}

TEST_F(VariableTest, NewVariableDefaults)
{
    // Simulation 7 is not open and the variable is not registered; it keeps the id -1 and the
    // manager's list stays empty.
    IVariable variable(7, false);
    EXPECT_EQ(variable.getName(), "NONAME");
    EXPECT_EQ(variable.getVariableId(), -1);
    EXPECT_EQ(variable.getSimulationId(), 7);
    EXPECT_TRUE(variable.getIsVisible());
    EXPECT_TRUE(variable.getIsValid());
    EXPECT_TRUE(variable.getIsFileVariable());
    EXPECT_TRUE(variable.getIsFlagB());
    EXPECT_EQ(variable.getVariableType(), 0);
    EXPECT_EQ(variable.getPosition(), VariablePosition_Nodes);
    EXPECT_TRUE(variable.getQualifierList().isEmpty());
    EXPECT_FALSE(variable.getIsConstant());
    variable.setIsFileVariable(false);
    // Without references, the file flag alone decides: a variable not read from file and built on
    // nothing is constant.
    EXPECT_TRUE(variable.getIsConstant());
    EXPECT_EQ(VariableManager()->getVariableList().size(), 0);
}

TEST_F(VariableTest, ManagerGivesIdsAfterTheLargest)
{
    fileVariable(1, "a");
    fileVariable(1, "b");
    IVariable* third = fileVariable(1, "c");
    EXPECT_EQ(third->getVariableId(), 3);
    // Leaves the ids 1, 2 and 5. The next id is the largest plus one, so the gap at 3 and 4 is not
    // filled.
    third->setVariableId(5);
    EXPECT_EQ(VariableManager()->generateId(), 6);
    // generateId reserves nothing: it answered 6 above, and the next variable still receives 6.
    IVariable* sixth = fileVariable(1, "d");
    EXPECT_EQ(sixth->getVariableId(), 6);
    // The index is the place in the list, not the id: the fourth variable, with id 6, sits at
    // index 3.
    EXPECT_EQ(VariableManager()->getIndex(6), 3);
    VariableManager()->removeVariable(6);
    EXPECT_EQ(VariableManager()->getIndex(6), -1);
    // With 6 removed, the largest id is 5 again, so 6 is handed out a second time. An id kept from
    // a removed variable may later mean another one.
    EXPECT_EQ(VariableManager()->generateId(), 6);
    // Unknown ids change nothing.
    VariableManager()->removeVariable(-1);
    VariableManager()->removeVariable(42);
    VariableManager()->variableChanged(42);
    EXPECT_EQ(VariableManager()->getVariableList().size(), 3);
}

TEST_F(VariableTest, ValidNames)
{
    fileVariable(1, "Density");
    struct SCase
    {
        const char* name;
        bool valid;
    };
    // The characters <, > and @ delimit references inside formulas, so a name containing them
    // could not be referred to. The last case shows that a name already in use is still valid.
    const SCase cases[] = {{"", false},    {"a b", false},   {"a.b", false}, {"a<b", false},
                           {"a>b", false}, {"a@b", false},   {"Mach_2", true}, {"Density", true}};
    for (const SCase& c : cases)
        EXPECT_EQ(VariableManager()->isValidName(1, c.name), c.valid) << c.name;
}

TEST_F(VariableTest, SearchesByNameIdentificationAndHole)
{
    CCountingVariable* density = new CCountingVariable(1, "Density");
    CCountingVariable* cells = new CCountingVariable(1, "Density");
    cells->setPosition(VariablePosition_CellCentres);
    IVariable* hole = fileVariable(1, "Hole");
    hole->setIsHole(true);
    // Two variables share the name and simulation here; the position alone decides which one is
    // found.
    EXPECT_EQ(VariableManager()->searchVariable(1, "Density", VariablePosition_Nodes), density->getVariableId());
    EXPECT_EQ(VariableManager()->searchVariable(1, "Density", VariablePosition_CellCentres), cells->getVariableId());
    // The match is case-sensitive, and the next search shows that it does not cross into another
    // simulation.
    EXPECT_EQ(VariableManager()->searchVariable(1, "density", VariablePosition_Nodes), -1);
    EXPECT_EQ(VariableManager()->searchVariable(2, "Density", VariablePosition_Nodes), -1);
    EXPECT_EQ(VariableManager()->getHoleVariable(1, VariablePosition_Nodes), hole);
    EXPECT_EQ(VariableManager()->getHoleVariable(1, VariablePosition_CellCentres), nullptr);

    EXPECT_EQ(VariableManager()->searchVariable(QByteArray()), -1);
    // An empty identification is turned down before any variable is asked to compare it.
    EXPECT_EQ(density->asked + cells->asked, 0);
    // The nodal variable of the same name comes first in the list, so finding this one shows that
    // the identification tells the two apart.
    EXPECT_EQ(VariableManager()->searchVariable(cells->saveIdentification()), cells->getVariableId());
    EXPECT_EQ(VariableManager()->searchVariable(QByteArray("junk")), -1);
}

TEST_F(VariableTest, IdentificationBytesAndTheirChecks)
{
    IVariable* density = fileVariable(3, "Density");
    CExpressionVariable* twice = formula(3, {density->getVariableId()}, "2*<Density>");
    const QByteArray bytes = twice->saveIdentification();
    EXPECT_TRUE(twice->isMatchIdentification(bytes));

    // The stored text names reference positions, not ids.
    CByteReader reader(bytes);
    // The bytes start with the part common to all variables, stored as one byte array, followed by
    // the formula text. They have to be read in this order.
    QByteArray base;
    QString text;
    ASSERT_TRUE(reader.read(base));
    ASSERT_TRUE(reader.read(text));
    EXPECT_EQ(text, "2*<0>");

    // Every truncation is rejected without reading past the end.
    for (int n = 0; n < bytes.size(); ++n)
        EXPECT_FALSE(twice->isMatchIdentification(bytes.left(n))) << n;
    // A count that differs from the variable's own is rejected before entries are read.
    CExpressionVariable* other = formula(3, {density->getVariableId()}, "2*<Density>");
    // The formula and its reference equal those of twice, so the new name is what sets the two
    // apart.
    other->setName("Other");
    EXPECT_FALSE(other->isMatchIdentification(bytes));

    // A reference to a deleted variable identifies as an empty byte array.
    IVariable* pressure = fileVariable(3, "Pressure");
    CExpressionVariable* both =
        formula(3, {density->getVariableId(), pressure->getVariableId()}, "<Density>+<Pressure>");
    // Removal makes the formula invalid but leaves the object usable: it can still save its
    // identification and recognise it.
    VariableManager()->removeVariable(pressure->getVariableId());
    EXPECT_FALSE(both->getIsValid());
    EXPECT_TRUE(both->isMatchIdentification(both->saveIdentification()));
}

TEST_F(VariableTest, DependencyWalks)
{
    IVariable* a = fileVariable(1, "A");
    IVariable* b = fileVariable(2, "B");
    // Belongs to simulation 1 but also refers to B of simulation 2, which makes it span both.
    CExpressionVariable* sum = formula(1, {a->getVariableId(), b->getVariableId()}, "<A>+<B>");
    CExpressionVariable* twice = formula(1, {sum->getVariableId()}, "2*<NONAME>");
    EXPECT_TRUE(twice->getIsValid());
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(sum->getParentVariableIdList(false), (QVector<qint64>{1, 2}));
    EXPECT_EQ(twice->getParentVariableIdList(false), (QVector<qint64>{3}));
    // With true the walk goes on through the parents: the direct parent 3 comes first, then that
    // one's own parents 1 and 2.
    EXPECT_EQ(twice->getParentVariableIdList(true), (QVector<qint64>{3, 1, 2}));
    EXPECT_EQ(a->getChildrenVariableIdList(false), (QVector<qint64>{3}));
    EXPECT_EQ(a->getChildrenVariableIdList(true), (QVector<qint64>{3, 4}));
    // B is no direct reference of twice; it is reached through sum, so the check covers indirect
    // parents as well.
    EXPECT_TRUE(twice->isParentVariableId(2));
    EXPECT_EQ(twice->getSimulationIdList(), (QVector<qint64>{1, 2}));
    EXPECT_FALSE(twice->getIsConstant());
    EXPECT_FALSE(twice->getIsCompareTime());

    // Spanning two simulations, a variable counts as belonging to -1.
    EXPECT_EQ(VariableManager()->getVariableIdList(1, false), (QVector<qint64>{1}));
    EXPECT_EQ(VariableManager()->getVariableIdList(-1, false), (QVector<qint64>{3, 4}));
    // With true the list also takes in variables that merely touch the simulation: 3 and 4 span 1
    // and 2, while B with id 2 lies in simulation 2 alone and stays out.
    EXPECT_EQ(VariableManager()->getVariableIdList(1, true), (QVector<qint64>{1, 3, 4}));

    // Display names of references.
    EXPECT_EQ(IVariable::getFormulaDisplayName(QPointF(3, -1), true, true), "<0@NONAME>");
    EXPECT_EQ(IVariable::getFormulaDisplayName(QPointF(1, 2), true, true), "<1@A@2>");
    // The time 2 is dropped from the text because its switch is off, not because it is missing
    // from the reference.
    EXPECT_EQ(IVariable::getFormulaDisplayName(QPointF(1, 2), false, false), "<A>");
    EXPECT_EQ(IVariable::getFormulaDisplayName(QPointF(1, -1), false, true), "<A>");
    // No variable has the id 99, so there is no name to show and the text is empty.
    EXPECT_EQ(IVariable::getFormulaDisplayName(QPointF(99, -1), true, true), "");
}

TEST_F(VariableTest, RingOfFormulasEndsEveryWalk)
{
    IVariable* a = fileVariable(1, "A");
    CExpressionVariable* x = formula(1, {a->getVariableId()}, "<A>");
    x->setName("X");
    CExpressionVariable* y = formula(1, {x->getVariableId()}, "<X>");
    y->setName("Y");
    // X now refers to Y, which refers to X.
    x->setCandidateIdList({y->getVariableId()});
    // Closing the ring is not refused: the formula compiles, so each walk has to stop by itself at
    // variables it has already met.
    EXPECT_TRUE(x->setFormula("<Y>+1", false, false));
    // X turns up once among its own parents, after Y; the walk does not go round a second time.
    EXPECT_EQ(x->getParentVariableIdList(true), (QVector<qint64>{y->getVariableId(), x->getVariableId()}));
    // A is no longer reachable from either formula, so nothing in the ring depends on a file.
    EXPECT_TRUE(x->getIsConstant());
    EXPECT_FALSE(x->getIsCompareTime());
    EXPECT_TRUE(x->isMatchIdentification(x->saveIdentification()));
    // These two calls are checked by returning at all: following the ring without an end would
    // hang or overflow the stack.
    x->clearRange();
    x->updateDrawables();
    VariableManager()->removeVariable(x->getVariableId());
    EXPECT_FALSE(y->getIsValid());
}

TEST_F(VariableTest, RemovingAVariableTellsAndClearsItsFormulas)
{
    IVariable* density = fileVariable(1, "Density");
    IVariable* pressure = fileVariable(1, "Pressure");
    const QVector<qint64> candidates{density->getVariableId(), pressure->getVariableId()};
    CExpressionVariable* first = formula(1, candidates, "<Density>/<Pressure>");
    CExpressionVariable* second = formula(1, candidates, "<Density>*2");
    ASSERT_TRUE(first->getIsValid() && second->getIsValid());

    VariableManager()->removeVariable(density->getVariableId());
    EXPECT_FALSE(first->getIsValid());
    EXPECT_FALSE(second->getIsValid());
    // The formula text still shows what it was.
    EXPECT_EQ(second->getFormula(false, false), "*2");
    // 999999 is the value that a formula returns when it cannot be evaluated.
    EXPECT_EQ(first->getScalar(), 999999.0);

    // Without solutions, the file variables of a simulation are unused: they
    // go with the formulas built on them.
    IVariable* u = fileVariable(2, "U");
    CExpressionVariable* twice = formula(2, {u->getVariableId()}, "2*<U>");
    ASSERT_TRUE(twice->getIsValid());
    // The ids are noted now because u and twice must not be used once the manager has removed
    // them.
    const qint64 uId = u->getVariableId(), twiceId = twice->getVariableId();
    // A file variable without solutions as well, but in simulation 3, so clearing simulation 2 has
    // to leave it.
    const qint64 otherId = fileVariable(3, "V")->getVariableId();
    VariableManager()->clearUnusedVariables(2);
    EXPECT_EQ(VariableManager()->getIndex(uId), -1);
    EXPECT_EQ(VariableManager()->getIndex(twiceId), -1);
    EXPECT_NE(VariableManager()->getIndex(otherId), -1);

    VariableManager()->clearSimulationVariables(1);
    // Pressure and both invalid formulas are gone, so a broken formula still counts as belonging
    // to its simulation.
    EXPECT_EQ(VariableManager()->getVariableIdList(1, true).size(), 0);
    EXPECT_NE(VariableManager()->getIndex(otherId), -1);
}

TEST_F(VariableTest, ChangesReachTheDrawablesOfDependants)
{
    IVariable* density = fileVariable(1, "Density");
    CExpressionVariable* twice = formula(1, {density->getVariableId()}, "2*<Density>");
    CExpressionVariable* quad = formula(1, {twice->getVariableId()}, "2*<NONAME>");
    // The drawables are locals, so they are destroyed before TearDown resets the managers.
    CTestDrawable showsTwice(0, 10, 1), showsQuad(0, 11, 1);
    showsTwice.m_nScalar = twice->getVariableId();
    showsQuad.m_nVector = quad->getVariableId();
    showsQuad.m_nThreshold = quad->getVariableId();

    // A new formula for twice: its dependant quad redraws, twice itself does not.
    twice->setFormula("3*<Density>", false, false);
    EXPECT_EQ(showsTwice.m_Outdated.count('G'), 0);
    // The drawable uses quad both as vector and as threshold, yet one change marks it once.
    EXPECT_EQ(showsQuad.m_Outdated.count('G'), 1);
    // Called directly, updateDrawables marks the variable's own drawables too, besides those of
    // its dependants; hence 1 and 2.
    twice->updateDrawables();
    EXPECT_EQ(showsTwice.m_Outdated.count('G'), 1);
    EXPECT_EQ(showsQuad.m_Outdated.count('G'), 2);

    // Removing twice detaches it and its dependants from the drawables.
    VariableManager()->removeVariable(twice->getVariableId());
    // Scalar, vector and threshold references are each set back to -1, so no drawable keeps an id
    // that could be given out again.
    EXPECT_EQ(showsTwice.m_nScalar, -1);
    EXPECT_EQ(showsQuad.m_nVector, -1);
    EXPECT_EQ(showsQuad.m_nThreshold, -1);
}

TEST_F(VariableTest, ChangedValuesGiveNewColormapRangesToDrawablesRangedByValues)
{
    auto* variable = new CRangedVariable(1, "F");
    const qint64 id = variable->getVariableId();
    // a and b were ranged together by their values, c by its own; d was typed; e shows the
    // variable's whole range; f shares a's range in another view; g shows F as a vector only.
    CTestDrawable a(1, 10, 1), b(2, 10, 1), c(3, 10, 1), d(4, 10, 1), e(5, 10, 1), f(6, 11, 1), g(7, 10, 1);
    for (CTestDrawable* drawable : {&a, &b, &c, &d, &e, &f})
        drawable->m_nScalar = id;
    g.m_nVector = id;
    const QPointF old(1.97, 2.57);
    // g gets the same source as a, b and f, so the one thing that keeps it from changing is that
    // it shows F as a vector and not as its scalar.
    for (CTestDrawable* drawable : {&a, &b, &f, &g})
        drawable->m_nRangeSource = ColormapRangeShownValues;
    c.m_nRangeSource = ColormapRangeShownValues;
    e.m_nRangeSource = ColormapRangeWholeVariable;
    for (CTestDrawable* drawable : {&a, &b, &d, &e, &f, &g})
        drawable->m_ColormapRange = old;
    // A different old range is what separates c from a and b, although view and source are the
    // same.
    c.m_ColormapRange = QPointF(2.0, 2.2);
    a.m_ShownRange = QPointF(3.0, 3.5);
    b.m_ShownRange = QPointF(2.9, 3.2);
    c.m_ShownRange = QPointF(3.0, 3.3);
    f.m_ShownRange = QPointF(4.0, 5.0);
    g.m_ShownRange = QPointF(7.0, 8.0);
    variable->m_Range = QPointF(2.5, 4.0);

    variable->updateDrawables();
    // a and b share view, source and old range, so they get the union of what they show: min(3.0,
    // 2.9) = 2.9 and max(3.5, 3.2) = 3.5. c and f each get their own shown range, and e gets the
    // variable's 2.5 to 4.0.
    EXPECT_EQ(a.m_ColormapRange, QPointF(2.9, 3.5));
    EXPECT_EQ(b.m_ColormapRange, QPointF(2.9, 3.5));
    EXPECT_EQ(c.m_ColormapRange, QPointF(3.0, 3.3));
    EXPECT_EQ(d.m_ColormapRange, old);
    EXPECT_EQ(e.m_ColormapRange, QPointF(2.5, 4.0));
    EXPECT_EQ(f.m_ColormapRange, QPointF(4.0, 5.0));
    EXPECT_EQ(g.m_ColormapRange, old);
    // The source of d was never set by the test, so typed is the default, and the update leaves
    // the source as it was.
    EXPECT_EQ(d.m_nRangeSource, ColormapRangeTyped);
    EXPECT_EQ(e.m_nRangeSource, ColormapRangeWholeVariable);

    // Drawables that show no values now keep their range.
    a.m_ShownRange = b.m_ShownRange = QPointF(1, 0);
    variable->updateDrawables();
    EXPECT_EQ(a.m_ColormapRange, QPointF(2.9, 3.5));
}

TEST_F(VariableTest, VectorVariables)
{
    IVariable* u = new CConstantVariable(1, "U", 1.0);
    IVariable* v = new CConstantVariable(1, "V", 2.0);
    IVariable* w = new CConstantVariable(1, "W", 3.0);
    w->setPosition(VariablePosition_CellCentres);
    u->setPosition(VariablePosition_CellCentres);
    const qint64 iu = u->getVariableId(), iv = v->getVariableId(), iw = w->getVariableId();

    // A reference to a heap object, since a registered variable is left to the manager; the
    // unregistered vectors below are plain locals.
    CVectorVariable& all = *new CVectorVariable(1, IVector3D(iu, iv, iw), true);
    EXPECT_EQ(all.getQualifierList(), (QVector<QPointF>{QPointF(iu, -1), QPointF(iv, -1), QPointF(iw, -1)}));
    EXPECT_EQ(all.getComponentPosition(0), 0);
    EXPECT_EQ(all.getComponentPosition(2), 2);
    EXPECT_TRUE(all.getIsValid());
    EXPECT_EQ(all.getVariableType(), 1);
    EXPECT_FALSE(all.getIsFileVariable());
    // U and W lie at cell centres and V at the nodes; the vector as a whole takes cell centres.
    EXPECT_EQ(all.getPosition(), VariablePosition_CellCentres);
    EXPECT_EQ(all.getVec(), DVector3D(1, 2, 3));
    EXPECT_EQ(all.getScalar(), 1.0);
    const double scalars[] = {4, 5, 6};
    EXPECT_EQ(all.getScalar(scalars, 3, false), 4.0);
    EXPECT_EQ(all.getVec(scalars, 3, false), DVector3D(4, 5, 6));
    const double vectors[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    // With true the array holds one vector of three numbers per input, (1,2,3), (4,5,6) and
    // (7,8,9), and each component takes the first number of its input: 1, 4, 7.
    EXPECT_EQ(all.getVec(vectors, 3, true), DVector3D(1, 4, 7));
    // With a count of 0 the array is not used and the component reads 0.
    EXPECT_EQ(all.getScalar(scalars, 0, false), 0.0);

    // 77 belongs to no variable and is treated like the absent component -1, so no reference
    // remains and the vector reads 0.
    CVectorVariable none(1, IVector3D(-1, 77, -1), false);
    EXPECT_FALSE(none.getIsValid());
    EXPECT_TRUE(none.getQualifierList().isEmpty());
    EXPECT_EQ(none.getPosition(), VariablePosition_Nodes);
    EXPECT_EQ(none.getVec(), DVector3D(0, 0, 0));

    // Inputs go to the component at their position: z alone takes the first input.
    CVectorVariable zOnly(1, IVector3D(-1, -1, iw), false);
    EXPECT_EQ(zOnly.getComponentPosition(2), 0);
    EXPECT_EQ(zOnly.getVec(), DVector3D(0, 0, 3));
    const double one[] = {9};
    EXPECT_EQ(zOnly.getVec(one, 1, false), DVector3D(0, 0, 9));
    CVectorVariable noX(1, IVector3D(-1, iv, iw), false);
    // y is the first reference and takes 4, z takes 5; the absent x stays 0 without using up an
    // input.
    EXPECT_EQ(noX.getVec(scalars, 2, false), DVector3D(0, 4, 5));

    // A deleted component reads 0 and leaves the vector invalid.
    VariableManager()->removeVariable(iv);
    EXPECT_FALSE(all.getIsValid());
    // The removed component keeps its slot as (-1, -1), so W stays at index 2 and inputs do not
    // shift.
    EXPECT_EQ(all.getQualifierList()[1], QPointF(-1, -1));
    EXPECT_EQ(all.getVec(), DVector3D(1, 0, 3));
}

TEST_F(VariableTest, FormulaReferencesAndCompilation)
{
    IVariable* density = fileVariable(3, "Density");
    IVariable* pressure = fileVariable(3, "Pressure");
    const QVector<qint64> candidates{density->getVariableId(), pressure->getVariableId()};

    CExpressionVariable* ratio = formula(3, candidates, "<Density>/<Pressure>");
    EXPECT_TRUE(ratio->getIsValid());
    // The evaluator sees each reference as a plain identifier holding the id and the time: id 1
    // without a time becomes ab1bam1ab, where m1 stands for -1.
    EXPECT_EQ(ratio->getEvaluatorFormula(), "ab1bam1ab/ab2bam1ab");
    EXPECT_EQ(ratio->getFormula(false, false), "<Density>/<Pressure>");
    EXPECT_EQ(ratio->getFormula(true, true), "<3@Density>/<3@Pressure>");
    EXPECT_EQ(ratio->getPosition(), VariablePosition_Nodes);
    const double values[] = {6, 3};
    // Inputs follow the order of the qualifier list: 6 for Density, 3 for Pressure, so the result
    // is 2.
    EXPECT_EQ(ratio->getScalar(values, 2, false), 2.0);

    CExpressionVariable* constant = formula(3, candidates, "2*pi");
    EXPECT_TRUE(constant->getIsValid());
    EXPECT_EQ(constant->getPosition(), VariablePosition_Constant);
    EXPECT_TRUE(constant->getIsConstant());
    EXPECT_DOUBLE_EQ(constant->getScalar(), 2 * 3.141592653589793);

    // No candidate has this name; the formula stays invalid and evaluates to 999999, in each
    // component for a vector.
    CExpressionVariable* absent = formula(3, candidates, "<Absent>+1");
    EXPECT_FALSE(absent->getIsValid());
    EXPECT_EQ(absent->getScalar(), 999999.0);
    EXPECT_EQ(absent->getVec(), DVector3D(999999, 999999, 999999));

    CExpressionVariable* doubled = formula(3, candidates, "<Density>+<Density>");
    // Two mentions of the same variable share one reference, so evaluation expects one input for
    // both.
    EXPECT_EQ(doubled->getQualifierList().size(), 1);
    EXPECT_EQ(doubled->getEvaluatorFormula(), "ab1bam1ab+ab1bam1ab");

    // With the time switch.
    CExpressionVariable* timed = formula(3, candidates, "<Density@3>-<Density>", false, true);
    EXPECT_TRUE(timed->getIsValid());
    // The same variable at another time is a separate reference, so this formula needs two inputs;
    // the identifiers p3 and m1 keep them apart.
    EXPECT_EQ(timed->getQualifierList(), (QVector<QPointF>{QPointF(1, 3), QPointF(1, -1)}));
    EXPECT_EQ(timed->getEvaluatorFormula(), "ab1bap3ab-ab1bam1ab");
    EXPECT_TRUE(timed->getIsCompareTime());
    EXPECT_EQ(timed->getFormula(false, true), "<Density@3>-<Density>");
    // A time with a fraction compiles too.
    CExpressionVariable* half = formula(3, candidates, "<Density@0.5>*2", false, true);
    EXPECT_TRUE(half->getIsValid());
    EXPECT_EQ(half->getQualifierList(), (QVector<QPointF>{QPointF(1, 0.5)}));

    // Empty pairs are skipped; an unclosed reference ends the scan.
    EXPECT_EQ(ratio->extractVariableDataList("<>+<Pressure>", false, false), (QVector<QPointF>{QPointF(2, -1)}));
    EXPECT_TRUE(ratio->extractVariableDataList("<Density", false, false).isEmpty());
    // With both switches the simulation part is part of the name.
    EXPECT_EQ(ratio->extractVariableDataList("<3@Pressure@2>", true, true), (QVector<QPointF>{QPointF(2, 2)}));
    // The time part has to be a number; a reference with x in its place is dropped as a whole.
    EXPECT_TRUE(ratio->extractVariableDataList("<3@Pressure@x>", true, true).isEmpty());

    // Identification stores positions.
    CExpressionVariable* product = formula(3, candidates, "<Density>*<Pressure>");
    CByteReader reader(product->saveIdentification());
    QByteArray base;
    QString text;
    // Both reads move the same reader, and && keeps them in order: base part first, then text.
    ASSERT_TRUE(reader.read(base) && reader.read(text));
    EXPECT_EQ(text, "<0>*<1>");

    // Renaming a referenced id keeps the formula working.
    product->variableIdChanged(2, 40);
    EXPECT_EQ(product->getEvaluatorFormula(), "ab1bam1ab*ab40bam1ab");
}

TEST_F(VariableTest, FormulaOverVectorAndScalarInputs)
{
    IVariable* u = new CConstantVariable(1, "U", 1.0);
    CVectorVariable* velocity = new CVectorVariable(1, IVector3D(u->getVariableId(), -1, -1), true);
    velocity->setName("V");
    CExpressionVariable* twice = formula(1, {velocity->getVariableId()}, "2*<V>");
    ASSERT_TRUE(twice->getIsValid());
    // One vector among the references is enough to make the formula's own type a vector.
    EXPECT_EQ(twice->getVariableType(), 1);
    const double vector[] = {1, 2, 3};
    EXPECT_EQ(twice->getVec(vector, 1, true), DVector3D(2, 4, 6));
    const double scalar[] = {5};
    // A scalar input stands in for all three components, so 2*5 gives 10 in each.
    EXPECT_EQ(twice->getVec(scalar, 1, false), DVector3D(10, 10, 10));
    // Asked for a scalar, the formula takes the first component of the vector input: 2*1 = 2.
    EXPECT_EQ(twice->getScalar(vector, 1, true), 2.0);
}

TEST_F(VariableTest, LargeIdsCompile)
{
    IVariable* density = fileVariable(1, "Density");
    // The id changes after registration, so the candidate list below has to carry the new one.
    density->setVariableId(1234567);
    CExpressionVariable* twice = formula(1, {1234567}, "2*<Density>");
    EXPECT_TRUE(twice->getIsValid());
    EXPECT_EQ(CExpressionVariable::getReferenceIdentifier(12, -1), "ab12bam1ab");
    EXPECT_EQ(CExpressionVariable::getReferenceIdentifier(12, 3), "ab12bap3ab");
    // Ids sit in a QPointF as floating-point numbers. Qt's default number format keeps six digits
    // and would turn 1234567 into 1.23457e+06, so all seven digits have to appear here.
    EXPECT_EQ(CExpressionVariable::getReferenceIdentifier(1234567, -1), "ab1234567bam1ab");
}

TEST_F(VariableTest, ParallelEvaluationsGetTheirOwnResults)
{
    IVariable* a = fileVariable(1, "A");
    IVariable* b = fileVariable(1, "B");
    CExpressionVariable* sum = formula(1, {a->getVariableId(), b->getVariableId()}, "<A>*1000+<B>");
    ASSERT_TRUE(sum->getIsValid());
    std::atomic<int> wrong{0};
    QVector<QFuture<void>> runs;
    for (int t = 0; t < 8; ++t)
    {
        // t is captured by value because each task needs its own number. The other locals are
        // captured by reference, so the waits below must finish before the test returns.
        runs.append(QtConcurrent::run([&, t] {
            for (int n = 0; n < 20000; ++n)
            {
                const double values[] = {double(t), double(n)};
                // For t = 3 and n = 7 the result must be 3007; a value from another thread's
                // inputs would differ. Whole numbers this small are exact in a double, so
                // comparing with != is sound.
                if (sum->getScalar(values, 2, false) != t * 1000.0 + n)
                    ++wrong;
            }
        }));
    }
    for (QFuture<void>& run : runs)
        run.waitForFinished();
    EXPECT_EQ(wrong, 0);
}

TEST_F(VariableTest, FormulaChangedWhileThreadsEvaluateGivesTheOldOrTheNewValue)
{
    IVariable* a = fileVariable(1, "A");
    IVariable* b = fileVariable(1, "B");
    CExpressionVariable* variable = formula(1, {a->getVariableId(), b->getVariableId()}, "<A>*<B>");
    ASSERT_TRUE(variable->getIsValid());
    // Scalar inputs 3 and 5: 15 or 8; vector inputs (3, 4, 6) and (5, 7, 2): all products or all sums.
    const double scalars[] = {3, 5};
    const double vectors[] = {3, 4, 6, 5, 7, 2};
    const DVector3D products(15, 28, 12), sums(8, 11, 8);
    std::atomic<bool> stop{false};
    std::atomic<int> evaluations{0};
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
    {
        threads.emplace_back([&] {
            while (!stop)
            {
                const double value = variable->getScalar(scalars, 2, false);
                const DVector3D vector = variable->getVec(vectors, 2, true);
                // The scalar and the vector come from separate calls and may see different
                // formulas, so each is checked on its own. Within one vector, a mix such as (15,
                // 11, 12) counts as wrong.
                if ((value != 15.0 && value != 8.0) || (!(vector == products) && !(vector == sums)))
                    ++wrong;
                ++evaluations;
            }
        });
    }
    // The GUI thread switches the formula back and forth while they run.
    bool compiled = true;
    // At least 2000 switches, and more until 100000 evaluations have run, so threads that start
    // slowly still overlap with the changes. setFormula stands before &&, so it runs each time and
    // one failure is remembered.
    for (int n = 0; n < 2000 || evaluations < 100000; ++n)
        compiled = variable->setFormula(n % 2 == 0 ? "<A>+<B>" : "<A>*<B>", false, false) && compiled;
    // Nothing may leave the test between starting and joining the threads: destroying a joinable
    // std::thread ends the program. The expectations therefore come after the joins.
    stop = true;
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_TRUE(compiled);
    EXPECT_EQ(wrong, 0);
    EXPECT_GE(evaluations, 100000);
}

TEST_F(VariableTest, ServiceServesTheFramework)
{
    installDataServices();
    IVariableService& service = VariableService();
    IVariable* r = fileVariable(4, "R");
    IVariable* ru = fileVariable(4, "RU");
    const qint64 u = service.createExpressionVariable(4);
    ASSERT_NE(u, -1);
    EXPECT_TRUE(service.setVariableName(u, "U"));
    EXPECT_TRUE(service.setParentVariableIdList(u, {r->getVariableId(), ru->getVariableId()}));
    EXPECT_TRUE(service.setExpressionFormula(u, "<RU>/<R>", {r->getVariableId(), ru->getVariableId()}, false, false));
    EXPECT_EQ(service.searchVariable(4, "U", VariablePosition_Nodes), u);
    // A single component is enough for a vector variable; -1 leaves y and z out.
    const qint64 vector = service.createVectorVariable(4, IVector3D(u, -1, -1));
    EXPECT_NE(vector, -1);
    // Parents can be set for the expression variable above, but the call is refused for a vector
    // variable.
    EXPECT_FALSE(service.setParentVariableIdList(vector, {}));
    EXPECT_FALSE(service.setVariableName(999, "x"));
    service.clearSimulationVariables(4);
    // Each variable was created in simulation 4, so clearing that one empties the manager.
    EXPECT_TRUE(VariableManager()->getVariableList().isEmpty());
    // TearDown does not touch the installed service, so it is taken out here for the tests that
    // follow.
    setVariableService(nullptr);
}
