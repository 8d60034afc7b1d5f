/*
 * Shows one vertex in line edits and writes what is typed or picked back to the simulation.
 * updateData fills the fields; the editing slots go through changeName or updateCoordinate, which
 * call the setters between startItemsAction and endAction. The vertex is not kept as a pointer:
 * getVertex looks it up from the first selected object whenever it is needed. m_nPickState links
 * the pick button with handleMouseClick, so that a click in the view counts only while it is 0.
 */
#include "modules/dravo/docks/CVertexDataDock.h"

#include "ui_CVertexDataDock.h"

#include "framework/CPreferences.h"
#include "framework/CWidgetManager.h"
#include "framework/ISelectable.h"
#include "modules/dravo/model/CDravoSimulation.h"
#include "modules/dravo/model/CVertex.h"
#include "modules/dravo/module/DravoMasks.h"
#include "ui/widgets/FiniteNumber.h"

namespace
{
// Keeps six significant digits: 1234.5678 becomes 1234.57 and 0.0000012 becomes 1.2e-06.
QString coordinateText(double value)
{
    return QString::number(value, 'g', 6);
}
} // namespace

CVertexDataDock::CVertexDataDock(QWidget* parent) : CDravoItemDock(parent), m_pUi(new Ui::CVertexDataDock)
{
    // Creates the widgets that the calls below touch, so it comes first. It also connects the
    // on_object_signal slots by name: a renamed slot loses its signal without a compile error.
    m_pUi->setupUi(this);
    Preferences()->updateFont(this, false);
    initializeData();
}

CVertexDataDock::~CVertexDataDock()
{
    delete m_pUi;
}

void CVertexDataDock::initializeData()
{
    forgetAllSelections();
    m_nPickState = -1;
    clearData();
}

CVertex* CVertexDataDock::getVertex() const
{
    CDravoSimulation* simulation = getSimulation();
    if (!simulation || getSelection().isEmpty())
        return nullptr;
    // The cast turns a null or an item that is no CVertex into null, so callers need a single
    // check.
    return dynamic_cast<CVertex*>(simulation->getItem(getSelection().first().itemId, -1));
}

void CVertexDataDock::clearData()
{
    CLoadingGuard guard(this);
    // The casts give the braced list one element type, which its deduction needs.
    for (QLineEdit* field : {m_pUi->m_pNameE, m_pUi->m_pPositionE, static_cast<QLineEdit*>(m_pUi->m_pXE),
                             static_cast<QLineEdit*>(m_pUi->m_pYE), static_cast<QLineEdit*>(m_pUi->m_pZE)})
        field->clear();
    setEditTitle(tr("Vertex: Not Selected"));
    repaint();
}

void CVertexDataDock::refreshTitle()
{
    const CVertex* vertex = getVertex();
    setEditTitle(vertex ? tr("Vertex: %1").arg(vertex->getFullName()) : tr("Vertex: Not Selected"));
}

void CVertexDataDock::updateData()
{
    const CVertex* vertex = getVertex();
    if (!vertex) {
        clearData();
        setFieldsEnabled(false, m_pUi->m_pCloseB);
        return;
    }
    CLoadingGuard guard(this);
    // getSimulation needs no null check here, because getVertex returns null when there is no
    // simulation.
    setFieldsEnabled(getSimulation()->getOpenSimulation() == OpenSimulationEdit, m_pUi->m_pCloseB);
    m_pUi->m_pNameE->setText(vertex->getName(0));
    m_pUi->m_pPositionE->setText(vertex->getPositionName());
    const DVector3D xyz = vertex->getXYZ();
    m_pUi->m_pXE->setText(coordinateText(xyz.x));
    m_pUi->m_pYE->setText(coordinateText(xyz.y));
    m_pUi->m_pZE->setText(coordinateText(xyz.z));
    refreshTitle();
    repaint();
}

void CVertexDataDock::hideDock()
{
    // A waiting pick ends with the dock, so a later click in the view moves nothing.
    if (m_nPickState != -1)
        endPick();
    CDravoItemDock::hideDock();
}

void CVertexDataDock::endPick()
{
    // The state drops before the signal goes out, so code that runs during the emit already sees
    // getIsPicking as false.
    m_nPickState = -1;
    emit SignalMouseClickReceiver(nullptr);
}

