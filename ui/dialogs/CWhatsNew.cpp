/*
 * Shows the built-in release notes in two text fields, both filled once by the constructor. Each
 * entry is a list of strings whose first is the heading and whose others are notes.
 */
#include "ui/dialogs/CWhatsNew.h"

#include "framework/CPreferences.h"
#include "framework/TavloResources.h"
#include "ui_CWhatsNew.h"

#include <QTextCursor>
#include <QTextEdit>

CWhatsNew::CWhatsNew(QWidget* parent) : QDialog(parent), m_pUi(new Ui::CWhatsNew)
{
    initTavloResources();
    m_pUi->setupUi(this);
    Preferences()->updateFont(this, false);
    InitializeData();
}

CWhatsNew::~CWhatsNew()
{
    delete m_pUi;
}

void CWhatsNew::InitializeData()
{
    m_pUi->m_pStack->setCurrentIndex(0);
    fill(m_pUi->m_pFeaturesT, getFeatureList());
    fill(m_pUi->m_pBugsT, getBugFixList());
}

// The entries are taken by value because AddText wants a modifiable list.
void CWhatsNew::fill(QTextEdit* edit, QVector<QStringList> entries)
{
    for (int i = 0; i < entries.size(); ++i) {
        AddText(edit, entries[i]);
        if (i + 1 < entries.size())
            edit->append(QString());
    }
    // Appending leaves the view at the end of long notes, so the cursor goes back to the start.
    edit->moveCursor(QTextCursor::Start, QTextCursor::MoveAnchor);
    edit->ensureCursorVisible();
}

void CWhatsNew::AddText(QTextEdit* edit, QStringList& lines)
{
    QTextCharFormat format = edit->currentCharFormat();
    QFont font = format.font();
    for (int i = 0; i < lines.size(); ++i) {
        // In Qt 5's weight scale 75 is bold and 50 normal. The format is set before append, which
        // uses it for the new paragraph.
        font.setWeight(i == 0 ? 75 : 50);
        format.setFont(font);
        edit->setCurrentCharFormat(format);
        edit->append(i == 0 ? QString("%1:").arg(lines.at(i)) : QString("- %1").arg(lines.at(i)));
    }
}

void CWhatsNew::on_m_pCloseB_clicked()
{
    accept();
}
