// What names a simulation: its identity, which no Save As, move or rename
// changes and no other open simulation shares, and where it is kept, which
// finds a saved case again from bytes of an earlier run or version.

#include "common/CTestSimulation.h"

#include "core/CByteReader.h"
#include "core/CByteWriter.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// A simulation kept in its file, as the modules keep theirs: its module type and file name.
class CKeptSimulation : public CTestSimulation
{
public:
    explicit CKeptSimulation(const QString& file) { setFileName(file); }
    bool isMatchIdentification(const QByteArray& bytes) const override
    {
        return ISimulation::isMatchIdentification(bytes);
    }
    // The bytes an earlier version wrote: where the case is kept, without an identity.
    static QByteArray place(const QString& file)
    {
        CByteWriter writer;
        writer << qint64(7) << file;
        return writer.bytes();
    }

protected:
    QByteArray saveLocation() const override { return place(getFileName()); }
    bool isMatchLocation(const QByteArray& bytes) const override
    {
        CByteReader reader(bytes);
        qint64 type = -1;
        QString file;
        return reader.read(type) && type == 7 && reader.read(file) && file == getFileName();
    }
};

class SimulationIdentityTest : public ::testing::Test
{
protected:
    void SetUp() override { SimulationManager()->reset(); }
    void TearDown() override { SimulationManager()->reset(); }
    // A registered simulation kept in the file ("" never saved).
    CKeptSimulation* add(const QString& file)
    {
        auto* simulation = new CKeptSimulation(file);
        SimulationManager()->addSimulation(simulation, 1);
        return simulation;
    }
};
} // namespace

// Two open simulations kept in one place (never saved, or in one file) are told apart by their
// identities; a simulation's bytes name it through a Save As and a rename, never the one that
// is kept where it was.
TEST_F(SimulationIdentityTest, BytesOfAnOpenSimulationNameItAloneWhereverItIsKept)
{
    for (const QString& place : {QString(), QString("/cases/a.tavlo")}) {
        SCOPED_TRACE(place.toStdString());
        CKeptSimulation* first = add(place);
        CKeptSimulation* second = add(place);
        const QByteArray identification = first->saveIdentification();
        const QByteArray identity = first->getIdentity();
        EXPECT_NE(identity, second->getIdentity());
        EXPECT_EQ(SimulationManager()->searchSimulation(identification), first->getId());
        EXPECT_EQ(SimulationManager()->searchSimulation(second->saveIdentification()), second->getId());
        EXPECT_EQ(SimulationManager()->searchSimulation(identity), first->getId());

        // Saved as another file, then the other one takes the first's old place.
        first->setFileName("/cases/b.tavlo");
        second->setFileName(place);
        EXPECT_EQ(first->getIdentity(), identity);
        EXPECT_TRUE(first->isMatchIdentification(identification));
        EXPECT_FALSE(second->isMatchIdentification(identification));
        EXPECT_FALSE(second->isMatchIdentification(identity));
        EXPECT_EQ(SimulationManager()->searchSimulation(identification), first->getId());
        SimulationManager()->reset();
    }
}

// Bytes whose identity names no open simulation (a closed one's, or an earlier version's
// without one): where they say the case is kept names every saved simulation kept there, never
// one that was never saved; an identity alone names the simulation whose bytes are read, and
// none outside of that.
TEST_F(SimulationIdentityTest, BytesOfNoOpenSimulationNameWhereACaseIsKeptOrTheOneBeingRead)
{
    CKeptSimulation* closed = add("/cases/a.tavlo");
    const qint64 closedId = closed->getId();
    const QByteArray identification = closed->saveIdentification();
    const QByteArray identity = closed->getIdentity();
    SimulationManager()->removeSimulation(closedId, 1);
    ASSERT_FALSE(SimulationManager()->getSimulation(closedId));

    CKeptSimulation* kept = add("/cases/a.tavlo");
    CKeptSimulation* elsewhere = add("/cases/b.tavlo");
    CKeptSimulation* never = add(QString());
    struct SCase
    {
        const char* what;
        QByteArray bytes;
        bool kept, elsewhere, never;
    } cases[] = {
        {"the identification of a closed simulation", identification, true, false, false},
        {"an earlier version's bytes", CKeptSimulation::place("/cases/a.tavlo"), true, false, false},
        {"an earlier version's bytes of a case never saved", CKeptSimulation::place(QString()), false, false, false},
        {"the identity alone of a closed simulation", identity, false, false, false},
        {"damaged bytes", identification.left(5), false, false, false},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(kept->isMatchIdentification(c.bytes), c.kept) << c.what;
        EXPECT_EQ(elsewhere->isMatchIdentification(c.bytes), c.elsewhere) << c.what;
        EXPECT_EQ(never->isMatchIdentification(c.bytes), c.never) << c.what;
    }
    // While the bytes of one are read, a closed simulation's identity names that one alone.
    {
        const ISimulation::CReadScope scope(elsewhere->getId());
        EXPECT_TRUE(elsewhere->isMatchIdentification(identity));
        EXPECT_FALSE(kept->isMatchIdentification(identity));
        // An open simulation's identity still names its own.
        EXPECT_TRUE(kept->isMatchIdentification(kept->getIdentity()));
        EXPECT_FALSE(elsewhere->isMatchIdentification(kept->getIdentity()));
        const ISimulation::CReadScope inner(never->getId());
        EXPECT_TRUE(never->isMatchIdentification(identity));
        EXPECT_FALSE(elsewhere->isMatchIdentification(identity));
    }
    EXPECT_FALSE(elsewhere->isMatchIdentification(identity));
    EXPECT_EQ(ISimulation::CReadScope::current(), -1);
}

