#pragma once

#include "providers/content_provider.h"
#include "screens/player/player_opening.h"

#include "fresh_services.h"
#include "http_test_server.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace test {

inline Movie film(qint64 id, const QString &name = {})
{
    Movie m;
    m.streamId = id;
    m.name = name.isEmpty() ? QStringLiteral("Film %1").arg(id) : name;
    return m;
}

// The labels of a sheet's chips ([{label, ...}]).
inline QStringList chipLabels(const QVariantList &chips)
{
    QStringList out;
    for (const QVariant &chip : chips)
        out << chip.toMap().value(QStringLiteral("label")).toString();
    return out;
}

// The detail sheets' tests: fresh services, a provider answering per
// "action" from `answer`, and the player's openings recorded in `m_played`.
class DetailSheetTest : public ::testing::Test
{
protected:
    struct Played
    {
        QList<PlayerItem> queue;
        int start = -1;
        QString title;
        int count = 0;
    };

    void SetUp() override
    {
        resetServices(m_dir.filePath(QStringLiteral("preferences.json")));
        m_server.route(QStringLiteral("/player_api.php"), [this](const HttpRequest &request) {
            return m_answers.value(request.query.queryItemValue(QStringLiteral("action")),
                                   HttpResponse::text("no such action", 404));
        });
        ContentProvider::instance()->setCredentials(credentials());
        PlayerOpening::setRoutePusherForTests([this](QList<PlayerItem> queue, int start, QString title) -> QCoro::Task<> {
            m_played.queue = std::move(queue);
            m_played.start = start;
            m_played.title = std::move(title);
            ++m_played.count;
            co_return;
        });
    }
    void TearDown() override { PlayerOpening::setRoutePusherForTests({}); }

    XtreamCredentials credentials() const
    {
        return {QStringLiteral("Salon"), QStringLiteral("u"), m_server.baseUrl(), QStringLiteral("p")};
    }
    void answer(const QString &action, const QByteArray &body, int status = 200)
    {
        m_answers.insert(action, HttpResponse::json(body, status));
    }

    QTemporaryDir m_dir;
    HttpTestServer m_server;
    QHash<QString, HttpResponse> m_answers;
    Played m_played;
};

} // namespace test
