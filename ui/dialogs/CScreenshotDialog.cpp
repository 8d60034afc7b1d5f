/*
 * Gathers the settings for a picture or a movie of the main window. A picture is taken and written
 * here while the dialog stays open; for a movie the dialog is accepted and the caller reads the
 * settings from the fields. Width and height follow the proportions of the chosen target, with
 * m_bUpdating keeping the two boxes from driving each other. IsMovie() switches the mode and can
 * be called after construction.
 */
#include "ui/dialogs/CScreenshotDialog.h"
#include "core/SaveFile.h"
#include "ui_CScreenshotDialog.h"

#include "framework/CPreferences.h"
#include "framework/CWidgetManager.h"
#include "framework/IPrompt.h"
#include "ui/window/CMainWindow.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QSaveFile>

CScreenshotDialog::CScreenshotDialog(QWidget* parent) : QDialog(parent), ui(new Ui::CScreenshotDialog)
{
    ui->setupUi(this);
    ui->m_pBackgroundB->setStyleSheet(
        QString("background-color: %1").arg(Preferences()->getBackgroundColor(3).name()));
    ui->m_pBackgroundB->hide();
    ui->m_pScalingCB->setChecked(Preferences()->m_bShowScaling);
    ui->m_pAxesCB->setChecked(Preferences()->m_bShowAxes);
    m_nFormat = 0;
    IsMovie(false);
    auto* window = qobject_cast<CMainWindow*>(WidgetManager()->getWidget(WidgetMainWindow));
    // Without a main window no sizes are set; the remaining widgets are already prepared at this
    // point.
    if (!window)
        return;
    // With a pane expanded the picture is that pane whatever the target says.
    if (window->getExpendedViewType() != 2)
    {
        ui->m_pScreenshotTargetT->hide();
        ui->m_pScreenshotTargetCB->hide();
    }
    // The sizes of the pictures the window saves for each target.
    SetSizes(window->getScreenshotSize(false), window->getScreenshotSize(true));
}

CScreenshotDialog::~CScreenshotDialog()
{
    delete ui;
}

// Index 0 is the entire window and any other index the active view. This size is both the default
// shown and the ratio that followAspect() keeps.
QSize CScreenshotDialog::referenceSize() const
{
    return ui->m_pScreenshotTargetCB->currentIndex() == 0 ? m_EntireWindowSize : m_ActiveViewSize;
}

// Both values are set under the flag; otherwise setting the width would make followAspect()
// recompute the height in between.
void CScreenshotDialog::showSize(QSize size)
{
    m_bUpdating = true;
    ui->m_pImageWidthE->setValue(size.width());
    ui->m_pImageHeightE->setValue(size.height());
    m_bUpdating = false;
}

void CScreenshotDialog::SetSizes(QSize entireWindow, QSize activeView)
{
    m_EntireWindowSize = entireWindow;
    m_ActiveViewSize = activeView;
    showSize(referenceSize());
}

void CScreenshotDialog::IsMovie(bool movie)
{
    m_bIsMovie = movie;
    ui->m_pSaveImageB->setText(movie ? "Save Movie" : "Save Image");
    ui->m_pSaveImageB->setIcon(QIcon(movie ? ":/Icons/video.png" : ":/Icons/camera.png"));
    for (QWidget* row : {static_cast<QWidget*>(ui->m_pPlaybackSpeedE), static_cast<QWidget*>(ui->m_pPlaybackSpeedT),
                         static_cast<QWidget*>(ui->m_pBitRateE), static_cast<QWidget*>(ui->m_pBitRateT)})
        row->setVisible(movie);
}

void CScreenshotDialog::on_m_pScreenshotTargetCB_currentIndexChanged(int)
{
    showSize(referenceSize());
}

void CScreenshotDialog::on_m_pImageWidthE_valueChanged(int width)
{
    followAspect(true, width);
}

void CScreenshotDialog::on_m_pImageHeightE_valueChanged(int height)
{
    followAspect(false, height);
}

