#pragma once

#include <QDialog>
#include <QVector>

class ISelectable;

namespace Ui
{
class CVectorDialog;
}

// Sets how vectors are drawn on the selected selectables of one simulation in
// one view: body and head scale, skip count and projection plane. Every change
// reaches the selection at once; OK keeps the changes, Cancel (and Escape) puts
// back what the selection's drawables held when the dialog took the selection.
class CVectorDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CVectorDialog(QWidget* parent = nullptr);
    ~CVectorDialog() override;

    // Takes the selection of the view and simulation and shows its vector settings.
    void setViewSimulationId(qint64 viewId, qint64 simulationId);
    // Puts the vector settings back, then closes.
    void reject() override;

private slots:
    void on_m_pBodyScaleE_valueChanged(double value);
    void on_m_pHeadScaleE_valueChanged(double value);
    void on_m_pSkipE_valueChanged(int value);
    void on_m_pProjectPlaneCB_currentIndexChanged(int index);
    void on_m_pOKB_clicked();
    void on_m_pCancelB_clicked();

private:
    // Writes one setting to every selected selectable and repaints every view.
    template <class Setter> void applyToSelection(Setter setter);

    Ui::CVectorDialog* m_pUi;
    QVector<ISelectable*> m_Selection;
    // The vector settings of each drawable of the selection when it was taken.
    struct SKept
    {
        qint64 drawableId = -1;
        double headScale = 0.0;
        double bodyScale = 0.0;
        qint64 plane = 0;
        qint64 skip = 0;
    };
    QVector<SKept> m_Kept;
    bool m_bUpdate = false;
};
