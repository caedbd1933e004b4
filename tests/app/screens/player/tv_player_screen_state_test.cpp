// The player view's course on virtual time, with a stand-in engine and
// stand-in services: which entry plays, what is saved and when, the resume
// question, failure, closing, and the rules of the keys and gestures.
#include "screens/player/tv_player_screen_state.h"

#include "manual_clock.h"
#include "player/player_engine.h"
#include "player/stream_watchdog.h"
#include "services/player_prefs_service.h"
#include "services/xtream_api.h"

#include <QCoroSignal>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Records what the view orders and emits reports only when a test asks for them or when it is
// stopped. No position ever advances by itself.
class FakeEngine final : public PlayerEngine
{
public:
    void openUrl(const QString &url) override { opens.append(url); }
    bool isPlaying() const override { return true; }
    double position() const override { return pos; }
    double duration() const override { return dur; }
    MediaTracks tracks() const override { return trackList; }
    void togglePlay() override { ++toggles; }
    void seek(double seconds) override { seeks.push_back(seconds); }
    void setVolume(double volume) override { volumes.push_back(volume); }
    // Nothing is awaited here, so the reports of 0 go out while the caller is still closing. A
    // view that saved after them would store 0 instead of the position reached.
    QCoro::Task<> stop() override
    {
        ++stops;
        // A stopped engine reports the start of nothing.
        pos = 0;
        emit positionReported(0);
        emit durationReported(0);
        co_return;
    }
    TrackSwitcher *trackSwitcher() override { return nullptr; }

    // The fields are set before the signals, so a slot that asks the engine reads the same values
    // it was sent. The duration goes first, so a slot on the position already knows it. A duration
    // of 0 stands for an unknown length.
    void report(double position, double duration = 0)
    {
        pos = position;
        dur = duration;
        emit durationReported(duration);
        emit positionReported(position);
    }

    QStringList opens;
    std::vector<double> seeks;
    std::vector<double> volumes;
    int toggles = 0;
    int stops = 0;
    double pos = 0;
    double dur = 0;
    MediaTracks trackList;
};

class Gate : public QObject
{
    Q_OBJECT
signals:
    void opened();
};

// One call of the save service. The fields follow the order of the braces in enregistrer, so
// reordering them would silently mix up the ids and times.
struct Saved
{
    qint64 account;
    QString type;
    qint64 id;
    qint64 parentId;
    qint64 position;
    qint64 duration;
    QString title;
};

XtreamApi playerApi()
{
    return XtreamApi({QStringLiteral("Liste"), QStringLiteral("u"), QStringLiteral("h:1"), QStringLiteral("p")});
}

// Ids start at 100, so index 2 is stream 102 and its address ends in "/102.ts".
QList<PlayerItem> liveQueue(int n)
{
    QList<LiveChannel> channels;
    for (int i = 0; i < n; ++i) {
        LiveChannel c;
        c.streamId = 100 + i;
        c.name = QStringLiteral("Chaine %1").arg(i);
        channels.append(c);
    }
    return PlayerQueue::live(playerApi(), channels);
}

// Ids start at 500, which lets a save be traced to its film: index 0 is 500.
QList<PlayerItem> movieQueue(int n)
{
    QList<Movie> movies;
    for (int i = 0; i < n; ++i) {
        Movie m;
        m.streamId = 500 + i;
        m.name = QStringLiteral("Film %1").arg(i);
        movies.append(m);
    }
    return PlayerQueue::movies(playerApi(), movies);
}

// One season of two episodes with the ids "41" and "42". A prefix such as "x" turns them into
// "x41" and "x42", which cannot be read as numbers.
QList<PlayerItem> episodeQueue(const QString &idPrefix = {})
{
    Series series;
    series.seriesId = 9;
    series.name = QStringLiteral("Dark");
    Season one{QStringLiteral("S1"), {}};
    for (int i = 1; i <= 2; ++i)
        one.episodes.append(Episode{idPrefix + QString::number(40 + i), i, 1, QStringLiteral("E"), QStringLiteral("mkv"), {}, {}});
    return PlayerQueue::episodes(playerApi(), series, {one});
}

