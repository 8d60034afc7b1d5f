#pragma once

#include <QByteArray>

class QFont;

// The stream form of the fonts last written, or last read, by the byte writer and reader. The
// fonts of a case are copies of a few, so their bytes are kept instead of streamed field by field
// again. Written and read fonts are kept apart: a read font carries what the stream sets on it.
namespace FontStreamCache
{
enum Kind_e
{
    Written,
    Read
};
// The kept bytes of a font that is a copy of a kept one (so holds the same values); false otherwise.
bool bytesOf(Kind_e kind, const QFont& font, QByteArray* bytes);
// A kept font whose stream form is exactly those bytes; false when none is kept.
bool fontOf(Kind_e kind, const char* data, int size, QFont* font);
// Keeps a font with its stream form, in place of the one kept longest.
void keep(Kind_e kind, const QFont& font, const QByteArray& bytes);
}
