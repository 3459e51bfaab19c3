/*
 * Gives a connection the Persian captions of the tables by walking one constant array and calling
 * DefineTable() for each entry. The array is grouped by database, but the groups exist only as
 * comments: every entry goes to the same connection under its bare table name, with no database
 * beside it. A further table needs only a new row in the array, since the loop takes its bounds
 * from it.
 */
#include "framework/TableDictionary.h"

#include "platform/rowkit/Connection.h"

namespace {

// Both members point to string literals, which live as long as the program, so the array owns
// nothing and needs no set-up at start-up; the QStrings are made only while the captions are being
// defined.
struct Definition {
    const char *table;
    const char *caption;
};

// Each table name occurs once, so the order of the rows does not matter. Captions may repeat:
// tUsers and Users both read "كاربر", so a caption alone does not identify its table. The captions
// are spelled with the Arabic letters "ي" and "ك", not the Persian "ی" and "ک"; a caption spelled
// the other way looks much the same but does not compare equal.
const Definition kTables[] = {
    // The main database.
    {"tKelvandar", "واحد كلونداري"},
    {"tDeparteman", "واحد"},
    {"tTKhadamat", "نوع خدمات"},
    {"tKelvandarXTKhadamat", "خدمات واحد كلونداري"},
    {"tPKhadamat", "خدمات پيمانكاران"},
    {"tPeymankar", "تامين كننده"},
    {"tKelvandarXPeymankar", "تامين كننده واحد كلونداري"},
    {"tPeymankarXPKhadamat", "خدمات تامين كننده"},
    {"tZarfiateTolid", "ظرفيت توليد"},
    {"tHazineh", "نوع هزينه"},
    {"tNoeAvarez", "نوع عوارض"},
    {"tGharardadParam", "پارامتر قرارداد"},
    {"tNoeGharardad", "نوع قرارداد"},
    {"tNoeAmaliat", "نوع عمليات"},
    {"tTKhadamatXKala", "كالاهاي مجاز نوع درخواست"},
    {"PoorsantPercent", "درصد پورسانت"},
    {"tGharardad", "مصوبه"},
    {"tGharardadHa", "رديف مصوبه"},
    {"tGharardadKelvandar", "فروشگاه مصوبه"},
    {"tGharardadNumberBase", "پايه شماره مصوبه"},
    {"tlimit", "محدوده مصوبه"},
    {"Status", "مرحله گردش مصوبه"},
    {"StatusChanges", "كاربر مرحله گردش مصوبه"},
    {"Cycle", "گردش مصوبه"},
    {"AutomaticDemandsEdits", "مجوز اصلاحيه قرارداد"},
    {"tReplicationRequest", "درخواست ارسال به فروشگاه"},
    {"tGharardadLocal", "مصوبه محلي"},
    {"tGharardadHaLocal", "رديف مصوبه محلي"},
    {"tGharardadKelvandarLocal", "فروشگاه مصوبه محلي"},
    {"tContract", "قرارداد تجاري"},
    {"tDarkhast", "درخواست"},
    {"tDarkhastHa", "رديف درخواست"},
    {"tDastresiDarkhast", "دسترسي درخواست كنندگان"},
    {"tDarkhastHaHaml", "زمانبندي حمل"},
    {"tDarkhastNumberBase", "پايه شماره درخواست"},
    {"Logs", "گزارش فعاليت"},
    {"tFilterName", "فيلتر ذخيره شده"},
    {"Preferences", "تنظيمات"},
    {"tFactor", "فاكتور"},
    {"tFactorHa", "رديف فاكتور"},
    {"tFactorHaAmaliat", "عمليات رديف فاكتور"},
    {"tFactorHaXSanad", "رسيد رديف فاكتور"},
    {"tHazinehFactor", "هزينه فاكتور"},
    {"tAvarezeFactor", "عوارض فاكتور"},
    {"tNoeFactor", "نوع فاكتور"},
    {"tNoeFactorXKelvandar", "نوع فاكتور واحد كلونداري"},
    {"tFactorReject", "سند برگشت فاكتور"},
    {"tCashPayment", "تامين كننده پرداخت نقدي"},
    {"tFactorHaEdited", "اصلاحيه فاكتور"},
    {"tFactorChanges", "مجوز تغيير وضعيت فاكتور"},
    {"tDarkhastCheck", "درخواست چك"},
    {"tDarkhastCheckHa", "رديف درخواست چك"},
    {"tKosooratType", "نوع كسورات"},
    {"tGhaleb", "قالب"},
    {"tGhalebXPeymankar", "دوره قالب نزد پيمانكار"},
    {"tTolidateGhaleb", "توليدات قالب"},
    {"tAlertSakhtarAccess_", "دريافت كنندگان هشدار ساختار ظروف"},
    {"SchemaVersion", "نسخه ساختار پايگاه داده"},
    {"KeySerials", "شمارنده كليدها"},

    // The users database.
    {"uSystem", "برنامه"},
    {"uCompany", "شركت"},
    {"tUsers", "كاربر"},
    {"uSystemLocation", "محل سيستم"},
    {"uConnection", "اتصال محل سيستم"},
    {"uAccess", "دسترسي"},
    {"uUserGroup", "گروه دسترسي"},
    {"uSystemLocationGroup", "گروه هاي محل سيستم"},
    {"uGroupUser", "افراد گروه"},
    {"uGroupAccess", "دسترسي گروه"},
    {"uUserAccess", "دسترسي افراد"},

    // The security database.
    {"Users", "كاربر"},
    {"UserPasswords", "رمز عبور كاربر"},
    {"AppRep", "گزارش"},
    {"RepPar", "مشخصات گزارش"},

    // The warehouse and production planning.
    {"aAnbar", "انبار"},
    {"aGorooheKala", "گروه كالا"},
    {"aNoeKala", "نوع كالا"},
    {"aVahedeSanjesh", "واحد سنجش"},
    {"aKala", "كالا"},
    {"aTarafeSanad", "طرف سند"},
    {"aNoeAnbar", "نوع انبار"},
    {"aTarakonesh", "نوع تراكنش"},
    {"aSanad", "سند انبار"},
    {"aRadifeSanad", "رديف سند انبار"},
    {"pFactory", "كارخانه"},

    // The stores' database.
    {"Product", "كالاي فروشگاه"},
    {"Store", "فروشگاه"},
    {"StoreStock", "موجودي فروشگاه"},
    {"SupplierDailySale", "فروش روزانه تامين كنندگان"},

    // The finance database.
    {"CurrencyType", "ارز"},
    {"Fund", "تنخواه"},
    {"FundUser", "كاربر تنخواه"},
};

} // namespace

// Nothing is remembered between calls, so every newly opened connection needs its own call before
// its messages can use the captions.
void DefineTableDictionary(rowkit::Connection &connection)
{
    // The literals are decoded as UTF-8 here, so this source must stay saved and compiled as UTF-8
    // or the captions come out garbled. The row for tFactor, for example, becomes
    // DefineTable("tFactor", "فاكتور").
    for (const Definition &d : kTables)
        connection.DefineTable(QString::fromUtf8(d.table), QString::fromUtf8(d.caption));
}
