#pragma once

#include <QAbstractItemModel>
#include <QStringList>

namespace test {

// One role of every row of a list model, as texts.
inline QStringList column(const QAbstractItemModel &model, int role)
{
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row)
        out << model.index(row, 0).data(role).toString();
    return out;
}

} // namespace test
