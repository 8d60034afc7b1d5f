// The Multiple Component Gas page: presets, gas components and their fractions,
// the dominant component, the reactions file, chemistry models, databases and
// tabulation.

#include "modules/dravo/docks/CSolverDataDock.h"

#include "core/RegularFile.h"
#include "ui_CSolverDataDock.h"

#include "framework/CPreferences.h"
#include "framework/IPrompt.h"
#include "modules/dravo/model/CDravoSimulation.h"
#include "modules/dravo/solver/CSolverExporter.h"
#include "modules/common/GasComponents.h"
#include "ui/dialogs/CFileBrowser.h"
#include "ui/dialogs/CListDialog.h"
#include "ui/dialogs/CMultiChoiceDialog.h"
#include "ui/widgets/FiniteNumber.h"

#include <QCompleter>
#include <QFile>
#include <QFileInfo>
#include <QScopedValueRollback>

namespace
{
// Serves as the default of real parameters that have no natural one; refreshChemistryModels shows
// a parameter equal to it as an empty field.
constexpr double NotSet = 999999;
// A reactions file longer than this is not read.
constexpr qint64 MaximumReactionFileSize = 4 * 1024 * 1024;
// A longer line of a reactions file is read in pieces, none of which is a reaction.
constexpr qint64 MaximumReactionLineLength = 4096;
// The longest reactions-file path the solver takes.
constexpr int MaximumReactionPathLength = 249;

// Parse rule of the real fields: empty stands for the default; no number or a negative one: false.
bool readNonNegative(const QString& text, double def, double* value)
{
    // Zero passes. On false the target may already hold the refused number, so callers must not
    // use it. The default is handed over without a check of its sign.
    switch (readFiniteNumber(text, value))
    {
    case FiniteTextEmpty:
        *value = def;
        return true;
    case FiniteTextNumber:
        return *value >= 0;
    default:
        return false;
    }
}

// Text shown for a fraction.
QString fractionText(double value)
{
    // Ten significant digits, so a fraction such as 33.333333333333 appears as 33.33333333.
    return QString::number(value, 'g', 10);
}
} // namespace

// --- Preset and component table -----------------------------------------------------

void CSolverDataDock::on_m_pMCGPresetCB_currentIndexChanged(int index)
{
    const CDravoSimulation* simulation = boundSimulation();
    if (m_bIsUpdating || !simulation)
        return;
    const qint64 preset = valueAt(getMCGPresetValueList(), index);
    // The stored preset's components stay as the user left them.
    if (preset != simulation->getSolver().getParameterInt("Yuvo.MCGPreset", MCGPresetDunnKang_5sp))
        editSolver([preset](CSolver& solver) { solver.setMCGPreset(preset); });
    // The rule reads the preset from the solver, so it has to follow the edit. The table is
    // rebuilt only for a preset whose components cannot be edited; for an editable one the rows
    // shown stay.
    applyPresetRule();
    if (!isEditablePreset(preset))
        resetComponentsTable();
}

void CSolverDataDock::applyPresetRule()
{
    const CDravoSimulation* simulation = boundSimulation();
    if (!simulation)
        return;
    const CSolver& solver = simulation->getSolver();
    const bool mcg = solver.getNumericalPhysicalModel() == PhysicalModelMCG;
    const qint64 preset = solver.getParameterInt("Yuvo.MCGPreset", MCGPresetDunnKang_5sp);
    // Two separate conditions on top of the MCG model: the reactions file needs the custom preset,
    // while adding and removing components needs any preset that isEditablePreset accepts.
    enableAll({ui->m_pReactionsFileT, ui->m_pReactionsFileE, ui->m_pReactionsFileB},
               mcg && preset == MCGPresetCustom);
    enableAll({ui->m_pRemoveComponentB, ui->m_pAddComponentB}, mcg && isEditablePreset(preset));
}

// Keeps the rule that the dominant component is one of the active ones. With 0, 3 and 5 active and
// 3 dominant, removing 3 makes 0 dominant. Without active components the stored id stays. Call it
// inside the same edit that changes the components, so that no edit ends with the rule broken.
void CSolverDataDock::keepDominantActive(CSolver& solver)
{
    const QVector<qint64> ids = solver.getYuvoActiveIdList();
    if (!ids.isEmpty() && !ids.contains(solver.getParameterInt("Yuvo.DominantComponent", 0)))
        solver.setParameter("Yuvo.DominantComponent", ids.first(), qint64(0));
}

