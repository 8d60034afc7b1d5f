#include "framework/NameLists.h"
#include "framework/TavloResources.h"

#include <QComboBox>
#include <QFile>
#include <QIcon>
#include <QPixmap>
#include <QRegularExpression>
#include <QWidget>

#include <gtest/gtest.h>

namespace
{
// Warnings Qt gives while a test body runs.
QStringList g_warnings;

void collectWarning(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg)
        g_warnings.append(message);
}

// A missing resource still gives a non-null QIcon, so look at what it draws.
bool drawsSomething(const QIcon& icon)
{
    return !icon.pixmap(QSize(32, 32)).isNull();
}
} // namespace

TEST(Resources, IconsOfTheNameListsLoad)
{
    for (qint64 category : {0, 1}) {
        SCOPED_TRACE(category);
        EXPECT_TRUE(drawsSomething(getAnalyzeCategoryIcon(category)));
    }
    for (qint64 kind : {0, 1, 2, 3, 4, 5, 7}) {
        SCOPED_TRACE(kind);
        EXPECT_TRUE(drawsSomething(getAnalyzeItemIcon(kind)));
    }
    for (qint64 position : {0, 1, 2}) {
        SCOPED_TRACE(position);
        EXPECT_TRUE(drawsSomething(getVariablePositionIcon(position)));
    }
}

TEST(Resources, IconsNamedElsewhereLoad)
{
    // Item-tree icons of the solver module, the slider handle, the property
    // button, the link dialog, the task progress window, the annotation
    // editors, the colormap widget and the release notes.
    initTavloResources();
    const char* const paths[] = {":/Icons/zone.ico",        ":/Icons/body.ico",        ":/Icons/collarzone.png",
                                 ":/Icons/phantom.png",     ":/Icons/formation.ico",   ":/Icons/log.png",
                                 ":/Icons/integrator.png",  ":/Icons/vertex.png",      ":/Icons/handle.png",
                                 ":/Icons/preferences.png", ":/Icons/linked_item.png", ":/Icons/sandglass.ico",
                                 ":/Icons/font.png",        ":/Icons/color.png",       ":/Icons/colormap.ico",
                                 ":/Icons/visible.png",     ":/Icons/novisible.ico",   ":/Icons/whatsnew.png",
                                 ":/images/colormap.ico"};
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        const QPixmap picture(path);
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.size(), QSize(32, 32));
    }
}

TEST(Resources, StyleSheetsParseAndTheirImagesLoad)
{
    const QStringList files = getThemeFileNameList();
    for (int theme = 1; theme < files.size(); ++theme) {
        SCOPED_TRACE(files.at(theme).toStdString());
        QFile file(files.at(theme));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
        const QString sheet = QString::fromUtf8(file.readAll());
        ASSERT_FALSE(sheet.trimmed().isEmpty());

        // Every picture the sheet names is embedded too.
        const QRegularExpression url(R"(url\(([^)]+)\))");
        for (auto match = url.globalMatch(sheet); match.hasNext();) {
            const QString image = match.next().captured(1);
            EXPECT_FALSE(QPixmap(image).isNull()) << image.toStdString();
        }

        // Qt only warns about a sheet it cannot parse, when a widget is polished with it.
        g_warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(collectWarning);
        QWidget window;
        window.setStyleSheet(sheet);
        QComboBox combo(&window);
        window.ensurePolished();
        combo.ensurePolished();
        qInstallMessageHandler(previous);
        EXPECT_TRUE(g_warnings.filter("parse").isEmpty()) << g_warnings.join('\n').toStdString();
    }
}
