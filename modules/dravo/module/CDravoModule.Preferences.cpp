// The Dravo module's preferences, their page and the path translations.

#include "modules/dravo/module/CDravoModule.h"

#include "framework/CPreferences.h"
#include "modules/dravo/module/CDravoPreferencesWidget.h"

namespace
{
// Reads and writes the module's settings and translates paths between local and remote form by a
// list of prefix pairs. Each getter and its setter share one key and one default, and a null
// preferences object stands for the global one. The translation fetches the list on each call, so
// a changed setting counts from the next path on. The preferences page is created, checked and
// applied in three separate steps.
CPreferences* orGlobal(CPreferences* preferences)
{
    return preferences ? preferences : Preferences();
}

// The path with the first matching prefix of one side replaced by the other side
// of its pair; an unpaired last entry is never read.
QString translatePath(const QString& path, int fromSide)
{
    const QStringList list = CDravoModule::getPrefixTranslationList();
    // Pairs lie flat in the list, remote prefix first. With {"/srv", "/mnt"}, side 0 turns
    // "/srv/a" into "/mnt/a" and side 1 turns it back. The first match wins, so a longer prefix
    // must come before a shorter one that it starts with.
    for (int k = 0; 2 * k + 1 < list.size(); ++k) {
        const QString& from = list[2 * k + fromSide];
        if (path.startsWith(from, Qt::CaseSensitive))
            return list[2 * k + 1 - fromSide] + path.mid(from.size());
    }
    return path;
}
} // namespace

QString CDravoModule::getDefaultDravoExectuable(CPreferences* preferences)
{
    return orGlobal(preferences)->getParameterString(QStringLiteral("Dravo.DefaultDravoExec"), QString());
}

void CDravoModule::setDefaultDravoExecutable(const QString& path, CPreferences* preferences)
{
    orGlobal(preferences)->setParameter(QStringLiteral("Dravo.DefaultDravoExec"), path, QString());
}

bool CDravoModule::getIsSplitInputFile(CPreferences* preferences)
{
    return orGlobal(preferences)->getParameterBool(QStringLiteral("DRAVO.IsSplitInputFile"), true);
}

void CDravoModule::setIsSplitInputFile(bool split, CPreferences* preferences)
{
    orGlobal(preferences)->setParameter(QStringLiteral("DRAVO.IsSplitInputFile"), split, true);
}

QStringList CDravoModule::getPrefixTranslationList(CPreferences* preferences)
{
    return orGlobal(preferences)->getParameterStringList(QStringLiteral("DRAVO.PrefixTranslationList"), QStringList());
}

void CDravoModule::setPrefixTranslationList(const QStringList& list, CPreferences* preferences)
{
    orGlobal(preferences)->setParameter(QStringLiteral("DRAVO.PrefixTranslationList"), list, QStringList());
}

QString CDravoModule::getLocalPath(const QString& path)
{
    return translatePath(path, 0);
}

QString CDravoModule::getRemotePath(const QString& path)
{
    return translatePath(path, 1);
}

QWidget* CDravoModule::getPreferencesWidget(CPreferences* preferences) const
{
    auto* page = new CDravoPreferencesWidget(nullptr);
    page->initializeData(preferences);
    return page;
}

bool CDravoModule::getIsPreferencesWidgetValid(QWidget* page) const
{
    return page != nullptr;
}

void CDravoModule::applyPreferencesWidget(CPreferences* preferences, QWidget* page)
{
    // The cast gives null for a null page or one of another class, and nothing is then applied.
    if (auto* dravoPage = qobject_cast<CDravoPreferencesWidget*>(page))
        dravoPage->applyData(preferences);
}
