/*
 * Feeds hand-written HTTP answers to a reader that takes bytes as they arrive, then checks the
 * state, failure code and body it ends with. Tables of Answer rows go through CheckAnswers, which
 * uses a new reader for each run; the tests for the largest body and for bytes after the end drive
 * the reader themselves. The order is Feed, then Close where the server hangs up, then the
 * queries. Failure code 0 goes with Finished, 3 with a 404, 4 with another unusable status, and 6
 * with an answer that is malformed, cut short or over a limit.
 */
#include "VornAppFramework/crash/HTTPResponseReader.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace Vorn {

// GoogleTest finds this by argument-dependent lookup when it prints a state, so a failed
// comparison shows a word instead of a number. It must stand directly in Vorn, the namespace of
// the class: that lookup does not reach into the unnamed namespace below.
static void PrintTo(HTTPResponseReader::State state, std::ostream* out)
{
    // Indexed by the enumerator's value, so the strings must keep the order of the enum, and a
    // further state needs its name here or the lookup runs past the end.
    static const char* const names[] = { "Reading", "Finished", "Failed" };
    *out << names[static_cast<int>(state)];
}

namespace {

using State = HTTPResponseReader::State;

// One answer and the outcome it must lead to. CheckAnswers compares the content only for Finished,
// so the empty string in its failing rows is a filler, not an expectation.
struct Answer {
    const char* name;
    std::string bytes;
    bool closeAfter; // the server closes once everything is sent
    State state;
    int32_t failure;
    std::string content;
};

// Each answer is fed whole and again one byte at a time: arrival in pieces must not matter.
void CheckAnswers(const Answer* answers, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const Answer& answer = answers[i];
        for (const bool bytewise : { false, true }) {
            SCOPED_TRACE(std::string(answer.name) + (bytewise ? ", byte by byte" : ", whole"));
            HTTPResponseReader reader;
            if (bytewise) {
                // The loop does not stop once the reader is done, so bytes behind the end still
                // arrive one by one and must change nothing. Since ch lives for a single pass, the
                // reader has to copy what it wants to keep.
                for (char ch : answer.bytes)
                    reader.Feed(&ch, 1);
            } else {
                reader.Feed(answer.bytes.data(), answer.bytes.size());
            }
            // Without a close the reader must reach the expected state from the bytes alone. A row
            // that wrongly waits for the connection to end shows up as still Reading.
            if (answer.closeAfter)
                reader.Close();
            EXPECT_EQ(reader.GetState(), answer.state);
            EXPECT_EQ(reader.FailureCode(), answer.failure);
            if (answer.state == State::Finished) {
                EXPECT_EQ(reader.Content(), answer.content);
            }
        }
    }
}

TEST(HTTPResponseReader, FinishesOnlyWithStatus200AndTheWholeBody)
{
    const std::string sixMiB = std::to_string(6 * 1024 * 1024);
    // Only the two close-delimited rows need a close, since nothing else marks the end of their
    // body. The size line "0" already finishes a chunked answer: two rows stop right after it,
    // without the blank line that follows in the "Wiki" row. Chunk sizes are hexadecimal, so both
    // "a" and "A" announce 10 bytes.
    const Answer answers[] = {
        { "length reached while the connection stays open", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello",
          false, State::Finished, 0, "hello" },
        { "bytes past the length are not the body", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nhello", false,
          State::Finished, 0, "he" },
        { "empty body by length", "HTTP/1.0 200 OK\r\nContent-Length: 0\r\n\r\n", false, State::Finished, 0, "" },
        { "chunks 4 and 6, then 0", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nWiki\r\n6\r\npedia \r\n0\r\n\r\n",
          false, State::Finished, 0, "Wikipedia " },
        { "hexadecimal chunk size of either case", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\na\r\n0123456789\r\nA\r\nabcdefghij\r\n0\r\n",
          false, State::Finished, 0, "0123456789abcdefghij" },
        { "chunked wins over a length", "HTTP/1.1 200 OK\r\nContent-Length: 99\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nok\r\n0\r\n",
          false, State::Finished, 0, "ok" },
        { "header names in any case, blanks around values", "HTTP/1.1 200 OK\r\ncontent-length:   3  \r\n\r\nabc",
          false, State::Finished, 0, "abc" },
        { "identity coding is not chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: identity\r\nContent-Length: 1\r\n\r\nx",
          false, State::Finished, 0, "x" },
        { "close-delimited body", "HTTP/1.1 200 OK\r\nServer: test\r\n\r\nuntil the end", true, State::Finished, 0,
          "until the end" },
        { "close right after the headers", "HTTP/1.1 200 OK\r\n\r\n", true, State::Finished, 0, "" },
        { "status line without a reason", "HTTP/1.1 200\r\nContent-Length: 1\r\n\r\nz", false, State::Finished, 0, "z" },
    };
    CheckAnswers(answers, std::size(answers));
}

