#pragma once

#include "modules/common/CBlockBCDock.h"

#include <functional>

class CUnstructuredBlock;
class QLabel;

namespace Ui
{
class CPelmoBCDataDock;
}

// The editor of the boundary conditions of the unstructured blocks of a Pelmo
// simulation: type, sub-type, wall-distance flag and flow condition of one or
// several selected conditions, merged over the selection (values that differ
// show as "-Multiple-"). Each edit is one undo step over every selected
// condition and the same condition in the linked copies of its block.
class CPelmoBCDataDock : public CBlockBCDock
{
    Q_OBJECT

public:
    explicit CPelmoBCDataDock(QWidget* parent = nullptr);
    ~CPelmoBCDataDock() override;

    // Fills the type list and empties the fields.
    void initializeData();
    // Copies the merged values of the selection into the widgets, or clears and disables them.
    void updateData() override;
    // Empties the value fields; the dock stays guarded until the next fill.
    void clearData();
    // Fills the sub-type list for the shown type; with callHandler applies its first entry.
    void refreshSubType(bool callHandler);
    // Shows the flow fields that the chosen way of entering the flow needs.
    void updateFlowEntryVisibility();
    // Enables or disables the type, sub-type and distance rows and the flow page together.
    void enablePanel(bool enable);

    // --- Merged values of the selection ----------------------------------------------
    // The common type; 4 when they differ, one is gone or nothing is selected.
    int getBCType() const;
    // The common sub-type; 0 when they differ, one is gone or nothing is selected.
    int getBCSubType() const;
    // The common wall-distance flag; -1 when they differ or one is gone.
    qint64 getIsDistance() const;
    // The common value of a parameter: 999999 when not set (or undetermined), the lowest
    // double when they differ.
    double getBCParameter(const QString& name) const;

    // Stores a typed number as a parameter of every selected condition: empty text clears
    // it, text that is no finite number changes nothing.
    void setBCParameter(const QString& name, const QString& text);
    // Lists the names of the selected conditions (the title's "Multiple Selection" link).
    void on_m_pViewSelectedT_clicked();

public slots:
    void on_m_pTypeCB_currentIndexChanged(int index);
    void on_m_pSubTypeCB_currentIndexChanged(int index);
    void on_m_pIsDistanceCB_currentIndexChanged(int index);
    void on_m_pFlowEntryCB_currentIndexChanged(int index);
    void on_m_pPressureE_editingFinished();
    void on_m_pTemperatureE_editingFinished();
    void on_m_pTurbIntensityE_editingFinished();
    void on_m_pMachE_editingFinished();
    void on_m_pVelocityE_editingFinished();
    void on_m_pAlphaE_editingFinished();
    void on_m_pBetaE_editingFinished();
    void on_m_pUE_editingFinished();
    void on_m_pVE_editingFinished();
    void on_m_pWE_editingFinished();
    void on_m_pCloseB_clicked();
    void on_m_pMassFlowRateE_editingFinished();

private:
    // Merges an integer value over the selection: the common value, else the marker.
    int mergeInt(const std::function<qint64(const CUnstructuredBlock*, qint64)>& read, int marker) const;
    // Enables the mass-flow and flow-angle fields for a sub-type.
    void enableForSubType(int subType);

    Ui::CPelmoBCDataDock* m_pUi;
    QLabel* m_pTitleLabel = nullptr;
    bool m_bUpdating = false;
};
