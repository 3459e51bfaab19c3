/*
 * Gives a demo request one past the highest number its base has in tDarkhast, so the request must
 * be inserted before the next call for that base.
 */
#include "requests/demo/DemoNumbers.h"

#include "db/Database.h"
#include "requests/RequestRules.h"

namespace requests {

qint64 takeDemoNumber(db::Database &d, qint64 base)
{
    const QVariant top =
        d.scalar(QStringLiteral("SELECT MAX(DarkhastNO) FROM tDarkhast WHERE DarkhastNO BETWEEN ? AND ?"),
                 {firstNumber(base), firstNumber(base) + kSerialsPerBase - 1});
    // Without a row for the base, the update below would count nothing.
    d.exec(QStringLiteral("INSERT INTO tDarkhastNumberBase (Base, Uses) VALUES (?, 0) ON CONFLICT (Base) DO NOTHING"),
           {base});
    d.exec(QStringLiteral("UPDATE tDarkhastNumberBase SET Uses = Uses + 1 WHERE Base = ?"), {base});
    return top.isNull() ? firstNumber(base) : top.toLongLong() + 1;
}

} // namespace requests