TEST(HTTPResponseReader, StatusesOtherThan200FailWithTheirCode)
{
    // No row closes the connection, and the 500 row stops after its first line, so a bad status
    // has to fail as soon as that line is complete. "2000" must not pass as 200 followed by a
    // stray digit: a status is exactly three digits, and anything else gives 6, not 4.
    const Answer answers[] = {
        { "404", "HTTP/1.0 404 Not Found\r\n\r\n", false, State::Failed, 3, "" },
        { "302", "HTTP/1.1 302 Found\r\nLocation: /x\r\n\r\n", false, State::Failed, 4, "" },
        { "500", "HTTP/1.1 500 Internal\r\n", false, State::Failed, 4, "" },
        { "2000 is no status", "HTTP/1.1 2000 OK\r\n", false, State::Failed, 6, "" },
        { "short status line", "HTTP/1.1 20\r\n", false, State::Failed, 6, "" },
        { "letters as status", "HTTP/1.1 2x0 OK\r\n", false, State::Failed, 6, "" },
        { "not HTTP/1", "HTTP/2.0 200 OK\r\n\r\n", false, State::Failed, 6, "" },
        { "no status line at all", "Content-Length: 1\r\n\r\nx", false, State::Failed, 6, "" },
    };
    CheckAnswers(answers, std::size(answers));
}

