#include "core/sql_statement.h"

#include "core/errors.h"

#include <sqlite3.h>

SqlStatement::SqlStatement(sqlite3 *db, std::string_view sql)
    : m_db(db)
{
    if (sqlite3_prepare_v2(db, sql.data(), int(sql.size()), &m_stmt, nullptr) != SQLITE_OK)
        fail(db);
}

SqlStatement::~SqlStatement()
{
    sqlite3_finalize(m_stmt);
}

void SqlStatement::check(int rc) const
{
    if (rc != SQLITE_OK)
        fail(m_db);
}

void SqlStatement::fail(sqlite3 *db)
{
    throw StorageException(QString::fromUtf8(sqlite3_errmsg(db)));
}

SqlStatement &SqlStatement::bind(int index, qint64 value)
{
    check(sqlite3_bind_int64(m_stmt, index, value));
    return *this;
}

SqlStatement &SqlStatement::bind(int index, double value)
{
    check(sqlite3_bind_double(m_stmt, index, value));
    return *this;
}

SqlStatement &SqlStatement::bind(int index, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    return bind(index, std::string_view(utf8.constData(), size_t(utf8.size())));
}

SqlStatement &SqlStatement::bind(int index, std::string_view utf8, bool stable)
{
    // A null pointer would bind SQL NULL: an empty text must stay a text.
    const char *data = utf8.data() ? utf8.data() : "";
    check(sqlite3_bind_text64(m_stmt, index, data, sqlite3_uint64(utf8.size()),
                              stable ? SQLITE_STATIC : SQLITE_TRANSIENT, SQLITE_UTF8));
    return *this;
}

SqlStatement &SqlStatement::bindNull(int index)
{
    check(sqlite3_bind_null(m_stmt, index));
    return *this;
}

bool SqlStatement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    fail(m_db);
}

void SqlStatement::run()
{
    while (step()) {
    }
}

void SqlStatement::reset()
{
    sqlite3_reset(m_stmt);
}

int SqlStatement::columnType(int column) const
{
    return sqlite3_column_type(m_stmt, column);
}

bool SqlStatement::isNull(int column) const
{
    return columnType(column) == SQLITE_NULL;
}

qint64 SqlStatement::columnInt64(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

double SqlStatement::columnDouble(int column) const
{
    return sqlite3_column_double(m_stmt, column);
}

QString SqlStatement::columnText(int column) const
{
    const std::string_view utf8 = columnUtf8(column);
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

std::string_view SqlStatement::columnUtf8(int column) const
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    if (!text)
        return {};
    return {text, size_t(sqlite3_column_bytes(m_stmt, column))};
}

void SqlStatement::exec(sqlite3 *db, const char *sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(db);
}

qint64 SqlStatement::changes(sqlite3 *db)
{
    return sqlite3_changes64(db);
}

SqlTransaction::SqlTransaction(sqlite3 *db, Mode mode)
    : m_db(db)
{
    SqlStatement::exec(db, mode == Mode::Immediate ? "BEGIN IMMEDIATE" : "BEGIN");
}

SqlTransaction::~SqlTransaction()
{
    if (m_open)
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void SqlTransaction::commit()
{
    SqlStatement::exec(m_db, "COMMIT");
    m_open = false;
}
