#include "widgets/common/message_bar_state.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QVariantMap undo()
{
    return {{QStringLiteral("action"), QStringLiteral("Annuler")}, {QStringLiteral("persistant"), true}};
}

} // namespace

TEST(MessageBarState, BarsWaitInLineAndPersistentOnesStayUntilActedOn)
{
    MessageBarState bar;
    bar.setDureeMs(20);
    QSignalSpy actions(&bar, &MessageBarState::actionDeclenchee);

    const int first = bar.montrer(QStringLiteral("« Sport » masquée"), undo());
    bar.montrer(QStringLiteral("« News » masquée"), undo());
    EXPECT_EQ(bar.texteAffiche(), QStringLiteral("« Sport » masquée"));
    EXPECT_EQ(bar.actionAffichee(), QStringLiteral("Annuler"));
    EXPECT_EQ(bar.enAttente(), 1);

    // Long past its would-be time, the undo bar is still there.
    QTest::qWait(100);
    EXPECT_EQ(bar.texteAffiche(), QStringLiteral("« Sport » masquée"));

    bar.declencherAction();
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(actions.first().first().toInt(), first);
    EXPECT_EQ(bar.texteAffiche(), QStringLiteral("« News » masquée"));
    EXPECT_EQ(bar.enAttente(), 0);

    bar.fermer(); // swiped away: no action
    EXPECT_FALSE(bar.affiche());
    EXPECT_EQ(actions.size(), 1);
    bar.declencherAction(); // nothing showing: nothing happens
    EXPECT_EQ(actions.size(), 1);
}

TEST(MessageBarState, PlainBarsCloseByThemselvesAndReplacingShowsAtOnce)
{
    MessageBarState bar;
    bar.setDureeMs(30);
    bar.montrer(QStringLiteral("Code invalide"), {{QStringLiteral("ton"), QStringLiteral("erreur")}});
    EXPECT_EQ(bar.tonAffiche(), QStringLiteral("erreur"));
    bar.remplacer(QStringLiteral("Connectez-vous d'abord"), {{QStringLiteral("ton"), QStringLiteral("erreur")}});
    EXPECT_EQ(bar.texteAffiche(), QStringLiteral("Connectez-vous d'abord"));
    EXPECT_EQ(bar.enAttente(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !bar.affiche(); }, 5000));

    // An unknown tone is the neutral one; a bar without an action ignores a press.
    bar.montrer(QStringLiteral("Copié"), {{QStringLiteral("ton"), QStringLiteral("vert")}});
    EXPECT_EQ(bar.tonAffiche(), QStringLiteral("neutre"));
    QSignalSpy actions(&bar, &MessageBarState::actionDeclenchee);
    bar.declencherAction();
    EXPECT_TRUE(actions.isEmpty());
    EXPECT_TRUE(bar.affiche());
}
