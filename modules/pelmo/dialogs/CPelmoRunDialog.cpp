#include "modules/pelmo/dialogs/CPelmoRunDialog.h"
#include "ui_CPelmoRunDialog.h"

#include "framework/CItem.h"
#include "framework/IPrompt.h"
#include "modules/pelmo/model/CPelmoSimulation.h"
#include "modules/pelmo/module/CPelmoModule.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QMenu>

CPelmoRunDialog::CPelmoRunDialog(QWidget* parent) : QDialog(parent), ui(new Ui::CPelmoRunDialog)
{
    ui->setupUi(this);
}

CPelmoRunDialog::~CPelmoRunDialog()
{
    delete ui;
}

void CPelmoRunDialog::setSimulationId(qint64 simulationId)
{
    CPelmoSimulation* simulation = CPelmoModule::findSimulation(simulationId);
    if (!simulation)
    {
        reject();
        return;
    }
    m_nSimulationId = simulationId;
    m_bFilling = true;
    ui->m_pProcessCountE->setValue(int(simulation->getParameterInt("Run.ProcessCount", 1)));
    ui->m_pWorkingDirectoryE->setText(simulation->getWorkingDirectory());
    ui->m_pSolverPathE->setText(simulation->getSolverPath());
    m_bFilling = false;
    // A stored count outside the box's range is written back clamped.
    on_m_pProcessCountE_valueChanged(ui->m_pProcessCountE->value());
}

void CPelmoRunDialog::on_m_pProcessCountE_valueChanged(int value)
{
    CPelmoSimulation* simulation = CPelmoModule::findSimulation(m_nSimulationId);
    if (simulation && !m_bFilling)
        simulation->setParameter("Run.ProcessCount", qint64(value), qint64(1));
}

void CPelmoRunDialog::on_m_pWorkingDirectoryE_editingFinished()
{
    if (CPelmoSimulation* simulation = CPelmoModule::findSimulation(m_nSimulationId))
        simulation->setWorkingDirectory(ui->m_pWorkingDirectoryE->text());
}

void CPelmoRunDialog::on_m_pSolverPathE_editingFinished()
{
    if (CPelmoSimulation* simulation = CPelmoModule::findSimulation(m_nSimulationId))
        simulation->setSolverPath(ui->m_pSolverPathE->text());
}

void CPelmoRunDialog::on_m_pStartB_clicked()
{
    CPelmoSimulation* simulation = CPelmoModule::findSimulation(m_nSimulationId);
    if (!simulation)
        return;
    on_m_pWorkingDirectoryE_editingFinished();
    on_m_pSolverPathE_editingFinished();
    auto fail = [this](const QString& title, const QString& text) {
        Prompt().message(this, PromptCritical, title, text, PromptButton::Ok);
    };
    const bool remote = simulation->getParameterBool("Run.IsRemoteServer", false);
    const qint64 count = remote ? simulation->getRemoteServerProcessCount() : ui->m_pProcessCountE->value();
    if (count <= 0)
    {
        fail(QStringLiteral("Invalid Process"), QStringLiteral("Please set a valid process count"));
        return;
    }
    const QString directory = ui->m_pWorkingDirectoryE->text();
    if (directory.isEmpty() || (!remote && !QFile::exists(directory)))
    {
        fail(QStringLiteral("Working Directory"), QStringLiteral("Please set a valid working directory"));
        return;
    }
    const QString solver = ui->m_pSolverPathE->text();
    if (solver.isEmpty() || (!remote && !QFile::exists(solver)))
    {
        fail(QStringLiteral("Solver Path"), QStringLiteral("Please set a valid solver path"));
        return;
    }
    // Saved results of the first block offer a continued run.
    bool continueRun = false;
    const QVector<CItem*> blocks = simulation->getItemList(0);
    const QStringList saved = remote ? QStringList() : QDir(directory + QStringLiteral("/save")).entryList();
    if (!blocks.isEmpty())
    {
        const QString prefix = blocks.first()->getName(0);
        for (const QString& name : saved)
        {
            if (!name.startsWith(prefix))
                continue;
            QMenu menu;
            QAction* continueA = menu.addAction(QStringLiteral("Continue Simulation"));
            QAction* restartA = menu.addAction(QStringLiteral("Restart Simulation"));
            QAction* chosen = Prompt().menu(&menu, QCursor::pos());
            if (chosen != continueA && chosen != restartA)
                return;
            continueRun = chosen == continueA;
            break;
        }
    }
    simulation->setIsContinueSimulation(continueRun);
    accept();
}

void CPelmoRunDialog::on_m_pCancelB_clicked()
{
    reject();
}
