// What the tracks button and dialog offer: labels, when the button shows,
// the current selection and focus, and where a choice goes.
#include "core/preferences.h"
#include "l10n/app_localizations.h"
#include "player/track_choices.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A null language or title becomes an empty QString, meaning "not reported". The title is read as
// UTF-8 so that accents survive, while ids and language codes are plain Latin-1.
MediaTrack track(const char *id, const char *language = nullptr, const char *title = nullptr)
{
    return {QString::fromLatin1(id), title ? QString::fromUtf8(title) : QString(),
            language ? QString::fromLatin1(language) : QString()};
}

// As the engine reports them: the two pseudo-tracks first.
QList<MediaTrack> withPseudo(QList<MediaTrack> real)
{
    return QList<MediaTrack>{MediaTrack::automatic(), MediaTrack::none()} + real;
}

// An empty argument still yields the two pseudo-tracks, so tracks({}, {}) is a report without real
// audio or subtitles, unlike a default MediaTracks, which holds nothing yet.
MediaTracks tracks(QList<MediaTrack> audio, QList<MediaTrack> subtitles = {})
{
    return {withPseudo(audio), withPseudo(subtitles), withPseudo({track("1")})};
}

// What a view would see of one model row. The defaulted comparison lets a test compare a whole
// list in one expectation.
struct Row
{
    QString label;
    bool selected;
    bool focus;
    bool operator==(const Row &) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Row. A
// failing row then prints as "English (x) [focus]" instead of raw bytes.
void PrintTo(const Row &row, std::ostream *os)
{
    *os << row.label.toStdString() << (row.selected ? " (x)" : "") << (row.focus ? " [focus]" : "");
}

// Reads through the public roles, as a view does, so a wrong role mapping fails the tests too.
std::vector<Row> rows(TrackChoiceModel *model)
{
    std::vector<Row> out;
    for (int i = 0; i < model->rowCount(); ++i) {
        const QModelIndex index = model->index(i);
        out.push_back({index.data(TrackChoiceModel::LabelRole).toString(),
                       index.data(TrackChoiceModel::SelectedRole).toBool(),
                       index.data(TrackChoiceModel::AutofocusRole).toBool()});
    }
    return out;
}

// Records the engine requests.
class FakeSwitcher : public TrackSwitcher
{
public:
    QStringList calls;

    MediaTrack currentAudioTrack() const override { return MediaTrack::none(); }
    QCoro::Task<> setAudioTrack(MediaTrack t) override { return record(QStringLiteral("aid=") + t.id); }
    QCoro::Task<> setSubtitleTrack(MediaTrack t) override { return record(QStringLiteral("sid=") + t.id); }

private:
    // A QCoro task runs at once up to its first suspension, and this one has none. The call is
    // therefore in the list before the setter returns, and tests can read it without awaiting.
    QCoro::Task<> record(QString call)
    {
        calls << call;
        co_return;
    }
};

std::shared_ptr<const AppLocalizations> texts(const char *language)
{
    return test::await(AppLocalizations::delegate.load(QString::fromLatin1(language)));
}

} // namespace

