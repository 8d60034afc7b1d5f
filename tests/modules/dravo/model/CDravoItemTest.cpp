/*
 * Checks how a Dravo item names itself, which of its values are stored, and how it writes itself
 * together with its children. Items are mostly added to the fixture's simulation, because children
 * are linked by id and have to be found there; a bare CDravoItem shows the behaviour outside a
 * simulation. The written text is read through section(), which takes ids to leave out and a flag
 * that reports whether writing succeeded.
 */
#include "modules/dravo/CDravoSimulationFixture.h"

#include "framework/CDebugger.h"
#include "framework/CPreferences.h"
#include "modules/dravo/model/CBody.h"
#include "modules/dravo/model/CFormation.h"

#include <QFile>
#include <QTemporaryDir>

#include "common/QtPrinters.h"

#include <gtest/gtest.h>

namespace
{
class CDravoItemTest : public CDravoSimulationFixture
{
};
}

// The name and a non-empty position are joined by an underscore, then come the appended id and the
// crop. Blanks and '#' are dropped and '-' becomes '_', so "A-B #3" gives "A_B3". A position of
// blanks only still leaves its underscore: "Wing_".
TEST_F(CDravoItemTest, NameInFile)
{
    struct SCase
    {
        QString name;
        QString position;
        // In this field and the next, -1 leaves the suffix out and 0 is a real value. The id is
        // written as it is and the crop is counted from 1, so 2 and 0 give "_Id2_Crop1".
        qint64 appended;
        qint64 crop;
        QString expected;
    };
    // The last row has place markers inside the names themselves. Composing the result with
    // chained QString::arg calls could replace them, so they have to come through unchanged.
    const SCase cases[] = {
        {"NONAME", "", -1, -1, "NONAME"},
        {"Wing main", "left", -1, -1, "Wingmain_left"},
        {"Wing main", "left", 2, 0, "Wingmain_left_Id2_Crop1"},
        {"A-B #3", "", -1, -1, "A_B3"},
        {"  Wing   tip ", "", -1, 4, "Wingtip_Crop5"},
        {"Wing", "   ", -1, -1, "Wing_"},
        {"Wing", "", 0, -1, "Wing_Id0"},
        {"", "", 2, 1, "NONAME_Id2_Crop2"},
        {"# -", "", -1, -1, "_"},
        {"%1 x", "%2", -1, -1, "%1x_%2"},
    };
    auto* item = add(ItemTypeVertex, 1, "");
    for (const SCase& c : cases)
    {
        item->setName(c.name, 0);
        item->setPositionName(c.position);
        item->setAppendedId(c.appended);
        EXPECT_EQ(item->getNameInFile(c.crop), c.expected) << c.name.toStdString();
    }
}

TEST_F(CDravoItemTest, NewItemAndStoredKeys)
{
    CDravoItem item;
    EXPECT_EQ(item.getNameInFile(-1), "NONAME");
    EXPECT_EQ(item.getPositionName(), "");
    EXPECT_EQ(item.getAnalyzeName(), "");
    EXPECT_TRUE(item.getItemTransform().m_bIsIdentity);
    // A new item starts with two occurrences, 0 for its name and 1 for its position name.
    EXPECT_EQ(item.getOccurrenceCount(), 2);

    // -1 is the default and is not stored; 0 is.
    item.setAppendedId(0);
    // The fallback 99 is never set, so reading 99 means the key is absent and reading 0 means it
    // is stored.
    EXPECT_EQ(item.getParameterInt("#AppendedId", 99), 0);
    item.setAppendedId(-1);
    EXPECT_EQ(item.getParameterInt("#AppendedId", 99), 99);
    item.setAnalyzeName("wing.1");
    EXPECT_EQ(item.getParameterString("#AnalyzeName", ""), "wing.1");
    item.setPositionName("left");
    EXPECT_EQ(item.getFullName(), "NONAME @ left");
}

