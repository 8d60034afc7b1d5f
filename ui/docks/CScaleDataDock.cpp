/*
 * Scales the selected items by one factor about an anchor point. The factor and the anchor are
 * taken over when editing of their fields finishes, and the anchor can also come from a pick in
 * the view; each accepted input refreshes the preview. As the pick mode and the receiver signal
 * belong together, they are changed in pairs. Apply saves the factor and both texts, which
 * initializeData loads again.
 */
#include "ui/docks/CScaleDataDock.h"

#include "ui_CScaleDataDock.h"

#include "core/CTransform.h"
#include "framework/CPreferences.h"
#include "framework/CStateSaver.h"
#include "ui/postdocks/CUpdateGuard.h"

#include <QDataStream>

#include <limits>

namespace
{
// The state saver's key of the scale dock.
constexpr qint64 ScaleStateKey = 3;
} // namespace

CScaleDataDock::CScaleDataDock(QWidget* parent) : CTransformDataDock(parent), m_pUi(new Ui::CScaleDataDock)
{
    m_pUi->setupUi(this);
    // Only a factor greater than 0 scales: the field marks any other.
    m_pUi->m_pScaleFactorE->setRange(std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max());
    Preferences()->updateFont(static_cast<QWidget*>(this), false);
}

CScaleDataDock::~CScaleDataDock()
{
    delete m_pUi;
}

// Clears the fields and any pending pick under the guard, then lets loadState fill in stored
// inputs once the guard's block has ended.
void CScaleDataDock::initializeData()
{
    {
        const CUpdateGuard guard(&m_bIsUpdating);
        m_dFactor = 1.0;
        m_pUi->m_pScaleFactorE->clear();
        m_pUi->m_pAnchorPointE->clear();
        m_nPickMode = -1;
        emit SignalMouseClickReceiver(nullptr);
        showTransform(false);
    }
    loadState();
}

void CScaleDataDock::saveState() const
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // loadState reads these three values in this order, so the two methods must stay in step.
    stream << m_dFactor << m_pUi->m_pScaleFactorE->text() << m_pUi->m_pAnchorPointE->text();
    StateSaver()->Save(ScaleStateKey, bytes);
}

void CScaleDataDock::loadState()
{
    QByteArray bytes;
    if (!storedInputs(ScaleStateKey, &bytes))
        return;
    QDataStream stream(bytes);
    double factor = 1.0;
    QString factorText;
    QString anchorText;
    stream >> factor >> factorText >> anchorText;
    // The values are still in locals here, so an incomplete state leaves the dock as
    // initializeData set it.
    if (stream.status() != QDataStream::Ok)
        return;
    {
        const CUpdateGuard guard(&m_bIsUpdating);
        m_dFactor = factor;
        m_pUi->m_pScaleFactorE->setText(factorText);
        m_pUi->m_pAnchorPointE->setText(anchorText);
    }
    showTransform(true);
}

// The anchor is the point that stays in place. With factor 2 and the anchor (1, 0, 0), the point
// (3, 0, 0) lies 2 away and ends 4 away, at (5, 0, 0).
CTransform CScaleDataDock::buildTransform() const
{
    CTransform transform;
    transform.appendScale(m_dFactor, m_AnchorPoint);
    return transform;
}

bool CScaleDataDock::hasTransform() const
{
    // The exact comparison is meant for the default 1.0, which would move nothing; a factor close
    // to 1 still counts as a transform.
    return m_dFactor != 1.0;
}

void CScaleDataDock::handleMouseClick(DVector3D point, IVector3D ijk)
{
    Q_UNUSED(ijk)
    if (m_nPickMode != 0)
        return;
    const CUpdateGuard guard(&m_bIsUpdating);
    // The member keeps the picked point in full, while the field shows 8 significant digits:
    // 1234.56789 appears as 1234.5679.
    m_AnchorPoint = point;
    m_pUi->m_pAnchorPointE->setText(QString("%1 %2 %3")
                                        .arg(QString::number(point.x, 'g', 8))
                                        .arg(QString::number(point.y, 'g', 8))
                                        .arg(QString::number(point.z, 'g', 8)));
    emit SignalMouseClickReceiver(nullptr);
    m_nPickMode = -1;
    showTransform(true);
}

void CScaleDataDock::on_m_pAnchorPointB_clicked()
{
    // The mode goes first, because handleMouseClick ignores points while it is not 0.
    m_nPickMode = 0;
    emit SignalMouseClickReceiver(this);
}

void CScaleDataDock::on_m_pApplyB_clicked()
{
    // A refusal here keeps the dock open, with nothing applied or saved.
    if (!takeTypedFields())
        return;
    applyTransform();
    emit SignalMouseClickReceiver(nullptr);
    m_nPickMode = -1;
    saveState();
    hideDock();
}

void CScaleDataDock::on_m_pCancelB_clicked()
{
    hideDock();
}

void CScaleDataDock::on_m_pScaleFactorE_editingFinished()
{
    if (m_bIsUpdating)
        return;
    double value = 1.0;
    // Zero would flatten the items into the anchor and a negative factor would turn them inside
    // out, so both are refused and the last good factor stays.
    if (!readNumberText(m_pUi->m_pScaleFactorE->text(), 1.0, &value) || value <= 0.0)
        return;
    m_dFactor = value;
    showTransform(true);
}

void CScaleDataDock::on_m_pAnchorPointE_editingFinished()
{
    if (m_bIsUpdating)
        return;
    DVector3D anchor;
    if (!readVectorText(m_pUi->m_pAnchorPointE->text(), &anchor))
        return;
    // A typed anchor replaces a pending pick; otherwise a later click in the view would overwrite
    // it. Text that is not a readable vector returns earlier and leaves the pick waiting.
    emit SignalMouseClickReceiver(nullptr);
    m_nPickMode = -1;
    m_AnchorPoint = anchor;
    showTransform(true);
}
