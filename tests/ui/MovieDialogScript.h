#pragma once

// Scripts the next movie recording's dialogs: the screenshot dialog at 64 x 48
// (its target, 0 window or 1 active view, when one is given), then the file and
// its filter.

#include "common/CScriptedPrompt.h"
#include "ui/dialogs/CScreenshotDialog.h"

#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QStringList>

inline void scriptMovie(const QString& path, int target = -1, const QString& filter = "MPEG4 movie (*.mp4)")
{
    TestPrompt().answerDialog([target](QDialog* dialog) {
        auto* screenshot = qobject_cast<CScreenshotDialog*>(dialog);
        if (target >= 0)
            screenshot->findChild<QComboBox*>("m_pScreenshotTargetCB")->setCurrentIndex(target);
        screenshot->m_bUpdating = true;
        screenshot->findChild<QSpinBox*>("m_pImageWidthE")->setValue(64);
        screenshot->findChild<QSpinBox*>("m_pImageHeightE")->setValue(48);
        screenshot->m_bUpdating = false;
        screenshot->findChild<QPushButton*>("m_pSaveImageB")->click();
        return screenshot->result();
    });
    TestPrompt().answer(QStringList{path, filter});
}