void CSolverDataDock::resetComponentsTable()
{
    const CDravoSimulation* simulation = boundSimulation();
    if (!simulation)
        return;
    // Filling cells emits itemChanged, which would write the shown fractions back to the solver.
    // The rollback restores the former value instead of setting false, so a call made during a
    // larger refresh does not unmute the handlers early.
    const QScopedValueRollback<bool> guard(m_bIsUpdating, true);
    const CSolver& solver = simulation->getSolver();
    const QVector<qint64> ids = solver.getYuvoActiveIdList();
    const qint64 dominant = solver.getParameterInt("Yuvo.DominantComponent", 0);
    const QStringList& names = getComponentNameList();
    CTableWidget* table = ui->m_pComponentsTable;
    table->setRowCount(ids.size());
    for (int row = 0; row < ids.size(); ++row)
    {
        const qint64 id = ids.at(row);
        auto* name = new QTableWidgetItem(names.value(int(id)));
        name->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        // The dominant component shows "Inert" in place of a fraction, and its cell cannot be
        // edited; all other fractions can.
        const bool inert = id == dominant;
        auto* fraction = new QTableWidgetItem(inert ? QString("Inert") : fractionText(solver.getYuvoComponentFraction(id)));
        fraction->setFlags(inert ? Qt::ItemIsSelectable | Qt::ItemIsEnabled
                                 : Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled);
        Preferences()->updateFont(name, false);
        Preferences()->updateFont(fraction, false);
        // The table takes ownership of both items and deletes those they replace.
        table->setItem(row, 0, name);
        table->setItem(row, 1, fraction);
        if (inert)
            table->setRowColor(row, QColor(Qt::lightGray));
    }
    // The inert component's field names the table's inert row, empty without components.
    ui->m_pDominantComponentE->setText(ids.contains(dominant) ? names.value(int(dominant)) : QString());
}

void CSolverDataDock::on_m_pAddComponentB_clicked()
{
    const CDravoSimulation* simulation = boundSimulation();
    if (!simulation || !isEditablePreset(simulation->getSolver().getParameterInt("Yuvo.MCGPreset", MCGPresetDunnKang_5sp)))
        return;
    QVector<qint64> candidates;
    QStringList names;
    // Both lists grow together, so a dialog row leads back to an id. With five components of which
    // 1 and 3 are active, the candidates are 0, 2 and 4, and row 1 means id 2.
    for (int id = 0; id < getComponentNameList().size(); ++id)
        if (!simulation->getSolver().getYuvoActive(id))
        {
            candidates << id;
            names << getComponentNameList().at(id);
        }
    CListDialog dialog;
    dialog.setWindowTitle("Append Components");
    dialog.setColumnCount(1);
    dialog.setHeadline("Component");
    dialog.enableFilter(true, true);
    dialog.setSelectionMode(QAbstractItemView::ExtendedSelection);
    dialog.setItems(names, 0, false);
    if (Prompt().dialog(&dialog) != QDialog::Accepted)
        return;
    QVector<qint64> chosen;
    // Rows outside the candidates are ignored; if none remains, no edit is made.
    for (qint64 row : dialog.getSelectedItems())
        if (row >= 0 && row < candidates.size())
            chosen << candidates.at(int(row));
    if (chosen.isEmpty())
        return;
    editSolver([chosen](CSolver& solver) {
        for (qint64 id : chosen)
            solver.setComponentActive(id, true);
        // Needed here too: if the stored dominant id was not active, the first active component
        // takes its place.
        keepDominantActive(solver);
    });
    resetComponentsTable();
}

void CSolverDataDock::on_m_pRemoveComponentB_clicked()
{
    const CDravoSimulation* simulation = boundSimulation();
    if (!simulation || !isEditablePreset(simulation->getSolver().getParameterInt("Yuvo.MCGPreset", MCGPresetDunnKang_5sp)))
        return;
    QVector<qint64> chosen;
    // Selecting a whole row gives two items, name and fraction, hence the check for an id already
    // chosen. The id is the name's position in the component name list, so the name cells must
    // hold those names unchanged.
    for (QTableWidgetItem* item : ui->m_pComponentsTable->selectedItems())
    {
        const QTableWidgetItem* name = ui->m_pComponentsTable->item(item->row(), 0);
        const int id = name ? getComponentNameList().indexOf(name->text()) : -1;
        if (id >= 0 && !chosen.contains(id))
            chosen << id;
    }
    if (chosen.isEmpty())
        return;
    editSolver([chosen](CSolver& solver) {
        for (qint64 id : chosen)
            solver.setComponentActive(id, false);
        // Runs after all removals, so the new dominant component is picked from what is really
        // left.
        keepDominantActive(solver);
    });
    resetComponentsTable();
}

