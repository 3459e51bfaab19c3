// The menu tree of the main window as one table. Captions are kept letter
// for letter, trailing blanks included.

#include "shell/MainMenu.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace MainMenu {

namespace {

// Makes a mode value out of a key written as text, such as "0" or "1.842". Text that does not
// parse becomes a default Key without any message, so a mistyped key in the table still builds a
// menu; check new ones by hand.
QVariant key(QStringView text)
{
    // The variant holds a Key, not a string or a number, and whoever reads it has to take it out
    // as that type. The row of frmDarkhastTahvil shows both sorts side by side: curDrakhastSN and
    // curTKhadamatSN get a Key, intDepID a plain int 0. The two are not interchangeable.
    return QVariant::fromValue(Key::parse(text).value_or(Key()));
}

// The common base of the row makers below. It sets the four fields every row has; the form, steps,
// mode values and shortcut keep the defaults of Entry unless screen() or shortcut() fills them.
// Kind and level have to fit together, since Build() picks the parent by level and the action by
// kind, and nothing here checks the pair.
Entry entry(Kind kind, int level, QStringView name, QStringView caption)
{
    Entry e;
    e.kind = kind;
    e.level = level;
    // The copies make the entry own its texts, so it does not depend on how long the views passed
    // in stay valid.
    e.name = name.toString();
    e.caption = caption.toString();
    return e;
}

// Opens a new menu on the bar. Rows hold no link to their parent: whatever follows, up to the next
// menu() row, belongs to this menu. So the rows between mnuOperation and mnuAccounting all end up
// under mnuOperation.
Entry menu(QStringView name, QStringView caption)
{
    return entry(Kind::Menu, 0, name, caption);
}
// An entry that sits on the bar itself and has no list under it, used for mnuExit. It does not
// become the current menu in Build(), so a level 1 row placed after it would still go into the
// menu opened before it.
Entry barItem(QStringView name, QStringView caption)
{
    return entry(Kind::BarItem, 0, name, caption);
}
// Opens a list inside the current menu, and the level 2 rows after it go there. Nothing marks its
// end; a level 1 row simply goes back to the menu. mnuAlertTree does this: it follows the level 2
// rows of mnuDarkhastTFA but has level 1, so it lands directly in mnuDarkhastKol.
Entry submenu(QStringView name, QStringView caption)
{
    return entry(Kind::Submenu, 1, name, caption);
}
// The "-" caption only fills the field, as Build() adds separators without a text. The name does
// matter: it becomes the action's object name, and Find() can look it up as it does for any other
// row.
Entry separator(int level, QStringView name)
{
    return entry(Kind::Separator, level, name, u"-");
}
// An item that opens no screen: the window's own work, or nothing.
Entry command(int level, QStringView name, QStringView caption)
{
    // Form and steps stay at their defaults, so the name is all that tells such an item apart, as
    // with mnuLogin or mnuSelectCurrentSystem. Renaming one here means renaming it wherever its
    // click is handled.
    return entry(Kind::Item, level, name, caption);
}

// Describes an item that opens a screen. Several rows may name the same form and differ only in
// mode values: frmCodes appears five times, with SelectedTab 0 to 4. The numbers need not follow
// the menu order; the three frmAnbarCodes rows run 2, 1, 0. `before` and `after` are separate
// lists, so a row with only `after` values has to pass {} for `before`, or its values land in the
// wrong list.
Entry screen(int level, QStringView name, QStringView caption, QStringView form, unsigned steps,
             QList<ModeValue> before = {}, QList<ModeValue> after = {})
{
    Entry e = entry(Kind::Item, level, name, caption);
    e.form = form.toString();
    // The steps are flags joined with '|', and a row gets just those it names; none is implied by
    // another. The sets differ on purpose of each row: mnupoorsant has Show alone, and
    // mnuFunFactor carries Log while mnuFactor, on the same form, does not. Copy a neighbouring
    // row with care.
    e.steps = steps;
    // Both lists were taken by value, so they can be moved into the entry without a second copy.
    e.before = std::move(before);
    e.after = std::move(after);
    return e;
}

// Wraps a finished row and hands it back with keys added, so it can stand around screen() inside
// the table. The keys must differ from row to row: Qt treats one sequence on two enabled actions
// of a window as ambiguous and triggers neither. Taken so far are F4, F8, Ctrl+K, Ctrl+G and
// Ctrl+M.
Entry shortcut(Entry e, QStringView keys)
{
    // Kept as plain text; Build() parses it when it makes the action.
    e.shortcut = keys.toString();
    return e;
}

// The order of the rows is the order on screen and also decides the parents, so moving a row can
// put it under another menu. Move a submenu() row together with its level 2 rows. Each new row
// needs a name of its own, because Find() stops at the first match and Build() uses the name as
// object name. The numbers in front of report captions are part of the text, so adding a report in
// between renumbers nothing.
QList<Entry> makeEntries()
{
    return {
        menu(u"mnuBaseInfo", u"اطلاعات پايه"),
        screen(1, u"mnuKelvandar", u"كلوندار", u"frmKelvandar", Show | Focus | NormalSize | Log),
        screen(1, u"mnuPeymankar2", u"طرف سندهاي مالي و تامين كنندگان", u"frmPeymankar3",
               Show | Focus | NormalSize | Log),
        screen(1, u"mnuPKhadamat", u"خدمات تامين كنندگان", u"frmCodes", Show | Focus | NormalSize | Log, {},
               {{"SelectedTab", QVariant(0)}}),
        screen(1, u"mnuSupplierBalance", u"مانده حساب تامين كنندگان", u"frmSupplierBalance", Show | Focus),
        separator(1, u"mnu000"),
        screen(1, u"mnuStatus", u"مراحل گردش مصوبه ها", u"frmStatus", Show | Focus),
        screen(1, u"mnuStatusChanges", u"تخصيص دسترسي مصوبه ها", u"frmStatusChanges", Show | Focus),
        separator(1, u"mnuPeymankarXKala"),
        command(1, u"mnumaxPricePerInvoice", u"حداكثر مبلغ قابل خريد از تامين كننده"),
        screen(1, u"mnuIncomeType", u"انواع درآمدهاي غير عملياتي", u"frmInComeType", Show | Focus),
        screen(1, u"mnuFactorChanges", u"تغيير وضعيت فاكتورها", u"frmFactorChanges", Show | Focus),
        separator(1, u"Mnu011"),
        screen(1, u"mnucashpayment", u"تامين كنندگان پرداخت نقدي", u"frmCashPayment2", Show | Focus),
        screen(1, u"mnuPeyFactor", u"تعيين تامين كنندگان خاص", u"FrmPeyXFactor", Show | Focus | NormalSize | Log),
        screen(1, u"mnuHazineh", u"انواع هزينه ها", u"frmCodes", Show | Focus | NormalSize | Log, {},
               {{"SelectedTab", QVariant(1)}}),
        screen(1, u"mnuAvarez", u"انواع عوارض", u"frmCodes", Show | Focus | NormalSize | Log, {},
               {{"SelectedTab", QVariant(2)}}),
        screen(1, u"mnuGarardadParam", u"پارامترهاي قرارداد", u"frmCodes", Show | Focus | NormalSize | Log, {},
               {{"SelectedTab", QVariant(3)}}),
        screen(1, u"mnuNoeGharardad", u"انواع قرارداد", u"frmCodes", Show | Focus | NormalSize | Log, {},
               {{"SelectedTab", QVariant(4)}}),
        screen(1, u"mnuNoeAmaliat", u"انواع عمليات", u"frmNoeAmaliat", Show | Focus | NormalSize | Log),
        screen(1, u"mnuMarahelSefaresh", u"مراحل سفارش", u"frmMarahelSefaresh", Show | Focus | NormalSize | Log),
        screen(1, u"mnuNoeFactor", u"انواع فاکتور", u"frmNoeFactor", Show | Focus | NormalSize | Log),
        screen(1, u"mnuDeparteman", u"واحدها", u"frmDeparteman", Show | Focus | NormalSize | Log),
        screen(1, u"mnuGhalebVaziat", u"وضعيت هاي قالب", u"frmGhalebVaziat", Show | Focus | NormalSize | Log),
        screen(1, u"mnuDarkhastKala", u"درخواست/كالا", u"frmDarkhastXKala_", Show | Focus | NormalSize | Log),
        shortcut(screen(1, u"mnuEditSefaresh", u"اصلاح تاريخ سفارش", u"frmEditSefareshDate_", Show), u"F4"),
        separator(1, u"mnuSep11"),
        screen(1, u"mnuKala", u"كالاها", u"frmAnbarCodes", Show | Focus | NormalSize | Log, {},
               {{"SelectedTab", QVariant(2)}}),
        screen(1, u"mnuVahedeSanjesh", u"واحدهاي سنجش", u"frmAnbarCodes", Show | Focus | NormalSize | Log, {},
               {{"SelectedTab", QVariant(1)}}),
        screen(1, u"mnuTarafeSanad", u"طرف حسابهاي مالي", u"frmAnbarCodes", Show | Focus | NormalSize | Log, {},
               {{"SelectedTab", QVariant(0)}}),
        screen(1, u"mnupoorsant", u"تحليل پورسانت", u"frmPoorsant", Show),
        screen(1, u"mnuGharardadPersonel", u"قرارداد كاركنان", u"frmGharardadPersonel", Show | Focus),

        menu(u"mnuDarkhastKol", u"درخواست"),
        submenu(u"mnuDarkhastKalaAzAnbar", u"درخواست از انبار        "),
        screen(2, u"mnuTanzimDarkhastKala", u"تنظيم درخواست", u"frmDarkhastKalaMake_", Show | Focus | NormalSize | Log),
        screen(2, u"mnuTaeedDarkhastKala", u"تاييد درخواست", u"frmDarkhastKalaTaeed", Show | Focus | NormalSize | Log,
               {{"curDrakhastSN", key(u"0")}, {"curTKhadamatSN", key(u"0")}}),
        screen(2, u"mnuTasvibDarkhastKala", u"تصويب درخواست", u"frmDarkhastKalaTasvib_",
               Show | Focus | NormalSize | Log, {{"curDrakhastSN", key(u"0")}, {"curTKhadamatSN", key(u"0")}}),
        screen(2, u"mnuDarkhastKalaEjra", u"درخواستهاي تصويب شده", u"frmDarkhastKalaEjra",
               Show | Focus | NormalSize | Log),
        screen(2, u"mnuDarkhastTahvil", u"تحويل از انبار", u"frmDarkhastTahvil", Show | Focus | NormalSize | Log,
               {{"curDrakhastSN", key(u"0")}, {"curTKhadamatSN", key(u"0")}, {"intDepID", QVariant(0)}}),
        submenu(u"mnuDarkhastKharid", u"درخواست خريد     "),
        screen(2, u"mnuDarkhastMake", u"تنظيم درخواست", u"frmDarkhastMake", Show | Focus | NormalSize | Log),
        screen(2, u"mnuDarkhastTaeed", u"تاييد درخواست", u"frmDarkhastTaeed", Show | Focus | NormalSize | Log,
               {{"curDrakhastSN", key(u"0")}, {"curTKhadamatSN", key(u"0")}}),
        screen(2, u"mnuDarkhastTasvib", u"تصويب درخواست", u"frmDarkhastTasvib", Show | Focus | NormalSize | Log,
               {{"curDrakhastSN", key(u"0")}, {"curTKhadamatSN", key(u"0")}}),
        screen(2, u"mnuDarkhastEjra", u"درخواستهاي تصويب شده", u"frmDarkhastKharidEjra",
               Show | Focus | NormalSize | Log),
        screen(2, u"mnuMojavez", u"مجوز خروج از انبار", u"frmDarkhastMojavez", Show | Focus | NormalSize | Log),
        submenu(u"mnuRefDarkhast", u"درخواست خريد از روي درخواست"),
        screen(2, u"mnuRefDarkhastMake", u"تنظيم درخواست", u"frmDarkhastMake_", Show | Focus | NormalSize | Log),
        screen(2, u"mnuRefDarkhastTaeed", u"تاييد درخواست", u"frmDarkhastTaeed_", Show | Focus | NormalSize | Log,
               {{"curDrakhastSN", key(u"0")}, {"curTKhadamatSN", key(u"0")}}),
        screen(2, u"mnuRefDarkhastTasvib", u"تصويب درخواست", u"frmDarkhastTasvib_", Show | Focus | NormalSize | Log,
               {{"curDrakhastSN", key(u"0")}, {"curTKhadamatSN", key(u"0")}}),
        screen(2, u"mnuRefDarkhastEjra", u"درخواستهاي تصويب شده", u"frmDarkhastKharidEjra_",
               Show | Focus | NormalSize | Log),
        submenu(u"mnuDarkhastEnteghal", u"درخواست انتقال كالا"),
        screen(2, u"mnuDarkhastEnteghalMake", u"تنظيم درخواست انتقال", u"frmDarkhastEnteghalMake",
               Show | Focus | NormalSize | Log),
        screen(2, u"mnuDarkhastEnteghalTaeed", u"تاييد درخواست انتقال", u"frmDarkhastEnteghalTaeed",
               Show | Focus | NormalSize | Log, {{"curDrakhastSN", key(u"0")}, {"curTKhadamatSN", key(u"0")}}),
        screen(2, u"mnuDarkhastEnteghalTasvib", u"تصويب درخواست انتقال", u"frmDarkhastEnteghalTasvib",
               Show | Focus | NormalSize | Log, {{"curDrakhastSN", key(u"0")}, {"curTKhadamatSN", key(u"0")}}),
        screen(2, u"mnuDarkhastEnteghalEjra", u"درخواستهاي انتقال تصويب شده", u"frmDarkhastEnteghalEjra",
               Show | Focus | NormalSize | Log),
        screen(2, u"mnuViewRpt", u"گزارش درخواستهاي انتقال", u"frmViewRpt", Show | Focus | NormalSize | Log),
        submenu(u"mnuDarkhastTFA", u"درخواست توليد از انبار"),
        screen(2, u"mnuDarkhastTFATanzim", u"تنظيم درخواست", u"frmDarkhastTFAMake", Show | Focus | NormalSize | Log),
        screen(2, u"mnuDarkhastTFATaeed", u"تاييد درخواست", u"frmDarkhastTFATaeed", Show | Focus | NormalSize | Log,
               {{"curDrakhastSN", key(u"0")}, {"curTKhadamatSN", key(u"0")}}),
        screen(2, u"mnuDarkhastTFATasvib", u"تصويب درخواست", u"frmDarkhastTFATasvib", Show | Focus | NormalSize | Log,
               {{"curDrakhastSN", key(u"0")}, {"curTKhadamatSN", key(u"0")}}),
        screen(2, u"mnuDarkhastTFAEjra", u"درخواستهاي تصويب شده توليد ", u"frmDarkhastTFAEjra",
               Show | Focus | NormalSize | Log),
        screen(2, u"mnuVDarkhastTFA", u"گزارش درخواستهاي توليد از انبار", u"frmVDarkhastTFA",
               Show | Focus | NormalSize | Log),
        screen(1, u"mnuAlertTree", u"كارهاي ارجاعي", u"frmAlertTree", Show | Focus | NormalSize | Log),

        menu(u"mnuMojavezHa", u"مجوز"),
        submenu(u"mnuMojavezEnteghal", u"مجوز انتقال از انبار به انبار"),
        screen(2, u"mnuMojavezEnteghalTanzim", u"تنظيم مجوز", u"frmMojavezEnteghalMake",
               Show | Focus | NormalSize | Log),
        screen(2, u"mnuMojavezEnteghalTaeed", u"تاييد مجوز", u"frmMojavezEnteghalTaeed",
               Show | Focus | NormalSize | Log),
        screen(2, u"mnuMojavezEnteghalTasvib", u"تصويب مجوز", u"frmMojavezEnteghalTasvib",
               Show | Focus | NormalSize | Log),
        screen(2, u"mnuMojavezEnteghalEjra", u"مجوزهاي تصويب شده", u"frmMojavezEnteghalEjra",
               Show | Focus | NormalSize | Log),
        submenu(u"mnuMojavezTahvilAmani", u"مجوز تحويل اماني"),
        screen(2, u"mnuMojavezTahvilAmaniTanzim", u"تنظيم مجوز", u"frmMojavezAmaniMake",
               Show | Focus | NormalSize | Log),
        screen(2, u"mnuMojavezTahvilAmaniTaeed", u"تاييد مجوز", u"frmMojavezAmaniTaeed",
               Show | Focus | NormalSize | Log),
        screen(2, u"mnuMojavezTahvilAmaniTasvib", u"تصويب مجوز ", u"frmMojavezAmaniTasvib",
               Show | Focus | NormalSize | Log),
        screen(2, u"mnuMojavezTahvilAmaniEjra", u"مجوزهاي تصويب شده", u"frmMojavezAmaniEjra",
               Show | Focus | NormalSize | Log),

        menu(u"mnuOperation", u"عمليات"),
        screen(1, u"mnuPeymankar", u"تامين كنندگان", u"frmPeymankar", Show | Focus | NormalSize | Log),
        screen(1, u"mnuMojavezGharardad", u"مجوز اصلاحيه قرارداد", u"frmMojavezGharardad", Show | Focus),
        shortcut(screen(1, u"mnuGharardadKartable", u"كارتابل مصوبه ها", u"frmGharardadKartable", Show | Focus),
                 u"Ctrl+K"),
        screen(1, u"mnuContract", u"قرارداد ها", u"frmContract", Show | Focus),
        shortcut(screen(1, u"mnuGharardad", u"مصوبه ها", u"frmGharardadPos", Show | Focus | NormalSize | Log),
                 u"Ctrl+G"),
        shortcut(screen(1, u"mnutGharardadLocal", u"مصوبه هاي محلي", u"frmGharardadLocal", Show | Focus), u"Ctrl+M"),
        screen(1, u"mnuFactor", u"فاكتورها", u"frmFactorPOS", Show | Focus | NormalSize | NewInstance,
               {{"NoeFactorId", key(u"1.842")}}),
        screen(1, u"mnuFunFactor", u"فاكتورهاي تنخواه پرداخت نقدي", u"frmFactorPOS",
               Show | Focus | NormalSize | Log | NewInstance, {{"NoeFactorId", key(u"2.842")}}),
        screen(1, u"mnuFactorEdited", u"اصلاحات فاكتور", u"frmFactorEdited", Show | Focus),
        screen(1, u"mnuInCome", u"درآمدهاي غيرعملياتي", u"frmInCome", Show | Focus, {{"IsNoneInCome", QVariant(0)}}),
        screen(1, u"mnuNoneInCome", u"درآمدهاي غيرعملياتي هاي خارج از درآمد", u"frmInCome",
               Show | Focus | NewInstance | CaptionFromMenu, {{"IsNoneInCome", QVariant(1)}}),
        separator(1, u"sep"),
        screen(1, u"mnuDarkhast", u"درخواست هاي خريد", u"frmDarkhastEjra", Show | Focus | NormalSize | Log),
        screen(1, u"mnuSefaresh", u"سفارشات خريد", u"frmSefaresh", Show | Focus | NormalSize | Log),
        screen(1, u"mnuSefareshMarhaledar", u"سفارشات مرحله\u200cدار", u"frmSefareshMarhaledar",
               Show | Focus | NormalSize | Log),
        screen(1, u"mnuSefareshEt", u"سفارش خريد مرحله دار ", u"frmSefareshEt", Show | Focus | NormalSize | Log),
        screen(1, u"mnuTankhah", u"ثبت تنخواه", u"frmTankhah", Show | Focus | NormalSize | Log),
        screen(1, u"mnuFactorTankhah", u"فاکتورهاي تنخواه", u"frmFactorTankhah", Show | Focus | NormalSize | Log),
        screen(1, u"mnuFactorTankhahKelvandar", u"فاکتورهاي تنخواه كلوندار", u"frmFactorTankhahKelvandar",
               Show | Focus | NormalSize | Log),
        screen(1, u"mnuFactorTankhahKelvandar1", u"فاکتورهاي تنخواه هزينه اي كلوندار", u"frmFactorTankhahKelvandar1",
               Show | Focus | NormalSize | Log),
        screen(1, u"mnuDarkhastCheck", u"درخواست چك", u"frmDarkhastCheck", Show | Focus | NormalSize),
        separator(1, u"mnuSep22"),
        screen(1, u"mnuTaeedeSefaresh", u"تاييد سفارشات", u"frmTaeedeSefaresh", Show | Focus | NormalSize | Log),
        separator(1, u"mnuSep23"),
        screen(1, u"mnuMojoodiePeymankar", u"موجودي نزد پيمانكار", u"frmMojoodiePeymankar",
               Show | Focus | NormalSize | Log),
        screen(1, u"mnuErsalDaryaft", u"ارسال/دريافت پيمانكاران", u"frmErsalDaryaft", Show | Focus | NormalSize | Log),
        screen(1, u"mnuVErsalDaryaft", u"گزارش ارسال /دريافت مستقيم", u"frmVErsalDaryaft",
               Show | Focus | NormalSize | Log),
        screen(1, u"mnuVMojoodiPeymankar", u"گزارش موجودي پيمانکار", u"frmVMojoodiPeymankar",
               Show | Focus | NormalSize | Log),
        screen(1, u"mnuRepConsume", u"گزارش محاسبه مصرف", u"frmRepConsume_", Show | Focus | NormalSize | Log),
        screen(1, u"mnuRepTotalSefareshPaymenkar", u"سفارشات داده شده به هرپيمانكار به تفكيك سرجمه كالا",
               u"frmRepTotalSefareshPaymenkar", Show | Focus | NormalSize | Log),
        screen(1, u"mnuRepDifDarbBotri", u"گزارش مغايرت درب و بطري", u"frmRepDifDarbBotri_",
               Show | Focus | NormalSize | Log),
        screen(1, u"mnuRepSefaresh2", u"گزارش سفارش و زمان بندي ارسال", u"frmRepSefaresh2_",
               Show | Focus | NormalSize | Log),
        screen(1, u"mnuRepSefareshRoz", u"گزارش سفارشات روزانه", u"frmRepSefareshRoz_",
               Show | Focus | NormalSize | Log),
        separator(1, u"mnuSep24"),
        command(1, u"mnuSelectCurrentSystem", u"انتخاب كلوندار"),
        submenu(u"mnuAmaliatGhaleb", u"عمليات قالبها"),
        screen(2, u"mnuSakhtareZarf", u"ساختار ظروف", u"frmSakhtar_", Show | Focus | NormalSize | Log),
        screen(2, u"mnuSakhtarN", u"ساختار محصول", u"frmSakhtarN_", Show | Focus | NormalSize | Log),
        screen(2, u"mnuGhaleb", u"اطلاعات قالبها", u"frmGhaleb_", Show | Focus | NormalSize | Log),
        screen(2, u"mnuTakhsisGhaleb", u"محاسبه تخصيص قالب", u"frmTakhsisGhaleb", Show | Focus | NormalSize | Log),
        screen(2, u"mnuViewerNiaz", u"گزارش نياز مواد اوليه", u"frmViewerNiaz", Show | Focus | NormalSize | Log),
        submenu(u"mnuAmaliatMavad", u"عمليات مواد اوليه"),
        screen(2, u"mnuSakhtareMavad", u"ساختار مواد اوليه", u"frmSakhtarMavad", Show | Focus | NormalSize | Log),
        submenu(u"mnuAmaliatChap", u"عمليات چاپ"),
        screen(2, u"mnuLabelParam", u"پارامترهاي اتيكت", u"frmLabelParam", Show | Focus | NormalSize | Log),
        screen(2, u"mnuSakhtareLabel", u"ساختار اتيكت", u"frmSakhtarLabel", Show | Focus | NormalSize | Log),

        menu(u"mnuAccounting", u"عمليات حسابداري"),
        screen(1, u"mnuSanad", u"ارسال سند فاكتور", u"frmSanad", Show | Focus | NormalSize | Log),

        menu(u"mnuGozareshha", u"گزارش ها"),
        screen(1, u"mnuR01GharardadKala", u"01- گزارش مصوبه هاي كالاها", u"frmrptKalaGharardad",
               Show | Focus | NormalSize | Log),
        screen(1, u"mnuR40CompareFactorWithSanad", u"02-گزارش مقايسه فاكتور با رسيد", u"frmRptFactor",
               Show | Focus | NormalSize | Log),
        screen(1, u"mnuR03Factor", u"03- گزارش فاكتورهاي انبارها", u"frmRptFactors", Show | Focus | NormalSize | Log),
        screen(1, u"mnuR04SupplierBalance", u"04- گزارش صورت وضعيت تامين كنندگان", u"frmRptSupplierBalance",
               Show | Focus),
        screen(1, u"mnuRptShenasnameh", u"05 - گزارش شناسنامه كالاها", u"frmRptShenasnameh", Show | Focus),
        screen(1, u"mnuRptChequePay", u"06 - گزارش ليست چكهاي آماده براي تحويل", u"frmrptChequePay", Show | Focus),
        separator(1, u"Mnu01"),
        screen(1, u"mnuR07Darkhast", u"07- گزارش درخواستهاي خريد", u"frmViewerDarkhast",
               Show | Focus | NormalSize | Log),
        screen(1, u"mnuR08DarkhastVaziyat", u"07- وضعيت درخواستها و سفارشات", u"frmRTedadDarkhast",
               Show | Focus | NormalSize | Log),
        screen(1, u"mnuR085MandehDarkhastHa", u"07.5- گزارش مانده درخواستها", u"frmViewerMandehDarkhast",
               Show | Focus | NormalSize | Log),
        screen(1, u"mnuR11DarkhastCheck", u"08- گزارش درخواستهاي چك", u"frmVDarkhastCheck",
               Show | Focus | NormalSize | Log),
        screen(1, u"mnuR115DarkhastCheck", u"09-وضعيت درخواست چك فاكتورها", u"frmVFactorCheckStatus",
               Show | Focus | NormalSize | Log),
        screen(1, u"mnuR13FactorNotResid", u"10- گزارش فاكتورهاي رسيد نشده", u"frmVFactorNotResid",
               Show | Focus | NormalSize | Log),
        screen(1, u"mnuR14MoghaieratFactorResid", u"11- گزارش مغايرت بين فاكتور و رسيد", u"frmVMoghaieratFactorResid",
               Show | Focus | NormalSize | Log),
        screen(1, u"mnuRFactors", u"12- گزارش فاكتورها ", u"frmVFactors", Show | Focus | NormalSize | Log),
        screen(1, u"mnuR17DarkhastKala", u"13- گزارش درخواستهاي اداري ", u"frmVDarkhastKala",
               Show | Focus | NormalSize | Log),
        screen(1, u"mnuR20GheymatKala", u"14- گزارش قيمت كالا", u"frmV_GheymateKala", Show | Focus | NormalSize | Log),
        screen(1, u"mnuR21ResidKharid", u"15- گزارش رسيدهاي خريد", u"frmVResidKharid", Show | Focus | NormalSize | Log),
        screen(1, u"mnuR22MojavezAmani", u"16- گزارش مجوزهاي تحويل اماني", u"frmVMojavezAmani",
               Show | Focus | NormalSize | Log),
        screen(1, u"mnuR28Gharardad", u"17- گزارش قراردادها", u"frmVGharardad", Show | Focus | NormalSize | Log),
        screen(1, u"mnuR29SefareshM", u"18- گزارش سفارشات مرحله دار", u"frmVSefareshM", Show | Focus | Log),
        screen(1, u"mnuR30AlertDarkhastCheck", u"19- هشدار درخواستهاي چك", u"frmVDarkhastCheck_Alert",
               Show | Focus | Log),
        screen(1, u"mnuR38Darkhast", u"20-گزارش درخواست از انبار", u"frmvDarkhastAnbar",
               Show | Focus | NormalSize | Log),
        screen(1, u"mnuR21FactorView", u"21-گزارش فاکتورهاي کلوندار", u"FrmRptFactorView",
               Show | Focus | NormalSize | Log),
        screen(1, u"mnuR21KalaPaymankar", u"22-گزارش کالاهاي تامين كننده", u"FrmRepPaymankar",
               Show | Focus | NormalSize | Log),
        screen(1, u"mnuRPeymankar", u"ليست تامين كنندگان", u"dsrRPeymankar", Show | Focus | Log),

        menu(u"mnuSystemManage", u"مديريت سيستم"),
        command(1, u"mnuLogin", u"ورود كاربر"),
        command(1, u"mnuChangePassword", u"تغيير رمز ورود"),
        separator(1, u"mnuSysManSep1"),
        shortcut(screen(1, u"mnuKalaSearch", u"جستجوي كالا", u"frmKalaSearch", Show | Focus | NormalSize | Log), u"F8"),
        command(1, u"mnuRefreshAccess", u"بازخواني دسترسي"),
        command(1, u"mnuMakeini", u"Make ini"),
        screen(1, u"mnuLog", u"Log", u"frmLogs", Show | Focus | NormalSize | Log),
        screen(1, u"mnuDastresiDarkhast", u"دسترسي درخواست كنندگان", u"frmDastresiDarkhast",
               Show | Focus | NormalSize | Log),
        screen(1, u"mnuLogCross", u"گزارش عملكرد كاركنان كلوندار", u"frmTarafeSanad", Show | Focus | NormalSize | Log),
        screen(1, u"mnuKhadamtXKala", u"نوع درخواست هر كالا", u"frmKhadamtXKala", Show | Focus | NormalSize | Log),
        screen(1, u"mnuViewUserAccess", u"مشاهده دسترسي كاربران", u"frmUsersInThisApp",
               Show | Focus | NormalSize | Log),
        screen(1, u"mnuAlertSakhtarAccess", u"دسترسي هشدار ساختار ظروف", u"frmUserAlertSakhtar",
               Show | Focus | NormalSize | Log),
        screen(1, u"mnuAccess", u"دسترسيها", u"frmProgramsAccess", Show | Focus | NormalSize),

        menu(u"mnuWindows", u"فرم هاي باز"),

        barItem(u"mnuExit", u"خروج"),
    };
}

} // namespace

