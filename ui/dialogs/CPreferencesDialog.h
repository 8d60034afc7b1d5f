#pragma once

#include "framework/CPreferences.h"

#include <QDialog>

namespace Ui
{
class CPreferencesDialog;
}

// The preferences dialog. It edits a private copy of the global preferences:
// Apply (and OK, which applies first) copies the whole copy back into the
// global preferences and stores them; Cancel drops what was not applied.
class CPreferencesDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CPreferencesDialog(QWidget* parent = nullptr);
    ~CPreferencesDialog() override;

    // Fills every page from the global preferences.
    void initializeData();
    // Shows the copy's display values.
    void refreshDisplayTab();
    // The working copy.
    const CPreferences& getPreferences() const { return m_Preferences; }

signals:
    // The copy was committed by Apply while the dialog stays open.
    void SignalApplied();

private slots:
    void on_m_pThemeCB_currentIndexChanged(int index);
    void on_m_pLineThicknessE_valueChanged(double value);
    void on_m_pApplyB_clicked();
    void on_m_pOKB_clicked();
    void on_m_pCancelB_clicked();

private:
    // Copies the working copy into the global preferences and stores them.
    void commit();

    Ui::CPreferencesDialog* ui = nullptr;
    CPreferences m_Preferences;
};
