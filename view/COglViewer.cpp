/*
 * Wraps one OpenGL view in a pane with a headline, split menus and link, expand and close buttons.
 * User actions do not change the pane layout here: they leave as signals carrying the pane id, and
 * the receiver does the splitting, closing or expanding. Camera changes travel out of the drawer
 * through SlotCameraChangeOut, which the link state can stop, and come in through
 * SignalCameraChangeIn. The view state is saved and loaded as one byte sequence whose field order
 * both methods share.
 */
#include "view/COglViewer.h"

#include "ui_COglViewer.h"

#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "framework/CPreferences.h"
#include "framework/NameLists.h"
#include "framework/TavloResources.h"
#include "view/COpenGLDrawer.h"

#include <QIcon>
#include <QMenu>
#include <QVBoxLayout>

#include <cmath>

namespace
{
const char* const ActiveStyle = "background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #dddddd, "
                                "stop: 1 #8aafee);";
const char* const InactiveStyle = "background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #dddddd, "
                                  "stop: 1 #ededed);";
// The analysis item types offered in the split menus.
constexpr int PlotterTypeCount = 6;
} // namespace

// The order matters: setupUi creates the widgets that the following lines and initializeData use.
// Registering the two enum types lets signals that carry them be delivered through queued
// connections.
COglViewer::COglViewer(qint64 viewId, qint64 paneId, qint64 nameId, bool active, QWidget* shareWidget, QWidget* parent)
    : QWidget(parent), ui(new Ui::COglViewer), m_nViewId(viewId), m_nPaneId(paneId), m_nNameId(nameId),
      m_bActive(active)
{
    Q_UNUSED(shareWidget);
    initTavloResources();
    qRegisterMetaType<ViewSplit_e>("ViewSplit_e");
    qRegisterMetaType<Qt::Orientation>("Qt::Orientation");
    // The pane's own font; the form's widgets inherit it.
    Preferences()->updateFont(this, true);
    ui->setupUi(this);
    ui->m_pActiveWindowMarker->setVisible(active);
    ui->m_pFrame->setLineWidth(active ? 3 : 0);
    initializeData();
}

// Only the form's pointer structure is deleted here. The widgets themselves, the split menus and
// the drawer are destroyed by their Qt parents.
COglViewer::~COglViewer()
{
    delete ui;
}

