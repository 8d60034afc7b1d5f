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
    // The object is within the disposer's reach only until it is given back:
    // a disposer emptied by disposeSelf, or one that holds only nulls, gives
    // nothing back again, neither on a further disposeSelf nor when it ends.
    QStringList log;
    CRecordingDisposable grid("grid", &log);
    {
        CDisposer disposer;
        disposer.disposeSelf();
        EXPECT_TRUE(log.isEmpty());
        disposer.append(&grid);
        disposer.disposeSelf();
        EXPECT_EQ(log, QStringList{"grid"});
        EXPECT_TRUE(disposer.isEmpty());
        disposer.disposeSelf();
        EXPECT_EQ(log, QStringList{"grid"});
    }
    EXPECT_EQ(log, QStringList{"grid"});
    {
        CDisposer onlyNull;
        onlyNull.append(nullptr);
    }
    EXPECT_EQ(log, QStringList{"grid"});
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
