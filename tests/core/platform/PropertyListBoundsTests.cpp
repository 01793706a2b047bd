#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BinaryPropertyList.h"
#include "DormiscopeCore/platform/linux/PropertyListBounds.h"

using namespace DormiscopeCore::platform;

namespace {

// Two containers deep, so four elements deep in XML; ten values.
constexpr PropertyListBounds bounds{.depth = 2, .values = 10};

}  // namespace

// Markup that libplist steps over must not be counted, nor hide tags from the count.
TEST(PropertyListBounds, XmlElementsAreCountedAsLibplistReadsThem) {
    struct Case {
        const char* what;
        std::string xml;
        bool within;
    };
    const std::vector<Case> cases = {
        {"two containers", "<plist><dict><key>a</key><array><true/></array></dict></plist>", true},
        {"three containers", "<plist><dict><array><array/></array></dict></plist>", true},
        {"three containers, the innermost holding a value",
         "<plist><dict><array><array><true/><integer>1</integer></array></array></dict></plist>",
         false},
        {"the usual header",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST "
         "1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist "
         "version=\"1.0\"><dict><key>a</key><string>b</string></dict></plist>",
         true},
        // Markup that a reader who did not step over it would take for end tags, leaving the
        // arrays after it shallower than they are. What follows them is left open, as someone
        // hiding depth would leave it.
        {"end tags inside a comment",
         "<plist><dict><!--</dict></plist>--><array><array><integer>1</integer></array></array>",
         false},
        {"end tags inside a quoted text of a processing instruction",
         "<plist><dict><?x \"?></dict></plist>\"?><array><array><integer>1</integer></array>"
         "</array>",
         false},
        {"a text in CDATA",
         "<plist><dict><key>a</key><string><![CDATA[<b>]]></string></dict></plist>", true},
        {"end tags inside CDATA",
         "<plist><dict><key><![CDATA[</key></dict></plist>]]></key><array><array><integer>1"
         "</integer></array></array>",
         false},
        {"an attribute that ends like an empty element",
         "<plist a=\"/>\"><dict><array><array><integer>1</integer></array></array>", false},
        {"an internal DTD subset", "<!DOCTYPE plist [<!ENTITY a \"b\">]><plist><dict/></plist>",
         false},
        {"an end tag with nothing open", "</dict><plist><dict/></plist>", false},
        {"a comment left open", "<plist><dict/></plist><!--", false},
        {"a tag left open", "<plist><dict", false},
        {"a tag inside a tag", "<plist <dict>><dict/></plist>", false},
        {"no markup at all", "AC Power", true},
    };
    for (const auto& c : cases) EXPECT_EQ(xmlWithinBounds(c.xml, bounds), c.within) << c.what;
}

TEST(PropertyListBounds, BinaryObjectsAreWalkedWithTheirReferences) {
    struct Case {
        const char* what;
        std::string bytes;
        bool within;
    };
    std::vector<Case> cases;
    {
        BinaryPropertyList plist;
        const auto top = plist.array({1});
        plist.array({2});
        plist.integer(7);
        cases.push_back({"two containers", plist.bytes(top), true});
    }
    {
        BinaryPropertyList plist;
        const auto top = plist.array({1});
        plist.array({2});
        plist.array({});
        cases.push_back({"three containers", plist.bytes(top), false});
    }
    {
        // [one, one, one, one] with one = [1, 1]: 13 values once unfolded, in five objects.
        BinaryPropertyList plist;
        const auto top = plist.array({1, 1, 1, 1});
        plist.array({2, 2});
        plist.integer(1);
        cases.push_back({"an object named too often", plist.bytes(top), false});
    }
    {
        BinaryPropertyList plist;
        const auto top = plist.array({1, 1, 1});
        plist.array({2, 2});
        plist.integer(1);
        cases.push_back({"an object named a few times", plist.bytes(top), true});
    }
    {
        // [a, b] with a = [1] and b = [a]: a fits where it is named first, not inside b.
        BinaryPropertyList plist;
        const auto top = plist.array({1, 3});
        plist.array({2});
        plist.integer(1);
        plist.array({1});
        cases.push_back({"an object walked before, named again deeper", plist.bytes(top), false});
    }
    {
        BinaryPropertyList plist;
        const auto top = plist.array({0});
        cases.push_back({"a container inside itself", plist.bytes(top), false});
    }
    {
        BinaryPropertyList plist;
        const auto top = plist.dictionary({{1, 7}});
        plist.ascii("k");
        cases.push_back({"a reference to no object", plist.bytes(top), false});
    }
    {
        BinaryPropertyList plist;
        const auto top = plist.dictionary({{1, 2}});
        plist.ascii("k");
        plist.integer(3);
        const auto bytes = plist.bytes(top);
        cases.push_back({"a dictionary", bytes, true});
        cases.push_back({"the trailer cut off", bytes.substr(0, bytes.size() - 1), false});
        cases.push_back({"another magic", "bplist01" + bytes.substr(8), false});
        // The dictionary claims two entries, whose references then run into the next object.
        auto overlong = bytes;
        overlong[8] = '\xD9';
        cases.push_back({"references beyond the objects", overlong, false});
    }
    for (const auto& c : cases) EXPECT_EQ(binaryWithinBounds(c.bytes, bounds), c.within) << c.what;
}
