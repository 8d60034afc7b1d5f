// Processor-side picking of the view widget: the point under the mouse, the
// hover highlight, click and box selection and the legend under the mouse.
// Of the items under the cursor the one nearest the eye wins; the search order only breaks ties.

#include "view/COpenGLDrawer.h"

#include "core/CGLNode.h"
#include "core/DMatrix4x4.h"
#include "framework/CDrawableManager.h"
#include "framework/CPreferences.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/CWidgetManager.h"
#include "framework/IItemPanel.h"
#include "framework/ISelectable.h"
#include "view/CDrawable.h"
#include "view/CGLPoint.h"

#include <QCursor>
#include <QGuiApplication>

#include <cfloat>
#include <cmath>

namespace
{
// The item kinds an area search looks for in a display type: 1 points, 2 segments, 4 triangles.
qint64 searchedKinds(DisplayType_e type)
{
    // The kinds add up as bits: 7 is points, segments and triangles, and 3 is points and segments.
    // In the shaded types a hit on a face alone is therefore enough; in the other types the cursor
    // has to meet a point or a segment.
    switch (type) {
    case DisplayType_Node:
        return 1;
    case DisplayType_Contour:
        return 2;
    case DisplayType_Shaded:
    case DisplayType_ShadedWireframe:
        return 7;
    default:
        return 3;
    }
}

// A drawable with a picking item under the cursor: the item's depth (larger is nearer the
// eye) and its distance from the eye ray through the cursor.
struct SPicked
{
    CDrawable* drawable;
    // The starting values rank behind every real hit, since a larger depth is nearer and a smaller
    // distance is better.
    double depth = -DBL_MAX;
    double distance = DBL_MAX;
};

// Depths closer than this count as equal: far below what a pixel of the view tells apart.
double depthTolerance(double width, double height)
{
    // Scales with the visible area, so it holds at every zoom: a view of 20 by 15 units gives 1e-6
    // * 35 = 0.000035.
    return 1e-6 * (std::fabs(width) + std::fabs(height));
}

// The hits nearest the eye first; ties keep their order.
QVector<SPicked> nearestFirstOrder(QVector<SPicked> hits, double tolerance)
{
    QVector<SPicked> ordered;
    // Repeatedly takes out the best remaining hit. A standard sort needs ties to be transitive,
    // which a tolerance does not give: with tolerance 1, the depths 0 and 0.8 tie and so do 0.8
    // and 1.6, but 0 and 1.6 do not. Only a nearer hit replaces the current best, and takeAt keeps
    // the others in order, so the earlier one wins a tie.
    while (!hits.isEmpty()) {
        int best = 0;
        for (int i = 1; i < hits.size(); ++i)
            if (CGLNode::isNearer(hits.at(i).depth, hits.at(i).distance, hits.at(best).depth, hits.at(best).distance,
                                  tolerance))
                best = i;
        ordered.append(hits.takeAt(best));
    }
    return ordered;
}
} // namespace

// Turns a pixel rectangle into its lower left and upper right corners in view coordinates,
// whichever way it was dragged. The largest pixel y gives the smallest view y. With 800 by 600
// pixels showing -10 to 10 and -7.5 to 7.5, pixels 200 to 600 across and 150 to 450 down give (-5,
// -3.75) and (5, 3.75). It divides by the viewport size, so callers rule out zero first.
void COpenGLDrawer::eyeCorners(const QRect& rect, double* corner1, double* corner2) const
{
    const double w = m_dRight - m_dLeft;
    const double h = m_dTop - m_dBottom;
    const double vw = double(m_nViewportWidth);
    const double vh = double(m_nViewportHeight);
    const int x1 = rect.left();
    const int x2 = rect.right();
    const int y1 = rect.top();
    const int y2 = rect.bottom();
    corner1[0] = m_dLeft + w * qMin(x1, x2) / vw;
    corner1[1] = m_dBottom + h * (1.0 - qMax(y1, y2) / vh);
    corner1[2] = 0.0;
    corner2[0] = m_dLeft + w * qMax(x1, x2) / vw;
    corner2[1] = m_dBottom + h * (1.0 - qMin(y1, y2) / vh);
    corner2[2] = 0.0;
}

