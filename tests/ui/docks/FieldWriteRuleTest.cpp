// The fields of a dock write only what the user changed: a focus-out of an
// untouched line edit, spin box or cell editor reaches none of the dock's
// handlers, whatever code put into the field since; a changed field (typed,
// or a stepped spin box) writes once, also when a panel's OK writes what the
// user typed before leaving the field; a number typed into a spin box is one
// change, made as the box is left or Return is pressed. A command given by a
// shortcut or a tool button, which leave the focus in the field, finds the
// typed value written; undo and redo keys in a spin box are the window's.
// Fields outside a dock keep the toolkit's ways.

#include "ui/docks/CDockWidget.h"
#include "ui/widgets/CFieldWriteRule.h"
#include "ui/widgets/CLineEdit.h"

#include <QAction>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QMainWindow>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace
{
// A dock with a number field, a spin box and a one-cell table, in an active window whose
// central line edit (outside the dock) takes the focus away.
class FieldWriteRuleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pWindow = std::make_unique<QMainWindow>();
        m_pOutside = new QLineEdit(m_pWindow.get());
        m_pWindow->setCentralWidget(m_pOutside);
        auto* dock = new CDockWidget(m_pWindow.get());
        auto* body = new QWidget(dock);
        auto* layout = new QVBoxLayout(body);
        m_pEdit = new CLineEdit(body);
        m_pSpin = new QSpinBox(body);
        m_pSpin->setRange(0, 100);
        m_pTable = new QTableWidget(1, 1, body);
        m_pTable->setItem(0, 0, new QTableWidgetItem(QStringLiteral("1")));
        for (QWidget* field : {static_cast<QWidget*>(m_pEdit), static_cast<QWidget*>(m_pSpin),
                               static_cast<QWidget*>(m_pTable)})
            layout->addWidget(field);
        dock->setWidget(body);
        m_pWindow->addDockWidget(Qt::RightDockWidgetArea, dock);
        m_pWindow->show();
        m_bShown = QGuiApplication::platformName() != "offscreen" && QTest::qWaitForWindowExposed(m_pWindow.get());
        QApplication::setActiveWindow(m_pWindow.get());
    }
    void TearDown() override { m_pWindow.reset(); }

    // Gives the field the focus (the window's focus), then takes it away.
    void enter(QWidget* field) const { field->setFocus(Qt::MouseFocusReason); }
    void leave() const { m_pOutside->setFocus(Qt::MouseFocusReason); }
    // Types into the field with the focus, as the user does.
    void type(QWidget* field, const QString& text) const
    {
        enter(field);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, text);
    }

    std::unique_ptr<QMainWindow> m_pWindow;
    QLineEdit* m_pOutside = nullptr;
    CLineEdit* m_pEdit = nullptr;
    QSpinBox* m_pSpin = nullptr;
    QTableWidget* m_pTable = nullptr;
    bool m_bShown = false;
};
} // namespace

TEST_F(FieldWriteRuleTest, ALineEditWritesOnlyTextTheUserChangedAndOnlyOnce)
{
    if (!m_bShown)
        GTEST_SKIP() << "no display";
    QSignalSpy finished(m_pEdit, &QLineEdit::editingFinished);
    QSignalSpy returned(m_pEdit, &QLineEdit::returnPressed);

    // Text set by code (a refresh) is never written back, by a focus-out nor by a clear.
    m_pEdit->setText("555");
    enter(m_pEdit);
    leave();
    EXPECT_EQ(finished.count(), 0);
    EXPECT_FALSE(m_pEdit->hasFocus());

    // Typed text is written once on leaving; leaving again writes nothing.
    type(m_pEdit, "600");
    EXPECT_TRUE(CFieldWriteRule::isChangedByUser(m_pEdit));
    leave();
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(CFieldWriteRule::isChangedByUser(m_pEdit));
    enter(m_pEdit);
    leave();
    EXPECT_EQ(finished.count(), 1);

    // Return writes; the focus-out after it does not write again.
    type(m_pEdit, "700");
    QTest::keyClick(m_pEdit, Qt::Key_Return);
    EXPECT_EQ(finished.count(), 2);
    leave();
    EXPECT_EQ(finished.count(), 2);

    // Typing, then a refresh by code (setText or clear) before leaving: the refresh stands.
    type(m_pEdit, "800");
    m_pEdit->setText("555");
    leave();
    type(m_pEdit, "900");
    m_pEdit->clear();
    EXPECT_FALSE(CFieldWriteRule::isChangedByUser(m_pEdit));
    leave();
    EXPECT_EQ(finished.count(), 2);
    EXPECT_EQ(m_pEdit->text(), QString());

    // Return in an untouched field still reaches the dock (fields act on it).
    enter(m_pEdit);
    QTest::keyClick(m_pEdit, Qt::Key_Return);
    EXPECT_EQ(returned.count(), 2);
}

