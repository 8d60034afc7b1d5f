/*
 * Writes a series of cases that differ in one parameter, each in its own numbered directory. The
 * caller first fills the choices through setParameterList; Create then checks the range, changes
 * the live solver case by case, saves and prepares each case, and finally puts the captured solver
 * and file state back.
 */
#include "modules/dravo/dialogs/CSweepSimulationDialog.h"

#include "framework/CDebugger.h"
#include "framework/CModuleManager.h"
#include "framework/IPrompt.h"
#include "modules/dravo/module/CDravoModule.h"
#include "modules/dravo/model/CDravoSimulation.h"
#include "ui/dialogs/CFileBrowser.h"
#include "ui_CSweepSimulationDialog.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace
{
// The text as a finite number; false when it is empty or no number.
bool readNumber(const QString& text, double* value)
{
    bool ok = false;
    *value = text.trimmed().toDouble(&ok);
    return !text.trimmed().isEmpty() && ok && std::isfinite(*value);
}
} // namespace

CSweepSimulationDialog::CSweepSimulationDialog(qint64 simulationId, QWidget* parent)
    : QDialog(parent), ui(new Ui::CSweepSimulationDialog), m_nSimulationId(simulationId)
{
    ui->setupUi(this);
}

CSweepSimulationDialog::~CSweepSimulationDialog()
{
    delete ui;
}

void CSweepSimulationDialog::setParameterList(const QStringList& names, const QStringList& keys,
                                              const QVector<double>& defaults, const QVector<Check_e>& checks,
                                              const QVector<qint64>& entries)
{
    ui->m_pParameterCB->clear();
    ui->m_pParameterCB->addItems(names);
    ui->m_pParameterCB->setCurrentIndex(names.isEmpty() ? -1 : 0);
    // The four lists run parallel to the names: the combo box row is the index into each. Create
    // checks every list's size by itself, so a shorter list just leaves its setting out.
    m_sKeyList = keys;
    m_dDefaultList = defaults;
    m_eCheckList = checks;
    m_nEntryList = entries;
}

void CSweepSimulationDialog::on_m_pCreateB_2_clicked()
{
    double minimum = 0;
    double maximum = 0;
    if (!readNumber(ui->m_pMinimumE->text(), &minimum)) {
        Prompt().message(this, PromptCritical, tr("Invalid Value"), tr("Invalid minimum value"));
        return;
    }
    if (!readNumber(ui->m_pMaximumE->text(), &maximum)) {
        Prompt().message(this, PromptCritical, tr("Invalid Value"), tr("Invalid maximum value"));
        return;
    }
    // Equal ends are refused too, so the range below is greater than zero.
    if (minimum >= maximum) {
        Prompt().message(this, PromptCritical, tr("Invalid Range"), tr("Please enter a valid range"));
        return;
    }
    const QString base = CFileBrowser::getExistingDirectory(nullptr, tr("Select Base Directory"), QString());
    // Looked up after the directory browser has closed, since the simulation could go away while
    // it is open.
    CDravoSimulation* simulation = CDravoModule::findSimulation(m_nSimulationId);
    if (base.isEmpty() || !simulation)
        return;
    CModuleInterface* module = ModuleManager()->getModule(simulation->getModuleType());
    if (!module)
        return;

    // The loop works on the live simulation, so its state is captured here and put back after the
    // loop. A return added between the two would leave the last case's values in the simulation.
    CSolver& solver = simulation->getSolver();
    const QByteArray settings = solver.saveToByteArray();
    const QString fileName = simulation->getFileName();
    const QByteArray savedModel = simulation->getSavedDataByteArray();
    const QByteArray savedDisplay = simulation->getSavedDisplayByteArray();

    const int index = ui->m_pParameterCB->currentIndex();
    // CheckUnchanged keeps the present flag. It is set once, before the loop, so the cases share
    // it.
    if (index >= 0 && index < m_eCheckList.size() && m_eCheckList[index] != CheckUnchanged)
        solver.setFlowUseISA(m_eCheckList[index] == CheckTrue);
    // An entry of -1 leaves Flow.Entry as it is.
    if (index >= 0 && index < m_nEntryList.size() && m_nEntryList[index] != -1)
        solver.setParameter("Flow.Entry", m_nEntryList[index], qint64(0));
    const QString key = index >= 0 && index < m_sKeyList.size() ? m_sKeyList[index] : QString();
    const double def = index >= 0 && index < m_dDefaultList.size() ? m_dDefaultList[index] : 999999.0;

    const int count = ui->m_pValuesE->value();
    const double range = maximum - minimum;
    for (int j = 0; j < count; ++j) {
        // Both ends are included: 5 values from 0 to 2 give 0, 0.5, 1, 1.5 and 2.
        const double value = j * range / (count - 1) + minimum;
        // Without a key no parameter is changed, but the cases are still written.
        if (!key.isEmpty())
            solver.setParameter(key, value, def);
        const QString directory = base + QDir::separator() + QStringLiteral("case%1").arg(j + 1);
        // An existing directory is used again. When one cannot be made, that case is skipped after
        // a warning and the sweep goes on, so the numbering keeps a gap.
        if (!QFileInfo(directory).isDir() && !QDir().mkdir(directory)) {
            Prompt().message(this, PromptWarning, tr("Create Directory"),
                             tr("Failed to create directory %1").arg(directory));
            continue;
        }
        // A failed group change is only logged; the case is still written.
        if (!simulation->getOSGroup().isEmpty() && !ISimulation::setFileOSGroup(directory, simulation->getOSGroup()))
            Debugger()->Debug(QStringLiteral("Failed to give %1 to group %2").arg(directory, simulation->getOSGroup()));
        // A case whose file was not written gets no run: its directory would be the
        // previous case's, whose input file it would overwrite.
        if (!module->startSaveSimulation(directory + QDir::separator() + "simulation.tavlo", m_nSimulationId))
            continue;
        // Has to follow the save, which gives the simulation this case's file and so its
        // directory.
        simulation->prepareRun(false);
    }

    solver.loadFromByteArray(settings, 1.0);
    simulation->setFileName(fileName);
    simulation->setSavedDataByteArray(savedModel);
    simulation->setSavedDisplayByteArray(savedDisplay);
    // Accepted even when some cases were skipped, so acceptance does not tell that every case
    // exists.
    accept();
}

void CSweepSimulationDialog::on_m_pCancelB_2_clicked()
{
    reject();
}
