// Stores a provider login the way the program itself does (the protected
// record through the secure-storage plug-in, then "login_mode"), in the
// profile of the current environment, so that an end-to-end run starts
// with it.
//   e2e_seed_login SERVER USER PASSWORD
#include "core/preferences.h"
#include "plugin_test_host.h"
#include "secure_storage.h"
#include "services/credentials_store.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The program's own names: they choose the preference file's folder.
    QCoreApplication::setOrganizationName(QStringLiteral("ZUVEX"));
    QCoreApplication::setApplicationName(QStringLiteral("IPTV ZUVEX"));
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: e2e_seed_login SERVER USER PASSWORD\n");
        return 2;
    }

    test::PluginTestHost host;
    host.registerPlugin("secure_storage", &zuvexRegisterSecureStorage);
    const XtreamCredentials login{QStringLiteral("E2E"), args.at(2), args.at(1), args.at(3)};
    if (!test::await(CredentialsStore::ecrireXtream(login))) {
        std::fprintf(stderr, "e2e_seed_login: the login could not be stored\n");
        return 1;
    }
    Preferences::instance().setString(QStringLiteral("login_mode"), QStringLiteral("xtream"));
    Preferences::instance().flushNow();
    return 0;
}
