#include "ui/widgets/CLineEdit.h"

#include <QApplication>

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
    SlotTextChanged(text());
}

double CLineEdit::getDoubleValue() const
{
    const QString current = text();
    if (current.isEmpty() || !isValid())
        return 999999.0;
    bool ok = false;
    const double value = current.toDouble(&ok);
    return ok ? value : 999999.0;
}

void CLineEdit::SlotTextChanged(const QString& text)
{
    if (CTextValidator::isValid(text, m_eValidator, m_dMin, m_dMax)) {
        setPalette(QApplication::palette(this));
        emit SignalTextChanged(text);
        return;
    }
    QPalette red(palette());
    red.setBrush(QPalette::All, QPalette::Text, QBrush(Qt::red, Qt::SolidPattern));
    setPalette(red);
}
