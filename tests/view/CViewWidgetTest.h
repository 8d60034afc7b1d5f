#pragma once

// Tests of the 3-D view widget and its pane: view 1 shows one test
// simulation (active, with a test module whose mask is 1, behind a fake main
// window), and the managers and preferences start fresh. The widget is shown
// under the X server where a test needs GL or a size; such tests skip
// themselves without a GL context. Input is sent as the window system would
// (spontaneous events, so the application's modifiers follow them).

#include "common/CFakeMainWindow.h"
#include "common/CTestModule.h"
#include "common/CTestSelectable.h"
#include "common/CTestSimulation.h"
#include "framework/CDrawableManager.h"
#include "framework/CModuleManager.h"
#include "framework/CPreferences.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/CWidgetManager.h"
#include "view/COpenGLDrawer.h"
#include "view/CPointDrawable.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// A point marker owned by a test selectable, with its picking point ready.
class CPickPoint : public CPointDrawable
{
public:
    CPickPoint(qint64 simulationId, qint64 viewId, const DVector3D& point) : CPointDrawable(simulationId, viewId, -1)
    {
        setXYZ(point);
    }
};

class CViewWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetManagers();
        Preferences()->reset();
        Preferences()->initializeQuickData();
        setOpenGLFailureExit([this](int status) { m_nExitStatus = status; });
        ModuleManager()->setModuleFactory(ModuleTypeDravo, [] {
            auto* module = new CTestModule(ModuleTypeDravo, "Dravo");
            module->m_nMask = 1;
            return module;
        });
        ModuleManager()->createModules();
        m_pSimulation = new CTestSimulation;
        m_nSimulationId = SimulationManager()->addSimulation(m_pSimulation, 1);
        SimulationManager()->setActiveSimulationId(1, m_nSimulationId);
        m_Window.m_nActiveViewId = 1;
        m_Window.m_nActiveSimulationId = m_nSimulationId;
        WidgetManager()->addWidget(&m_Window, WidgetMainWindow);
        m_pView = std::make_unique<COpenGLDrawer>();
        m_pView->setViewId(1);
        m_pView->setActive(true);
    }
    void TearDown() override
    {
        m_pView.reset();
        m_Points.clear();
        m_Selectables.clear();
        resetManagers();
        Preferences()->reset();
        Preferences()->initializeQuickData();
        setOpenGLFailureExit(nullptr);
    }
    static void resetManagers()
    {
        SelectableManager()->reset();
        WidgetManager()->reset();
        SimulationManager()->reset();
        ModuleManager()->reset();
    }

    // Shows the widget at the size; false without a GL context (the test then skips).
    bool showView(int width, int height)
    {
        m_pView->resize(width, height);
        m_pView->show();
        if (!QTest::qWaitForWindowExposed(m_pView.get()))
            return false;
        QApplication::processEvents();
        return m_pView->context() && m_pView->context()->isValid() && m_nExitStatus < 0;
    }

    // A registered selectable of the test simulation with a point marker at the eye point.
    CTestSelectable* addPoint(const DVector3D& point, const QString& status = QString())
    {
        m_Selectables.push_back(
            std::make_unique<CTestSelectable>(qint64(m_Selectables.size()) + 100, 1, m_nSimulationId, -1, 1));
        CTestSelectable* selectable = m_Selectables.back().get();
        selectable->m_StatusbarString = status;
        m_Points.push_back(std::make_unique<CPickPoint>(m_nSimulationId, 1, point));
        m_Points.back()->setSelectable(selectable);
        selectable->m_pDrawableList = {m_Points.back().get()};
        SelectableManager()->addSelectable(selectable);
        return selectable;
    }

    // The widget pixel of an eye point (the view matrix is the identity).
    QPoint pixelOf(double x, double y) const
    {
        const SCamera camera = m_pView->getCamera();
        const double left = camera.m_center.x() - camera.m_size.width() / 2.0;
        const double top = camera.m_center.y() + camera.m_size.height() / 2.0;
        return QPoint(int(std::lround((x - left) / camera.m_size.width() * m_pView->width())),
                      int(std::lround((top - y) / camera.m_size.height() * m_pView->height())));
    }

    // A mouse move as the window system sends it; with the cursor put there first when asked.
    void move(const QPoint& position, Qt::MouseButtons buttons = Qt::NoButton,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool moveCursor = false)
    {
        const QPoint global = m_pView->mapToGlobal(position);
        if (moveCursor) {
            QCursor::setPos(global);
            QApplication::processEvents();
        }
        QMouseEvent event(QEvent::MouseMove, position, global, Qt::NoButton, buttons, modifiers);
        QSpontaneKeyEvent::setSpontaneous(&event);
        QApplication::instance()->notify(m_pView.get(), &event);
    }
    void wheel(int delta, const QPoint& position)
    {
        QWheelEvent event(position, m_pView->mapToGlobal(position), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&event);
        QApplication::instance()->notify(m_pView.get(), &event);
    }

    // The window edges (left, right, top, bottom).
    QVector<double> window() const
    {
        const SCamera camera = m_pView->getCamera();
        const double cx = camera.m_center.x();
        const double cy = camera.m_center.y();
        const double w = camera.m_size.width();
        const double h = camera.m_size.height();
        return {cx - w / 2.0, cx + w / 2.0, cy + h / 2.0, cy - h / 2.0};
    }

    CFakeMainWindow m_Window;
    CTestSimulation* m_pSimulation = nullptr;
    qint64 m_nSimulationId = -1;
    std::unique_ptr<COpenGLDrawer> m_pView;
    std::vector<std::unique_ptr<CTestSelectable>> m_Selectables;
    std::vector<std::unique_ptr<CPickPoint>> m_Points;
    int m_nExitStatus = -1;
};

// Expects the window edges (left, right, top, bottom) within 1e-9.
#define EXPECT_WINDOW(view, l, r, t, b)                                                                                \
    do {                                                                                                               \
        const QVector<double> edges = (view);                                                                          \
        EXPECT_NEAR(edges[0], (l), 1e-9);                                                                              \
        EXPECT_NEAR(edges[1], (r), 1e-9);                                                                              \
        EXPECT_NEAR(edges[2], (t), 1e-9);                                                                              \
        EXPECT_NEAR(edges[3], (b), 1e-9);                                                                              \
    } while (false)
