/*
 * Builds the base line edit with the integer validator kind.
 */
#include "ui/widgets/CIntegerLineEdit.h"

CIntegerLineEdit::CIntegerLineEdit(QWidget* parent) : CLineEdit(parent, Validator_Int) {}
