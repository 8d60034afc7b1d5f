#pragma once

#include "core/DVector3D.h"

class CByteWriter;
class CSharedChunks;

#include <QByteArray>

#include <functional>

// Comparing display states (the display bytes of drawables and of what holds
// them) whatever their drawables' draw counts: how often a drawable was drawn
// is written in its display bytes but is no change of what it shows. Neither
// are the extremes a drawable finds among its values while it is drawn, what
// is laid out when it is painted, nor the ids its drawables have in this run
// of the program.
namespace DisplayComparison
{
// Whether display bytes written earlier equal those that write gives now in all but the draw
// counts and the values found while drawing. write is called twice on this thread, the counts
// (and those values) written as 0 and then as -1; the bytes where those two writings differ are
// not compared.
bool isSameButDrawCounts(const QByteArray& earlier, const std::function<QByteArray()>& write);
// The same, giving the writings back: zeros always, ones when it was needed (else null): bytes of
// another size than zeros differ without it.
bool isSameButDrawCounts(const QByteArray& earlier, const std::function<QByteArray()>& write, QByteArray* zeros,
                         QByteArray* ones);
// The bytes write gives with every draw count (and value found while drawing) written as count.
QByteArray writeWithDrawCount(qint64 count, const std::function<QByteArray()>& write);
// Whether earlier equals bytes that were written twice, with the counts as 0 (zeros) and as -1
// (ones), in all but the bytes where those two writings differ.
bool isSameButDrawCounts(const QByteArray& earlier, const QByteArray& zeros, const QByteArray& ones);
// The same for earlier bytes kept as chunks, compared piece by piece without joining them.
bool isSameButDrawCounts(const CSharedChunks& earlier, const QByteArray& zeros, const QByteArray& ones);
// The same for the bytes write gives, as isSameButDrawCounts(earlier, write) compares them, with one
// writing in memory at a time: of the first, only the bytes that differ from earlier are kept for
// the second to be compared with.
bool isSameButDrawCounts(const CSharedChunks& earlier, const std::function<QByteArray()>& write);
// While a comparison writes the display once, where the counts (and the values found while drawing,
// laid out, the drawable ids) stand in the bytes it is given: a writer of display bytes notes the
// bytes from from up to the end of writer's bytes as that many counts it was given by drawCount,
// drawableId, drawnValue (drawnPoint three) or coverLaidOut (a call), or length bytes from at.
// Only those written into the writer whose bytes the writing gives are kept (see CNotedWriter);
// the comparison takes every other byte as written, and compares in one writing only when every
// count given out was noted.
void noteCounts(const CByteWriter& writer, int from, qint64 counts);
void noteCounts(const CByteWriter& writer, int at, int length, qint64 counts);
// Whether counts are noted now: a writer notes nothing otherwise.
bool notingCounts();
// While it lives on this thread in a comparison's writing, writer is the writer whose bytes that
// writing gives (the first made in it), its counts noted; a writer made later, or whose bytes the
// writing does not give as they are, has no counts noted.
class CNotedWriter
{
public:
    explicit CNotedWriter(const CByteWriter& writer);
    ~CNotedWriter();
    CNotedWriter(const CNotedWriter&) = delete;
    CNotedWriter& operator=(const CNotedWriter&) = delete;

private:
    const CByteWriter* m_pWriter;
};

// The draw count a drawable with its own count writes: that count, or the one a comparison on this
// thread writes in its place.
qint64 drawCount(qint64 own);
// The id of a drawable in this run of the program, as display bytes that name it write it (a
// legend its drawable's): its own, or the count a comparison writes in its place, as for draw
// counts. A drawable made again shows the same with another id.
qint64 drawableId(qint64 own);
// A value a drawable finds while it is drawn (an extreme of its values, or where it lies): its
// own, or in a comparison by isSameButDrawCounts one standing for it as the count does.
double drawnValue(double own);
DVector3D drawnPoint(const DVector3D& own);

// Values laid out when a view paints (a legend's rectangles from its fonts' metrics at the
// screen's resolution, its size) show nothing the display chose: while draw counts are written
// as a count (a comparison, CWithoutDrawCounts), each of their 32-bit numbers is written as that
// count too. Overwrites the numbers 32-bit numbers at the byte position at with it then; leaves
// the bytes as they are otherwise, and where those numbers do not fit in them.
void coverLaidOut(QByteArray& bytes, int at, int numbers);

// While it lives, every drawable on this thread writes the draw count 0: display bytes written
// then differ only where what they show differs, and compare as plain bytes.
class CWithoutDrawCounts
{
public:
    CWithoutDrawCounts();
    ~CWithoutDrawCounts();
    CWithoutDrawCounts(const CWithoutDrawCounts&) = delete;
    CWithoutDrawCounts& operator=(const CWithoutDrawCounts&) = delete;

private:
    bool m_bOuter;
    qint64 m_nOuterCount;
};
} // namespace DisplayComparison
