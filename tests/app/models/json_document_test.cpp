/*
 * Checks that JSON text is parsed into a tree, that values are read from it leniently, and that
 * what the writer produces reads back the same. Most tests are tables: each row's JSON is put into
 * a small object under "v", parsed, and the element is compared with the expected text, integer or
 * real, where an empty optional means that no such form exists. Elements point into the tree of
 * their document, so a document has to stay alive while its elements are read. The last two tests
 * cover memory: trees must survive buffer reuse, and parsing in place must neither depend on nor
 * keep the caller's bytes.
 */
#include "core/errors.h"
#include "models/json_document.h"
#include "models/json_value.h"
#include "utils/json_writer.h"

#include <gtest/gtest.h>
#include <simdjson.h>

#include <limits>
#include <memory>
#include <optional>

namespace {

// The value of "v" in a one-member object (null included).
simdjson::dom::element valueOf(const JsonDocument &document)
{
    // The returned element is a view into the document's tree, so callers keep the document in a
    // named variable. A missing "v" makes value() throw, which fails the test.
    return document.root().at_key("v").value();
}

JsonDocument wrap(const QByteArray &json)
{
    // The JSON is pasted in unquoted, so a row that means a string must bring its own quotes: "5"
    // yields a number, "\"5\"" a text.
    return JsonDocument::parse("{\"v\":" + json + "}");
}

} // namespace

TEST(JsonDocument, TextFormOfEveryValue)
{
    const struct
    {
        QByteArray json;
        // An empty text and no text are different results: "" gives an empty string, while null,
        // arrays and objects give nullopt.
        std::optional<QString> text;
    } cases[] = {
        {"\"abc\"", QStringLiteral("abc")},
        {"\"\"", QStringLiteral("")},
        {"\"caf\\u00e9 \\/ \\ud83c\\udfac\"", QStringLiteral("café / 🎬")},
        {"5", QStringLiteral("5")},
        {"-0", QStringLiteral("0")},
        {"5.0", QStringLiteral("5.0")},
        {"7.5", QStringLiteral("7.5")},
        {"0.1", QStringLiteral("0.1")},
        {"1e2", QStringLiteral("100.0")},
        {"123456789.0", QStringLiteral("123456789.0")},
        {"1e21", QStringLiteral("1e+21")},
        {"1.5e-7", QStringLiteral("1.5e-7")},
        {"0.000001", QStringLiteral("0.000001")},
        {"-0.0", QStringLiteral("-0.0")},
        {"9223372036854775807", QStringLiteral("9223372036854775807")},
        {"18446744073709551615", QStringLiteral("18446744073709551615")},
        {"true", QStringLiteral("true")},
        {"false", QStringLiteral("false")},
        {"null", std::nullopt},
        {"[1]", std::nullopt},
        {"{}", std::nullopt},
    };
    // Integers and reals keep distinct forms. 5 reads as "5" but 5.0 as "5.0", and 1e2 becomes
    // "100.0" because an exponent makes it a real. Likewise -0 is an integer and loses its sign,
    // while -0.0 keeps it.
    for (const auto &c : cases) {
        const JsonDocument document = wrap(c.json);
        EXPECT_EQ(jsonvalue::text(valueOf(document)), c.text) << c.json.constData();
    }
}