void CSolverDataDock::on_m_pComponentsTable_itemChanged(QTableWidgetItem* item)
{
    const CDravoSimulation* simulation = boundSimulation();
    // Names sit in column 0 and are never edited; only a fraction typed by the user in column 1
    // goes on.
    if (m_bIsUpdating || !simulation || !item || item->column() != 1)
        return;
    const QTableWidgetItem* name = ui->m_pComponentsTable->item(item->row(), 0);
    const int id = name ? getComponentNameList().indexOf(name->text()) : -1;
    if (id < 0)
        return;
    double value = 0;
    // The range is above 0 up to and including 100: "0" and "100.5" are refused, "100" is stored.
    if (readFiniteNumber(item->text(), &value) == FiniteTextNumber && value > 0 && value <= 100)
    {
        editSolver([id, value](CSolver& solver) { solver.setYuvoComponentFraction(id, value); });
        return;
    }
    // The stored value goes back into the cell, shown as the table shows it.
    const QScopedValueRollback<bool> guard(m_bIsUpdating, true);
    // Setting the text emits itemChanged again, so the guard above is needed to keep this handler
    // from running a second time on the restored value.
    item->setText(fractionText(simulation->getSolver().getYuvoComponentFraction(id)));
}

void CSolverDataDock::on_m_pSetDefaultFractionB_clicked()
{
    if (!boundSimulation())
        return;
    if (Prompt().message(nullptr, PromptWarning, tr("Reset Fractions"),
                         "Would you like to reset the components' fraction?", PromptButton::Yes | PromptButton::No,
                         PromptButton::No, QString()) != PromptButton::Yes)
        return;
    // Removes the stored fractions altogether instead of writing numbers. The table rebuilt below
    // shows what the solver reports with none stored.
    editSolver([](CSolver& solver) { solver.clearSubParameter("Yuvo.ComponentFraction"); });
    resetComponentsTable();
}

// --- Dominant component ------------------------------------------------------------

void CSolverDataDock::on_m_pDominantComponentE_textChanged(const QString& text)
{
    // Rebuilds the suggestions on each text change from the table's names that begin with the
    // text, in any letter case. While the page is being updated the list stays empty, so no names
    // are offered for text set from code.
    QStringList names;
    if (!m_bIsUpdating)
        for (int row = 0; row < ui->m_pComponentsTable->rowCount(); ++row)
        {
            const QTableWidgetItem* item = ui->m_pComponentsTable->item(row, 0);
            if (item && item->text().startsWith(text, Qt::CaseInsensitive))
                names << item->text();
        }
    auto* completer = new QCompleter(names, ui->m_pDominantComponentE);
    // The names were already filtered above, so the popup shows them all without filtering again.
    completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    if (QCompleter* old = ui->m_pDominantComponentE->completer())
        old->deleteLater();
    ui->m_pDominantComponentE->setCompleter(completer);
}

void CSolverDataDock::on_m_pDominantComponentE_returnPressed()
{
    const CDravoSimulation* simulation = boundSimulation();
    if (!simulation)
        return;
    const CSolver& solver = simulation->getSolver();
    const QString text = ui->m_pDominantComponentE->text().trimmed();
    const QStringList& names = getComponentNameList();
    // The exact name first; else a name of an active component that differs only in letter case.
    int id = names.indexOf(text);
    // Also tried when the exact name belongs to an inactive component. If "n2" is typed and N2 is
    // active, the loop finds it; if nothing active matches, the check below ends without an edit.
    if (id < 0 || !solver.getYuvoActive(id))
        for (qint64 active : solver.getYuvoActiveIdList())
            if (names.value(int(active)).compare(text, Qt::CaseInsensitive) == 0)
            {
                id = int(active);
                break;
            }
    if (id < 0 || !solver.getYuvoActive(id) || id == solver.getParameterInt("Yuvo.DominantComponent", 0))
        return;
    // The casts keep the id an integer of the type the parameter is read with. The table rebuilt
    // afterwards moves the inert row and puts the component's own spelling into the field.
    editSolver([id](CSolver& s) { s.setParameter("Yuvo.DominantComponent", qint64(id), qint64(0)); });
    resetComponentsTable();
}

