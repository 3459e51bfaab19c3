#include "suppliers/ReferenceCheck.h"

#include "db/Database.h"

namespace suppliers {

bool isReferenced(db::Database &database, const QList<Reference> &references, const QVariant &key)
{
    if (key.isNull())
        return false;
    for (const Reference &r : references) {
        // Table and column names are fixed texts of the screens; the key is bound.
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(r.table, r.column);
        if (database.scalar(sql, {key}).toInt() > 0)
            return true;
    }
    return false;
}

QString referencedRowMessage()
{
    return QStringLiteral("اين رديف در اطلاعات ديگر به كار رفته است و قابل حذف نيست");
}

} // namespace suppliers
