#pragma once

#include <QDialog>
#include <QSize>
#include <QStringList>

namespace Ui
{
class CScreenshotDialog;
}

// The settings of a picture of the views (target, pixel size, background,
// overlays). In image mode "Save Image" asks for a file and saves the main
// window's picture as PNG, and the dialog stays open until "Close"; in movie
// mode (with the movie filters set by the caller) "Save Movie" asks for a
// file, stores every setting in the result fields and accepts.
class CScreenshotDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CScreenshotDialog(QWidget* parent = nullptr);
    ~CScreenshotDialog() override;

    // The pixel sizes of the whole view area and of the active view; the current target's is shown.
    // A dialog made while the main window is registered takes the sizes of the window's pictures.
    void SetSizes(QSize entireWindow, QSize activeView);
    // Movie mode: the speed and bit-rate rows and "Save Movie"; else image mode.
    void IsMovie(bool movie);

    bool m_bUpdating = false;
    QSize m_EntireWindowSize{-1, -1};
    QSize m_ActiveViewSize{-1, -1};
    bool m_bIsMovie = false;
    // The settings of the last save.
    QSize m_ImageSize{-1, -1};
    double m_dPlaybackSpeed = 1.0;
    qint64 m_nBitRate = 1000000;
    qint64 m_nBackgroundMode = 0;
    bool m_bDrawAxes = true;
    bool m_bDrawAnnotations = true;
    bool m_bDrawScaling = true;
    bool m_bActiveView = false;
    QString m_sFileName;
    // The file filters offered and the extension of each, in the same order.
    QStringList m_slFilters{"PNG Files (*.png)"};
    QStringList m_slExtensions{"png"};
    qint64 m_nFormat = 0;

private slots:
    void on_m_pScreenshotTargetCB_currentIndexChanged(int index);
    void on_m_pImageWidthE_valueChanged(int width);
    void on_m_pImageHeightE_valueChanged(int height);
    void on_m_pBackgroundCB_currentIndexChanged(int index);
    void on_m_pBackgroundB_clicked();
    void on_m_pSaveImageB_clicked();
    void on_m_pCloseB_clicked();

private:
    // The size of the current target.
    QSize referenceSize() const;
    // Keeps the other spin box in the target's proportions after a change of the width (or height).
    void followAspect(bool widthChanged, int value);
    // Writes both spin boxes without the aspect correction.
    void showSize(QSize size);
    // Renders the picture and writes it to m_sFileName; a failure is reported.
    void saveImage();

    Ui::CScreenshotDialog* ui;
};
