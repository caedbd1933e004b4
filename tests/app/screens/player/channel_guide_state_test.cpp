// The guide's lines worked out from a loaded programme and the clock: what
// is dropped, the day separators (across daylight-saving changes), the
// programme on air and the next one, and the guideTexts of a card.
#include "screens/player/channel_guide_state.h"

#include "l10n/app_localizations.h"

#include <QAbstractItemModelTester>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

QDateTime at(int day, int hour, int minute = 0, int month = 3)
{
    // No zone is given, so this is local time and depends on the process's TZ at the moment of the
    // call.
    return QDateTime(QDate(2025, month, day), QTime(hour, minute));
}

EpgEntry entry(QDateTime start, QDateTime stop, QString title = QStringLiteral("P"))
{
    return EpgEntry{std::move(title), {}, std::move(start), std::move(stop)};
}

std::unique_ptr<AppLocalizations> guideTexts(const char *language = "en")
{
    return lookupAppLocalizations(QString::fromLatin1(language));
}

// Runs the body with the process in a time zone, then restores it.
template<typename Body>
void inZone(const char *zone, Body body)
{
    const QByteArray before = qgetenv("TZ");
    qputenv("TZ", zone);
    // The C library keeps its own copy of the zone, so tzset has to follow each change of the
    // variable, here and after the restore.
    tzset();
    body();
    // qgetenv gives an empty array for an unset variable as well, so an empty value is restored as
    // unset.
    if (before.isEmpty())
        qunsetenv("TZ");
    else
        qputenv("TZ", before);
    tzset();
}

} // namespace

TEST(ChannelGuideState, DropsWhatEndedBeforeTodayAndMarksTheProgrammeOnAir)
{
    const QDateTime now = at(5, 20);
    const QList<EpgEntry> entries = {
        entry(at(4, 22), at(5, 0)),   // ends at today's midnight: dropped
        entry(at(4, 23), at(5, 1)),   // from yesterday into today: kept, yesterday's separator
        entry(at(5, 19), at(5, 20)),  // ends now: past, not current
        entry(at(5, 20), at(5, 21)),  // starts now: current
        entry(at(5, 20, 30), at(5, 22)), // overlaps, follows in list order: next
        entry(at(6, 9), at(6, 10)),
        entry(at(7, 9), at(7, 9, 0)),
    };
    const auto lines = ChannelGuideState::buildLines(entries, now, *guideTexts());
    QStringList shape;
    // Flattens each line to text so that one comparison covers order and flags: [..] is a
    // separator, * on air, + next, - past, @ takes the focus. "20:00*@" is the programme on air,
    // which also has the focus.
    for (const GuideLine &l : lines) {
        if (l.separator)
            shape << "[" + l.dayLabel + "]";
        else
            shape << QStringLiteral("%1%2%3%4%5")
                         .arg(ChannelGuideState::_heure(l.entry.start), l.current ? "*" : "", l.next ? "+" : "",
                              l.past ? "-" : "", l.autofocus ? "@" : "");
    }
    EXPECT_EQ(shape, QStringList({"[Tuesday 4 March]", "23:00-", "[Today]", "19:00-", "20:00*@", "20:30+",
                                  "[Tomorrow]", "09:00", "[Friday 7 March]", "09:00"}));
    EXPECT_TRUE(lines[1].first);
    EXPECT_TRUE(lines.last().last);
}

TEST(ChannelGuideState, WithNothingOnAirTheFirstRowTakesTheFocus)
{
    const auto lines = ChannelGuideState::buildLines({entry(at(5, 21), at(5, 22)), entry(at(5, 22), at(5, 23))},
                                                      at(5, 20, 30), *guideTexts());
    // Two programmes plus the "Today" separator.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[1].autofocus);
    // Next means the one following the programme on air, so with nothing on air no row is marked
    // next, even though both are still to come.
    EXPECT_FALSE(lines[1].current || lines[1].next || lines[2].next);
    // An empty programme gives no lines at all, not a lone separator.
    EXPECT_TRUE(ChannelGuideState::buildLines({}, at(5, 20), *guideTexts()).isEmpty());
}

