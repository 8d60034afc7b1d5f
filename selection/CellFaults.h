#pragma once

#include <QString>

struct SCutFaults;

// The note a table shows beside the figures that count the cells of an item
// that are not sound (folded, or crossing themselves); empty for none.
QString cellFaultNote(const QString& itemName, const SCutFaults& faults);

// Tells the user of the cells of an item that a cut or a wall met that are
// not sound, with the item and the first cell of each kind: once per
// simulation, item and kind, as the event loop next runs (a cut may be made
// while the view paints), and anew for a simulation opened again.
void tellCellFaults(qint64 simulationId, qint64 itemId, const SCutFaults& faults);
