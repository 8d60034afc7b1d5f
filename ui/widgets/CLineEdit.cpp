/*
 * Runs each change of the text through CTextValidator with the field's kind and range, and shows
 * the outcome through palette and tool tip. The built-in textChanged signal drives
 * SlotTextChanged, which either restores the normal look and emits SignalTextChanged or turns the
 * text red. The queries check the current text afresh, so there is no cached verdict to keep in
 * step. The size hints widen the field to its kind's longest number.
 */
#include "ui/widgets/CLineEdit.h"

#include <QApplication>
#include <QStyle>
#include <QStyleOptionFrame>

#include <limits>

CLineEdit::CLineEdit(QWidget* parent, Validator_e validator)
    : QLineEdit(parent), m_eValidator(validator), m_dMin(std::numeric_limits<double>::lowest()),
      m_dMax(std::numeric_limits<double>::max())
{
    connect(this, &QLineEdit::textChanged, this, &CLineEdit::SlotTextChanged);
}

bool CLineEdit::isValid() const
{
    return CTextValidator::isValid(text(), m_eValidator, m_dMin, m_dMax);
}

QString CLineEdit::invalidReason() const
{
    return CTextValidator::invalidReason(text(), m_eValidator, m_dMin, m_dMax);
}

void CLineEdit::setRange(double min, double max)
{
    m_dMin = min;
    m_dMax = max;
    // The text is unchanged but its verdict may not be, so the slot is called directly; a passing
    // text is reported again.
    SlotTextChanged(text());
}

double CLineEdit::getDoubleValue() const
{
    const QString current = text();
    if (current.isEmpty() || !isValid())
        return 999999.0;
    bool ok = false;
    // A vector text can pass the check yet is no single number, so the conversion needs its own
    // test.
    const double value = current.toDouble(&ok);
    return ok ? value : 999999.0;
}

QSize CLineEdit::minimumSizeHint() const
{
    const QSize own = QLineEdit::minimumSizeHint();
    // The widest texts of each kind: a real in the general format with six significant digits
    // and a three-digit exponent, the lowest integer, three short numbers.
    QString widest;
    switch (m_eValidator) {
    case Validator_Int:
        widest = QStringLiteral("-2147483648");
        break;
    case Validator_Double:
        widest = QStringLiteral("-8.88888e+888");
        break;
    case Validator_DVector:
        widest = QStringLiteral("-8888.88, -8888.88, -8888.88");
        break;
    case Validator_IVector:
        widest = QStringLiteral("-88888, -88888, -88888");
        break;
    default:
        return own;
    }
    const QFontMetrics metrics = fontMetrics();
    // The text sits two pixels in from each side, and the cursor takes one more.
    int width = qMax(metrics.horizontalAdvance(widest), metrics.horizontalAdvance(placeholderText())) + 2 * 2 + 1;
    const QMargins margins = textMargins();
    width += margins.left() + margins.right();
    // The clear button shows with a text only; its room is kept whether it shows or not.
    if (isClearButtonEnabled()) {
        const int icon = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
        // With a 16-pixel icon this adds 4 + 16 + 6 = 26 pixels.
        width += icon / 4 + icon + 6;
    }
    QStyleOptionFrame option;
    initStyleOption(&option);
    // The style adds its frame around the width; the height stays the base class's.
    const QSize size = style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(width, own.height()), this);
    return QSize(qMax(size.width(), own.width()), own.height());
}

QSize CLineEdit::sizeHint() const
{
    return QLineEdit::sizeHint().expandedTo(minimumSizeHint());
}

void CLineEdit::SlotTextChanged(const QString& text)
{
    if (CTextValidator::isValid(text, m_eValidator, m_dMin, m_dMax)) {
        setPalette(QApplication::palette(this));
        if (m_bShowsReason) {
            m_bShowsReason = false;
            setToolTip(m_sOwnToolTip);
        }
        emit SignalTextChanged(text);
        return;
    }
    QPalette red(palette());
    red.setBrush(QPalette::All, QPalette::Text, QBrush(Qt::red, Qt::SolidPattern));
    setPalette(red);
    // Only the first failure saves the tool tip; a second invalid text in a row would otherwise
    // save the reason as the field's own tip.
    if (!m_bShowsReason) {
        m_bShowsReason = true;
        m_sOwnToolTip = toolTip();
    }
    setToolTip(invalidReason());
}
