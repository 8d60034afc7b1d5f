/*
 * Checks which variables, reference values and directions makeDataFilterSetup picks for each
 * filter type. The run is only a lookup function over a small map, so no simulation is loaded;
 * expected ids trace back to the name and position they were stored under.
 */
#include "modules/dravo/results/DravoDataFilterSetup.h"

#include <QMap>
#include <QPair>

#include <gtest/gtest.h>

namespace
{
using Key = QPair<QString, int>;

// A run's variables by name and position.
VariableSearch_t runWith(const QMap<Key, qint64>& variables)
{
    // The map is captured by value because callers pass temporaries such as runWith({}); a
    // variable the run lacks gives -1.
    return [variables](const QString& name, VariablePosition_e position) {
        return variables.value(Key(name, int(position)), -1);
    };
}

const DVector3D Drag(1, 0, 0), Side(0, 1, 0), Lift(0, 0, 1);
constexpr int Node = VariablePosition_Nodes;
constexpr int Cell = VariablePosition_CellCentres;

// Keeps the list's order, so comparing names also justifies the at(n) reads that follow.
QStringList names(const SDataFilterSetup& setup)
{
    QStringList list;
    for (const auto& property : setup.propertyList)
        list.append(property.name);
    return list;
}
} // namespace

TEST(DravoDataFilterSetupTest, VariablesAreChosenByPositionPerFilterType)
{
    const QMap<Key, qint64> run = {{{"P", Node}, 1},  {{"P", Cell}, 2},  {{"R", Node}, 3},  {{"R", Cell}, 4},
                                   {{"U", Cell}, 5},  {{"V", Node}, 6},  {{"W", Node}, 7},  {{"W", Cell}, 8},
                                   {{"T[Q]", Node}, 9}, {{"nf", Node}, 10}};
    struct SCase
    {
        qint64 type;
        QMap<Key, qint64> run;
        QVector<qint64> ids;
    };
    // Type 3 prefers nodes: W gives 7, not 8, while U, held only at cells, still gives 5. Types 4
    // and 5 prefer cells, so P gives 2, but nf counts at cells alone: id 10 at nodes yields -1, id
    // 12 at cells is taken. P[Q] fills in where P is absent.
    const SCase cases[] = {
        {3, run, {3, 5, 6, 7}},
        {4, run, {2, 5, 6, 8, 9, -1}},
        {5, run, {2, 5, 6, 8, 9, -1}},
        {5, {{{"P[Q]", Node}, 11}, {{"nf", Cell}, 12}}, {11, -1, -1, -1, -1, 12}},
        {4, {}, {-1, -1, -1, -1, -1, -1}},
    };
    for (const SCase& c : cases) {
        const SDataFilterSetup setup =
            makeDataFilterSetup(c.type, runWith(c.run), 999999, 999999, 999999, Drag, Side, Lift);
        EXPECT_TRUE(setup.used);
        EXPECT_EQ(setup.variableIdList, c.ids) << c.type;
    }
}

TEST(DravoDataFilterSetupTest, ReferenceValuesOnlyWhenSetAndDirectionsPerType)
{
    const SDataFilterSetup integration =
        makeDataFilterSetup(5, runWith({}), 101325, 2000, 999999, Drag, Side, Lift);
    EXPECT_EQ(names(integration),
              QStringList({"StaticPressure", "ProjectDirection0", "ProjectDirection1", "ProjectDirection2",
                           "DynamicPressure"}));
    EXPECT_EQ(integration.propertyList.at(0).value, 101325);
    EXPECT_TRUE(integration.propertyList.at(2).isVector);
    EXPECT_EQ(integration.propertyList.at(2).vector, Side);
    EXPECT_EQ(integration.propertyList.at(4).value, 2000);

    // Direction 3 selects the third vector, Lift; the 2000 adds no property for this type.
    const SDataFilterSetup distribution = makeDataFilterSetup(4, runWith({}), 999999, 2000, 3, Drag, Side, Lift);
    EXPECT_EQ(names(distribution), QStringList({"ProjectDirection"}));
    EXPECT_EQ(distribution.propertyList.at(0).vector, Lift);

    for (qint64 other : {0, 1, 2, 6, 7}) {
        const SDataFilterSetup setup = makeDataFilterSetup(other, runWith({}), 1, 2, 3, Drag, Side, Lift);
        EXPECT_FALSE(setup.used) << other;
        EXPECT_TRUE(setup.variableIdList.isEmpty());
        EXPECT_TRUE(setup.propertyList.isEmpty());
    }
}
