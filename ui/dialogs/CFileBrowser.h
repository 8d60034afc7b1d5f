#pragma once

#include <QFileDialog>
#include <QString>
#include <QStringList>

// The program's file dialogs: the toolkit's open, save and folder dialogs
// reached through the prompt seam, with one rule of their own: the first file
// dialog of a run that is given no start folder opens in the current working
// folder.
class CFileBrowser
{
public:
    // True on the first call of a run (of any wrapper), false afterwards.
    static bool getIsFirst();
    // Makes the next call the first again; for tests.
    static void resetIsFirst();

    // One existing file; empty when cancelled.
    static QString getOpenFileName(QWidget* parent = nullptr, const QString& caption = QString(),
                                   const QString& dir = QString(), const QString& filter = QString(),
                                   QString* selectedFilter = nullptr,
                                   QFileDialog::Options options = QFileDialog::Options());
    // Existing files; empty when cancelled.
    static QStringList getOpenFileNames(QWidget* parent = nullptr, const QString& caption = QString(),
                                        const QString& dir = QString(), const QString& filter = QString(),
                                        QString* selectedFilter = nullptr,
                                        QFileDialog::Options options = QFileDialog::Options());
    // A file name to save to; empty when cancelled.
    static QString getSaveFileName(QWidget* parent = nullptr, const QString& caption = QString(),
                                   const QString& dir = QString(), const QString& filter = QString(),
                                   QString* selectedFilter = nullptr,
                                   QFileDialog::Options options = QFileDialog::Options());
    // An existing folder; empty when cancelled.
    static QString getExistingDirectory(QWidget* parent = nullptr, const QString& caption = QString(),
                                        const QString& dir = QString(),
                                        QFileDialog::Options options = QFileDialog::ShowDirsOnly);

private:
    // The start folder of a call: the current folder on first use without one. A browse button of a
    // dialog stops taking Return here (keepReturnForDialog).
    static QString startFolder(const QString& dir);
    static bool& isFirstFlag();
};
