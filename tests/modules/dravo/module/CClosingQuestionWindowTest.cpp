// The question before unsaved work is lost, in the real main window with the
// real message box: Return takes its default button, No, so closing the
// simulation's tab or the window keeps the work.

#include "modules/dravo/CDravoDockWindowFixture.h"

#include "framework/CWidgetPrompt.h"
#include "framework/IPrompt.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace
{
class CClosingQuestionWindowTest : public CDravoDockWindowFixture
{
protected:
    void TearDown() override
    {
        setPrompt(&TestPrompt());
        CDravoDockWindowFixture::TearDown();
    }
};

// Presses Return on the message box once it shows (looking again until it does); records its
// text and default button.
void pressReturnOnTheBox(QString* text, QString* defaultButton, int tries = 200)
{
    QTimer::singleShot(10, [text, defaultButton, tries] {
        QMessageBox* box = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* shown = qobject_cast<QMessageBox*>(widget); shown && shown->isVisible())
                box = shown;
        if (!box) {
            if (tries > 0)
                pressReturnOnTheBox(text, defaultButton, tries - 1);
            return;
        }
        *text = box->text();
        *defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        QTest::keyClick(box, Qt::Key_Return);
    });
}
} // namespace

TEST_F(CClosingQuestionWindowTest, ReturnOnTheClosingQuestionKeepsTheUnsavedWork)
{
    if (!showWindow())
        GTEST_SKIP() << "no display";
    // A quit asked for outside the application's loop (by an earlier test) ends every loop that
    // starts later at once, a message box's too: one turn of the application's loop clears it.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    CDravoSimulation* simulation = newSimulation();
    ASSERT_TRUE(simulation);
    const qint64 id = simulation->getId();
    simulation->startAction();
    simulation->getSolver().setParameter("Flow.Mach", 2.5, 0.4);
    simulation->endAction(false);
    ASSERT_TRUE(simulation->getIsChangedSinceSaved());

    CWidgetPrompt boxes;
    setPrompt(&boxes);
    const struct
    {
        const char* name;
        std::function<void()> close;
    } paths[] = {
        {"the simulation's tab", [this] { closeFirstSimulationTab(m_pWindow.get()); }},
        {"the window", [this] { m_pWindow->close(); }},
    };
    for (const auto& path : paths) {
        SCOPED_TRACE(path.name);
        QString text;
        QString defaultButton;
        pressReturnOnTheBox(&text, &defaultButton);
        path.close();
        QApplication::processEvents();
        EXPECT_TRUE(text.contains("data is not saved. Continue?")) << text.toStdString();
        EXPECT_EQ(defaultButton.remove('&'), "No");
        EXPECT_TRUE(SimulationManager()->getSimulation(id));
        EXPECT_TRUE(m_pWindow->isVisible());
    }
}