// A square centred on the mouse, with both edges included: area 3 at (100, 50) runs from (97, 47)
// to (103, 53), 7 pixels across. Area 0 leaves the single pixel under the mouse.
QRect COpenGLDrawer::pickRect() const
{
    const qint64 a = Preferences()->m_nSelectionArea;
    return QRect(QPoint(int(m_mousePos.x() - a), int(m_mousePos.y() - a)),
                 QPoint(int(m_mousePos.x() + a), int(m_mousePos.y() + a)));
}

// Finds the selectables of the view's active simulation whose visible drawables meet the
// rectangle. With nearestFirst the hits are measured and sorted by depth, as hovering needs;
// without it a plain intersection test is enough and the order is that of the drawables. The
// result is empty when there is no active simulation or the viewport has no size.
QVector<ISelectable*> COpenGLDrawer::getSelectableInsideArea(QRect rect, bool nearestFirst)
{
    QVector<ISelectable*> result;
    const qint64 simulationId = SimulationManager()->getActiveSimulationId(m_nViewId);
    if (!SimulationManager()->getSimulation(simulationId) || m_nViewportWidth <= 0 || m_nViewportHeight <= 0)
        return result;
    double corner1[3];
    double corner2[3];
    eyeCorners(rect, corner1, corner2);
    // For the square from pickRect the centre is the mouse position, so the distance used to break
    // depth ties is measured from the cursor.
    const double centre[3] = {(corner1[0] + corner2[0]) / 2.0, (corner1[1] + corner2[1]) / 2.0, 0.0};
    const double tolerance = depthTolerance(m_dRight - m_dLeft, m_dTop - m_dBottom);
    const DMatrix4x4 matrix(m_viewMatrix);
    const qint64 mask = WidgetManager()->getMask();
    QVector<SPicked> hits;
    const QVector<IDrawable*> drawables = DrawableManager()->getDrawableItems(m_nViewId, simulationId);
    for (IDrawable* item : drawables) {
        CDrawable* drawable = viewDrawable(item);
        if (!drawable || !drawable->getVisible())
            continue;
        const qint64 kinds = searchedKinds(drawable->getDisplayType());
        CGLNode* tree = drawable->getGLNodeTree();
        SPicked hit{drawable};
        if (nearestFirst) {
            if (!tree->Nearest(matrix, corner1, corner2, centre, tolerance, kinds, !drawable->getShowHoles(), hit.depth,
                               hit.distance))
                continue;
        } else if (!tree->IsIntersect(matrix, corner1, corner2, kinds, !drawable->getShowHoles())) {
            continue;
        }
        hits.append(hit);
    }
    if (nearestFirst)
        hits = nearestFirstOrder(hits, tolerance);
    for (const SPicked& hit : qAsConst(hits))
        for (ISelectable* selectable : hit.drawable->getSelectableList(mask, false))
            if (!result.contains(selectable))
                result.append(selectable);
    return result;
}