TEST_F(CDravoItemTest, NamesWithControlCharactersAreRefused)
{
    QTemporaryDir dir;
    const QString log = dir.filePath("debug.log");
    Debugger()->setFileName(log);

    auto* item = add(ItemTypeBody, 3, "Wing");
    item->setPositionName("left");
    m_pSimulation->setItemName({3}, 0, "Wing\n-solve mach 9");
    item->setName("Wi\x01ng", 0);
    item->setPositionName("le\tft");
    // Occurrence 2 is neither the name nor the position name, so its line break is accepted.
    item->setName("Occurrence\ntwo", 2);
    EXPECT_EQ(item->getName(0), "Wing");
    EXPECT_EQ(item->getPositionName(), "left");
    EXPECT_EQ(item->getName(2), "Occurrence\ntwo");

    // Bytes from a file keep the names the item had.
    CDravoItem source;
    // Calling CItem's own setter passes by the check in CDravoItem. That is the way to get bytes
    // holding names the item's setters refuse.
    source.CItem::setName("Wing\n-solve mach 9", 0);
    source.CItem::setName("le\nft", 1);
    CDravoItem target;
    target.setName("B", 0);
    target.setPositionName("right");
    ASSERT_TRUE(target.loadFromByteArray(source.saveToByteArray(), 1.0));
    EXPECT_EQ(target.getName(0), "B");
    EXPECT_EQ(target.getPositionName(), "right");
    Debugger()->reset();

    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()).count("control character"), 4);
}

TEST_F(CDravoItemTest, ChildrenAreWrittenByAscendingId)
{
    auto* body = add(ItemTypeBody, 10, "B");
    add<CFormation>(ItemTypeFormation, 11, "F");
    add(ItemTypeVertex, 12, "V12");
    add(ItemTypeVertex, 13, "V13");
    add(ItemTypeVertex, 14, "V14");
    // Linked in the order 14, 12, 11, 13, but written as 11, 12, 14. Vertex 13 is missing from the
    // text because its id is in the list given to section().
    for (qint64 id : {14, 12, 11, 13})
        body->addChild(id, false);

    bool ok = false;
    const QString text = section(body, {13}, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(text, QString("# Body: B (0)\n-body new B external \n"
                            "-formation new F\n-formation clear\n\n"
                            "-vertex V12 0 0 0\n\n"
                            "-vertex V14 0 0 0\n\n"));

    // The base hook alone: nothing of its own, true without children, false outside a simulation.
    EXPECT_EQ(section(static_cast<CDravoItem*>(m_pSimulation->getItem(11, -1)), {}, &ok), "-formation new F\n-formation clear\n");
    EXPECT_TRUE(ok);
    CDravoItem orphan;
    EXPECT_EQ(section(&orphan, {}, &ok), "");
    EXPECT_FALSE(ok);
}

TEST_F(CDravoItemTest, ChildListThatLeadsBackEnds)
{
    auto* outer = add<CFormation>(ItemTypeFormation, 1, "F");
    auto* inner = add<CFormation>(ItemTypeFormation, 2, "G");
    outer->addChild(2, false);
    // A damaged file: the inner formation lists the outer one as its child.
    inner->setParameter("#ChildIdList", QVector<long long>{1}, QVector<long long>());

    bool ok = true;
    // The walk goes from F to G and ends where G's list leads back to F. Each formation is written
    // once, and the loop is reported through ok.
    EXPECT_EQ(section(outer, {}, &ok), "-formation new F\n-formation new G\n-formation clear\n-formation clear\n");
    EXPECT_FALSE(ok);
}

TEST_F(CDravoItemTest, CroppedZonesBelowAnItem)
{
    auto* body = add<CBody>(ItemTypeBody, 1, "B");
    auto* zone = add<CZone>(ItemTypeZone, 2, "Z", IVector3D(10, 2, 2));
    auto* single = add<CZone>(ItemTypeZone, 3, "S", IVector3D(10, 2, 2));
    body->addChild(2, false);
    body->addChild(3, false);
    EXPECT_FALSE(body->hasCroppedZones({}));

    // One piece is no cut; two are.
    single->setCropList({IVector3D(1, 1, 1)}, {IVector3D(10, 2, 2)}, {0});
    EXPECT_FALSE(body->hasCroppedZones({}));
    // The two pieces meet at i = 5, the first running from 1 to 5 and the second from 5 to 10.
    zone->setCropList({IVector3D(1, 1, 1), IVector3D(5, 1, 1)}, {IVector3D(5, 2, 2), IVector3D(10, 2, 2)});
    EXPECT_TRUE(body->hasCroppedZones({}));
    EXPECT_TRUE(zone->hasCroppedZones({}));
    // With zone 2 left out only the zone with a single piece remains, so the answer turns to false
    // again.
    EXPECT_FALSE(body->hasCroppedZones({2}));

    CDravoItem orphan;
    EXPECT_FALSE(orphan.hasCroppedZones({}));
}
