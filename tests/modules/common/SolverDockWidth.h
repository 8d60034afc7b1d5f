#pragma once

// What a module's solver dock shows once opened in the real main window:
// the dock is as wide as its contents ask, its page shows without a
// horizontal scroll bar and every choice box of the page lies whole inside
// it; a page wider than the dock's share of the window scrolls, and the
// first page shows whole again after it.

#include "ui/docks/DockWidth.h"

#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QMainWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolBox>

#include <functional>

#include <gtest/gtest.h>

// The choice boxes of the dock's current page that do not lie whole inside its page area.
inline QStringList cutChoices(const QDockWidget* dock)
{
    QStringList cut;
    const auto* area = dock->findChild<QScrollArea*>("dockPageArea");
    const auto* pages = dock->findChild<QToolBox*>("m_pToolBox");
    if (!area || !pages || !pages->currentWidget())
        return {"no page"};
    for (const QComboBox* box : pages->currentWidget()->findChildren<QComboBox*>())
    {
        if (!box->isVisible())
            continue;
        const int left = box->mapTo(area->viewport(), QPoint(0, 0)).x();
        if (box->width() < box->minimumSizeHint().width() || left < 0 ||
            left + box->width() > area->viewport()->width())
            cut.append(box->objectName());
    }
    return cut;
}

// Opens the dock through open (which shows it) and checks it as the header says; the page
// named wide, when given, is wider than the dock's share in the window at its present size.
inline void expectTheSolverDockOpensWholeOnce(QDockWidget* dock, const std::function<void()>& open,
                                              const char* wide)
{
    const auto settle = [] {
        for (int i = 0; i < 5; ++i)
        {
            QApplication::processEvents();
            QTest::qWait(20);
        }
    };
    open();
    settle();
    ASSERT_TRUE(dock->isVisible() && !dock->isFloating());
    auto* area = dock->findChild<QScrollArea*>("dockPageArea");
    auto* pages = dock->findChild<QToolBox*>("m_pToolBox");
    ASSERT_TRUE(area && pages);
    const int first = pages->currentIndex();
    EXPECT_GE(dock->width(), dockContents(dock)->minimumSizeHint().width());
    EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(cutChoices(dock), QStringList());

    if (!wide)
        return;
    QWidget* widePage = dock->findChild<QWidget*>(wide);
    ASSERT_TRUE(widePage);
    pages->setCurrentWidget(widePage);
    settle();
    EXPECT_GT(area->horizontalScrollBar()->maximum(), 0) << wide;
    pages->setCurrentIndex(first);
    settle();
    EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(cutChoices(dock), QStringList());
}

// Checks the dock opened in the shown window made 1920 and then 1100 pixels wide. At both widths
// the dock's share of the window is narrower than its contents with every page at its widest
// (they opened cut by a scroll bar); at the narrower one the Table page itself does not fit it.
inline void expectTheSolverDockOpensWhole(QMainWindow* window, QDockWidget* dock, const std::function<void()>& open)
{
    const struct
    {
        int width;
        const char* wide;
    } windows[] = {{1920, nullptr}, {1100, "Table"}};
    for (const auto& shown : windows)
    {
        SCOPED_TRACE(shown.width);
        dock->hide();
        window->resize(shown.width, 1000);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        expectTheSolverDockOpensWholeOnce(dock, open, shown.wide);
    }
}
