#include "jsonrecord.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <unordered_set>

namespace nettar::cli {

using json = nlohmann::json;

namespace {

class FlatReader {
public:
    explicit FlatReader(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

    bool read(std::vector<FlatMember>& members) {
        members.clear();
        blanks();
        if (!take('{')) return false;
        blanks();
        if (take('}')) return atEnd();
        for (;;) {
            FlatMember m;
            if (!string(m.key)) return false;
            for (const FlatMember& earlier : members)
                if (earlier.key == m.key) return false;
            blanks();
            if (!take(':')) return false;
            blanks();
            if (!value(m)) return false;
            members.push_back(m);
            blanks();
            if (take(',')) {
                blanks();
                continue;
            }
            return take('}') && atEnd();
        }
    }

private:
    bool atEnd() {
        blanks();
        return p_ == end_;
    }
    void blanks() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r')) ++p_;
    }
    bool take(char c) {
        if (p_ == end_ || *p_ != c) return false;
        ++p_;
        return true;
    }
    bool word(std::string_view w) {
        if (static_cast<std::size_t>(end_ - p_) < w.size() || std::string_view(p_, w.size()) != w) return false;
        p_ += w.size();
        return true;
    }
    // A string of printable ASCII without escapes.
    bool string(std::string_view& out) {
        if (!take('"')) return false;
        const char* start = p_;
        for (; p_ != end_; ++p_) {
            const auto c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                out = std::string_view(start, static_cast<std::size_t>(p_ - start));
                ++p_;
                return true;
            }
            if (c < 0x20 || c >= 0x7F || c == '\\') return false;
        }
        return false;
    }
    static bool digit(char c) { return c >= '0' && c <= '9'; }
    // JSON's number grammar; read as the full parser reads it: a whole
    // number through a 64-bit integer (so "-0" is 0), others as the
    // nearest double.
    bool number(JsonScalar& v) {
        const char* start = p_;
        take('-');
        if (p_ == end_) return false;
        if (*p_ == '0') ++p_;
        else if (digit(*p_))
            while (p_ != end_ && digit(*p_)) ++p_;
        else
            return false;
        bool whole = true;
        if (take('.')) {
            whole = false;
            if (p_ == end_ || !digit(*p_)) return false;
            while (p_ != end_ && digit(*p_)) ++p_;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            whole = false;
            ++p_;
            if (!take('+')) take('-');
            if (p_ == end_ || !digit(*p_)) return false;
            while (p_ != end_ && digit(*p_)) ++p_;
        }
        v.type = JsonScalar::Type::Number;
        const std::size_t digits = static_cast<std::size_t>(p_ - start) - (*start == '-' ? 1 : 0);
        if (whole && digits <= 18) {
            std::int64_t n = 0;
            const auto [end, ec] = std::from_chars(start, p_, n);
            if (ec != std::errc() || end != p_) return false;
            v.number = static_cast<double>(n);
            return true;
        }
        const auto [end, ec] = std::from_chars(start, p_, v.number);
        return ec == std::errc() && end == p_ && std::isfinite(v.number);
    }
    bool value(FlatMember& m) {
        const char* start = p_;
        if (p_ == end_) return false;
        JsonScalar& v = m.value;
        switch (*p_) {
        case '"':
            if (!string(v.text)) return false;
            v.type = JsonScalar::Type::String;
            break;
        case 't':
            if (!word("true")) return false;
            v.type = JsonScalar::Type::Bool;
            v.flag = true;
            break;
        case 'f':
            if (!word("false")) return false;
            v.type = JsonScalar::Type::Bool;
            v.flag = false;
            break;
        case 'n':
            if (!word("null")) return false;
            v.type = JsonScalar::Type::Null;
            break;
        default:
            if (!number(v)) return false;
        }
        m.raw = std::string_view(start, static_cast<std::size_t>(p_ - start));
        return true;
    }

    const char* p_;
    const char* end_;
};

}  // namespace

bool readFlatObject(std::string_view text, std::vector<FlatMember>& members) {
    return FlatReader(text).read(members);
}

ParsedRecord parseRecord(std::string_view text) {
    struct Duplicate {
        std::string inner;
    };
    struct TooDeep {};
    ParsedRecord out;
    std::vector<std::unordered_set<std::string>> seen;  // the keys of each open object
    std::string topKey;
    bool record = false;  // the text is an object, so its keys are input keys
    const auto follow = [&](int depth, json::parse_event_t event, json& parsed) {
        switch (event) {
        case json::parse_event_t::array_start:
            if (depth >= kMaxNesting) throw TooDeep{};
            break;
        case json::parse_event_t::object_start:
            if (depth >= kMaxNesting) throw TooDeep{};
            if (depth == 0) record = true;
            seen.emplace_back();
            break;
        case json::parse_event_t::object_end:
            if (!seen.empty()) seen.pop_back();
            break;
        case json::parse_event_t::key: {
            const std::string& key = parsed.get_ref<const std::string&>();
            if (depth == 1) topKey = key;
            if (record && !seen.empty() && !seen.back().insert(key).second) throw Duplicate{key};
            break;
        }
        default: break;
        }
        return true;
    };
    try {
        out.value = json::parse(text.begin(), text.end(), follow);
    } catch (const Duplicate& d) {
        out.duplicate.emplace(topKey, d.inner);
    } catch (const TooDeep&) {
        out.tooDeep = true;
    } catch (const json::out_of_range& e) {
        constexpr int NumberOverflow = 406;
        if (e.id != NumberOverflow || !record || seen.empty() || topKey.empty()) throw;
        const std::string what = e.what();
        const auto token = what.find("parsing '");
        out.overflow.emplace(topKey, token != std::string::npos && what.compare(token + 9, 1, "-") == 0);
    }
    return out;
}

std::string parseMessage(const json::exception& e) {
    std::string what = e.what();
    if (!what.empty() && what.front() == '[') {
        const auto end = what.find("] ");
        if (end != std::string::npos) what.erase(0, end + 2);
    }
    return what;
}

}  // namespace nettar::cli
