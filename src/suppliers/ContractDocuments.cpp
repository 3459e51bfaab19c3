/*
 * Fills the supplier contract and the staff contract from database rows, and can write the two
 * Word templates themselves. Column tables name the fields of each document; placeholders() turns
 * a row into "[column]" values, and fill() has them put into a copy of the template. The template
 * builders write the same bracketed names, so a name must agree between the row's query, the
 * column table and the template. Both fill functions look for the row first and return a message
 * when it is gone.
 */
#include "suppliers/ContractDocuments.h"

#include "db/Database.h"
#include "db/RecordSet.h"
#include "db/JalaliCalendar.h"
#include "db/ServerToday.h"
#include "platform/office/DocxWriter.h"
#include "platform/os/SiteSettings.h"
#include "suppliers/Contracts.h"

#include <QCoreApplication>
#include <QDir>

namespace suppliers::contracts {

namespace {

// One setting for the whole program. Empty means that templateFolder() answers with the program's
// own folder.
QString g_templateFolder;

// The name serves twice: as the column looked up in the row and, in brackets, as the placeholder
// in the document. number marks a value to be written through Decimal.
struct Column {
    const char *name;
    bool number;
};

// All twenty names occur in contractTemplate(). A field added there needs an entry here too, or no
// value is supplied for it.
const Column kContractColumns[] = {
    {"Sharh", false},        {"daftar", false},         {"Telephone", false},     {"SabtNo", false},
    {"ECode", false},        {"ModirName", false},      {"RaeesName", false},     {"SDate", false},
    {"EDate", false},        {"TasviehDays", true},     {"AccountNo", false},     {"BranchName", false},
    {"OwnerName", false},    {"EshPercent", true},      {"DiscountPercent", true}, {"CountMamor", true},
    {"BankName", false},     {"DeliveryDays", true},    {"MinPriceWarning", true}, {"NoMamorPercent", true},
};

// [ToDay] is used by the staff template but is missing from this table because it is no column of
// the row; staffPlaceholders adds it.
const Column kStaffColumns[] = {
    {"personelid", true},  {"name", false},       {"no", false},          {"mo", false},
    {"child", true},       {"fname", false},      {"Bdate", false},       {"Vk", false},
    {"modirname", false},  {"padd", false},       {"ptel", false},        {"c", false},
    {"secname", false},    {"secid", true},       {"dep", true},          {"depname", false},
    {"numbimeh", false},   {"addr", false},       {"maskan", true},       {"olad", true},
    {"Sumhoghogh", true},  {"mozd", true},        {"mazaya", true},       {"grooh", false},
    {"tahsil", false},     {"reshteh", false},    {"mozdeshoghl", true},  {"fogh", true},
    {"no_kargah", false},  {"NameComp", false},   {"sdate", false},       {"edate", false},
    {"diff", true},        {"onvanshoghl", false}, {"shomare", false},    {"datesodoor", false},
    {"AccountNo", false},  {"StekhdamId", true},  {"CodeMelli", false},
};

// Returns one entry for each column of the table, in its order, whatever the row holds. Only the
// first row is read. The array is taken by reference so that its length N is known to the loop.
template <std::size_t N>
QList<office::Placeholder> placeholders(const db::RecordSet &row, const Column (&columns)[N])
{
    QList<office::Placeholder> out;
    for (const Column &c : columns) {
        const QString name = QString::fromLatin1(c.name);
        // The closing bracket keeps similar names apart: "[no]" does not occur inside
        // "[no_kargah]".
        const QString placeholder = u'[' + name + u']';
        // An empty row or a column the query did not return still gives an entry, but one without
        // a value. A null is treated the same way below, which keeps it distinct from an empty
        // text.
        if (row.isEmpty() || !row.hasColumn(name)) {
            out.append({placeholder, std::nullopt});
            continue;
        }
        const QVariant v = row.value(0, name);
        if (!v.isValid() || v.isNull()) {
            out.append({placeholder, std::nullopt});
            continue;
        }
        // A number column whose value does not convert falls back to its plain text. Text columns
        // skip Decimal altogether, so an AccountNo held as the text "0012" keeps its leading
        // zeros.
        std::optional<Decimal> number = c.number ? Decimal::fromVariant(v) : std::nullopt;
        out.append({placeholder, number ? number->toString() : v.toString()});
    }
    return out;
}

QString protectionPassword()
{
    return os::SiteSettings::value(QStringLiteral("Documents"), QStringLiteral("ProtectionPassword"));
}

// Reads the template from templateFolder() and has the filled copy made in a separate folder, so
// the template remains for the next document.
office::DocxFill fill(const QString &templateName, const QList<office::Placeholder> &values)
{
    return office::fillDocxCopy(QDir(templateFolder()).filePath(templateName), office::filledDocumentsFolder(),
                                values, protectionPassword());
}

office::DocxParagraph line(const QString &text, bool bold = false)
{
    office::DocxParagraph p;
    p.runs << office::DocxRun{text, bold};
    return p;
}

office::DocxParagraph title(const QString &text)
{
    office::DocxParagraph p = line(text, true);
    p.centered = true;
    p.size = 32;
    return p;
}

// A line of captions and placeholders: "caption: [column]" pairs.
office::DocxParagraph fields(std::initializer_list<std::pair<const char16_t *, const char *>> pairs)
{
    // Each pair becomes two runs, a bold caption and a plain placeholder: "Telephone" gives
    // "[Telephone]" and four spaces that part it from the next pair. The placeholder stays whole
    // within one run.
    office::DocxParagraph p;
    for (const auto &[caption, column] : pairs) {
        p.runs << office::DocxRun{QString::fromUtf16(caption) + QStringLiteral(": "), true};
        p.runs << office::DocxRun{u'[' + QString::fromLatin1(column) + QStringLiteral("]    "), false};
    }
    return p;
}

QList<office::DocxParagraph> contractTemplate()
{
    return {
        title(QStringLiteral("قرارداد همكاري تجاري")),
        line(QStringLiteral("اين قرارداد ميان فروشگاههاي زنجيره اي كلوندار و تامين كننده زير بسته مي شود.")),
        line(QStringLiteral("ماده 1 - طرفين قرارداد"), true),
        fields({{u"نام تامين كننده", "Sharh"}, {u"شماره ثبت", "SabtNo"}, {u"كد اقتصادي", "ECode"}}),
        fields({{u"نشاني", "daftar"}, {u"تلفن", "Telephone"}}),
        fields({{u"مديرعامل", "ModirName"}, {u"رئيس هيئت مديره", "RaeesName"}}),
        line(QStringLiteral("ماده 2 - مدت قرارداد"), true),
        fields({{u"تاريخ شروع", "SDate"}, {u"تاريخ خاتمه", "EDate"}}),
        line(QStringLiteral("ماده 3 - شرايط مالي"), true),
        fields({{u"درصد اشانتيون", "EshPercent"}, {u"درصد ساير تخفيفات", "DiscountPercent"}}),
        fields({{u"تعداد روز تسويه", "TasviehDays"}, {u"تعداد روز تحويل بار", "DeliveryDays"}}),
        fields({{u"حداقل روز براي اعلام تغيير قيمت", "MinPriceWarning"}}),
        fields({{u"تعداد نماينده مستقر در فروشگاه", "CountMamor"}, {u"درصد كسر نداشتن نماينده", "NoMamorPercent"}}),
        line(QStringLiteral("ماده 4 - حساب بانكي تامين كننده"), true),
        fields({{u"شماره حساب", "AccountNo"}, {u"نام بانك", "BankName"}, {u"شعبه", "BranchName"}}),
        fields({{u"نام صاحب حساب", "OwnerName"}}),
        line(QStringLiteral("اين قرارداد در دو نسخه با اعتبار يكسان تنظيم شده است.")),
        line(QStringLiteral("امضاي فروشگاه                                        امضاي تامين كننده")),
    };
}

// Every bracketed name here is in kStaffColumns except ToDay, which staffPlaceholders supplies.
QList<office::DocxParagraph> staffTemplate()
{
    return {
        title(QStringLiteral("قرارداد كار")),
        fields({{u"شماره قرارداد", "shomare"}, {u"تاريخ صدور", "datesodoor"}, {u"تاريخ تنظيم", "ToDay"}}),
        line(QStringLiteral("ماده 1 - طرفين قرارداد"), true),
        fields({{u"كارفرما", "NameComp"}, {u"به نمايندگي", "modirname"}, {u"شماره كارگاه", "no_kargah"}}),
        fields({{u"كارگر", "name"}, {u"نام خانوادگي", "fname"}, {u"فرزند", "c"}}),
        fields({{u"شماره پرسنلي", "personelid"}, {u"شماره شناسنامه", "no"}, {u"كد ملي", "CodeMelli"}}),
        fields({{u"تاريخ تولد", "Bdate"}, {u"محل صدور", "mo"}, {u"وضعيت خدمت", "Vk"}}),
        fields({{u"تحصيلات", "tahsil"}, {u"رشته", "reshteh"}, {u"تعداد فرزند", "child"}}),
        fields({{u"نشاني", "padd"}, {u"تلفن", "ptel"}}),
        fields({{u"شماره بيمه", "numbimeh"}, {u"نوع استخدام", "StekhdamId"}}),
        line(QStringLiteral("ماده 2 - نوع كار و محل انجام آن"), true),
        fields({{u"عنوان شغل", "onvanshoghl"}, {u"گروه", "grooh"}}),
        fields({{u"قسمت", "secname"}, {u"كد قسمت", "secid"}, {u"واحد", "depname"}, {u"كد واحد", "dep"}}),
        fields({{u"محل كار", "addr"}}),
        line(QStringLiteral("ماده 3 - مدت قرارداد"), true),
        fields({{u"از تاريخ", "sdate"}, {u"تا تاريخ", "edate"}, {u"مدت (روز)", "diff"}}),
        line(QStringLiteral("ماده 4 - حق السعي (ريال)"), true),
        fields({{u"مزد روزانه", "mozd"}, {u"مزد شغل", "mozdeshoghl"}, {u"فوق العاده", "fogh"}}),
        fields({{u"حق مسكن", "maskan"}, {u"حق اولاد", "olad"}, {u"ساير مزايا", "mazaya"}}),
        fields({{u"جمع حقوق و مزايا", "Sumhoghogh"}}),
        fields({{u"حقوق به حساب شماره", "AccountNo"}}),
        line(QStringLiteral("امضاي كارفرما                                        امضاي كارگر")),
    };
}

// Today by the server's clock as "yyyy/mm/dd".
QString todaySlash(db::Database &db)
{
    return jalali::toSlash(db::serverToday(db));
}

} // namespace

QList<office::Placeholder> contractPlaceholders(const db::RecordSet &row)
{
    return placeholders(row, kContractColumns);
}

// The date comes in as a parameter, already formatted, so building the list needs no database.
QList<office::Placeholder> staffPlaceholders(const db::RecordSet &row, const QString &todaySlash)
{
    QList<office::Placeholder> out = placeholders(row, kStaffColumns);
    out.append({QStringLiteral("[ToDay]"), todaySlash});
    return out;
}

QString templateFolder()
{
    return g_templateFolder.isEmpty() ? QCoreApplication::applicationDirPath() : g_templateFolder;
}

// Passing an empty folder goes back to the program's own folder.
void setTemplateFolder(const QString &folder)
{
    g_templateFolder = folder;
}

office::DocxFill fillContractDocument(db::Database &db, const QVariant &contractId)
{
    const db::RecordSet row = printRow(db, contractId);
    // Without this test an empty row would still produce a full list of placeholders, all without
    // values, and a contract with no data would be made. The result carries an empty path and the
    // message instead.
    if (row.isEmpty())
        return {QString(), goneMessage()};
    return fill(QStringLiteral("Template.docx"), contractPlaceholders(row));
}

office::DocxFill fillStaffDocument(db::Database &db, const QVariant &personelId)
{
    // All columns are selected because placeholders() looks them up by name. If the view returns
    // several rows for the person, only the first is used.
    const db::RecordSet row =
        db.query(QStringLiteral("SELECT * FROM Vw_Gharardad_Personel WHERE PersonelId = ?"), {personelId});
    if (row.isEmpty())
        return {QString(), QStringLiteral("اين قرارداد كاركنان پيدا نشد")};
    return fill(QStringLiteral("Gharardad.docx"),
                staffPlaceholders(row, todaySlash(db)));
}

// Writes both templates under the names the two fill functions open. They are found there only if
// the folder is the one templateFolder() returns. If the first write fails, the second is not
// tried and the result is false.
bool writeContractTemplates(const QString &folder)
{
    const QString font = QStringLiteral("B Nazanin");
    QDir().mkpath(folder);
    return office::writeDocx(QDir(folder).filePath(QStringLiteral("Template.docx")), contractTemplate(), font)
           && office::writeDocx(QDir(folder).filePath(QStringLiteral("Gharardad.docx")), staffTemplate(), font);
}

} // namespace suppliers::contracts
