#include "utils/message_erreur.h"

#include "core/errors.h"
#include "l10n/app_localizations.h"
#include "utils/whitespace.h"

#include <QRegularExpression>

namespace {

QString masquer(QString inputText)
{
    const qsizetype exception = inputText.indexOf(QLatin1String("Exception: "));
    if (exception >= 0)
        inputText.remove(exception, 11);
    return maskAddressesAndLogins(std::move(inputText));
}

QString withLabel(const QString &inputText, const AppLocalizations &texts)
{
    return texts.errorLabel() + QStringLiteral(" : ") + masquer(inputText);
}

} // namespace

QString maskAddressesAndLogins(QString text)
{
    static const QRegularExpression address(QStringLiteral("[^%1]+://[^%1]+").arg(kWhitespaceClass));
    static const QRegularExpression login(QStringLiteral("(username|password)=[^&%1]*").arg(kWhitespaceClass),
                                          QRegularExpression::CaseInsensitiveOption);
    text.replace(address, QStringLiteral("[URL]"));
    text.replace(login, QStringLiteral("\\1=***"));
    return text;
}

QString messageErreur(const std::exception &error, const AppLocalizations &texts)
{
    if (const auto *app = dynamic_cast<const AppException *>(&error)) {
        if (app->isNetwork())
            return texts.networkError();
        return withLabel(app->message(), texts);
    }
    return withLabel(QString::fromUtf8(error.what()), texts);
}

QString messageErreur(const std::exception_ptr &error, const AppLocalizations &texts)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return messageErreur(e, texts);
    } catch (...) {
    }
    return withLabel(QString(), texts);
}
