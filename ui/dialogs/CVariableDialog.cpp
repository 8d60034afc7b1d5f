/*
 * Fills a tree with the variables of a simulation and turns the user's selection, or an item's
 * name, into a variable id. The tree rows and the ids sit in two parallel lists, so position i of
 * one belongs to position i of the other; both are rebuilt together by refreshVariableList.
 * Delete, Edit and OK find their variable through selectedIndex and do nothing without a selected
 * variable row. A deletion or an accepted expression dialog leads to a full rebuild, after which
 * earlier row pointers and positions no longer hold.
 */
#include "ui/dialogs/CVariableDialog.h"
#include "ui_CVariableDialog.h"

#include "data/variable/CExpressionVariable.h"
#include "data/variable/CUserVariables.h"
#include "data/variable/CVariableManager.h"
#include "data/variable/IVariable.h"
#include "framework/CPreferences.h"
#include "framework/CWidgetManager.h"
#include "framework/IPrompt.h"
#include "framework/NameLists.h"
#include "ui/dialogs/CExpressionDialog.h"

#include <QCursor>
#include <QHeaderView>
#include <QMenu>
#include <QTreeWidgetItem>

CVariableDialog::CVariableDialog(QWidget* parent) : QDialog(parent), m_pUi(new Ui::CVariableDialog)
{
    // Generated set-up code also connects the on_widget_signal slots by name, so renaming a widget
    // or slot silently cuts the connection.
    m_pUi->setupUi(this);
    setWindowFlags(windowFlags() | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint);
    // Made without a parent to take the theme from: it wears the main window's.
    if (!parent)
        if (const QWidget* window = WidgetManager()->getWidget(WidgetMainWindow))
            setStyleSheet(window->styleSheet());
    Preferences()->updateFont(this, false);
    setEditMode(false);
}

CVariableDialog::~CVariableDialog()
{
    delete m_pUi;
}

void CVariableDialog::setSimulationId(qint64 simulationId)
{
    m_nSimulationId = simulationId;
    refreshVariableList();
}

void CVariableDialog::refreshVariableList()
{
    QTreeWidget* tree = m_pUi->m_pVariableTree;
    // Clearing the tree deletes its items, so the pointers in m_ItemList are dropped along with
    // it.
    tree->clear();
    m_VariableIdList.clear();
    m_ItemList.clear();
    // With sorting on, the tree could reorder rows each time a text is set during filling.
    tree->setSortingEnabled(false);
    QTreeWidgetItem* compare = nullptr;
    // Group -1 holds the shared variables. Taking it second puts the simulation's own variables
    // first in the lists, which setVariableId relies on when names are equal.
    for (const qint64 group : {m_nSimulationId, qint64(-1)})
    {
        for (const qint64 id : VariableManager()->getVariableIdList(group, false))
        {
            const IVariable* variable = VariableManager()->getVariable(id);
            if (!variable || !variable->getIsVisible())
                continue;
            if (m_nVariableType != -1 && m_nVariableType != variable->getVariableType())
                continue;
            QTreeWidgetItem* row = nullptr;
            if (group == -1)
            {
                const QVector<qint64> owners = variable->getSimulationIdList();
                // A shared variable without owners is shown for every simulation. One owned by 3
                // and 5 is listed for 3 but skipped for 4.
                if (!owners.isEmpty() && !owners.contains(m_nSimulationId))
                    continue;
                // The heading is made only when the first shared variable passes all filters, so
                // there is never an empty "Compare" branch from filling.
                if (!compare)
                {
                    compare = new QTreeWidgetItem(tree, {"Compare"});
                    // Enabled but not selectable: the heading stands for no variable and must not
                    // become the selection.
                    compare->setFlags(Qt::ItemIsEnabled);
                }
                row = new QTreeWidgetItem(compare);
            }
            else
                row = new QTreeWidgetItem(tree);
            row->setIcon(0, getVariablePositionIcon(variable->getPosition()));
            row->setText(0, variable->getName());
            row->setText(1, variable->getVariableType() == 0 ? "Scalar" : "Vector");
            row->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            m_VariableIdList.append(id);
            m_ItemList.append(row);
        }
    }
    if (compare)
        compare->setExpanded(true);
    // Sorting moves only the rows on screen. The two lists keep their filling order, which does no
    // harm because rows are found by pointer, not by screen position.
    tree->setSortingEnabled(true);
    tree->resizeColumnToContents(0);
    tree->resizeColumnToContents(1);
}

void CVariableDialog::setEditMode(bool edit)
{
    m_pUi->m_pCloseB->setVisible(edit);
    m_pUi->m_pCancelB->setVisible(!edit);
    m_pUi->m_pOKB->setVisible(!edit);
}

// Only the item's text counts, so the item need not belong to this tree. The search runs in
// filling order and includes rows hidden by the filter; a name found both in the simulation and
// under "Compare" yields the simulation's own id.
void CVariableDialog::setVariableId(QTreeWidgetItem* item)
{
    if (!item)
        return;
    const QString name = item->text(0).toUpper();
    for (int i = 0; i < m_ItemList.size(); ++i)
    {
        if (m_ItemList.at(i)->text(0).toUpper() == name)
        {
            m_nVariableId = m_VariableIdList.at(i);
            return;
        }
    }
}