struct PlayerHarness
{
    PlayerHarness(QList<PlayerItem> queue, int start = 0, std::optional<qint64> account = 7)
    {
        PlayerScreenServices s;
        s.activeAccount = [account] { return account; };
        // The id is noted before any wait, so reads shows the request itself and not its answer.
        s.lire = [this](qint64, qint64 id, QString type) -> QCoro::Task<std::optional<PlaybackProgress>> {
            reads.append(id);
            if (readGate) {
                Gate *gate = readGate;
                co_await qCoro(gate, &Gate::opened);
            }
            if (!stored)
                co_return std::nullopt;
            co_return PlaybackProgress(type, id, 0, stored->first, stored->second, {}, {}, {});
        };
        s.enregistrer = [this](qint64 account, QString type, qint64 id, qint64 parent, qint64 position,
                               qint64 duration, QString title, QString) -> QCoro::Task<> {
            saves.push_back({account, type, id, parent, position, duration, title});
            co_return;
        };
        s.synchroniser = [this]() -> QCoro::Task<> {
            ++syncs;
            co_return;
        };
        s.shortEpg = [this](qint64 id) -> QCoro::Task<QList<EpgEntry>> {
            // A channel without an entry yields a null pointer and is answered without waiting.
            Gate *gate = epgGates.value(id);
            if (gate)
                co_await qCoro(gate, &Gate::opened);
            // This uses the real time, as currentTime does, and not the manual clock. The
            // programme runs from one minute ago to ten minutes ahead, so it is the current one
            // throughout a test.
            const QDateTime now = QDateTime::currentDateTime();
            co_return QList<EpgEntry>{{QStringLiteral("Prog %1").arg(id), {}, now.addSecs(-60), now.addSecs(600)}};
        };
        s.basculerPleinEcran = []() -> QCoro::Task<bool> { co_return true; };
        s.quitterPleinEcran = [this]() -> QCoro::Task<bool> {
            ++fullscreenExits;
            co_return false;
        };
        s.applyTracks = [this](PlayerEngine *, MediaTracks) { ++trackApplies; };
        s.currentTime = [] { return QDateTime::currentDateTime(); };
        state = std::make_unique<TvPlayerScreenState>(std::move(queue), start, QString(), &engine, clock, s);
        QObject::connect(state.get(), &TvPlayerScreenState::closeRequested, [this] { ++closes; });
        // Answers each focus request at once, as a scene would whose node takes the focus. Without
        // it focused() would not follow the view's own requests.
        QObject::connect(state.get(), &TvPlayerScreenState::focusRequested,
                         [this](const QString &node) { state->noteFocus(node); });
        QObject::connect(state.get(), &TvPlayerScreenState::resumeQuestion,
                         [this](const QString &text) { questions.append(text); });
    }

    // The view goes first: its tear-down still saves into this harness.
    ~PlayerHarness() { state.reset(); }

    // Starts the view, then gives both sources of delayed work a turn: the manual clock for timers
    // due at 0 ms and the Qt loop for queued calls.
    void setUp()
    {
        state->setUp();
        clock.advance(0);
        QCoreApplication::processEvents();
    }

    test::ManualClock clock;
    FakeEngine engine;
    // Declared before saves and the counters, so the implicit order of destruction would drop
    // those first while the view could still write to them. The explicit reset in the destructor
    // prevents that.
    std::unique_ptr<TvPlayerScreenState> state;
    // Both values are in seconds. Empty means that nothing was saved for the entry.
    std::optional<std::pair<qint64, qint64>> stored; // position, duration
    Gate *readGate = nullptr;
    QHash<qint64, Gate *> epgGates;
    QList<qint64> reads;
    std::vector<Saved> saves;
    QStringList questions;
    int syncs = 0;
    int closes = 0;
    int fullscreenExits = 0;
    int trackApplies = 0;
};

} // namespace