void CVertexDataDock::changeName(qint64 index, const QString& text)
{
    if (getIsLoading())
        return;
    CDravoSimulation* simulation = getSimulation();
    CVertex* vertex = getVertex();
    if (!simulation || !vertex)
        return;
    // editingFinished also comes when a field just loses focus; comparing with the stored text
    // keeps that from opening an action.
    const QString stored = index == 0 ? vertex->getName(0) : vertex->getPositionName();
    if (stored == text)
        return;
    simulation->startItemsAction(QVector<const CItem*>{vertex});
    if (index == 0)
        vertex->setName(text, 0);
    else
        vertex->setPositionName(text);
    simulation->endAction(false);
    // A refused name (a control character) leaves the model as it was: show it again.
    if ((index == 0 ? vertex->getName(0) : vertex->getPositionName()) != text) {
        updateData();
        return;
    }
    vertex->updateSelectableInItemPanel(-1);
    WidgetManager()->refreshDockTitle();
    refreshTitle();
}

void CVertexDataDock::on_m_pNameE_editingFinished()
{
    // An empty name stops here, whereas an empty position name is passed on to changeName.
    if (!getIsLoading() && !m_pUi->m_pNameE->text().isEmpty())
        changeName(0, m_pUi->m_pNameE->text());
}

void CVertexDataDock::on_m_pPositionE_editingFinished()
{
    changeName(1, m_pUi->m_pPositionE->text());
}

void CVertexDataDock::updateCoordinate()
{
    // Runs before the null checks, so a waiting pick ends even when there is no vertex to move.
    if (m_nPickState == 0)
        endPick();
    CDravoSimulation* simulation = getSimulation();
    CVertex* vertex = getVertex();
    if (!simulation || !vertex)
        return;
    // Starts from the stored position: with (1, 2, 3) stored and the fields reading 5, abc and 7,
    // the result is (5, 2, 7).
    DVector3D xyz = vertex->getXYZ();
    double value = 0;
    if (readFiniteNumber(m_pUi->m_pXE->text(), &value) == FiniteTextNumber)
        xyz.x = value;
    if (readFiniteNumber(m_pUi->m_pYE->text(), &value) == FiniteTextNumber)
        xyz.y = value;
    if (readFiniteNumber(m_pUi->m_pZE->text(), &value) == FiniteTextNumber)
        xyz.z = value;
    simulation->startItemsAction(QVector<const CItem*>{vertex});
    vertex->setXYZ(xyz);
    simulation->endAction(false);
}

void CVertexDataDock::on_m_pXE_editingFinished()
{
    updateCoordinate();
}

void CVertexDataDock::on_m_pYE_editingFinished()
{
    updateCoordinate();
}

void CVertexDataDock::on_m_pZE_editingFinished()
{
    updateCoordinate();
}

void CVertexDataDock::on_m_pPickB_clicked()
{
    // Set before the signal, so a click that follows at once finds the pick waiting.
    m_nPickState = 0;
    emit SignalMouseClickReceiver(this);
}

void CVertexDataDock::handleMouseClick(DVector3D point, IVector3D)
{
    if (m_nPickState != 0) {
        emit SignalMouseClickReceiver(nullptr);
        return;
    }
    {
        CLoadingGuard guard(this);
        m_pUi->m_pXE->setText(coordinateText(point.x));
        m_pUi->m_pYE->setText(coordinateText(point.y));
        m_pUi->m_pZE->setText(coordinateText(point.z));
    }
    // Reads the three texts back, stores them and ends the pick, so one click moves the vertex
    // once.
    updateCoordinate();
}

void CVertexDataDock::SlotSelectableDoubleClicked(ISelectable* selectable)
{
    SDockObject object;
    if (!selectable || !dockObjectOf(selectable, &object))
        return;
    if (openOn(selectable->getSimulationId(), {object}) != OpenRefused)
        m_pUi->m_pNameE->setFocus();
}

bool CVertexDataDock::dockObjectOf(const ISelectable* selectable, SDockObject* object) const
{
    return itemObjectOf(selectable, DravoMask::Vertexs, object);
}

void CVertexDataDock::SlotSelectableDeleted(ISelectable* selectable)
{
    if (!selectable || selectable->getMask() != DravoMask::Vertexs ||
        !findDravoSimulation(selectable->getSimulationId()))
        return;
    // Copied out so that the predicate holds a plain number and not the selectable that is going
    // away.
    const qint64 itemId = selectable->getItemId();
    forgetObjects(selectable->getSimulationId(),
                  [itemId](const SDockObject& object) { return object.itemId == itemId; });
}

void CVertexDataDock::SlotRefreshRelativeLists()
{}

void CVertexDataDock::SlotRefreshAll()
{
    if (isVisible())
        updateData();
}

void CVertexDataDock::on_m_pCloseB_clicked()
{
    hideDock();
}
