#pragma once

#include "modules/common/CBlockBCDock.h"
#include "modules/corvu/solver/CorvuTables.h"

#include <QList>
#include <QString>

class CLineEdit;
class QLabel;

namespace Ui
{
class CCorvuBCDataDock;
}

// The editor of the thermal boundary conditions of Corvu blocks: type,
// wall sub-type and thirteen parameters, merged over the selected
// conditions. Each edit that changes something is one undo step over the
// selected conditions and the linked copies of their blocks.
class CCorvuBCDataDock : public CBlockBCDock
{
    Q_OBJECT

public:
    explicit CCorvuBCDataDock(QWidget* parent = nullptr);
    ~CCorvuBCDataDock() override;

    // Forgets every selection, fills the type list, empties the fields and makes the title line.
    void initializeData();
    // Empties the parameter fields under the refreshing mark, which stays set.
    void clearData();
    void updateData() override;
    // Enables the type and sub-type rows and the parameters page.
    void enablePanel(bool enable);
    // Fills the sub-type list for the common type; with apply stores its first entry.
    void refreshSubType(bool apply);

    // The common type; 4 when they differ, one is missing or nothing is selected.
    CorvuBCType_e getBCType() const;
    // The common sub-type; 0 when they differ, one is missing or nothing is selected.
    CorvuBCSubType_e getBCSubType() const;
    // The common value of a parameter: 999999 when not set or undetermined, the lowest double when they differ.
    double getBCParameter(const QString& name) const;
    // Stores a typed number as a parameter of every selected condition: empty text clears it,
    // text that is no finite number changes nothing.
    void setBCParameter(const QString& name, const QString& text);

    // Enables the fields a wall sub-type uses and clears and disables the others.
    void enableFieldsInParametersTab(CorvuBCSubType_e subType);
    // Enables the node displacements alone, clearing the others.
    void enableFieldsOf2D();
    // Clears and disables every field.
    void disableAll();
    // Enables the listed fields; empties, clears on the selection and disables the others.
    void changeVisibilityOfFields(QList<CLineEdit*>& fieldsToEnable, QList<CLineEdit*>& allFields,
                                  QList<QString>& allFieldsNames);
    // Lists the names of the selected conditions (the title's "Multiple Selection" link).
    void on_m_pViewSelectedT_clicked();

public slots:
    void on_m_pTypeCB_currentIndexChanged(int index);
    void on_m_pSubTypeCB_currentIndexChanged(int index);
    void on_m_pPressureE_editingFinished();
    void on_m_pTemperatureE_editingFinished();
    void on_m_pRobin_AE_editingFinished();
    void on_m_pRobin_GE_editingFinished();
    void on_m_pQsE_editingFinished();
    void on_m_pRadEqE_editingFinished();
    void on_m_pTInfE_editingFinished();
    void on_m_pConvE_editingFinished();
    void on_m_pHrE_editingFinished();
    void on_m_pLambdaE_editingFinished();
    void on_m_pNodeXE_editingFinished();
    void on_m_pNodeYE_editingFinished();
    void on_m_pNodeZE_editingFinished();
    void on_m_pCloseB_clicked();

private:
    // The fields a wall sub-type uses.
    QList<CLineEdit*> subTypeFields(CorvuBCSubType_e subType) const;
    // Stores the field's text under the parameter of its position in the field lists.
    void editField(CLineEdit* field);

    Ui::CCorvuBCDataDock* m_pUi;
    QLabel* m_pTitleLabel = nullptr;
    QList<CLineEdit*> m_AllFields;
    QList<QString> m_FieldNames;
    bool m_bIsUpdating = false;
};
