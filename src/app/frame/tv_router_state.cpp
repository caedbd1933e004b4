#include "frame/tv_router_state.h"

#include "core/errors.h"
#include "core/preferences.h"
#include "frame/log_categories.h"
#include "providers/content_provider.h"
#include "services/credentials_store.h"
#include "services/playlist_identity.h"
#include "services/user_data_records.h"
#include "utils/run_detached.h"

#include <QDebug>

TVRouterState::TVRouterState(QObject *parent)
    : QObject(parent)
{
}

QString TVRouterState::screenName() const
{
    switch (m_stage) {
    case Stage::Pairing:
        return QStringLiteral("TVPairingScreen");
    case Stage::Home:
        return QStringLiteral("TvHomeScreen");
    case Stage::Loading:
        break;
    }
    return {};
}

void TVRouterState::setStage(Stage stage)
{
    if (m_stage == stage)
        return;
    m_stage = stage;
    emit stageChanged();
}

void TVRouterState::charger()
{
    const quint64 generation = ++m_generation;
    setStage(Stage::Loading);
    runDetached(run(QPointer<TVRouterState>(this), generation));
}

QCoro::Task<> TVRouterState::run(QPointer<TVRouterState> self, quint64 generation)
{
    std::optional<XtreamCredentials> identifiants;
    try {
        QCoro::Task<std::optional<XtreamCredentials>> lecture = _loadTVXtream(QPointer<QObject>(self.data()));
        identifiants = co_await std::move(lecture);
    } catch (const std::exception &e) {
        // Any failure leads to pairing.
        qCWarning(lcShell).noquote() << QStringLiteral("TVRouter: connexion enregistrée illisible (") + errorText(e)
                                            + QStringLiteral(")");
        identifiants.reset();
    }
    if (!self || self->m_generation != generation)
        co_return;
    self->setStage(identifiants ? Stage::Home : Stage::Pairing);
}

QCoro::Task<std::optional<XtreamCredentials>> TVRouterState::_loadTVXtream(QPointer<QObject> contexte)
{
    const std::optional<QString> mode = Preferences::instance().getString(QStringLiteral("login_mode"));
    if (mode != QStringLiteral("xtream"))
        co_return std::nullopt;

    QCoro::Task<std::optional<XtreamCredentials>> lecture = CredentialsStore::lireXtream();
    const std::optional<XtreamCredentials> identifiants = co_await std::move(lecture);
    if (!identifiants)
        co_return std::nullopt;

    QCoro::Task<bool> identite = PlaylistIdentity::reconcilier(*identifiants);
    co_await std::move(identite);

    if (contexte)
        ContentProvider::instance()->setCredentials(*identifiants);
    co_return std::optional<XtreamCredentials>(*identifiants);
}
