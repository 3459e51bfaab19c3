// The contact data of a supplier, saved from the unit's supplier screen:
// into the supplier's record and into its document party in the warehouse
// database, in one transaction; the supplier's party in the warehouse
// documents; and the name of a supplier, for the headings of the reports
// about it.

#include "db/Database.h"
#include "db/ProcedureArgs.h"
#include "db/Procedures.h"
#include "db/Rights.h"
#include "db/ServerToday.h"

namespace {

using namespace db;

// A text input: NULL when not given or empty.
QVariant textOrNull(ProcedureContext &c, QStringView name)
{
    const QString t = c.text(name).trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t);
}

const bool r1 = Procedures::add({
    QStringLiteral("__aTarafeSanad_Update_ForPeymankar"),
    {QStringLiteral("TarafeSanadID"), QStringLiteral("UserID"), QStringLiteral("Daftar"), QStringLiteral("Karkhaneh"),
     QStringLiteral("Masool"), QStringLiteral("Telephone"), QStringLiteral("Fax"), QStringLiteral("Mobile"),
     QStringLiteral("PeymankarSN"), QStringLiteral("MasoolName"), QStringLiteral("MasoolFamily")},
    {},
    [](ProcedureContext &c) {
        const int user = c.actingUser(u"UserID");
        if (!Rights::holds(c.db(), c.session(), QStringLiteral("tPeymankar"), Rights::Update))
            c.failRight(QStringLiteral("شما اجازه تغيير مشخصات تامين كنندگان را نداريد"));
        const Key supplier = ProcedureArgs::requireKey(c, u"PeymankarSN", QStringLiteral("تامين كننده"));
        const RecordSet stored =
            c.db().query(QStringLiteral("SELECT TarafeSanadID FROM tPeymankar WHERE PeymankarSN = ?"),
                         {QVariant::fromValue(supplier)});
        if (stored.isEmpty())
            c.fail(QStringLiteral("اين تامين كننده ديگر وجود ندارد"));
        // The party is the one the supplier names now; a caller that showed
        // another is refused rather than writing into a party it did not mean.
        const QVariant party = stored.value(0, u"TarafeSanadID");
        const QVariant shown = c.param(u"TarafeSanadID");
        const auto shownKey = Key::fromVariant(shown);
        const bool shownEmpty = !shown.isValid() || shown.isNull() || !shownKey || *shownKey == Key();
        if (party.isNull() ? !shownEmpty : (shownEmpty || *shownKey != stored.key(0, u"TarafeSanadID")))
            c.failStale(QStringLiteral("طرف حساب مالي اين تامين كننده در اين فاصله تغيير كرده است"));

        const QVariant daftar = textOrNull(c, u"Daftar"), karkhaneh = textOrNull(c, u"Karkhaneh"),
                       telephone = textOrNull(c, u"Telephone"), fax = textOrNull(c, u"Fax"),
                       mobile = textOrNull(c, u"Mobile");
        const QString today = db::serverToday(c.db());
        c.db().exec(QStringLiteral("UPDATE tPeymankar SET MasoolName = ?, MasoolFamily = ?, Telephone = ?, Fax = ?,"
                                   " Mobile = ?, Daftar = ?, Karkhaneh = ?, UUserid = ?, UDate = ?"
                                   " WHERE PeymankarSN = ?"),
                    {textOrNull(c, u"MasoolName"), textOrNull(c, u"MasoolFamily"), telephone, fax, mobile, daftar,
                     karkhaneh, user, today, QVariant::fromValue(supplier)});
        if (party.isNull())
            return;
        // The contact name as the screen composed it (" " when it has none).
        const QVariant masool = c.has(u"Masool") && !c.param(u"Masool").isNull() ? QVariant(c.text(u"Masool"))
                                                                                 : QVariant();
        const int written = c.db().exec(
            QStringLiteral("UPDATE %1 SET AddressDaftar = ?, AddressKarkhaneh = ?, Masool = ?, Telephone = ?,"
                           " Fax = ?, Mobile = ? WHERE TarafeSanadSN = ?")
                .arg(ProcedureArgs::table(c.db(), QStringLiteral("Anbar"), QStringLiteral("aTarafeSanad"))),
            {daftar, karkhaneh, masool, telephone, fax, mobile, party});
        if (written == 0)
            c.fail(QStringLiteral("طرف حساب مالي اين تامين كننده در انبار پيدا نشد"));
    }});

// The supplier's name; empty for a key that names no supplier.
const bool r2 = Procedures::add({
    QStringLiteral("_sp_Get_Peymankar_Name"),
    {QStringLiteral("PeymankarSN")},
    {QStringLiteral("Name")},
    [](ProcedureContext &c) {
        const Key supplier = ProcedureArgs::requireKey(c, u"PeymankarSN", QStringLiteral("تامين كننده"));
        const RecordSet rs = c.db().query(QStringLiteral("SELECT Sharh FROM tPeymankar WHERE PeymankarSN = ?"),
                                          {QVariant::fromValue(supplier)});
        c.setOutput(QStringLiteral("Name"), rs.isEmpty() ? QString() : rs.text(0, u"Sharh"));
    }});

// PeymankarSN -> the supplier's party in the warehouse documents (NULL when
// it has none).
const bool r3 = Procedures::add({
    QStringLiteral("_sp_GetTarafeSanadePeymankar"),
    {QStringLiteral("PeymankarSN")},
    {QStringLiteral("TarafeSanadID")},
    [](ProcedureContext &c) {
        const Key supplier = ProcedureArgs::requireKey(c, u"PeymankarSN", QStringLiteral("تامين كننده"));
        const QVariant party = c.db().scalar(QStringLiteral("SELECT TarafeSanadID FROM tPeymankar WHERE PeymankarSN = ?"),
                                             {QVariant::fromValue(supplier)});
        c.setOutput(QStringLiteral("TarafeSanadID"), party.isNull() ? QVariant(QMetaType::fromType<Key>()) : party);
    }});

} // namespace