TEST(JsonDocument, IntegersAndRealsReadThroughTheirTextForm)
{
    // A double cannot hold 2^63 - 1 exactly, so double(kMax) rounds up to 9223372036854775808.0.
    // The rows for ...807 and ...808 therefore expect the same real, though only the first has an
    // integer.
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    constexpr qint64 kMin = std::numeric_limits<qint64>::min();
    const struct
    {
        QByteArray json;
        // Present only if the whole text, after trimming white space (U+00A0 and U+3000 included),
        // is an integer within qint64. A fraction rules it out even when it is zero, so 5.0 has no
        // integer.
        std::optional<qint64> integer;
        // Overflow and underflow differ: "1e400" has no real, while "1e-400" becomes 0.0.
        // Hexadecimal, NaN and Infinity spellings are refused.
        std::optional<double> real;
    } cases[] = {
        {"42", 42, 42.0},
        {"\"42\"", 42, 42.0},
        {"\" +7 \"", 7, 7.0},
        {"\"-3\"", -3, -3.0},
        {"\"\\u00a05\\u3000\"", 5, 5.0},
        {"5.0", std::nullopt, 5.0},
        {"\"5.0\"", std::nullopt, 5.0},
        {"12.5", std::nullopt, 12.5},
        {"\"6.8\"", std::nullopt, 6.8},
        {"\" 1e3 \"", std::nullopt, 1000.0},
        {"\".5\"", std::nullopt, 0.5},
        {"\"\"", std::nullopt, std::nullopt},
        {"\"abc\"", std::nullopt, std::nullopt},
        {"\"0x1F\"", std::nullopt, std::nullopt},
        {"\"NaN\"", std::nullopt, std::nullopt},
        {"\"Infinity\"", std::nullopt, std::nullopt},
        {"\"1e400\"", std::nullopt, std::nullopt},
        {"\"1e-400\"", std::nullopt, 0.0},
        {"\"9223372036854775807\"", kMax, double(kMax)},
        {"\"-9223372036854775808\"", kMin, double(kMin)},
        {"\"9223372036854775808\"", std::nullopt, 9223372036854775808.0},
        {"9223372036854775808", std::nullopt, 9223372036854775808.0},
        {"true", std::nullopt, std::nullopt},
        {"null", std::nullopt, std::nullopt},
        {"[]", std::nullopt, std::nullopt},
    };
    for (const auto &c : cases) {
        const JsonDocument document = wrap(c.json);
        EXPECT_EQ(jsonvalue::integer(valueOf(document)), c.integer) << c.json.constData();
        EXPECT_EQ(jsonvalue::real(valueOf(document)), c.real) << c.json.constData();
    }
}

TEST(JsonDocument, MembersLastKeyWinsAndNullIsAbsent)
{
    // For a repeated key the last member decides even when it is null: "m" is absent and does not
    // fall back to the earlier 3.
    const JsonDocument document = JsonDocument::parse(R"({"a":1,"a":"2","n":null,"m":3,"m":null})");
    EXPECT_EQ(jsonvalue::integer(document.root(), "a"), 2);
    EXPECT_FALSE(jsonvalue::member(document.root(), "n"));
    EXPECT_FALSE(jsonvalue::member(document.root(), "m"));
    EXPECT_FALSE(jsonvalue::member(document.root(), "missing"));

    // Looking up a key in something other than an object counts as absent, not as an error.
    const JsonDocument array = JsonDocument::parse("[1]");
    EXPECT_FALSE(jsonvalue::member(array.root(), "a"));
}