// Looks for the nearest point in the rectangle and stores all that is known about it in the
// m_point members, which the status text, measuring and point picking read afterwards. Unlike
// getSelectableInsideArea it covers every simulation of the view, not only the active one, and
// looks for points alone (kind 1), whatever the display type.
void COpenGLDrawer::pointInsideAreaTree(const QRect& rect)
{
    CGLItem* found = nullptr;
    SPicked best{nullptr};
    if (m_nViewportWidth > 0 && m_nViewportHeight > 0) {
        double corner1[3];
        double corner2[3];
        eyeCorners(rect, corner1, corner2);
        const double centre[3] = {(corner1[0] + corner2[0]) / 2.0, (corner1[1] + corner2[1]) / 2.0, 0.0};
        const double tolerance = depthTolerance(m_dRight - m_dLeft, m_dTop - m_dBottom);
        const DMatrix4x4 matrix(m_viewMatrix);
        // The point nearest the eye over every drawable; the first drawable wins a tie.
        for (qint64 simulationId : SimulationManager()->getSimulationsIdList(m_nViewId)) {
            const QVector<IDrawable*> drawables = DrawableManager()->getDrawableItems(m_nViewId, simulationId);
            for (IDrawable* item : drawables) {
                CDrawable* drawable = viewDrawable(item);
                if (!drawable || !drawable->getVisible())
                    continue;
                SPicked hit{drawable};
                CGLItem* point = drawable->getGLNodeTree()->Nearest(matrix, corner1, corner2, centre, tolerance, 1,
                                                                    !drawable->getShowHoles(), hit.depth, hit.distance);
                // The first hit is taken as it is; a later one replaces it only when it is nearer
                // by more than a tie.
                if (point &&
                    (!found || CGLNode::isNearer(hit.depth, hit.distance, best.depth, best.distance, tolerance))) {
                    found = point;
                    best = hit;
                }
            }
        }
    }
    // Also reached when the viewport has no size. Name and value may keep old contents, because
    // pointInformationText reads them only while m_bPointFound is true.
    if (!found) {
        m_bPointFound = false;
        m_pointOwner.clear();
        m_pPointSelectable = nullptr;
        m_nPointSimulationId = -1;
        m_pointPosition = DVector3D();
        m_pointIJK = IVector3D();
        return;
    }
    m_bPointFound = true;
    CDrawable* owner = best.drawable;
    const ISelectable* selectable = owner->getSelectable();
    m_pointOwner = selectable ? QString("%1 ").arg(selectable->getStatusbarString()) : QString();
    m_pPointSelectable = selectable;
    m_nPointSimulationId = owner->getSimulationId();
    // What the drawable does not report is not left over from an earlier point.
    auto* point = static_cast<CGLPoint*>(found);
    m_pointPosition = DVector3D(point->m_Position);
    m_pointIJK = IVector3D();
    m_pointName.clear();
    // DBL_MAX stands for no value; pointInformationText then leaves the value out.
    m_dPointValue = DBL_MAX;
    m_pointValueText.clear();
    // Runs last, so the defaults set above remain for whatever the drawable leaves alone.
    owner->getGLIdPoint(point, m_pointPosition, m_pointIJK, m_pointName, m_dPointValue, m_pointValueText);
}

// Builds the text in the order owner, IJK, XYZ, name, value, and leaves out what is not known. An
// IJK of (0, 0, 0) counts as none. hoverForm only adds space before the name.
QString COpenGLDrawer::pointInformationText(bool hoverForm) const
{
    QString ijk;
    if (m_pointIJK != IVector3D(0, 0, 0))
        ijk = QString("IJK: (%1, %2, %3), ").arg(m_pointIJK.i).arg(m_pointIJK.j).arg(m_pointIJK.k);
    QString xyz;
    QString name;
    QString value;
    if (m_bPointFound) {
        xyz = QString("XYZ: (%1, %2, %3)")
                  .arg(QString::number(m_pointPosition.x, 'g', 15), QString::number(m_pointPosition.y, 'g', 15),
                       QString::number(m_pointPosition.z, 'g', 15));
        name = hoverForm ? QString("     %1").arg(m_pointName) : m_pointName;
        // The drawable's own value text wins; the bare number with 10 digits is used only when
        // that text is empty.
        if (m_dPointValue != DBL_MAX)
            value = m_pointValueText.isEmpty() ? QString(": %1").arg(QString::number(m_dPointValue, 'g', 10))
                                               : m_pointValueText;
    }
    // All five parts go in with one arg call, which replaces the places in a single pass. Chained
    // calls would also replace a "%2" that happens to be part of an object's name.
    return QString("%1%2%3%4%5").arg(m_pointOwner, ijk, xyz, name, value);
}

namespace
{
// What the status bar's text from a view describes; the bar is one for every view.
struct SStatusSubject
{
    bool shown = false;
    // Only compared with other pointers, never followed, so keeping it here does not require the
    // object to be alive.
    const ISelectable* selectable = nullptr;
    qint64 viewId = -1;
    qint64 simulationId = -1;
    // A point's text (its value of a step), not an object's.
    bool point = false;
};

// One record shared by all view widgets, like the bar itself. The reference lets callers overwrite
// it in place.
SStatusSubject& statusSubject()
{
    static SStatusSubject subject;
    return subject;
}

void clearStatus()
{
    statusSubject() = SStatusSubject();
    WidgetManager()->setStatusBar(QString());
}
}