// --- Reactions file -------------------------------------------------------------------

void CSolverDataDock::on_m_pReactionsFileE_textChanged(const QString& text)
{
    if (m_bIsUpdating)
        return;
    // Runs for every change of the text, not only at the end of typing. A refused text stays in
    // the field with a mark, while the solver keeps the last accepted path.
    if (CSolverExporter::hasControlCharacter(text))
    {
        markField(ui->m_pReactionsFileE, "A path cannot hold a line break or another control character");
        return;
    }
    // A path of 249 characters is stored, one of 250 is not.
    if (text.size() > MaximumReactionPathLength)
    {
        markField(ui->m_pReactionsFileE,
                  QString("The path is longer than %1 characters and is not stored").arg(MaximumReactionPathLength));
        return;
    }
    unmarkField(ui->m_pReactionsFileE);
    editSolver([text](CSolver& solver) { solver.setYuvoReactionFile(text); });
}

void CSolverDataDock::on_m_pReactionsFileB_clicked()
{
    const QString file = CFileBrowser::getOpenFileName(this, tr("Select reactions file"), ui->m_pReactionsFileE->text(),
                                                       tr("All Files (*)"));
    if (file.isEmpty() || file == ui->m_pReactionsFileE->text())
        return;
    // Setting the text runs the textChanged handler, which stores the path; the species are then
    // read from the file itself.
    ui->m_pReactionsFileE->setText(file);
    updateValidComponentList(file);
    // Without recognised species there is nothing to ask, and the components stay as they are.
    if (m_nValidComponentList.isEmpty() || !boundSimulation())
        return;
    CMultiChoiceDialog dialog;
    dialog.setChoiceCount(3);
    dialog.setHeadline(QString("The selected reaction file contains %1 species. What would you like to do?")
                           .arg(m_nValidComponentList.size()));
    dialog.setChoiceText(QStringList{"Append species", "Replace species", "Ignore"});
    if (Prompt().dialog(&dialog) != QDialog::Accepted)
        return;
    // The indexes follow the order of the choice texts: 0 appends, 1 replaces, 2 leaves the
    // components alone.
    const qint64 choice = dialog.getChoiceIndex();
    if (choice != 0 && choice != 1)
        return;
    // A copy goes into the edit, so it does not depend on the member, which
    // updateValidComponentList clears and fills again.
    const QVector<qint64> species = m_nValidComponentList;
    // With 0 and 2 active and a file holding 2 and 5, appending gives 0, 2 and 5, replacing gives
    // 2 and 5. The dominant component is checked last, as replacing may have dropped it.
    editSolver([species, choice](CSolver& solver) {
        for (qint64 id : species)
            solver.setComponentActive(id, true);
        if (choice == 1)
            for (qint64 id : solver.getYuvoActiveIdList())
                if (!species.contains(id))
                    solver.setComponentActive(id, false);
        keepDominantActive(solver);
    });
    resetComponentsTable();
}

void CSolverDataDock::updateValidComponentList(const QString& file)
{
    // A file read before is read again only when it changed.
    const QFileInfo info(file);
    // A file that does not exist gets a null time. Two null times are equal, so asking again for
    // the same missing file returns early with the empty list.
    const QDateTime modified = info.exists() ? info.lastModified() : QDateTime();
    if (file == m_sReactionFile && modified == m_ReactionFileTime && !file.isEmpty())
        return;
    // Path and time are noted before the file is read, so a file that was too large or could not
    // be opened is not tried again until one of them changes.
    m_sReactionFile = file;
    m_ReactionFileTime = modified;
    m_nValidComponentList.clear();
    // Paths come with simulation files of others: read only a regular file of sensible size.
    if (file.isEmpty() || info.size() > MaximumReactionFileSize)
        return;
    // The size limit is handed on to the reading as well, so it does not rest only on the size
    // seen beforehand. A file of exactly the maximum size is still read.
    QFile reactions(file);
    if (!RegularFile::open(reactions, QIODevice::ReadOnly | QIODevice::Text))
        return;
    m_nValidComponentList = ExtractReactionSpecies(reactions, MaximumReactionFileSize, MaximumReactionLineLength);
}

// --- Chemistry models -----------------------------------------------------------------

