#include "l10n/l10n.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>

// Views read the catalogue through the L10n singleton; their bindings follow
// a change of language.
TEST(L10n, QmlBindingsFollowTheCatalogueInForce)
{
    L10n::resetForTests();
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQml
        import Zuvex.Base
        QtObject {
            property string language: L10n.localeName
            property string cancel: L10n.tvCancel
            property string next: L10n.current.nextEpisodeIn(10)
            property string hidden: L10n.current.hiddenCategoriesCount(2)
            property string expiring: L10n.current.subscriptionExpiringBody(5)
            property string retry: L10n.current.message("streamRetryAttempt", [2, 3])
            function pairing(code) { return L10n.pairingStep2(code) }
        }
    )",
                      QUrl(QStringLiteral("qrc:/tst_l10n.qml")));
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();

    EXPECT_EQ(object->property("language").toString(), u"fr");
    EXPECT_EQ(object->property("cancel").toString(), u"Annuler");
    EXPECT_EQ(object->property("next").toString(), u"\u00c9pisode suivant dans 10 s");
    EXPECT_EQ(object->property("hidden").toString(), u"2 cat\u00e9gories masqu\u00e9es");
    EXPECT_EQ(object->property("retry").toString(), u"Tentative 2/3");

    L10n::instance()->setCatalogue(lookupAppLocalizations(u"en"));
    EXPECT_EQ(object->property("language").toString(), u"en");
    EXPECT_EQ(object->property("cancel").toString(), u"Cancel");
    EXPECT_EQ(object->property("next").toString(), u"Next episode in 10 s");
    EXPECT_EQ(object->property("hidden").toString(), u"2 hidden categories");
    EXPECT_EQ(object->property("expiring").toString(), u"5 days left. Renew it to keep your access.");
    EXPECT_EQ(object->property("retry").toString(), u"Attempt 2/3");

    QVariant pairing;
    ASSERT_TRUE(QMetaObject::invokeMethod(object.get(), "pairing", Q_RETURN_ARG(QVariant, pairing),
                                          Q_ARG(QVariant, u"AB12"_qs)));
    EXPECT_EQ(pairing.toString(), u"Enter the code: AB12");
    L10n::resetForTests();
}
