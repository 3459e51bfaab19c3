// Demo rows of the security database: the demo users with their password
// hashes, and the report parameters of the transfer-request print.

#include "db/DemoData.h"
#include "db/PasswordHash.h"
#include "db/neighbours/DemoRows.h"
#include "db/neighbours/DemoUsers.h"

#include <QHash>
#include <QMutex>
#include <future>
#include <vector>

namespace {

// Hashing is slow on purpose; a process that makes many demo sites (the
// tests) hashes each demo user once, all users at the same time.
QHash<int, QString> hashes()
{
    // One mutex guards both the check and the filling of the cache, since demo sites may be made
    // on several threads.
    static QMutex mutex;
    static QHash<int, QString> cache;
    // Held until the function returns. A second caller waits here and then finds the cache filled,
    // instead of starting its own hashing jobs.
    QMutexLocker lock(&mutex);
    if (cache.isEmpty()) {
        // The user id travels beside its future, so a hash reaches the right user whichever job
        // finishes first.
        std::vector<std::pair<int, std::future<QString>>> jobs;
        for (const demo::DemoUser &u : demo::users())
            jobs.emplace_back(u.id, std::async(std::launch::async, PasswordHash::make, u.password));
        // get() waits for its job. The jobs have all been started by the loop above, so collecting
        // them in order does not make the hashing run one after another.
        for (auto &[id, job] : jobs)
            cache.insert(id, job.get());
    }
    // Returned by value, so the caller reads its copy after the lock is released.
    return cache;
}

void fill(db::Database &d)
{
    using demo::insert;
    // Fetched once before the loop, which keeps the lookups below free of the lock.
    const QHash<int, QString> stored = hashes();
    for (const demo::DemoUser &u : demo::users()) {
        // Values match the column names by position, so a new column needs its value at the same
        // place in the second list. The active flag is stored as 1 or 0 because the procedures
        // test IsActive = 1.
        insert(d, QStringLiteral("SornikaSecurity.Users"),
               {QStringLiteral("UserId"), QStringLiteral("UserName"), QStringLiteral("PersonelID"),
                QStringLiteral("Semat"), QStringLiteral("IsActive")},
               {u.id, u.name, u.personelId, u.semat, u.active ? 1 : 0});
        // Same UserId as the row above: _sp_ChangePassword joins the two tables on it and finds no
        // hash if either row is absent.
        insert(d, QStringLiteral("SornikaSecurity.UserPasswords"),
               {QStringLiteral("UserId"), QStringLiteral("PasswordHash"), QStringLiteral("ChangeDate")},
               {u.id, stored.value(u.id), QStringLiteral("14030105")});
    }

    const QStringList repCols{QStringLiteral("AppRepID"), QStringLiteral("ApplicationID"),
                              QStringLiteral("ReportName")};
    // The AppRepID given here is what the RepPar rows below refer to: their second value is 1 or
    // 2. Report 3 gets no parameter rows.
    insert(d, QStringLiteral("SornikaSecurity.AppRep"), repCols, {1, 29, QStringLiteral("DarkhastEnteghal")});
    insert(d, QStringLiteral("SornikaSecurity.AppRep"), repCols, {2, 29, QStringLiteral("MojavezEnteghal")});
    insert(d, QStringLiteral("SornikaSecurity.AppRep"), repCols, {3, 12, QStringLiteral("ResidAnbar")});

    const QStringList parCols{QStringLiteral("RepParID"), QStringLiteral("AppRepID"), QStringLiteral("CompanyID"),
                              QStringLiteral("ExecDate"), QStringLiteral("Title"),    QStringLiteral("Sign"),
                              QStringLiteral("Copies"),   QStringLiteral("ISONo")};
    const QString sign =
        QStringLiteral("تنظيم كننده: انباردار مبدا    تاييد كننده: سرپرست انبار    تصويب كننده: مدير كارخانه");
    const QString copies = QStringLiteral("نسخه اول: انبار مبدا - نسخه دوم: انبار مقصد - نسخه سوم: حسابداري");
    // Company 23: an old row, the row in force and a row not yet in force.
    insert(d, QStringLiteral("SornikaSecurity.RepPar"), parCols,
           {1, 1, 23, QStringLiteral("13990101"), QStringLiteral("درخواست انتقال كالا"), sign, copies,
            QStringLiteral("QF-AN-07/01")});
    // Dates are eight digits, year first, so their text order is their date order. For 14030105,
    // row 1 (13990101) and row 2 (14020701) have begun and row 3 (14990101) has not, which leaves
    // row 2 as the latest one begun.
    insert(d, QStringLiteral("SornikaSecurity.RepPar"), parCols,
           {2, 1, 23, QStringLiteral("14020701"), QStringLiteral("درخواست انتقال كالا بين انبارها"), sign, copies,
            QStringLiteral("QF-AN-07/02")});
    insert(d, QStringLiteral("SornikaSecurity.RepPar"), parCols,
           {3, 1, 23, QStringLiteral("14990101"), QStringLiteral("فرم جديد درخواست انتقال"), sign, copies,
            QStringLiteral("QF-AN-07/03")});
    insert(d, QStringLiteral("SornikaSecurity.RepPar"), parCols,
           {4, 1, 2, QStringLiteral("14010101"), QStringLiteral("درخواست انتقال كالا - سپهر البرز"),
            QStringLiteral("انباردار    سرپرست توليد    مدير عامل"),
            QStringLiteral("نسخه اول: انبار - نسخه دوم: بايگاني"), QStringLiteral("SA-F-112")});
    insert(d, QStringLiteral("SornikaSecurity.RepPar"), parCols,
           {5, 2, 23, QStringLiteral("14020701"), QStringLiteral("مجوز انتقال كالا"), sign, copies,
            QStringLiteral("QF-AN-08/01")});
}

// Initialising this constant makes the add call, so fill is registered while the program's static
// objects are set up.
const bool registered = db::DemoData::add({120, QStringLiteral("SornikaSecurity"), fill});

} // namespace
