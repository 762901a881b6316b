// Another program at work on a database file, for the tests: on a thread of
// its own it takes a lock, runs its statements and keeps the lock for a
// while before it commits, as a slow writer (or a database tool left open) would.
#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

class LockHolder {
public:
    // `begin` is "BEGIN IMMEDIATE" (a writer; readers go on) or "BEGIN
    // EXCLUSIVE" (nobody else may even read). Returns once the lock is held;
    // ok() says whether it could be taken.
    LockHolder(const QString& path, const QString& begin, const QStringList& statements,
               std::chrono::milliseconds hold) {
        std::promise<bool> taken;
        auto ready = taken.get_future();
        thread_ = std::thread([this, path, begin, statements, hold, taken = std::move(taken)]() mutable {
            const QString name = QStringLiteral("lock-holder-%1").arg(++serial());
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                db.setDatabaseName(path);
                bool ok = db.open();
                if (ok) {
                    QSqlQuery q(db);
                    ok = q.exec(begin);
                    for (const QString& s : statements) ok = ok && q.exec(s);
                    if (!ok) error_ = q.lastError().text();
                } else {
                    error_ = db.lastError().text();
                }
                taken.set_value(ok);
                if (ok) {
                    std::this_thread::sleep_for(hold);
                    QSqlQuery(db).exec(QStringLiteral("COMMIT"));
                }
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
        });
        ok_ = ready.get();
    }
    ~LockHolder() { thread_.join(); }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    bool ok() const { return ok_; }
    const QString& error() const { return error_; }

private:
    static std::atomic<int>& serial() {
        static std::atomic<int> n{0};
        return n;
    }
    std::thread thread_;
    bool ok_ = false;
    QString error_;
};
