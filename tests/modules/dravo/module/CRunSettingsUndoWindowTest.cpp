// The run settings of a Dravo case, stored by "Start Run..." in the real main
// window, are no undoable step: Edit > Undo and Redo of a zone dock edit made
// before them take the edit back and do it again and leave the settings as
// the user stored them last.

#include "modules/dravo/CDravoItemDockWindowFixture.h"
#include "modules/dravo/CDravoShellFixture.h"

#include "modules/dravo/docks/CZoneDataDock.h"
#include "ui/WindowMenus.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace
{
class CRunSettingsUndoWindowTest : public CDravoItemDockWindowFixture
{
protected:
    void SetUp() override
    {
        CDravoItemDockWindowFixture::SetUp();
        setProcessFactory([] { return new CRecordingProcess; });
        m_sSavedDefault = CDravoModule::getDefaultDravoExectuable();
        m_sSolver = m_Dir.filePath("dravo");
        QFile solver(m_sSolver);
        ASSERT_TRUE(solver.open(QIODevice::WriteOnly));
        solver.write("#!/bin/sh\n");
        solver.close();
        solver.setPermissions(solver.permissions() | QFileDevice::ExeOwner);
        CDravoModule::setDefaultDravoExecutable(m_sSolver);
    }
    void TearDown() override
    {
        CDravoModule::setDefaultDravoExecutable(m_sSavedDefault);
        CDravoItemDockWindowFixture::TearDown();
        setProcessFactory(nullptr);
    }
    // "Start Run..." with the method, boards, cores and maximum points set, then Start.
    void startRun(int method, int boards, int cores, int points) const
    {
        const QString solver = m_sSolver;
        const QString folder = m_Dir.path();
        TestPrompt().answerDialog([=](QDialog* dialog) {
            dialog->findChild<QLineEdit*>("m_pSolverPathE")->setText(solver);
            dialog->findChild<QLineEdit*>("m_pWorkingDirectoryE")->setText(folder);
            dialog->findChild<QComboBox*>("m_pCropMethodCB")->setCurrentIndex(method);
            dialog->findChild<QSpinBox*>("m_pBoardCountE")->setValue(boards);
            dialog->findChild<QSpinBox*>("m_pCoresPerBoardE")->setValue(cores);
            dialog->findChild<QSpinBox*>("m_pCropSizeE")->setValue(points);
            dialog->findChild<QPushButton*>("m_pStartB")->click();
            return dialog->result();
        });
        moduleAction("Start Run...")->trigger();
    }
    // The run settings as "Start Run..." shows them, the dialog cancelled: method, boards,
    // cores, maximum points, solver and working directory.
    QStringList shownRunSettings() const
    {
        QStringList shown;
        TestPrompt().answerDialog([&shown](QDialog* dialog) {
            shown << dialog->findChild<QComboBox*>("m_pCropMethodCB")->currentText();
            for (const char* name : {"m_pBoardCountE", "m_pCoresPerBoardE", "m_pCropSizeE"})
                shown << QString::number(dialog->findChild<QSpinBox*>(name)->value());
            for (const char* name : {"m_pSolverPathE", "m_pWorkingDirectoryE"})
                shown << dialog->findChild<QLineEdit*>(name)->text();
            dialog->findChild<QPushButton*>("m_pCancelB")->click();
            return dialog->result();
        });
        moduleAction("Start Run...")->trigger();
        return shown;
    }

    QString m_sSavedDefault;
    QString m_sSolver;
};
} // namespace

TEST_F(CRunSettingsUndoWindowTest, UndoAndRedoOfAZoneEditKeepTheRunSettingsStoredSince)
{
    CZone* zone = addZone("a");
    ASSERT_TRUE(zone);
    m_pWindow->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pWindow.get()));
    TestPrompt().answer(m_Dir.filePath("case"));
    menuAction(topMenu(m_pWindow.get(), "File"), "Save As...")->trigger();
    ASSERT_EQ(m_pSimulation->getFileName(), m_Dir.filePath("case.tavlo"));
    startRun(1, 1, 1, 400);

    // The zone's J crop limit raised from 2 to 3 in its dock, then the run settings stored,
    // each run of a table after the one before.
    doubleClick(zone);
    auto* zoneDock = dock<CZoneDataDock>();
    ASSERT_TRUE(zoneDock && zoneDock->isVisible());
    zoneDock->findChild<QSpinBox*>("m_pCropLimitJE")->setValue(3);
    ASSERT_EQ(zone->getCropLimit(Direction_J), 3);
    const struct
    {
        const char* name;
        int method;
        int boards;
        int cores;
        int points;
        QStringList shown;
    } runs[] = {
        {"by boards", 2, 2, 4, 900, {"By Boards", "2", "4", "400"}},
        {"by size", 1, 4, 2, 3000, {"By Size", "4", "2", "3000"}},
        {"none", 0, 3, 1, 5000, {"None", "3", "1", "3000"}},
    };
    for (const auto& run : runs)
    {
        SCOPED_TRACE(run.name);
        startRun(run.method, run.boards, run.cores, run.points);
        const QStringList stored = run.shown + QStringList{m_sSolver, m_Dir.path()};
        ASSERT_EQ(shownRunSettings(), stored);

        ASSERT_TRUE(trigger("Undo"));
        EXPECT_EQ(zone->getCropLimit(Direction_J), 2);
        EXPECT_EQ(shownRunSettings(), stored);
        ASSERT_TRUE(trigger("Redo"));
        EXPECT_EQ(zone->getCropLimit(Direction_J), 3);
        EXPECT_EQ(shownRunSettings(), stored);
    }
}
