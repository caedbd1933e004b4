/*
 * Gives the detail sheets' tests a provider whose answers they choose. A test stores a body per
 * action with `answer`, and the route set in SetUp looks it up when a request arrives, so answers
 * can be added or replaced in the middle of a test.
 */
#pragma once

#include "providers/content_provider.h"
#include "screens/player/player_opening.h"

#include "fresh_services.h"
#include "http_test_server.h"
#include "player_capture.h"
#include "records.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace test {

// The labels of a sheet's chips ([{label, ...}]).
inline QStringList chipLabels(const QVariantList &chips)
{
    // A chip without a label gives an empty string, so positions in the result match those in
    // `chips`.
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
    void SetUp() override
    {
        // Services are reset before the credentials are set, so the provider starts from the fresh
        // state.
        resetServices(m_dir.filePath(QStringLiteral("preferences.json")));
        m_server.route(QStringLiteral("/player_api.php"), [this](const HttpRequest &request) {
            return m_answers.value(request.query.queryItemValue(QStringLiteral("action")),
                                   HttpResponse::text("no such action", 404));
        });
        ContentProvider::instance()->setCredentials(credentials());
    }

    XtreamCredentials credentials() const
    {
        return {QStringLiteral("Salon"), QStringLiteral("u"), m_server.baseUrl(), QStringLiteral("p")};
    }
    void answer(const QString &action, const QByteArray &body, int status = 200)
    {
        // A second answer for the same action replaces the first; an action with none gets the
        // 404.
        m_answers.insert(action, HttpResponse::json(body, status));
    }

    QTemporaryDir m_dir;
    HttpTestServer m_server;
    QHash<QString, HttpResponse> m_answers;
    PlayerCapture m_played;
};

} // namespace test