// Sets the bar and records what the text is about, so that it can be cleared once its object,
// simulation or time step is gone. An empty text resets the record, and the later checks then find
// nothing to clear.
void COpenGLDrawer::showStatus(const QString& text, const ISelectable* selectable, qint64 simulationId, bool point)
{
    statusSubject() =
        text.isEmpty() ? SStatusSubject() : SStatusSubject{true, selectable, m_nViewId, simulationId, point};
    WidgetManager()->setStatusBar(text);
}

void COpenGLDrawer::forgetStatusSelectable(const ISelectable* selectable)
{
    const SStatusSubject& subject = statusSubject();
    // The null test matters: distance texts are recorded without a selectable, and a null argument
    // must not match them.
    if (subject.shown && subject.selectable && subject.selectable == selectable)
        clearStatus();
}

// Drops what refers to the removed simulation: the remembered owner of the point and the status
// text. The record is shared, so any view widget receiving this may clear the bar, and the next
// ones find it no longer shown.
void COpenGLDrawer::SlotSimulationRemoved(qint64 viewId, qint64 simulationId)
{
    if (m_pPointSelectable && m_nPointSimulationId == simulationId)
        m_pPointSelectable = nullptr;
    const SStatusSubject& subject = statusSubject();
    if (subject.shown && subject.viewId == viewId && subject.simulationId == simulationId)
        clearStatus();
}

void COpenGLDrawer::SlotSimulationTimeChanged(qint64 viewId, qint64 simulationId)
{
    const SStatusSubject& subject = statusSubject();
    // Only a point's text holds a value that changes with the time step; an object's text stays.
    // The first test leaves the clearing to the widget of the view concerned.
    if (viewId == m_nViewId && subject.shown && subject.point && subject.viewId == viewId &&
        subject.simulationId == simulationId)
        clearStatus();
}

void COpenGLDrawer::updatePointUnderMouse()
{
    // Kept from before the search, so the cursor is updated only when a point appears or
    // disappears, not on each move.
    const bool wasFound = m_bPointFound;
    pointInsideAreaTree(pickRect());
    if (m_bPointFound != wasFound)
        updateCursor();
    // While measuring, the bar belongs to the distance text from measurePress and measureMove, so
    // the point text must not overwrite it.
    if (!isAcceleratorActive(Accelerator_MeasureDistance))
        showPointStatus(m_bPointFound ? pointInformationText(true) : QString());
}

void COpenGLDrawer::updateObjectUnderMouse()
{
    const QVector<ISelectable*> candidates = getSelectableInsideArea(pickRect(), true);
    // A backlog of moves does not pick for positions the cursor has left.
    if (m_globalMousePos != QCursor::pos())
        return;
    // Runs before the old candidates are touched: the loop below calls setIsHighlighted on them,
    // and one deleted since the last move must be off the list by then.
    removeDeletedSelectable();
    // The comparison includes the order, so a change in which object is nearest counts as a
    // change. An equal list keeps the highlight and the toggled choice, and saves a refresh.
    if (candidates == m_hoverCandidates)
        return;
    for (ISelectable* selectable : m_hoverCandidates)
        if (selectable)
            selectable->setIsHighlighted(false);
    // The nearest candidate is hovered, unless Toggle Hover chose another that is still there.
    ISelectable* hovered = m_nHoverIndex > 0 ? hoveredSelectable() : nullptr;
    const int index = hovered ? candidates.indexOf(hovered) : -1;
    m_nHoverIndex = index < 0 ? 0 : index;
    QString text;
    ISelectable* shown = candidates.isEmpty() ? nullptr : candidates.at(int(m_nHoverIndex));
    if (shown) {
        shown->setIsHighlighted(true);
        text = shown->getStatusbarString();
    }
    m_hoverCandidates = candidates;
    WidgetManager()->refreshView(m_nViewId, false, false);
    // With nothing under the mouse the text is empty, which clears the bar and its record.
    showStatus(text, shown, shown ? shown->getSimulationId() : -1);
}

