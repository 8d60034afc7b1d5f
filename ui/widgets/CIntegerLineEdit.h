#pragma once

#include "ui/widgets/CLineEdit.h"

// A line edit for one integer: a fraction or an exponent shows in red.
class CIntegerLineEdit : public CLineEdit
{
    Q_OBJECT

public:
    explicit CIntegerLineEdit(QWidget* parent = nullptr);
};
