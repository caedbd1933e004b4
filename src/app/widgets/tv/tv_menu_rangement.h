#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The answer of the arrange menu of a favourite channel.
enum class ActionRangement { monter, descendre, retirer };

// The action named `name` ("monter", "descendre", "retirer"); none for any
// other text (the menu closed without a choice).
std::optional<ActionRangement> arrangeActionNamed(QStringView name);

// The content of the arrange menu (TvMenuRangement.qml draws it): which
// entries may be chosen and which one takes the focus first. Moving is
// offered only in the user's own order, since a move in a sorted list would
// not show where the channel went.
class TvMenuRangementState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY changed)
    Q_PROPERTY(bool mayMoveUp READ mayMoveUp WRITE setMayMoveUp NOTIFY changed)
    Q_PROPERTY(bool mayMoveDown READ mayMoveDown WRITE setMayMoveDown NOTIFY changed)
    Q_PROPERTY(bool sorted READ sorted WRITE setSorted NOTIFY changed)
    Q_PROPERTY(bool upEnabled READ upEnabled NOTIFY changed)
    Q_PROPERTY(bool downEnabled READ downEnabled NOTIFY changed)
    // "monter", "descendre" or "retirer": the first enabled entry.
    Q_PROPERTY(QString autofocusEntry READ autofocusEntry NOTIFY changed)

public:
    explicit TvMenuRangementState(QObject *parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    bool mayMoveUp() const { return m_mayMoveUp; }
    void setMayMoveUp(bool may);
    bool mayMoveDown() const { return m_mayMoveDown; }
    void setMayMoveDown(bool may);
    bool sorted() const { return m_sorted; }
    void setSorted(bool sorted);

    bool upEnabled() const { return m_mayMoveUp && !m_sorted; }
    bool downEnabled() const { return m_mayMoveDown && !m_sorted; }
    QString autofocusEntry() const;
    // The menu opens while OK may still be held (a long OK on a tile): the
    // repeats of that key must not choose the entry that takes the focus.
    // Only a fresh OK press chooses; repeated OK presses are used up here.
    Q_INVOKABLE static bool swallowsKey(int key, bool autoRepeat);

signals:
    void changed();

private:
    QString m_title;
    bool m_mayMoveUp = false;
    bool m_mayMoveDown = false;
    bool m_sorted = false;
};
