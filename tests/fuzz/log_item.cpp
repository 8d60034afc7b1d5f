// A solver's log file read into a log item: any text is read or refused, and
// a read table has one name and span per column and one text and value per
// column in every row.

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
    for (int row = 0; row < texts.size(); ++row) {
        if (texts.at(row).size() != columns || values.at(row).size() != columns)
            Fuzz::fail("a row without one cell per column");
        for (double value : values.at(row))
            if (!std::isfinite(value))
                Fuzz::fail("a cell value that is not finite");
    }
    return 0;
}