namespace
{
// The bytes as an earlier run of the program wrote them: the run token of their identity another.
QByteArray ofAnEarlierRun(QByteArray bytes)
{
    const QByteArray token = ISimulation::getRunToken();
    const int at = bytes.lastIndexOf(token);
    if (at >= 0)
        bytes.replace(at, token.size(), QByteArray(token.size(), '\x5a'));
    return bytes;
}

// The simulation's model bytes without its case key, as an earlier version wrote them.
QByteArray withoutCaseKey(const ISimulation& simulation)
{
    CTestSimulation copy;
    copy.loadFromByteArray(simulation.saveToByteArray(), -1);
    copy.setParameter("#CaseKey", QString(), QString());
    return copy.saveToByteArray();
}
} // namespace

// A case's key goes with its model bytes: a simulation that reads them is that case, in any run,
// whatever file it was read from; bytes without a key give the key of where the case is kept, the
// same in every run; a new simulation has a key no other has.
TEST_F(SimulationIdentityTest, TheCaseKeyComesWithTheModelBytesOrFromWhereTheCaseIsKept)
{
    CKeptSimulation* made = add("/cases/a.tavlo");
    CKeptSimulation* other = add("/cases/a.tavlo");
    EXPECT_EQ(made->getCaseKey().size(), 16);
    EXPECT_NE(made->getCaseKey(), other->getCaseKey());

    CKeptSimulation* moved = add("/moved/a.tavlo");
    ASSERT_TRUE(moved->loadFromByteArray(made->saveToByteArray(), 1.0));
    EXPECT_EQ(moved->getCaseKey(), made->getCaseKey());
    const QByteArray earlier = withoutCaseKey(*made);
    CKeptSimulation* first = add("/cases/old.tavlo");
    CKeptSimulation* second = add("/cases/old.tavlo");
    ASSERT_TRUE(first->loadFromByteArray(earlier, 1.0));
    ASSERT_TRUE(second->loadFromByteArray(earlier, 1.0));
    EXPECT_EQ(first->getCaseKey(), second->getCaseKey());
    EXPECT_NE(first->getCaseKey(), made->getCaseKey());
    // Written again, the key is in the bytes; an undo's bytes leave it as it is.
    EXPECT_EQ(first->getParameterString("#CaseKey", QString()), QString(first->getCaseKey().toHex()));
    const QByteArray key = moved->getCaseKey();
    ASSERT_TRUE(moved->loadFromByteArray(earlier, -1));
    EXPECT_EQ(moved->getCaseKey(), key);
}

// Bytes of an earlier run name the open simulation of their case wherever it is kept now: of
// copies of one case, the one kept where the bytes say, else the one being read, else the first.
// An identity whose case is not open names the one being read, as one without a key does.
TEST_F(SimulationIdentityTest, BytesOfAnEarlierRunNameTheOpenSimulationOfTheirCase)
{
    CKeptSimulation* written = add("/cases/a.tavlo");
    const QByteArray identification = ofAnEarlierRun(written->saveIdentification());
    const QByteArray identity = ofAnEarlierRun(written->getIdentity());
    const QByteArray model = written->saveToByteArray();
    SimulationManager()->removeSimulation(written->getId(), 1);

    CKeptSimulation* there = add("/cases/a.tavlo");
    CKeptSimulation* moved = add("/moved/a.tavlo");
    ASSERT_TRUE(moved->loadFromByteArray(model, 1.0));
    for (const QByteArray& bytes : {identification, identity}) {
        EXPECT_TRUE(moved->isMatchIdentification(bytes));
        EXPECT_FALSE(there->isMatchIdentification(bytes));
        EXPECT_EQ(SimulationManager()->searchSimulation(bytes), moved->getId());
    }

    // A copy of the case kept where the bytes say is that one; of two kept elsewhere, the one read.
    ASSERT_TRUE(there->loadFromByteArray(model, 1.0));
    EXPECT_TRUE(there->isMatchIdentification(identification));
    EXPECT_FALSE(moved->isMatchIdentification(identification));
    there->setFileName("/elsewhere/a.tavlo");
    EXPECT_TRUE(there->isMatchIdentification(identification));
    {
        const ISimulation::CReadScope scope(moved->getId());
        EXPECT_TRUE(moved->isMatchIdentification(identity));
        EXPECT_FALSE(there->isMatchIdentification(identity));
    }

    // Its case not open: an identity names the one being read, and none outside of that.
    SimulationManager()->removeSimulation(there->getId(), 1);
    SimulationManager()->removeSimulation(moved->getId(), 1);
    CKeptSimulation* reading = add("/cases/b.tavlo");
    EXPECT_FALSE(reading->isMatchIdentification(identity));
    const ISimulation::CReadScope scope(reading->getId());
    EXPECT_TRUE(reading->isMatchIdentification(identity));
}
