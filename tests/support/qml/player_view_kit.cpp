#include "qml/player_view_kit.h"

#include "player/player_queue.h"
#include "services/playback_progress.h"

#include <QDateTime>

PlayerViewKit::PlayerViewKit()
{
    TvPlayerScreenState::setStandInForTests({[this](QObject *parent) {
                                                 m_engine = new FakeViewEngine(parent);
                                                 return m_engine.data();
                                             },
                                             [this] { return services(); }});
}

QObject *PlayerViewKit::liveQueue(int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << QStringLiteral("|FR| Chaine <b>%1</b>").arg(i);
    return liveQueueNamed(names);
}

QObject *PlayerViewKit::liveQueueNamed(const QStringList &names)
{
    QList<LiveChannel> channels;
    for (const QString &name : names) {
        LiveChannel channel;
        channel.streamId = 100 + channels.size();
        channel.name = name;
        channels << channel;
    }
    return new PlayerQueueHolder(PlayerQueue::live(api(), channels));
}

QObject *PlayerViewKit::movieQueue(int count)
{
    QList<Movie> movies;
    for (int i = 0; i < count; ++i) {
        Movie movie;
        movie.streamId = 500 + i;
        movie.name = QStringLiteral("Film %1").arg(i);
        movie.containerExtension = QStringLiteral("mp4");
        movies << movie;
    }
    return new PlayerQueueHolder(PlayerQueue::movies(api(), movies));
}

QStringList PlayerViewKit::calls() const
{
    QStringList out;
    if (!m_engine)
        return out;
    for (const QString &call : std::as_const(m_engine->calls))
        out << (call.startsWith(QStringLiteral("open ")) ? QStringLiteral("open ") + call.section(QLatin1Char('/'), -1)
                                                          : call);
    return out;
}

void PlayerViewKit::resetCalls()
{
    if (m_engine)
        m_engine->calls.clear();
}

void PlayerViewKit::report(double position, double duration)
{
    if (!m_engine)
        return;
    m_engine->pos = position;
    m_engine->dur = duration;
    emit m_engine->durationReported(duration);
    emit m_engine->positionReported(position);
}

void PlayerViewKit::setStored(int positionSec, int durationSec)
{
    m_stored = positionSec;
    m_storedDuration = durationSec;
}

void PlayerViewKit::clear()
{
    m_saves.clear();
    m_syncs = 0;
    m_stored = -1;
    m_programme.clear();
    resetCalls();
}

XtreamApi PlayerViewKit::api()
{
    return XtreamApi({QStringLiteral("Liste"), QStringLiteral("u"), QStringLiteral("h:1"), QStringLiteral("p")});
}

PlayerScreenServices PlayerViewKit::services()
{
    PlayerScreenServices s;
    s.activeAccount = [] { return std::optional<qint64>(7); };
    s.lire = [this](qint64, qint64 id, QString type) -> QCoro::Task<std::optional<PlaybackProgress>> {
        if (m_stored < 0)
            co_return std::nullopt;
        co_return PlaybackProgress(type, id, 0, m_stored, m_storedDuration, {}, {}, {});
    };
    s.enregistrer = [this](qint64, QString type, qint64 id, qint64, qint64 position, qint64, QString,
                           QString) -> QCoro::Task<> {
        m_saves << QStringLiteral("%1 %2 %3").arg(type).arg(id).arg(position);
        co_return;
    };
    s.synchroniser = [this]() -> QCoro::Task<> {
        ++m_syncs;
        co_return;
    };
    s.basculerPleinEcran = []() -> QCoro::Task<bool> { co_return false; };
    s.quitterPleinEcran = []() -> QCoro::Task<bool> { co_return false; };
    s.currentTime = [] { return QDateTime::currentDateTime(); };
    s.shortEpg = [this](qint64) -> QCoro::Task<QList<EpgEntry>> {
        if (m_programme.isEmpty())
            co_return QList<EpgEntry>{};
        const QDateTime now = QDateTime::currentDateTime();
        co_return QList<EpgEntry>{{m_programme, {}, now.addSecs(-600), now.addSecs(1200)}};
    };
    return s;
}
