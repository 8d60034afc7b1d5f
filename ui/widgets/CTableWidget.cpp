/*
 * Turns what happens on a table into signals, and its cells into clipboard text or drag data. The
 * mouse handlers let QTableWidget react first and emit afterwards, so listeners meet the updated
 * selection. Drag and drop run through two optional helpers: mimeData() asks the supplier and
 * dropEvent() calls the handler, both with m_nTableId.
 */
#include "ui/widgets/CTableWidget.h"

#include "framework/CPreferences.h"
#include "ui/panel/IMimeDataHandler.h"
#include "ui/panel/IMimeDataSupplier.h"
#include "ui/widgets/ItemViewEvents.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include <cmath>

namespace
{
// Black or white, whichever reads better on the colour (relative luminance above
// about 0.18 favours black), in every theme and also while the table is disabled.
QColor readableTextOn(const QColor& background)
{
    // Undoes the sRGB gamma of a channel in 0 to 1, because the luminance weights hold for linear
    // light; 0.5 becomes about 0.214.
    const auto channel = [](qreal value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    const qreal luminance = 0.2126 * channel(background.redF()) + 0.7152 * channel(background.greenF()) +
                            0.0722 * channel(background.blueF());
    // Compares the contrast ratio against black with the one against white. Pure red has luminance
    // 0.2126, giving 5.25 against 4.0, so black wins.
    return (luminance + 0.05) / 0.05 >= 1.05 / (luminance + 0.05) ? QColor(Qt::black) : QColor(Qt::white);
}
} // namespace

CTableWidget::CTableWidget(QWidget* parent) : QTableWidget(parent)
{
    // Without tracking, move events come only while a button is held and SignalItemHover would
    // miss plain hovering.
    setMouseTracking(true);
}

void CTableWidget::copySelected()
{
    const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    // With no range or several, the clipboard keeps its content.
    if (ranges.size() != 1)
        return;
    const QTableWidgetSelectionRange& range = ranges.first();
    QStringList rows;
    for (int row = range.topRow(); row <= range.bottomRow(); ++row) {
        QStringList cells;
        for (int column = range.leftColumn(); column <= range.rightColumn(); ++column) {
            const QTableWidgetItem* cell = item(row, column);
            // A missing or unselected cell still adds a blank, which keeps later columns in place.
            QString text = cell && cell->isSelected() ? cell->data(Qt::DisplayRole).toString() : QString(" ");
            cells.append(text.replace('\n', ' '));
        }
        rows.append(cells.join('\t'));
    }
    QApplication::clipboard()->setText(rows.join('\n'), QClipboard::Clipboard);
}

void CTableWidget::setRowColor(qint64 row, const QColor& color)
{
    // Checked on the 64-bit value, before the casts to int below could cut it.
    if (row < 0 || row >= rowCount())
        return;
    for (int column = 0; column < columnCount(); ++column) {
        QTableWidgetItem* cell = item(int(row), column);
        if (!cell) {
            cell = new QTableWidgetItem;
            Preferences()->updateFont(cell, false);
            setItem(int(row), column, cell);
        }
        cell->setData(Qt::BackgroundRole, color);
        cell->setData(Qt::ForegroundRole, readableTextOn(color));
    }
}

void CTableWidget::mousePressEvent(QMouseEvent* event)
{
    QTableWidget::mousePressEvent(event);
    emit SignalMousePress(event->button(), m_nTableId);
    emit SignalClicked();
}

void CTableWidget::mouseReleaseEvent(QMouseEvent* event)
{
    QTableWidget::mouseReleaseEvent(event);
    emit SignalMouseRelease(event->button(), m_nTableId);
}

void CTableWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableWidget::mouseDoubleClickEvent(event);
    emit SignalDoubleClicked();
}

void CTableWidget::mouseMoveEvent(QMouseEvent* event)
{
    QTableWidget::mouseMoveEvent(event);
    emit SignalItemHover(itemAt(event->pos()), m_nTableId);
}

void CTableWidget::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        // Replaces the base class's own copy, which takes the current cell only.
        copySelected();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void CTableWidget::keyReleaseEvent(QKeyEvent* event)
{
    const ReleasedKey_e key = getReleasedKey(event, state() == QAbstractItemView::EditingState);
    // Delete with nothing selected emits nothing: the list is empty and the key is not Return.
    const QList<QTableWidgetItem*> items = key == ReleasedKeyDelete ? selectedItems() : QList<QTableWidgetItem*>();
    if (!items.isEmpty())
        emit SignalDeleteItem(items, m_nTableId);
    else if (key == ReleasedKeyReturn)
        emit SignalEnterPressed();
}

bool CTableWidget::getIsLocalDrop(const QDropEvent* event) const
{
    return getIsDropFromThisProcess(event);
}

void CTableWidget::dropEvent(QDropEvent* event)
{
    // Neither branch reaches QTableWidget::dropEvent, so the table never inserts dropped cells
    // itself.
    if (!m_pMimeDataHandler || !getIsLocalDrop(event)) {
        event->ignore();
        return;
    }
    m_pMimeDataHandler->handleMimeData(m_nTableId, event->mimeData());
    event->acceptProposedAction();
}

QMimeData* CTableWidget::mimeData(const QList<QTableWidgetItem*> items) const
{
    if (m_pMimeDataSupplier)
        return m_pMimeDataSupplier->supplyTableMimeData(m_nTableId, items);
    return QTableWidget::mimeData(items);
}