TEST_F(FieldWriteRuleTest, APendingWriteTakesTheTypedTextOnceAndLeavesAnUntouchedField)
{
    if (!m_bShown)
        GTEST_SKIP() << "no display";
    QSignalSpy finished(m_pEdit, &QLineEdit::editingFinished);
    QWidget* panel = m_pEdit->parentWidget();

    // Text set by code is not written.
    m_pEdit->setText("555");
    CFieldWriteRule::writePending(panel);
    EXPECT_EQ(finished.count(), 0);

    // Typed text, the field still in focus, is written at once, and only once.
    type(m_pEdit, "600");
    CFieldWriteRule::writePending(panel);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(CFieldWriteRule::isChangedByUser(m_pEdit));
    CFieldWriteRule::writePending(panel);
    leave();
    EXPECT_EQ(finished.count(), 1);
}

TEST_F(FieldWriteRuleTest, APendingWriteTakesASpinBoxsTypedNumberOnce)
{
    if (!m_bShown)
        GTEST_SKIP() << "no display";
    QSignalSpy changed(m_pSpin, QOverload<int>::of(&QSpinBox::valueChanged));
    QSignalSpy finished(m_pSpin, &QSpinBox::editingFinished);
    QWidget* panel = m_pSpin->parentWidget();
    m_pSpin->setValue(5);
    CFieldWriteRule::writePending(panel);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(finished.count(), 0);

    type(m_pSpin, "42");
    CFieldWriteRule::writePending(panel);
    EXPECT_EQ(m_pSpin->value(), 42);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(finished.count(), 1);
    CFieldWriteRule::writePending(panel);
    leave();
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(finished.count(), 1);
}

TEST_F(FieldWriteRuleTest, ACommandByShortcutOrToolButtonFindsTheFocusedFieldWritten)
{
    if (!m_bShown)
        GTEST_SKIP() << "no display";
    // What the dock stored from each field, and what the command found stored when it ran.
    QString stored;
    QObject::connect(m_pEdit, &QLineEdit::editingFinished, [&] { stored = m_pEdit->text(); });
    QObject::connect(m_pSpin, QOverload<int>::of(&QSpinBox::valueChanged),
                     [&](int value) { stored = QString::number(value); });
    QObject::connect(m_pTable, &QTableWidget::itemChanged, [&](QTableWidgetItem* item) { stored = item->text(); });
    QStringList found;
    auto* command = new QAction("Save", m_pWindow.get());
    command->setShortcut(QKeySequence("Ctrl+S"));
    m_pWindow->addAction(command);
    QObject::connect(command, &QAction::triggered, [&] { found.append(stored); });
    QToolBar* bar = m_pWindow->addToolBar("Commands");
    bar->addAction(command);
    auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(command));
    ASSERT_TRUE(button);
    QApplication::processEvents();

    // Typing into each field, then the command by its key and by its tool button; the focus stays.
    const auto typeIntoCell = [this](const QString& text) {
        QTableWidgetItem* cell = m_pTable->item(0, 0);
        m_pTable->setCurrentItem(cell);
        m_pTable->editItem(cell);
        QWidget* editor = QApplication::focusWidget();
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, text);
        return editor;
    };
    const struct
    {
        const char* field;
        bool key;
        const char* typed;
    } cases[] = {{"line edit", true, "601"}, {"line edit", false, "602"}, {"spin box", true, "61"},
                 {"spin box", false, "62"},  {"cell", true, "7"},         {"cell", false, "8"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + (c.key ? " by key" : " by tool button"));
        QWidget* focus = nullptr;
        if (QString(c.field) == "cell") {
            focus = typeIntoCell(c.typed);
        } else {
            focus = QString(c.field) == "spin box" ? static_cast<QWidget*>(m_pSpin) : m_pEdit;
            type(focus, c.typed);
        }
        found.clear();
        if (c.key)
            QTest::keyClick(focus, Qt::Key_S, Qt::ControlModifier);
        else
            QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(found, QStringList{c.typed});
        EXPECT_TRUE(focus->hasFocus());
        // Written once: leaving the field writes nothing more.
        stored.clear();
        leave();
        EXPECT_EQ(stored, QString());
    }
}

