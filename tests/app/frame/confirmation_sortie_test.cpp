#include "frame/confirmation_sortie.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

namespace {

class ConfirmationSortieTest : public testing::Test
{
protected:
    void SetUp() override
    {
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Zuvex\n"
                          "TvFocusable { width: 100; height: 60; onSelect: {} }",
                          QUrl(QStringLiteral("qrc:/Zuvex/test.qml")));
        view.reset(qobject_cast<QQuickItem *>(component.create()));
        ASSERT_TRUE(view) << component.errorString().toStdString();
        window.resize(800, 600);
        view->setParentItem(window.contentItem());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        view->forceActiveFocus();
        ConfirmationSortie::setQuitForTests([this] { ++quits; });
    }
    void TearDown() override { ConfirmationSortie::setQuitForTests({}); }

    QString focused() const
    {
        return window.activeFocusItem() ? window.activeFocusItem()->objectName() : QString();
    }

    // Opens the question, answers it with `keys`, and waits for the end.
    void ask(std::initializer_list<Qt::Key> keys)
    {
        QCoro::Task<> question = confirmerSortie(view.get());
        ASSERT_TRUE(QTest::qWaitFor([this] { return focused() == QLatin1String("exitCancel"); }, 5000));
        for (Qt::Key key : keys)
            QTest::keyClick(&window, key);
        test::await(std::move(question));
    }

    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> view;
    int quits = 0;
};

} // namespace

TEST_F(ConfirmationSortieTest, OnlyExitLeavesTheApplication)
{
    ask({Qt::Key_Right, Qt::Key_Return});
    EXPECT_EQ(quits, 1);
}

TEST_F(ConfirmationSortieTest, CancelOrDismissKeepsTheViewAndItsFocus)
{
    // OK at once lands on Cancel; Escape dismisses; Exit then back to Cancel.
    for (const auto &keys : {std::initializer_list<Qt::Key>{Qt::Key_Return},
                             std::initializer_list<Qt::Key>{Qt::Key_Escape},
                             std::initializer_list<Qt::Key>{Qt::Key_Right, Qt::Key_Left, Qt::Key_Enter}}) {
        ask(keys);
        EXPECT_EQ(quits, 0);
        EXPECT_TRUE(view->hasActiveFocus());
    }
}
