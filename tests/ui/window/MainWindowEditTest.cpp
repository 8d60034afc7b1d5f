// The window's edit and selection commands: undo and redo with their action
// states, duplicate and delete, the transform docks, the reset of placements,
// the angle limit and the display extension.

#include "ui/CWindowCommandTest.h"

#include "common/QtPrinters.h"
#include "core/CTransform.h"
#include "ui/docks/CDockWidget.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>

#include <cmath>

namespace
{
// A transform dock that keeps the list it is given.
class CListDock : public CDockWidget
{
public:
    explicit CListDock(QWidget* parent) : CDockWidget(parent) {}
    // Keeps plain pointers to selectables that the fixture owns, and counts the calls, so that a
    // call with an empty list can be told from no call at all.
    void setSelectableList(const QVector<ISelectable*>& selectables) override
    {
        m_List = selectables;
        ++m_nCalls;
    }
    QVector<ISelectable*> m_List;
    int m_nCalls = 0;
};
} // namespace

using MainWindowEditTest = CWindowCommandTest;

TEST_F(MainWindowEditTest, UndoAndRedoFollowTheStacksAndRefreshTheDocksOnlyWhenTheyAct)
{
    CMainWindow* window = build();
    CEditSimulation* simulation = simulationWithItem(2);
    window->SlotActiveSimulationChanged();
    // The spy starts after the setup, so refreshes caused by the setup are not counted.
    QSignalSpy refreshes(window, &CMainWindow::SignalRefreshDockWidgets);

    // Empty stacks: nothing happens, no dock refresh.
    action("Undo")->trigger();
    action("Redo")->trigger();
    EXPECT_EQ(refreshes.count(), 0);
    EXPECT_FALSE(action("Undo")->isEnabled());

    // Two placements then two undos: after the last one "Undo" is off and "Redo" on.
    CItem* item = simulation->getItem(simulation->getItemIdList(-1).first(), 0);
    // Each pair of startAction() and endAction() makes one undo step, so the two placements give
    // an undo count of 2.
    for (const char* placement : {"a", "b"})
    {
        simulation->startAction();
        item->setParameter("Placement", QString(placement), QString());
        simulation->endAction(false);
    }
    // The placements went straight to the item and not through a window command, so the window has
    // to be told to bring its action states up to date.
    window->updatePossibleActions();
    ASSERT_EQ(simulation->getUndoCount(), 2);
    action("Undo")->trigger();
    EXPECT_TRUE(action("Undo")->isEnabled());
    EXPECT_TRUE(action("Redo")->isEnabled());
    action("Undo")->trigger();
    // The item had no placement before the first step, so the second undo leaves the parameter
    // unset and the default "none" comes back.
    EXPECT_EQ(item->getParameterString("Placement", "none"), QString("none"));
    EXPECT_FALSE(action("Undo")->isEnabled());
    EXPECT_TRUE(action("Redo")->isEnabled());
    EXPECT_EQ(refreshes.count(), 2);

    action("Redo")->trigger();
    action("Redo")->trigger();
    EXPECT_EQ(item->getParameterString("Placement", "none"), QString("b"));
    EXPECT_FALSE(action("Redo")->isEnabled());
    EXPECT_TRUE(action("Undo")->isEnabled());
    EXPECT_EQ(refreshes.count(), 4);
}

TEST_F(MainWindowEditTest, ResetTransformGivesTheIdentityToEachItemOnceInOneStep)
{
    CMainWindow* window = build();
    CEditSimulation* simulation = simulationWithItem(2);
    CItem* item = simulation->getItem(simulation->getItemIdList(-1).first(), 0);
    // Set outside any step, so the undo count of 1 further down belongs to the reset alone.
    item->setParameter("Placement", QString("moved"), QString());
    window->SlotActiveSimulationChanged();

    action("Reset Transform")->trigger();
    ASSERT_EQ(simulation->m_Transforms.size(), 1);
    // Both selectables are passed on, yet they belong to one item, which changes in a single undo
    // step.
    EXPECT_EQ(simulation->m_Transforms.first().selectables, 2);
    EXPECT_TRUE(simulation->m_Transforms.first().identity);
    EXPECT_FALSE(simulation->m_Transforms.first().append);
    EXPECT_EQ(item->getParameterString("Placement", QString()), CTransform().getIdentification());
    EXPECT_EQ(simulation->getUndoCount(), 1);

    // Nothing selected: the simulation is still asked, but nothing changes and no step is left.
    for (auto& selectable : m_Selectables)
        selectable->setIsSelected(false);
    action("Reset Transform")->trigger();
    ASSERT_EQ(simulation->m_Transforms.size(), 2);
    EXPECT_EQ(simulation->m_Transforms.last().selectables, 0);
    EXPECT_EQ(simulation->getUndoCount(), 1);

    action("Undo")->trigger();
    EXPECT_EQ(item->getParameterString("Placement", QString()), QString("moved"));
}