void CSolverDataDock::applyKineticsRule(qint64 kinetics)
{
    const CDravoSimulation* simulation = boundSimulation();
    const bool brisca = simulation && simulation->getSolver().getYuvoCreateBrisca();
    // Batch mode keeps the preset, reactions-file and disable-kinetics widgets hidden.
    const bool batch = getIsBatchMode();
    const bool kineticsOn = kinetics == ChemicalKineticsNonEquilibrium;
    const bool equilibrium = kinetics == ChemicalKineticsEquilibrium;
    showAll({ui->m_pNeqModelLimiterT, ui->m_pNeqModelLimiterCB, ui->m_pChemicalEquillibriumT,
                ui->m_pChemicalEquillibriumCB},
               kineticsOn);
    showAll({ui->m_pReactionsFileT, ui->m_pReactionsFileE, ui->m_pReactionsFileB, ui->m_pDisableChemicalKineticsCB,
                ui->m_pMCGPresetT, ui->m_pMCGPresetCB},
               kineticsOn && !batch);
    showAll({ui->m_pBriscaDBPathT, ui->m_pBriscaDBPathE, ui->m_pBriscaDBPathB, ui->m_pTabulateCB}, equilibrium);
    // The tabulation limits need both equilibrium kinetics and a ticked tabulate box; the box
    // itself needs only equilibrium.
    showAll({ui->m_pTabulatePressureT, ui->m_pTabulatePMinT, ui->m_pTabulatePMaxT, ui->m_pTabulatePMinE,
                ui->m_pTabulatePMaxE, ui->m_pTabulateTemperatureT, ui->m_pTabulateTMinE, ui->m_pTabulateTMaxE,
                ui->m_pTabulationResolutionT, ui->m_pTabulationResolutionE},
               equilibrium && brisca);
}

void CSolverDataDock::on_m_pChemicalKineticsCB_currentIndexChanged(int index)
{
    if (m_bIsUpdating || !boundSimulation())
        return;
    const qint64 kinetics = valueAt(getChemicalKineticsValueList(), index);
    editSolver([kinetics](CSolver& solver) { solver.setYuvoChemicalKinetics(kinetics); });
    applyKineticsRule(kinetics);
}

void CSolverDataDock::on_m_pDisableChemicalKineticsCB_clicked(bool checked)
{
    // Needs no check of m_bIsUpdating: clicked is emitted for the user's clicks, not when a
    // refresh calls setChecked.
    editSolver([checked](CSolver& solver) { solver.setParameter("Yuvo.DisableChemicalKinetics", checked, false); });
}

void CSolverDataDock::on_m_pThermalRelaxationCB_currentIndexChanged(int index)
{
    if (m_bIsUpdating || !boundSimulation())
        return;
    const qint64 relaxation = valueAt(getThermalRelaxationValueList(), index);
    editSolver([relaxation](CSolver& solver) { solver.setYuvoThermalRelaxation(relaxation); });
    // The rule comes after the edit, so that it can work on the relaxation just stored.
    applyPhysicalModelRule();
    showAll({ui->m_pVibrationalTemperatureT, ui->m_pVibrationalTemperatureE},
               relaxation == ThermalRelaxationNonEquilibrium);
}

// Common path of the real fields. With a default of 5000, an empty text stores 5000, "0" stores 0,
// and "-1" or "abc" changes nothing in the solver; the text typed stays in the field.
void CSolverDataDock::writeNonNegative(const QString& key, const QString& text, double def)
{
    double value = 0;
    if (m_bIsUpdating || !readNonNegative(text, def, &value))
        return;
    editSolver([key, value, def](CSolver& solver) { solver.setParameter(key, value, def); });
}

void CSolverDataDock::on_m_pVibrationalTemperatureE_editingFinished()
{
    // Emptying the field stores NotSet, the default the refresh reads this parameter with.
    writeNonNegative("Yuvo.VibTemperature", ui->m_pVibrationalTemperatureE->text(), NotSet);
}

void CSolverDataDock::on_m_pTransportModelCB_currentIndexChanged(int index)
{
    if (m_bIsUpdating || !boundSimulation())
        return;
    const qint64 transport = valueAt(getTransportModelValueList(), index);
    editSolver([transport](CSolver& solver) { solver.setYuvoTransportModel(transport); });
    // As with relaxation and mass diffusion, the widgets depending on the physical model are
    // brought up to date once the choice is stored.
    applyPhysicalModelRule();
}