// Creates the drawer before the calls at the end, since setActive and connectOglDrawer both use
// it. The pane starts linked and not expanded.
void COglViewer::initializeData()
{
    m_bLinked = true;
    m_bExpanded = false;
    ui->m_pViewName->setText(QString::number(m_nNameId));

    // The view is a native window: alone in a plain holder it leaves the headline as it is.
    auto* holder = new QWidget(ui->m_pFrame);
    auto* holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    m_pOpenGLDrawer = new COpenGLDrawer(holder);
    holderLayout->addWidget(m_pOpenGLDrawer);
    m_pOpenGLDrawer->setViewId(m_nViewId);
    // The headline is taken out of the grid and put back to give it a new alignment: it keeps to
    // the top left at its own size instead of filling the row.
    ui->m_pFrameGridLayout->removeWidget(ui->m_pHeadlineFrame);
    ui->m_pFrameGridLayout->addWidget(ui->m_pHeadlineFrame, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    ui->m_pFrameGridLayout->addWidget(holder, 1, 0);
    holder->stackUnder(ui->m_pHeadlineFrame);
    // Only the view's row stretches, so extra height goes to the drawing and not to the headline.
    ui->m_pFrameGridLayout->setRowStretch(1, 1);

    m_pHorizontalMenu =
        buildSplitMenu(ui->actionHEmpty, ui->actionHInstance, ui->actionHCopy, &m_pHorizontalPlotterList);
    ui->m_pSplitHB->setMenu(m_pHorizontalMenu);
    m_pVerticalMenu = buildSplitMenu(ui->actionVEmpty, ui->actionVInstance, ui->actionVCopy, &m_pVerticalPlotterList);
    ui->m_pSplitVB->setMenu(m_pVerticalMenu);
    // No menu arrow on the split buttons.
    ui->m_pSplitHB->setStyleSheet("QToolButton::menu-indicator { image: none; }");
    ui->m_pSplitVB->setStyleSheet("QToolButton::menu-indicator { image: none; }");

    setActive(m_bActive, false);
    connectOglDrawer(true);
}

// Appends the plotter actions in type order, so an action's position in the list is its type;
// SlotPlotterSplit depends on this. A type whose category is neither 0 nor 1 goes straight into
// the top menu. The caller's list is extended, not cleared, so it must come in empty.
QMenu* COglViewer::buildSplitMenu(QAction* empty, QAction* instance, QAction* copy, QList<QAction*>* plotters)
{
    auto* menu = new QMenu(this);
    menu->setStyleSheet(ActiveStyle);
    menu->addAction(empty);
    menu->addAction(instance);
    menu->addAction(copy);
    const QStringList categories = getAnalyzeCategoryNameList();
    QMenu* categoryMenus[2] = {nullptr, nullptr};
    for (int category = 0; category < 2; ++category) {
        categoryMenus[category] = menu->addMenu(getAnalyzeCategoryIcon(category), categories.value(category));
        categoryMenus[category]->setStyleSheet(ActiveStyle);
    }
    const QStringList names = getAnalyzeItemNameList();
    for (int type = 0; type < PlotterTypeCount; ++type) {
        const qint64 category = getAnalyzeItemCategory(type);
        QMenu* target = category >= 0 && category < 2 ? categoryMenus[category] : menu;
        QAction* action = target->addAction(getAnalyzeItemIcon(type), names.value(type));
        connect(action, &QAction::triggered, this, &COglViewer::SlotPlotterSplit);
        plotters->append(action);
    }
    return menu;
}

// The id is kept in the pane and in the drawer, and both must change together.
void COglViewer::setId(qint64 viewId)
{
    m_nViewId = viewId;
    m_pOpenGLDrawer->setViewId(viewId);
}

void COglViewer::setNameId(qint64 nameId)
{
    m_nNameId = nameId;
    ui->m_pViewName->setText(QString::number(nameId));
}

// With headlineOnly the colours and frame width change, but the marker and the drawer keep their
// former state. m_bActive is updated in either case.
void COglViewer::setActive(bool active, bool headlineOnly)
{
    m_bActive = active;
    ui->m_pHeadlineFrame->setStyleSheet(active ? ActiveStyle : InactiveStyle);
    ui->m_pFrame->setLineWidth(active ? 3 : 0);
    if (headlineOnly)
        return;
    ui->m_pActiveWindowMarker->setVisible(active);
    m_pOpenGLDrawer->setActive(active);
}

// Sets the state and the icon without emitting anything; the state takes effect when
// SlotCameraChangeOut next reads it.
void COglViewer::setLink(bool linked)
{
    m_bLinked = linked;
    ui->m_pLinkViewB->setIcon(QIcon(linked ? ":/Icons/link.ico" : ":/Icons/unlink.ico"));
}

// The state flips before the signal goes out, so the receiver gets the new state, true for a pane
// that should now be expanded.
void COglViewer::toggleExpand()
{
    m_bExpanded = !m_bExpanded;
    ui->m_pExpandViewB->setIcon(QIcon(m_bExpanded ? ":/Icons/collapsewindow.ico" : ":/Icons/expandwindow.ico"));
    emit SignalExpand(m_nPaneId, m_bExpanded);
}

void COglViewer::setBatchMode()
{
    ui->m_pHeadlineFrame->hide();
}

SCamera COglViewer::getCamera() const
{
    return m_pOpenGLDrawer->getCamera();
}

void COglViewer::setCamera(const SCamera& camera, qint64 mode)
{
    m_pOpenGLDrawer->setCamera(camera, mode);
}

// Unique connections make a repeated call with true harmless; otherwise each camera change would
// be reported several times. Every connection needs its counterpart in the disconnect branch.
// Mode, popup and point signals are passed on directly, while camera changes and activation go
// through slots that add the pane id.
void COglViewer::connectOglDrawer(bool connectDrawer)
{
    COpenGLDrawer* view = m_pOpenGLDrawer;
    if (connectDrawer) {
        connect(view, &COpenGLDrawer::SignalCameraChange, this, &COglViewer::SlotCameraChangeOut, Qt::UniqueConnection);
        connect(this, &COglViewer::SignalCameraChangeIn, view, &COpenGLDrawer::SlotCameraChange, Qt::UniqueConnection);
        connect(view, &COpenGLDrawer::SignalActivated, this, &COglViewer::SlotActivated, Qt::UniqueConnection);
        connect(view, &COpenGLDrawer::SignalMode, this, &COglViewer::SignalModeOut, Qt::UniqueConnection);
        connect(this, &COglViewer::SignalModeIn, view, &COpenGLDrawer::SlotMode, Qt::UniqueConnection);
        connect(view, &COpenGLDrawer::SignalPopupMenu, this, &COglViewer::SignalPopupMenu, Qt::UniqueConnection);
        connect(view, &COpenGLDrawer::SignalPointSelected, this, &COglViewer::SignalPointSelected,
                Qt::UniqueConnection);
    } else {
        disconnect(view, &COpenGLDrawer::SignalCameraChange, this, &COglViewer::SlotCameraChangeOut);
        disconnect(this, &COglViewer::SignalCameraChangeIn, view, &COpenGLDrawer::SlotCameraChange);
        disconnect(view, &COpenGLDrawer::SignalActivated, this, &COglViewer::SlotActivated);
        disconnect(view, &COpenGLDrawer::SignalMode, this, &COglViewer::SignalModeOut);
        disconnect(this, &COglViewer::SignalModeIn, view, &COpenGLDrawer::SlotMode);
        disconnect(view, &COpenGLDrawer::SignalPopupMenu, this, &COglViewer::SignalPopupMenu);
        disconnect(view, &COpenGLDrawer::SignalPointSelected, this, &COglViewer::SignalPointSelected);
    }
}

// Writes the camera bytes, then the centre's x, y and z, then the link state if asked for.
// loadFromByteArray reads in exactly this order, so a change here needs the same change there.
QByteArray COglViewer::saveToByteArray(bool withLink) const
{
    const DVector3D center = m_pOpenGLDrawer->getRotationCenter();
    CByteWriter writer;
    writer << m_pOpenGLDrawer->getCamera().saveToByteArray() << center.x << center.y << center.z;
    if (withLink)
        writer << m_bLinked;
    return writer.bytes();
}

// Everything is read and checked into local variables before the view is touched, so a false
// return leaves the camera, centre and link as they were. A centre that is not finite is refused.
bool COglViewer::loadFromByteArray(const QByteArray& bytes, bool withLink)
{
    CByteReader reader(bytes);
    QByteArray cameraBytes;
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    if (!reader.read(cameraBytes) || !reader.read(x) || !reader.read(y) || !reader.read(z))
        return false;
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z))
        return false;
    SCamera camera;
    if (!camera.loadFromByteArray(cameraBytes))
        return false;
    bool linked = m_bLinked;
    // Bytes that end after the centre are accepted even with withLink set; the pane then keeps its
    // current link state.
    if (withLink && !reader.atEnd() && !reader.read(linked))
        return false;
    m_pOpenGLDrawer->setCamera(camera, -1);
    // The rotation centre also goes to the operator linked views turn about.
    m_pOpenGLDrawer->setRotationCenter(DVector3D(x, y, z));
    if (withLink)
        setLink(linked);
    return true;
}

