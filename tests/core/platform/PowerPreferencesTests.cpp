#include <cstdint>
#include <limits>
#include <optional>
#include <plist/plist.h>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BinaryPropertyList.h"
#include "DormiscopeCore/platform/SystemPower.h"
#include "DormiscopeCore/platform/linux/PowerPreferences.h"
#include "FifoDeadline.h"
#include "TemporaryFolder.h"

using namespace DormiscopeCore;

namespace {

using PowerPreferences = TemporaryFolder;

// Every kind of value an XML property list can hold.
const std::string xmlPreferences = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
	<key>AC Power</key>
	<dict>
		<key>DarkWakeBackgroundTasks</key>
		<integer>1</integer>
		<key>System Sleep Timer</key>
		<integer>0</integer>
	</dict>
	<key>Battery Power</key>
	<dict>
		<key>Hibernate Mode</key>
		<integer>-3</integer>
		<key>Largest</key>
		<integer>9223372036854775807</integer>
		<key>Ratio</key>
		<real>0.25</real>
	</dict>
	<key>Enabled</key>
	<true/>
	<key>Disabled</key>
	<false/>
	<key>Café</key>
	<string>Grüße</string>
	<key>Bytes</key>
	<data>AQID</data>
	<key>Changed</key>
	<date>2001-01-01T00:01:40Z</date>
	<key>Order</key>
	<array>
		<string>AC Power</string>
		<integer>2</integer>
		<array/>
		<dict/>
	</array>
</dict>
</plist>
)";

PropertyDictionary expectedPreferences() {
    return {
        {"AC Power", PropertyDictionary{{"DarkWakeBackgroundTasks", 1}, {"System Sleep Timer", 0}}},
        {"Battery Power", PropertyDictionary{{"Hibernate Mode", -3},
                                             {"Largest", std::numeric_limits<std::int64_t>::max()},
                                             {"Ratio", 0.25}}},
        {"Enabled", true},
        {"Disabled", false},
        {"Café", "Grüße"},
        {"Bytes", PropertyList::Data{1, 2, 3}},
        {"Changed", Instant::sinceReferenceDate(100)},
        {"Order", PropertyList::Array{"AC Power", 2, PropertyList::Array{}, PropertyDictionary{}}},
    };
}

/// `root` in libplist's binary encoding; takes ownership of `root`.
std::string binary(plist_t root) {
    char* bytes = nullptr;
    std::uint32_t length = 0;
    plist_to_bin(root, &bytes, &length);
    std::string encoded(bytes, length);
    plist_to_bin_free(bytes);
    plist_free(root);
    return encoded;
}

plist_t fromXml(const std::string& xml) {
    plist_t root = nullptr;
    plist_from_xml(xml.data(), static_cast<std::uint32_t>(xml.size()), &root);
    return root;
}

}  // namespace

TEST_F(PowerPreferences, ReadsXml) {
    EXPECT_EQ(platform::readPowerPreferences(file("prefs.plist", xmlPreferences)),
              expectedPreferences());
}

TEST_F(PowerPreferences, ReadsBinary) {
    // The binary encoding also has keyed-archive UIDs, and integers beyond the signed range.
    plist_t root = fromXml(xmlPreferences);
    ASSERT_NE(root, nullptr);
    plist_dict_set_item(root, "Archived", plist_new_uid(7));
    plist_dict_set_item(root, "All bits",
                        plist_new_uint(std::numeric_limits<std::uint64_t>::max()));
    auto expected = expectedPreferences();
    expected.emplace("Archived", 7);
    expected.emplace("All bits", -1);

    EXPECT_EQ(platform::readPowerPreferences(file("prefs.plist", binary(root))), expected);
}

TEST_F(PowerPreferences, AnythingButADictionaryFileIsAbsent) {
    const std::string cases[] = {
        "",
        "not a property list",
        "bplist00",
        "bplist00\x01\x02\x03garbage",
        binary(fromXml(xmlPreferences)).substr(0, 40),
        R"(<?xml version="1.0"?><plist version="1.0"><dict><key>AC Power</key>)",
        R"(<plist version="1.0"><array><dict/></array></plist>)",
        R"(<plist version="1.0"><string>AC Power</string></plist>)",
        binary(fromXml(R"(<plist version="1.0"><array><dict/></array></plist>)")),
    };
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        EXPECT_EQ(platform::readPowerPreferences(file("prefs.plist", cases[index])), std::nullopt)
            << "case " << index;
    }
    EXPECT_EQ(platform::readPowerPreferences(root_ / "missing.plist"), std::nullopt);
    EXPECT_EQ(platform::readPowerPreferences(root_), std::nullopt);
}

