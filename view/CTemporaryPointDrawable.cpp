/*
 * Lets a point marker expire without a timer: setVisible stamps the time, and getVisible compares
 * it with the clock on each query.
 */
#include "view/CTemporaryPointDrawable.h"

#include <QDateTime>

CTemporaryPointDrawable::CTemporaryPointDrawable(qint64 simulationId, qint64 viewId, qint64 itemId)
    : CPointDrawable(simulationId, viewId, itemId), m_Clock([] { return QDateTime::currentMSecsSinceEpoch(); })
{}

void CTemporaryPointDrawable::setVisible(bool visible)
{
    SceneRevision::touch();
    m_bVisible = visible;
    if (visible)
        m_nShownAt = m_Clock();
}

bool CTemporaryPointDrawable::getVisible() const
{
    // Storing the result makes expiry final, even if the clock later steps back.
    m_bVisible = m_bVisible && m_Clock() - m_nShownAt < m_nDisplayDuration;
    return m_bVisible;
}