void CSolverDataDock::on_m_pViscousModelCB_currentIndexChanged(int index)
{
    if (m_bIsUpdating)
        return;
    const qint64 viscous = valueAt(getViscousModelValueList(), index);
    editSolver([viscous](CSolver& solver) { solver.setYuvoViscousModel(viscous); });
}

void CSolverDataDock::on_m_pChemicalEquillibriumCB_currentIndexChanged(int index)
{
    if (m_bIsUpdating)
        return;
    const qint64 constant = valueAt(getChemicalEquillibriumValueList(), index);
    editSolver([constant](CSolver& solver) { solver.setYuvoChemicalEquillibrium(constant); });
}

void CSolverDataDock::on_m_pMassDiffusionCB_currentIndexChanged(int index)
{
    if (m_bIsUpdating || !boundSimulation())
        return;
    const qint64 diffusion = valueAt(getMassDiffusionValueList(), index);
    editSolver([diffusion](CSolver& solver) { solver.setYuvoMassDiffusion(diffusion); });
    applyPhysicalModelRule();
}

void CSolverDataDock::on_m_pMassDiffusionValueE_editingFinished()
{
    writeNonNegative("Yuvo.MassDiffusionValue", ui->m_pMassDiffusionValueE->text(), NotSet);
}

void CSolverDataDock::on_m_pTurbSchmidtE_editingFinished()
{
    writeNonNegative("Yuvo.TurbSchmidtValue", ui->m_pTurbSchmidtE->text(), NotSet);
}

void CSolverDataDock::on_m_pNeqModelSchemeCB_currentIndexChanged(int index)
{
    if (m_bIsUpdating || !boundSimulation())
        return;
    const qint64 scheme = valueAt(getNeqSchemeValueList(), index);
    editSolver([scheme](CSolver& solver) { solver.setYuvoNeqScheme(scheme); });
    // The sub-iteration count applies to this scheme alone; refreshChemistryModels sets the same
    // condition, so the two must be changed together.
    enableAll({ui->m_pNeqSubIterT, ui->m_pNeqSubIterE}, scheme == NeqSchemeDDADII);
}

void CSolverDataDock::on_m_pNeqModelLimiterCB_currentIndexChanged(int index)
{
    if (m_bIsUpdating)
        return;
    const qint64 limiter = valueAt(getNeqLimiterValueList(), index);
    editSolver([limiter](CSolver& solver) { solver.setYuvoNeqLimiter(limiter); });
}

void CSolverDataDock::on_m_pNeqSubIterE_valueChanged(int value)
{
    if (m_bIsUpdating)
        return;
    // Value and default are both given as qint64, the type getParameterInt is asked for when the
    // count is read back.
    editSolver([value](CSolver& solver) { solver.setParameter("Yuvo.NeqSubIterAmount", qint64(value), qint64(1)); });
}

// --- Databases and tabulation ------------------------------------------------------------

bool CSolverDataDock::acceptPathText(QLineEdit* edit)
{
    if (CSolverExporter::hasControlCharacter(edit->text()))
    {
        markField(edit, "A path cannot hold a line break or another control character");
        return false;
    }
    unmarkField(edit);
    return true;
}

void CSolverDataDock::on_m_pCanteraDBFileE_editingFinished()
{
    // A refused path is not stored; the solver keeps the former one while the field stays marked.
    if (m_bIsUpdating || !acceptPathText(ui->m_pCanteraDBFileE))
        return;
    const QString text = ui->m_pCanteraDBFileE->text();
    editSolver([text](CSolver& solver) { solver.setYuvoCanteraDBFile(text); });
}

void CSolverDataDock::on_m_pCanteraDBFileB_clicked()
{
    const QString file = CFileBrowser::getOpenFileName(this, tr("Select cantera db file"),
                                                       ui->m_pCanteraDBFileE->text(), tr("All Files (*)"));
    if (file.isEmpty())
        return;
    ui->m_pCanteraDBFileE->setText(file);
    // setText does not emit editingFinished, so the handler is called by hand; without this the
    // chosen file would be shown but never stored.
    on_m_pCanteraDBFileE_editingFinished();
}

void CSolverDataDock::on_m_pBriscaDBPathE_editingFinished()
{
    if (m_bIsUpdating || !acceptPathText(ui->m_pBriscaDBPathE))
        return;
    const QString text = ui->m_pBriscaDBPathE->text();
    editSolver([text](CSolver& solver) { solver.setYuvoBriscaDBPath(text); });
}

