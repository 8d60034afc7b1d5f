// What a new user meets first in the window and on the command line: the items
// panel's menu, the menus' texts, the usage text and the early exits of the
// command line.

#include "ui/CWindowCommandTest.h"

#include "common/CTestModule.h"
#include "common/Plot3DFixtures.h"
#include "data/io/CPlot3DFile.h"
#include "data/io/DataIOServices.h"
#include "data/solution/CSolutionDoublePrecision.h"
#include "framework/CModuleManager.h"
#include "ui/panel/CItemPanel.h"
#include "ui/widgets/CTreeWidget.h"
#include "ui/window/ProgramEntry.h"
#include "view/CDrawable.h"
#include "view/COglViewer.h"
#include "view/COpenGLDrawer.h"

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <memory>
#include <QMenu>
#include <QMenuBar>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QTest>

namespace
{
class MainWindowFirstUseTest : public CWindowCommandTest
{
protected:
    void TearDown() override
    {
        CWindowCommandTest::TearDown();
        ModuleManager()->reset();
    }
};

// The texts of every entry of a menu and its sub-menus.
void collectTexts(const QMenu* menu, QStringList* texts)
{
    for (const QAction* action : menu->actions())
    {
        if (!action->isSeparator())
            texts->append(action->text());
        if (action->menu())
            collectTexts(action->menu(), texts);
    }
}
// Counts the paint events of the widget it watches.
class CPaintCounter : public QObject
{
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
    int count = 0;
};

// Paints its whole view green.
class CFillDrawable : public CDrawable
{
public:
    explicit CFillDrawable(qint64 simulationId) : CDrawable(Shader_Surface, simulationId, 1, -1)
    {
        setDisplayType(DisplayType_Shaded);
    }
    void Draw(bool onTop) override
    {
        if (onTop)
            return;
        QOpenGLFunctions* gl = QOpenGLContext::currentContext()->functions();
        gl->glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
        gl->glClear(GL_COLOR_BUFFER_BIT);
    }
    void getDrawLimits(double*, double*, const QMatrix4x4&) const override {}
    void getGLIdPoint(CGLPoint*, DVector3D&, IVector3D&, QString&, double&, QString&) override {}
};
} // namespace

TEST_F(MainWindowFirstUseTest, TheViewRepaintsWhenItsSelectablesComeAndGoWithoutAnInputEvent)
{
    build();
    CEditSimulation* simulation = simulationWithItem(0);
    if (!showWindow(600, 400))
        GTEST_SKIP() << "pixels need a shown window";
    COpenGLDrawer* view = m_pWindow->getOglViewer(1)->getOpenGLDrawer();
    // Paints of the view itself: other test programs' windows may cover it on the shared screen, so
    // the repaint is counted at the widget and the picture read from the view's own frame.
    CPaintCounter paints;
    view->installEventFilter(&paints);
    const auto repainted = [&] {
        for (int i = 0; i < 100 && paints.count == 0; ++i)
            QTest::qWait(50);
        return paints.count > 0;
    };
    const QPoint centre = view->rect().center();
    const QColor green(0, 255, 0);
    QTest::qWait(300);
    ASSERT_NE(view->grabFramebuffer().pixelColor(centre), green);

    auto fill = std::make_unique<CFillDrawable>(simulation->getId());
    auto selectable = std::make_unique<CPlainSelectable>(1, simulation->getId(), 1, -1, false);
    fill->setSelectable(selectable.get());
    QTest::qWait(100);
    paints.count = 0;
    SelectableManager()->addSelectable(selectable.get());
    EXPECT_TRUE(repainted());
    EXPECT_EQ(view->grabFramebuffer().pixelColor(centre), green);

    QTest::qWait(100);
    paints.count = 0;
    SelectableManager()->removeSelectable(selectable.get(), false);
    fill.reset();
    EXPECT_TRUE(repainted());
    EXPECT_NE(view->grabFramebuffer().pixelColor(centre), green);
    view->removeEventFilter(&paints);
}

