/*
 * Passes the changes of one scatter item to a single chart and keeps no plot data itself. Source,
 * sample, selection and visibility changes come in through the overridden methods, while property
 * and source count changes come in through the manager's signals. Both paths end in a call on
 * m_pChart, with painting held off meanwhile, so that the steps of one change are not painted
 * singly. The widget and the chart each hold the item's id, and the two must agree because the
 * chart reads its settings by that id.
 */
#include "analysis/widgets/CScatter2DWidget.h"

#include "analysis/item/CAnalyzeItem.h"
#include "analysis/item/CAnalyzeItemManager.h"
#include "analysis/widgets/CScatter2DChart.h"
#include "ui_CScatter2DWidget.h"

namespace
{
// Widget updates off for the length of one forwarded change.
class CUpdatesOff
{
public:
    // The flag is not counted: if two guards were nested, the end of the inner one would already
    // switch painting on again. So each forwarding path makes just one.
    explicit CUpdatesOff(QWidget* widget) : m_pWidget(widget) { m_pWidget->setUpdatesEnabled(false); }
    ~CUpdatesOff() { m_pWidget->setUpdatesEnabled(true); }

private:
    QWidget* m_pWidget;
};
} // namespace

CScatter2DWidget::CScatter2DWidget(qint64 itemId, QWidget* parent)
    : CAnalyzeItemWidget(itemId, parent), ui(new Ui::CScatter2DWidget)
{
    ui->setupUi(this);
    m_pChart = new CScatter2DChart(itemId, nullptr, Qt::WindowFlags());
    ui->m_pChartView->SetChart(m_pChart);
    // With this policy a right click only emits customContextMenuRequested. The view and the
    // widget around it both lead to the same slot, which ignores the request.
    ui->m_pChartView->setContextMenuPolicy(Qt::CustomContextMenu);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->m_pChartView, &QWidget::customContextMenuRequested, this,
            &CScatter2DWidget::SlotCustomContextMenuRequested);
    connect(this, &QWidget::customContextMenuRequested, this, &CScatter2DWidget::SlotCustomContextMenuRequested);
    connect(AnalyzeItemManager(), &CAnalyzeItemManager::SignalAnalyzeItemPropertyParameterChanged, this,
            &CScatter2DWidget::SlotAnalyzeItemPropertyParameterChanged);
    connect(AnalyzeItemManager(), &CAnalyzeItemManager::SignalDataSourcePropertyParameterChanged, this,
            &CScatter2DWidget::SlotDataSourcePropertyParameterChanged);
    // After a source is added or removed (the run behind it closed), when the item lists the rest.
    connect(AnalyzeItemManager(), &CAnalyzeItemManager::SignalAnalyzeItemDataSourceCountChanged, this,
            &CScatter2DWidget::SlotAnalyzeItemDataSourceCountChanged);
}

// Deletes only the struct of pointers made by the constructor; the child widgets it points to go
// with their parent in QWidget's destructor.
CScatter2DWidget::~CScatter2DWidget()
{
    delete ui;
}

// Changes the id in both places but redraws nothing; what is drawn stays until the next update or
// initialize().
void CScatter2DWidget::setItemId(qint64 itemId)
{
    m_nItemId = itemId;
    m_pChart->setItemId(itemId);
}

void CScatter2DWidget::initialize()
{
    // Must come before the sources are added: it applies the typed ranges, which the filling below
    // then leaves alone.
    m_pChart->initializeData();
    // The first filling keeps the ranges stored in the item.
    m_pChart->setFitAllowed(false);
    if (const CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(m_nItemId))
        for (qint64 i = 0; i < item->getDataSourceCount(); ++i)
            m_pChart->addDataSourceDisplay(i);
    // Reached for a missing item too, so a later change can fit the axes again.
    m_pChart->setFitAllowed(true);
}

void CScatter2DWidget::addDataSourceDisplay(qint64 index)
{
    CUpdatesOff off(this);
    m_pChart->addDataSourceDisplay(index);
}

void CScatter2DWidget::removeDataSourceDisplay(qint64 index)
{
    CUpdatesOff off(this);
    m_pChart->removeDataSourceDisplay(index);
}

void CScatter2DWidget::updateDataSourceDisplay(qint64 index)
{
    CUpdatesOff off(this);
    m_pChart->updateDataSourceDisplay(index, true);
}

void CScatter2DWidget::updateDataSourceSampleCount(qint64 index, qint64 count)
{
    CUpdatesOff off(this);
    m_pChart->updateDataSourceSampleCount(index, count);
}

void CScatter2DWidget::updateDataSourceData(qint64 index)
{
    // Goes through the full rebuild, which also brings the updates guard, so none is made here.
    updateDataSourceDisplay(index);
}

void CScatter2DWidget::updateDataSourceSelection(qint64 index, qint64 sampleIndex, qint64 senderId)
{
    // The sender does not matter here: the rings are redrawn whoever changed the selection.
    Q_UNUSED(senderId);
    CUpdatesOff off(this);
    m_pChart->updateDataSourceSelection(index, sampleIndex);
}

void CScatter2DWidget::updateDataSourceSelection(qint64 index, QVector<qint64> sampleIndices, qint64 senderId)
{
    Q_UNUSED(senderId);
    CUpdatesOff off(this);
    m_pChart->updateDataSourceSelection(index, sampleIndices);
}

void CScatter2DWidget::updateDataSourceVisibility(qint64 index, qint64 value)
{
    CUpdatesOff off(this);
    m_pChart->updateDataSourceVisibility(index, value);
}

void CScatter2DWidget::updateDataSourceVisibility(qint64 index, QVector<qint64> sampleIndices)
{
    CUpdatesOff off(this);
    m_pChart->updateDataSourceVisibility(index, sampleIndices);
}

void CScatter2DWidget::SlotAnalyzeItemDataSourceCountChanged(qint64 nId)
{
    CUpdatesOff off(this);
    m_pChart->SlotAnalyzeItemDataSourceCountChanged(nId);
}

void CScatter2DWidget::SlotAnalyzeItemPropertyParameterChanged(qint64 nId, QString sPropertyName,
                                                               QString sParameterName)
{
    CUpdatesOff off(this);
    m_pChart->SlotAnalyzeItemPropertyParameterChanged(nId, sPropertyName, sParameterName);
}

void CScatter2DWidget::SlotDataSourcePropertyParameterChanged(qint64 nId, qint64 nIndex, QString sPropertyName,
                                                              QString sParameterName)
{
    CUpdatesOff off(this);
    m_pChart->SlotDataSourcePropertyParameterChanged(nId, nIndex, sPropertyName, sParameterName);
}

void CScatter2DWidget::SlotCustomContextMenuRequested(const QPoint& position)
{
    Q_UNUSED(position);
}
