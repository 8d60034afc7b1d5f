// Case files opened through File > Open of the real main window: a saved case is
// read whole or refused, and a refusal names the file and what is wrong with it;
// the case being edited meanwhile stays as it was.

#include "modules/dravo/CDravoCaseWindowFixture.h"

#include <QtEndian>

namespace
{
using DamagedCaseFileWindowTest = CDravoCaseWindowFixture;
}

TEST_F(DamagedCaseFileWindowTest, ACaseFileIsReadWholeOrRefusedWithItsNameAndWhy)
{
    CDravoSimulation* edited = newCase();
    ASSERT_TRUE(edited);
    const QString saved = saveAs("case");
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    file.close();
    // The case stays open and is changed after its save.
    edited->createItem(ItemTypeVertex, -1, true, -1, -1, 0);
    const QByteArray editedState = edited->saveToByteArray();

    // The module name and the two versions, then the model's length and bytes.
    const int modelAt = 4 + 2 * int(QString("Dravo").size()) + 2 * int(sizeof(double));
    const int displayAt = modelAt + 4 + int(qFromBigEndian<quint32>(whole.constData() + modelAt));
    ASSERT_LT(displayAt + 4, whole.size());
    const QString notValid = "Open Simulation: The selected file is not a valid Dravo simulation\n%1: ";
    const struct
    {
        const char* name;
        QByteArray bytes; // null: no such file
        QString message;  // %1 the file
    } cases[] = {
        {"cut 13 bytes before its end", whole.left(whole.size() - 13),
         notValid + "it is cut short: it ends inside its rotation centre"},
        {"cut inside its model", whole.left(40), notValid + "it is cut short: it ends inside its simulation data"},
        {"cut inside its versions", whole.left(modelAt - 3),
         notValid + "it is cut short: it ends inside its format versions"},
        {"cut inside its model's length", whole.left(modelAt + 2),
         notValid + "it is cut short: it ends inside its simulation data"},
        {"cut inside its display", whole.left(displayAt + 5),
         notValid + "it is cut short: it ends inside its display data"},
        {"its name's length beyond its end", QByteArray("\x7f\0\0\0", 4) + whole.mid(4),
         "Open Simulation: The selected file is not a valid simulation file\n%1: it does not begin with the name of "
         "a module: it is no simulation file"},
        {"text that is no case", QByteArray("no case\n"),
         "Open Simulation: The selected file is not a valid simulation file\n%1: it does not begin with the name of "
         "a module: it is no simulation file"},
        {"bytes after its end", whole + QByteArray("more"), notValid + "4 bytes follow its last field"},
        {"missing", QByteArray(), "Open Simulation: Failed to open the selected file\n%1: the file does not exist"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = m_Folder.filePath(QString("damaged%1.tavlo").arg(n++));
        if (!c.bytes.isNull()) {
            QFile damaged(path);
            ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
            damaged.write(c.bytes);
        }
        TestPrompt().clear();
        EXPECT_EQ(open(path), edited);
        QStringList shown;
        for (const SPromptCall& call : TestPrompt().calls())
            if (call.kind == "message")
                shown << call.title + ": " + call.text;
        EXPECT_EQ(shown, QStringList{QString(c.message).arg(path)});
        EXPECT_EQ(SimulationManager()->getSimulationIdList(), QVector<qint64>{edited->getId()});
        EXPECT_EQ(edited->saveToByteArray(), editedState);
    }

    // The whole file opens, beside the edited case.
    TestPrompt().clear();
    CDravoSimulation* opened = open(saved);
    ASSERT_TRUE(opened);
    EXPECT_NE(opened, edited);
    EXPECT_EQ(opened->getFileName(), saved);
    // Past the file question, nothing was said.
    QStringList shown;
    for (const SPromptCall& call : TestPrompt().calls())
        if (call.kind == "message")
            shown << call.title + ": " + call.text;
    EXPECT_EQ(shown, QStringList());
}
