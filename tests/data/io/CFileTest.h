#pragma once

// Tests over files written in a temporary folder, with empty file caches.

#include "common/Plot3DFixtures.h"

#include "data/io/CFileCaches.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class CFileTest : public ::testing::Test
{
protected:
    void SetUp() override { FileCaches().clear(); }
    // Path of a name in the folder.
    QString path(const QString& name) const { return m_Dir.filePath(name); }
    // Writes the bytes to the name in the folder and gives its path.
    QString write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.write(bytes), bytes.size());
        return path(name);
    }
    // Writes the PLOT3D bytes to the name in the folder and gives its path.
    QString write(const QString& name, const CFileBytes& bytes) const
    {
        EXPECT_TRUE(bytes.write(path(name)));
        return path(name);
    }
    QTemporaryDir m_Dir;
};