TEST_F(MainWindowEditTest, DuplicateAndDeleteAreStepsOnTheActiveViewAndNeedASimulation)
{
    CMainWindow* window = build();
    // Without a simulation nothing is asked.
    window->SlotDuplicate();
    window->SlotDelete();
    window->SlotResetTransform();

    CEditSimulation* simulation = simulationWithItem(1);
    window->SlotActiveSimulationChanged();
    window->SlotDuplicate();
    window->SlotDelete();
    EXPECT_EQ(simulation->m_Calls, QStringList({"duplicate 1", "delete 1"}));
    // The duplicate added an item (one step); the delete changed nothing (no step).
    EXPECT_EQ(simulation->getUndoCount(), 1);
    EXPECT_EQ(simulation->getItemIdList(-1).size(), 2);
}

TEST_F(MainWindowEditTest, TransformDocksGetTheSelectionAndShowEvenWhenItIsEmpty)
{
    const struct
    {
        MainWindowDock_e dock;
        const char* text;
    } cases[] = {{DockTranslate, "Translate..."}, {DockRotate, "Rotate..."}, {DockScale, "Scale..."},
                 {DockMirror, "Mirror..."}};
    // Filled by the factories while build() runs. The loop below pairs docks.at(i) with cases[i],
    // so the window has to create the docks in the order of the table.
    QVector<CListDock*> docks;
    for (const auto& c : cases)
        MainWindowFactories()->setDockFactory(c.dock, [&docks](QWidget* parent) {
            docks.append(new CListDock(parent));
            return docks.last();
        });
    CMainWindow* window = build();
    ASSERT_EQ(docks.size(), 4);
    CEditSimulation* simulation = simulationWithItem(2);
    Q_UNUSED(simulation);
    window->SlotActiveSimulationChanged();

    for (int i = 0; i < 4; ++i)
    {
        EXPECT_TRUE(docks.at(i)->isHidden());
        action(cases[i].text)->trigger();
        EXPECT_FALSE(docks.at(i)->isHidden()) << cases[i].text;
        EXPECT_EQ(docks.at(i)->m_List,
                  QVector<ISelectable*>({m_Selectables.at(0).get(), m_Selectables.at(1).get()}))
            << cases[i].text;
    }

    // With nothing selected the dock still opens, with an empty list.
    docks.first()->hide();
    for (auto& selectable : m_Selectables)
        selectable->setIsSelected(false);
    window->SlotTranslate();
    EXPECT_FALSE(docks.first()->isHidden());
    EXPECT_TRUE(docks.first()->m_List.isEmpty());
    // One call from the loop and one from SlotTranslate(): the empty list is handed over too, so
    // the dock does not keep the old selection.
    EXPECT_EQ(docks.first()->m_nCalls, 2);
}

TEST_F(MainWindowEditTest, SelectAllTakesTheVisibleSelectablesAndDeselectAllEveryOne)
{
    CMainWindow* window = build();
    simulationWithItem(3);
    // simulationWithItem() leaves its selectables selected. They are cleared first, or "Select
    // All" would have nothing to prove.
    for (auto& selectable : m_Selectables)
        selectable->setIsSelected(false);
    m_Selectables.at(1)->setVisible(false, false);
    window->SlotActiveSimulationChanged();

    action("Select All")->trigger();
    EXPECT_TRUE(m_Selectables.at(0)->getIsSelected());
    EXPECT_FALSE(m_Selectables.at(1)->getIsSelected());
    EXPECT_TRUE(m_Selectables.at(2)->getIsSelected());

    // Selected by hand, because "Select All" passed over the invisible one. "Deselect All" has to
    // reach it all the same.
    m_Selectables.at(1)->setIsSelected(true);
    action("Deselect All")->trigger();
    for (auto& selectable : m_Selectables)
        EXPECT_FALSE(selectable->getIsSelected());
    EXPECT_EQ(window->getSelectedSelectable(-1, -1).size(), 0);
}

