#pragma once

#include "ui/widgets/CTextValidator.h"

#include <QLineEdit>

// A line edit that checks its text against a kind and a closed range while
// the user types: an invalid text stays as typed but shows in red, its tool
// tip saying why. Its value is 999999 (not set) while there is no valid
// number. A number field is never narrower than the widest number of its kind
// the program writes into it, so a layout never cuts a shown value.
class CLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    // A line edit of the given kind over the whole range of doubles; forms
    // that pass only the parent get a real-number field.
    explicit CLineEdit(QWidget* parent = nullptr, Validator_e validator = Validator_Double);

    // Whether the current text passes the check.
    bool isValid() const;
    // Why the current text fails the check, as a sentence for the user; empty when it passes.
    QString invalidReason() const;
    // Narrows the closed range the numbers must lie in and checks the text again.
    void setRange(double min, double max);
    // The text as a number; 999999 when it is empty, fails the check or is no single number.
    double getDoubleValue() const;
    // The kind of text the edit takes.
    Validator_e getValidator() const { return m_eValidator; }

    // Room for the widest number of the kind (written with six significant digits) and the placeholder.
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

signals:
    // The new text, emitted only when it passes the check.
    void SignalTextChanged(const QString& text);

public slots:
    // Shows the text in red when it fails the check, else in the default colours and reports it.
    void SlotTextChanged(const QString& text);

private:
    Validator_e m_eValidator;
    double m_dMin;
    double m_dMax;
    // The tool tip the edit had before it showed why its text is invalid.
    QString m_sOwnToolTip;
    bool m_bShowsReason = false;
};