// With three entries the valid indices are 0 to 2: −3 becomes 0, while 3 and 99 become 2.
TEST(TvPlayerScreenState, StartIndexIsClampedAndTheViewIsCounted)
{
    const struct
    {
        int start;
        int expected;
    } cases[] = {{-3, 0}, {1, 1}, {3, 2}, {99, 2}};
    for (const auto &c : cases) {
        // The count is shared by the whole process, so it is compared with its value before the
        // view and not with 0.
        const int before = LecteursOuverts::nombre();
        {
            // The inner scope destroys the view before the count is read again.
            PlayerHarness h(liveQueue(3), c.start);
            h.setUp();
            EXPECT_EQ(h.state->index(), c.expected) << c.start;
            EXPECT_EQ(h.engine.opens, QStringList{h.state->item().urls().first()});
            EXPECT_EQ(LecteursOuverts::nombre(), before + 1);
        }
        EXPECT_EQ(LecteursOuverts::nombre(), before);
    }
}

TEST(TvPlayerScreenState, SwitchingSavesTheEntryLeftAndShowsTheBannerForLiveQueues)
{
    PlayerHarness live(liveQueue(3));
    live.setUp();
    live.state->_ouvrir(0);
    EXPECT_EQ(live.engine.opens.size(), 1) << "the entry that plays is not restarted";
    EXPECT_FALSE(live.state->bannerVisible());
    // Opening another entry starts the banner's 3000 ms: still visible at 2999, gone one
    // millisecond later.
    live.state->_ouvrir(2);
    EXPECT_EQ(live.engine.opens.size(), 2);
    EXPECT_TRUE(live.engine.opens.last().endsWith("/102.ts"));
    EXPECT_TRUE(live.state->bannerVisible());
    live.clock.advance(2999);
    EXPECT_TRUE(live.state->bannerVisible());
    live.clock.advance(1);
    EXPECT_FALSE(live.state->bannerVisible());
    EXPECT_TRUE(live.saves.empty()) << "live entries have no resume key";

    PlayerHarness films(movieQueue(2));
    films.setUp();
    // Fractions are cut and not rounded: 61.7 is saved as 61 and 5400.9 as 5400.
    films.engine.report(61.7, 5400.9);
    films.state->_ouvrir(1);
    QCoreApplication::processEvents();
    ASSERT_EQ(films.saves.size(), 1u);
    // The save belongs to the film left, 500, and not to the film just opened, 501.
    EXPECT_EQ(films.saves[0].id, 500);
    EXPECT_EQ(films.saves[0].position, 61);
    EXPECT_EQ(films.saves[0].duration, 5400);
    EXPECT_EQ(films.saves[0].title, "Film 0");
    EXPECT_EQ(films.state->positionSec(), 0);
    EXPECT_FALSE(films.state->bannerVisible());
}

// The limit is inclusive: 14.9 s is not saved after one period, 15.0 s is. The unknown duration is
// stored as 0.
TEST(TvPlayerScreenState, PeriodicSaveStartsAtFifteenSeconds)
{
    for (const auto &[position, saved] : std::vector<std::pair<double, bool>>{{14.9, false}, {15.0, true}}) {
        PlayerHarness h(movieQueue(1));
        h.setUp();
        h.engine.report(position);
        h.clock.advance(TvPlayerScreenState::kSaveMs);
        QCoreApplication::processEvents();
        EXPECT_EQ(h.saves.size(), saved ? 1u : 0u) << position;
        if (saved && !h.saves.empty()) {
            EXPECT_EQ(h.saves[0].position, 15);
            EXPECT_EQ(h.saves[0].duration, 0);
        }
    }

    // Without an account there is nowhere to keep progress, so neither the period nor the
    // tear-down reads, saves or synchronises, although 100 s is past the limit.
    PlayerHarness withoutAccount(movieQueue(1), 0, std::nullopt);
    withoutAccount.setUp();
    withoutAccount.engine.report(100);
    withoutAccount.clock.advance(TvPlayerScreenState::kSaveMs);
    withoutAccount.state.reset();
    QCoreApplication::processEvents();
    EXPECT_TRUE(withoutAccount.saves.empty());
    EXPECT_TRUE(withoutAccount.reads.empty());
    EXPECT_EQ(withoutAccount.syncs, 0);
}

