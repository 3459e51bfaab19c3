// The makers of moulds, plate numbers, the stored files and their
// procedures:
//   __GhalebPalqueNo(GhalebSN)            the plate number of a mould without one
//   Files_Insert(SiteID, EslahatId)        an empty file row for an owner
//   __Ghaleb_StoreFile(GhalebSN, FileName, File_Doc)
//                                          the mould's picture: bytes and name at once
// A new mould is numbered in its insert's transaction (a follow-up of the
// table's writes), so __GhalebPalqueNo finds it numbered.

#include "structures/MouldRules.h"

#include "db/Database.h"
#include "db/Numbering.h"
#include "db/ProcedureArgs.h"
#include "db/Procedures.h"
#include "db/Rights.h"
#include "db/ServerToday.h"
#include "db/WriteGuards.h"
#include "platform/os/SiteSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace structures {

namespace {

using namespace db;

// Stands above f1, whose initialiser below passes it to addFollowUp: constants of one file are
// initialised from top to bottom.
const QString kMoulds = QStringLiteral("tGhaleb");

Numbering::Series plateSeries()
{
    Numbering::Series s;
    s.table = kMoulds;
    s.column = QStringLiteral("PlaqueNo");
    s.lockTable = QStringLiteral("tGhalebPlaqueBase");
    s.base = 0;
    s.first = 1;
    s.last = 999999999;
    return s;
}

// The callers carry on as if the right were held, so they count on failRight not returning.
void requireMouldRight(ProcedureContext &c, int bits)
{
    if (!Rights::holds(c.db(), c.session(), kMoulds, bits))
        c.failRight(QStringLiteral("شما مجاز به تغيير اطلاعات قالبها نيستيد"));
}

// The file row of an owner, made empty when there is none.
void ensureFileRow(Database &db, Key site, Key owner)
{
    // A row that exists is left as it is, its SiteID too; the site counts only when the row is
    // made.
    if (!db.query(QStringLiteral("SELECT 1 FROM Files WHERE EslahatId = ?"), {QVariant::fromValue(owner)}).isEmpty())
        return;
    db.exec(QStringLiteral("INSERT INTO Files (EslahatId, SiteID, UserID, DateSabt) VALUES (?, ?, ?, ?)"),
            {QVariant::fromValue(owner), QVariant::fromValue(site), db.session().userId, db::serverToday(db)});
}

// Runs for inserts alone, and a key that cannot be read is passed over. The WriteRefusal
// numberPlate throws when the plates run out is not caught here, so it goes on to whoever runs the
// follow-up.
const bool f1 = WriteGuards::addFollowUp(kMoulds, [](Database &db, const GuardedWrite &w) {
    if (w.op == GuardedWrite::Insert)
        if (const auto key = Key::fromVariant(w.key))
            numberPlate(db, *key);
});

const bool r1 = Procedures::add({
    QStringLiteral("__GhalebPalqueNo"),
    {QStringLiteral("GhalebSN")},
    {QStringLiteral("PlaqueNo")},
    [](ProcedureContext &c) {
        const Key mould = ProcedureArgs::requireKey(c, u"GhalebSN", QStringLiteral("قالب"));
        requireMouldRight(c, Rights::Insert);
        // Serves a mould that has a plate as well: numberPlate then hands back the stored number
        // and writes nothing. Only a mould without a row gives an empty result, and fail must not
        // return, since *plate is read next.
        const auto plate = numberPlate(c.db(), mould);
        if (!plate)
            c.fail(QStringLiteral("اين قالب ديگر وجود ندارد"));
        c.setOutput(QStringLiteral("PlaqueNo"), *plate);
    }});

const bool r2 = Procedures::add({
    QStringLiteral("Files_Insert"),
    {QStringLiteral("SiteID"), QStringLiteral("EslahatId")},
    {},
    [](ProcedureContext &c) {
        const Key site = ProcedureArgs::requireKey(c, u"SiteID", QStringLiteral("شناسه محل"));
        const Key owner = ProcedureArgs::requireKey(c, u"EslahatId", QStringLiteral("صاحب فايل"));
        c.session();
        ensureFileRow(c.db(), site, owner);
    }});

const bool r3 = Procedures::add({
    QStringLiteral("__Ghaleb_StoreFile"),
    {QStringLiteral("GhalebSN"), QStringLiteral("FileName"), QStringLiteral("File_Doc")},
    {QStringLiteral("GhalebImg")},
    [](ProcedureContext &c) {
        const Key mould = ProcedureArgs::requireKey(c, u"GhalebSN", QStringLiteral("قالب"));
        // The stored form carries a blank on each side, so it is never empty itself: a path ending
        // in a separator gives two blanks. That is why the test below trims first.
        const QString name = storedFileName(ProcedureArgs::requireText(c, u"FileName", QStringLiteral("نام فايل")));
        if (name.trimmed().isEmpty())
            c.fail(QStringLiteral("نام فايل داده نشده است"));
        const QByteArray bytes = c.param(u"File_Doc").toByteArray();
        if (const QString refusal = pictureSizeRefusal(bytes.size()); !refusal.isEmpty())
            c.fail(refusal);
        requireMouldRight(c, Rights::Update);
        Database &db = c.db();
        // Must come before ensureFileRow, which does not look at tGhaleb and would make a file row
        // for a mould that is gone.
        if (db.query(QStringLiteral("SELECT 1 FROM tGhaleb WHERE GhalebSN = ?"), {QVariant::fromValue(mould)}).isEmpty())
            c.fail(QStringLiteral("اين قالب ديگر وجود ندارد"));
        // Has to precede the UPDATE, which changes nothing when the owner has no row yet.
        ensureFileRow(db, mould.fraction(), mould);   // the site that registered the mould
        db.exec(QStringLiteral("UPDATE Files SET File_Doc = ?, UserID = ?, DateSabt = ? WHERE EslahatId = ?"),
                {bytes, db.session().userId, db::serverToday(db), QVariant::fromValue(mould)});
        db.exec(QStringLiteral("UPDATE tGhaleb SET GhalebImg = ? WHERE GhalebSN = ?"), {name, QVariant::fromValue(mould)});
        c.setOutput(QStringLiteral("GhalebImg"), name);
    }});

} // namespace

