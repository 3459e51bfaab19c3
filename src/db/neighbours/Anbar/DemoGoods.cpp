/*
 * Builds a fixed goods catalogue in memory: goods types, units, groups and the goods themselves.
 * The first three are static tables handed out by reference, while goods() makes a new list on
 * each call. It passes lists of words to combine(), which takes their product from cross() and
 * appends one item per result, so a single call can add dozens. Types and units share the enums
 * below, but group codes are literals repeated in goodsGroups() and goods(), and nothing checks
 * that they agree.
 */
#include "db/neighbours/Anbar/DemoGoods.h"

#include <QStringList>

namespace demo {

namespace {

// Units of measure, by code.
enum Unit {
    // The numbers are written out because they leave this file as plain codes, in units() and in
    // each item; reordering the names must not change them.
    Kg = 1,
    Adad = 2,
    Litr = 3,
    Metr = 4,
    Basteh = 5,
    Karton = 6,
    Rol = 7,
    Dastgah = 8,
    Joft = 9,
    Shakheh = 10
};
// Goods types, by serial (the system relies on 1, 7, 8 and 9).
enum Type {
    Avalieh = 1,
    NimehSakhteh = 2,
    Mahsool = 3,
    Yadaki = 4,
    Bastehbandi = 5,
    Masrafi = 6,
    Botri = 7,
    Dorb = 8,
    Etiket = 9
};

// Cartesian product of the lists, one word from each, in list order. The first list varies
// slowest: {a, b} and {x, y} give a x, a y, b x, b y.
QList<QStringList> cross(const QList<QStringList> &lists)
{
    // Starts with one empty combination, not with an empty list: each round extends what is
    // already there, so with nothing to extend the result would stay empty. For the same reason
    // one empty word list empties the whole product.
    QList<QStringList> out{{}};
    for (const QStringList &words : lists) {
        QList<QStringList> next;
        for (const QStringList &prefix : out)
            for (const QString &w : words)
                next.append(prefix + QStringList{w});
        out = next;
    }
    return out;
}

// Every combination of the word lists as one goods item each.
void combine(QList<Goods> &out, int group, int type, int unit, int source, const QList<QStringList> &lists,
             const QString &moshakhasat = QString())
{
    // The order of the word lists is the order of the words in the name, joined by single spaces.
    // Items are appended, so earlier calls on the same list are kept.
    for (const QStringList &words : cross(lists))
        out.append({group, type, unit, words.join(u' '), moshakhasat, source});
}

} // namespace

const QList<NamedCode> &goodsTypes()
{
    // Names here and below are spelt with the Arabic letters ي and ك. The Persian ی and ک are
    // other code points, so a name typed with them would not compare equal to one of these.
    static const QList<NamedCode> l = {
        {Avalieh, QStringLiteral("ماده اوليه")},
        {NimehSakhteh, QStringLiteral("كالاي نيمه ساخته")},
        {Mahsool, QStringLiteral("محصول")},
        {Yadaki, QStringLiteral("قطعه يدكي")},
        {Bastehbandi, QStringLiteral("ملزومات بسته بندي")},
        {Masrafi, QStringLiteral("كالاي مصرفي")},
        {Botri, QStringLiteral("بطري")},
        {Dorb, QStringLiteral("درب")},
        {Etiket, QStringLiteral("اتيكت")},
    };
    return l;
}

const QList<NamedCode> &units()
{
    static const QList<NamedCode> l = {
        {Kg, QStringLiteral("كيلوگرم")},   {Adad, QStringLiteral("عدد")},       {Litr, QStringLiteral("ليتر")},
        {Metr, QStringLiteral("متر")},     {Basteh, QStringLiteral("بسته")},    {Karton, QStringLiteral("كارتن")},
        {Rol, QStringLiteral("رول")},      {Dastgah, QStringLiteral("دستگاه")}, {Joft, QStringLiteral("جفت")},
        {Shakheh, QStringLiteral("شاخه")},
    };
    return l;
}

const QList<GoodsGroup> &goodsGroups()
{
    // The third value is the goods type of the group. Each combine() call in goods() passes the
    // same type for that group, so a change here has to be made there too.
    static const QList<GoodsGroup> l = {
        {11, QStringLiteral("مواد اوليه پليمري"), Avalieh},
        {12, QStringLiteral("مستربچ و رنگ"), Avalieh},
        {13, QStringLiteral("مواد شيميايي"), Avalieh},
        {21, QStringLiteral("بطري"), Botri},
        {22, QStringLiteral("درب"), Dorb},
        {23, QStringLiteral("اتيكت و برچسب"), Etiket},
        {31, QStringLiteral("كارتن و جعبه"), Bastehbandi},
        {32, QStringLiteral("نايلون و ملزومات بسته بندي"), Bastehbandi},
        {41, QStringLiteral("قطعات يدكي ماشين آلات"), Yadaki},
        {42, QStringLiteral("لوازم برقي"), Masrafi},
        {43, QStringLiteral("روغن و روان كننده"), Masrafi},
        {51, QStringLiteral("ابزار آلات"), Masrafi},
        {52, QStringLiteral("لوازم اداري"), Masrafi},
    };
    return l;
}

QList<Goods> goods()
{
    // The calls below add 291 items in all, group by group in ascending code. Adding a word to a
    // list adds as many items as the product of the other lists' sizes.
    QList<Goods> g;
    // 1 x 6 x 3 words give 18 items, the first being "گرانول پلي اتيلن سبك گريد تزريقي". A list of
    // one word puts that word in every name without adding items. The last argument is the same
    // text for all 18.
    combine(g, 11, Avalieh, Kg, 1,
            {{QStringLiteral("گرانول")},
             {QStringLiteral("پلي اتيلن سبك"), QStringLiteral("پلي اتيلن سنگين"), QStringLiteral("پلي پروپيلن"),
              QStringLiteral("پت"), QStringLiteral("پلي استايرن"), QStringLiteral("پي وي سي")},
             {QStringLiteral("گريد تزريقي"), QStringLiteral("گريد بادي"), QStringLiteral("گريد فيلم")}},
            QStringLiteral("كيسه 25 كيلوگرمي"));
    // 7 colours on 2 bases give 14 items; with the last argument left out, their moshakhasat is an
    // empty string.
    combine(g, 12, Avalieh, Kg, 2,
            {{QStringLiteral("مستربچ")},
             {QStringLiteral("سفيد"), QStringLiteral("مشكي"), QStringLiteral("آبي"), QStringLiteral("سبز"),
              QStringLiteral("قرمز"), QStringLiteral("زرد"), QStringLiteral("نارنجي")},
             {QStringLiteral("پايه پلي اتيلن"), QStringLiteral("پايه پلي پروپيلن")}});
    combine(g, 13, Avalieh, Kg, 1,
            {{QStringLiteral("سديم لوريل اتر سولفات"), QStringLiteral("اسيد سولفونيك"), QStringLiteral("سود پرك"),
              QStringLiteral("گليسيرين"), QStringLiteral("اسانس ليمو"), QStringLiteral("اسانس سيب"),
              QStringLiteral("نمك صنعتي"), QStringLiteral("هيپوكلريت سديم"), QStringLiteral("كوكاميد"),
              QStringLiteral("تري پلي فسفات سديم")},
             {QStringLiteral("درجه يك"), QStringLiteral("صنعتي")}});
    // The largest call: 3 materials, 5 volumes and 4 colours make 60 items, so one more colour
    // would add 15.
    combine(g, 21, Botri, Adad, 3,
            {{QStringLiteral("بطري")},
             {QStringLiteral("پت"), QStringLiteral("پلي اتيلن"), QStringLiteral("پلي پروپيلن")},
             {QStringLiteral("250 سي سي"), QStringLiteral("500 سي سي"), QStringLiteral("1 ليتري"),
              QStringLiteral("1.5 ليتري"), QStringLiteral("4 ليتري")},
             {QStringLiteral("شفاف"), QStringLiteral("سفيد"), QStringLiteral("سبز"), QStringLiteral("كهربايي")}});
    // 4 kinds, 3 diameters and 4 colours make 48 items.
    combine(g, 22, Dorb, Adad, 3,
            {{QStringLiteral("درب")},
             {QStringLiteral("پيچي"), QStringLiteral("فليپ تاپ"), QStringLiteral("پمپي"), QStringLiteral("اسپري")},
             {QStringLiteral("24 ميلي متر"), QStringLiteral("28 ميلي متر"), QStringLiteral("38 ميلي متر")},
             {QStringLiteral("سفيد"), QStringLiteral("آبي"), QStringLiteral("قرمز"), QStringLiteral("مشكي")}});
    // 6 products, 3 volumes and 2 materials make 36 items.
    combine(g, 23, Etiket, Adad, 1,
            {{QStringLiteral("اتيكت")},
             {QStringLiteral("شامپو"), QStringLiteral("مايع ظرفشويي"), QStringLiteral("روغن مايع"),
              QStringLiteral("سفيد كننده"), QStringLiteral("نرم كننده"), QStringLiteral("مايع دستشويي")},
             {QStringLiteral("500 سي سي"), QStringLiteral("1 ليتري"), QStringLiteral("4 ليتري")},
             {QStringLiteral("كاغذي"), QStringLiteral("شرينك")}});
    combine(g, 31, Bastehbandi, Adad, 1,
            {{QStringLiteral("كارتن")},
             {QStringLiteral("سه لايه"), QStringLiteral("پنج لايه")},
             {QStringLiteral("20x30x25"), QStringLiteral("30x40x30"), QStringLiteral("40x50x35"),
              QStringLiteral("50x60x40")},
             {QStringLiteral("ساده"), QStringLiteral("چاپدار")}});
    // Group 32 takes two calls because a call has one unit for all its items: these 8 films are
    // counted in kilograms, the 4 tapes of the next call in rolls.
    combine(g, 32, Bastehbandi, Kg, 1,
            {{QStringLiteral("نايلون شرينك"), QStringLiteral("نايلون استرچ")},
             {QStringLiteral("25 ميكرون"), QStringLiteral("50 ميكرون")},
             {QStringLiteral("عرض 40 سانتي متر"), QStringLiteral("عرض 60 سانتي متر")}});
    combine(g, 32, Bastehbandi, Rol, 1,
            {{QStringLiteral("چسب نواري")},
             {QStringLiteral("شفاف"), QStringLiteral("قهوه اي")},
             {QStringLiteral("5 سانتي متر"), QStringLiteral("7 سانتي متر")}});
    // Every part is paired with every machine, 8 x 3 = 24 items.
    combine(g, 41, Yadaki, Adad, 2,
            {{QStringLiteral("بلبرينگ"), QStringLiteral("تسمه"), QStringLiteral("شير برقي"),
              QStringLiteral("سنسور القايي"), QStringLiteral("المنت حرارتي"), QStringLiteral("كنتاكتور"),
              QStringLiteral("رله حرارتي"), QStringLiteral("جك پنوماتيك")},
             {QStringLiteral("دستگاه تزريق"), QStringLiteral("دستگاه بادي"), QStringLiteral("دستگاه پركن")}});
    combine(g, 42, Masrafi, Adad, 1,
            {{QStringLiteral("لامپ ال اي دي")},
             {QStringLiteral("20 وات"), QStringLiteral("50 وات"), QStringLiteral("100 وات")}});
    // Cable is measured in metres, so it cannot share a call with the lamps and fuses of group 42,
    // which are counted in pieces.
    combine(
        g, 42, Masrafi, Metr, 1,
        {{QStringLiteral("كابل افشان")}, {QStringLiteral("2x1.5"), QStringLiteral("3x2.5"), QStringLiteral("4x6")}});
    combine(g, 42, Masrafi, Adad, 1,
            {{QStringLiteral("فيوز مينياتوري")},
             {QStringLiteral("10 آمپر"), QStringLiteral("16 آمپر"), QStringLiteral("25 آمپر")}});
    combine(g, 43, Masrafi, Litr, 1,
            {{QStringLiteral("روغن هيدروليك"), QStringLiteral("روغن گيربكس"), QStringLiteral("روغن كمپرسور")},
             {QStringLiteral("ايرانول"), QStringLiteral("بهران"), QStringLiteral("پارس")}});
    // With a single list there is nothing to combine, and each word becomes an item of its own,
    // here 2. Grease goes by the kilogram, unlike the oils of the same group, which go by the
    // litre.
    combine(g, 43, Masrafi, Kg, 1, {{QStringLiteral("گريس نسوز"), QStringLiteral("گريس نسوز سيليكوني")}});
    combine(g, 51, Masrafi, Adad, 1,
            {{QStringLiteral("آچار تخت"), QStringLiteral("آچار رينگي")},
             {QStringLiteral("10"), QStringLiteral("13"), QStringLiteral("17"), QStringLiteral("19")}});
    // Kept apart from the spanners above because the source number differs, 2 instead of 1, and
    // because these 5 names take no size.
    combine(g, 51, Masrafi, Adad, 2,
            {{QStringLiteral("كوليس ديجيتال 15 سانتي"), QStringLiteral("دريل شارژي"), QStringLiteral("پيچ گوشتي دوسو"),
              QStringLiteral("انبردست"), QStringLiteral("متر 5 متري")}});
    // Gloves are counted in pairs, hence a third call for group 51.
    combine(g, 51, Masrafi, Joft, 1, {{QStringLiteral("دستكش كار")}, {QStringLiteral("نخي"), QStringLiteral("چرمي")}});
    combine(g, 52, Masrafi, Basteh, 1,
            {{QStringLiteral("كاغذ A4 80 گرمي"), QStringLiteral("پوشه كاغذي"), QStringLiteral("خودكار آبي"),
              QStringLiteral("گيره كاغذ")}});
    // Same group and source as the call above; only the unit differs, pieces instead of packs.
    combine(g, 52, Masrafi, Adad, 1,
            {{QStringLiteral("كلاسور"), QStringLiteral("تونر پرينتر ليزري"), QStringLiteral("دفتر 100 برگ"),
              QStringLiteral("ماشين حساب")}});
    return g;
}

} // namespace demo