TEST(TrackChoices, Labels)
{
    const auto fr = texts("fr");
    const auto en = texts("en");
    // The index counts from zero and the fallback label from one, so 2 gives "Piste 3". The number
    // appears when both language and title are absent or blank. A known language is named in
    // itself whatever the interface language, an unknown code is shown in capitals, and a title
    // that merely repeats the code, ignoring case and outer spaces, is dropped.
    const struct
    {
        std::optional<QString> language;
        std::optional<QString> title;
        int i;
        QString label;
    } cases[] = {
        {"fre", "Stereo", 0, QStringLiteral("Français · Stereo")},
        {"eng", "ENG", 0, QStringLiteral("English")},
        {" ENG ", " eng ", 0, QStringLiteral("English")},
        {"ara", std::nullopt, 1, QStringLiteral("العربية")},
        {"xx", std::nullopt, 0, QStringLiteral("XX")},
        {"xx", "Director's cut", 0, QStringLiteral("XX · Director's cut")},
        {"und", std::nullopt, 0, QStringLiteral("UND")},
        {std::nullopt, "Commentaire", 4, QStringLiteral("Commentaire")},
        {std::nullopt, std::nullopt, 2, QStringLiteral("Piste 3")},
        {"", "  ", 0, QStringLiteral("Piste 1")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TrackChoices::_libellePiste(c.language, c.title, c.i, *fr), c.label) << c.label.toStdString();
    // The same input with English texts: the interface language changes the numbered fallback.
    EXPECT_EQ(TrackChoices::_libellePiste(std::nullopt, std::nullopt, 2, *en), QStringLiteral("Track 3"));
}

TEST(TrackChoices, ButtonShowsOnlyWhenThereIsAChoice)
{
    // Pseudo-tracks do not count. Audio needs two real tracks to be a choice, but one subtitle is
    // enough, because "off" is the alternative to it.
    const struct
    {
        const char *name;
        MediaTracks tracks;
        bool shown;
    } cases[] = {
        {"no report yet", {}, false},
        {"one audio track", tracks({track("1", "fre")}), false},
        {"two audio tracks", tracks({track("1", "fre"), track("2", "eng")}), true},
        {"one audio track and one subtitle", tracks({track("1", "fre")}, {track("3", "fre")}), true},
        {"subtitles only", tracks({}, {track("3", "fre")}), true},
        {"pseudo-tracks only", tracks({}, {}), false},
    };
    for (const auto &c : cases) {
        TrackChoices choices;
        choices.setTracks(c.tracks, MediaTrack::none(), MediaTrack::none());
        EXPECT_EQ(choices.hasChoice(), c.shown) << c.name;
    }
}

TEST(TrackChoices, SelectionMarksAndFocus)
{
    TrackChoices choices;
    // In fatal mode the testers abort the run as soon as a model breaks the item model contract.
    // They stay attached for the whole test, so each setTracks() below is checked, row changes
    // included.
    QAbstractItemModelTester audioTester(choices.audio(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester subtitleTester(choices.subtitles(),
                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Track 4 has neither language nor title. It is the second real subtitle, so it is labelled
    // "Piste 2": neither the pseudo-tracks nor the "off" row count in the number.
    const MediaTracks both = tracks({track("1", "fre", "Stereo"), track("2", "eng")}, {track("3", "fre"), track("4")});

    // The engine's automatic choice marks the first audio track.
    choices.setTracks(both, MediaTrack::automatic(), track("4"));
    EXPECT_EQ(rows(choices.audio()), (std::vector<Row>{{"Français · Stereo", true, true}, {"English", false, false}}));
    EXPECT_EQ(rows(choices.subtitles()),
              (std::vector<Row>{{"Désactivés", false, false}, {"Français", false, false}, {"Piste 2", true, false}}));

    // A new selection changes the marks in place, without a reset.
    QSignalSpy resets(choices.subtitles(), &QAbstractItemModel::modelReset);
    choices.setTracks(both, track("2", "eng"), MediaTrack::none());
    EXPECT_EQ(resets.count(), 0);
    // Focus stays on the first audio row although the mark moved to the second: it does not follow
    // the selection.
    EXPECT_EQ(rows(choices.audio()), (std::vector<Row>{{"Français · Stereo", false, true}, {"English", true, false}}));
    EXPECT_EQ(rows(choices.subtitles()).front(), (Row{"Désactivés", true, false}));

    // A subtitle id that the list does not hold counts as off.
    choices.setTracks(both, track("2"), track("9"));
    EXPECT_EQ(rows(choices.subtitles()).front(), (Row{"Désactivés", true, false}));

    // Without audio choices, "off" takes the focus.
    choices.setTracks(tracks({}, {track("3", "fre")}), MediaTrack::none(), track("3", "fre"));
    EXPECT_TRUE(rows(choices.audio()).empty());
    EXPECT_EQ(rows(choices.subtitles()),
              (std::vector<Row>{{"Désactivés", false, true}, {"Français", true, false}}));
}

TEST(TrackChoices, ChoicesGoToTheEngineAndAreRemembered)
{
    QTemporaryDir dir;
    // The preferences are pointed at an empty temporary directory, so the first check below finds
    // no remembered language.
    Preferences::reloadForTests(dir.filePath(QStringLiteral("preferences.json")));
    Preferences &prefs = Preferences::instance();
    // Declared before the choices that hold its address, so it is destroyed after them.
    FakeSwitcher engine;
    TrackChoices choices;
    choices.setSwitcher(&engine);
    choices.setTracks(tracks({track("1", "und"), track("2", " FRE ")}, {track("3", "eng")}), track("1"),
                      MediaTrack::none());

    // The track is sent to the engine, but "und" names no language, so there is nothing to
    // remember.
    choices.chooseAudio(0);
    EXPECT_FALSE(prefs.getString(QStringLiteral("pistes_audio_langue")).has_value());
    // " FRE " is trimmed and lowered before the lookup, and what is stored is the language's name,
    // not the code.
    choices.chooseAudio(1);
    EXPECT_EQ(prefs.getString(QStringLiteral("pistes_audio_langue")), QStringLiteral("Français"));
    // Row 0 of the subtitles is "off", so row 1 is the first real subtitle, id 3.
    choices.chooseSubtitles(1);
    EXPECT_EQ(prefs.getString(QStringLiteral("pistes_sous_titres_langue")), QStringLiteral("English"));
    // "Off" is remembered as "no", which differs from having no preference at all.
    choices.chooseSubtitles(0);
    EXPECT_EQ(prefs.getString(QStringLiteral("pistes_sous_titres_langue")), QStringLiteral("no"));
    // Row 7 does not exist: the call is ignored, and the list below has four requests, not five.
    choices.chooseAudio(7);
    EXPECT_EQ(engine.calls, QStringList({"aid=1", "aid=2", "sid=3", "sid=no"}));
}
