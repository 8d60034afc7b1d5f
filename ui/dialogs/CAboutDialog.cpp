#include "ui/dialogs/CAboutDialog.h"
#include "ui_CAboutDialog.h"

#include "framework/CPreferences.h"
#include "framework/CWidgetManager.h"
#include "ui/window/CMainWindow.h"
#include "view/COpenGLDrawer.h"

#include <QCoreApplication>

namespace
{
// The version of the restart and layout formats the program writes.
const char* const IOVersion = "1.7";
} // namespace

CAboutDialog::CAboutDialog(QWidget* parent) : QDialog(parent), ui(new Ui::CAboutDialog)
{
    ui->setupUi(this);
    Preferences()->updateFont(this, false);
    const QString version =
        QString("%1 version %2 (IO %3)").arg("TAVLO", QCoreApplication::applicationVersion().trimmed(), IOVersion);
    auto* window = qobject_cast<CMainWindow*>(WidgetManager()->getWidget(WidgetMainWindow));
    COglViewer* viewer = window ? window->getOglViewer(window->getActiveViewIndex()) : nullptr;
    // The version line, then the system description of the active view when there is one.
    const QString system = viewer ? viewer->getOpenGLDrawer()->getSystemInfo() : QString();
    ui->m_pTAVLOVersionT->setText(system.isEmpty() ? version : version + "\n" + system);
}

CAboutDialog::~CAboutDialog()
{
    delete ui;
}

void CAboutDialog::on_m_pCloseB_clicked()
{
    accept();
}
