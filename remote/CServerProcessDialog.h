#pragma once

#include <QDialog>
#include <QVector>

namespace Ui
{
class CServerProcessDialog;
}

// Chooses the remote servers of a parallel run and the number of processes
// on each: one row per remote server entry of the preferences, a count of 0
// ("Not Used") leaving the server out. Run it through Prompt().dialog.
class CServerProcessDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CServerProcessDialog(QWidget* parent = nullptr);
    ~CServerProcessDialog() override;

    // Fills the table from the server entries, every count at 0.
    void initializeData();
    // Pre-sets the count of each listed server that has a row (0 past the end of the counts).
    void setServerProcessCountList(const QVector<qint64>& serverIds, const QVector<qint64>& processCounts);

    // After OK: the servers with a count, in row order, and their counts.
    const QVector<qint64>& getServerIdList() const { return m_ServerIdList; }
    const QVector<qint64>& getProcessCountList() const { return m_ProcessCountList; }

    QVector<qint64> m_ServerIdList;
    QVector<qint64> m_ProcessCountList;

private slots:
    void on_m_pOKB_clicked();
    void on_m_pCancelB_clicked();

private:
    Ui::CServerProcessDialog* m_pUi;
};
