#pragma once

// Golden files of generated text under the test fixtures folder; running a
// test with TAVLO_UPDATE_GOLDEN=1 rewrites them instead of comparing.

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

// The golden file of a name relative to the fixtures folder ("dravo/x.txt").
inline QString goldenPath(const QString& name)
{
    return QStringLiteral(TAVLO_TEST_DATA_DIR "/%1").arg(name);
}

// Expects the text to equal the golden file byte for byte.
inline void expectGolden(const QString& text, const QString& name)
{
    QFile file(goldenPath(name));
    if (qEnvironmentVariableIsSet("TAVLO_UPDATE_GOLDEN"))
    {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
        file.write(text.toUtf8());
        return;
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    EXPECT_EQ(text.toStdString(), QString::fromUtf8(file.readAll()).toStdString()) << name.toStdString();
}
