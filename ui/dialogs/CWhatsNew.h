#pragma once

#include <QDialog>
#include <QStringList>
#include <QVector>

class QTextEdit;

namespace Ui
{
class CWhatsNew;
}

// The release notes: two tabs, "Features" and "Bug Fixes", each listing the
// notes of every version, newest first. The notes are built in.
class CWhatsNew : public QDialog
{
    Q_OBJECT

public:
    explicit CWhatsNew(QWidget* parent = nullptr);
    ~CWhatsNew() override;

    // Fills both tabs and scrolls them to the top, the first tab current.
    void InitializeData();
    // Appends one version entry: its heading in bold with a colon, then "- note" lines.
    void AddText(QTextEdit* edit, QStringList& lines);

    // The built-in entries, newest first: heading, then notes.
    static QVector<QStringList> getFeatureList();
    static QVector<QStringList> getBugFixList();

private slots:
    void on_m_pCloseB_clicked();

private:
    // Appends the entries with one empty paragraph between them, then scrolls to the top.
    void fill(QTextEdit* edit, QVector<QStringList> entries);

    Ui::CWhatsNew* m_pUi;
};