TEST_F(MainWindowFirstUseTest, ARightClickInTheItemsPanelOpensItsMenuOnce)
{
    class CMenuModule : public CTestModule
    {
    public:
        CMenuModule() : CTestModule(ModuleTypeDravo, "Dravo") {}
        void getPopupMenu(QMenu& menu, qint64) override { menu.addAction(QString("Edit")); }
    };
    ModuleManager()->setModuleFactory(ModuleTypeDravo, [] { return new CMenuModule; });
    CMainWindow* window = build();
    CEditSimulation* simulation = simulationWithItem(1);
    simulation->setModuleType(ModuleTypeDravo);
    // Every refresh of the tabs, as after opening and switching simulations.
    window->SlotActiveSimulationChanged();
    window->SlotActiveSimulationChanged();
    auto* panel = qobject_cast<CItemPanel*>(SimulationManager()->getItemPanel(1, simulation->getId()));
    ASSERT_NE(panel, nullptr);
    auto* tree = panel->findChild<CTreeWidget*>("m_pCategoryTreeList");
    ASSERT_NE(tree, nullptr);

    // The real menu runs the entry it shows: one menu is one run of the chosen entry.
    TestPrompt().clear();
    QTest::mouseClick(tree->viewport(), Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    ASSERT_EQ(TestPrompt().calls().size(), 1);
    EXPECT_EQ(TestPrompt().lastCall().kind, QString("menu"));
    EXPECT_EQ(TestPrompt().lastCall().options.value(0), QString("Edit"));
}

TEST_F(MainWindowFirstUseTest, NoMenuEntryShowsAnUnderlinedLetterItsTextDoesNotHold)
{
    CMainWindow* window = build();
    QStringList texts;
    for (const QAction* action : window->menuBar()->actions())
        if (action->menu())
            collectTexts(action->menu(), &texts);
    ASSERT_FALSE(texts.isEmpty());
    for (QString text : texts)
    {
        // "&&" shows one "&"; a single "&" would underline the next letter.
        text.remove("&&");
        EXPECT_FALSE(text.contains('&')) << text.toStdString();
    }
    EXPECT_TRUE(texts.contains("Shaded && Wireframe"));
}

TEST_F(MainWindowFirstUseTest, AResultFileCutShortIsReportedOnceWhenItsValuesAreRead)
{
    installDataIOServices();
    build();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("flow.q");
    const QVector<IVector3D> blocks{IVector3D(6, 5, 4)};
    CFileBytes file = plot3dSolution(SPlot3DLayout(), 0, blocks);
    const int whole = file.bytes.size();
    file.bytes.chop(whole / 2);
    ASSERT_TRUE(file.write(path));

    TestPrompt().clear();
    // Unregistered solutions: they are the test's own.
    auto solution = std::make_unique<CSolutionDoublePrecision>();
    solution->setData(path, 0, 0, blocks.first(), IVector3D(1, 1, 1));
    EXPECT_TRUE(std::isnan(solution->getScalar(qint64(0))));
    QCoreApplication::processEvents();
    // The same file again, through another solution: still one message.
    auto again = std::make_unique<CSolutionDoublePrecision>();
    again->setData(path, 0, 1, blocks.first(), IVector3D(1, 1, 1));
    again->getScalar(qint64(3));
    QCoreApplication::processEvents();

    ASSERT_EQ(TestPrompt().calls().size(), 1);
    const SPromptCall call = TestPrompt().calls().first();
    EXPECT_EQ(call.kind, "message");
    EXPECT_EQ(call.title, "Read Data");
    // Values of no step: the file and the reader's reason, the size the file holds among it.
    const QString reason = CPlot3DFile::fileProblem(path, CPlot3DFile::QKind);
    EXPECT_TRUE(reason.startsWith("it is cut short: its header announces "));
    EXPECT_TRUE(reason.endsWith(QString(" bytes, the file holds %1").arg(whole - whole / 2)));
    EXPECT_EQ(call.text, QDir::toNativeSeparators(path) + " cannot be read: " + reason + ". Its values are not shown.");
}

TEST(ProgramCommandLineTest, HelpOptionsAndAMissingDisplayAreSettledBeforeTheWindow)
{
    struct SCase
    {
        QStringList arguments;
        bool display;
        int exitCode;
        QString messageStart;
    };
    const QString usage = programUsage();
    const SCase cases[] = {
        {{"tavlo", "--help"}, false, 0, usage},
        {{"tavlo", "-h"}, true, 0, usage},
        {{"tavlo", "--verbose"}, true, 2, "Unknown option --verbose\nUsage: tavlo"},
        {{"tavlo", "-x", "y", "z"}, false, 2, "Unknown option -x\nUsage: tavlo"},
        // A module's name alone is a batch call without its command.
        {{"tavlo", "Dravo"}, true, 2, "The module Dravo needs a batch command\nUsage: tavlo"},
        {{"tavlo", "Pelmo"}, false, 2, "The module Pelmo needs a batch command\nUsage: tavlo"},
        // The window needs a display; the batch path does not.
        {{"tavlo"}, false, 1, "Tavlo needs a display"},
        {{"tavlo", "case.tavlo"}, false, 1, "Tavlo needs a display"},
        {{"tavlo", "Dravo", "2", "f.tavlo", "0"}, false, -1, QString()},
        {{"tavlo"}, true, -1, QString()},
        {{"tavlo", "case.tavlo"}, true, -1, QString()},
        {{"tavlo", "dravo"}, true, -1, QString()},
        // Qt's own options are Qt's: they neither count as unknown nor as arguments.
        {{"tavlo", "-platform", "offscreen"}, false, -1, QString()},
        {{"tavlo", "-style=fusion", "-reverse", "case.tavlo"}, true, -1, QString()},
        {{"tavlo", "-style", "fusion", "Dravo"}, true, 2, "The module Dravo needs a batch command"},
        {{"tavlo", "-style", "fusion"}, false, 1, "Tavlo needs a display"},
    };
    for (const SCase& c : cases)
    {
        QString message = "left over";
        EXPECT_EQ(commandLineExitCode(c.arguments, c.display, &message), c.exitCode)
            << c.arguments.join(' ').toStdString();
        if (c.messageStart.isEmpty()) {
            EXPECT_TRUE(message.isEmpty()) << message.toStdString();
        } else {
            EXPECT_TRUE(message.startsWith(c.messageStart)) << message.toStdString();
        }
        // One line for the missing display.
        if (c.exitCode == 1) {
            EXPECT_EQ(message.count('\n'), 1) << message.toStdString();
        }
    }
}

TEST(ProgramCommandLineTest, QtOptionsAreLeftOutOfTheProgramsArguments)
{
    bool platform = true;
    EXPECT_EQ(withoutQtOptions({"tavlo", "-style", "fusion", "Dravo", "2", "f.tavlo", "0"}, &platform),
              QStringList({"tavlo", "Dravo", "2", "f.tavlo", "0"}));
    EXPECT_FALSE(platform);
    EXPECT_EQ(withoutQtOptions({"tavlo", "-platform", "offscreen", "-x", "a.tavlo"}, &platform),
              QStringList({"tavlo", "-x", "a.tavlo"}));
    EXPECT_TRUE(platform);
}

TEST(ProgramCommandLineTest, TheUsageNamesEveryModuleAndTheReadmeQuotesItWhole)
{
    const QString usage = programUsage();
    EXPECT_TRUE(usage.contains("The modules are Dravo, PLOT3D, Pelmo and Corvu"));
    for (const char* command : {"Dravo 0 <file> <name> [group]", "Dravo 2 <file> <mode> [group]",
                                "Dravo 4 <file> <alpha> <beta> <mach> <height> [group]", "Dravo 5 <folder> <name>",
                                "Dravo 9 <output> <list>"})
        EXPECT_TRUE(usage.contains(command)) << command;

    QFile readme(QStringLiteral(TAVLO_SOURCE_DIR "/README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString text = QString::fromUtf8(readme.readAll());
    // The usage as a code block: each line indented by four blanks, empty lines empty.
    QStringList block;
    for (const QString& line : usage.split('\n'))
        block.append(line.isEmpty() ? line : "    " + line);
    const QString quoted = block.join('\n');
    EXPECT_TRUE(text.contains("## Using Tavlo"));
    EXPECT_TRUE(text.contains(quoted)) << quoted.toStdString();
}
