// Demo raw-material formulas and label structures: formulas of master
// batches in both statuses (one line with a seven-decimal amount), the
// warehouse's label papers, label parameters with their values (and one
// without any), and labels with papers (one standard each), by-products
// and front and back values: one label made final, one still temporary.
//
// Keys of the warehouse's paper group and goods from 51000 (fraction
// 0.101), past the goods of the warehouse demo; the formula and label
// tables are this subsystem's own and start at 1.

#include "db/DemoData.h"
#include "db/ServerToday.h"
#include "db/neighbours/DemoRows.h"
#include "structures/LabelRules.h"
#include "structures/StructureCodes.h"

namespace {

using demo::insert;
using demo::key;
using namespace structures;

// Second part of every key built in this file, the group and goods rows in fillPapers included;
// each table's serials then only have to differ among themselves.
constexpr int kUnit = 101;
// Serves as the group's own serial and as the base for its goods: the group is 51000, its papers
// 51001 to 51003.
constexpr int kPaperGroup = 51000;
constexpr int kClerk = 126;

// Finds a goods' key by its exact description, so the names in the tables below must match the
// stored text letter for letter. A name with no row ends the run through qFatal, so no row is
// inserted with a null goods key.
QVariant goods(db::Database &d, const char16_t *name)
{
    const QVariant k = d.scalar(QStringLiteral("SELECT KalaSN FROM Anbar.aKala WHERE Dsc = ?"), {QString::fromUtf16(name)});
    if (k.isNull())
        qFatal("demo goods %s", qPrintable(QString::fromUtf16(name)));
    return k;
}

// The same number, "_" and name form as registrarStamp, but for the fixed clerk instead of the
// logged-in user. If the clerk had no user row, the name part would come out empty.
QString registrar(db::Database &d)
{
    return QStringLiteral("%1_%2").arg(kClerk).arg(
        d.scalar(QStringLiteral("SELECT UserName FROM Common.tUsers WHERE UserID = ?"), {kClerk}).toString());
}

struct Component {
    const char16_t *material;
    // A share of one, not a percent, kept as text so that all its decimals reach the insert. Each
    // formula's shares add up to 1, as in 0.8765433 + 0.1234567.
    const char *meghdar;
};
struct Formula {
    const char16_t *material;
    int number, vaziyat;
    QList<Component> lines;
};

void fillFormulas(db::Database &d, const QString &today, const QString &stamp)
{
    const QList<Formula> formulas = {
        {u"مستربچ سفيد پايه پلي اتيلن", 1, Final,
         {{u"گرانول پلي اتيلن سبك گريد فيلم", "0.7"}, {u"گرانول پلي اتيلن سنگين گريد بادي", "0.3"}}},
        {u"مستربچ سفيد پايه پلي اتيلن", 2, Temporary,
         {{u"گرانول پلي اتيلن سبك گريد فيلم", "0.6"}, {u"گرانول پلي اتيلن سنگين گريد بادي", "0.4"}}},
        {u"مستربچ سبز پايه پلي پروپيلن", 1, Temporary,
         {{u"گرانول پلي پروپيلن گريد تزريقي", "0.8765433"}, {u"مستربچ زرد پايه پلي پروپيلن", "0.1234567"}}},
    };
    // Both serials run on across the formulas, since each table has one key sequence: the second
    // formula is 2 and its lines are 3 and 4.
    int serial = 0, lineSerial = 0;
    for (const Formula &f : formulas) {
        const QVariant formula = key(++serial, kUnit);
        insert(d, QStringLiteral("tSakhtarMavad"),
               {QStringLiteral("SakhtarMavadSN"), QStringLiteral("KalaID"), QStringLiteral("FormulNo"),
                QStringLiteral("EjraDate"), QStringLiteral("Vaziyat"), QStringLiteral("UserID_Name"),
                QStringLiteral("DateSabt")},
               {formula, goods(d, f.material), f.number, today, f.vaziyat, stamp, today});
        for (const Component &c : f.lines) {
            const QString amount = QString::fromLatin1(c.meghdar);
            // The percent is derived from the same text as the amount, so the two columns can't
            // drift apart. The result is dereferenced directly, so each amount in the list must be
            // one that formulaPercent gives a value for.
            insert(d, QStringLiteral("tSakhtarMavadHa"),
                   {QStringLiteral("SakhtarMavadHaSN"), QStringLiteral("SakhtarMavadID"), QStringLiteral("KalaID"),
                    QStringLiteral("Meghdar"), QStringLiteral("Darsad")},
                   {key(++lineSerial, kUnit), formula, goods(d, c.material), amount,
                    QVariant::fromValue(*formulaPercent(amount))});
        }
    }
}

// The warehouse's label papers: a goods group of their own.
QList<QVariant> fillPapers(db::Database &d)
{
    // The group goes in before its goods, whose GorooheKalaID points at it.
    insert(d, QStringLiteral("Anbar.aGorooheKala"),
           {QStringLiteral("GorooheKalaSN"), QStringLiteral("GorooheKalaCode"), QStringLiteral("Dsc")},
           {key(kPaperGroup, kUnit), 24, QStringLiteral("كاغذ اتيكت")});
    const char16_t *const names[] = {u"كاغذ اتيكت گلاسه 70x100", u"كاغذ اتيكت كرافت 50x70", u"كاغذ اتيكت شرينك رولي"};
    QList<QVariant> papers;
    int n = 0;
    for (const char16_t *name : names) {
        // The increment here also sets the goods code below: the first paper gets serial 51001 and
        // code 240001.
        papers << key(kPaperGroup + ++n, kUnit);
        insert(d, QStringLiteral("Anbar.aKala"),
               {QStringLiteral("KalaSN"), QStringLiteral("KalaCode"), QStringLiteral("Dsc"), QStringLiteral("VahedeSanjeshID"),
                QStringLiteral("GorooheKalaID"), QStringLiteral("NoeKalaID"), QStringLiteral("NoeAmaliat"),
                QStringLiteral("Moshakhasat"), QStringLiteral("ManbaeTahiyeh"), QStringLiteral("IsActive")},
               {papers.last(), qint64(240000 + n), QString::fromUtf16(name), key(2, kUnit), key(kPaperGroup, kUnit),
                key(6, kUnit), 1, QStringLiteral(""), 1, 1});
    }
    // In the order of the names: fill takes the first two by index for each label, and the third
    // stays unused by any label.
    return papers;
}

struct Parameter {
    int code;
    const char16_t *name;
    QList<const char16_t *> values;
};

// Papers and parameter values are inserted before the labels because the label rows need their
// keys, which are handed on in papers and values. The labels and by-products themselves are looked
// up by name, so their goods must already be stored.
void fill(db::Database &d)
{
    const QString today = db::clockToday();
    const QString stamp = registrar(d);
    fillFormulas(d, today, stamp);
    const QList<QVariant> papers = fillPapers(d);

    const QList<Parameter> parameters = {
        {1, u"اندازه", {u"كوچك", u"متوسط", u"بزرگ"}},
        {2, u"رنگ زمينه", {u"سفيد", u"آبي", u"زرد"}},
        {3, u"نوع چاپ", {}},
    };
    // values[p][i] is the key of value i of parameter p. A parameter without values still gets its
    // empty list, so that the indexes keep matching those of the parameters.
    QList<QList<QVariant>> values;
    int valueSerial = 0;
    for (int p = 0; p < parameters.size(); ++p) {
        insert(d, QStringLiteral("tLabelParam"),
               {QStringLiteral("LabelParamSN"), QStringLiteral("Code"), QStringLiteral("Sharh")},
               {key(p + 1, kUnit), parameters.at(p).code, QString::fromUtf16(parameters.at(p).name)});
        values.append(QList<QVariant>());
        int code = 0;
        for (const char16_t *v : parameters.at(p).values) {
            // The serial runs on over all parameters while the code restarts at 1 for each: the
            // second colour has serial 5 and code 2.
            values.last() << key(++valueSerial, kUnit);
            insert(d, QStringLiteral("tLabelParamHa"),
                   {QStringLiteral("LabelParamHaSN"), QStringLiteral("LabelParamID"), QStringLiteral("Code"),
                    QStringLiteral("Sharh")},
                   {values.last().last(), key(p + 1, kUnit), ++code, QString::fromUtf16(v)});
        }
    }

    // A final label and a temporary one, each with a standard paper and
    // another, a by-product on the standard paper, a front and a back value.
    const struct {
        const char16_t *label, *byProduct;
        int vaziyat, perSheet;
        // Zero-based positions in the first and second parameter's value lists: 2 and 0 pick the
        // large size and the white ground. They must stay inside those lists, so reordering the
        // values changes what the labels show.
        int size, colour;   // value indexes
    } labels[] = {
        {u"اتيكت شامپو 1 ليتري كاغذي", u"اتيكت شامپو 500 سي سي كاغذي", Final, 12, 2, 0},
        {u"اتيكت مايع ظرفشويي 4 ليتري كاغذي", u"اتيكت مايع ظرفشويي 1 ليتري كاغذي", Temporary, 6, 1, 1},
    };
    int paperSerial = 0, byProductSerial = 0, valueRow = 0;
    for (const auto &l : labels) {
        const QVariant label = goods(d, l.label);
        for (int p = 0; p < 2; ++p) {
            const QVariant paper = key(++paperSerial, kUnit);
            // Only the first paper is the standard one, which keeps one standard per label. The
            // second gets half the count by whole division, 12 and 6 for the first label, 6 and 3
            // for the other. Both rows carry the label's status.
            insert(d, QStringLiteral("tSakhtarLabel"),
                   {QStringLiteral("SakhtarLabelSN"), QStringLiteral("KalaID"), QStringLiteral("GorooheKalaID"),
                    QStringLiteral("Tedad"), QStringLiteral("Standard"), QStringLiteral("Vaziyat"),
                    QStringLiteral("UserID_Name"), QStringLiteral("DateSabt")},
                   {paper, label, papers.at(p), l.perSheet / (p + 1), p == 0 ? 1 : 0, l.vaziyat, stamp, today});
            // The by-product hangs on the paper's row, not on the label's goods, so it needs the
            // key made just above.
            if (p == 0)
                insert(d, QStringLiteral("tSakhtarLabelHa"),
                       {QStringLiteral("SakhtarLabelHaSN"), QStringLiteral("SakhtarLabelID"), QStringLiteral("KalaID"),
                        QStringLiteral("Tedad")},
                       {key(++byProductSerial, kUnit), paper, goods(d, l.byProduct), 2});
        }
        // Side 0 takes its value from the first parameter and side 1 from the second. The insert
        // below relies on this when it derives the parameter's key as side + 1; a value paired
        // with another side would be stored under the wrong parameter.
        const QList<std::pair<int, QVariant>> sides = {{0, values.at(0).at(l.size)}, {1, values.at(1).at(l.colour)}};
        for (const auto &[side, value] : sides)
            insert(d, QStringLiteral("tLabelXParam"),
                   {QStringLiteral("LabelXParamSN"), QStringLiteral("KalaID"), QStringLiteral("OptJahat"),
                    QStringLiteral("LabelParamID"), QStringLiteral("LabelParamHaID"), QStringLiteral("Vaziat")},
                   {key(++valueRow, kUnit), label, side, key(side + 1, kUnit), value, l.vaziyat});
    }
}

// Registration happens while the program's statics are initialised; the variable exists only to
// make that call. The number is past 265 of the structures filler.
const bool registered = db::DemoData::add({291, QStringLiteral("formulas and labels"), fill});

} // namespace
