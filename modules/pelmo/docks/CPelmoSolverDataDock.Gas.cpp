// The Multi Component Gas page: models, Schmidt numbers, databases, the
// thermodynamic table and the gas components with their fractions.

#include "modules/pelmo/docks/CPelmoSolverDataDock.h"

#include "ui_CPelmoSolverDataDock.h"

#include "framework/CPreferences.h"
#include "framework/IPrompt.h"
#include "modules/common/GasComponents.h"
#include "modules/pelmo/docks/PelmoSolverDockEdits.h"
#include "modules/pelmo/model/CPelmoSimulation.h"
#include "modules/pelmo/solver/PelmoTables.h"
#include "ui/dialogs/CFileBrowser.h"
#include "ui/dialogs/CListDialog.h"

#include <QLineEdit>
#include <QScopedValueRollback>

using namespace PelmoDockEdits;

namespace
{
// The entry of a value list at a row; the first entry for a row outside it.
qint64 listValueOrFirst(const QVector<int>& values, int row)
{
    // An empty list gives 0. Row -1, which Qt sends when a combo loses its selection, gives the
    // first entry like any other row outside the list.
    return row >= 0 && row < values.size() ? values.at(row) : values.value(0, 0);
}

// The component index of a species name; -1 when the list does not hold it.
qint64 componentIndex(const QString& name)
{
    return getComponentNameList().indexOf(name);
}
} // namespace

// --- Models ------------------------------------------------------------------------

void CPelmoSolverDataDock::on_m_pThermodynamicsModelCB_currentIndexChanged(int index)
{
    // The row becomes the stored value through the same list that showGasPage searches with
    // indexOf, so the two directions agree. With a list {0, 2, 5}, row 1 stores 2, and a stored 2
    // selects row 1 again.
    const qint64 value = listValueOrFirst(getThermodynamicsModelValueList(), index);
    if (!m_bIsUpdating)
        editSimulation([value](CPelmoSimulation& simulation) { simulation.getSolver().setThermodynamicsModel(value); });
}

void CPelmoSolverDataDock::on_m_pTransportModelCB_currentIndexChanged(int index)
{
    const qint64 value = listValueOrFirst(getPelmoTransportModelValueList(), index);
    if (!m_bIsUpdating)
        editSimulation([value](CPelmoSimulation& simulation) { simulation.getSolver().setTransportModel(value); });
}

void CPelmoSolverDataDock::on_m_pDistributionTypeCB_currentIndexChanged(int index)
{
    const qint64 value = listValueOrFirst(getDistributionTypeValueList(), index);
    if (!m_bIsUpdating)
        editSimulation([value](CPelmoSimulation& simulation) { simulation.getSolver().setDistributionType(value); });
}

// --- Refresh ---------------------------------------------------------------------------

void CPelmoSolverDataDock::showGasPage(const CPelmoSolver& solver)
{
    Ui_CPelmoSolverDataDock& ui = *m_pUi;
    // Filling the widgets fires their change signals, and the raised flag keeps the slots from
    // storing them. The rollback restores the previous value rather than false, so a call from
    // showPages, where the flag is already up, leaves it up for the steps that follow.
    const QScopedValueRollback<bool> guard(m_bIsUpdating, true);
    ui.m_pThermodynamicsModelCB->setCurrentIndex(
        getThermodynamicsModelValueList().indexOf(int(solver.getThermodynamicsModel())));
    ui.m_pTransportModelCB->setCurrentIndex(getPelmoTransportModelValueList().indexOf(int(solver.getTransportModel())));
    ui.m_pDistributionTypeCB->setCurrentIndex(
        getDistributionTypeValueList().indexOf(int(solver.getDistributionType())));
    // A number at its default or not set shows the placeholder.
    const auto number = [&solver](QLineEdit* edit, const char* key, double def) {
        // The default passed in must be the one the matching slot hands to storeGasNumber, or a
        // field at its default would show a number. A Schmidt number of 0.7 shows as 0.7, NotSet
        // shows nothing, and a table limit of 0 is blank too.
        const double value = solver.getParameterDouble(QLatin1String(key), def);
        edit->setText(value == def || value == NotSet ? QString() : QString::number(value, 'g', 6));
    };
    number(ui.m_pSchmidtE, "Equillibrium.SchmidtValue", NotSet);
    number(ui.m_pTurbulentSchmidtE, "Equillibrium.TurbSchmidtValue", NotSet);
    number(ui.m_pTabulatePMinE, "Equillibrium.MinPressure", 0);
    number(ui.m_pTabulatePMaxE, "Equillibrium.MaxPressure", 0);
    number(ui.m_pTabulatePNumberOfPointsE, "Equillibrium.NumberOfPointsPressure", 0);
    // The key spelling is part of the stored format: the slots below write the same strings, so
    // changing it on one side only would make the field fall back to its default.
    number(ui.m_pTabulateTMinE, "Equillibrium.MinTemperture", 0);
    number(ui.m_pTabulateTMaxE, "Equillibrium.MaxTemperture", 0);
    number(ui.m_pTabulateTNumberOfPointsE, "Equillibrium.NumberOfPointsTemperture", 0);
    ui.m_pTransportDatabaseE->setText(solver.getTransportDatabase());
    ui.m_pThermoDatabaseE->setText(solver.getThermoDatabase());
    ui.m_pTablePathE->setText(solver.getTablePath());
    const bool tabulate = solver.getParameterBool(QStringLiteral("Equillibrium.CreateTable"), false);
    ui.m_pTabulateCB->setChecked(tabulate);
    // setChecked does not emit clicked, so the check box slot does not run here and the visibility
    // of the table fields has to be set by hand.
    applyTabulationRule(tabulate);
    ui.m_pMolarFractionsCB->setChecked(solver.getParameterBool(QStringLiteral("Equillibrium.Molar"), false));
}

