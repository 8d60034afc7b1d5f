// The items panel's and the analysis explorer's drag data: any bytes of the
// one drag entry are read or refused, and what reads writes back to the same
// ids.

#include "FuzzSupport.h"

#include "ui/panel/CDragData.h"

#include <QMimeData>

#include <memory>

// One input goes through the selection, analysis and source readers in turn, whether or not an
// earlier one accepted it.
TAVLO_FUZZ_TARGET(drag_data)
{
    Fuzz::setUp();
    const QByteArray bytes = Fuzz::bytes(data, size);
    SSelectionDragData selection;
    if (CDragData::readSelection(bytes, &selection)) {
        // Masks pair with item ids by index, so three ids need three masks; selectable ids must
        // match in number only when the flag says they are present.
        if (selection.itemIds.size() != selection.masks.size() ||
            (selection.hasSelectableIds && selection.selectableIds.size() != selection.itemIds.size()))
            Fuzz::fail("a selection read with vectors of unequal length");
        SSelectionDragData again;
        if (!CDragData::readSelection(CDragData::selectionBytes(selection), &again) ||
            again.itemIds != selection.itemIds || again.masks != selection.masks ||
            again.selectableIds != selection.selectableIds || again.viewId != selection.viewId ||
            again.simulationId != selection.simulationId)
            Fuzz::fail("a selection does not read back as written");
    }
    QMimeData mime;
    // The two readers below take a QMimeData, not bare bytes, so the input is stored under the
    // drag type first.
    mime.setData(CDragData::mimeType(), bytes);
    QVector<qint64> analysis;
    if (CDragData::readAnalysis(&mime, &analysis)) {
        // No drag takes this object over, so the pointer frees it when the block ends.
        const std::unique_ptr<QMimeData> written(CDragData::createAnalysisMimeData(analysis));
        QVector<qint64> again;
        if (!CDragData::readAnalysis(written.get(), &again) || again != analysis)
            Fuzz::fail("analysis ids do not read back as written");
    }
    // The answer is ignored: refusing is as acceptable as reading.
    qint64 source = 0;
    CDragData::readSource(&mime, &source);
    return 0;
}
