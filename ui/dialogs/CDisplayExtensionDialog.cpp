/*
 * Translates between the form and a three-number record (mode, plane or axis index, offset or
 * count) kept by the simulation manager. Loading fills the widgets with sending blocked, then
 * rebuilds a mirror and a rotate record from them. After that, each edit updates its own record
 * and sends the one of the chosen mode. Sending stays blocked until the first load ends.
 */
#include "ui/dialogs/CDisplayExtensionDialog.h"
#include "ui_CDisplayExtensionDialog.h"

#include "framework/CSimulationManager.h"

#include <cmath>

CDisplayExtensionDialog::CDisplayExtensionDialog(QWidget* parent)
    : QDialog(parent), ui(new Ui::CDisplayExtensionDialog), m_Mirror(0, 0, 0), m_Rotate(0, 0, 0)
{
    ui->setupUi(this);
    ui->m_pStackWidget->setCurrentIndex(0);
    ui->m_pStackWidget->hide();
}

CDisplayExtensionDialog::~CDisplayExtensionDialog()
{
    delete ui;
}

// Mode 0 has no page, so page indexes run one behind: mode 2 shows page 1.
void CDisplayExtensionDialog::showMode(int mode)
{
    ui->m_pStackWidget->setVisible(mode > 0);
    if (mode > 0)
        ui->m_pStackWidget->setCurrentIndex(mode - 1);
}

void CDisplayExtensionDialog::setViewSimulationId(qint64 viewId, qint64 simulationId)
{
    m_nViewId = viewId;
    m_nSimulationId = simulationId;
    const DVector3D record = SimulationManager()->getViewSimulationExtension(viewId, simulationId);
    // Filling the widgets fires the same slots as user edits; the flag keeps a half-loaded form
    // from being sent.
    m_bUpdating = true;
    const int mode = int(record.x);
    ui->m_pExtensionCB->setCurrentIndex(mode);
    // Called directly because the combo box emits no signal when its index does not change.
    showMode(mode);
    if (mode == 2)
    {
        ui->m_pAxisCB->setCurrentIndex(int(record.y));
        ui->m_pAxisE->setValue(int(record.z));
    }
    else if (mode == 1)
    {
        ui->m_pMirrorPlaneCB->setCurrentIndex(int(record.y));
        ui->m_pMirrorPlaneE->setText(QString::number(record.z, 'g', 6));
    }
    // Both records are read back from the widgets, so the mode not loaded also matches what its
    // page shows. Text that is no finite number counts as offset 0.
    bool ok = false;
    const double offset = ui->m_pMirrorPlaneE->text().toDouble(&ok);
    m_Mirror = DVector3D(1, ui->m_pMirrorPlaneCB->currentIndex(), ok && std::isfinite(offset) ? offset : 0.0);
    m_Rotate = DVector3D(2, ui->m_pAxisCB->currentIndex(), ui->m_pAxisE->value());
    m_bUpdating = false;
}

void CDisplayExtensionDialog::updateExtensionData()
{
    if (m_bUpdating)
        return;
    const int mode = ui->m_pExtensionCB->currentIndex();
    const DVector3D record = mode == 1 ? m_Mirror : mode == 2 ? m_Rotate : DVector3D(mode, 0, 0);
    SimulationManager()->setViewSimulationExtension(m_nViewId, m_nSimulationId, record);
}

void CDisplayExtensionDialog::on_m_pExtensionCB_currentIndexChanged(int index)
{
    showMode(index);
    updateExtensionData();
}

void CDisplayExtensionDialog::on_m_pMirrorPlaneCB_currentIndexChanged(int index)
{
    m_Mirror.y = index;
    updateExtensionData();
}

void CDisplayExtensionDialog::on_m_pMirrorPlaneE_textChanged(const QString& text)
{
    double offset = 0.0;
    // Empty text means offset 0, whereas a lone "-" sends nothing.
    if (!text.isEmpty())
    {
        bool ok = false;
        offset = text.toDouble(&ok);
        // The last valid offset stays in effect while the text is no number.
        if (!ok || !std::isfinite(offset))
            return;
    }
    m_Mirror.z = offset;
    updateExtensionData();
}

void CDisplayExtensionDialog::on_m_pAxisCB_currentIndexChanged(int index)
{
    m_Rotate.y = index;
    updateExtensionData();
}

void CDisplayExtensionDialog::on_m_pAxisE_valueChanged(int count)
{
    m_Rotate.z = count;
    updateExtensionData();
}

void CDisplayExtensionDialog::on_m_pCloseB_clicked()
{
    accept();
}
