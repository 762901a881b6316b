#include "inputstream.h"

#include <algorithm>
#include <cstring>

namespace nettar::cli {

namespace {
constexpr std::streamsize kBlock = 1 << 16;
}

std::string_view InputBlocks::next() {
    std::streambuf* buffer = in_.rdbuf();
    try {
        std::streamsize ready = buffer ? buffer->in_avail() : -1;
        if (ready == 0) {
            // Nothing held: wait for what comes next, no more.
            if (beforeWait_) beforeWait_();
            if (buffer->sgetc() == std::char_traits<char>::eof()) ready = -1;
            else ready = std::max<std::streamsize>(buffer->in_avail(), 1);
        }
        if (ready < 0) {
            in_.setstate(std::ios::eofbit);
            return {};
        }
        block_.resize(static_cast<std::size_t>(std::min(ready, kBlock)));
        const std::streamsize got = buffer->sgetn(block_.data(), static_cast<std::streamsize>(block_.size()));
        if (got <= 0) {
            in_.setstate(std::ios::eofbit);
            return {};
        }
        return std::string_view(block_.data(), static_cast<std::size_t>(got));
    } catch (const std::ios_base::failure&) {
        // A file buffer reports a failed read by throwing.
        in_.setstate(std::ios::badbit);
        return {};
    }
}

LineReader::Read LineReader::next(std::string_view& line) {
    long_.clear();
    bool tooLong = false, any = false;
    for (;;) {
        if (rest_.empty()) {
            rest_ = blocks_.next();
            if (rest_.empty()) {
                if (!any) return Read::End;
                line = long_;
                return tooLong ? Read::TooLong : Read::Line;
            }
        }
        any = true;
        const std::size_t end = rest_.find('\n');
        const std::string_view part = rest_.substr(0, end);
        rest_ = end == std::string_view::npos ? std::string_view() : rest_.substr(end + 1);
        if (end != std::string_view::npos && long_.empty() && !tooLong && part.size() <= maxLine_) {
            line = part;  // the whole line is in this block
            return Read::Line;
        }
        const std::size_t room = maxLine_ - std::min(maxLine_, long_.size());
        long_.append(part.substr(0, room));
        if (part.size() > room) tooLong = true;
        if (end != std::string_view::npos) {
            line = long_;
            return tooLong ? Read::TooLong : Read::Line;
        }
    }
}

long long countRecordLines(std::istream& in) {
    std::streambuf* buffer = in.rdbuf();
    if (!buffer) return -1;
    const auto start = buffer->pubseekoff(0, std::ios::cur, std::ios::in);
    if (start == std::streampos(std::streamoff(-1))) return -1;
    // As the batch reads a line: a CR ending it is not part of it, and a
    // line of nothing but blanks holds no record.
    long long records = 0;
    bool blank = true, carriageReturn = false;
    std::string block(static_cast<std::size_t>(kBlock), '\0');
    try {
        for (std::streamsize got; (got = buffer->sgetn(block.data(), kBlock)) > 0;)
            for (const char c : std::string_view(block.data(), static_cast<std::size_t>(got))) {
                if (c == '\n') {
                    records += blank ? 0 : 1;
                    blank = true;
                    carriageReturn = false;
                    continue;
                }
                if (carriageReturn || (c != ' ' && c != '\t' && c != '\r')) blank = false;
                carriageReturn = c == '\r';
            }
    } catch (const std::ios_base::failure&) {
        records = -1;
    }
    if (records >= 0 && !blank) ++records;
    if (buffer->pubseekpos(start, std::ios::in) != start) return -1;
    return records;
}

}  // namespace nettar::cli
