/*
 * Drives the process count dialog through its own widgets: each test finds the table, spin boxes
 * and buttons by object name, sets or clicks them and reads the chosen ids and counts back. The
 * fixture fills the shared preferences with three servers, and their order of adding gives both
 * the table rows and the indexes of m_Ids. The preferences are reset around each test, so no entry
 * reaches the next one.
 */
#include "framework/CPreferences.h"
#include "remote/CServerProcessDialog.h"

#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace
{
class ServerProcessDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Preferences()->reset();
        for (const char* name : {"alpha", "beta", "gamma"})
            m_Ids.append(Preferences()->addRemoteServer(name, "host", 22, "u", 1, "", "/key"));
    }
    void TearDown() override { Preferences()->reset(); }
    static QSpinBox* count(CServerProcessDialog& dialog, int row)
    {
        // Column 1 holds a spin box as a cell widget, while the name in column 0 is a plain item.
        return qobject_cast<QSpinBox*>(dialog.findChild<QTableWidget*>("m_pServerTable")->cellWidget(row, 1));
    }
    QVector<qint64> m_Ids;
};

TEST_F(ServerProcessDialogTest, RowsFollowTheServerEntriesAndZeroMeansNotUsed)
{
    CServerProcessDialog dialog;
    QTableWidget* table = dialog.findChild<QTableWidget*>("m_pServerTable");
    ASSERT_EQ(table->rowCount(), 3);
    EXPECT_EQ(table->item(2, 0)->text(), "gamma");
    EXPECT_EQ(count(dialog, 0)->text(), "Not Used");
    EXPECT_EQ(count(dialog, 0)->maximum(), 100000);

    // Pre-set in another order, with a server that is gone and a short count list.
    dialog.setServerProcessCountList({m_Ids[2], 99, m_Ids[0], m_Ids[1]}, {200000, 5, 8});
    // Ids and counts pair by position: m_Ids[2] gets 200000, cut to the maximum of 100000; the 5
    // goes with the unknown id 99 and is dropped; m_Ids[0] gets 8; m_Ids[1] finds no fourth count
    // and stays at 0.
    EXPECT_EQ(count(dialog, 2)->value(), 100000);
    EXPECT_EQ(count(dialog, 0)->value(), 8);
    EXPECT_EQ(count(dialog, 1)->value(), 0);

    dialog.findChild<QPushButton*>("m_pOKB")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The results follow the rows, not the order of the pre-set lists, and leave out row 1 with
    // its count of 0.
    EXPECT_EQ(dialog.getServerIdList(), QVector<qint64>({m_Ids[0], m_Ids[2]}));
    EXPECT_EQ(dialog.getProcessCountList(), QVector<qint64>({8, 100000}));
}

TEST_F(ServerProcessDialogTest, CancelKeepsTheResultsAndOkWithNoCountsGivesNone)
{
    CServerProcessDialog dialog;
    count(dialog, 1)->setValue(4);
    dialog.findChild<QPushButton*>("m_pCancelB")->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(dialog.getServerIdList().isEmpty());

    count(dialog, 1)->setValue(0);
    dialog.findChild<QPushButton*>("m_pOKB")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.getServerIdList().isEmpty());
    EXPECT_TRUE(dialog.getProcessCountList().isEmpty());
}
}
