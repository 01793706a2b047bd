/*
 * Tests PropertyList. exactInteger gives an int64 for integers and for whole reals inside the
 * int64 range, and nullopt for every other kind of value. The accessors return a pointer to the
 * held value, or nullptr when the value is of another kind. Literals are checked to pick the kind
 * they spell.
 */
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>

#include <gtest/gtest.h>

#include "DormiscopeCore/platform/PropertyList.h"

using namespace DormiscopeCore;

TEST(PropertyList, ExactInteger) {
    constexpr auto min = std::numeric_limits<std::int64_t>::min();
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    struct Case {
        PropertyList value;
        std::optional<std::int64_t> integer;
    };
    // Reals convert only when whole and in range: 1.0 gives 1 and -0.0 gives 0, while 1.5, 1e-300,
    // infinity and NaN give nullopt. Booleans, text, data, dates and arrays never convert, even
    // when they hold a 1.
    const Case cases[] = {
        {0, 0},
        {-7, -7},
        {max, max},
        {min, min},
        {1.0, 1},
        {-0.0, 0},
        {-3.0, -3},
        {1.5, std::nullopt},
        {-0.5, std::nullopt},
        {1e-300, std::nullopt},
        // -2^63 fits; 2^63 is one past the largest integer.
        {-9223372036854775808.0, min},
        {9223372036854775808.0, std::nullopt},
        {1e19, std::nullopt},
        {-1e19, std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
        {true, std::nullopt},
        {false, std::nullopt},
        {"1", std::nullopt},
        {PropertyList::Data{1}, std::nullopt},
        {Instant::sinceReferenceDate(1), std::nullopt},
        {PropertyList::Array{1}, std::nullopt},
    };
    // The index goes into the failure message because Case carries no description.
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        EXPECT_EQ(cases[index].value.exactInteger(), cases[index].integer) << "case " << index;
    }
}

TEST(PropertyList, AccessorsAndKinds) {
    const PropertyList text = "AC Power";
    ASSERT_NE(text.text(), nullptr);
    EXPECT_EQ(*text.text(), "AC Power");
    EXPECT_EQ(text.dictionary(), nullptr);

    const PropertyList dictionary = PropertyDictionary{{"a", PropertyList::Array{1, "b"}}};
    ASSERT_NE(dictionary.dictionary(), nullptr);
    EXPECT_EQ(dictionary.text(), nullptr);
    EXPECT_EQ(dictionary.dictionary()->at("a"), (PropertyList::Array{1, "b"}));

    // A plain integer literal makes an integer, never a real or a boolean.
    EXPECT_NE(PropertyList(1), PropertyList(1.0));
    EXPECT_NE(PropertyList(1), PropertyList(true));
    // Text "1" and data holding the byte '1' are different kinds, so they compare unequal.
    EXPECT_NE(PropertyList("1"), PropertyList(PropertyList::Data{'1'}));
}
