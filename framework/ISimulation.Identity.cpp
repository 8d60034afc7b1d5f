// ISimulation: the identity that names a simulation whatever it is saved as, its case key, and
// the identification bytes that find it again.

#include "framework/ISimulation.h"

#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "framework/CSimulationManager.h"

#include <QCryptographicHash>
#include <QUuid>

namespace
{
// An identity: a marker, the token of the run of the program that made the simulation, the
// simulation's instance number in that run and its case key. Identities written before cases had
// keys carry another marker and no key. A marker cannot begin the bytes of a module's location,
// which begin with the module type as a 64-bit integer.
const QByteArray& keyedMarker()
{
    static const QByteArray marker("TSIK");
    return marker;
}
const QByteArray& plainMarker()
{
    static const QByteArray marker("TSID");
    return marker;
}
const int g_nTokenSize = 16;
const int g_nKeySize = 16;
const int g_nPlainSize = 4 + g_nTokenSize + 8;
const int g_nKeyedSize = g_nPlainSize + g_nKeySize;
// The key of the case in the simulation's pack, as hexadecimal text.
const QString g_sCaseKeyName = QStringLiteral("#CaseKey");

// The identity the bytes end with: its size (0 for none), the instance number when it is one of
// this run (else -1) and its case key (empty for none).
struct SIdentityTail
{
    int size = 0;
    qint64 instance = -1;
    QByteArray key;
};

SIdentityTail identityTail(const QByteArray& bytes)
{
    SIdentityTail tail;
    int start = bytes.size() - g_nKeyedSize;
    if (start >= 0 && bytes.mid(start, keyedMarker().size()) == keyedMarker()) {
        tail.size = g_nKeyedSize;
        tail.key = bytes.right(g_nKeySize);
    } else {
        start = bytes.size() - g_nPlainSize;
        if (start < 0 || bytes.mid(start, plainMarker().size()) != plainMarker())
            return tail;
        tail.size = g_nPlainSize;
    }
    if (bytes.mid(start + 4, g_nTokenSize) == ISimulation::getRunToken()) {
        qint64 instance = -1;
        if (CByteReader(bytes.mid(start + 4 + g_nTokenSize, 8)).read(instance))
            tail.instance = instance;
    }
    return tail;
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

// The open simulations that carry the case key, in the manager's order.
QVector<const ISimulation*> keyCarriers(const QByteArray& key)
{
    QVector<const ISimulation*> carriers;
    for (qint64 id : SimulationManager()->getSimulationIdList())
    {
        const ISimulation* simulation = SimulationManager()->getSimulation(id);
        if (simulation && simulation->getCaseKey() == key)
            carriers.append(simulation);
    }
    return carriers;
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
    return keyedMarker() + getRunToken() + writer.bytes() + m_CaseKey;
}

QByteArray ISimulation::saveIdentification() const
{
    return saveLocation() + getIdentity();
}

bool ISimulation::isMatchIdentification(const QByteArray& bytes) const
{
    const SIdentityTail tail = identityTail(bytes);
    if (const ISimulation* named = openInstance(tail.instance))
        return named == this;
    if (!tail.key.isEmpty())
    {
        // Of several copies of one case open, the one kept where the bytes say, else the one
        // being read, else the first.
        const QVector<const ISimulation*> carriers = keyCarriers(tail.key);
        if (carriers.size() == 1)
            return carriers.first() == this;
        if (!carriers.isEmpty())
        {
            const bool located = tail.size < bytes.size();
            for (const ISimulation* carrier : carriers)
                if (located && !carrier->getIsNeverSaved() && carrier->isMatchLocation(bytes))
                    return carrier == this;
            for (const ISimulation* carrier : carriers)
                if (carrier->getId() != -1 && carrier->getId() == CReadScope::current())
                    return carrier == this;
            return carriers.first() == this;
        }
    }
    if (tail.size > 0 && tail.size == bytes.size())
        return getId() != -1 && CReadScope::current() == getId();
    // Where a simulation that was never saved is kept names nothing but itself.
    return !getIsNeverSaved() && isMatchLocation(bytes);
}

void ISimulation::takeCaseKeyFromPack(bool fromFile)
{
    const QByteArray stored = QByteArray::fromHex(getParameterString(g_sCaseKeyName, QString()).toLatin1());
    if (stored.size() == g_nKeySize)
    {
        m_CaseKey = stored;
        return;
    }
    // A case of an earlier version takes the same key from where it is kept in every run.
    if (fromFile && !getIsNeverSaved())
        m_CaseKey = QCryptographicHash::hash(QByteArray("tavlo case ") + saveLocation(), QCryptographicHash::Sha256)
                        .left(g_nKeySize);
    setParameter(g_sCaseKeyName, QString::fromLatin1(m_CaseKey.toHex()), QString());
}

void ISimulation::makeCaseKey()
{
    m_CaseKey = QUuid::createUuid().toRfc4122();
    setParameter(g_sCaseKeyName, QString::fromLatin1(m_CaseKey.toHex()), QString());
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