// --- Number fields ------------------------------------------------------------------

void CPelmoSolverDataDock::storeGasNumber(const QString& key, const QString& text, double def)
{
    // Negative numbers and text that readReal refuses leave the model as it was and the typed text
    // in the field. Zero is accepted.
    double value = 0;
    if (m_bIsUpdating || !readReal(text, true, &value) || value < 0)
        return;
    // def must equal the default showGasPage reads the same key with: NotSet for the two Schmidt
    // numbers, 0 for the six table limits.
    editSimulation(store(key, value, def));
}

void CPelmoSolverDataDock::on_m_pSchmidtE_editingFinished()
{
    storeGasNumber(QStringLiteral("Equillibrium.SchmidtValue"), m_pUi->m_pSchmidtE->text(), NotSet);
}

void CPelmoSolverDataDock::on_m_pTurbulentSchmidtE_editingFinished()
{
    storeGasNumber(QStringLiteral("Equillibrium.TurbSchmidtValue"), m_pUi->m_pTurbulentSchmidtE->text(), NotSet);
}

void CPelmoSolverDataDock::on_m_pTabulatePMinE_editingFinished()
{
    storeGasNumber(QStringLiteral("Equillibrium.MinPressure"), m_pUi->m_pTabulatePMinE->text(), 0);
}

void CPelmoSolverDataDock::on_m_pTabulatePMaxE_editingFinished()
{
    storeGasNumber(QStringLiteral("Equillibrium.MaxPressure"), m_pUi->m_pTabulatePMaxE->text(), 0);
}

void CPelmoSolverDataDock::on_m_pTabulatePNumberOfPointsE_editingFinished()
{
    storeGasNumber(QStringLiteral("Equillibrium.NumberOfPointsPressure"), m_pUi->m_pTabulatePNumberOfPointsE->text(),
                   0);
}

void CPelmoSolverDataDock::on_m_pTabulateTMinE_editingFinished()
{
    storeGasNumber(QStringLiteral("Equillibrium.MinTemperture"), m_pUi->m_pTabulateTMinE->text(), 0);
}

void CPelmoSolverDataDock::on_m_pTabulateTMaxE_editingFinished()
{
    storeGasNumber(QStringLiteral("Equillibrium.MaxTemperture"), m_pUi->m_pTabulateTMaxE->text(), 0);
}

void CPelmoSolverDataDock::on_m_pTabulateTNumberOfPointsE_editingFinished()
{
    storeGasNumber(QStringLiteral("Equillibrium.NumberOfPointsTemperture"), m_pUi->m_pTabulateTNumberOfPointsE->text(),
                   0);
}

// --- Paths --------------------------------------------------------------------------------

void CPelmoSolverDataDock::storeGasPath(const QString& key, const QString& text)
{
    if (m_bIsUpdating || hasControlCharacter(text))
        return;
    const QString Transport = QStringLiteral("Equillibrium.TransportDatabase");
    const QString Thermo = QStringLiteral("Equillibrium.ThermoDatabase");
    // The key only selects the setter: anything but the two database keys ends in setTablePath, so
    // a new path key needs its own branch. Capturing by reference works because editSimulation
    // runs the function before it returns.
    editSimulation([&](CPelmoSimulation& edited) {
        CPelmoSolver& solver = edited.getSolver();
        if (key == Transport)
            solver.setTransportDatabase(text);
        else if (key == Thermo)
            solver.setThermoDatabase(text);
        else
            solver.setTablePath(text);
    });
}

