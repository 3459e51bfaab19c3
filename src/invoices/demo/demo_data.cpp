// Demo site preferences.

#include "db/DemoData.h"
#include "db/neighbours/DemoRows.h"

namespace {

// One row of the table, with a text slot and two number slots. Each slot has its own marker for
// NULL, so a preference may fill just one of them or several.
struct Preference {
    const char *key;
    const char16_t *text; // nullptr: NULL
    int int1;             // -1: NULL
    int int2;
};

// EditAvarez, for example, is stored with a NULL text, 1 and 5, while RemoteTimeOut keeps its 15
// as text and leaves both numbers NULL. Keys go through fromLatin1, so they must stay plain ASCII;
// Persian belongs in the text.
const Preference kPreferences[] = {
    {"ReportCompName", u"شركت صنايع بسته بندي كلوندار", -1, -1},
    {"minConflictPrice", nullptr, 3, -1},
    {"EditAvarez", nullptr, 1, 5},
    {"ErsalSanadType", u"T", -1, -1},
    {"AccountinServerIP", u"127.0.0.1", -1, -1},
    {"AccountinServerDB", u"SornikaFinanceDataBase", -1, -1},
    {"RemoteKhazaneh", u"N", -1, -1},
    {"RemoteTimeOut", u"15", -1, -1},
    {"KelKarpardaziID", u"1.101", -1, -1},
    {"AutoTotalChequePrice", u"N", -1, -1},
    {"MinMarginValue", nullptr, 5, -1},
    {"MinMarginWarning", nullptr, 10, -1},
    {"SodoreCheque", u"صدور چك در وجه ذينفع بلامانع است", -1, -1},
    {"PrintChequeBarimet", u"N", -1, -1},
    {"AnbarID", u"1.101", -1, -1},
    {"Tahvilazanbar", u"T", -1, -1},
    {"DarjResidPeymankar", nullptr, 1, -1},
    {"VahedSefaresh", u"واحد سفارشات داخلي", -1, -1},
    {"gSystemSN", u"1.101, 2.101", -1, -1},
    {"DarkhastNoeAnbar", u"1", -1, -1},
};

void fill(db::Database &d)
{
    // Every negative number becomes a NULL typed as int, not just -1, so a negative preference
    // cannot be stored through this table. Zero is kept as a value.
    const auto number = [](int v) { return v < 0 ? QVariant(QMetaType::fromType<int>()) : QVariant(v); };
    for (const Preference &p : kPreferences)
        demo::insert(d, QStringLiteral("Preferences"),
                     {QStringLiteral("PreferenceKey"), QStringLiteral("PrefVarCharValue"),
                      QStringLiteral("PrefInt1Value"), QStringLiteral("PrefInt2Value")},
                     {QString::fromLatin1(p.key),
                      p.text ? QVariant(QString::fromUtf16(p.text)) : QVariant(QMetaType::fromType<QString>()),
                      number(p.int1), number(p.int2)});
}

const bool registered = db::DemoData::add({270, QStringLiteral("Preferences"), fill});

} // namespace
