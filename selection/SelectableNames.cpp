/*
 * Builds a short label from a list of selectable ids by looking each one up in the selectable
 * manager.
 */
#include "selection/SelectableNames.h"

#include "framework/CSelectableManager.h"
#include "selection/CSelectable.h"

#include <QStringList>

QString selectableNames(const QVector<qint64>& selectableIds, qint64 viewId, qint64 simulationId)
{
    constexpr int Named = 3;
    QStringList names;
    int found = 0;
    for (qint64 id : selectableIds) {
        const auto* selectable = dynamic_cast<const CSelectable*>(SelectableManager()->getSelectable(viewId, simulationId, id));
        if (!selectable)
            continue;
        // Counting goes on past the third name: 500 found ids leave 497 for the ending. Ids
        // without a CSelectable are not counted.
        if (found++ < Named)
            names.append(selectable->getColumnText(0));
    }
    QString text = names.join(QStringLiteral(", "));
    if (found > Named)
        text += QStringLiteral(" and %1 more").arg(found - Named);
    return text;
}
