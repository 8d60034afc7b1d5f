// ISimulation: the identity that names a simulation whatever it is saved as, and the
// identification bytes that find it again.

#include "framework/ISimulation.h"

#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "framework/CSimulationManager.h"

#include <QUuid>

namespace
{
// An identity: this marker, the token of the run of the program that made the simulation, and
// the simulation's instance number in that run. The marker cannot begin the bytes of a module's
// location, which begin with the module type as a 64-bit integer.
const QByteArray& identityMarker()
{
    static const QByteArray marker("TSID");
    return marker;
}
const int g_nTokenSize = 16;
const int g_nIdentitySize = 4 + g_nTokenSize + 8;

// The instance number of the identity the bytes end with when it is one of this run; -1 when
// they end with none, or with one of another run.
qint64 instanceOfThisRun(const QByteArray& bytes)
{
    if (bytes.size() < g_nIdentitySize)
        return -1;
    const int start = bytes.size() - g_nIdentitySize;
    if (bytes.mid(start, identityMarker().size()) != identityMarker() ||
        bytes.mid(start + identityMarker().size(), g_nTokenSize) != ISimulation::getRunToken())
        return -1;
    qint64 instance = -1;
    return CByteReader(bytes.right(8)).read(instance) ? instance : -1;
}

// Whether the bytes are an identity and nothing else.
bool isIdentityAlone(const QByteArray& bytes)
{
    return bytes.size() == g_nIdentitySize && bytes.startsWith(identityMarker());
}

// The open simulation with the instance number, or null.
const ISimulation* openInstance(qint64 instance)
{
    if (instance == -1)
        return nullptr;
    for (qint64 id : SimulationManager()->getSimulationIdList())
    {
        const ISimulation* simulation = SimulationManager()->getSimulation(id);
        if (simulation && simulation->getInstanceNumber() == instance)
            return simulation;
    }
    return nullptr;
}

thread_local qint64 t_nReadScopeSimulation = -1;
} // namespace

const QByteArray& ISimulation::getRunToken()
{
    static const QByteArray token = QUuid::createUuid().toRfc4122();
    return token;
}

QByteArray ISimulation::getIdentity() const
{
    CByteWriter writer;
    writer << getInstanceNumber();
    return identityMarker() + getRunToken() + writer.bytes();
}

QByteArray ISimulation::saveIdentification() const
{
    return saveLocation() + getIdentity();
}

bool ISimulation::isMatchIdentification(const QByteArray& bytes) const
{
    if (const ISimulation* named = openInstance(instanceOfThisRun(bytes)))
        return named == this;
    if (isIdentityAlone(bytes))
        return getId() != -1 && CReadScope::current() == getId();
    // Where a simulation that was never saved is kept names nothing but itself.
    return !getIsNeverSaved() && isMatchLocation(bytes);
}

QByteArray ISimulation::saveLocation() const
{
    return QByteArray();
}

bool ISimulation::isMatchLocation(const QByteArray&) const
{
    return false;
}

ISimulation::CReadScope::CReadScope(qint64 simulationId) : m_nPrevious(t_nReadScopeSimulation)
{
    t_nReadScopeSimulation = simulationId;
}

ISimulation::CReadScope::~CReadScope()
{
    t_nReadScopeSimulation = m_nPrevious;
}

qint64 ISimulation::CReadScope::current()
{
    return t_nReadScopeSimulation;
}