// The question needs at least 30 s. With a known duration of 1000 s it is asked at 949 but not at
// 950, which is 95 %. With duration 0 no upper limit applies.
TEST(TvPlayerScreenState, ResumeQuestionAsksOnlyForAPositionWorthResuming)
{
    const struct
    {
        qint64 position;
        qint64 duration;
        bool asks;
    } cases[] = {{29, 0, false}, {30, 0, true}, {950, 1000, false}, {949, 1000, true}};
    for (const auto &c : cases) {
        PlayerHarness h(movieQueue(1));
        h.stored = {{c.position, c.duration}};
        h.setUp();
        EXPECT_EQ(h.questions.size(), c.asks ? 1 : 0) << c.position;
        if (c.asks) {
            // Stored positions are in seconds while _fmt takes milliseconds, hence the factor of
            // 1000.
            EXPECT_EQ(h.questions.first(), TvPlayerScreenState::_fmt(double(c.position) * 1000));
        }
    }

    PlayerHarness answered(movieQueue(1));
    // 3725 s is 3600 + 2 × 60 + 5, shown as "1:02:05". Accepting seeks to the same number of
    // seconds.
    answered.stored = {{3725, 0}};
    answered.setUp();
    ASSERT_EQ(answered.questions, QStringList{"1:02:05"});
    answered.state->answerResume(true);
    EXPECT_EQ(answered.engine.seeks, std::vector<double>{3725});

    // A non-numeric episode id gives no key: nothing asked, nothing saved.
    PlayerHarness noKey(episodeQueue(QStringLiteral("x")));
    // 300 s would be worth asking about and the 120 s reported below would be worth saving, so
    // only the absent key can explain the silence.
    noKey.stored = {{300, 0}};
    noKey.setUp();
    noKey.engine.report(120);
    noKey.clock.advance(TvPlayerScreenState::kSaveMs);
    QCoreApplication::processEvents();
    EXPECT_TRUE(noKey.reads.isEmpty());
    EXPECT_TRUE(noKey.questions.isEmpty());
    EXPECT_TRUE(noKey.saves.empty());
}

TEST(TvPlayerScreenState, AnUnansweredQuestionKeepsTheStoredPositionAndAStaleAnswerSeeksNothing)
{
    PlayerHarness h(movieQueue(2));
    h.stored = {{600, 0}};
    h.setUp();
    ASSERT_EQ(h.questions.size(), 1);
    // The film plays from its start behind the question: 20 s of it must not
    // replace the 600 s the user may still choose to resume from.
    h.engine.report(20);
    // 20 s is above the 15 s limit of the periodic save, so it is the open question alone that
    // holds the save back.
    h.clock.advance(TvPlayerScreenState::kSaveMs);
    QCoreApplication::processEvents();
    EXPECT_TRUE(h.saves.empty());

    // The answer was meant for film 0. Applied now it would move film 1 to a position from another
    // film. Leaving film 0 unanswered must not save its 20 s either.
    h.state->_ouvrir(1); // the entry changed before the answer
    h.state->answerResume(true);
    EXPECT_TRUE(h.engine.seeks.empty());
    EXPECT_TRUE(h.saves.empty());
}

// Stopping makes the engine report 0, so the 42 s must be taken before that. Closing and the later
// tear-down together leave exactly one save and one synchronisation.
TEST(TvPlayerScreenState, ClosingKeepsThePositionReachedBeforeTheEngineStops)
{
    PlayerHarness h(movieQueue(1));
    h.setUp();
    h.engine.report(42.5, 3600);
    h.state->_close();
    QCoreApplication::processEvents();
    EXPECT_EQ(h.engine.stops, 1);
    EXPECT_EQ(h.fullscreenExits, 1);
    EXPECT_EQ(h.closes, 1);
    h.state.reset(); // the route went: tear-down
    QCoreApplication::processEvents();
    ASSERT_EQ(h.saves.size(), 1u);
    EXPECT_EQ(h.saves[0].position, 42);
    EXPECT_EQ(h.saves[0].duration, 3600);
    EXPECT_EQ(h.syncs, 1);
}

