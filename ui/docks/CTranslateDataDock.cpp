/*
 * Moves the selection by the vector from a start point to an end point. Two clicks in the view, a
 * typed offset or the stored inputs fill these points, and buildTransform and hasTransform read
 * nothing else; the labels and the offset text only show them. m_nPickCount tells which point the
 * next click sets, and drops clicks once both are taken.
 */
#include "ui/docks/CTranslateDataDock.h"

#include "ui_CTranslateDataDock.h"

#include "core/CTransform.h"
#include "framework/CPreferences.h"
#include "framework/CStateSaver.h"
#include "ui/postdocks/CUpdateGuard.h"

#include <QDataStream>

namespace
{
// The state saver's key of the translate dock.
constexpr qint64 TranslateStateKey = 0;

// Rounds to eight significant digits: 1234.56789 shows as 1234.5679, while the point members keep
// their full value.
QString numberText(double value)
{
    return QString::number(value, 'g', 8);
}
} // namespace

CTranslateDataDock::CTranslateDataDock(QWidget* parent)
    : CTransformDataDock(parent), m_pUi(new Ui::CTranslateDataDock)
{
    // setupUi also connects the on_<widget>_<signal> slots by name, so renaming a widget or a slot
    // alone breaks the connection without a compile error.
    m_pUi->setupUi(this);
    Preferences()->updateFont(static_cast<QWidget*>(this), false);
}

CTranslateDataDock::~CTranslateDataDock()
{
    delete m_pUi;
}

void CTranslateDataDock::initializeData()
{
    {
        const CUpdateGuard guard(&m_bIsUpdating);
        m_StartPoint = DVector3D(0.0, 0.0, 0.0);
        m_EndPoint = DVector3D(0.0, 0.0, 0.0);
        for (QLabel* label : {m_pUi->m_pStartPointXE, m_pUi->m_pStartPointYE, m_pUi->m_pStartPointZE,
                              m_pUi->m_pEndPointXE, m_pUi->m_pEndPointYE, m_pUi->m_pEndPointZE})
            label->clear();
        m_pUi->m_pDistanceE->setText("Not Set");
        m_pUi->m_pOffsetE->clear();
        m_nPickCount = 0;
        emit SignalMouseClickReceiver(this);
        showTransform(false);
    }
    // Leaves m_nPickCount at 0, so the next click replaces the restored start point while the
    // restored end point still counts.
    loadState();
}

void CTranslateDataDock::saveState() const
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // loadState reads in this same order, six doubles and then eight texts; a change here needs
    // the same change there.
    stream << m_StartPoint.x << m_StartPoint.y << m_StartPoint.z << m_EndPoint.x << m_EndPoint.y << m_EndPoint.z;
    stream << m_pUi->m_pStartPointXE->text() << m_pUi->m_pStartPointYE->text() << m_pUi->m_pStartPointZE->text();
    stream << m_pUi->m_pEndPointXE->text() << m_pUi->m_pEndPointYE->text() << m_pUi->m_pEndPointZE->text();
    stream << m_pUi->m_pDistanceE->text() << m_pUi->m_pOffsetE->text();
    StateSaver()->Save(TranslateStateKey, bytes);
}

void CTranslateDataDock::loadState()
{
    QByteArray bytes;
    if (!storedInputs(TranslateStateKey, &bytes))
        return;
    QDataStream stream(bytes);
    DVector3D start;
    DVector3D end;
    QString texts[8];
    stream >> start.x >> start.y >> start.z >> end.x >> end.y >> end.z;
    for (QString& text : texts)
        stream >> text;
    // Everything was read into locals, so data that ends early leaves the defaults in place rather
    // than half of the inputs.
    if (stream.status() != QDataStream::Ok)
        return;
    {
        const CUpdateGuard guard(&m_bIsUpdating);
        m_StartPoint = start;
        m_EndPoint = end;
        m_pUi->m_pStartPointXE->setText(texts[0]);
        m_pUi->m_pStartPointYE->setText(texts[1]);
        m_pUi->m_pStartPointZE->setText(texts[2]);
        m_pUi->m_pEndPointXE->setText(texts[3]);
        m_pUi->m_pEndPointYE->setText(texts[4]);
        m_pUi->m_pEndPointZE->setText(texts[5]);
        m_pUi->m_pDistanceE->setText(texts[6]);
        m_pUi->m_pOffsetE->setText(texts[7]);
    }
    showTransform(true);
}

