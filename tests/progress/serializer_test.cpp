// [progress][Serializer] XML text of types that list their fields.
#include "progress/Serializer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace rl {
namespace {

// Checks that objects which list their fields survive the way to XML text and back, that reading
// tolerates missing and unknown elements, and that faulty text gives no object instead of a
// half-filled one. Sample holds Inner both directly and in a vector, so nesting is covered as
// well. In both structs kSerialFields ties an element name to a member pointer, and the serializer
// works from that list in both directions.
struct Inner {
    int level = 0;
    std::vector<std::string> tags;
    static constexpr std::string_view kSerialName = "Inner";
    static constexpr auto kSerialFields =
        std::tuple{SerialField{"level", &Inner::level}, SerialField{"tags", &Inner::tags}};
};

struct Sample {
    int count = 0;
    float ratio = 0;
    double precise = 0;
    bool owned = false;
    std::string name;
    Inner inner;
    std::vector<float> values;
    std::vector<Inner> inners;
    // Names the root element; text with another root, such as <Other>, is refused.
    static constexpr std::string_view kSerialName = "Sample";
    static constexpr auto kSerialFields =
        std::tuple{SerialField{"count", &Sample::count},     SerialField{"ratio", &Sample::ratio},
                   SerialField{"precise", &Sample::precise}, SerialField{"owned", &Sample::owned},
                   SerialField{"name", &Sample::name},       SerialField{"inner", &Sample::inner},
                   SerialField{"values", &Sample::values},   SerialField{"inners", &Sample::inners}};
};

TEST(SerializerTest, ObjectsRoundTripThroughXmlText) {
    Sample s;
    s.count = -12;
    s.ratio = 0.1f;
    s.precise = 1.0 / 3.0;
    s.owned = true;
    // Outer spaces, markup characters, quotes and \r\n are what XML reading could trim or
    // normalise; the name must come back byte for byte.
    s.name = "  <Zbra\xC5\x88> & \"quotes\" 'n' \r\n ";
    // The empty tag must keep its place, giving three tags and not two.
    s.inner = {3, {"a", "", "b"}};
    s.values = {1.5f, -0.0f, std::numeric_limits<float>::infinity(), 3e38f};
    s.inners = {{1, {}}, {2, {"x"}}};

    const std::string xml = Serializer::SerializeObject(s);
    EXPECT_TRUE(
        xml.starts_with("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Sample>\n  <count>-12</count>\n"))
        << xml;
    // -0.0f compares equal to 0, so the sign is checked here in the text; comparing the vectors
    // would not notice its loss.
    EXPECT_NE(xml.find("<values>\n    <float>1.5</float>\n    <float>-0</float>\n    <float>INF</float>"),
              std::string::npos)
        << xml;

    const auto back = Serializer::DeserializeObject<Sample>(xml);
    ASSERT_TRUE(back.has_value()) << xml;
    EXPECT_EQ(back->count, -12);
    // Exact comparison on purpose: the text must carry enough digits to restore the same float,
    // and below it the same double.
    EXPECT_EQ(back->ratio, 0.1f);
    EXPECT_EQ(back->precise, 1.0 / 3.0);
    EXPECT_TRUE(back->owned);
    EXPECT_EQ(back->name, s.name);
    EXPECT_EQ(back->inner.level, 3);
    EXPECT_EQ(back->inner.tags, s.inner.tags);
    EXPECT_EQ(back->values, s.values);
    ASSERT_EQ(back->inners.size(), 2u);
    EXPECT_EQ(back->inners[1].tags, std::vector<std::string>{"x"});
}

TEST(SerializerTest, ReadingKeepsDefaultsForMissingFieldsAndSkipsWhatItDoesNotKnow) {
    // A byte order mark, a declaration naming utf-16 over UTF-8 bytes, a comment and an unknown
    // nested element must all be passed over.
    const auto s = Serializer::DeserializeObject<Sample>(
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-16\"?>\n<!-- saved -->\n"
        "<Sample xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
        "<unknown><deep>1</deep></unknown><count> 7 </count><name><![CDATA[a<b]]>&#x159;&#65;</name>"
        "<owned>1</owned><ratio>NaN</ratio></Sample>\n");
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->count, 7);
    // &#x159; becomes the bytes C5 99 and &#65; becomes A. The literal is split because \x99A
    // would be read as one escape.
    EXPECT_EQ(s->name,
              "a<b\xC5\x99"
              "A");
    EXPECT_TRUE(s->owned);
    EXPECT_TRUE(std::isnan(s->ratio));
    EXPECT_EQ(s->precise, 0.0);
    EXPECT_TRUE(s->values.empty());
}

TEST(SerializerTest, TextThatHoldsNoObjectGivesNothing) {
    // One bad value voids the whole object, even inside inner. 99999999999 does not fit an int,
    // and inf is refused although INF is the written form.
    const char* cases[] = {
        "",
        "   \n",
        "<?xml version=\"1.0\"?>",
        "not xml at all",
        "<Other><count>1</count></Other>",
        "<Sample><count>1</count>",
        "<Sample><count>1</Sample>",
        "<Sample><count>one</count></Sample>",
        "<Sample><count>99999999999</count></Sample>",
        "<Sample><ratio>inf</ratio></Sample>",
        "<Sample><owned>yes</owned></Sample>",
        "<Sample><name>&bogus;</name></Sample>",
        "<Sample></Sample><Sample></Sample>",
        "<Sample><inner><level>x</level></inner></Sample>",
    };
    for (const char* text : cases)
        EXPECT_FALSE(Serializer::DeserializeObject<Sample>(text).has_value()) << text;
    EXPECT_TRUE(Serializer::DeserializeObject<Sample>("<Sample />").has_value());
}

}  // namespace
}  // namespace rl