TEST(ChannelGuideState, DayLabelsCountCalendarDaysAcrossDaylightSavingChanges)
{
    // Europe/Paris: 30 March 2025 has 23 hours, 26 October 2025 has 25.
    inZone("Europe/Paris", [] {
        const auto en = guideTexts();
        // Dividing elapsed time by 24 hours would fail here. From 29 March 23:30 to 30 March 23:30
        // only 23 hours pass, yet it is tomorrow; on 26 October, 00:30 to 23:59 lasts 24 hours 29
        // minutes and is still today. A day already gone gets its full date.
        const struct
        {
            QDateTime now;
            QDateTime start;
            QString label;
        } cases[] = {
            {at(29, 23, 30), at(30, 23, 30), "Tomorrow"},
            {at(30, 0, 30), at(31, 0, 10), "Tomorrow"},
            {at(29, 12), at(31, 0, 30), "Monday 31 March"},
            {at(25, 23, 30, 10), at(26, 23, 45, 10), "Tomorrow"},
            {at(26, 0, 30, 10), at(26, 23, 59, 10), "Today"},
            {at(26, 23, 30, 10), at(27, 0, 15, 10), "Tomorrow"},
            {at(27, 1, 0, 10), at(26, 23, 0, 10), "Sunday 26 October"},
        };
        for (const auto &c : cases)
            EXPECT_EQ(ChannelGuideState::_jour(*en, c.start, c.now), c.label) << c.start.toString().toStdString();
    });
}

TEST(ChannelGuideState, DatesInTheInterfaceLanguageWithACapital)
{
    // French writes day names in lower case, so the capital has to be added to the formatted date.
    EXPECT_EQ(ChannelGuideState::_jour(*guideTexts("fr"), at(12, 9), at(5, 9)), "Mercredi 12 mars");
    EXPECT_EQ(ChannelGuideState::_jour(*guideTexts("de"), at(12, 9), at(5, 9)), "Mittwoch 12 März");
}

TEST(ChannelGuideState, CardFigures)
{
    // Whole minutes, rounded down: 59 seconds count as 0.
    EXPECT_EQ(ChannelGuideState::minutes(entry(at(5, 9), at(5, 9).addSecs(59))), 0);
    EXPECT_EQ(ChannelGuideState::minutes(entry(at(5, 9), at(5, 10, 30))), 90);
    // A programme of no length must give 0 instead of dividing by zero.
    EXPECT_EQ(ChannelGuideState::progression(entry(at(5, 9), at(5, 9)), at(5, 9)), 0);
    EXPECT_DOUBLE_EQ(ChannelGuideState::progression(entry(at(5, 9), at(5, 10)), at(5, 9, 15)), 0.25);
    EXPECT_EQ(ChannelGuideState::_heure(at(5, 7, 5)), "07:05");

    // Tests the first and last hour of the bands: 6 to 11, 12 to 17, 18 to 22, and a night band
    // that wraps round midnight from 23 to 5.
    const struct
    {
        int hour;
        QRgb colour;
    } tranches[] = {{5, 0xFF6366F1}, {6, 0xFFFF9F1C}, {11, 0xFFFF9F1C}, {12, 0xFF2F8CFF}, {17, 0xFF2F8CFF},
                 {18, 0xFFFF4D8D}, {22, 0xFFFF4D8D}, {23, 0xFF6366F1}, {0, 0xFF6366F1}};
    for (const auto &s : tranches)
        EXPECT_EQ(couleurTranche(at(5, s.hour)).rgba(), s.colour) << s.hour;
}

TEST(ChannelGuideState, ALoadThatFailsOrHasNoClientShowsTheEmptyState)
{
    ChannelGuideState noClient;
    QAbstractItemModelTester tester(&noClient, QAbstractItemModelTester::FailureReportingMode::Fatal);
    noClient.charger(ChannelGuideState::Loader{});
    // With no loader the empty state is there at once, without running the event loop.
    EXPECT_EQ(noClient.status(), ChannelGuideState::Status::empty);

    ChannelGuideState failing;
    failing.charger([](qint64) -> QCoro::Task<QList<EpgEntry>> {
        throw std::runtime_error("time-out");
        // Never reached, but it makes the lambda a coroutine, so the exception is carried by the
        // task instead of leaving the call directly.
        co_return {};
    });
    QCoreApplication::processEvents();
    EXPECT_EQ(failing.status(), ChannelGuideState::Status::empty);

    ChannelGuideState loaded;
    // The clock is set before loading because the lines are worked out against it: 20:30 falls
    // inside the 20:00 to 21:00 programme.
    loaded.setClock([] { return at(5, 20, 30); });
    loaded.charger([](qint64) -> QCoro::Task<QList<EpgEntry>> {
        co_return QList<EpgEntry>{entry(at(5, 20), at(5, 21), QString())};
    });
    QCoreApplication::processEvents();
    EXPECT_EQ(loaded.status(), ChannelGuideState::Status::list);
    // Row 0 is the "Today" separator, so the programme on air is row 1.
    EXPECT_EQ(loaded.currentRow(), 1);
    // An empty title is shown as a dash.
    EXPECT_EQ(loaded.data(loaded.index(1), ChannelGuideState::TitleRole).toString(), "—");
}
