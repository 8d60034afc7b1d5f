#pragma once

#include "core/DVector3D.h"
#include "data/variable/VariablePosition.h"

#include <QString>
#include <QVector>

#include <functional>

// What a flux or force data filter over a Dravo run is given: the ids of the
// variables it integrates, in the order the filter expects, and the property
// values to set, in the order they are set.
struct SDataFilterSetup
{
    struct SProperty
    {
        QString name;
        bool isVector = false;
        double value = 0;
        DVector3D vector;
    };
    // False for a filter type that is left untouched.
    bool used = false;
    QVector<qint64> variableIdList;
    QVector<SProperty> propertyList;
};

// Finds a variable of the simulation by name and position; -1 when none.
using VariableSearch_t = std::function<qint64(const QString&, VariablePosition_e)>;

// Flux filters (3) take "R", "U", "V", "W" at nodes, else at cell centres; force
// filters (4 distribution, 5 integration) take "P,P[Q]", "U", "V", "W", "T,T[Q]", "nf"
// at cell centres, else at nodes ("nf" at cell centres only), and receive the
// reference values that are set (not 999999) and the drag, side and lift directions.
SDataFilterSetup makeDataFilterSetup(qint64 filterType, const VariableSearch_t& search,
                                     double forceSummationPressure, double dynamicPressure, double refArea,
                                     const DVector3D& drag, const DVector3D& side, const DVector3D& lift);