CTransform CTranslateDataDock::buildTransform() const
{
    DMatrix4x4 matrix;
    matrix.Translate(m_EndPoint - m_StartPoint);
    CTransform transform;
    transform.setMatrix(matrix);
    return transform;
}

bool CTranslateDataDock::hasTransform() const
{
    return m_EndPoint != m_StartPoint;
}

void CTranslateDataDock::showPoint(bool start)
{
    const DVector3D& point = start ? m_StartPoint : m_EndPoint;
    (start ? m_pUi->m_pStartPointXE : m_pUi->m_pEndPointXE)->setText(numberText(point.x));
    (start ? m_pUi->m_pStartPointYE : m_pUi->m_pEndPointYE)->setText(numberText(point.y));
    (start ? m_pUi->m_pStartPointZE : m_pUi->m_pEndPointZE)->setText(numberText(point.z));
}

void CTranslateDataDock::handleMouseClick(DVector3D point, IVector3D ijk)
{
    Q_UNUSED(ijk)
    if (m_nPickCount >= 2)
        return;
    const bool start = m_nPickCount == 0;
    (start ? m_StartPoint : m_EndPoint) = point;
    showPoint(start);
    ++m_nPickCount;
    if (start)
    {
        // OK now moves by the end point minus the new start point; the preview shows it.
        showTransform(true);
        return;
    }
    // Both points are taken, so the dock gives up the view's clicks. Picks at (1, 2, 3) and (4, 6,
    // 3) give the offset (3, 4, 0) and the distance 5.
    emit SignalMouseClickReceiver(nullptr);
    const DVector3D offset = m_EndPoint - m_StartPoint;
    m_pUi->m_pDistanceE->setText(numberText(offset.length()));
    showTransform(true);
    // While the text is written the offset handler has to stay idle: it would replace the picked
    // points with the origin and the rounded offset.
    const CUpdateGuard guard(&m_bIsUpdating);
    m_pUi->m_pOffsetE->setText(
        QString("%1 %2 %3").arg(numberText(offset.x), numberText(offset.y), numberText(offset.z)));
}

// A typed offset becomes an end point measured from the origin and ends the picking: "1 2 2" gives
// the distance 3. An empty text reads as a zero offset, which withdraws the preview; an unreadable
// one leaves the points alone.
void CTranslateDataDock::on_m_pOffsetE_editingFinished()
{
    if (m_bIsUpdating)
        return;
    DVector3D offset;
    if (!readVectorText(m_pUi->m_pOffsetE->text(), &offset))
        return;
    m_StartPoint = DVector3D(0.0, 0.0, 0.0);
    m_EndPoint = offset;
    m_nPickCount = 2;
    emit SignalMouseClickReceiver(nullptr);
    m_pUi->m_pDistanceE->setText(numberText(offset.length()));
    showPoint(true);
    showPoint(false);
    showTransform(true);
}

void CTranslateDataDock::on_m_pClearB_clicked()
{
    initializeData();
}

void CTranslateDataDock::on_m_pApplyB_clicked()
{
    if (!takeTypedFields())
        return;
    applyTransform();
    // Released and stored here as well, because hideDock returns early when the dock is already
    // hidden and its entries have all gone.
    emit SignalMouseClickReceiver(nullptr);
    saveState();
    hideDock();
}

// Cancel moves nothing, yet hideDock still stores the inputs for the next opening.
void CTranslateDataDock::on_m_pCancelB_clicked()
{
    hideDock();
}
