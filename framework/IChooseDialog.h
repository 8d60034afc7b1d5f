#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The dialog the real prompt shows for a choice among options: the widget
// library installs its designed form. Without one a plain dialog shows.
class IChooseDialog
{
public:
    virtual ~IChooseDialog() = default;

    // Runs the choice modally (the first option preselected); the index of the
    // option accepted, -1 when cancelled. The icon is a resource path, empty for none.
    virtual int chooseOption(QWidget* parent, const QString& title, const QString& headline,
                             const QStringList& options, const QString& iconPath) = 0;
};

// The installed choice dialog, or the plain one when none is installed.
IChooseDialog& ChooseDialog();
// Installs the choice dialog (not owned); null goes back to the plain one.
void setChooseDialog(IChooseDialog* dialog);
