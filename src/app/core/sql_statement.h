#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

// One prepared SQLite statement, finalised on destruction. Values always go
// in through bind(), never into the SQL text. Every failure throws
// StorageException with SQLite's own message. Use it on the database worker
// thread only, inside a job (see DatabaseWorker).
class SqlStatement
{
public:
    SqlStatement(sqlite3 *db, std::string_view sql);
    ~SqlStatement();
    Q_DISABLE_COPY_MOVE(SqlStatement)

    // Parameters are numbered from 1, as in SQLite.
    SqlStatement &bind(int index, qint64 value);
    SqlStatement &bind(int index, int value) { return bind(index, qint64(value)); }
    SqlStatement &bind(int index, double value);
    SqlStatement &bind(int index, const QString &text);
    SqlStatement &bind(int index, const char *text) { return bind(index, std::string_view(text)); }
    // UTF-8 text; copied by SQLite unless `stable` says it outlives the statement.
    SqlStatement &bind(int index, std::string_view utf8, bool stable = false);
    SqlStatement &bindNull(int index);

    // Binds the arguments to parameters 1, 2, ... in order.
    template<typename... Args>
    SqlStatement &bindAll(const Args &...args)
    {
        int index = 0;
        (bind(++index, args), ...);
        return *this;
    }

    // Runs one step: true when a row is available, false when done.
    bool step();
    // Runs a statement that gives no rows to its end.
    void run();
    void reset();

    // Column access for the current row; columns are numbered from 0.
    int columnType(int column) const; // SQLITE_INTEGER, SQLITE_TEXT, ...
    bool isNull(int column) const;
    qint64 columnInt64(int column) const;
    double columnDouble(int column) const;
    QString columnText(int column) const;
    // The UTF-8 bytes of a text column, valid until the next step or reset.
    std::string_view columnUtf8(int column) const;

    sqlite3_stmt *handle() const { return m_stmt; }

    // Runs SQL without parameters or results (DDL, PRAGMA, BEGIN, COMMIT).
    static void exec(sqlite3 *db, const char *sql);
    // The number of rows changed by the last INSERT, UPDATE or DELETE.
    static qint64 changes(sqlite3 *db);
    [[noreturn]] static void fail(sqlite3 *db);

private:
    void check(int rc) const;

    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
};

// A transaction that rolls back unless committed. A deferred transaction
// gives its reads one consistent snapshot (the database is in WAL mode);
// an immediate one takes the write lock at once.
class SqlTransaction
{
public:
    enum class Mode { Deferred, Immediate };

    explicit SqlTransaction(sqlite3 *db, Mode mode = Mode::Deferred);
    ~SqlTransaction();
    Q_DISABLE_COPY_MOVE(SqlTransaction)

    void commit();

private:
    sqlite3 *m_db;
    bool m_open = true;
};
