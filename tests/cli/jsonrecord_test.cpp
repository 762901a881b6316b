// The one-pass reader of flat JSON records: it takes only what it reads
// exactly as the full parser does, and leaves everything else to it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/jsonrecord.h"

using nettar::cli::FlatMember;
using nettar::cli::JsonScalar;
using nettar::cli::readFlatObject;

TEST(FlatRecord, ReadsNumbersAsTheFullParserDoes) {
    // Each as the value of a one-member object; the flat reader's number
    // must be the full parser's, sign of zero included.
    const char* const numbers[] = {
        "0", "-0", "-0.0", "1", "-1", "10000", "0.1", "23457.5", "1e3", "1E+3", "2.5e-3", "-7.25e2",
        "123456789012345678", "1234567890123456789", "12345678901234567890123", "9007199254740993",
        "0.30000000000000004", "1.7976931348623157e308", "4.9406564584124654e-324", "1e-300",
    };
    for (const char* n : numbers) {
        const std::string text = std::string("{\"a\":") + n + "}";
        std::vector<FlatMember> members;
        const double full = nlohmann::json::parse(text)["a"].get<double>();
        if (!readFlatObject(text, members)) continue;  // left to the full parser: no fault
        ASSERT_EQ(members.size(), 1u) << n;
        EXPECT_EQ(members[0].value.type, JsonScalar::Type::Number) << n;
        EXPECT_EQ(members[0].value.number, full) << n;
        EXPECT_EQ(std::signbit(members[0].value.number), std::signbit(full)) << n;
        EXPECT_EQ(members[0].raw, n);
    }
}

TEST(FlatRecord, LeavesAnythingButAFlatObjectToTheFullParser) {
    struct Case { const char* what; const char* text; bool flat; };
    const Case cases[] = {
        {"scalars and blanks", " {\"a\" : 1 ,\"b\":\"x y\",\"c\":true,\"d\":false,\"e\":null}\t", true},
        {"an empty object", "{}", true},
        {"a key given twice", "{\"a\":1,\"a\":2}", false},
        {"an escape", "{\"a\":\"x\\ny\"}", false},
        {"text beyond ASCII", "{\"a\":\"caf\xC3\xA9\"}", false},
        {"a control character", "{\"a\":\"x\ty\"}", false},
        {"an array", "{\"a\":[1]}", false},
        {"an object", "{\"a\":{}}", false},
        {"not an object", "[1]", false},
        {"a leading zero", "{\"a\":01}", false},
        {"a bare point", "{\"a\":1.}", false},
        {"a plus sign", "{\"a\":+1}", false},
        {"beyond the range of a double", "{\"a\":1e400}", false},
        {"a trailing comma", "{\"a\":1,}", false},
        {"text after the object", "{\"a\":1} x", false},
        {"a second object", "{\"a\":1}{}", false},
        {"unclosed", "{\"a\":1", false},
        {"a misspelt word", "{\"a\":tru}", false},
    };
    for (const Case& c : cases) {
        std::vector<FlatMember> members;
        EXPECT_EQ(readFlatObject(c.text, members), c.flat) << c.what;
    }
    std::vector<FlatMember> members;
    ASSERT_TRUE(readFlatObject(cases[0].text, members));
    ASSERT_EQ(members.size(), 5u);
    EXPECT_EQ(members[1].key, "b");
    EXPECT_EQ(members[1].value.text, "x y");
    EXPECT_EQ(members[1].raw, "\"x y\"");
    EXPECT_TRUE(members[2].value.flag);
    EXPECT_EQ(members[4].value.type, JsonScalar::Type::Null);
}
