/*
 * Loads a variable's name and formula into the form, offers the variables the formula may refer
 * to, and writes the result back on OK. The simulation checkbox decides which groups the tree
 * shows and how references are qualified; activating a tree row or pressing a pad button inserts
 * text at the formula's cursor. The list of offered ids is rebuilt together with the tree and
 * limits what the formula is compiled against. OK checks the name, then the variable's kind, then
 * a trial formula, and only after that touches the real variable.
 */
#include "ui/dialogs/CExpressionDialog.h"
#include "ui_CExpressionDialog.h"

#include "data/variable/CExpressionVariable.h"
#include "data/variable/CUserVariables.h"
#include "data/variable/CVariableManager.h"
#include "data/variable/IVariable.h"
#include "framework/CPreferences.h"
#include "framework/CSimulationManager.h"
#include "framework/IPrompt.h"
#include "framework/ISimulation.h"

#include <QTreeWidgetItem>

CExpressionDialog::CExpressionDialog(QWidget* parent) : QDialog(parent), ui(new Ui::CExpressionDialog)
{
    ui->setupUi(this);
}

CExpressionDialog::~CExpressionDialog()
{
    delete ui;
}

// An unknown id leaves an empty form, from which OK creates a variable. The checkboxes are set in
// code, which emits no clicked signal, so the tree is rebuilt explicitly at the end, once the
// simulation checkbox it reads has its final state.
void CExpressionDialog::editSimulationVariableId(qint64 simulationId, VariablePosition_e position, qint64 variableId)
{
    m_nSimulationId = simulationId;
    m_nPosition = position;
    m_nVariableId = variableId;
    const IVariable* variable = VariableManager()->getVariable(variableId);
    if (variable)
    {
        const QVector<qint64> simulations = variable->getSimulationIdList();
        // Comparison is on as soon as the variable involves a simulation other than the one being
        // edited. For simulation 3, the list {3} or an empty list gives false, while {5} and {3,
        // 5} give true.
        const bool compareSimulations =
            simulations.size() > 1 || (simulations.size() == 1 && simulations.first() != simulationId);
        const bool compareTime = variable->getIsCompareTime();
        ui->m_pSimulationCompareCB->setChecked(compareSimulations);
        ui->m_pTimeCompareCB->setChecked(compareTime);
        ui->m_pVariableNameE->setText(variable->getName());
        ui->m_pExpressionT->setPlainText(variable->getFormula(compareSimulations, compareTime));
        // Only a formula variable takes a formula: any other kind can only be looked at.
        ui->m_pOKB->setEnabled(dynamic_cast<const CExpressionVariable*>(variable) != nullptr);
    }
    else
    {
        ui->m_pSimulationCompareCB->setChecked(false);
        ui->m_pTimeCompareCB->setChecked(false);
        ui->m_pVariableNameE->clear();
        ui->m_pExpressionT->clear();
        ui->m_pOKB->setEnabled(true);
    }
    updateVariableList();
}

