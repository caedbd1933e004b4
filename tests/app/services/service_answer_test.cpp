#include "services/service_answer.h"

#include "core/errors.h"
#include "core/http_client.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

namespace {

QJsonValue member(const QByteArray &json) { return QJsonDocument::fromJson("{\"v\":" + json + "}").object().value("v"); }

HttpResponse answer(const QByteArray &body, const QByteArray &contentType)
{
    HttpResponse r;
    r.status = 200;
    r.body = body;
    r.headers = {{"Content-Type", contentType}};
    return r;
}

} // namespace

TEST(ServiceAnswer, ValuesReadThroughTheirTextForm)
{
    const struct
    {
        QByteArray json;
        QString text;
        qint64 integer;
    } cases[] = {
        {"12", "12", 12},      {"\"12\"", "12", 12},     {"\" 12 \"", " 12 ", 12}, {"12.0", "12", 12},
        {"1.5", "1.5", 0},     {"-3", "-3", -3},         {"null", "", 0},          {"true", "true", 0},
        {"\"abc\"", "abc", 0}, {"[1]", "[1]", 0},        {"\"\"", "", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.json.constData());
        EXPECT_EQ(ServiceAnswer::text(member(c.json)), c.text);
        EXPECT_EQ(ServiceAnswer::integer(member(c.json)), c.integer);
    }
    EXPECT_EQ(ServiceAnswer::text(QJsonObject().value("absent"), "fallback"), "fallback");
    EXPECT_EQ(ServiceAnswer::text(member("null"), "fallback"), "fallback");
    EXPECT_EQ(ServiceAnswer::text(member("\"\""), "fallback"), "");
}

TEST(ServiceAnswer, DecodesByTheContentTypeCharset)
{
    EXPECT_EQ(ServiceAnswer::decodeObject(answer("{\"n\":\"caf\xc3\xa9\"}", "application/json")).value("n").toString(),
              QString::fromUtf8("café"));
    EXPECT_EQ(ServiceAnswer::decodeObject(answer("{\"n\":\"caf\xe9\"}", "text/html")).value("n").toString(),
              QString::fromUtf8("café"));
    EXPECT_EQ(ServiceAnswer::decodeObject(answer("{\"n\":\"caf\xe9\"}", "application/json; charset=\"latin1\""))
                  .value("n")
                  .toString(),
              QString::fromUtf8("café"));
    EXPECT_THROW(ServiceAnswer::decode(answer("{\"n\":\"caf\xe9\"}", "application/json")), FormatException);
    EXPECT_THROW(ServiceAnswer::decode(answer("{\"n\":\"caf\xc3\xa9\"}", "text/plain; charset=us-ascii")),
                 FormatException);
    EXPECT_THROW(ServiceAnswer::decode(answer("", "application/json")), FormatException);
    EXPECT_THROW(ServiceAnswer::decode(answer("1,2", "application/json")), FormatException);
    EXPECT_EQ(ServiceAnswer::decode(answer("true", "application/json")), QJsonValue(true));
    EXPECT_THROW(ServiceAnswer::decodeObject(answer("[]", "application/json")), TypeException);
}
