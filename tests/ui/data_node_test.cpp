// Data files as the game reads them: values with their places, and every problem pointing at one.
#include "platform/data_node.h"

#include <gtest/gtest.h>

#include <string>

namespace grumb {
namespace {

// A failed parse is reported but does not stop the test, because EXPECT_EQ carries on and the node
// is returned anyway. The name "table.json" is the one where() and the errors are expected to
// show.
DataNode parsed(const std::string& text) {
    std::string error;
    DataNode node = DataNode::parse(text, "table.json", error);
    EXPECT_EQ(error, "") << text;
    return node;
}

// Columns count characters from 1, and a tab counts as one. On the fourth line the tab is column
// 1, "child" with its quotes takes 2 to 8, the brace stands at 11, "ключ" with its quotes takes 12
// to 17, and so its value starts at 20; counted in bytes it would be 24.
TEST(DataNode, EveryValueKnowsWhereItStarts) {
    // Escaped quotes, Cyrillic (two bytes a letter, one column), a number ending the text.
    const DataNode doc = parsed("{\n"
                                "  \"name\": \"Лампа \\\"1\\\"\",\n"
                                "  \"sizes\": [12, -3.5e2, true, null],\n"
                                "\t\"child\": {\"ключ\": \"x\"}\n"
                                "}");
    struct Case {
        const DataNode& node;
        int line;
        int column;
    };
    const Case cases[] = {{doc, 1, 1},
                          {doc["name"], 2, 11},
                          {doc["sizes"], 3, 12},
                          {doc["sizes"][0], 3, 13},
                          {doc["sizes"][1], 3, 17},
                          {doc["sizes"][2], 3, 25},
                          {doc["sizes"][3], 3, 31},
                          {doc["child"], 4, 11},
                          {doc["child"]["ключ"], 4, 20}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.node.line(), c.line) << c.node.dump();
        EXPECT_EQ(c.node.column(), c.column) << c.node.dump();
    }
    EXPECT_EQ(doc["name"].string(), "Лампа \"1\"");
    EXPECT_EQ(doc["sizes"][1].number(), -350.0);
    EXPECT_EQ(doc["child"]["ключ"].where(), "table.json:4:20");
    EXPECT_EQ(parsed("[1,\n 22]")[1].where(), "table.json:2:2") << "a number at the very end";
    // Members keep the file's order; a missing key or element is a missing node, not a failure.
    ASSERT_EQ(doc.members().size(), 3u);
    EXPECT_EQ(doc.members()[2].key, "child");
    // A missing node can itself be asked for a key or an index, so a chain of lookups needs one
    // check at its end.
    EXPECT_TRUE(doc["nothing"]["deeper"][4].missing());
}

TEST(DataNode, ASyntaxErrorNamesFileLineAndColumn) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The place is where reading could not go on: the absent comma shows up at "b", and the
    // cut-off list fails at column 6, one past its five characters.
    const Case cases[] = {
        {"{\n  \"a\": 1\n  \"b\": 2\n}", "table.json:3:3: not valid JSON: "},
        {"[1, 2", "table.json:1:6: not valid JSON: "},
        {"", "table.json:1:1: not valid JSON: "},
        {"{\"a\": \"Лампа\" x}", "table.json:1:15: not valid JSON: "},
    };
    for (const Case& c : cases) {
        std::string error;
        const DataNode node = DataNode::parse(c.text, "table.json", error);
        EXPECT_TRUE(node.missing()) << c.text;
        // rfind from position 0 matches only at the start, so the parser's own wording after the
        // prefix is left open.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " gave " << error;
        EXPECT_EQ(error.find("[json.exception"), std::string::npos) << error;
    }
}

TEST(DataNode, AValueOfTheWrongKindNamesItsPlace) {
    const DataNode doc = parsed("{\"size\": \"big\",\n \"flag\": 1, \"list\": [1]}");
    try {
        (void)doc["size"].number();
        // Without this line a call that throws nothing would pass unnoticed.
        FAIL() << "a text read as a number";
    } catch (const DataError& e) {
        EXPECT_EQ(e.place, "table.json:1:10");
        EXPECT_EQ(e.problem, "expected a number, found a text");
    }
    // A number is not converted to a boolean, not even 1.
    EXPECT_THROW((void)doc["flag"].boolean(), DataError);
    EXPECT_THROW((void)doc["list"].value("x", 0.0f), DataError) << "a list has no members";
    EXPECT_EQ(doc.value("missing", 2.5f), 2.5f);
    EXPECT_EQ(doc["flag"].asInt(), 1);
}

TEST(DataNode, HostileTextsGiveAnErrorNotACrash) {
    // A parser that recurses once per bracket could run out of stack here, so the depth has to be
    // refused as an ordinary error.
    std::string deep(100000, '[');
    std::string error;
    EXPECT_TRUE(DataNode::parse(deep, "deep.json", error).missing());
    EXPECT_NE(error.find("nested too deeply"), std::string::npos) << error;
    // The byte 0xff cannot occur in UTF-8.
    EXPECT_TRUE(DataNode::parse("{\"a\": \"\xff\"}", "bytes.json", error).missing());
    EXPECT_EQ(error.rfind("bytes.json:1:", 0), 0u) << error;
    // The path to open and the name for messages are separate arguments, and the error shows just
    // the name. It also replaces the text left by the parse before.
    EXPECT_TRUE(DataNode::parseFile("/nonexistent/grumb/table.json", "table.json", error).missing());
    EXPECT_EQ(error, "table.json: cannot open file");
}

} // namespace
} // namespace grumb