void CPelmoSolverDataDock::on_m_pTransportDatabaseE_editingFinished()
{
    storeGasPath(QStringLiteral("Equillibrium.TransportDatabase"), m_pUi->m_pTransportDatabaseE->text());
}

void CPelmoSolverDataDock::on_m_pThermoDatabaseE_editingFinished()
{
    storeGasPath(QStringLiteral("Equillibrium.ThermoDatabase"), m_pUi->m_pThermoDatabaseE->text());
}

void CPelmoSolverDataDock::on_m_pTablePathE_editingFinished()
{
    storeGasPath(QStringLiteral("Equillibrium.TablePath"), m_pUi->m_pTablePathE->text());
}

void CPelmoSolverDataDock::on_m_pTransportDatabaseB_clicked()
{
    const QString path = CFileBrowser::getOpenFileName(nullptr, "Select Transport Database Path", QString(), QString());
    if (path.isEmpty())
        return;
    // A Qt line edit emits editingFinished for user input, not for setText, so the slot is called
    // directly to store the path. It reads the field again, which is why the text has to be set
    // first.
    m_pUi->m_pTransportDatabaseE->setText(path);
    on_m_pTransportDatabaseE_editingFinished();
}

void CPelmoSolverDataDock::on_m_pThermoDatabaseB_clicked()
{
    const QString path = CFileBrowser::getOpenFileName(nullptr, "Select Thermo Database Path", QString(), QString());
    if (path.isEmpty())
        return;
    m_pUi->m_pThermoDatabaseE->setText(path);
    on_m_pThermoDatabaseE_editingFinished();
}

void CPelmoSolverDataDock::on_m_pTablePathB_clicked()
{
    const QString path = CFileBrowser::getOpenFileName(nullptr, "Select Table Path", QString(), QString());
    if (path.isEmpty())
        return;
    m_pUi->m_pTablePathE->setText(path);
    on_m_pTablePathE_editingFinished();
}

// --- Check boxes ------------------------------------------------------------------------

void CPelmoSolverDataDock::on_m_pTabulateCB_clicked(bool checked)
{
    CPelmoSimulation* simulation = boundSimulation();
    if (!simulation)
        return;
    const QString key = QStringLiteral("Equillibrium.CreateTable");
    if (simulation->getSolver().getParameterBool(key, false) == checked)
        return;
    step(*simulation, [&key, checked](CPelmoSolver& solver) { solver.setParameter(key, checked, false); });
    // The flag is read back from the model instead of using checked, so the visible fields follow
    // what is stored.
    applyTabulationRule(simulation->getSolver().getParameterBool(key, false));
}

void CPelmoSolverDataDock::on_m_pMolarFractionsCB_clicked(bool checked)
{
    CPelmoSimulation* simulation = boundSimulation();
    if (!simulation)
        return;
    const QString key = QStringLiteral("Equillibrium.Molar");
    if (simulation->getSolver().getParameterBool(key, false) != checked)
        step(*simulation, [&key, checked](CPelmoSolver& solver) { solver.setParameter(key, checked, false); });
}

// --- Components ---------------------------------------------------------------------------

void CPelmoSolverDataDock::refreshComponentsTable()
{
    // Each setItem makes the table emit itemChanged, whose slot would otherwise store the
    // displayed fraction back into the model. Without a bound simulation the rows stay as they
    // are; clearData is what empties them.
    const QScopedValueRollback<bool> guard(m_bIsUpdating, true);
    const CPelmoSimulation* simulation = boundSimulation();
    if (!simulation)
        return;
    const CPelmoSolver& solver = simulation->getSolver();
    const QStringList& names = getComponentNameList();
    CTableWidget* table = m_pUi->m_pComponentsTable;
    const QVector<long long> ids = solver.getSubParameterIdList(QStringLiteral("Equillibrium.Active"));
    // The count starts as an upper bound and is cut at the end to the rows filled. With active ids
    // 3, 7 and 500 and a list of 20 names, three rows are reserved, 500 is skipped and two rows
    // remain.
    table->setRowCount(ids.size());
    int row = 0;
    for (long long id : ids)
    {
        // An id from another species list names no component here.
        if (id < 0 || id >= names.size() || !solver.getComponentActive(id))
            continue;
        auto* name = new QTableWidgetItem(names.at(int(id)));
        // The name stays read-only because its text is the link back to the component: the remove
        // and edit slots find the id by looking it up in the name list.
        name->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        auto* fraction = new QTableWidgetItem(QString::number(solver.getComponentFraction(id), 'g', 10));
        fraction->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled);
        Preferences()->updateFont(name, false);
        Preferences()->updateFont(fraction, false);
        table->setItem(row, 0, name);
        table->setItem(row, 1, fraction);
        ++row;
    }
    table->setRowCount(row);
}