TEST(JsonDocument, NumbersBeyondTheNumberTypesReadAsTheirText)
{
    // One such number must not cost the whole document: it reads as its text.
    const struct
    {
        QByteArray json;
        QString text;
        // Empty in the row for 18446744073709551615 too: that value fits an unsigned 64-bit number
        // in the tree but not a qint64.
        std::optional<qint64> integer;
        std::optional<double> real;
    } cases[] = {
        {"99999999999999999999", "99999999999999999999", std::nullopt, 1e20},
        {"18446744073709551616", "18446744073709551616", std::nullopt, 18446744073709551616.0},
        {"-9223372036854775809", "-9223372036854775809", std::nullopt, -9223372036854775809.0},
        {"123456789012345678901234567890", "123456789012345678901234567890", std::nullopt, 1.2345678901234568e29},
        {"1e400", "1e400", std::nullopt, std::nullopt},
        {"-2.5E+309", "-2.5E+309", std::nullopt, std::nullopt},
        {"123e999999999999999999999", "123e999999999999999999999", std::nullopt, std::nullopt},
        // Exponents at the very end of the integer range.
        {"5e9223372036854775807", "5e9223372036854775807", std::nullopt, std::nullopt},
        {"5e9223372036854775806", "5e9223372036854775806", std::nullopt, std::nullopt},
        {"0.05E+9223372036854775807", "0.05E+9223372036854775807", std::nullopt, std::nullopt},
        // What fits keeps its number form: a real too small to tell from
        // zero is zero.
        {"1e-400", "0.0", std::nullopt, 0.0},
        {"18446744073709551615", "18446744073709551615", std::nullopt, 18446744073709551615.0},
        {"-9223372036854775808", "-9223372036854775808", std::numeric_limits<qint64>::min(), -9223372036854775808.0},
    };
    for (const auto &c : cases) {
        // Every row is surrounded by traps: "s" holds number-like characters around an escaped
        // quote, which must not be mistaken for the end of the string, and "a" holds another
        // oversized number after the value under test.
        const JsonDocument document = JsonDocument::parse(R"({"s":"1e400 \" 99999999999999999999","v":)" + c.json
                                                          + R"(,"a":[1e999,2]})");
        EXPECT_EQ(jsonvalue::text(valueOf(document)), c.text) << c.json.constData();
        EXPECT_EQ(jsonvalue::integer(valueOf(document)), c.integer) << c.json.constData();
        EXPECT_EQ(jsonvalue::real(valueOf(document)), c.real) << c.json.constData();
        // Texts keep their characters; every number that fits stays one.
        EXPECT_EQ(jsonvalue::text(document.root(), "s"), QStringLiteral("1e400 \" 99999999999999999999"));
        // The 2 follows the oversized 1e999 in the same array, so this shows that only the number
        // that does not fit turns into text.
        EXPECT_EQ(document.root().at_key("a").at(1).value().type(), simdjson::dom::element_type::INT64);
    }
    // A text that is not JSON for another reason still is not.
    for (const QByteArray &text : {QByteArray("[99999999999999999999,"), QByteArray("[1e400 2]"), QByteArray("[01e400]")})
        EXPECT_THROW(JsonDocument::parse(text), FormatException) << text.constData();
}

TEST(JsonDocument, RejectsTextThatIsNotJson)
{
    // In order: empty input, a truncated array, content after the root value, a byte that is not
    // valid UTF-8, and a leading byte order mark. Failures print hex because some of these bytes
    // are not printable.
    for (const QByteArray &text : {QByteArray(), QByteArray("[1,"), QByteArray("[1] x"), QByteArray("{\"a\":\"\xFF\"}"),
                                  QByteArray("\xEF\xBB\xBF[1]")})
        EXPECT_THROW(JsonDocument::parse(text), FormatException) << text.toHex().constData();
}

TEST(JsonDocument, WriterEscapesTextsAndReadsBackTheSameValues)
{
    const QString tricky = QStringLiteral("\"quoted\" \\ back/slash\n\t\x01 é € 🎬");
    JsonWriter writer;
    writer.beginArray();
    writer.beginObject();
    writer.key("s");
    writer.string(tricky);
    writer.key("i");
    writer.integer(std::numeric_limits<qint64>::min());
    writer.key("r");
    writer.real(5.0);
    writer.key("tiny");
    writer.real(1.5e-7);
    writer.key("b");
    writer.boolean(true);
    writer.key("absent");
    // An empty optional is written as null and its key stays in the output.
    writer.string(std::optional<QString>());
    writer.endObject();
    // Written straight after a closed object, so the writer itself has to supply the comma, as the
    // expected "},7]" shows.
    writer.integer(7);
    writer.endArray();
    const QByteArray json = writer.take();
    EXPECT_TRUE(json.startsWith(R"([{"s":"\"quoted\" \\ back/slash\n\t\u0001 )")) << json.constData();
    EXPECT_TRUE(json.endsWith(R"("i":-9223372036854775808,"r":5.0,"tiny":1.5e-7,"b":true,"absent":null},7])"))
        << json.constData();

    const JsonDocument document = JsonDocument::parse(json);
    const simdjson::dom::element object = document.root().at(0).value();
    EXPECT_EQ(jsonvalue::text(object, "s"), tricky);
    EXPECT_EQ(jsonvalue::integer(object, "i"), std::numeric_limits<qint64>::min());
    // Had the writer shortened 5.0 to 5, it would read back as an integer with the text "5".
    EXPECT_EQ(jsonvalue::text(object, "r"), QStringLiteral("5.0"));
    EXPECT_EQ(jsonvalue::real(object, "tiny"), 1.5e-7);

    // A lone surrogate has no UTF-8 form.
    JsonWriter lone;
    // The surrogate is replaced by U+FFFD, whose UTF-8 bytes are EF BF BD. A single value is also
    // written without any enclosing array or object.
    lone.string(QString(QChar(0xD800)));
    EXPECT_EQ(lone.take(), "\"\xEF\xBF\xBD\"");
}

