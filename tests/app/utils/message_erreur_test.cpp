#include "utils/message_erreur.h"

#include "core/errors.h"
#include "l10n/app_localizations.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// An error type of its own, as the provider client raises one: its text is
// its message.
class ProviderError : public AppException
{
public:
    using AppException::AppException;
    QString typeName() const override { return QStringLiteral("ProviderError"); }
};

std::shared_ptr<const AppLocalizations> texts(const char *language)
{
    return test::await(AppLocalizations::delegate.load(QString::fromLatin1(language)));
}

} // namespace

TEST(MessageErreur, NetworkFailuresGiveOneSentence)
{
    const auto fr = texts("fr");
    EXPECT_EQ(messageErreur(NetworkException("Connection refused"), *fr), QStringLiteral("Erreur réseau"));
    EXPECT_EQ(messageErreur(NetworkException("TLS handshake failed"), *fr), QStringLiteral("Erreur réseau"));
    EXPECT_EQ(messageErreur(TimeoutException("http://h/get.php?password=x"), *fr), QStringLiteral("Erreur réseau"));
    EXPECT_EQ(messageErreur(TimeoutException("late"), *texts("en")), QStringLiteral("Network error"));
}

TEST(MessageErreur, OtherErrorsShowTheirTextWithAddressesAndLoginsMasked)
{
    const auto fr = texts("fr");
    const std::pair<QString, QString> cases[] = {
        {"Boom", "Boom"},
        {"Exception: lecture impossible", "lecture impossible"},
        {"a Exception: b Exception: c", "a b Exception: c"},
        {"échec de http://u:p@h.example:8080/live/u/p/1.ts ici", "échec de [URL] ici"},
        {"voir rtmp://h/x,\thttps://h/y", "voir [URL]\t[URL]"},
        {"password=x&y", "password=***&y"},
        {"h/get.php?username=bob&PassWord=s3cr&t=1 fin", "h/get.php?username=***&PassWord=***&t=1 fin"},
        {"password= vide", "password=*** vide"},
    };
    for (const auto &[text, shown] : cases) {
        EXPECT_EQ(messageErreur(std::runtime_error(text.toStdString()), *fr), QStringLiteral("Erreur : ") + shown)
            << text.toStdString();
    }
    EXPECT_EQ(messageErreur(ProviderError(QStringLiteral("Serveur indisponible (HTTP 404)")), *fr),
              QStringLiteral("Erreur : Serveur indisponible (HTTP 404)"));
    EXPECT_EQ(messageErreur(FormatException(QStringLiteral("Exception: bad")), *texts("en")),
              QStringLiteral("Error : bad"));
    EXPECT_EQ(messageErreur(std::make_exception_ptr(std::logic_error("x")), *fr), QStringLiteral("Erreur : x"));
    EXPECT_EQ(messageErreur(std::make_exception_ptr(NetworkException()), *fr), QStringLiteral("Erreur réseau"));
    EXPECT_EQ(messageErreur(std::make_exception_ptr(42), *fr), QStringLiteral("Erreur : "));
}