bool CVariableDialog::isPassFilter(const QString& filter, const QString& text)
{
    return filter.isEmpty() || text.contains(filter, Qt::CaseInsensitive);
}

int CVariableDialog::selectedIndex() const
{
    const QList<QTreeWidgetItem*> selected = m_pUi->m_pVariableTree->selectedItems();
    // indexOf gives -1 for an item that is not a variable row, so callers need to check only for a
    // negative index.
    return selected.size() == 1 ? m_ItemList.indexOf(selected.first()) : -1;
}

void CVariableDialog::on_m_pDeleteB_clicked()
{
    const int index = selectedIndex();
    if (index < 0)
        return;
    const qint64 id = m_VariableIdList.at(index);
    const IVariable* variable = VariableManager()->getVariable(id);
    // Variables read from files stay; the button then does nothing.
    if (!variable || variable->getIsFileVariable())
        return;
    const int answer = Prompt().message(
        this, PromptWarning, "Delete Variable",
        QString("Would you like to delete the variable %1?\nThis action will also delete any variable using it")
            .arg(variable->getName()),
        PromptButton::Yes | PromptButton::No, PromptButton::No);
    if (answer != PromptButton::Yes)
        return;
    // As the question says, the variables using it go with it, also from the user's table, so
    // that none comes back in the next run.
    const QVector<qint64> dependants = variable->getChildrenVariableIdList(true);
    // The table entry is removed while the variable is still registered, since the call needs the
    // variable itself. The dependants were collected beforehand for the same reason, and as ids,
    // so each is looked up just before its own removal.
    CUserVariables::remove(variable);
    for (qint64 dependant : dependants)
    {
        CUserVariables::remove(VariableManager()->getVariable(dependant));
        VariableManager()->removeVariable(dependant);
    }
    // The variable goes last, after everything that uses it.
    VariableManager()->removeVariable(id);
    Preferences()->savePreferences("MORVEK", "TAVLO");
    refreshVariableList();
}

void CVariableDialog::editVariable(long long id)
{
    VariablePosition_e position = VariablePosition_Constant;
    if (id == -1)
    {
        QMenu menu;
        menu.addAction(m_pUi->actionVertex_Variable);
        menu.addAction(m_pUi->actionCell_Center_Variable);
        menu.addAction(m_pUi->actionConstant_Variable);
        QAction* chosen = Prompt().menu(&menu, QCursor::pos());
        if (chosen == m_pUi->actionVertex_Variable)
            position = VariablePosition_Nodes;
        else if (chosen == m_pUi->actionCell_Center_Variable)
            position = VariablePosition_CellCentres;
        else if (chosen != m_pUi->actionConstant_Variable)
            return;
    }
    else
    {
        // Only a formula variable takes a formula.
        const auto* variable = dynamic_cast<const CExpressionVariable*>(VariableManager()->getVariable(id));
        // The cast gives null for another kind of variable and for an id the manager does not
        // know, so both leave here.
        if (!variable)
            return;
        position = variable->getPosition();
    }
    CExpressionDialog dialog(this);
    // For a new variable the id is still -1 here, and the position comes from the menu; for an
    // existing one it is the variable's own.
    dialog.editSimulationVariableId(m_nSimulationId, position, id);
    if (Prompt().dialog(&dialog) == QDialog::Accepted)
        refreshVariableList();
}

void CVariableDialog::on_m_pEditB_clicked()
{
    const int index = selectedIndex();
    if (index >= 0)
        editVariable(m_VariableIdList.at(index));
}

void CVariableDialog::on_m_pCreateB_clicked()
{
    editVariable(-1);
}

void CVariableDialog::on_m_pCancelB_clicked()
{
    reject();
}

void CVariableDialog::on_m_pOKB_clicked()
{
    // Without a selection the dialog stays open and the earlier choice is kept.
    const int index = selectedIndex();
    if (index < 0)
        return;
    // Stored before accept so that the caller finds the id once the dialog returns. Cancel leaves
    // the field untouched.
    m_nVariableId = m_VariableIdList.at(index);
    accept();
}

// Finishes as accepted but, unlike OK, does not take the selected row as the choice.
void CVariableDialog::on_m_pCloseB_clicked()
{
    accept();
}

// Rows are hidden, not removed, so both lists stay complete and clearing the text brings every row
// back. Only the name column is compared; the "Compare" heading is not in m_ItemList and stays
// visible.
void CVariableDialog::on_m_pFilterE_textChanged(const QString& text)
{
    for (QTreeWidgetItem* row : qAsConst(m_ItemList))
        row->setHidden(!isPassFilter(text, row->text(0)));
}

void CVariableDialog::on_m_pVariableTree_itemDoubleClicked(QTreeWidgetItem* item, int)
{
    // The "Compare" heading is not in the list, so a double click on it does not accept the
    // dialog.
    if (item && m_ItemList.contains(item))
        on_m_pOKB_clicked();
}

void CVariableDialog::on_m_pVariableTree_itemActivated(QTreeWidgetItem* item, int)
{
    if (!item || !m_ItemList.contains(item))
        return;
    // Current and selected are separate states in the tree; selectedIndex reads the selection, so
    // the row is selected explicitly as well.
    m_pUi->m_pVariableTree->setCurrentItem(item);
    item->setSelected(true);
}