// Steps to the next object under the cursor and wraps around: with three candidates the index goes
// 0, 1, 2, 0. With fewer than two there is nothing to choose and nothing changes.
void COpenGLDrawer::toggleHoverSelectable()
{
    removeDeletedSelectable();
    if (m_hoverCandidates.size() < 2)
        return;
    m_nHoverIndex = (m_nHoverIndex + 1) % m_hoverCandidates.size();
    if (m_nHoverIndex < 0)
        m_nHoverIndex = 0;
    // Sets the highlight on every candidate, so the previous one loses it in the same pass.
    for (int i = 0; i < m_hoverCandidates.size(); ++i)
        if (m_hoverCandidates.at(i))
            m_hoverCandidates.at(i)->setIsHighlighted(i == m_nHoverIndex);
    WidgetManager()->refreshView(m_nViewId, false, true);
    if (ISelectable* hovered = m_hoverCandidates.at(int(m_nHoverIndex)))
        showStatus(hovered->getStatusbarString(), hovered, hovered->getSimulationId());
}

// The candidates are plain pointers, so this runs before they are used after a pause. Going
// downwards means a removal does not skip an entry. m_nHoverIndex is left alone, and
// hoveredSelectable checks it against the new size.
void COpenGLDrawer::removeDeletedSelectable()
{
    for (int i = m_hoverCandidates.size() - 1; i >= 0; --i)
        if (!SelectableManager()->isFound(m_hoverCandidates.at(i)))
            m_hoverCandidates.remove(i);
}

void COpenGLDrawer::selectObjectBelow()
{
    const Qt::KeyboardModifiers modifiers = QGuiApplication::keyboardModifiers();
    const qint64 simulationId = SimulationManager()->getActiveSimulationId(m_nViewId);
    const QVector<ISelectable*> list = SelectableManager()->getAllSimulationSelectableList(m_nViewId, simulationId);
    if (list.isEmpty())
        return;
    removeDeletedSelectable();
    ISelectable* hovered = hoveredSelectable();
    // Without Ctrl the hovered object becomes the only selected one, and with nothing hovered the
    // whole simulation is deselected. With Ctrl only the hovered object changes, switching between
    // selected and not.
    if (!modifiers.testFlag(Qt::ControlModifier)) {
        for (ISelectable* selectable : list)
            if (selectable)
                selectable->setIsSelected(selectable == hovered);
    } else if (hovered) {
        hovered->setIsSelected(!hovered->getIsSelected());
    }
    WidgetManager()->refreshView(m_nViewId, false, true);
    if (IItemPanel* panel = SimulationManager()->getItemPanel(m_nViewId, simulationId))
        panel->updateSelection();
}

// Selects what the band touches, even in part; selectInBox is the strict form that needs the whole
// object inside.
void COpenGLDrawer::selectOnBox()
{
    const qint64 simulationId = SimulationManager()->getActiveSimulationId(m_nViewId);
    const QVector<ISelectable*> list = SelectableManager()->getAllSimulationSelectableList(m_nViewId, simulationId);
    if (list.isEmpty())
        return;
    const QVector<ISelectable*> chosen = getSelectableInsideArea(m_rubberBand);
    applyBoxSelection(list, chosen, simulationId);
}

void COpenGLDrawer::selectInBox()
{
    const qint64 simulationId = SimulationManager()->getActiveSimulationId(m_nViewId);
    const QVector<ISelectable*> list = SelectableManager()->getAllSimulationSelectableList(m_nViewId, simulationId);
    if (list.isEmpty())
        return;
    // Starts with everything the box touches and then removes what also reaches outside it.
    QVector<ISelectable*> chosen = getSelectableInsideArea(m_rubberBand);
    const int xmin = qMin(m_rubberBand.left(), m_rubberBand.right());
    const int xmax = qMax(m_rubberBand.left(), m_rubberBand.right());
    const int ymin = qMin(m_rubberBand.top(), m_rubberBand.bottom());
    const int ymax = qMax(m_rubberBand.top(), m_rubberBand.bottom());
    const int vw = int(m_nViewportWidth);
    const int vh = int(m_nViewportHeight);
    // What also lies in the viewport outside the box is not wholly inside it.
    const QRect strips[4] = {
        QRect(QPoint(0, 0), QPoint(xmin - 1, vh - 1)), QRect(QPoint(xmax, 0), QPoint(vw - 1, vh - 1)),
        QRect(QPoint(xmin, 0), QPoint(xmax - 1, ymin - 1)), QRect(QPoint(xmin, ymax), QPoint(xmax - 1, vh - 1))};
    for (const QRect& strip : strips) {
        // Once no object is left, the remaining strips need no search.
        if (chosen.isEmpty())
            break;
        for (ISelectable* outside : getSelectableInsideArea(strip))
            chosen.removeAll(outside);
    }
    applyBoxSelection(list, chosen, simulationId);
}

