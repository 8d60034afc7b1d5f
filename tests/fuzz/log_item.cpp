// A solver's log file read into a log item: any text is read or refused, and
// a read table has one name and span per column, and rows of at most one text
// and value per column that end with a cell holding text; all rows together
// hold no more cells than the item's limit.

#include "FuzzSupport.h"

#include "modules/dravo/model/CLogItem.h"

#include <cmath>

TAVLO_FUZZ_TARGET(log_item)
{
    Fuzz::setUp();
    CLogItem item;
    item.setFileName(Fuzz::writeFile("run.log", Fuzz::bytes(data, size)));
    if (!item.readLogFile())
        return 0;
    const int columns = item.getLogVariableNameList().size();
    if (columns == 0 || item.getColumnSpanList().size() != columns)
        Fuzz::fail("a read log without one span per column");
    const QVector<QStringList> texts = item.getLogValueList();
    const QVector<QVector<double>> values = item.getLogTimeList();
    if (texts.size() != values.size() || texts.size() != item.getLogValueCount())
        Fuzz::fail("text and value rows differ in number");
    qint64 cells = 0;
    for (int row = 0; row < texts.size(); ++row) {
        const QStringList& cellTexts = texts.at(row);
        if (cellTexts.size() > columns || values.at(row).size() != cellTexts.size())
            Fuzz::fail("a row with more cells than columns, or texts and values of different counts");
        if (!cellTexts.isEmpty() && cellTexts.last().isEmpty())
            Fuzz::fail("a row that ends with a cell without text");
        for (double value : values.at(row))
            if (!std::isfinite(value))
                Fuzz::fail("a cell value that is not finite");
        cells += cellTexts.size();
    }
    if (cells > CLogItem::MaxLogCells)
        Fuzz::fail("more cells than the limit");
    return 0;
}
