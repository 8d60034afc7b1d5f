/*
 * Fixes the validator of the base line edit to Validator_DVector and adds nothing else.
 */
#include "ui/CDVectorLineEdit.h"

CDVectorLineEdit::CDVectorLineEdit(QWidget* parent) : CLineEdit(parent, Validator_DVector) {}
