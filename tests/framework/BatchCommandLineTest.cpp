/*
 * Runs the built program as a child process with an unknown module name and checks its exit code
 * and both output channels.
 */
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

TEST(BatchCommandLine, UnknownModuleFailsWithMessageAndCodeOne)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the program start on a machine without a display.
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TAVLO_BINARY_DIR "/tavlo"), {"NoSuchModule", "x"});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_TRUE(process.readAllStandardError().contains("Failed to locate the given module\n"));
    EXPECT_TRUE(process.readAllStandardOutput().isEmpty());
}
