// The boundary-condition dock in the real main window: creating a condition
// opens the dock on it, a type chosen in the dock reaches the input file, and
// the window's Undo brings the wall back; at the dock's narrowest width every
// number field shows whole values; a catalytic wall writes the fractions typed
// and the free stream's, bare, for the rest.

#include "modules/dravo/CDravoItemDockWindowFixture.h"

#include "modules/common/NumberFieldWidths.h"

#include "modules/dravo/docks/CBCDataDock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTableWidget>
#include <QLabel>

namespace
{
class CBCDataDockWindowTest : public CDravoItemDockWindowFixture
{
};

// The input file's lines of boundary conditions.
QStringList conditionLines(const QString& text)
{
    QStringList lines;
    for (const QString& line : text.split('\n'))
        if (line.startsWith("-bc "))
            lines << line;
    return lines;
}
} // namespace

TEST_F(CBCDataDockWindowTest, ACreatedConditionOpensTheDockAndItsTypeIsWrittenAndUndone)
{
    CZone* wing = addZone("wing");
    m_pWindow->show();
    wing->getMainSelectable(m_nViewId)->setIsSelected(true);
    QAction* wall = moduleAction("Wall");
    ASSERT_TRUE(wall);
    wall->trigger();
    ASSERT_EQ(wing->getBCCount(), 1);
    const qint64 bc = wing->getBCIdList().first();
    auto* bcDock = dock<CBCDataDock>();
    ASSERT_TRUE(bcDock);
    EXPECT_TRUE(bcDock->isVisible());
    EXPECT_EQ(bcDock->findChild<QLabel*>("m_pViewSelectedT")->text(), QString("Boundary: [Zone wing]"));
    ASSERT_EQ(bcDock->getSelection().size(), 1);
    EXPECT_EQ(bcDock->getSelection().first().partId, bc);
    const QStringList walls = conditionLines(exportInputFile());
    ASSERT_EQ(walls.size(), 1);

    bcDock->findChild<QComboBox*>("m_pTypeCB")->setCurrentIndex(DravoBCFarfield);
    EXPECT_EQ(wing->getBCType(bc), DravoBCFarfield);
    const QStringList farfields = conditionLines(exportInputFile());
    ASSERT_EQ(farfields.size(), 1);
    EXPECT_NE(farfields, walls);
    EXPECT_TRUE(farfields.first().startsWith("-bc kmin riemann"));

    ASSERT_TRUE(trigger("Undo"));
    EXPECT_EQ(conditionLines(exportInputFile()), walls);
}

TEST_F(CBCDataDockWindowTest, NumberFieldsShowWholeValuesAtTheDocksNarrowestWidth)
{
    CZone* wing = addZone("wing");
    m_pWindow->resize(1600, 1000);
    m_pWindow->show();
    wing->getMainSelectable(m_nViewId)->setIsSelected(true);
    ASSERT_TRUE(moduleAction("Wall"));
    moduleAction("Wall")->trigger();
    auto* bcDock = dock<CBCDataDock>();
    ASSERT_TRUE(bcDock && bcDock->isVisible());
    expectNumberFieldsWholeAtNarrowestWidth(m_pWindow.get(), bcDock);
}

TEST_F(CBCDataDockWindowTest, ACatalyticWallWritesTheFractionsTypedAndTheFreeStreamsForTheRest)
{
    CSolver& solver = m_pSimulation->getSolver();
    solver.setNumericalPhysicalModel(PhysicalModelMCG);
    CZone* wing = addZone("wing");
    m_pWindow->show();
    wing->getMainSelectable(m_nViewId)->setIsSelected(true);
    moduleAction("Wall")->trigger();
    auto* bcDock = dock<CBCDataDock>();
    ASSERT_TRUE(bcDock && bcDock->isVisible());
    bcDock->findChild<QCheckBox*>("m_pUseComponentsCB")->click();
    ASSERT_TRUE(wing->getBCUseComponents(wing->getBCIdList().first()));
    const auto compositions = [this] {
        QStringList lines;
        for (const QString& line : exportInputFile().split('\n'))
            if (line.contains("composition"))
                lines << line;
        return lines;
    };
    // Ticked and untouched: the free stream's fractions, shown and written bare.
    auto* table = bcDock->findChild<QTableWidget*>("m_pComponentsTable");
    ASSERT_TRUE(table);
    const auto cell = [table](const QString& name) -> QTableWidgetItem* {
        for (int row = 0; row < table->rowCount(); ++row)
            if (table->item(row, 0)->text() == name)
                return table->item(row, 1);
        return nullptr;
    };
    ASSERT_TRUE(cell("O2") && cell("NO"));
    EXPECT_EQ(cell("O2")->text(), "22");
    EXPECT_EQ(cell("NO")->text(), "1e-05");
    EXPECT_EQ(compositions(), (QStringList{"\tcomposition = {O2, NO, N, O, N2 = 0} composition.end",
                                           "-mcg composition = {O2 = 22, NO, N, O, N2 = 0} composition.end"}));
    // Two typed: those are written with their values, the rest still bare.
    cell("O2")->setText("79");
    cell("NO")->setText("0.3");
    const QStringList typed = compositions();
    EXPECT_EQ(typed, (QStringList{"\tcomposition = {O2 = 79, NO = 0.3, N, O, N2 = 0} composition.end",
                                  "-mcg composition = {O2 = 22, NO, N, O, N2 = 0} composition.end"}));
    EXPECT_FALSE(exportInputFile().contains("999999"));
}