// Every caller gets the same list, which is const and lives until the program ends. References to
// its rows, and the pointers Find() returns, therefore stay valid and must not be deleted.
const QList<Entry> &Entries()
{
    // Filled by the first call and not again, so the table can be used at any time, even from a
    // static initialiser in another source.
    static const QList<Entry> entries = makeEntries();
    return entries;
}

// Compares whole names with case, and the table's names are not written alike: "Mnu011" and
// "mnumaxPricePerInvoice" are found only in exactly that spelling. An unknown name gives nullptr,
// which the caller has to test. The search runs through the rows from the top, so "mnuExit", the
// last one, passes all the others first.
const Entry *Find(const QString &name)
{
    // Has to loop by reference: the address returned is that of the row in the shared list, while
    // a copy would be gone when the function ends.
    for (const Entry &e : Entries())
        if (e.name == name)
            return &e;
    return nullptr;
}

// Makes the whole menu in one pass, with the current menu and submenu as the only memory between
// rows. The bar must exist and should be empty of these entries, since nothing is cleared and a
// second call would add everything again. No action is connected to any work here; the object name
// each one gets is what leads from a clicked action back to its Entry through Find().
void Build(QMenuBar *bar)
{
    // Null until the first Menu row, so the table has to begin with one; an item before it would
    // be added through a null pointer.
    QMenu *menu = nullptr;    // the current menu of the bar
    // Not reset when a new menu starts. A level 2 row without a submenu() row above it in its own
    // menu would therefore join the last submenu of an earlier menu, so give each group of level 2
    // rows its submenu first.
    QMenu *submenu = nullptr; // the current submenu of that menu
    for (const Entry &e : Entries()) {
        // Level 2 goes to the submenu and any other level to the menu. mnuTanzimDarkhastKala has
        // level 2 and goes into mnuDarkhastKalaAzAnbar; mnuKelvandar has level 1 and goes into
        // mnuBaseInfo. Only separators and items use the result, so it does no harm that it is
        // null at the first row.
        QMenu *parent = e.level == 2 ? submenu : menu;
        QAction *action = nullptr;
        // Each case has to set `action`, which is used right after the switch. There is no
        // default, so a compiler with that warning on points out a Kind added later and not
        // handled here.
        switch (e.kind) {
        case Kind::Menu:
            menu = bar->addMenu(e.caption);
            // The menu gets the row's name here and its action gets the same name after the
            // switch, so either object can be found by it when searched by type.
            menu->setObjectName(e.name);
            // A menu is not an action itself; this is the one that stands for it on the bar, and
            // hiding or disabling it affects the whole menu.
            action = menu->menuAction();
            break;
        case Kind::BarItem: action = bar->addAction(e.caption); break;
        case Kind::Submenu:
            // Hangs on the current menu whatever the row's level says, so submenus go one deep and
            // cannot be nested further. From here on it is the target of level 2 rows.
            submenu = menu->addMenu(e.caption);
            submenu->setObjectName(e.name);
            action = submenu->menuAction();
            break;
        case Kind::Separator: action = parent->addSeparator(); break;
        // Screens and commands look the same from here on; the difference is only in the entry's
        // form. Qt reads '&' in a caption as the mark of an access key, so a caption that should
        // show one needs it doubled.
        case Kind::Item: action = parent->addAction(e.caption); break;
        }
        action->setObjectName(e.name);
        // Rows without keys are skipped and their actions keep no shortcut. For the others the
        // text is parsed here, so "Ctrl+K" becomes the key sequence of mnuGharardadKartable.
        if (!e.shortcut.isEmpty())
            action->setShortcut(QKeySequence(e.shortcut));
    }
}

} // namespace MainMenu
