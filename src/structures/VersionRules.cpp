/*
 * Holds the rules for saving and changing structure versions. A save checks its date against the
 * goods' other final versions and takes its number from nextNoskheh, while refusalToChange decides
 * who may write at all. Numbers are safe from clashes only when lockGoods comes first in the same
 * transaction.
 */
#include "structures/VersionRules.h"

#include "db/Database.h"
#include "db/ProcedureArgs.h"
#include "structures/StructureCodes.h"

namespace structures {

const QString kMsgDateRequired = QStringLiteral("تاريخ اجراي اين نسخه اجباري است");
const QString kMsgLaterFinalExists =
    QStringLiteral("ساختاري براي اين كالا ايجاد و نهايي شده كه تاريخ اجراي آن بعد از اين تاريخ مي باشد.");
const QString kMsgDateOutOfOrder = QStringLiteral("تاريخ اجرا با توجه به نسخه هاي قبلي يا بعدي درست نمي باشد");

std::optional<QString> saveCheck(db::Database &db, const VersionToSave &v)
{
    if (v.ejraDate.trimmed().isEmpty())
        return kMsgDateRequired;
    // Only final versions are held to the order of dates; a temporary one needs just a date.
    if (v.vaziat != Final)
        return std::nullopt;
    const QVariant goods = QVariant::fromValue(v.goods), key = QVariant::fromValue(v.key);
    // Number 0 means not yet numbered. Such a version will get the highest number, so no final
    // version may have a later date.
    if (v.noskheh == 0) {
        const bool later = !db.query(QStringLiteral("SELECT SakhtarSN FROM tSakhtar WHERE Vaziat = ? AND KalaID = ?"
                                                    " AND EjraDate > ? AND SakhtarSN <> ?"),
                                     {int(Final), goods, v.ejraDate, key})
                                .isEmpty();
        return later ? std::optional(kMsgLaterFinalExists) : std::nullopt;
    }
    // Dates must rise with numbers: version 3 is refused if a final version 4 has an earlier date
    // or a final version 2 a later one. Equal dates pass.
    const bool outOfOrder =
        !db.query(QStringLiteral("SELECT SakhtarSN FROM tSakhtar WHERE Vaziat = ? AND KalaID = ? AND SakhtarSN <> ?"
                                 " AND ((EjraDate < ? AND Noskheh > ?) OR (EjraDate > ? AND Noskheh < ?))"),
                  {int(Final), goods, key, v.ejraDate, v.noskheh, v.ejraDate, v.noskheh})
             .isEmpty();
    return outOfOrder ? std::optional(kMsgDateOutOfOrder) : std::nullopt;
}

void lockGoods(db::Database &db, Key goods)
{
    const QVariant k = QVariant::fromValue(goods);
    db.exec(QStringLiteral("INSERT INTO tSakhtarKalaLock (KalaID, Uses) VALUES (?, 0) ON CONFLICT (KalaID) DO NOTHING"),
            {k});
    // Writing the row is what makes a second save of the same goods wait until this transaction
    // ends; the insert above ensures there is a row to write.
    db.exec(QStringLiteral("UPDATE tSakhtarKalaLock SET Uses = Uses + 1 WHERE KalaID = ?"), {k});
}

int nextNoskheh(db::Database &db, Key goods)
{
    const QVariant top =
        db.scalar(QStringLiteral("SELECT MAX(Noskheh) FROM tSakhtar WHERE KalaID = ?"), {QVariant::fromValue(goods)});
    // Numbering starts at 1, which keeps 0 free for saveCheck's unnumbered version.
    return top.isNull() ? 1 : top.toInt() + 1;
}

std::optional<QString> refusalToChange(db::Database &db, int vaziat, const QString &item, db::Rights::Bit bit)
{
    return refusalToChange(db, vaziat, item, bit,
                           QStringLiteral("نسخه نهايي ساختار و مواد آن را فقط مدير سيستم تغيير مي دهد"),
                           QStringLiteral("شما مجاز به اين تغيير در ساختار نيستيد"));
}

std::optional<QString> refusalToChange(db::Database &db, int vaziat, const QString &item, db::Rights::Bit bit,
                                       const QString &finalRefusal, const QString &noRight)
{
    const db::Session &session = db.session();
    if (!session.loggedIn())
        return QStringLiteral("كاربري وارد سيستم نشده است");
    if (session.superUser())
        return std::nullopt;
    // Any status other than Temporary is treated as final, the reserved 2 and 3 included.
    if (vaziat != Temporary)
        return finalRefusal;
    if (!db::Rights::holds(db, session, item, db::Rights::Enabled | bit))
        return noRight;
    return std::nullopt;
}

QString registrarStamp(db::Database &db)
{
    const int user = db.session().userId;
    const QVariant name =
        db.scalar(QStringLiteral("SELECT UserName FROM %1 WHERE UserID = ?")
                      .arg(db::ProcedureArgs::table(db, QStringLiteral("Common"), QStringLiteral("tUsers"))),
                  {user});
    // A user without a stored name still gets a stamp: user 7 gives 7_.
    return QStringLiteral("%1_%2").arg(user).arg(name.toString());
}

} // namespace structures