void CSolverDataDock::on_m_pBriscaDBPathB_clicked()
{
    const QString folder = CFileBrowser::getExistingDirectory(nullptr, "Select Brisca Path", QString());
    if (folder.isEmpty())
        return;
    ui->m_pBriscaDBPathE->setText(folder);
    // Called by hand for the same reason as with the Cantera file: text set from code does not
    // count as finished editing.
    on_m_pBriscaDBPathE_editingFinished();
}

void CSolverDataDock::on_m_pTabulateCB_clicked(bool checked)
{
    // If the edit was not made, the limits stay as they are. The box is shown only with
    // equilibrium kinetics, so here its tick alone decides about them, unlike in
    // applyKineticsRule.
    if (!editSolver([checked](CSolver& solver) { solver.setParameter("Yuvo.CreateBrisca", checked, false); }))
        return;
    showAll({ui->m_pTabulatePressureT, ui->m_pTabulatePMinT, ui->m_pTabulatePMaxT, ui->m_pTabulatePMinE,
                ui->m_pTabulatePMaxE, ui->m_pTabulateTemperatureT, ui->m_pTabulateTMinE, ui->m_pTabulateTMaxE,
                ui->m_pTabulationResolutionT, ui->m_pTabulationResolutionE},
               checked);
}

void CSolverDataDock::on_m_pTabulatePMinE_editingFinished()
{
    // The defaults in these four handlers must equal those in refreshChemistryModels, which shows
    // a value equal to its default as an empty field.
    writeNonNegative("Yuvo.TabulationPressureMin", ui->m_pTabulatePMinE->text(), 5000);
}

void CSolverDataDock::on_m_pTabulatePMaxE_editingFinished()
{
    writeNonNegative("Yuvo.TabulationPressureMax", ui->m_pTabulatePMaxE->text(), 5000000);
}

void CSolverDataDock::on_m_pTabulateTMinE_editingFinished()
{
    writeNonNegative("Yuvo.TabulationTemperatureMin", ui->m_pTabulateTMinE->text(), 50);
}

void CSolverDataDock::on_m_pTabulateTMaxE_editingFinished()
{
    writeNonNegative("Yuvo.TabulationTemperatureMax", ui->m_pTabulateTMaxE->text(), 10000);
}

void CSolverDataDock::on_m_pTabulationResolutionE_editingFinished()
{
    if (m_bIsUpdating)
        return;
    const QString text = ui->m_pTabulationResolutionE->text().trimmed();
    // Empty text means 500. Only whole decimal numbers from 0 up are taken: "250" is stored, while
    // "2.5", "1e3" and "-1" leave the stored value alone.
    qint64 value = 500;
    if (!text.isEmpty())
    {
        bool ok = false;
        value = text.toLongLong(&ok, 10);
        if (!ok || value < 0)
            return;
    }
    editSolver([value](CSolver& solver) { solver.setParameter("Yuvo.TabulationResolution", value, qint64(500)); });
}

// --- Refresh -------------------------------------------------------------------------------

void CSolverDataDock::refreshChemistryComponents(const CDravoSimulation& simulation)
{
    // Expects m_bIsUpdating to be set by the caller: the combo box and edits filled below emit
    // change signals, and their handlers would otherwise write the shown values back as edits.
    const CSolver& solver = simulation.getSolver();
    ui->m_pVibrationalTemperatureE->setText(numberText(solver.getParameterDouble("Yuvo.VibTemperature", NotSet)));
    showAll({ui->m_pVibrationalTemperatureT, ui->m_pVibrationalTemperatureE},
               solver.getYuvoThermalRelaxation() == ThermalRelaxationNonEquilibrium);

    // The stored preset is shown, never applied again: the components stay as stored.
    ui->m_pMCGPresetCB->setCurrentIndex(
        positionOf(getMCGPresetValueList(), solver.getParameterInt("Yuvo.MCGPreset", MCGPresetDunnKang_5sp)));
    applyPresetRule();
    resetComponentsTable();
    ui->m_pDisableChemicalKineticsCB->setChecked(solver.getParameterBool("Yuvo.DisableChemicalKinetics", false));
    ui->m_pTabulateCB->setChecked(solver.getYuvoCreateBrisca());
    const QString reactions = solver.getYuvoReactionFile();
    ui->m_pReactionsFileE->setText(reactions);
    // The textChanged handler, which normally removes the mark, returns early during an update, so
    // a mark left by a refused path is removed here.
    unmarkField(ui->m_pReactionsFileE);
    updateValidComponentList(reactions);
}