// An unlinked pane keeps its camera changes to itself. Only the outgoing direction is stopped
// here: SignalCameraChangeIn reaches the drawer whatever the link state.
void COglViewer::SlotCameraChangeOut(CameraOperator_e operation, SCameraOperator cameraOperator)
{
    if (m_bLinked)
        emit SignalCameraChangeOut(m_nPaneId, operation, cameraOperator);
}

void COglViewer::SlotActivated()
{
    emit SignalActivated(m_nPaneId);
}

// One slot serves both menus and tells them apart by the list that holds the sender. The third
// action of the vertical menu is not found in the horizontal list (-1) but at 2 in the vertical
// one, so the split is vertical with type 2. A direct call has no sender and does nothing.
void COglViewer::SlotPlotterSplit()
{
    auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    int type = m_pHorizontalPlotterList.indexOf(action);
    Qt::Orientation orientation = Qt::Horizontal;
    if (type < 0) {
        type = m_pVerticalPlotterList.indexOf(action);
        orientation = Qt::Vertical;
    }
    if (type < 0)
        return;
    emit SignalSplit(m_nPaneId, orientation, ViewSplitPlotter, type);
}

// The on_..._clicked and on_..._triggered slots are connected by name in setupUi, so renaming a
// widget or action in the form without its slot silently breaks the link.
void COglViewer::on_m_pLinkViewB_clicked()
{
    setLink(!m_bLinked);
}

void COglViewer::on_m_pExpandViewB_clicked()
{
    toggleExpand();
}

// The pane does not delete itself; it only asks the receiver to close it.
void COglViewer::on_m_pCloseViewB_clicked()
{
    emit SignalClose(m_nPaneId);
}

// The last argument is an analysis type and matters only for plotter splits, so the empty,
// instance and copy splits pass 0.
void COglViewer::on_actionHEmpty_triggered()
{
    emit SignalSplit(m_nPaneId, Qt::Horizontal, ViewSplitEmpty, 0);
}

void COglViewer::on_actionVEmpty_triggered()
{
    emit SignalSplit(m_nPaneId, Qt::Vertical, ViewSplitEmpty, 0);
}

void COglViewer::on_actionHInstance_triggered()
{
    emit SignalSplit(m_nPaneId, Qt::Horizontal, ViewSplitInstance, 0);
}

void COglViewer::on_actionVInstance_triggered()
{
    emit SignalSplit(m_nPaneId, Qt::Vertical, ViewSplitInstance, 0);
}

void COglViewer::on_actionHCopy_triggered()
{
    emit SignalSplit(m_nPaneId, Qt::Horizontal, ViewSplitCopy, 0);
}

void COglViewer::on_actionVCopy_triggered()
{
    emit SignalSplit(m_nPaneId, Qt::Vertical, ViewSplitCopy, 0);
}

// Asks for type 0, the same type as the first plotter action in each split menu.
void COglViewer::on_actionVPlotter_triggered()
{
    emit SignalSplit(m_nPaneId, Qt::Vertical, ViewSplitPlotter, 0);
}

void COglViewer::on_actionHPlotter_triggered()
{
    emit SignalSplit(m_nPaneId, Qt::Horizontal, ViewSplitPlotter, 0);
}
