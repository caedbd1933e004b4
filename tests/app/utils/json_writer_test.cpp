#include "utils/json_writer.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

TEST(JsonObjectWriter, KeepsTheMembersInTheOrderWritten)
{
    const QList<JsonObjectWriter> items{JsonObjectWriter().add(u"z", 1).add(u"a", QJsonValue::Null),
                                        JsonObjectWriter()};
    const QByteArray text = JsonObjectWriter()
                                .add(u"zeta", QStringLiteral("\"Été\"\n\\ ✓"))
                                .add(u"alpha", true)
                                .add(u"big", qint64(9007199254740993))
                                .add(u"half", 0.5)
                                .add(u"items", items)
                                .add(u"none", QList<JsonObjectWriter>())
                                .toJson();

    EXPECT_EQ(QString::fromUtf8(text),
              QString::fromUtf8(R"({"zeta":"\"Été\"\n\\ ✓","alpha":true,"big":9007199254740993,"half":0.5,)"
                                R"("items":[{"z":1,"a":null},{}],"none":[]})"));
    // Valid JSON with the same content.
    QJsonParseError error;
    const QJsonObject read = QJsonDocument::fromJson(text, &error).object();
    EXPECT_EQ(error.error, QJsonParseError::NoError);
    EXPECT_EQ(read.value("zeta").toString(), QStringLiteral("\"Été\"\n\\ ✓"));
    EXPECT_EQ(JsonObjectWriter().toJson(), "{}");
}