void CSolverDataDock::refreshChemistryModels(const CDravoSimulation& simulation)
{
    // Has the same precondition as refreshChemistryComponents: m_bIsUpdating must be set while the
    // combo boxes and the spin box get their values.
    const CSolver& solver = simulation.getSolver();
    ui->m_pMassDiffusionCB->setCurrentIndex(positionOf(getMassDiffusionValueList(), solver.getYuvoMassDiffusion()));
    // Leaves the field empty for a value equal to its default: a minimum pressure of 5000 shows
    // nothing, 6000 shows "6000". The editing handlers turn the empty text back into the same
    // default.
    auto optional = [&solver](const char* key, double def) {
        const double value = solver.getParameterDouble(key, def);
        return value == def ? QString() : QString::number(value, 'g', 6);
    };
    ui->m_pMassDiffusionValueE->setText(optional("Yuvo.MassDiffusionValue", NotSet));
    ui->m_pTurbSchmidtE->setText(optional("Yuvo.TurbSchmidtValue", NotSet));
    ui->m_pTabulatePMinE->setText(optional("Yuvo.TabulationPressureMin", 5000));
    ui->m_pTabulatePMaxE->setText(optional("Yuvo.TabulationPressureMax", 5000000));
    ui->m_pTabulateTMinE->setText(optional("Yuvo.TabulationTemperatureMin", 50));
    ui->m_pTabulateTMaxE->setText(optional("Yuvo.TabulationTemperatureMax", 10000));
    const qint64 resolution = solver.getYuvoTabulationResolution();
    ui->m_pTabulationResolutionE->setText(resolution == 500 ? QString() : QString::number(resolution));
    ui->m_pCanteraDBFileE->setText(solver.getYuvoCanteraDBFile());
    unmarkField(ui->m_pCanteraDBFileE);
    ui->m_pBriscaDBPathE->setText(solver.getYuvoBriscaDBPath());
    unmarkField(ui->m_pBriscaDBPathE);

    const qint64 kinetics = solver.getYuvoChemicalKinetics();
    ui->m_pChemicalKineticsCB->setCurrentIndex(positionOf(getChemicalKineticsValueList(), kinetics));
    ui->m_pThermalRelaxationCB->setCurrentIndex(
        positionOf(getThermalRelaxationValueList(), solver.getYuvoThermalRelaxation()));
    ui->m_pTransportModelCB->setCurrentIndex(positionOf(getTransportModelValueList(), solver.getYuvoTransportModel()));
    ui->m_pViscousModelCB->setCurrentIndex(positionOf(getViscousModelValueList(), solver.getYuvoViscousModel()));
    ui->m_pChemicalEquillibriumCB->setCurrentIndex(
        positionOf(getChemicalEquillibriumValueList(), solver.getYuvoChemicalEquillibrium()));
    ui->m_pNeqModelLimiterCB->setCurrentIndex(positionOf(getNeqLimiterValueList(), solver.getYuvoNeqLimiter()));
    const qint64 scheme = solver.getYuvoNeqScheme();
    ui->m_pNeqModelSchemeCB->setCurrentIndex(positionOf(getNeqSchemeValueList(), scheme));
    enableAll({ui->m_pNeqSubIterT, ui->m_pNeqSubIterE}, scheme == NeqSchemeDDADII);
    // Shows and hides only; which of the visible widgets are enabled is settled separately below.
    applyKineticsRule(kinetics);
    // Stricter than applyPresetRule, which looks only at the model and the preset: here the
    // kinetics must be non-equilibrium as well. It has to come after that rule to have the last
    // word.
    enableAll({ui->m_pReactionsFileT, ui->m_pReactionsFileE, ui->m_pReactionsFileB},
               solver.getNumericalPhysicalModel() == PhysicalModelMCG && kinetics == ChemicalKineticsNonEquilibrium &&
                   solver.getParameterInt("Yuvo.MCGPreset", MCGPresetDunnKang_5sp) == MCGPresetCustom);
    // The parameter is a qint64 and the spin box takes an int, so a stored number too large for it
    // is brought into range instead of being cut off.
    ui->m_pNeqSubIterE->setValue(clampToInt(solver.getParameterInt("Yuvo.NeqSubIterAmount", 1)));
}
