#pragma once

#include <QTableWidget>

class IMimeDataHandler;
class IMimeDataSupplier;

// A table that re-emits its mouse, hover and key events with the id its owner
// gave it, copies its selected range as tab-separated text, leaves drag data to
// a supplier, hands drops to a handler and colours whole rows.
class CTableWidget : public QTableWidget
{
    Q_OBJECT

public:
    explicit CTableWidget(QWidget* parent = nullptr);

    // Copies the one selected range to the clipboard: cells by tabs, rows by line breaks.
    void copySelected();
    // Paints the background of a row with its text in black or white, whichever reads on it;
    // creates missing cells; rows outside the table are ignored.
    void setRowColor(qint64 row, const QColor& color);

    // The object building drag data (not owned); null uses the table's own encoding.
    void setMimeDataSupplier(IMimeDataSupplier* supplier) { m_pMimeDataSupplier = supplier; }
    IMimeDataSupplier* getMimeDataSupplier() const { return m_pMimeDataSupplier; }
    // The object receiving drops (not owned); without one drops are ignored.
    void setMimeDataHandler(IMimeDataHandler* handler) { m_pMimeDataHandler = handler; }
    IMimeDataHandler* getMimeDataHandler() const { return m_pMimeDataHandler; }
    // The id passed with the signals and to the supplier and handler.
    void setTableId(qint64 id) { m_nTableId = id; }
    qint64 getTableId() const { return m_nTableId; }

signals:
    void SignalMousePress(Qt::MouseButton button, qint64 id);
    void SignalMouseRelease(Qt::MouseButton button, qint64 id);
    void SignalDeleteItem(QList<QTableWidgetItem*> items, qint64 id);
    void SignalItemHover(QTableWidgetItem* item, qint64 id);
    void SignalEnterPressed();
    void SignalClicked();
    void SignalDoubleClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    QMimeData* mimeData(const QList<QTableWidgetItem*> items) const override;
    // Whether a drop comes from a widget of this process; drops from elsewhere never reach the handler.
    virtual bool getIsLocalDrop(const QDropEvent* event) const;

private:
    IMimeDataSupplier* m_pMimeDataSupplier = nullptr;
    IMimeDataHandler* m_pMimeDataHandler = nullptr;
    qint64 m_nTableId = -1;
};
