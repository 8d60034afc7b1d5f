// The variables dialog (listing, filter, name lookup, delete) and the vector
// dialog's defaults.

#include "common/CScriptedPrompt.h"
#include "common/CTestSimulation.h"
#include "selection/CSelectionTest.h"
#include "ui/CUiSelectionTest.h"

#include "common/QtPrinters.h"
#include "data/variable/CVariableManager.h"
#include "data/variable/IVariable.h"
#include "ui/dialogs/CVariableDialog.h"
#include "ui/dialogs/CVectorDialog.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace
{
class CKindVariable : public IVariable
{
public:
    CKindVariable(qint64 simulationId, const QString& name, int type) : IVariable(simulationId, true)
    {
        setName(name);
        setVariableType(type);
    }
};

class DisplayDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetSelectionRegistries();
        VariableManager()->reset();
        m_nSimulationId = SimulationManager()->addSimulation(new CTestSimulation, 1);
        m_nMach = (new CKindVariable(m_nSimulationId, "Mach", 0))->getVariableId();
        m_nLowerMach = (new CKindVariable(m_nSimulationId, "mach", 0))->getVariableId();
        auto* hidden = new CKindVariable(m_nSimulationId, "Secret", 0);
        hidden->setIsVisible(false);
        m_nVelocity = (new CKindVariable(m_nSimulationId, "Velocity", 1))->getVariableId();
        m_nShared = (new CKindVariable(-1, "Shared", 0))->getVariableId();
    }
    void TearDown() override
    {
        VariableManager()->reset();
        resetSelectionRegistries();
    }
    // The rows of the tree as "name" or "parent/name", in tree order.
    static QStringList rows(const CVariableDialog& dialog, bool visibleOnly)
    {
        QStringList texts;
        for (QTreeWidgetItemIterator it(dialog.findChild<QTreeWidget*>("m_pVariableTree")); *it; ++it)
        {
            if (visibleOnly && (*it)->isHidden())
                continue;
            texts.append(((*it)->parent() ? (*it)->parent()->text(0) + "/" : QString()) + (*it)->text(0));
        }
        return texts;
    }
    static qint64 lookUp(CVariableDialog& dialog, const QString& name)
    {
        QTreeWidgetItem typed;
        typed.setText(0, name);
        dialog.setVariableId(&typed);
        return dialog.m_nVariableId;
    }

    qint64 m_nSimulationId = -1;
    qint64 m_nMach = -1;
    qint64 m_nLowerMach = -1;
    qint64 m_nVelocity = -1;
    qint64 m_nShared = -1;
};
} // namespace

TEST_F(DisplayDialogsTest, TheVariablesDialogListsVisibleVariablesOfTheKindWithSharedOnesUnderCompare)
{
    CVariableDialog dialog;
    dialog.m_nVariableType = 0;
    dialog.setSimulationId(m_nSimulationId);
    dialog.setEditMode(false);
    QStringList listed = rows(dialog, false);
    listed.sort();
    EXPECT_EQ(listed, QStringList({"Compare", "Compare/Shared", "Mach", "mach"}));
    EXPECT_TRUE(dialog.findChild<QPushButton*>("m_pOKB")->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.findChild<QPushButton*>("m_pCloseB")->isVisibleTo(&dialog));

    // The filter hides rows by a case-insensitive part of the name; the group row stays.
    dialog.findChild<QLineEdit*>("m_pFilterE")->setText("AC");
    listed = rows(dialog, true);
    listed.sort();
    EXPECT_EQ(listed, QStringList({"Compare", "Mach", "mach"}));
}

TEST_F(DisplayDialogsTest, NameLookUpIgnoresCaseAndFindsOnlyListedVariables)
{
    CVariableDialog dialog;
    dialog.m_nVariableType = 0;
    dialog.setSimulationId(m_nSimulationId);
    struct SCase
    {
        QString name;
        qint64 expected;
    };
    const SCase cases[] = {{"MACH", m_nMach}, {"shared", m_nShared}};
    for (const SCase& c : cases)
    {
        dialog.m_nVariableId = -1;
        EXPECT_EQ(lookUp(dialog, c.name), c.expected) << c.name.toStdString();
    }
    // A hidden variable, a vector under the scalar filter and an unknown name leave the choice as it was.
    for (const QString name : {"secret", "velocity", "nothing"})
    {
        dialog.m_nVariableId = m_nShared;
        EXPECT_EQ(lookUp(dialog, name), m_nShared) << name.toStdString();
    }
    CVariableDialog vectors;
    vectors.m_nVariableType = 1;
    vectors.setSimulationId(m_nSimulationId);
    EXPECT_EQ(lookUp(vectors, "VELOCITY"), m_nVelocity);
}

TEST_F(DisplayDialogsTest, DeletingAsksAndKeepsVariablesReadFromFiles)
{
    // Velocity is a user's variable; Mach stays one read from files.
    VariableManager()->getVariable(m_nVelocity)->setIsFileVariable(false);
    CVariableDialog dialog;
    dialog.setSimulationId(m_nSimulationId);
    auto* tree = dialog.findChild<QTreeWidget*>("m_pVariableTree");
    auto select = [&](const QString& name) {
        tree->clearSelection();
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            (*it)->setSelected((*it)->text(0) == name);
    };
    auto* remove = dialog.findChild<QPushButton*>("m_pDeleteB");

    select("Mach");
    remove->click();
    EXPECT_TRUE(TestPrompt().calls().isEmpty());
    EXPECT_NE(VariableManager()->getVariable(m_nMach), nullptr);

    select("Velocity");
    remove->click();
    ASSERT_EQ(TestPrompt().calls().size(), 1);
    EXPECT_EQ(TestPrompt().lastCall().title, QString("Delete Variable"));
    EXPECT_EQ(TestPrompt().lastCall().text,
              QString("Would you like to delete the variable Velocity?\nThis action will also delete any variable "
                      "using it"));
    EXPECT_NE(VariableManager()->getVariable(m_nVelocity), nullptr);

    TestPrompt().answer(int(PromptButton::Yes));
    remove->click();
    EXPECT_EQ(VariableManager()->getVariable(m_nVelocity), nullptr);
    EXPECT_FALSE(rows(dialog, false).contains("Velocity"));
}

TEST_F(DisplayDialogsTest, TheVectorDialogShowsDefaultsWithoutSelectedVectors)
{
    // One selected item without drawables: nothing to read.
    CPlainSelectable bare(1, m_nSimulationId, 1, -1, true);
    bare.setIsSelected(true);
    CVectorDialog dialog;
    dialog.setViewSimulationId(1, m_nSimulationId);
    EXPECT_DOUBLE_EQ(dialog.findChild<QDoubleSpinBox*>("m_pBodyScaleE")->value(), 1.0);
    EXPECT_DOUBLE_EQ(dialog.findChild<QDoubleSpinBox*>("m_pHeadScaleE")->value(), 1.0);
    EXPECT_EQ(dialog.findChild<QSpinBox*>("m_pSkipE")->text(), QString("None"));
    EXPECT_EQ(dialog.findChild<QComboBox*>("m_pProjectPlaneCB")->currentText(), QString("None"));
}