TEST_F(MainWindowEditTest, TheAngleLimitDialogShowsDegreesAndStoresRadians)
{
    CMainWindow* window = build();
    double shown = 0.0;
    // The next angle dialog: note the angle shown, type one and press a button.
    auto answer = [&shown](double typed, const char* button) {
        // typed and button are copied, since the handler runs after answer() has returned. shown
        // refers to the test's own variable, which is still alive then.
        TestPrompt().answerDialog([&shown, typed, button](QDialog* dialog) {
            auto* angle = dialog->findChild<QDoubleSpinBox*>("m_pAngleE");
            shown = angle->value();
            angle->setValue(typed);
            dialog->findChild<QPushButton*>(button)->click();
            return dialog->result();
        });
    };
    answer(90.0, "m_pApplyB");
    action("Angle Limit...")->trigger();
    ASSERT_EQ(TestPrompt().lastCall().title, QString("Angle Limit"));
    // The dialog opens at 30 degrees, the pi / 6 that is also given as the default below. The 90
    // typed in is stored as pi / 2.
    EXPECT_DOUBLE_EQ(shown, 30.0);
    EXPECT_DOUBLE_EQ(Preferences()->getAngleLimit(), M_PI / 2.0);

    // A stored quarter turn opens at 45; Cancel keeps the preference.
    Preferences()->setParameter("Data.AngleLimit", M_PI / 4.0, M_PI / 6.0);
    answer(10.0, "m_pCancelB");
    window->SlotAngleLimit();
    EXPECT_DOUBLE_EQ(shown, 45.0);
    EXPECT_DOUBLE_EQ(Preferences()->getAngleLimit(), M_PI / 4.0);
}

TEST_F(MainWindowEditTest, TheDisplayExtensionDialogSendsEachModesOwnRecord)
{
    CMainWindow* window = build();
    // Without an active simulation no dialog opens.
    window->SlotDisplayExtension();
    EXPECT_TRUE(TestPrompt().calls().isEmpty());

    CEditSimulation* simulation = simulationWithItem(0);
    const qint64 id = simulation->getId();
    // x is the mode, y the mirror plane and z its position: (1, 2, 0.5) shows as "Mirror", "Z
    // Plane" and "0.5". It has to be stored before the dialog opens.
    SimulationManager()->setViewSimulationExtension(1, id, DVector3D(1, 2, 0.5));
    window->SlotActiveSimulationChanged();
    QStringList seen;
    TestPrompt().answerDialog([&seen, id](QDialog* dialog) {
        auto* mode = dialog->findChild<QComboBox*>("m_pExtensionCB");
        // Reads the manager and not the widgets, so each record in seen shows what was stored
        // while the dialog was still open.
        auto record = [id] {
            const DVector3D r = SimulationManager()->getViewSimulationExtension(1, id);
            return QString("%1 %2 %3").arg(r.x).arg(r.y).arg(r.z);
        };
        seen << mode->currentText() << dialog->findChild<QComboBox*>("m_pMirrorPlaneCB")->currentText()
             << dialog->findChild<QLineEdit*>("m_pMirrorPlaneE")->text();
        // Mode 2 stores a record of its own, "2 0 2". Back in mode 1 the record is "1 2 0.5"
        // again, so the mirror values survive the switch.
        mode->setCurrentIndex(2);
        seen << record();
        mode->setCurrentIndex(1);
        seen << record();
        // Text that is not a number leaves the record at "1 2 0.5", while an empty field counts as
        // 0 and gives "1 2 0".
        dialog->findChild<QLineEdit*>("m_pMirrorPlaneE")->setText("abc");
        seen << record();
        dialog->findChild<QLineEdit*>("m_pMirrorPlaneE")->clear();
        seen << record();
        // Mode 0 stores "0 0 0" and hides the stacked widget, hence the "1" at the end of the
        // list.
        mode->setCurrentIndex(0);
        seen << record() << QString::number(dialog->findChild<QStackedWidget*>("m_pStackWidget")->isHidden());
        return int(QDialog::Accepted);
    });
    action("Display Extension")->trigger();
    EXPECT_EQ(seen, QStringList({"Mirror", "Z Plane", "0.5", "2 0 2", "1 2 0.5", "1 2 0.5", "1 2 0", "0 0 0", "1"}));
    // With the extension off a single transformation is left. The extension is kept per view in
    // the manager, and changing it leaves no undo step.
    EXPECT_EQ(SimulationManager()->getViewSimulationTransformationList(1, id).size(), 1);
    EXPECT_EQ(simulation->getUndoCount(), 0);
}
