#pragma once

#include <QWidget>

class CPreferences;
namespace Ui
{
class CDravoPreferencesWidget;
}

// The Dravo module's page of the preferences dialog: the default solver, the
// split input file and the path prefix pairs.
class CDravoPreferencesWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CDravoPreferencesWidget(QWidget* parent = nullptr);
    ~CDravoPreferencesWidget() override;

    // Shows the preferences (null: the program's).
    void initializeData(CPreferences* preferences);
    // Writes the page into the preferences (null: the program's); rows with a blank
    // side or equal sides are dropped.
    void applyData(CPreferences* preferences);

private slots:
    void on_m_pAddPrefixB_clicked();
    void on_m_pRemovePrefixB_clicked();
    void on_m_pDravoB_clicked();

private:
    Ui::CDravoPreferencesWidget* ui;
};
