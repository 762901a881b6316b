// Reading an input stream as it arrives, in the blocks it has ready: a batch
// answers each record before the next one has been written, and holds no
// more of the input than one record.
#pragma once

#include <cstddef>
#include <functional>
#include <istream>
#include <string>
#include <string_view>

namespace nettar::cli {

class InputBlocks {
public:
    explicit InputBlocks(std::istream& in) : in_(in) {}

    // Called before the reader waits for input that has not come yet: the
    // place to flush the answers so far, so that a program feeding records
    // one at a time through a pipe sees each answer before sending the next.
    void setBeforeWait(std::function<void()> beforeWait) { beforeWait_ = std::move(beforeWait); }

    // The next block of the input: what the stream holds ready, else at
    // least one byte waited for; empty at the end of the input or when a
    // read fails (then badbit is set on the stream, as its own readers set
    // it).
    std::string_view next();

private:
    std::istream& in_;
    std::string block_;
    std::function<void()> beforeWait_;
};

// A stream's lines, without their newline, at most `maxLine` bytes each: the
// rest of a longer line is read past and dropped.
class LineReader {
public:
    enum class Read { Line, TooLong, End };

    LineReader(std::istream& in, std::size_t maxLine) : blocks_(in), maxLine_(maxLine) {}
    // The line stays valid until the next call.
    Read next(std::string_view& line);
    void setBeforeWait(std::function<void()> beforeWait) { blocks_.setBeforeWait(std::move(beforeWait)); }

private:
    InputBlocks blocks_;
    std::size_t maxLine_;
    std::string_view rest_;  // of the last block
    std::string long_;       // a line that runs over blocks
};

// The input lines that hold a record (not blank), counted in one cheap pass
// when the stream can be sought back to where it was; -1 when it cannot (a
// pipe, a terminal) or the count failed.
long long countRecordLines(std::istream& in);

}  // namespace nettar::cli
