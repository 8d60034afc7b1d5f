#include "framework/CDisposer.h"
#include "framework/IDisposable.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

namespace
{
// Records each Dispose() call under its name in a shared log.
class CRecordingDisposable : public IDisposable
{
public:
    CRecordingDisposable(QString name, QStringList* log) : m_sName(std::move(name)), m_pLog(log) {}
    void Dispose() override
    {
        m_pLog->append(m_sName);
        if (onDispose)
            onDispose();
    }
    std::function<void()> onDispose;

private:
    QString m_sName;
    QStringList* m_pLog;
};
}

TEST(Disposer, EmptyDisposerCallsNothing)
{
    QStringList log;
    {
        CDisposer disposer;
        EXPECT_TRUE(disposer.isEmpty());
    }
    EXPECT_TRUE(log.isEmpty());
}

TEST(Disposer, DisposesInOrderSkippingNullOnce)
{
    QStringList log;
    CRecordingDisposable grid("grid", &log);
    CRecordingDisposable solution("solution", &log);
    {
        CDisposer disposer;
        disposer.append(&grid);
        disposer.append(nullptr);
        disposer.append(&solution);
        EXPECT_EQ(disposer.size(), 3);
        EXPECT_EQ(disposer.last(), &solution);
        disposer.disposeSelf();
        EXPECT_TRUE(disposer.isEmpty());
        disposer.disposeSelf();
    }
    EXPECT_EQ(log, (QStringList{"grid", "solution"}));
}

TEST(Disposer, ObjectsAppendedWhileDisposingAreDisposedToo)
{
    QStringList log;
    CRecordingDisposable view("view", &log);
    CRecordingDisposable inner("inner", &log);
    CRecordingDisposable later("later", &log);
    CDisposer disposer;
    view.onDispose = [&] { disposer.append(&inner); };
    inner.onDispose = [&] { disposer.append(&later); };
    disposer.append(&view);
    disposer.disposeSelf();
    EXPECT_EQ(log, (QStringList{"view", "inner", "later"}));
    EXPECT_TRUE(disposer.isEmpty());
}
