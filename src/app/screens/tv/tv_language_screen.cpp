/*
 * Serves a fixed table of languages to the page and maps the provider's current code onto a row of
 * it. The provider arrives as a plain QObject and is cast at each use, so an object of another
 * type behaves like none at all. A choice runs as a detached coroutine that waits for the language
 * change before it asks the page to close.
 */
#include "screens/tv/tv_language_screen.h"

#include "frame/locale_provider.h"
#include "utils/run_detached.h"

#include <QVariantMap>

#include <array>

namespace {

struct Language
{
    const char *code;
    const char *flag;
    const char *name;
};

const std::array<Language, 6> kLanguages{{
    {"fr", "🇫🇷", "Français"},
    {"en", "🇬🇧", "English"},
    {"ar", "🇸🇦", "العربية"},
    {"de", "🇩🇪", "Deutsch"},
    {"es", "🇪🇸", "Español"},
    {"it", "🇮🇹", "Italiano"},
}};

} // namespace

TvLanguageScreenState::TvLanguageScreenState(QObject *parent)
    : QObject(parent)
{
}

void TvLanguageScreenState::setLocaleProvider(QObject *provider)
{
    if (m_localeProvider == provider)
        return;
    // Cuts the link to the previous provider first, so its later changes no longer signal here.
    disconnect(m_localeConnection);
    m_localeProvider = provider;
    if (auto *locale = qobject_cast<LocaleProvider *>(provider))
        m_localeConnection =
            connect(locale, &LocaleProvider::localeChanged, this, &TvLanguageScreenState::currentCodeChanged);
    emit localeProviderChanged();
    emit currentCodeChanged();
}

QVariantList TvLanguageScreenState::languages()
{
    QVariantList out;
    for (const Language &l : kLanguages)
        out.append(QVariantMap{{QStringLiteral("code"), QString::fromLatin1(l.code)},
                               {QStringLiteral("flag"), QString::fromUtf8(l.flag)},
                               {QStringLiteral("name"), QString::fromUtf8(l.name)}});
    return out;
}

QString TvLanguageScreenState::currentCode() const
{
    const auto *locale = qobject_cast<LocaleProvider *>(m_localeProvider.data());
    return locale ? locale->code() : QString();
}

int TvLanguageScreenState::focusRow() const
{
    const QString code = currentCode();
    // With "de" the loop stops at row 3; an empty code, as when no provider is set, matches
    // nothing and gives row 0.
    for (int i = 0; i < int(kLanguages.size()); ++i) {
        if (code == QLatin1String(kLanguages[i].code))
            return i;
    }
    return 0;
}

void TvLanguageScreenState::choose(const QString &code)
{
    runDetached(_choose(code));
}

QCoro::Task<> TvLanguageScreenState::_choose(QString code)
{
    // The state can be destroyed while setLocale is pending; without this guard the final emit
    // would touch a dead object.
    QPointer<TvLanguageScreenState> self(this);
    auto *locale = qobject_cast<LocaleProvider *>(m_localeProvider.data());
    if (locale && code != locale->code()) {
        try {
            co_await locale->setLocale(code);
        } catch (...) {
            // The holder has kept its language; the page closes all the same.
        }
    }
    if (self)
        emit self->closeRequested();
}
