#pragma once

#include "ui/widgets/CLineEdit.h"

// A line edit for three real numbers separated by blanks or commas.
class CDVectorLineEdit : public CLineEdit
{
    Q_OBJECT

public:
    explicit CDVectorLineEdit(QWidget* parent = nullptr);
};
