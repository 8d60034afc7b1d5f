#pragma once

#include <QTableWidgetItem>

// A table cell that sorts by its Qt::UserRole value (numbers as numbers, 999999 for no value)
// and says why a number is missing or doubtful.
class CNumberTableWidgetItem : public QTableWidgetItem
{
public:
    using QTableWidgetItem::QTableWidgetItem;
    // Whether this cell's sort value is below the other's.
    bool operator<(const QTableWidgetItem& other) const override;
    // Says, beside the cell and in the status bar, why it holds no number, or why the number it
    // holds may not stand (had: it holds one), which it marks with a warning sign; nothing for an
    // empty note.
    void setNote(const QString& note, bool had);
};
