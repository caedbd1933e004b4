#include "l10n/app_localizations.h"

#include "core/log_categories.h"
#include "l10n/l10n.h"
#include "l10n/locale_code.h"
#include "l10n/plural_rules.h"

#include <QDebug>

#include <algorithm>

namespace {

// Builds the catalogue of a canonical language code; `localeText` names the
// locale in the failure.
std::unique_ptr<AppLocalizations> build(const QString &language, const QString &localeText)
{
    if (language == u"ar")
        return std::make_unique<AppLocalizationsAr>();
    if (language == u"de")
        return std::make_unique<AppLocalizationsDe>();
    if (language == u"en")
        return std::make_unique<AppLocalizationsEn>();
    if (language == u"es")
        return std::make_unique<AppLocalizationsEs>();
    if (language == u"fr")
        return std::make_unique<AppLocalizationsFr>();
    if (language == u"it")
        return std::make_unique<AppLocalizationsIt>();
    throw UnsupportedLocaleError(
        QStringLiteral("AppLocalizations.delegate failed to load unsupported locale \"") + localeText
        + QStringLiteral("\". This is likely an issue with the message catalogue generator. Please report "
                         "it with a reproducible sample and the generator configuration that was used."));
}

} // namespace

UnsupportedLocaleError::UnsupportedLocaleError(const QString &message)
    : std::logic_error(message.toStdString())
{
}

QString UnsupportedLocaleError::message() const
{
    return QString::fromUtf8(what());
}

bool AppLocalizationsDelegate::isSupported(const QLocale &locale) const
{
    return AppLocalizations::supportedLanguages().contains(LocaleCode::canonicalLanguage(locale));
}

bool AppLocalizationsDelegate::isSupported(QStringView localeName) const
{
    return AppLocalizations::supportedLanguages().contains(LocaleCode::canonicalLanguage(localeName));
}

QCoro::Task<std::shared_ptr<const AppLocalizations>> AppLocalizationsDelegate::load(QLocale locale) const
{
    co_return std::shared_ptr<const AppLocalizations>(lookupAppLocalizations(locale));
}

QCoro::Task<std::shared_ptr<const AppLocalizations>> AppLocalizationsDelegate::load(QString localeName) const
{
    co_return std::shared_ptr<const AppLocalizations>(lookupAppLocalizations(localeName));
}

bool AppLocalizationsDelegate::shouldReload(const AppLocalizationsDelegate &) const
{
    return false;
}

const AppLocalizationsDelegate AppLocalizations::delegate;

AppLocalizations::AppLocalizations(QString localeName, const QString *texts)
    : m_localeName(std::move(localeName))
    , m_texts(texts)
{
}

AppLocalizations::~AppLocalizations() = default;

std::shared_ptr<const AppLocalizations> AppLocalizations::of(const QObject *)
{
    return L10n::instance()->catalogue();
}

const QStringList &AppLocalizations::supportedLanguages()
{
    static const QStringList languages{QStringLiteral("ar"), QStringLiteral("de"), QStringLiteral("en"),
                                       QStringLiteral("es"), QStringLiteral("fr"), QStringLiteral("it")};
    return languages;
}

QStringList AppLocalizations::keys()
{
    QStringList result;
    result.reserve(kKeyCount);
    for (const MessageInfo &info : kMessages)
        result.append(QStringView(info.key).toString());
    return result;
}

int AppLocalizations::indexOf(QStringView key)
{
    const auto found = std::lower_bound(std::begin(kMessages), std::end(kMessages), key,
                                        [](const MessageInfo &info, QStringView wanted) {
                                            return QStringView(info.key) < wanted;
                                        });
    if (found == std::end(kMessages) || QStringView(found->key) != key)
        return -1;
    return static_cast<int>(found - std::begin(kMessages));
}

bool AppLocalizations::hasMessage(QStringView key) const
{
    return indexOf(key) >= 0;
}

QStringList AppLocalizations::forms(QStringView key) const
{
    const int index = indexOf(key);
    if (index < 0)
        return {};
    const MessageInfo &info = kMessages[index];
    if (info.oneSlot >= 0)
        return {m_texts[info.oneSlot], m_texts[index]};
    return {m_texts[index]};
}

QStringList AppLocalizations::parameterNames(QStringView key)
{
    const int index = indexOf(key);
    if (index < 0)
        return {};
    QStringList names;
    const MessageInfo &info = kMessages[index];
    for (int p = 0; p < info.parameterCount; ++p)
        names.append(QStringView(info.parameters[p].name).toString());
    return names;
}

QString AppLocalizations::message(QStringView key, const QVariantList &args) const
{
    const int index = indexOf(key);
    if (index < 0) {
        qCWarning(lcL10n).noquote() << "AppLocalizations: unknown message key" << key.toString();
        return {};
    }
    const MessageInfo &info = kMessages[index];
    if (info.parameterCount == 0)
        return m_texts[index];

    QStringList arguments;
    qint64 count = 0;
    bool plural = false;
    for (int p = 0; p < info.parameterCount; ++p) {
        const QVariant value = args.value(p);
        switch (info.parameters[p].kind) {
        case ArgKind::Text:
        case ArgKind::Any:
            arguments.append(value.toString());
            break;
        case ArgKind::Integer:
            arguments.append(QString::number(value.toLongLong()));
            break;
        case ArgKind::Plural:
            count = value.toLongLong();
            plural = true;
            arguments.append(QString::number(count));
            break;
        }
    }
    const auto messageKey = static_cast<Key>(index);
    return plural ? formatPlural(messageKey, count, arguments) : format(messageKey, arguments);
}

QString AppLocalizations::format(Key key, const QStringList &arguments) const
{
    return fill(text(key), static_cast<int>(key), arguments);
}

QString AppLocalizations::formatPlural(Key key, qint64 count, const QStringList &arguments) const
{
    // The messages define only "one" and "other": every other category
    // (zero, two, few, many) takes the "other" form.
    const MessageInfo &info = kMessages[static_cast<int>(key)];
    const bool one = count == 1 || PluralRules::cardinal(m_localeName, count) == PluralRules::Category::One;
    return fill(one ? m_texts[info.oneSlot] : text(key), static_cast<int>(key), arguments);
}

// One pass over the pattern, so an argument that itself looks like a
// placeholder is inserted unchanged.
QString AppLocalizations::fill(const QString &pattern, int keyIndex, const QStringList &arguments) const
{
    const MessageInfo &info = kMessages[keyIndex];
    QString result;
    result.reserve(pattern.size() + 16);
    qsizetype i = 0;
    while (i < pattern.size()) {
        if (pattern[i] == u'{') {
            const qsizetype close = pattern.indexOf(u'}', i + 1);
            if (close > i) {
                const QStringView name = QStringView(pattern).mid(i + 1, close - i - 1);
                int parameter = -1;
                for (int p = 0; p < info.parameterCount; ++p) {
                    if (name == QStringView(info.parameters[p].name))
                        parameter = p;
                }
                if (parameter >= 0) {
                    result += arguments.value(parameter);
                    i = close + 1;
                    continue;
                }
            }
        }
        result += pattern[i];
        ++i;
    }
    return result;
}

std::unique_ptr<AppLocalizations> lookupAppLocalizations(const QLocale &locale)
{
    return build(LocaleCode::canonicalLanguage(locale), LocaleCode::canonicalName(locale));
}

std::unique_ptr<AppLocalizations> lookupAppLocalizations(QStringView localeName)
{
    return build(LocaleCode::canonicalLanguage(localeName), LocaleCode::canonicalName(localeName));
}
