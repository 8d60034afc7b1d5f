/*
 * Adds only the choice of Validator_DVector to what CLineEdit does.
 */
#include "ui/widgets/CDVectorLineEdit.h"

CDVectorLineEdit::CDVectorLineEdit(QWidget* parent) : CLineEdit(parent, Validator_DVector) {}
