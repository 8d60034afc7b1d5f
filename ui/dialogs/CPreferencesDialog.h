#pragma once

#include "framework/CPreferences.h"

#include <QDialog>
#include <QVector>

#include <functional>

class QModelIndex;
class QPushButton;
class QTableWidgetItem;

namespace Ui
{
class CPreferencesDialog;
}

// The preferences dialog: Display, Accelerator, Memory and Remote Servers
// pages and one page for every module that offers one. It edits a private
// copy of the global preferences: Apply (and OK, which applies first) lets the
// module pages write into the copy, copies the whole copy back into the global
// preferences and stores them; Cancel drops what was not applied. Filling the
// pages changes the widgets only, never the copy.
class CPreferencesDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CPreferencesDialog(QWidget* parent = nullptr);
    ~CPreferencesDialog() override;

    // Fills every page from the global preferences.
    void initializeData();
    // Shows the keys of every accelerator under the copy's preset.
    void refreshKeyPresetTable();
    // Shows the copy's display values.
    void refreshDisplayTab();
    // Lists the copy's remote servers.
    void refreshComputerTab();
    // The working copy.
    const CPreferences& getPreferences() const { return m_Preferences; }

protected:
    // Return on a server row opens its editor and goes no further.
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // The copy was committed by Apply while the dialog stays open.
    void SignalApplied();

private slots:
    void on_m_pListWidget_clicked(const QModelIndex& index);
    void on_m_pListWidget_currentRowChanged(int row);
    void on_m_pCancelB_clicked();
    void on_m_pOKB_clicked();
    void on_m_pApplyB_clicked();
    void on_m_pAcceleratorKeysE_activated(int index);
    void on_m_pBGColorB1_clicked();
    void on_m_pBGColorB2_clicked();
    void on_m_pBGColorB3_clicked();
    void on_m_pHighlightColorB_clicked();
    void on_m_pSelectColorB_clicked();
    void on_m_pOutlineColorB_clicked();
    void on_m_pAxesColorB_clicked();
    void on_m_pPreviewColorB_clicked();
    void on_m_pResetColorsB_clicked();
    void on_m_pUseOutlineColorCB_clicked(bool checked);
    void on_m_pShowAxesCB_clicked(bool checked);
    void on_m_pShowScaling_clicked(bool checked);
    void on_m_pZoomOnMouseCB_clicked(bool checked);
    void on_m_pFlipDirectionCB_clicked(bool checked);
    void on_m_pHighlightSelectInAnalyze_clicked(bool checked);
    void on_m_pPointSizeE_valueChanged(int value);
    void on_m_pZoomSensitivityE_valueChanged(int value);
    void on_m_pFontIncE_valueChanged(int value);
    void on_m_pMouseSensitivityE_valueChanged(int value);
    void on_m_pKeyboardSensitivityE_editingFinished();
    void on_m_pLineThicknessE_valueChanged(double value);
    void on_m_pThemeCB_currentIndexChanged(int index);
    void on_m_pPhantomDetailLevelCB_currentIndexChanged(int index);
    void on_m_pMemoryLimitE_valueChanged(int value);
    void on_m_pClearMemoryB_clicked();
    void on_m_pAddComputerB_clicked();
    void on_m_pRemoveComputerB_clicked();
    void on_m_pRemoteComputerTable_itemActivated(QTableWidgetItem* item);

private:
    // Lets the module pages write into the copy, then commits and stores it;
    // false, with nothing committed, when a module page holds invalid input.
    bool apply();
    // Asks for a colour starting at the current one; an accepted colour is
    // stored and shown on the button.
    void pickColor(QPushButton* button, const QColor& current, const std::function<void(const QColor&)>& store);
    // Writes the memory figures of the machine and of the loaded data.
    void showMemoryInfo();
    // Adds the pages of the modules that offer one.
    void addModulePages();
    // The remote server id of a table row; -1 past the list.
    qint64 remoteServerId(int row) const;
    // Says, once per dialog, that a typed password lasts only while the program runs when no
    // secret store can keep it.
    void tellPasswordIsForThisRun();

    Ui::CPreferencesDialog* ui = nullptr;
    CPreferences m_Preferences;
    // The module index of each module page, and the pages, in list order.
    QVector<qint64> m_ModuleIndexList;
    QVector<QWidget*> m_ModuleWidgetList;
    // Set while the dialog fills its widgets: their slots then write nothing.
    bool m_bUpdating = false;
    // Set once the user was told that typed passwords last only while the program runs.
    bool m_bPasswordNoticeShown = false;
};
