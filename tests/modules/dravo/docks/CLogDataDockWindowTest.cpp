// The log dock in the real main window: a double-clicked log shows its file as
// a table, the refresh button reads it again, and closing or deleting drops it.
// The collar form builds with its names and texts.

#include "modules/dravo/CDravoItemDockWindowFixture.h"

#include "modules/dravo/docks/CCollarDataDock.h"
#include "modules/dravo/docks/CLogDataDock.h"
#include "modules/dravo/model/CLogItem.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

namespace
{
const char* const LogHeader = "#! iteration log\n"
                              "#\n"
                              "#  Iter    Res\n"
                              "#\n"
                              "#------ -------\n";

// A log whose rows do not match its columns.
class CRaggedLog : public CLogItem
{
public:
    QStringList getLogVariableNameList() const override { return {"a", "b", "c"}; }
    QVector<QStringList> getLogValueList() const override { return {{"1"}, {"1", "2", "3", "4"}}; }
};

// Reaches the simulation's protected registration of a made item.
struct CRegister : CDravoSimulation
{
    static void item(CDravoSimulation* simulation, CItem* item)
    {
        (simulation->*(&CRegister::registerCreatedItem))(item, true, -1, -1, 0);
    }
};

class CLogDataDockWindowTest : public CDravoItemDockWindowFixture
{
protected:
    // A log item named name whose file holds the text.
    CLogItem* addLog(const QString& name, const QString& text)
    {
        const qint64 id = m_pSimulation->createItem(ItemTypeLog, 0, true, -1, -1, 0);
        auto* log = dynamic_cast<CLogItem*>(m_pSimulation->getItem(id, -1));
        EXPECT_TRUE(log);
        log->setLogName(name);
        log->setFileName(m_Dir.filePath(name + ".log"));
        write(log, text, QIODevice::Truncate);
        return log;
    }
    static void write(const CLogItem* log, const QString& text, QIODevice::OpenMode mode)
    {
        QFile file(log->getFileName());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | mode));
        file.write(text.toUtf8());
    }
    QStringList row(int r) const
    {
        QStringList cells;
        for (int c = 0; c < m_pTable->columnCount(); ++c)
            cells << (m_pTable->item(r, c) ? m_pTable->item(r, c)->text() : QString("<none>"));
        return cells;
    }
    void open(CLogItem* log)
    {
        doubleClick(log);
        m_pDock = dock<CLogDataDock>();
        ASSERT_TRUE(m_pDock);
        m_pTable = m_pDock->findChild<QTableWidget*>("m_pLogDataTable");
        ASSERT_TRUE(m_pTable);
    }

    CLogDataDock* m_pDock = nullptr;
    QTableWidget* m_pTable = nullptr;
};
} // namespace

TEST_F(CLogDataDockWindowTest, ADoubleClickedLogShowsItsTableAndRefreshReadsTheFileAgain)
{
    CLogItem* log = addLog("Residual", QString(LogHeader) + "     1  0.5\n     2  0.25\n     3  0.125\n");
    ASSERT_TRUE(log->readLogFile());
    m_pWindow->show();
    open(log);
    EXPECT_TRUE(m_pDock->isVisible());
    EXPECT_EQ(m_pDock->windowTitle(), QString("Log: Residual"));
    EXPECT_EQ(m_pDock->findChild<QLineEdit*>("m_pFileNameE")->text(), log->getFileName());
    ASSERT_EQ(m_pTable->columnCount(), 2);
    EXPECT_EQ(m_pTable->horizontalHeaderItem(0)->text(), QString("Iter"));
    EXPECT_EQ(m_pTable->horizontalHeaderItem(1)->text(), QString("Res"));
    ASSERT_EQ(m_pTable->rowCount(), 3);
    EXPECT_EQ(row(2), QStringList({"3", "0.125"}));

    // Lines appended to the file show only after the refresh button.
    write(log, "     4  0.0625\n     5  0.03125\n", QIODevice::Append);
    open(log);
    EXPECT_EQ(m_pTable->rowCount(), 3);
    m_pDock->findChild<QPushButton*>("m_pRefreshB")->click();
    ASSERT_EQ(m_pTable->rowCount(), 5);
    EXPECT_EQ(row(4), QStringList({"5", "0.03125"}));
    EXPECT_EQ(m_pSimulation->getUndoCount(), 0);

    // A file that no longer reads keeps the table as it was.
    write(log, "not a log\n", QIODevice::Truncate);
    m_pDock->findChild<QPushButton*>("m_pRefreshB")->click();
    EXPECT_EQ(m_pTable->rowCount(), 5);

    // The title bar's close forgets the log: coming back shows nothing.
    m_pDock->close();
    EXPECT_FALSE(m_pDock->isVisible());
    m_pDock->setSimulationId(m_pSimulation->getId());
    EXPECT_EQ(m_pDock->windowTitle(), QString("Log: Not Selected"));
    EXPECT_EQ(m_pTable->columnCount(), 0);
}