// Files nested hundreds of thousands of levels deep overflowed the stack inside libplist, and
// tens of thousands cost seconds on every read; anything nested deeper than real preferences ever
// are is unreadable now, in both encodings, and refused before libplist sees it.
TEST_F(PowerPreferences, ContainersNestedTooDeepMakeTheFileUnreadable) {
    // The top-level dictionary holding `depth - 1` further containers, each inside the last.
    const auto nestedXml = [](int depth, bool arrays) {
        std::string open;
        std::string close;
        for (int level = 1; level < depth; ++level) {
            open += arrays ? "<array>" : "<key>k</key><dict>";
            close += arrays ? "</array>" : "</dict>";
        }
        const std::string firstKey = arrays ? "<key>k</key>" : "";
        return "<plist version=\"1.0\"><dict>" + firstKey + open + close + "</dict></plist>";
    };
    const auto nestedBinary = [](int depth, bool arrays) {
        BinaryPropertyList plist;
        const auto key = plist.ascii("k");
        // Object 1 is the top level, each object after it the container inside the one before.
        for (int level = 1; level <= depth; ++level) {
            const auto inside = level < depth ? std::vector{key + level + 1}
                                              : std::vector<BinaryPropertyList::Object>{};
            if (arrays && level > 1) {
                plist.array(inside);
            } else if (inside.empty()) {
                plist.dictionary({});
            } else {
                plist.dictionary({{key, inside.front()}});
            }
        }
        return plist.bytes(key + 1);
    };
    struct Case {
        int depth;
        bool arrays;
        bool readable;
    };
    for (const auto& c : {Case{2, false, true}, Case{64, false, true}, Case{64, true, true},
                          Case{65, false, false}, Case{65, true, false}, Case{50000, true, false},
                          Case{200000, false, false}, Case{200000, true, false}}) {
        const std::string title = std::to_string(c.depth) + (c.arrays ? " arrays" : " dicts");
        EXPECT_EQ(platform::parsePowerPreferences(nestedXml(c.depth, c.arrays)).has_value(),
                  c.readable)
            << title << ", XML";
        EXPECT_EQ(platform::parsePowerPreferences(nestedBinary(c.depth, c.arrays)).has_value(),
                  c.readable)
            << title << ", binary";
    }
}

// The binary encoding may name one object from many places, and libplist builds a copy for each:
// forty arrays that each name the next one twice unfold to 2^40 values.
TEST_F(PowerPreferences, ObjectsNamedTooOftenMakeTheFileUnreadable) {
    const auto doubling = [](int levels) {
        BinaryPropertyList plist;
        const auto key = plist.ascii("k");
        const auto top = plist.dictionary({{key, key + 2}});
        for (int level = 1; level < levels; ++level)
            plist.array({top + level + 1, top + level + 1});
        plist.array({});
        return plist.bytes(top);
    };
    // Three levels unfold to 15 values: each copy is read.
    using Array = PropertyList::Array;
    const Array last;
    const Array middle{last, last};
    EXPECT_EQ(platform::parsePowerPreferences(doubling(3)),
              (PropertyDictionary{{"k", Array{middle, middle}}}));
    EXPECT_EQ(platform::parsePowerPreferences(doubling(40)), std::nullopt);

    // {"k": a} with a = [a].
    BinaryPropertyList cycle;
    const auto top = cycle.dictionary({{1, 2}});
    cycle.ascii("k");
    cycle.array({2});
    EXPECT_EQ(platform::parsePowerPreferences(cycle.bytes(top)), std::nullopt);
}

// Launch and every read of the live status go through the preferences file; none may wait on it,
// nor read a file far larger than preferences ever are.
TEST_F(PowerPreferences, FilesThatAreNoPreferencesAreRefusedUnread) {
    const auto fifo = this->fifo("fifo.plist");
    std::optional<PropertyDictionary> read = PropertyDictionary{};
    EXPECT_TRUE(endsWithoutAWriter(fifo, [&] { read = platform::readPowerPreferences(fifo); }));
    EXPECT_EQ(read, std::nullopt);

    // Readable, but padded with a comment to just above the limit.
    const std::string body =
        "<plist version=\"1.0\"><dict><key>Enabled</key><true/></dict></plist>";
    const auto padded = [&](std::size_t size) {
        return "<!--" + std::string(size - body.size() - 7, ' ') + "-->" + body;
    };
    EXPECT_EQ(platform::readPowerPreferences(
                  file("limit.plist", padded(platform::maximumPreferencesSize))),
              (PropertyDictionary{{"Enabled", true}}));
    EXPECT_EQ(platform::readPowerPreferences(
                  file("large.plist", padded(platform::maximumPreferencesSize + 1))),
              std::nullopt);
}

// libplist stops the process when asked in the usual way for a text that holds a NUL character,
// and a binary file can hold them in its UTF-16 texts.
TEST_F(PowerPreferences, TextsKeepTheirNulCharacters) {
    // {"Name": "é\0b", "Né\0me": 1} in the binary encoding.
    const std::string bytes(
        "bplist00\xd2\x01\x02\x03\x04TNamee\x00N\x00\xe9\x00\x00\x00m\x00\x65\x63\x00\xe9\x00\x00"
        "\x00\x62\x10\x01\x08\x0d\x12\x1d$\x00\x00\x00\x00\x00\x00\x01\x01\x00\x00\x00\x00\x00\x00"
        "\x00\x05\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00&",
        75);
    EXPECT_EQ(platform::readPowerPreferences(file("prefs.plist", bytes)),
              (PropertyDictionary{{"Name", std::string("\u00e9\0b", 4)},
                                  {std::string("N\u00e9\0me", 6), 1}}));
}
