#pragma once

#include "selection/CSelectable.h"

#include <functional>

class CModuleInterface;

// The selectable that stands for a whole item of a simulation in one view. It
// shows two text columns (the item's full name and description) and composes
// the item texts that every selectable of an item uses for its item part.
// It creates no drawable: subclasses or the item add them.
class CItemSelectable : public CSelectable
{
    Q_OBJECT

public:
    // Sets the column count 2; registers with the selectable manager when registerNow is set.
    CItemSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId, bool registerNow);

    // "<plural item type name>: <full name>"; empty when the simulation or the item is missing.
    static QString getItemStatusbarString(qint64 simulationId, qint64 itemId);
    // Column 0 the item's full name, column 1 its description; " " for any other
    // column, a column at or beyond the count, or a missing simulation or item.
    static QString getItemColumnText(qint64 simulationId, qint64 itemId, qint64 column, qint64 columnCount);

    // "<head>: <plural item type name> <full name> <detail>[<count>]" for a pack of the
    // item's cells or polygons, head given by the module; the full name alone without a
    // module; empty when the simulation or the item is missing.
    static QString getItemPackStatusbarString(qint64 simulationId, qint64 itemId,
                                              const std::function<QString(const CModuleInterface&)>& head,
                                              const QString& detail, qint64 count);

    QString getStatusbarString() const override;
    QString getColumnText(qint64 column) const override;
    // A registered copy for another view and item with this one's data and display state.
    ISelectable* createDuplicate(qint64 viewId, qint64 itemId) override;
};
