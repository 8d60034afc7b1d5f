/*
 * Builds the variable ids and property values for one data filter from its numeric type. Flux and
 * force types take separate paths with their own name lists, and any other type returns the
 * default setup with used still false. Lookups go through the caller's search function, so nothing
 * here touches a simulation directly.
 */
#include "modules/dravo/results/DravoDataFilterSetup.h"

#include <QStringList>

namespace {

// Compared exactly, so a caller must pass this very value for a quantity it does not have; 0
// counts as set.
constexpr double NotSet = 999999;
constexpr qint64 FluxFilter = 3;
constexpr qint64 ForceDistributionFilter = 4;
constexpr qint64 ForceIntegrationFilter = 5;

SDataFilterSetup::SProperty scalar(const QString& name, double value)
{
    SDataFilterSetup::SProperty property;
    property.name = name;
    property.value = value;
    return property;
}

SDataFilterSetup::SProperty vector(const QString& name, const DVector3D& value)
{
    SDataFilterSetup::SProperty property;
    property.name = name;
    property.isVector = true;
    property.vector = value;
    return property;
}

} // namespace

SDataFilterSetup makeDataFilterSetup(qint64 filterType, const VariableSearch_t& search,
                                     double forceSummationPressure, double dynamicPressure, double refArea,
                                     const DVector3D& drag, const DVector3D& side, const DVector3D& lift)
{
    SDataFilterSetup setup;
    if (filterType == FluxFilter) {
        setup.used = true;
        for (const char* name : {"R", "U", "V", "W"}) {
            qint64 id = search(QLatin1String(name), VariablePosition_Nodes);
            if (id == -1)
                id = search(QLatin1String(name), VariablePosition_CellCentres);
            // Appended even when it is -1: the filter reads ids by position, so a missing "U" must
            // not shift "V" and "W" forward.
            setup.variableIdList.append(id);
        }
        return setup;
    }
    if (filterType != ForceDistributionFilter && filterType != ForceIntegrationFilter)
        return setup;

    setup.used = true;
    // Commas separate alternative names for one slot. "P,P[Q]" tries P at cell centres, P at
    // nodes, then P[Q] at both, so P at nodes wins over P[Q] at cell centres.
    for (const char* entry : {"P,P[Q]", "U", "V", "W", "T,T[Q]", "nf"}) {
        qint64 id = -1;
        for (const QString& name : QString::fromLatin1(entry).split(QLatin1Char(','))) {
            id = search(name, VariablePosition_CellCentres);
            if (id == -1 && name != QLatin1String("nf"))
                id = search(name, VariablePosition_Nodes);
            if (id != -1)
                break;
        }
        setup.variableIdList.append(id);
    }
    if (forceSummationPressure != NotSet)
        setup.propertyList.append(scalar(QStringLiteral("StaticPressure"), forceSummationPressure));
    if (filterType == ForceIntegrationFilter) {
        const DVector3D directions[] = {drag, side, lift};
        // Numbered in array order: ProjectDirection0 is drag, 1 side and 2 lift.
        for (int i = 0; i < 3; ++i)
            setup.propertyList.append(vector(QStringLiteral("ProjectDirection%1").arg(i), directions[i]));
        if (dynamicPressure != NotSet)
            setup.propertyList.append(scalar(QStringLiteral("DynamicPressure"), dynamicPressure));
        if (refArea != NotSet)
            setup.propertyList.append(scalar(QStringLiteral("RefArea"), refArea));
    } else {
        // Distribution uses a single direction, so the name has no number.
        setup.propertyList.append(vector(QStringLiteral("ProjectDirection"), lift));
    }
    return setup;
}