TEST(JsonDocument, DocumentsKeepTheirTreesWhileBuffersAreReused)
{
    // Held in an optional so that reset() can destroy this document in the middle of the test
    // while its copy lives on.
    std::optional<JsonDocument> first = JsonDocument::parse(R"({"v":"first"})");
    // The 4 MiB of padding makes this document need far more room than its neighbours.
    const JsonDocument second = JsonDocument::parse(R"({"v":"second","pad":")" + QByteArray(4 << 20, 'x') + "\"}");
    EXPECT_EQ(jsonvalue::text(first->root(), "v"), QStringLiteral("first"));
    const JsonDocument copy = *first;
    first.reset();
    // The copy still holds the tree; new documents get other buffers.
    const JsonDocument third = JsonDocument::parse(R"({"v":"third"})");
    // Called while copy, second and third are still alive, so it must leave their trees alone, and
    // the parse after it must work without the released buffers.
    JsonDocument::releaseIdleBuffers();
    const JsonDocument fourth = JsonDocument::parse(R"({"v":"fourth"})");
    // All texts are read only after the last successful parse, so a buffer reused while still in
    // use would show up here as a wrong text.
    EXPECT_EQ(jsonvalue::text(copy.root(), "v"), QStringLiteral("first"));
    EXPECT_EQ(jsonvalue::text(second.root(), "v"), QStringLiteral("second"));
    EXPECT_EQ(jsonvalue::text(third.root(), "v"), QStringLiteral("third"));
    EXPECT_EQ(jsonvalue::text(fourth.root(), "v"), QStringLiteral("fourth"));
    // A failed parse gives its buffers back untouched for the next one.
    EXPECT_THROW(JsonDocument::parse("{\"v\":"), FormatException);
    EXPECT_EQ(jsonvalue::text(JsonDocument::parse(R"({"v":"fifth"})").root(), "v"), QStringLiteral("fifth"));
}

TEST(JsonDocument, TextParsedWhereItLiesIgnoresTheBytesAfterIt)
{
    // The bare word error is not valid JSON, so it cannot be confused with the output of a parsed
    // tree.
    const auto minified = [](const std::optional<JsonDocument> &document) {
        return document ? simdjson::to_string(document->root()) : std::string("error");
    };
    // Only FormatException counts as a rejected text; any other exception escapes and fails the
    // test.
    const auto parsed = [](QByteArrayView text, qsizetype readableAfter) -> std::optional<JsonDocument> {
        try {
            return JsonDocument::parse(text, readableAfter);
        } catch (const FormatException &) {
            return std::nullopt;
        }
    };
    const qsizetype padding = JsonDocument::readablePadding();
    // Complete and truncated texts are mixed. With the bytes below, 12 followed by 9 could be read
    // as 129, and "[1" followed by "]" could look complete. The last text takes the path for
    // numbers that do not fit.
    for (const QByteArray &text : {QByteArray(R"([1,"ab",{"c":2.5}])"), QByteArray("12"), QByteArray("true"),
                                  QByteArray(R"("tail\\")"), QByteArray("[1"), QByteArray(R"({"a":"b)"),
                                  QByteArray("[99999999999999999999]")}) {
        for (const char after : {'9', '"', ']', '\\', '\xFF'}) {
            // Bytes that would continue the text, owned by a buffer freed
            // before the tree is read.
            auto buffer = std::make_unique<QByteArray>(text + QByteArray(padding, after));
            // The view covers only the text, while the second argument states how many bytes after
            // it may be read. The buffer was built with exactly that many.
            const std::optional<JsonDocument> inPlace = parsed(QByteArrayView(*buffer).first(text.size()), padding);
            buffer.reset();
            // The reference is the same text parsed with no readable bytes promised after it, so
            // both ways must agree on the tree or both must reject the text.
            EXPECT_EQ(minified(inPlace), minified(parsed(text, 0))) << text.constData() << " then " << after;
        }
    }
}