void COpenGLDrawer::applyBoxSelection(const QVector<ISelectable*>& list, const QVector<ISelectable*>& chosen,
                                      qint64 simulationId)
{
    // With Ctrl the box only adds to the selection; unlike a click it does not switch off what is
    // already selected. Without Ctrl it replaces the selection, so an empty box deselects
    // everything in the list.
    if (QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier)) {
        for (ISelectable* selectable : chosen)
            if (selectable)
                selectable->setIsSelected(true);
    } else {
        for (ISelectable* selectable : list)
            if (selectable)
                selectable->setIsSelected(chosen.contains(selectable));
    }
    if (IItemPanel* panel = SimulationManager()->getItemPanel(m_nViewId, simulationId))
        panel->updateSelection();
    // A box mode lasts for one box. The signal tells listeners that the view has gone back to
    // normal mode by itself.
    m_eMouseMode = MouseModeNormal;
    emit SignalMode(MouseModeNormal);
    updateCursor();
    WidgetManager()->refreshView(m_nViewId, false, true);
}

// Takes a position in widget pixels and returns the id of the drawable that owns the legend there,
// or -1. Where legends overlap, the first one in legendDrawables wins.
qint64 COpenGLDrawer::getAnnotationUnderMouse(QPoint point)
{
    for (CDrawable* drawable : legendDrawables())
        if (drawable->getAnnotationColormap()->getRect().contains(point))
            return drawable->getDrawableId();
    return -1;
}

bool COpenGLDrawer::isSelectObjectBelow() const
{
    return m_eMouseMode == MouseModeNormal && isAcceleratorActive(Accelerator_Select);
}

bool COpenGLDrawer::isActiveObjectBelow() const
{
    return isSelectObjectBelow();
}

bool COpenGLDrawer::isSelectPointBelow() const
{
    return m_eMouseMode == MouseModePickPoint && isAcceleratorActive(Accelerator_Select);
}

// Reports the point of the latest search without searching again; when that search found none,
// nothing is emitted.
void COpenGLDrawer::selectPointBelow()
{
    if (m_bPointFound)
        emit SignalPointSelected(m_pointPosition, m_pointIJK);
}

void COpenGLDrawer::activeObjectBelow()
{
    selectObjectBelow();
    // Selecting has refreshed the view and the item panel in the meantime, so the candidates are
    // checked once more before the hovered one is called.
    removeDeletedSelectable();
    if (ISelectable* hovered = hoveredSelectable())
        hovered->doubleClicked();
}

bool COpenGLDrawer::isMultipleSelectable() const
{
    return m_hoverCandidates.size() > 1;
}

// Not a plain read: it searches for the point under the mouse anew, which replaces the stored
// point and can change the cursor and the status bar. The result is empty when no point is found.
QString COpenGLDrawer::getM_sSelectableStatusUnder()
{
    updatePointUnderMouse();
    return m_pointOwner;
}

// Converts a pixel rectangle to view coordinates without sorting its corners. With 800 by 600
// pixels showing -10 to 10 and -7.5 to 7.5, a rectangle at (200, 150) of 400 by 300 runs from (-5,
// 3.75) to (5, -3.75), so its height is -7.5. Callers must allow for negative sizes, and the
// viewport must not be empty.
QRectF COpenGLDrawer::getRubberBandRealCoordinate(const QRect& rect) const
{
    const double w = m_dRight - m_dLeft;
    const double h = m_dTop - m_dBottom;
    const double vw = double(m_nViewportWidth);
    const double vh = double(m_nViewportHeight);
    const QPointF topLeft(m_dLeft + w * rect.x() / vw, m_dTop - h * rect.y() / vh);
    // Adding width and height gives the outer edge of the last pixel, one past right() and
    // bottom(), so the full extent of the rectangle is covered.
    const QPointF farCorner(m_dLeft + w * (rect.x() + rect.width()) / vw, m_dTop - h * (rect.y() + rect.height()) / vh);
    return QRectF(topLeft, farCorner);
}
