/*
 * Loads a simulation's run settings into widgets and writes them back on Start. setSimulationId
 * has to come first, since Start finds the simulation by the stored id. Start checks the solver
 * and the working directory, asks about existing restart files, then stores the settings and
 * accepts.
 */
#include "modules/dravo/dialogs/CStartRunDialog.h"

#include "framework/IPrompt.h"
#include "modules/dravo/module/CDravoModule.h"
#include "modules/dravo/model/CDravoSimulation.h"
#include "ui/dialogs/CFileBrowser.h"
#include "ui_CStartRunDialog.h"

#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

CStartRunDialog::CStartRunDialog(QWidget* parent) : QDialog(parent), ui(new Ui::CStartRunDialog)
{
    ui->setupUi(this);
}

CStartRunDialog::~CStartRunDialog()
{
    delete ui;
}

void CStartRunDialog::showSizeRows(bool show)
{
    // The casts give the braced list one common element type, which the range-for needs.
    for (QWidget* widget : {static_cast<QWidget*>(ui->m_pCropSizeT), static_cast<QWidget*>(ui->m_pCropSizeE),
                            static_cast<QWidget*>(ui->m_pSimPointsT), static_cast<QWidget*>(ui->m_pSimPointsE)})
        widget->setVisible(show);
}

void CStartRunDialog::setSimulationId(qint64 simulationId)
{
    // The id is stored only once the simulation is found; otherwise it stays as it was, -1 in a
    // new dialog.
    CDravoSimulation* simulation = CDravoModule::findSimulation(simulationId);
    if (!simulation) {
        reject();
        return;
    }
    m_nSimulationId = simulationId;
    ui->m_pSolverPathE->setText(simulation->getSolverPath());
    // Stored values outside the range are shown at its nearest end: 0 boards shows 1 and 5000
    // shows 1000. Start then writes the shown number back.
    ui->m_pBoardCountE->setValue(int(qBound<qint64>(1, simulation->getBoardCount(), 1000)));
    ui->m_pCoresPerBoardE->setValue(int(qBound<qint64>(1, simulation->getCorePerBoardCount(), 1000)));
    ui->m_pWorkingDirectoryE->setText(simulation->getWorkingDirectory());
    ui->m_pCropMethodCB->setCurrentIndex(int(qBound<qint64>(0, simulation->getCropMethod(), 2)));
    ui->m_pCropSizeE->setValue(int(qBound<qint64>(0, simulation->getCropMaximumPoints(), 1000000000)));
    // Called directly because setting the combo box to the row it already has sends no change
    // signal, and the rows would keep the form's visibility.
    showSizeRows(ui->m_pCropMethodCB->currentIndex() == 1);
    ui->m_pSimPointsE->setText(QString::number(simulation->getNodeCount()));
}

void CStartRunDialog::on_m_pSolverPathB_clicked()
{
    const QString path = CFileBrowser::getOpenFileName(this, tr("Select solver path"), QString(), tr("All Files (*)"));
    if (!path.isEmpty())
        ui->m_pSolverPathE->setText(path);
}

void CStartRunDialog::on_m_pWorkingDirectoryB_clicked()
{
    const QString path =
        CFileBrowser::getExistingDirectory(this, tr("Select working directory"), ui->m_pWorkingDirectoryE->text());
    // An empty path means the browser was cancelled; the present text is kept.
    if (!path.isEmpty())
        ui->m_pWorkingDirectoryE->setText(path);
}

void CStartRunDialog::on_m_pCropMethodCB_currentIndexChanged(int index)
{
    // Index -1 means no current row, and the size rows then stay as they are.
    if (index != -1)
        showSizeRows(index == 1);
}

void CStartRunDialog::on_m_pStartB_clicked()
{
    // Looked up again instead of keeping a pointer, as the simulation may be gone since the dialog
    // was loaded.
    CDravoSimulation* simulation = CDravoModule::findSimulation(m_nSimulationId);
    if (!simulation) {
        reject();
        return;
    }
    const QString solver = ui->m_pSolverPathE->text();
    if (solver.isEmpty() || !QFileInfo(solver).isFile()) {
        Prompt().message(this, PromptCritical, tr("Invalid Solver"), tr("Please select the desired solver to run"));
        return;
    }
    // getUsedWorkingDirectory works on the simulation's own setting, so the typed directory has to
    // be set before it can be tested. The previous one is put back when the result is empty.
    const QString previousDirectory = simulation->getWorkingDirectory();
    simulation->setWorkingDirectory(ui->m_pWorkingDirectoryE->text());
    const QString used = simulation->getUsedWorkingDirectory();
    if (used.isEmpty()) {
        simulation->setWorkingDirectory(previousDirectory);
        Prompt().message(this, PromptCritical, tr("Invalid Directory"), tr("Please set the working directory"));
        return;
    }

    bool continueRun = false;
    const QDir restart(QDir(used).absolutePath() + QDir::separator() + "restart");
    // The question comes up only if the "restart" folder has at least one entry ending in .load;
    // otherwise the run counts as new.
    if (restart.exists() && !restart.entryList({"*.load"}, QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty()) {
        QMenu menu;
        QAction* continueAction = menu.addAction(tr("Continue Simulation"));
        QAction* restartAction = menu.addAction(tr("Restart Simulation"));
        QAction* chosen = Prompt().menu(&menu, QCursor::pos());
        // Closing the menu without a choice cancels Start and leaves the dialog open.
        if (chosen != continueAction && chosen != restartAction)
            return;
        continueRun = chosen == continueAction;
    }

    const int method = ui->m_pCropMethodCB->currentIndex();
    simulation->setCropMethod(method);
    // The size field is hidden for the other methods, so its value is stored only for method 1.
    if (method == 1)
        simulation->setCropMaximumPoints(ui->m_pCropSizeE->value());
    simulation->setSolverPath(solver);
    simulation->setWorkingDirectory(ui->m_pWorkingDirectoryE->text());
    simulation->setBoardCount(ui->m_pBoardCountE->value());
    simulation->setCorePerBoardCount(ui->m_pCoresPerBoardE->value());
    // Written on every accepted Start, so a true left from an earlier run is reset when there is
    // nothing to continue.
    simulation->setContinueRun(continueRun);
    accept();
}

void CStartRunDialog::on_m_pCancelB_clicked()
{
    reject();
}
