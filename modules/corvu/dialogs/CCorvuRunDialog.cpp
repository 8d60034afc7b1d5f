#include "modules/corvu/dialogs/CCorvuRunDialog.h"

#include "framework/CItem.h"
#include "framework/CSimulationManager.h"
#include "framework/IPrompt.h"
#include "modules/corvu/model/CCorvuSimulation.h"
#include "modules/corvu/module/CCorvuModule.h"
#include "ui_CCorvuRunDialog.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QMenu>

CCorvuRunDialog::CCorvuRunDialog(QWidget* parent) : QDialog(parent), ui(new Ui::CCorvuRunDialog)
{
    ui->setupUi(this);
}

CCorvuRunDialog::~CCorvuRunDialog()
{
    delete ui;
}

void CCorvuRunDialog::critical(const QString& title, const QString& text)
{
    Prompt().message(this, PromptCritical, title, text, PromptButton::Ok);
}

void CCorvuRunDialog::setSimulationId(qint64 id)
{
    const CCorvuSimulation* simulation = CCorvuModule::findSimulation(id);
    if (!simulation) {
        reject();
        return;
    }
    m_nSimulationId = id;
    const qint64 method = simulation->getParameterInt("Run.ParallelMethod", 0);
    ui->m_pParallelMethodCB->setCurrentIndex(int(method));
    on_m_pParallelMethodCB_currentIndexChanged(ui->m_pParallelMethodCB->currentIndex());
    ui->m_pProcessCountE->setValue(int(simulation->getParameterInt("Run.ProcessCount", 1)));
    const int server = simulation->getParameterBool("Run.IsRemoteServer", false) ? 1 : 0;
    ui->m_pServerCB->setCurrentIndex(server);
    on_m_pServerCB_currentIndexChanged(server);
    ui->m_pServerCB->setItemText(1, tr("Remote (%1 processes)").arg(simulation->getRemoteServerProcessCount()));
    ui->m_pWorkingDirectoryE->setText(simulation->getWorkingDirectory());
    ui->m_pSolverPathE->setText(simulation->getSolverPath());
}

void CCorvuRunDialog::on_m_pParallelMethodCB_currentIndexChanged(int index)
{
    const bool local = ui->m_pServerCB->currentIndex() == 0;
    ui->m_pProcessCountT->setVisible(index != 1 && local);
    ui->m_pProcessCountE->setVisible(index != 1 && local);
    if (CCorvuSimulation* simulation = CCorvuModule::findSimulation(m_nSimulationId))
        simulation->setParameter("Run.ParallelMethod", qint64(index), qint64(0));
}

void CCorvuRunDialog::on_m_pProcessCountE_valueChanged(int value)
{
    if (CCorvuSimulation* simulation = CCorvuModule::findSimulation(m_nSimulationId))
        simulation->setParameter("Run.ProcessCount", qint64(value), qint64(1));
}

void CCorvuRunDialog::on_m_pServerCB_currentIndexChanged(int index)
{
    const bool visible = ui->m_pParallelMethodCB->currentIndex() != 1 && index != 1;
    ui->m_pProcessCountT->setVisible(visible);
    ui->m_pProcessCountE->setVisible(visible);
    if (CCorvuSimulation* simulation = CCorvuModule::findSimulation(m_nSimulationId))
        simulation->setParameter("Run.IsRemoteServer", index == 1, false);
}

void CCorvuRunDialog::on_m_pWorkingDirectoryE_editingFinished()
{
    if (CCorvuSimulation* simulation = CCorvuModule::findSimulation(m_nSimulationId))
        simulation->setWorkingDirectory(ui->m_pWorkingDirectoryE->text());
}

void CCorvuRunDialog::on_m_pSolverPathE_editingFinished()
{
    if (CCorvuSimulation* simulation = CCorvuModule::findSimulation(m_nSimulationId))
        simulation->setSolverPath(ui->m_pSolverPathE->text());
}

void CCorvuRunDialog::on_m_pStartB_clicked()
{
    CCorvuSimulation* simulation = CCorvuModule::findSimulation(m_nSimulationId);
    if (!simulation)
        return;
    // Texts typed but not yet confirmed count as edited.
    on_m_pWorkingDirectoryE_editingFinished();
    on_m_pSolverPathE_editingFinished();
    const bool remote = simulation->getParameterBool("Run.IsRemoteServer", false);
    if (remote) {
        if (simulation->getRemoteServerIdList().isEmpty()) {
            critical(tr("Invalid Servers"), tr("Please set the remote server(s)"));
            return;
        }
        if (simulation->getRemoteServerProcessCount() <= 0) {
            critical(tr("Invalid Process"), tr("Please set a valid process count"));
            return;
        }
    }
    const QString directory = ui->m_pWorkingDirectoryE->text();
    // A remote directory and solver are checked on the remote computer when the run starts.
    if (directory.isEmpty() || (!remote && !QFile::exists(directory))) {
        critical(tr("Working Directory"), tr("Please set a valid working directory"));
        return;
    }
    const QString solver = ui->m_pSolverPathE->text();
    if (solver.isEmpty() || (!remote && !QFile::exists(solver))) {
        critical(tr("Solver Path"), tr("Please set a valid solver path"));
        return;
    }
    bool continueRun = false;
    const QVector<CItem*> blocks = simulation->getItemList(0);
    if (!remote && !blocks.isEmpty()) {
        const QString name = blocks.first()->getName(0);
        const QDir save(directory + QStringLiteral("/save"));
        const QStringList entries = save.exists() ? save.entryList(QDir::AllEntries | QDir::NoDotAndDotDot) : QStringList();
        for (const QString& entry : entries) {
            if (!entry.startsWith(name))
                continue;
            QMenu menu;
            QAction* continueA = menu.addAction(tr("Continue Simulation"));
            menu.addAction(tr("Restart Simulation"));
            QAction* chosen = Prompt().menu(&menu, QCursor::pos());
            if (!chosen)
                return;
            continueRun = chosen == continueA;
            break;
        }
    }
    simulation->setIsContinueSimulation(continueRun);
    accept();
}

void CCorvuRunDialog::on_m_pCancelB_clicked()
{
    reject();
}
