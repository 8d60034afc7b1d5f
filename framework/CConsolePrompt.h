#pragma once

#include "framework/IPrompt.h"

// The prompt of a run that nobody can see (batch mode without a window):
// every message goes to standard error as "title: text", and every
// question gets the answer a closed dialog gives (No or Cancel where offered,
// -1, empty text, false, no action, Rejected), so nothing waits for a user.
class CConsolePrompt : public IPrompt
{
public:
    int message(QWidget* parent, PromptIcon_e icon, const QString& title, const QString& text, int buttons,
                int defaultButton, const QString& informativeText) override;
    int choice(QWidget* parent, PromptIcon_e icon, const QString& title, const QString& text,
               const QStringList& buttonTexts, int defaultIndex) override;
    QString openFileName(QWidget*, const QString&, const QString&, const QString&, QString*, int) override
    {
        return QString();
    }
    QStringList openFileNames(QWidget*, const QString&, const QString&, const QString&, QString*, int) override
    {
        return QStringList();
    }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&, QString*, int) override
    {
        return QString();
    }
    QString existingDirectory(QWidget*, const QString&, const QString&, int) override { return QString(); }
    bool color(QWidget*, const QColor&, const QString&, bool, QColor*) override { return false; }
    bool font(QWidget*, const QFont&, const QString&, QFont*) override { return false; }
    bool integer(QWidget*, const QString&, const QString&, int, int, int, int*) override { return false; }
    bool real(QWidget*, const QString&, const QString&, double, double, double, int, double*) override
    {
        return false;
    }
    bool text(QWidget*, const QString&, const QString&, const QString&, QString*) override { return false; }
    bool password(QWidget*, const QString&, const QString&, QString*) override { return false; }
    bool item(QWidget*, const QString&, const QString&, const QStringList&, int, bool, QString*) override
    {
        return false;
    }
    int chooseOption(QWidget*, const QString&, const QString&, const QStringList&, const QString&) override
    {
        return -1;
    }
    QAction* menu(QMenu*, const QPoint&) override { return nullptr; }
    int dialog(QDialog*) override { return 0; }
    bool isInteractive() const override { return false; }
};
