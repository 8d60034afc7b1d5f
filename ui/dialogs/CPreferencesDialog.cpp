#include "ui/dialogs/CPreferencesDialog.h"
#include "ui_CPreferencesDialog.h"

#include <cmath>

CPreferencesDialog::CPreferencesDialog(QWidget* parent) : QDialog(parent), ui(new Ui::CPreferencesDialog)
{
    ui->setupUi(this);
    ui->m_pListWidget->setCurrentRow(0);
    initializeData();
}

CPreferencesDialog::~CPreferencesDialog()
{
    delete ui;
}

void CPreferencesDialog::initializeData()
{
    m_Preferences = *Preferences();
    refreshDisplayTab();
}

void CPreferencesDialog::refreshDisplayTab()
{
    // Setting a widget to a different value writes it back into the copy through its slot.
    ui->m_pThemeCB->setCurrentIndex(int(m_Preferences.getParameterInt("GUI.Theme", 0)));
    ui->m_pLineThicknessE->setValue(double(float(m_Preferences.m_dLineThickness)));
}

void CPreferencesDialog::on_m_pThemeCB_currentIndexChanged(int index)
{
    if (index >= 0)
        m_Preferences.setParameter("GUI.Theme", qint64(index), 0LL);
}

void CPreferencesDialog::on_m_pLineThicknessE_valueChanged(double value)
{
    const double rounded = std::round(value * 10.0) / 10.0;
    m_Preferences.setParameter("Display.LineThickness", rounded, 2.0);
    m_Preferences.m_dLineThickness = double(float(rounded));
}

void CPreferencesDialog::commit()
{
    *Preferences() = m_Preferences;
    Preferences()->savePreferences("MORVEK", "TAVLO");
}

void CPreferencesDialog::on_m_pApplyB_clicked()
{
    commit();
    emit SignalApplied();
}

void CPreferencesDialog::on_m_pOKB_clicked()
{
    commit();
    accept();
}

void CPreferencesDialog::on_m_pCancelB_clicked()
{
    reject();
}