void CPelmoSolverDataDock::on_m_pAddComponentB_clicked()
{
    CPelmoSimulation* simulation = boundSimulation();
    if (!simulation)
        return;
    const QVector<long long> active =
        simulation->getSolver().getSubParameterIdList(QStringLiteral("Equillibrium.Active"));
    const QStringList& all = getComponentNameList();
    QStringList names;
    QVector<qint64> candidates;
    for (int id = 0; id < all.size(); ++id)
        if (!active.contains(id))
        {
            // Both lists grow together, so a dialog row is also a position in candidates. With ids
            // 0 and 2 active out of five, candidates holds 1, 3 and 4, and row 1 stands for id 3.
            names << all.at(id);
            candidates << id;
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
    for (qint64 row : dialog.getSelectedItems())
        if (row >= 0 && row < candidates.size())
            chosen << candidates.at(int(row));
    // The simulation is looked up again because it may have been closed or replaced as the bound
    // one while the dialog was open; the pointer taken at the top could then be stale.
    if (chosen.isEmpty() || !boundSimulation())
        return;
    step(*boundSimulation(), [&chosen](CPelmoSolver& solver) {
        for (qint64 id : chosen)
            solver.setComponentActive(id, true);
    });
    refreshComponentsTable();
}

void CPelmoSolverDataDock::on_m_pRemoveComponentB_clicked()
{
    CPelmoSimulation* simulation = boundSimulation();
    if (!simulation)
        return;
    CTableWidget* table = m_pUi->m_pComponentsTable;
    QVector<qint64> chosen;
    for (QTableWidgetItem* item : table->selectedItems())
    {
        // The selection lists cells, so a row selected across both columns turns up twice; the
        // contains test keeps its id once. A name that is not in the component list yields -1 and
        // is passed over.
        const QTableWidgetItem* name = table->item(item->row(), 0);
        const qint64 id = name ? componentIndex(name->text()) : -1;
        if (id >= 0 && !chosen.contains(id))
            chosen << id;
    }
    if (chosen.isEmpty())
        return;
    step(*simulation, [&chosen](CPelmoSolver& solver) {
        for (qint64 id : chosen)
            solver.setComponentActive(id, false);
    });
    refreshComponentsTable();
}

void CPelmoSolverDataDock::on_m_pComponentsTable_itemChanged(QTableWidgetItem* item)
{
    // Item changes made by the dock's own code arrive here too. The flag filters them out, and the
    // column test leaves only the fractions.
    if (m_bIsUpdating || !item || item->column() != 1)
        return;
    CPelmoSimulation* simulation = boundSimulation();
    if (!simulation)
        return;
    const QTableWidgetItem* name = m_pUi->m_pComponentsTable->item(item->row(), 0);
    const qint64 id = name ? componentIndex(name->text()) : -1;
    if (id < 0)
        return;
    double value = 0;
    // Both ends of the range are allowed. Typing 0.25 stores 0.25, while 1.2 falls through to the
    // lines below, which put the stored fraction back. The test looks at this fraction alone, not
    // at the sum over the components.
    if (readFiniteNumber(item->text(), &value) == FiniteTextNumber && value >= 0 && value <= 1)
    {
        step(*simulation, [id, value](CPelmoSolver& solver) { solver.setComponentFraction(id, value); });
        return;
    }
    // Setting the text emits itemChanged again, so the flag is raised to keep this slot from
    // handling its own correction. A stored 0.22 comes back as 0.220000.
    const QScopedValueRollback<bool> guard(m_bIsUpdating, true);
    item->setText(QString::number(simulation->getSolver().getComponentFraction(id), 'f', 6));
}

void CPelmoSolverDataDock::on_m_pSetDefaultFractionB_clicked()
{
    CPelmoSimulation* simulation = boundSimulation();
    if (!simulation)
        return;
    const int answer = Prompt().message(nullptr, PromptWarning, "Reset Fractions",
                                        "Would you like to reset the components' fraction?",
                                        PromptButton::Yes | PromptButton::No, PromptButton::No, QString());
    if (answer == PromptButton::No)
        return;
    // resetComponentsTable writes to the solver without opening an action, so the action has to be
    // open around it.
    simulation->startAction();
    simulation->getSolver().clearSubParameter(QStringLiteral("Equillibrium.ComponentFraction"));
    resetComponentsTable();
    simulation->endAction(false);
}