TEST_F(CLogDataDockWindowTest, OnlyOneLogOpensAndDeletingItClearsTheDock)
{
    CLogItem* log = addLog("Forces", QString(LogHeader));
    CLogItem* other = addLog("Other", QString(LogHeader) + "     1  2\n");
    ASSERT_TRUE(other->readLogFile());
    m_pWindow->show();
    auto* logDock = dock<CLogDataDock>();
    ASSERT_TRUE(logDock);
    // Several selectables at once open nothing.
    logDock->SlotSelectableDoubleClicked(
        QVector<ISelectable*>{log->getMainSelectable(m_nViewId), other->getMainSelectable(m_nViewId)});
    EXPECT_FALSE(logDock->isVisible());
    // A log never read shows an empty table with no header.
    open(log);
    EXPECT_EQ(m_pTable->columnCount(), 0);
    EXPECT_EQ(m_pDock->windowTitle(), QString("Log: Forces"));
    open(other);
    EXPECT_EQ(m_pTable->rowCount(), 1);
    logDock->SlotSelectableDeleted(other->getMainSelectable(m_nViewId));
    EXPECT_EQ(logDock->windowTitle(), QString("Log: Not Selected"));
    EXPECT_TRUE(logDock->findChild<QLineEdit*>("m_pFileNameE")->text().isEmpty());
    EXPECT_EQ(m_pTable->rowCount(), 0);
}

TEST_F(CLogDataDockWindowTest, RowsShorterOrLongerThanTheColumnsShowEmptyOrNoExtraCells)
{
    auto* log = new CRaggedLog;
    log->setLogName("Ragged");
    CRegister::item(m_pSimulation, log);
    m_pWindow->show();
    open(log);
    ASSERT_EQ(m_pTable->rowCount(), 2);
    EXPECT_EQ(row(0), QStringList({"1", "<none>", "<none>"}));
    EXPECT_EQ(row(1), QStringList({"1", "2", "3"}));
}

TEST_F(CLogDataDockWindowTest, ALogOfTwentyThousandColumnsShowsTheCellsItsRowsHold)
{
    // A dash line of 20,000 columns over 20,000 one-number rows, read by the refresh button.
    CLogItem* log = addLog("Wide", QString(LogHeader) + "     1  0.5\n");
    ASSERT_TRUE(log->readLogFile());
    m_pWindow->show();
    open(log);
    log->setFileName(TAVLO_TEST_DATA_DIR "/faults/log/wide-dash-line.log");
    m_pDock->findChild<QPushButton*>("m_pRefreshB")->click();
    ASSERT_EQ(m_pTable->rowCount(), 20000);
    // The rows reach the first two columns only: the grid shows those.
    ASSERT_EQ(m_pTable->columnCount(), 2);
    EXPECT_EQ(row(0), QStringList({"0", "<none>"}));
    EXPECT_EQ(row(12345), QStringList({"12", "4"}));
    EXPECT_EQ(m_pTable->horizontalHeaderItem(0)->text(), log->getLogVariableNameList().first());
}

TEST(CCollarDataDockTest, TheFormBuildsWithItsNamesAndTexts)
{
    startWindowTest();
    {
        CCollarDataDock dock;
        EXPECT_EQ(dock.objectName(), QString("CCollarDataDock"));
        EXPECT_EQ(dock.windowTitle(), QString("Collar Data"));
        auto* tabs = dock.findChild<QTabWidget*>("tabWidget");
        ASSERT_TRUE(tabs);
        EXPECT_EQ(tabs->currentIndex(), 0);
        EXPECT_EQ(tabs->tabText(0), QString("Collar Data"));
        EXPECT_EQ(tabs->tabText(1), QString("Preview"));
        EXPECT_EQ(dock.findChild<QLabel*>("m_pDimensionE")->text(), QString("100 x 100 x 100"));
        EXPECT_EQ(dock.findChild<QPushButton*>("m_pCloseB_2")->text(), QString("Cancel"));
        EXPECT_EQ(dock.findChild<QPushButton*>("m_pCloseB")->text(), QString("OK"));
        EXPECT_EQ(dock.findChild<QComboBox*>("m_pConstDirectionCB")->currentText(), QString("I Direction"));
        EXPECT_EQ(dock.findChild<QLabel*>("label_3")->text(), QString("Calculation\nErrors"));
        EXPECT_EQ(dock.findChild<QLineEdit*>("m_pPrimaryExtrapE")->placeholderText(), QString("None"));
        for (const char* name : {"m_pProjectSlider", "m_pMDirection1Slider_3", "m_pNDirectionSlider",
                                 "m_pConstValueSlider", "m_pSecondaryDisplayB", "m_pName2TB", "pushButton"})
            EXPECT_TRUE(dock.findChild<QWidget*>(name)) << name;
    }
    endWindowTest();
}