TEST(HTTPResponseReader, BrokenOrIncompleteAnswersFail)
{
    const std::string longLine(HTTPResponseReader::MaxLineBytes + 1, 'a');
    std::string manyHeaders = "HTTP/1.1 200 OK\r\n";
    // Counting from 0 up to and including the limit makes MaxHeaderLines + 1 lines, one too many.
    // The row that uses them ends the headers and closes, which would be a finished empty body if
    // the lines were not counted.
    for (int32_t i = 0; i <= HTTPResponseReader::MaxHeaderLines; ++i)
        manyHeaders += "X-A: b\r\n";
    // Limits are probed one past the edge: 1048577 is 1024 * 1024 + 1, and so is hexadecimal
    // 100001. The two huge numbers do not even fit 64 bits, so a parser that let them wrap could
    // take them for a small size. The over-long line without an end must fail before any line
    // break arrives, or a server could make the reader store bytes without bound.
    const Answer answers[] = {
        { "closed before the status line ended", "HTTP/1.1 200", true, State::Failed, 6, "" },
        { "closed inside the headers", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n", true, State::Failed, 6, "" },
        { "short body", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nhello", true, State::Failed, 6, "" },
        { "closed before the last chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nok\r\n", true,
          State::Failed, 6, "" },
        { "chunk extension", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\na;ext=1\r\n0123456789\r\n0\r\n",
          false, State::Failed, 6, "" },
        { "chunk size not hexadecimal", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", false,
          State::Failed, 6, "" },
        { "empty chunk size line", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n\r\n", false, State::Failed,
          6, "" },
        { "chunk data not ended by CRLF", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nokXX0\r\n",
          false, State::Failed, 6, "" },
        { "negative length", "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n", false, State::Failed, 6, "" },
        { "length with a sign", "HTTP/1.1 200 OK\r\nContent-Length: +5\r\n\r\nhello", false, State::Failed, 6, "" },
        { "length not a number", "HTTP/1.1 200 OK\r\nContent-Length: 5x\r\n\r\nhello", false, State::Failed, 6, "" },
        { "length one past the largest body", "HTTP/1.1 200 OK\r\nContent-Length: 1048577\r\n\r\n", false,
          State::Failed, 6, "" },
        { "huge length", "HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999999\r\n\r\n", false,
          State::Failed, 6, "" },
        { "chunk one past the largest body", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n100001\r\n",
          false, State::Failed, 6, "" },
        { "huge chunk size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nffffffffffffffffff\r\n", false,
          State::Failed, 6, "" },
        { "over-long header line", "HTTP/1.1 200 OK\r\nX: " + longLine + "\r\n\r\n", false, State::Failed, 6, "" },
        { "over-long line that never ends", "HTTP/1.1 200 OK\r\n" + longLine, false, State::Failed, 6, "" },
        { "one header too many", manyHeaders + "\r\n", true, State::Failed, 6, "" },
    };
    CheckAnswers(answers, std::size(answers));
}

TEST(HTTPResponseReader, TheLargestBodyIsAcceptedAndOneByteMoreIsNot)
{
    const std::string largest(HTTPResponseReader::MaxBodyBytes, 'b');
    // The literals must agree with MaxBodyBytes: 1048576 in decimal is 100000 in hexadecimal (16
    // to the fifth power). In the last row the first chunk alone fills the limit, so the one-byte
    // chunk after it fails only if the reader adds the sizes up.
    const Answer answers[] = {
        { "length at the limit", "HTTP/1.1 200 OK\r\nContent-Length: 1048576\r\n\r\n" + largest, false,
          State::Finished, 0, largest },
        { "close-delimited at the limit", "HTTP/1.1 200 OK\r\n\r\n" + largest, true, State::Finished, 0, largest },
        { "close-delimited past the limit", "HTTP/1.1 200 OK\r\n\r\n" + largest + "b", true, State::Failed, 6, "" },
        { "chunks adding up past the limit",
          "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n100000\r\n" + largest + "\r\n1\r\nb\r\n0\r\n", false,
          State::Failed, 6, "" },
    };
    // Fed in one piece instead of through CheckAnswers, whose second run would take more than a
    // million Feed calls per row.
    for (const Answer& answer : answers) {
        SCOPED_TRACE(answer.name);
        HTTPResponseReader reader;
        reader.Feed(answer.bytes.data(), answer.bytes.size());
        if (answer.closeAfter)
            reader.Close();
        EXPECT_EQ(reader.GetState(), answer.state);
        EXPECT_EQ(reader.FailureCode(), answer.failure);
        // Comparing sizes keeps a mismatch from printing a megabyte of text. It also covers the
        // failing rows: their expected size is 0, so a reader that fails must not hand out the
        // part of the body it had gathered.
        EXPECT_EQ(reader.Content().size(), answer.content.size());
    }
}

TEST(HTTPResponseReader, InterimAnswersAreSkippedUpToTheFinalOne)
{
    const std::string final200 = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
    std::string endless;
    // Builds MaxHeaderLines + 1 complete interim answers. Their row has no close, so the reader
    // must give up by itself instead of skipping them forever.
    for (int32_t i = 0; i <= HTTPResponseReader::MaxHeaderLines; ++i)
        endless += "HTTP/1.1 100 Continue\r\n\r\n";
    // A close after an interim answer gives 6, because a 100 is not a final answer with an empty
    // body. The 404 row shows that the final status still decides the code after a skipped answer.
    const Answer answers[] = {
        { "100 Continue", "HTTP/1.1 100 Continue\r\n\r\n" + final200, false, State::Finished, 0, "ok" },
        { "two of them", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 100 Continue\r\n\r\n" + final200, false,
          State::Finished, 0, "ok" },
        // The interim answer's own headers say nothing about the final one.
        { "103 with headers of its own",
          "HTTP/1.1 103 Early Hints\r\nLink: </a.css>\r\nContent-Length: 99\r\nTransfer-Encoding: chunked\r\n\r\n" +
              final200,
          false, State::Finished, 0, "ok" },
        { "100 before a 404", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 404 Not Found\r\n\r\n", false, State::Failed,
          3, "" },
        // A change of protocol was never asked for: it is no answer this reader can use.
        { "101 Switching Protocols", "HTTP/1.1 101 Switching Protocols\r\nUpgrade: x\r\n\r\n" + final200, false,
          State::Failed, 4, "" },
        { "closed after the interim answer", "HTTP/1.1 100 Continue\r\n\r\n", true, State::Failed, 6, "" },
        { "an endless run of them", endless, false, State::Failed, 6, "" },
    };
    CheckAnswers(answers, std::size(answers));
}

TEST(HTTPResponseReader, DifferingContentLengthsAreRefused)
{
    // In the "zero and one" row, a reader that took a stored 0 for "no length seen yet" would miss
    // the conflict. Chunked coding makes the length irrelevant for the body, yet two differing
    // lengths beside it are still refused. Values are compared as numbers, so an extra blank
    // before the second 5 does no harm.
    const Answer answers[] = {
        { "shorter second", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nContent-Length: 3\r\n\r\nhello", false,
          State::Failed, 6, "" },
        { "longer second", "HTTP/1.1 200 OK\r\nContent-Length: 3\r\nContent-Length: 5\r\n\r\nhello", false,
          State::Failed, 6, "" },
        { "zero and one", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nX: y\r\ncontent-length: 1\r\n\r\nx", false,
          State::Failed, 6, "" },
        { "differing beside chunks",
          "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n2\r\nok\r\n0\r\n",
          false, State::Failed, 6, "" },
        { "the same value twice", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nContent-Length:  5\r\n\r\nhello", false,
          State::Finished, 0, "hello" },
    };
    CheckAnswers(answers, std::size(answers));
}

TEST(HTTPResponseReader, KeepsTheLengthAndIgnoresBytesAfterTheEnd)
{
    HTTPResponseReader reader;
    const std::string bytes = "HTTP/1.1 200 OK\r\nContent-Length: 3\r\nContent-Length: 3\r\n\r\nabc";
    EXPECT_EQ(reader.Feed(bytes.data(), bytes.size()), State::Finished);
    EXPECT_EQ(reader.ContentLength(), 3);
    // Finished is final: later bytes are neither added to the body nor taken for a new answer, and
    // the close that follows does not turn the result into a failure.
    EXPECT_EQ(reader.Feed("more", 4), State::Finished);
    EXPECT_EQ(reader.Close(), State::Finished);
    EXPECT_EQ(reader.Content(), "abc");
}

} // namespace
} // namespace Vorn
