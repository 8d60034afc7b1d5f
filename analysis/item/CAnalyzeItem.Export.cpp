// The text export of an analysis item's data.

#include "analysis/item/CAnalyzeItem.h"

#include "analysis/filter/CDataFilter.h"
#include "analysis/filter/CDataFilterManager.h"
#include "framework/IPrompt.h"
#include "ui/panel/CCheckList.h"

#include <QIcon>

// Writes one tab-separated row per sample, without a header line. With a single source it is taken
// directly; with more the user ticks some, and a cancelled dialog gives an empty string.
QString CAnalyzeItem::exportStringData() const
{
    const qint64 count = getDataSourceCount();
    if (count == 0)
        return QString();
    QStringList names;
    QVector<qint64> chosen;
    for (qint64 i = 0; i < count; ++i)
    {
        // A missing filter still gets a "-" entry, so list positions stay equal to source indices.
        const CDataFilter* filter = DataFilterManager()->getDataFilter(getDataSourceFilterId(i));
        names.append(filter ? filter->getName() : QStringLiteral("-"));
        chosen.append(i);
    }
    if (count != 1)
    {
        CCheckList dialog(nullptr);
        dialog.initializeList(true, names, QVector<bool>(), "Select datasource to export");
        dialog.setWindowTitle("Export Data");
        dialog.setWindowIcon(QIcon(":/Icons/Export.png"));
        if (Prompt().dialog(&dialog) != QDialog::Accepted)
            return QString();
        chosen = dialog.getResultIds();
    }

    QString text;
    for (qint64 index : qAsConst(chosen))
    {
        // The indices were collected before the dialog opened, so each is checked against the
        // current count.
        if (index < 0 || index >= getDataSourceCount())
            continue;
        const CDataFilter* filter = DataFilterManager()->getDataFilter(getDataSourceFilterId(index));
        const QVector<qint64> ids = getDataSourcePointer(index)->getDataIdList(0);
        if (!filter || ids.isEmpty())
            continue;
        QVector<QStringList> columns;
        for (qint64 id : ids)
            columns.append(filter->getAllSampleStringData(id, true));
        // The first column sets the row count. With columns of 3 and 2 values, the third row ends
        // in "-"; values past the first column's end are left out.
        for (int row = 0; row < columns.first().size(); ++row)
        {
            // The break goes before a row, so the text has no trailing newline and the rows of
            // several sources run on without a gap.
            if (!text.isEmpty())
                text += '\n';
            for (int column = 0; column < columns.size(); ++column)
            {
                if (column > 0)
                    text += '\t';
                text += row < columns.at(column).size() ? columns.at(column).at(row) : QStringLiteral("-");
            }
        }
    }
    return text;
}