// Scales the other side by the same factor, dropping fractions: with a reference of 1600 x 900, a
// width of 800 gives 900 * (800 / 1600) = 450. The test for changed <= 0 also prevents a division
// by zero.
void CScreenshotDialog::followAspect(bool widthChanged, int value)
{
    const QSize reference = referenceSize();
    const int changed = widthChanged ? reference.width() : reference.height();
    if (m_bUpdating || changed <= 0)
        return;
    const int other = widthChanged ? reference.height() : reference.width();
    m_bUpdating = true;
    (widthChanged ? ui->m_pImageHeightE : ui->m_pImageWidthE)->setValue(int(other * (double(value) / changed)));
    m_bUpdating = false;
}

void CScreenshotDialog::on_m_pBackgroundCB_currentIndexChanged(int index)
{
    // The colour button matters only for background mode 1, so it is hidden for the others.
    ui->m_pBackgroundB->setVisible(index == 1);
}

void CScreenshotDialog::on_m_pBackgroundB_clicked()
{
    QColor color;
    if (!Prompt().color(nullptr, Preferences()->getBackgroundColor(3), "Select Color", false, &color) ||
        !color.isValid())
        return;
    // Written to the global preferences and saved at once, so closing the dialog does not take the
    // colour back.
    Preferences()->setBackgroundColor(3, color);
    Preferences()->savePreferences("MORVEK", "TAVLO");
    ui->m_pBackgroundB->setStyleSheet(QString("background-color: %1").arg(color.name()));
}

void CScreenshotDialog::on_m_pSaveImageB_clicked()
{
    QString filter = m_slFilters.value(0);
    const QString file = Prompt().saveFileName(nullptr, "Choose file name", QString(), m_slFilters.join(";;"), &filter);
    if (file.isEmpty())
        return;
    // Filters and extensions are matched by position, so both lists must keep the same order. An
    // unknown filter gives -1, for which value() returns an empty extension and the name stays as
    // typed. Otherwise "shot" with "png" becomes "shot.png".
    m_nFormat = m_slFilters.indexOf(filter);
    const QString extension = m_slExtensions.value(int(m_nFormat));
    m_sFileName = !extension.isEmpty() && !file.endsWith("." + extension) ? QString("%1.%2").arg(file, extension) : file;
    m_ImageSize = QSize(ui->m_pImageWidthE->value(), ui->m_pImageHeightE->value());
    m_dPlaybackSpeed = ui->m_pPlaybackSpeedE->value();
    m_nBitRate = ui->m_pBitRateE->value();
    m_nBackgroundMode = ui->m_pBackgroundCB->currentIndex();
    m_bDrawAxes = ui->m_pAxesCB->isChecked();
    m_bDrawScaling = ui->m_pScalingCB->isChecked();
    m_bDrawAnnotations = ui->m_pAnnotationCB->isChecked();
    m_bActiveView = ui->m_pScreenshotTargetCB->currentIndex() == 1;
    if (m_bIsMovie)
        accept();
    else
        saveImage();
}

void CScreenshotDialog::saveImage()
{
    auto* window = qobject_cast<CMainWindow*>(WidgetManager()->getWidget(WidgetMainWindow));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Lets pending events, repaints among them, run before the picture is taken.
    QCoreApplication::processEvents();
    const QImage picture =
        window ? window->saveScreenshotToImage(m_ImageSize.width(), m_ImageSize.height(), m_nBackgroundMode,
                                               m_bDrawAxes, m_bDrawAnnotations, m_bDrawScaling, m_bActiveView)
               : QImage();
    // Written whole or not at all.
    QSaveFile out(m_sFileName);
    // The steps stop at the first failure, so the file is committed only after the whole picture
    // was encoded. The image format comes from the suffix of the file name.
    const bool saved = !picture.isNull() && out.open(QIODevice::WriteOnly) &&
                       picture.save(&out, QFileInfo(m_sFileName).suffix().toLatin1().constData()) && commitSaveFile(out);
    // Restored before any message opens, so the user does not answer it under a wait cursor.
    QApplication::restoreOverrideCursor();
    if (picture.isNull())
        Prompt().message(this, PromptWarning, "Screenshot", "The picture of the views could not be taken.");
    else if (!saved)
        Prompt().message(this, PromptWarning, "Screenshot",
                         QString("The picture could not be saved to \"%1\".").arg(QDir::toNativeSeparators(m_sFileName)),
                         PromptButton::Ok, PromptButton::NoButton, out.errorString());
}

void CScreenshotDialog::on_m_pCloseB_clicked()
{
    reject();
}
