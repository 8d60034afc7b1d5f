#pragma once

class QColor;

// The stream form of the colours last written, or last read, on this thread by the byte writer
// and reader: the colours of a case are copies of a few, so their bytes are kept instead of
// streamed field by field again. Only RGB colours are kept as written ones: equal RGB colours hold
// the same values, while other forms compare equal with values that differ.
namespace ColorStreamCache
{
// Bytes of a colour in the stream form.
constexpr int ColorBytes = 11;
enum Kind_e
{
    Written,
    Read
};
// The kept bytes of an RGB colour equal to one written before; false otherwise.
bool bytesOf(const QColor& color, char* bytes);
// The colour read before from exactly those bytes; false when none is kept.
bool colorOf(const char* bytes, QColor* color);
// Keeps a colour with its stream form, in place of the one kept longest (a written one only when RGB).
void keep(Kind_e kind, const QColor& color, const char* bytes);
} // namespace ColorStreamCache
