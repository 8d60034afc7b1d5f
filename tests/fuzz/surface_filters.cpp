// Bytes of the surface filters (flux, force distribution, force integration)
// as restart files bring them. Whatever one of them loads, it saves again as
// bytes that a new filter of its kind loads to the same bytes.

#include "FuzzSupport.h"

#include "analysis/filter/CDataFilterManager.h"
#include "analysis/filter/CFluxDataFilter.h"
#include "analysis/filter/CForceDistributionDataFilter.h"
#include "analysis/filter/CForceIntegrationDataFilter.h"

#include <QCoreApplication>
#include <QEvent>

#include <functional>

TAVLO_FUZZ_TARGET(surface_filters)
{
    Fuzz::setUp();
    const QByteArray bytes = Fuzz::bytes(data, size);
    const std::function<CDataFilter*()> kinds[] = {
        [] { return new CFluxDataFilter(-1, 1, true); },
        [] { return new CForceDistributionDataFilter(-1, 1, true); },
        [] { return new CForceIntegrationDataFilter(-1, 1, true); },
    };
    for (const auto& make : kinds) {
        CDataFilter* filter = make();
        if (!filter->loadFromByteArray(bytes, 1.7))
            continue;
        const QByteArray saved = filter->saveToByteArray();
        CDataFilter* again = make();
        if (!again->loadFromByteArray(saved, 1.7))
            Fuzz::fail("a surface filter refused the bytes it saved");
        if (again->saveToByteArray() != saved)
            Fuzz::fail("a surface filter loaded its own bytes differently");
    }
    DataFilterManager()->shutdown();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
