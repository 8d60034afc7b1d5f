#pragma once

#include "core/DVector3D.h"

#include <QDialog>

namespace Ui
{
class CDisplayExtensionDialog;
}

// Edits how one simulation is repeated in one view: not at all, mirrored
// across a coordinate plane, or rotated copies about a coordinate axis. Every
// change goes to the simulation manager at once; there is no cancel.
class CDisplayExtensionDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CDisplayExtensionDialog(QWidget* parent = nullptr);
    ~CDisplayExtensionDialog() override;

    // Shows the extension of the view and simulation; sends nothing.
    void setViewSimulationId(qint64 viewId, qint64 simulationId);
    // Sends the extension the form describes to the simulation manager.
    void updateExtensionData();

private slots:
    void on_m_pExtensionCB_currentIndexChanged(int index);
    void on_m_pMirrorPlaneCB_currentIndexChanged(int index);
    void on_m_pMirrorPlaneE_textChanged(const QString& text);
    void on_m_pAxisCB_currentIndexChanged(int index);
    void on_m_pAxisE_valueChanged(int count);
    void on_m_pCloseB_clicked();

private:
    // Shows the page of a mode (1 mirror, 2 rotate) and hides the stack for none.
    void showMode(int mode);

    Ui::CDisplayExtensionDialog* ui;
    bool m_bUpdating = true;
    qint64 m_nViewId = -1;
    qint64 m_nSimulationId = -1;
    // The records sent while the mode is mirror (1, plane, offset) and rotate (2, axis, count).
    DVector3D m_Mirror;
    DVector3D m_Rotate;
};
