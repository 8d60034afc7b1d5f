#pragma once

#include <QString>
#include <QVector>

// The names (first column texts) of the registered selectables of a view and simulation, in
// order, the first three of more followed by how many more ("a, b, c and 497 more"); empty when
// none of them is found.
QString selectableNames(const QVector<qint64>& selectableIds, qint64 viewId, qint64 simulationId);