TEST_F(FieldWriteRuleTest, UndoAndRedoKeysInASpinBoxWriteItsTypedNumberThenActOnTheWindow)
{
    if (!m_bShown)
        GTEST_SKIP() << "no display";
    QStringList stored;
    QObject::connect(m_pSpin, QOverload<int>::of(&QSpinBox::valueChanged),
                     [&](int value) { stored.append(QString::number(value)); });
    QStringList commands;
    auto* undo = new QAction("Undo", m_pWindow.get());
    undo->setShortcut(QKeySequence("Ctrl+Z"));
    auto* redo = new QAction("Redo", m_pWindow.get());
    redo->setShortcuts({QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")});
    m_pWindow->addActions({undo, redo});
    QObject::connect(undo, &QAction::triggered, [&] { commands.append("undo after " + stored.join(' ')); });
    QObject::connect(redo, &QAction::triggered, [&] { commands.append("redo after " + stored.join(' ')); });
    m_pSpin->setValue(5);
    stored.clear();

    const struct
    {
        const char* typed;
        QKeySequence keys;
        const char* command;
    } cases[] = {{"42", QKeySequence("Ctrl+Z"), "undo after 42"},
                 {"", QKeySequence("Ctrl+Z"), "undo after "},
                 {"17", QKeySequence("Ctrl+Y"), "redo after 17"},
                 {"", QKeySequence("Ctrl+Shift+Z"), "redo after "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        stored.clear();
        commands.clear();
        if (QString(c.typed).isEmpty())
            enter(m_pSpin);
        else
            type(m_pSpin, c.typed);
        QTest::keySequence(m_pSpin, c.keys);
        EXPECT_EQ(commands, QStringList{c.command});
        EXPECT_TRUE(m_pSpin->hasFocus());
        leave();
        EXPECT_EQ(stored, QString(c.typed).isEmpty() ? QStringList() : QStringList{c.typed});
    }
}

TEST_F(FieldWriteRuleTest, ASpinBoxWritesOnlyAValueTheUserTyped)
{
    if (!m_bShown)
        GTEST_SKIP() << "no display";
    QSignalSpy finished(m_pSpin, &QSpinBox::editingFinished);
    QSignalSpy changed(m_pSpin, QOverload<int>::of(&QSpinBox::valueChanged));
    m_pSpin->setValue(5);
    ASSERT_EQ(changed.count(), 1);

    enter(m_pSpin);
    leave();
    EXPECT_EQ(finished.count(), 0);
    EXPECT_EQ(changed.count(), 1);

    // Typed digits are one change, made when the box is left; none while typing.
    type(m_pSpin, "42");
    EXPECT_EQ(changed.count(), 1);
    leave();
    EXPECT_EQ(m_pSpin->value(), 42);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(finished.count(), 1);
    enter(m_pSpin);
    leave();
    EXPECT_EQ(finished.count(), 1);

    // Or when Return is pressed, and not again as the box is left.
    type(m_pSpin, "17");
    EXPECT_EQ(changed.count(), 2);
    QTest::keyClick(m_pSpin, Qt::Key_Return);
    EXPECT_EQ(m_pSpin->value(), 17);
    EXPECT_EQ(changed.count(), 3);
    leave();
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(finished.count(), 2);

    // A step with the arrow key is the user's change too; once written, leaving again is not.
    enter(m_pSpin);
    QTest::keyClick(m_pSpin, Qt::Key_Up);
    EXPECT_EQ(m_pSpin->value(), 18);
    EXPECT_EQ(changed.count(), 4);
    leave();
    EXPECT_EQ(finished.count(), 3);
    enter(m_pSpin);
    leave();
    EXPECT_EQ(finished.count(), 3);
}

TEST_F(FieldWriteRuleTest, AnUntouchedCellEditorClosesWithoutCommitting)
{
    if (!m_bShown)
        GTEST_SKIP() << "no display";
    // A real with more digits than the cell's spin-box editor shows.
    QTableWidgetItem* cell = m_pTable->item(0, 0);
    cell->setData(Qt::EditRole, 0.125);
    int changes = 0;
    QObject::connect(m_pTable, &QTableWidget::itemChanged, [&changes] { ++changes; });

    // Opened and left untouched, the editor does not write its rounded value back.
    m_pTable->setCurrentItem(cell);
    m_pTable->editItem(cell);
    auto* editor = qobject_cast<QDoubleSpinBox*>(QApplication::focusWidget());
    ASSERT_TRUE(editor);
    leave();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(cell->data(Qt::EditRole).toDouble(), 0.125);
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(QApplication::focusWidget() == editor);

    // A typed cell is committed when the editor loses the focus.
    m_pTable->editItem(cell);
    editor = qobject_cast<QDoubleSpinBox*>(QApplication::focusWidget());
    ASSERT_TRUE(editor);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, "3");
    leave();
    EXPECT_EQ(cell->data(Qt::EditRole).toDouble(), 3.0);
    EXPECT_EQ(changes, 1);
}

TEST_F(FieldWriteRuleTest, FieldsOutsideADockKeepTheToolkitsWays)
{
    if (!m_bShown)
        GTEST_SKIP() << "no display";
    QSignalSpy finished(m_pOutside, &QLineEdit::editingFinished);
    m_pOutside->setText("1");
    m_pOutside->setFocus(Qt::MouseFocusReason);
    m_pEdit->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(finished.count(), 1);
}
