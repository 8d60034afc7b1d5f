/*
 * Routes variable calls through one process-wide hook, with a fallback that refuses every request,
 * so callers need no null check.
 */
#include "framework/IVariableService.h"

#include "core/CServiceHook.h"
#include "core/IVector3D.h"

#include <limits>

namespace
{
// Answers for a program without the data library: nothing exists, nothing is made.
class CNeutralVariableService : public IVariableService
{
public:
    qint64 searchVariable(qint64, const QString&, qint64) const override { return -1; }
    void clearSimulationVariables(qint64) override {}
    qint64 createExpressionVariable(qint64) override { return -1; }
    qint64 createVectorVariable(qint64, const IVector3D&) override { return -1; }
    bool setVariableName(qint64, const QString&) override { return false; }
    bool setParentVariableIdList(qint64, const QVector<qint64>&) override { return false; }
    bool setExpressionFormula(qint64, const QString&, const QVector<qint64>&, bool, bool) override { return false; }
};

CServiceHook<IVariableService, CNeutralVariableService> g_Hook;
}

// Has a body rather than being pure, so the neutral service inherits this no-op.
void IVariableService::restoreUserVariables(qint64)
{
}

QPointF IVariableService::getVariableRange(qint64, qint64, qint64, qint64)
{
    // An inverted range marks "no values": minimum exceeds maximum, so merging in a first value of
    // 3 by min and max gives (3, 3).
    const double largest = std::numeric_limits<double>::max();
    return QPointF(largest, -largest);
}

IVariableService& VariableService()
{
    return g_Hook.get();
}

void setVariableService(IVariableService* service)
{
    g_Hook.install(service);
}