TEST(TvPlayerScreenState, AFailedStreamClosesASingleChannelAndOpensTheListOtherwise)
{
    // One entry and several take different ways out after the same failure, so both run through
    // identical times.
    for (int n : {1, 3}) {
        PlayerHarness h(liveQueue(n));
        h.setUp();
        // Three start-up time-outs of 8 s: the watchdog gives up at 24 s.
        h.clock.advance(24000);
        ASSERT_EQ(h.state->watchdog()->phase(), StreamPhase::failed);
        // The view waits 3000 ms after the failure before it acts, so nothing may happen up to
        // 26999 ms and the outcome comes at 27000.
        h.clock.advance(2999);
        QCoreApplication::processEvents();
        EXPECT_EQ(h.closes, 0);
        EXPECT_FALSE(h.state->listOpen());
        h.clock.advance(1);
        QCoreApplication::processEvents();
        // With a single channel there is nothing else to choose, so the view closes. With three it
        // stays and offers the list.
        EXPECT_EQ(h.closes, n == 1 ? 1 : 0) << n;
        EXPECT_EQ(h.state->listOpen(), n > 1) << n;
    }
}

TEST(TvPlayerScreenState, ALateProgrammeOfAChannelLeftIsDropped)
{
    // Declared before the harness so that it is destroyed after it: the request for channel 100
    // waits on this object.
    Gate first;
    PlayerHarness h(liveQueue(2));
    // Must be in place before setUp(), which already asks for the programme of channel 100.
    h.epgGates.insert(100, &first);
    h.setUp();
    h.state->_ouvrir(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(h.state->epgEnCours(), QStringLiteral("Prog 101"));
    // Releases the answer for channel 100 while channel 101 plays. It must not replace the text
    // shown.
    emit first.opened();
    QCoreApplication::processEvents();
    EXPECT_EQ(h.state->epgEnCours(), QStringLiteral("Prog 101"));
    // The invisible marks isolate each part for text direction. U+2068 lets the title choose its
    // own, so a right-to-left name cannot reorder the line, and U+2066 keeps "2 / 2" left to
    // right. U+2069 ends both.
    EXPECT_EQ(h.state->secondaryLine(QStringLiteral("Live")),
              QStringLiteral("Live  ·  \u2068Prog 101\u2069  ·  \u20662 / 2\u2069"));
}

TEST(TvPlayerScreenState, EpisodesChainThroughTheCountdown)
{
    PlayerHarness h(episodeQueue());
    h.setUp();
    // The engine's end report starts the countdown because a second episode follows the first.
    emit h.engine.completedReported(true);
    EXPECT_TRUE(h.state->showNextCountdown());
    // Only Space, F11 and Escape act while the countdown is shown.
    EXPECT_FALSE(h.state->surTouche(Qt::Key_Right, false));
    EXPECT_FALSE(h.state->surTouche(Qt::Key_ChannelDown, false));
    EXPECT_TRUE(h.state->surTouche(Qt::Key_Space, false));
    // Cancelling stays on the ended episode and hands the focus to the play button with the bars
    // shown. The index of 0 also proves that the keys pressed above changed no entry.
    h.state->countdownCancel();
    EXPECT_FALSE(h.state->countdownVisible());
    EXPECT_EQ(h.state->focused(), "tvPlay");
    EXPECT_TRUE(h.state->controlsVisible());
    EXPECT_EQ(h.state->index(), 0);

    emit h.engine.completedReported(true);
    h.state->countdownPlay();
    // A second activation, such as a double click, must do nothing: the index is 1 and only two
    // addresses were opened.
    h.state->countdownPlay();
    EXPECT_EQ(h.state->index(), 1);
    EXPECT_EQ(h.engine.opens.size(), 2);
    emit h.engine.completedReported(true);
    EXPECT_FALSE(h.state->countdownVisible()) << "the last episode stays ended";

    PlayerHarness film(movieQueue(2));
    film.setUp();
    // A second film follows in the queue, yet films do not chain as episodes do.
    emit film.engine.completedReported(true);
    EXPECT_FALSE(film.state->countdownVisible());
}

TEST(TvPlayerScreenState, ZapKeysWrapAndHeldKeysActOnce)
{
    // ChannelUp goes to the previous entry and wraps from 0 to 4, ChannelDown wraps back to 0,
    // then Down and Right each go one forward to 2.
    PlayerHarness h(liveQueue(5));
    h.setUp();
    EXPECT_TRUE(h.state->surTouche(Qt::Key_ChannelUp, false));
    EXPECT_EQ(h.state->index(), 4);
    EXPECT_TRUE(h.state->surTouche(Qt::Key_ChannelDown, false));
    EXPECT_EQ(h.state->index(), 0);
    EXPECT_TRUE(h.state->surTouche(Qt::Key_Down, false));
    EXPECT_TRUE(h.state->surTouche(Qt::Key_Right, false));
    EXPECT_EQ(h.state->index(), 2);
    // Auto-repeat of a held key: nothing more opens.
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(h.state->surTouche(Qt::Key_Down, true));
    EXPECT_EQ(h.state->index(), 2);
    EXPECT_EQ(h.engine.opens.size(), 5); // the first channel and four zaps

    PlayerHarness films(movieQueue(5));
    films.setUp();
    // The channel keys also change entries in a film queue, unlike the arrows, which seek there.
    EXPECT_TRUE(films.state->surTouche(Qt::Key_ChannelUp, false));
    EXPECT_EQ(films.state->index(), 4);
}

TEST(TvPlayerScreenState, ArrowsSeekFilmsOnlyWithTheControlsHidden)
{
    PlayerHarness h(movieQueue(1));
    h.setUp();
    // Once the hide delay has run out, the focus returns to the video surface, the state in which
    // the arrows seek.
    h.clock.advance(TvPlayerScreenState::kHideMs);
    ASSERT_FALSE(h.state->controlsVisible());
    ASSERT_EQ(h.state->focused(), "lecteur");

    // Up is not a seek key for films: it brings the bars back and focuses the play button.
    EXPECT_TRUE(h.state->surTouche(Qt::Key_Up, false));
    EXPECT_TRUE(h.engine.seeks.empty());
    EXPECT_TRUE(h.state->controlsVisible());
    EXPECT_EQ(h.state->focused(), "tvPlay");
    h.clock.advance(TvPlayerScreenState::kHideMs);

    const struct
    {
        double position;
        double duration;
        int key;
        // Each press moves 10 s within the film: 5 − 10 is held at 0 and 97 + 10 at the duration
        // of 100. With duration 0 there is no upper limit, so 50 becomes 60.
        double target;
    } cases[] = {{5, 100, Qt::Key_Left, 0}, {97, 100, Qt::Key_Right, 100}, {50, 0, Qt::Key_Right, 60},
                 {50, 100, Qt::Key_Left, 40}};
    for (const auto &c : cases) {
        h.engine.seeks.clear();
        h.engine.report(c.position, c.duration);
        ASSERT_FALSE(h.state->controlsVisible());
        EXPECT_TRUE(h.state->surTouche(c.key, false));
        EXPECT_EQ(h.engine.seeks, std::vector<double>{c.target}) << c.position;
        // Lets the bars hide again, since the next case is valid only from the hidden state.
        h.clock.advance(TvPlayerScreenState::kHideMs);
    }
}

// Buttons that do not apply are skipped. At either end of the row the key still counts as handled,
// though the focus stays where it is.
TEST(TvPlayerScreenState, ArrowsMoveAlongTheButtonRowWithoutWrapping)
{
    PlayerHarness h(movieQueue(1));
    h.setUp();
    h.state->noteFocus("tvPlay");
    EXPECT_TRUE(h.state->surTouche(Qt::Key_Left, false));
    EXPECT_EQ(h.state->focused(), "tvPlay") << "no list button for one film";
    EXPECT_TRUE(h.state->surTouche(Qt::Key_Right, false));
    EXPECT_EQ(h.state->focused(), "tvReload");
    EXPECT_TRUE(h.state->surTouche(Qt::Key_Right, false));
    EXPECT_EQ(h.state->focused(), "tvFormat") << "no tracks button without a choice";
    EXPECT_TRUE(h.state->surTouche(Qt::Key_Right, false));
    EXPECT_EQ(h.state->focused(), "tvFav") << "no guide for a film";
    EXPECT_TRUE(h.state->surTouche(Qt::Key_Right, false));
    EXPECT_EQ(h.state->focused(), "tvFav");
    // This button is not part of the row, so the key is reported as not handled.
    h.state->noteFocus("tvFullscreen");
    EXPECT_FALSE(h.state->surTouche(Qt::Key_Left, false));

    h.state->noteFocus("lecteur");
    EXPECT_TRUE(h.state->surTouche(Qt::Key_Return, false));
    EXPECT_EQ(h.state->focused(), "tvPlay");
}

// A swipe needs a speed of at least 250 either way. Positive goes to the previous entry, from 0 to
// 3 of four, and negative to the next. Starts at 39 or at 661 of 720 are too close to an edge,
// while 40 is accepted.
TEST(TvPlayerScreenState, SwipesZapLiveQueuesAwayFromTheEdges)
{
    const struct
    {
        double y;
        double velocity;
        int index;
    } cases[] = {{300, 249, 0}, {300, 250, 3}, {300, -250, 1}, {39, 900, 0}, {661, 900, 0}, {40, 900, 3}};
    for (const auto &c : cases) {
        PlayerHarness h(liveQueue(4));
        h.setUp();
        // The start position decides whether the gesture counts and the final speed decides its
        // direction, so both calls are needed in this order.
        h.state->swipeStarted(c.y, 720);
        h.state->swipeEnded(c.velocity);
        EXPECT_EQ(h.state->index(), c.index) << c.y << " " << c.velocity;
    }
}

TEST(TvPlayerScreenState, BackClosesTheListPanelFirst)
{
    PlayerHarness h(liveQueue(3));
    h.setUp();
    h.state->_ouvrirListe();
    EXPECT_TRUE(h.state->listOpen());
    EXPECT_FALSE(h.state->controlsVisible());
    // The first step back only closes the panel. With the panel gone, Escape then closes the view.
    h.state->goBack();
    EXPECT_FALSE(h.state->listOpen());
    EXPECT_EQ(h.closes, 0);
    EXPECT_TRUE(h.state->surTouche(Qt::Key_Escape, false));
    QCoreApplication::processEvents();
    EXPECT_EQ(h.closes, 1);

    PlayerHarness single(liveQueue(1));
    single.setUp();
    // A single entry leaves nothing to choose, so the request is ignored.
    single.state->_ouvrirListe();
    EXPECT_FALSE(single.state->listOpen());
}

// The open list covers the bars' start edge: nothing shows them under it,
// neither the pointer nor Space; once it is closed the pointer does.
TEST(TvPlayerScreenState, TheBarsStayHiddenWhileTheListIsOpen)
{
    PlayerHarness h(liveQueue(3));
    h.setUp();
    h.state->_ouvrirListe();
    h.state->mouseMoved();
    EXPECT_FALSE(h.state->controlsVisible());
    // Space counts as handled even though the bars stay hidden.
    EXPECT_TRUE(h.state->surTouche(Qt::Key_Space, false));
    EXPECT_FALSE(h.state->controlsVisible());
    EXPECT_TRUE(h.state->listOpen());
    // A tap outside closes the panel, after which pointer movement shows the bars again.
    h.state->tapVideo();
    EXPECT_FALSE(h.state->listOpen());
    h.state->mouseMoved();
    EXPECT_TRUE(h.state->controlsVisible());
}

// Milliseconds are cut to whole seconds, so 59999 gives "00:59". Hours appear only from 3600000 on
// and are not padded.
TEST(TvPlayerScreenState, Formats)
{
    EXPECT_EQ(TvPlayerScreenState::_fmt(0), "00:00");
    EXPECT_EQ(TvPlayerScreenState::_fmt(59999), "00:59");
    EXPECT_EQ(TvPlayerScreenState::_fmt(3600000), "1:00:00");
    EXPECT_EQ(TvPlayerScreenState::_fmt(36061000), "10:01:01");

    PlayerHarness film(movieQueue(1));
    film.setUp();
    EXPECT_EQ(film.state->secondaryLine("Live"), "");
    PlayerHarness channel(liveQueue(1));
    channel.setUp();
    QCoreApplication::processEvents();
    // With one channel the "1 / 1" part is left out, and with a film the whole line is empty.
    EXPECT_EQ(channel.state->secondaryLine("Live"), QStringLiteral("Live  ·  \u2068Prog 100\u2069"));
}

// The stored track languages are applied once per entry, when the engine
// first lists a real audio track; lists of pseudo tracks alone wait.
TEST(TvPlayerScreenState, StoredTrackChoicesApplyOncePerEntryToARealAudioTrack)
{
    // Both entries are pseudo tracks, so this report must not use up the one application allowed
    // per entry.
    PlayerHarness h(movieQueue(2));
    h.setUp();
    h.engine.trackList.audio = {MediaTrack::automatic(), MediaTrack::none()};
    emit h.engine.tracksReported();
    EXPECT_EQ(h.trackApplies, 0);
    h.engine.trackList.audio.append({QStringLiteral("1"), QStringLiteral("Français"), QStringLiteral("fre")});
    emit h.engine.tracksReported();
    emit h.engine.tracksReported();
    EXPECT_EQ(h.trackApplies, 1);
    // The switch allows one more application. The engine still lists the real track, so the next
    // report is enough.
    h.state->_ouvrir(1);
    emit h.engine.tracksReported();
    EXPECT_EQ(h.trackApplies, 2);
}

TEST(TvPlayerScreenState, TheEngineVolumeFollowsThePreferenceWhileTheViewLives)
{
    // The preference is shared by the whole process. It is reset before and after so that neither
    // this test nor later ones depend on the order of running.
    PlayerPrefsService::resetForTests();
    std::vector<double> volumes;
    {
        PlayerHarness h(movieQueue(1));
        h.setUp();
        ASSERT_EQ(h.engine.volumes.size(), 1u);
        EXPECT_DOUBLE_EQ(h.engine.volumes[0], PlayerPrefsService::volumeLecteur(PlayerPrefsService::volume()));
        PlayerPrefsService::setVolume(50, false);
        PlayerPrefsService::setVolume(0, false);
        // Copied before the view goes, to compare with the engine's record after one more change
        // of the preference.
        volumes = h.engine.volumes;
        h.state.reset();
        PlayerPrefsService::setVolume(80, false);
        EXPECT_EQ(h.engine.volumes.size(), volumes.size()) << "a closed view still drove the engine";
    }
    ASSERT_EQ(volumes.size(), 3u);
    // The scale is a cube root: 50 gives 200 × ∛0.5, about 158.7, and 0 stays exactly silent.
    EXPECT_DOUBLE_EQ(volumes[1], 200.0 * std::cbrt(0.5));
    EXPECT_DOUBLE_EQ(volumes[2], 0.0);
    PlayerPrefsService::resetForTests();
}

// Both episodes belong to the playing season, so both are listed. Each entry's first value is its
// index in the queue.
TEST(PlayerListModel, ListsTheGroupThatPlays)
{
    const QList<PlayerItem> queue = episodeQueue();
    const auto entries = PlayerListModel::entreesListe(queue, 1);
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[1].first, 1);
}

#include "tv_player_screen_state_test.moc"
