#pragma once

#include "data/variable/VariablePosition.h"

#include <QDialog>
#include <QVector>

class QTreeWidgetItem;

namespace Ui
{
class CExpressionDialog;
}

// Creates a formula variable or changes one: a name, a formula typed or put
// together from a calculator pad and a tree of the variables the formula may
// refer to. OK refuses an invalid name or a formula that does not compile,
// leaving everything as it was; otherwise the variable takes the name and
// the formula and the preferences are saved.
class CExpressionDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CExpressionDialog(QWidget* parent = nullptr);
    ~CExpressionDialog() override;

    // Loads the variable (-1 or an unknown id: a new one) of the simulation;
    // the tree offers variables at the position or constant.
    void editSimulationVariableId(qint64 simulationId, VariablePosition_e position, qint64 variableId);
    // Rebuilds the tree of the variables the formula may refer to.
    void updateVariableList();
    // Inserts the text at the formula's cursor and focuses the formula.
    void addText(const QString& text);
    // The edited variable; after OK the new variable's id.
    qint64 getVariableId() const { return m_nVariableId; }

private slots:
    void on_m_pOKB_clicked();
    void on_m_pCancelB_clicked();
    void on_m_pSimulationCompareCB_clicked();
    void on_m_pTimeCompareCB_clicked();
    void on_m_pInputTree_itemActivated(QTreeWidgetItem* item, int column);
    void on_m_p0B_clicked();
    void on_m_p1B_clicked();
    void on_m_p2B_clicked();
    void on_m_p3B_clicked();
    void on_m_p4B_clicked();
    void on_m_p5B_clicked();
    void on_m_p6B_clicked();
    void on_m_p7B_clicked();
    void on_m_p8B_clicked();
    void on_m_p9B_clicked();
    void on_m_pDotB_clicked();
    void on_m_pPlusB_clicked();
    void on_m_pMinusB_clicked();
    void on_m_pMultiplyB_clicked();
    void on_m_pDevideB_clicked();
    void on_m_pOpenBracketB_clicked();
    void on_m_pCloseBracketB_clicked();
    void on_m_pSinB_clicked();
    void on_m_pCosB_clicked();
    void on_m_pTanB_clicked();
    void on_m_pPiB_clicked();
    void on_m_pSqrtB_clicked();
    void on_m_pAbsB_clicked();
    void on_m_pMinB_clicked();
    void on_m_pMaxB_clicked();
    void on_m_pLogB_clicked();
    void on_m_pPowB_clicked();
    void on_m_pExpB_clicked();
    void on_m_pCeilB_clicked();
    void on_m_pFloorB_clicked();

private:
    Ui::CExpressionDialog* ui;
    qint64 m_nSimulationId = -1;
    VariablePosition_e m_nPosition = VariablePosition_Constant;
    qint64 m_nVariableId = -1;
    // The variables offered in the tree, in tree order.
    QVector<qint64> m_VariableIdList;
};
