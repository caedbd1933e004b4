/*
 * Checks how a language choice travels between the preferences file, the holder, the catalogue and
 * Qt's own defaults. A choice comes in by load(), which reads the "lang" preference, or by
 * setLocale() and choose(), which store it. In each case the tests watch localeChanged, since
 * listeners read the new state at that moment. Preferences and L10n are shared by the whole
 * process, so the fixture resets them before each test.
 */
#include "frame/locale_provider.h"

#include "core/errors.h"
#include "core/preferences.h"
#include "l10n/l10n.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

class LocaleProviderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The directory is new for each test, so the preferences file does not exist yet and no
        // language is stored.
        Preferences::reloadForTests(path());
        L10n::resetForTests();
    }
    QString path() const { return m_dir.filePath(QStringLiteral("preferences.json")); }
    // "lang" as the file on disk holds it.
    QString langOnDisk() const
    {
        QFile file(path());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // The value sits at values, lang, v, as in {"values":{"lang":{"v":"de"}}}. A missing level
        // reads as an empty object, so a missing entry gives an empty string rather than a
        // failure.
        const QJsonObject entry =
            QJsonDocument::fromJson(file.readAll()).object().value("values").toObject().value("lang").toObject();
        return entry.value("v").toString();
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(LocaleProviderTest, LoadAppliesTheStoredAdmittedLanguage)
{
    LocaleProvider holder;
    QSignalSpy changed(&holder, &LocaleProvider::localeChanged);
    EXPECT_EQ(holder.code(), QStringLiteral("fr"));

    // Nothing stored: French again, and the listeners hear of it once.
    test::await(holder.load());
    EXPECT_EQ(holder.code(), QStringLiteral("fr"));
    EXPECT_EQ(holder.locale().language(), QLocale::French);
    EXPECT_EQ(changed.count(), 1);

    Preferences::instance().setString(QStringLiteral("lang"), QStringLiteral("ar"));
    test::await(holder.load());
    EXPECT_EQ(holder.code(), QStringLiteral("ar"));
    EXPECT_EQ(holder.locale().textDirection(), Qt::RightToLeft);
    EXPECT_EQ(L10n::instance()->catalogue()->localeName(), QStringLiteral("ar"));
    EXPECT_EQ(changed.count(), 2);

    // The match is exact: "AR" differs from the admitted "ar" by case alone, and "fr_FR" has a
    // region that "fr" lacks. Each load ends without an error and keeps Arabic.
    for (const char *unadmitted : {"pt", "AR", "fr_FR"}) {
        Preferences::instance().setString(QStringLiteral("lang"), QString::fromLatin1(unadmitted));
        test::await(holder.load());
        EXPECT_EQ(holder.code(), QStringLiteral("ar")) << unadmitted;
    }
    // Still 2 after three more loads: a refused code does not notify, unlike the very first load,
    // which notified although the language stayed French.
    EXPECT_EQ(changed.count(), 2);

    // A preference of another type reaches the caller; the language stays.
    Preferences::instance().setInt(QStringLiteral("lang"), 3);
    EXPECT_THROW(test::await(holder.load()), std::exception);
    EXPECT_EQ(holder.code(), QStringLiteral("ar"));
}

TEST_F(LocaleProviderTest, SetLocaleStoresTheChoiceBeforeNotifying)
{
    LocaleProvider holder;
    QStringList seenOnDisk;
    // The file is read inside the listener, at the moment of the signal. Reading it after
    // setLocale() has ended could not tell whether the write came before or after the
    // notification.
    QObject::connect(&holder, &LocaleProvider::localeChanged, [&] { seenOnDisk << langOnDisk(); });

    test::await(holder.setLocale(QStringLiteral("de")));
    EXPECT_EQ(holder.code(), QStringLiteral("de"));
    EXPECT_EQ(holder.locale().language(), QLocale::German);
    EXPECT_EQ(Preferences::instance().getString(QStringLiteral("lang")), QStringLiteral("de"));
    EXPECT_EQ(L10n::instance()->localeName(), QStringLiteral("de"));
    EXPECT_EQ(seenOnDisk, QStringList{QStringLiteral("de")});

    // Not admitted exactly: no change, no write, no notification.
    QSignalSpy writes(&Preferences::instance(), &Preferences::changed);
    // An empty code is refused like the others. The awaits end normally, so a refusal is silent
    // and the caller gets no exception.
    for (const QString &code : {QStringLiteral("AR"), QStringLiteral("fr_FR"), QString(), QStringLiteral("pt")})
        test::await(holder.setLocale(code));
    EXPECT_EQ(holder.code(), QStringLiteral("de"));
    EXPECT_EQ(writes.count(), 0);
    EXPECT_EQ(seenOnDisk.size(), 1);

    // The language already shown still writes and notifies.
    test::await(holder.setLocale(QStringLiteral("de")));
    // Only the repeated "de" has been counted: the spy was made after the first write, and the
    // four refused codes added nothing.
    EXPECT_EQ(writes.count(), 1);
    EXPECT_EQ(seenOnDisk.size(), 2);

    // The selector's call does not wait; the change lands all the same.
    QSignalSpy changed(&holder, &LocaleProvider::localeChanged);
    holder.choose(QStringLiteral("it"));
    // The change may already have happened inside choose(). The count is looked at first because
    // wait() notices later signals only and would otherwise run out.
    ASSERT_TRUE(changed.count() > 0 || changed.wait());
    EXPECT_EQ(holder.code(), QStringLiteral("it"));
    EXPECT_EQ(langOnDisk(), QStringLiteral("it"));
}

// Qt formats and lays out in the chosen language too, from the moment the
// listeners hear of it: Arabic mirrors the layout (controls, Tab order).
TEST_F(LocaleProviderTest, TheChosenLanguageReachesQt)
{
    LocaleProvider holder;
    struct Seen
    {
        QLocale::Language language;
        Qt::LayoutDirection direction;
    };
    QList<Seen> seen;
    // A default QLocale and the application's layout direction are sampled during the signal, so a
    // provider that set them after notifying would leave the previous language's values in the
    // list.
    QObject::connect(&holder, &LocaleProvider::localeChanged,
                     [&] { seen.append({QLocale().language(), QGuiApplication::layoutDirection()}); });

    test::await(holder.setLocale(QStringLiteral("ar")));
    test::await(holder.setLocale(QStringLiteral("en")));
    // The same switch is now made through load(), with the preference changed directly. Both ways
    // in must update Qt, and going back to French must undo the mirrored layout.
    Preferences::instance().setString(QStringLiteral("lang"), QStringLiteral("ar"));
    test::await(holder.load());
    Preferences::instance().setString(QStringLiteral("lang"), QStringLiteral("fr"));
    test::await(holder.load());

    ASSERT_EQ(seen.size(), 4);
    EXPECT_EQ(seen[0].language, QLocale::Arabic);
    EXPECT_EQ(seen[0].direction, Qt::RightToLeft);
    EXPECT_EQ(seen[1].language, QLocale::English);
    EXPECT_EQ(seen[1].direction, Qt::LeftToRight);
    EXPECT_EQ(seen[2].language, QLocale::Arabic);
    EXPECT_EQ(seen[2].direction, Qt::RightToLeft);
    EXPECT_EQ(seen[3].language, QLocale::French);
    EXPECT_EQ(seen[3].direction, Qt::LeftToRight);
}

TEST_F(LocaleProviderTest, AChoiceThatIsNotWrittenReachesTheCallerAndNotifiesNobody)
{
    // The preferences now point at a file that cannot be written, so storing a choice fails while
    // the values held in memory can still be read.
    Preferences::reloadForTests(test::unwritablePath(QStringLiteral("preferences.json")));
    Preferences::instance().setString(QStringLiteral("lang"), QStringLiteral("es"));
    LocaleProvider holder;
    QSignalSpy changed(&holder, &LocaleProvider::localeChanged);

    EXPECT_THROW(test::await(holder.setLocale(QStringLiteral("de"))), StorageException);

    // Notification follows a successful write, so a failed one leaves the listeners without a
    // signal even though code() has moved on.
    EXPECT_EQ(changed.count(), 0);
    // Memory has the new language; the stored choice keeps the old one.
    EXPECT_EQ(holder.code(), QStringLiteral("de"));
    EXPECT_EQ(Preferences::instance().getString(QStringLiteral("lang")), QStringLiteral("es"));
}
