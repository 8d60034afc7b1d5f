/*
 * Provides a plain modal choice dialog and the hook through which another IChooseDialog can
 * replace it.
 */
#include "framework/IChooseDialog.h"

#include "core/CServiceHook.h"

#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QIcon>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace
{
// Radio buttons under the headline, with OK and Cancel.
class CPlainChooseDialog : public IChooseDialog
{
public:
    int chooseOption(QWidget* parent, const QString& title, const QString& headline, const QStringList& options,
                     const QString& iconPath) override
    {
        QDialog dialog(parent);
        dialog.setWindowTitle(title);
        if (!iconPath.isEmpty())
            dialog.setWindowIcon(QIcon(iconPath));
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(new QLabel(headline, &dialog));
        // Declared after the dialog, the group is destroyed first and leaves its parent's child
        // list, so it is not deleted twice. The widgets made with new are deleted by the dialog.
        QButtonGroup group(&dialog);
        for (int index = 0; index < options.size(); ++index)
        {
            auto* button = new QRadioButton(options.at(index), &dialog);
            button->setChecked(index == 0);
            // The option's index serves as the button's id, which lets checkedId() be returned
            // directly.
            group.addButton(button, index);
            layout->addWidget(button);
        }
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        layout->addWidget(buttons);
        if (dialog.exec() != QDialog::Accepted)
            return -1;
        // Without options no button is checked, so OK gives -1 just as a cancel does.
        return group.checkedId();
    }
};

CServiceHook<IChooseDialog, CPlainChooseDialog> g_Hook;
} // namespace

IChooseDialog& ChooseDialog()
{
    return g_Hook.get();
}

void setChooseDialog(IChooseDialog* dialog)
{
    g_Hook.install(dialog);
}
