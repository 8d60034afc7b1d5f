/*
 * Routes the four file dialogs through the prompt interface after choosing a start folder for
 * each. They share one flag for the whole process, which the first call of any of them clears.
 */
#include "ui/dialogs/CFileBrowser.h"

#include "framework/IPrompt.h"

#include <QDir>

// Returns a reference to the single static flag, so reading, clearing and resetting all act on the
// same value.
bool& CFileBrowser::isFirstFlag()
{
    static bool g_bIsFirstOpen = true;
    return g_bIsFirstOpen;
}

bool CFileBrowser::getIsFirst()
{
    const bool first = isFirstFlag();
    isFirstFlag() = false;
    return first;
}

void CFileBrowser::resetIsFirst()
{
    isFirstFlag() = true;
}

QString CFileBrowser::startFolder(const QString& dir)
{
    keepReturnForDialog();
    // Read before the test on dir, so a first call with a folder also uses up the flag. Opening
    // with "/data" and then with an empty folder passes "/data" and then the empty string, not the
    // current folder.
    const bool first = getIsFirst();
    return first && dir.isEmpty() ? QDir::currentPath() : dir;
}

QString CFileBrowser::getOpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                                      const QString& filter, QString* selectedFilter, QFileDialog::Options options)
{
    return Prompt().openFileName(parent, caption, startFolder(dir), filter, selectedFilter, int(options));
}

QStringList CFileBrowser::getOpenFileNames(QWidget* parent, const QString& caption, const QString& dir,
                                           const QString& filter, QString* selectedFilter, QFileDialog::Options options)
{
    return Prompt().openFileNames(parent, caption, startFolder(dir), filter, selectedFilter, int(options));
}

QString CFileBrowser::getSaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                      const QString& filter, QString* selectedFilter, QFileDialog::Options options)
{
    return Prompt().saveFileName(parent, caption, startFolder(dir), filter, selectedFilter, int(options));
}

QString CFileBrowser::getExistingDirectory(QWidget* parent, const QString& caption, const QString& dir,
                                           QFileDialog::Options options)
{
    return Prompt().existingDirectory(parent, caption, startFolder(dir), int(options));
}
