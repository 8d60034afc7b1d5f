/*
 * Feeds raw process output in chunks and checks the text lines that come out. Bytes after the last
 * line feed wait in a tail per channel until a later chunk or a flush completes them, while
 * finished lines of both channels go into one list. The raw bytes are kept separately, in order of
 * arrival.
 */
#include "framework/CProcessOutput.h"

#include <gtest/gtest.h>

namespace
{
struct SChunkCase
{
    const char* name;
    QList<QByteArray> chunks;
    QStringList lines;
};
}

TEST(ProcessOutput, ChunksBecomeWholeLines)
{
    // The hard cases are cuts in awkward places: a carriage return whose line feed comes in the
    // next chunk, and a two-byte UTF-8 character split after its first byte. Decoding chunk by
    // chunk would spoil that character, so the expected text requires the bytes to be joined
    // first.
    const QList<SChunkCase> cases = {
        {"split line", {"a", "bc\n"}, {"abc"}},
        {"two lines in one chunk", {"x\ny\n"}, {"x", "y"}},
        {"line feed only", {"\n"}, {""}},
        {"empty chunk", {""}, {}},
        {"carriage return and line feed", {"a\r\n", "b\r", "\n"}, {"a", "b"}},
        {"character split across chunks", {"caf\xC3", "\xA9\n"}, {QString::fromUtf8("caf\xC3\xA9")}},
        {"unfinished tail stays pending", {"done\npart"}, {"done"}},
    };
    for (const SChunkCase& c : cases) {
        CProcessOutput output;
        QByteArray raw;
        for (const QByteArray& chunk : c.chunks) {
            output.appendChunk(CProcessOutput::StandardOutput, chunk);
            raw += chunk;
        }
        EXPECT_EQ(output.lines(), c.lines) << c.name;
        EXPECT_EQ(output.lineCount(), c.lines.size()) << c.name;
        // The raw bytes keep carriage returns and the unfinished tail, although neither shows up
        // in the lines.
        EXPECT_EQ(output.bytes(), raw) << c.name;
    }
}

TEST(ProcessOutput, ChannelsKeepTheirOwnTailsAndShareTheLineList)
{
    CProcessOutput output;
    // appendChunk returns how many lines the chunk completed, so "out" without a line feed gives
    // 0.
    EXPECT_EQ(output.appendChunk(CProcessOutput::StandardOutput, "out"), 0);
    EXPECT_EQ(output.appendChunk(CProcessOutput::StandardError, "err\n"), 1);
    EXPECT_EQ(output.appendChunk(CProcessOutput::StandardOutput, "put\n"), 1);
    // Lines are ordered by completion: "err" ends first, though "out" arrived before it. The error
    // chunk in between does not break "output" apart.
    EXPECT_EQ(output.lines(), (QStringList{"err", "output"}));
    EXPECT_EQ(output.bytes(), QByteArray("outerr\nput\n"));
}

TEST(ProcessOutput, FlushAndClearHandleTails)
{
    CProcessOutput output;
    output.appendChunk(CProcessOutput::StandardOutput, "last");
    // The first two bytes of a three-byte UTF-8 character, which the flush has to turn into a
    // single replacement character.
    output.appendChunk(CProcessOutput::StandardError, "\xE2\x82");
    // A line added directly is listed at once and so precedes the tails, which stay pending until
    // the flush.
    output.appendLine("note");
    EXPECT_EQ(output.flush(), 2);
    EXPECT_EQ(output.lines(), (QStringList{"note", "last", QString(QChar(QChar::ReplacementCharacter))}));
    EXPECT_EQ(output.lineCount(), 3);
    // The first flush emptied both tails, so a second one adds nothing.
    EXPECT_EQ(output.flush(), 0);

    output.appendChunk(CProcessOutput::StandardOutput, "stale");
    // Clearing must drop the pending tail too; otherwise the next line would read "stalefresh".
    output.clear();
    EXPECT_TRUE(output.lines().isEmpty());
    EXPECT_TRUE(output.bytes().isEmpty());
    EXPECT_EQ(output.lineCount(), 0);
    output.appendChunk(CProcessOutput::StandardOutput, "fresh\n");
    EXPECT_EQ(output.lines(), QStringList{"fresh"});
}
