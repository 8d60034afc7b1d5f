#pragma once

#include <QString>

class DVector3D;

// The kind of text a field takes; any other value accepts every text.
enum Validator_e : int
{
    Validator_None = 0,      // every text
    Validator_Int = 1,       // one integer
    Validator_Double = 2,    // one real number
    Validator_DVector = 3,   // three real numbers
    Validator_IVector = 4    // three integers
};

// Stateless check of a text against a kind and a closed value range.
class CTextValidator
{
public:
    // True for an empty text, or when the text is of the kind and every
    // number lies within [min, max]; infinity and NaN fail every range.
    static bool isValid(const QString& text, Validator_e validator, double min, double max);
    // Why a text fails the check, as a sentence for the user; empty when it passes.
    static QString invalidReason(const QString& text, Validator_e validator, double min, double max);
    // The three finite reals of a text that passes the check of kind 3 over the whole
    // range; false for any other text, the empty one included.
    static bool readDVector(const QString& text, DVector3D* value);
};