void CExpressionDialog::updateVariableList()
{
    QTreeWidget* tree = ui->m_pInputTree;
    tree->clear();
    // Double-clicking a row activates it and inserts its reference, so it must not also fold or
    // unfold the tree.
    tree->setExpandsOnDoubleClick(false);
    m_VariableIdList.clear();
    const bool compare = ui->m_pSimulationCompareCB->isChecked();
    QVector<qint64> groups = {m_nSimulationId};
    // The extra group -1 stands for the variables that belong to the comparison; it is shown and
    // written as 0.
    if (compare)
        groups = SimulationManager()->getSimulationIdList() + QVector<qint64>{-1};
    // Null for a new variable, which nothing can refer to yet, so the cycle test below is skipped.
    const IVariable* edited = VariableManager()->getVariable(m_nVariableId);
    for (qint64 group : groups)
    {
        const ISimulation* simulation = group == -1 ? nullptr : SimulationManager()->getSimulation(group);
        const QString caption =
            simulation ? QString("(%1): %2").arg(group).arg(simulation->getName()) : QString("(0): Compare");
        const QString qualifier = !compare ? QString() : simulation ? QString("%1@").arg(group) : QString("0@");
        QTreeWidgetItem* groupRow = nullptr;
        for (qint64 id : VariableManager()->getVariableIdList(group, false))
        {
            const IVariable* candidate = VariableManager()->getVariable(id);
            if (!candidate || id == m_nVariableId)
                continue;
            // A variable that already refers to the edited one would close a cycle.
            if (edited && candidate->isParentVariableId(m_nVariableId))
                continue;
            // Constants fit any position; other variables must sit at the same position as the
            // edited one.
            if (candidate->getPosition() != m_nPosition && candidate->getPosition() != VariablePosition_Constant)
                continue;
            m_VariableIdList.append(id);
            QTreeWidgetItem* row = nullptr;
            if (compare)
            {
                // The heading is made with the first variable that passes the filters, so a group
                // without candidates gets none.
                if (!groupRow)
                {
                    groupRow = new QTreeWidgetItem(tree, {caption});
                    groupRow->setFlags(Qt::ItemIsEnabled);
                    // An empty tip makes activating a heading insert nothing, because addText
                    // ignores empty text.
                    groupRow->setStatusTip(0, QString());
                }
                row = new QTreeWidgetItem(groupRow, {candidate->getName()});
            }
            else
                row = new QTreeWidgetItem(tree, {candidate->getName()});
            row->setFlags(Qt::ItemIsEnabled);
            // The status tip doubles as the text inserted into the formula. A variable T gives <T>
            // without comparison, <2@T> under simulation 2 and <0@T> under the comparison group.
            // Both parts are filled in by one arg call, so a percent sign in a name is not taken
            // for a placeholder.
            row->setStatusTip(0, QString("<%1%2>").arg(qualifier, candidate->getName()));
        }
    }
}

// Selected formula text is replaced by the insertion. Focus returns to the formula so that typing
// can continue after a button or tree row was used.
void CExpressionDialog::addText(const QString& text)
{
    if (text.isEmpty())
        return;
    ui->m_pExpressionT->insertPlainText(text);
    ui->m_pExpressionT->setFocus();
}

void CExpressionDialog::on_m_pOKB_clicked()
{
    const QString name = ui->m_pVariableNameE->text();
    if (!VariableManager()->isValidName(m_nVariableId, name))
    {
        Prompt().message(this, PromptCritical, "Invalid Name", "The entered variable name is not valid");
        return;
    }
    IVariable* existing = VariableManager()->getVariable(m_nVariableId);
    auto* variable = dynamic_cast<CExpressionVariable*>(existing);
    // A variable of another kind is left untouched, and the dialog stays open.
    if (existing && !variable)
        return;
    const QString formula = ui->m_pExpressionT->toPlainText();
    const bool withSimulation = ui->m_pSimulationCompareCB->isChecked();
    const bool withTime = ui->m_pTimeCompareCB->isChecked();
    // The formula is tried on a variable of its own first: a formula that does
    // not compile changes nothing.
    CExpressionVariable trial(m_nSimulationId, false);
    // The trial gets the same candidates, formula and flags as the real variable below, so its
    // result holds for that one too.
    trial.setCandidateIdList(m_VariableIdList);
    if (!trial.setFormula(formula, withSimulation, withTime))
    {
        Prompt().message(this, PromptCritical, "Invalid Formula", "The entered formula is not valid");
        return;
    }
    const bool made = !variable;
    if (made)
    {
        variable = new CExpressionVariable(m_nSimulationId, true);
        // Stored so that the caller can fetch the new id after OK, and a later OK on this form
        // would edit this variable instead of making another.
        m_nVariableId = variable->getVariableId();
    }
    variable->setName(name);
    variable->setCandidateIdList(m_VariableIdList);
    variable->setFormula(formula, withSimulation, withTime);
    // Comes last, after the name and formula are in place, so that the drawables are updated from
    // the new state.
    variable->updateDrawables();
    if (variable->getIsValid())
    {
        // A variable made here, or one the user's table brought back, outlives the program; a
        // simulation's own formula variables stay its own.
        if (made || variable->getUserVariableId() != -1)
            CUserVariables::store(variable);
        Preferences()->savePreferences("MORVEK", "TAVLO");
    }
    accept();
}