suppliers::Condition mouldMakers(const QString &column, Key unit)
{
    return suppliers::activeInUnit(column, unit);
}

// Takes the lock before it reads the plate: of two callers numbering the same mould, the second
// waits, then finds the first one's number and returns it. Reading first could let both see NULL
// and each pick a number.
std::optional<qint64> numberPlate(Database &db, Key mould)
{
    Transaction tx(db);
    const Numbering::Series series = plateSeries();
    Numbering::lock(db, series);
    const RecordSet rs = db.query(QStringLiteral("SELECT PlaqueNo FROM tGhaleb WHERE GhalebSN = ?"), {QVariant::fromValue(mould)});
    // Leaves without a commit; no mould has been changed by then.
    if (rs.isEmpty())
        return std::nullopt;
    if (!rs.value(0, u"PlaqueNo").isNull()) {
        tx.commit();
        return rs.integer(0, u"PlaqueNo");
    }
    const auto number = Numbering::nextFree(db, series);
    if (!number)
        throw WriteRefusal(QStringLiteral("شماره هاي پلاك قالب تمام شده است"));
    // The IS NULL condition repeats the test above within the write itself, so a plate already
    // given is never overwritten.
    db.exec(QStringLiteral("UPDATE tGhaleb SET PlaqueNo = ? WHERE GhalebSN = ? AND PlaqueNo IS NULL"),
            {*number, QVariant::fromValue(mould)});
    tx.commit();
    return number;
}

QString storedFileName(const QString &path)
{
    QString name = path.trimmed();
    // lastIndexOf gives -1 for a separator that is absent, so a bare name starts at 0 and stays
    // whole. In C:\pics\a.png the last backslash is at 7, mid(8) leaves a.png, and it is stored
    // with a blank on each side.
    name = name.mid(std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\')) + 1);
    return QStringLiteral(" %1 ").arg(name);
}

QString shownFileName(const QString &stored)
{
    return stored.trimmed();
}

qint64 pictureLimit()
{
    constexpr qint64 kMegabyte = 1024 * 1024;
    bool number = false;
    const double megabytes =
        os::SiteSettings::value(QStringLiteral("Pictures"), QStringLiteral("MaxMegabytes")).trimmed().toDouble(&number);
    return number && megabytes > 0 ? qint64(megabytes * kMegabyte) : 5 * kMegabyte;
}

QString pictureSizeRefusal(qint64 bytes)
{
    // A file of exactly the limit passes. The message shows three significant digits: 7500000
    // bytes read as 7.15.
    const qint64 limit = pictureLimit();
    if (bytes <= limit)
        return {};
    const auto megabytes = [](qint64 b) { return QString::number(double(b) / (1024 * 1024), 'g', 3); };
    return QStringLiteral("حجم اين فايل %1 مگابايت است؛ تصوير قالب حداكثر %2 مگابايت مي تواند باشد")
        .arg(megabytes(bytes), megabytes(limit));
}

QByteArray storedFile(Database &db, Key owner)
{
    const RecordSet rs = db.query(QStringLiteral("SELECT File_Doc FROM Files WHERE EslahatId = ?"), {QVariant::fromValue(owner)});
    // A missing row and a row whose File_Doc is still NULL, as ensureFileRow leaves it, both come
    // back as empty bytes.
    return rs.isEmpty() ? QByteArray() : rs.value(0, u"File_Doc").toByteArray();
}

QString scratchFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/mould-pictures");
}

QString writeScratchPicture(Database &db, Key mould, const QString &storedName)
{
    // Any folder part left in the stored name is cut here, so that the name is joined to the
    // scratch folder alone.
    const QString name = QFileInfo(shownFileName(storedName)).fileName();
    if (name.isEmpty())
        return {};
    QDir folder(scratchFolder());
    folder.mkpath(QStringLiteral("."));
    // Clearing comes before the bytes are read, so a mould without a picture still empties the
    // folder; an empty name has returned earlier and leaves it untouched.
    for (const QFileInfo &f : folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks))
        QFile::remove(f.absoluteFilePath());
    const QByteArray bytes = storedFile(db, mould);
    if (bytes.isEmpty())
        return {};
    const QString path = folder.absoluteFilePath(name);
    QFile file(path);
    // A short write counts as a failure too. The file is closed by its destructor on return, so
    // the caller can open the path.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

} // namespace structures
