/*
 * Checks how the module manager creates, finds, initialises and deletes modules. Factories are
 * registered by type first, createModules then calls them, initializeModules runs over the results
 * and shutdown deletes them. The modules write each step to a shared log, so the tests can compare
 * the order of events and not just their number.
 */
#include "common/CTestModule.h"

#include "framework/CModuleManager.h"

#include <gtest/gtest.h>

namespace
{
// The manager is one object for the whole process, so it is reset on both sides of each test.
// MissingFactoriesAreSkipped relies on this: a factory left over for type 0 would make its last
// check fail.
class ModuleManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { ModuleManager()->reset(); }
    void TearDown() override { ModuleManager()->reset(); }

    // Registers the four test-double modules, in reverse order to show that the type fixes the order.
    void registerModules()
    {
        const struct
        {
            ModuleType_e type;
            const char* name;
        } modules[] = {{ModuleTypeCorvu, "Corvu"},
                       {ModuleTypePelmo, "Pelmo"},
                       {ModuleTypePlot3D, "PLOT3D"},
                       {ModuleTypeDravo, "Dravo"}};
        for (const auto& m : modules)
        {
            const ModuleType_e type = m.type;
            const QString name = m.name;
            // Type and name are captured by value because the table is gone when the factory runs.
            // The factory also holds the fixture through this, so it must not be called after the
            // test has ended.
            ModuleManager()->setModuleFactory(type, [this, type, name] {
                ++m_nCreated;
                return new CTestModule(type, name, &m_Log);
            });
        }
    }

    // Modules write here even while being deleted, so the log has to outlive them.
    QStringList m_Log;
    int m_nCreated = 0;
};
}

TEST_F(ModuleManagerTest, NothingIsFoundBeforeCreation)
{
    registerModules();
    EXPECT_EQ(ModuleManager()->getModule(qint64(0)), nullptr);
    EXPECT_EQ(ModuleManager()->getModule(QString("Dravo")), nullptr);
    ModuleManager()->initializeModules();
    EXPECT_TRUE(m_Log.isEmpty());
}

TEST_F(ModuleManagerTest, CreatesOnceInFixedOrderAndInitialisesInOrder)
{
    registerModules();
    ModuleManager()->createModules();
    // The second call must not run the factories again: the count stays 4, not 8.
    ModuleManager()->createModules();
    EXPECT_EQ(m_nCreated, 4);
    ModuleManager()->initializeModules();
    // Registration ran from Corvu to Dravo, yet the log starts with Dravo.
    EXPECT_EQ(m_Log, (QStringList{"initialized Dravo", "initialized PLOT3D", "initialized Pelmo",
                                  "initialized Corvu"}));
    // A second call (the window built by a batch command) initialises nothing again.
    ModuleManager()->initializeModules();
    EXPECT_EQ(m_Log.size(), 4);
}

TEST_F(ModuleManagerTest, LookUpByTypeAndByExactName)
{
    registerModules();
    ModuleManager()->createModules();
    ASSERT_NE(ModuleManager()->getModule(qint64(1)), nullptr);
    EXPECT_EQ(ModuleManager()->getModule(qint64(1))->getModuleName(), QString("PLOT3D"));
    // No factory was registered for these numbers, and a lookup answers null instead of reading
    // past the list.
    for (qint64 type : {4, 5, 6, -1})
        EXPECT_EQ(ModuleManager()->getModule(type), nullptr) << type;

    CModuleInterface* pelmo = ModuleManager()->getModule(QString("Pelmo"));
    ASSERT_NE(pelmo, nullptr);
    EXPECT_EQ(pelmo->getModuleType(), ModuleTypePelmo);
    // Names are compared as they are, with case and surrounding spaces counting.
    for (const char* name : {"pelmo", "Pelmo ", " Pelmo", "PELMO", ""})
        EXPECT_EQ(ModuleManager()->getModule(QString(name)), nullptr) << name;
}

TEST_F(ModuleManagerTest, ShutdownDeletesInListOrder)
{
    registerModules();
    ModuleManager()->createModules();
    ModuleManager()->shutdown();
    // Deletion follows the creation order, not its reverse.
    EXPECT_EQ(m_Log, (QStringList{"deleted Dravo", "deleted PLOT3D", "deleted Pelmo", "deleted Corvu"}));
    EXPECT_EQ(ModuleManager()->getModule(QString("Dravo")), nullptr);
}

TEST_F(ModuleManagerTest, MissingFactoriesAreSkipped)
{
    ModuleManager()->setModuleFactory(ModuleTypePelmo, [] { return new CTestModule(ModuleTypePelmo, "Pelmo"); });
    // Type 7 lies outside the types the manager lists, so its module is not found by name, nor
    // under type 0, which the module itself would report.
    ModuleManager()->setModuleFactory(ModuleType_e(7), [] { return new CTestModule(ModuleTypeDravo, "Seven"); });
    ModuleManager()->createModules();
    EXPECT_NE(ModuleManager()->getModule(qint64(2)), nullptr);
    EXPECT_EQ(ModuleManager()->getModule(QString("Seven")), nullptr);
    EXPECT_EQ(ModuleManager()->getModule(qint64(0)), nullptr);
}