void CExpressionDialog::on_m_pCancelB_clicked()
{
    reject();
}

void CExpressionDialog::on_m_pSimulationCompareCB_clicked()
{
    updateVariableList();
}

// The tree does not depend on time comparison, so nothing is rebuilt; OK reads the checkbox when
// it compiles.
void CExpressionDialog::on_m_pTimeCompareCB_clicked()
{
}

void CExpressionDialog::on_m_pInputTree_itemActivated(QTreeWidgetItem* item, int)
{
    if (item)
        addText(item->statusTip(0));
}

// The pad buttons only insert text through addText. Nothing is evaluated or checked until OK
// compiles the whole formula.
void CExpressionDialog::on_m_p0B_clicked()
{
    addText("0");
}

void CExpressionDialog::on_m_p1B_clicked()
{
    addText("1");
}

void CExpressionDialog::on_m_p2B_clicked()
{
    addText("2");
}

void CExpressionDialog::on_m_p3B_clicked()
{
    addText("3");
}

void CExpressionDialog::on_m_p4B_clicked()
{
    addText("4");
}

void CExpressionDialog::on_m_p5B_clicked()
{
    addText("5");
}

void CExpressionDialog::on_m_p6B_clicked()
{
    addText("6");
}

void CExpressionDialog::on_m_p7B_clicked()
{
    addText("7");
}

void CExpressionDialog::on_m_p8B_clicked()
{
    addText("8");
}

void CExpressionDialog::on_m_p9B_clicked()
{
    addText("9");
}

void CExpressionDialog::on_m_pDotB_clicked()
{
    addText(".");
}

void CExpressionDialog::on_m_pPlusB_clicked()
{
    addText("+");
}

void CExpressionDialog::on_m_pMinusB_clicked()
{
    addText("-");
}

void CExpressionDialog::on_m_pMultiplyB_clicked()
{
    addText("*");
}

void CExpressionDialog::on_m_pDevideB_clicked()
{
    addText("/");
}

void CExpressionDialog::on_m_pOpenBracketB_clicked()
{
    addText("(");
}

void CExpressionDialog::on_m_pCloseBracketB_clicked()
{
    addText(")");
}

// Function buttons insert the name with its opening bracket and leave the cursor behind it, ready
// for the argument. Pressing sin, 0 and the closing bracket gives sin(0).
void CExpressionDialog::on_m_pSinB_clicked()
{
    addText("sin(");
}

void CExpressionDialog::on_m_pCosB_clicked()
{
    addText("cos(");
}

void CExpressionDialog::on_m_pTanB_clicked()
{
    addText("tan(");
}

// Inserted without a bracket, as pi is a value and not a function.
void CExpressionDialog::on_m_pPiB_clicked()
{
    addText("pi");
}

// With x selected, this button replaces x by sqrt( rather than wrapping it.
void CExpressionDialog::on_m_pSqrtB_clicked()
{
    addText("sqrt(");
}

void CExpressionDialog::on_m_pAbsB_clicked()
{
    addText("abs(");
}

void CExpressionDialog::on_m_pMinB_clicked()
{
    addText("min(");
}

void CExpressionDialog::on_m_pMaxB_clicked()
{
    addText("max(");
}

void CExpressionDialog::on_m_pLogB_clicked()
{
    addText("log(");
}

void CExpressionDialog::on_m_pPowB_clicked()
{
    addText("pow(");
}

void CExpressionDialog::on_m_pExpB_clicked()
{
    addText("exp(");
}

void CExpressionDialog::on_m_pCeilB_clicked()
{
    addText("ceil(");
}

// Like the other function buttons, it leaves the bracket open; the closing one has to be added
// separately.
void CExpressionDialog::on_m_pFloorB_clicked()
{
    addText("floor(");
}
