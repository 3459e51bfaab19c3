// The .docx filler: placeholders replaced in a copy of the template (whole
// or split over runs, kept without a value, removed by an empty one, values
// escaped, a placeholder everywhere it is written), the template's bytes
// untouched, a new copy per fill, the copy protected for comments only with
// the given password, and an unreadable template refused.

#include "platform/office/DocxFiller.h"
#include "platform/office/DocxPackage.h"
#include "platform/office/DocxProtection.h"
#include "platform/office/DocxWriter.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace office;

// The data tables carry these lists as columns, and addColumn and QFETCH find a column's type
// through its meta-type. The macro has to stand outside any namespace, hence the qualified names.
Q_DECLARE_METATYPE(QList<office::DocxParagraph>)
Q_DECLARE_METATYPE(QList<office::Placeholder>)

namespace {

// Makes one run per text, so a test decides where a placeholder is cut: {"[Sh", "ar", "h]"} gives
// three runs, of which only "[Sh" is bold.
DocxParagraph runs(std::initializer_list<QString> texts)
{
    DocxParagraph p;
    bool bold = true; // the first run bold: it keeps its formatting
    for (const QString &t : texts) {
        p.runs << DocxRun{t, bold};
        bold = false;
    }
    return p;
}

// An unreadable package and an absent part both give an empty string, so either one shows up in
// the caller as a failed comparison and not as a crash.
QString partText(const QString &docx, const QString &part)
{
    std::optional<QList<PackagePart>> parts = readPackage(docx);
    if (!parts)
        return {};
    const PackagePart *p = findPart(*parts, part);
    return p ? QString::fromUtf8(p->data) : QString();
}

// Every fill here uses this one password; protectedForComments() recomputes the hash from it and
// checks that its text does not appear in the settings.
const QString kPassword = QStringLiteral("7qowtmbvsecxilwra");

} // namespace

// Each case writes its own template with makeTemplate(), fills it with fillDocxCopy() and reads
// parts of the result back with partText(). A slot ending in _data supplies the rows for the slot
// of the same name, which then runs once per row.
class TestDocxFiller : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void placeholders_data();
    void placeholders();
    void firstRunKeepsItsFormatting();
    void templateUntouchedAndNewCopies();
    void protectedForComments();
    void unreadableTemplate_data();
    void unreadableTemplate();

private:
    // Returns the path of the new template, or an empty string when it could not be written.
    QString makeTemplate(const QList<DocxParagraph> &paragraphs);
    // Removed with all its contents when the test object goes. Several tests fill into the same
    // "out" folder below it, so they rely on each copy getting a name of its own.
    QTemporaryDir m_dir;
    // Shared by makeTemplate() and unreadableTemplate() and raised before each use, so no two
    // folders get the same number.
    int m_serial = 0;
};

// Qt Test runs this before the other slots and skips them if it fails; without the folder none of
// them could write a template.
void TestDocxFiller::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

QString TestDocxFiller::makeTemplate(const QList<DocxParagraph> &paragraphs)
{
    // The number goes into the folder and not the file name: the first template is
    // t1/Template.docx. The fixed file name is what lets a test expect copies that start with
    // "Template-".
    const QString path = m_dir.filePath(QStringLiteral("t%1/Template.docx").arg(++m_serial));
    // The numbered folder is new each time, so it is made before the document is written into it.
    QDir().mkpath(QFileInfo(path).path());
    if (!writeDocx(path, paragraphs, QStringLiteral("B Nazanin")))
        return {};
    return path;
}

// The values are given in the order they are applied. The expected text is plain, without XML
// escapes, with a line break between paragraphs.
void TestDocxFiller::placeholders_data()
{
    QTest::addColumn<QList<DocxParagraph>>("paragraphs");
    QTest::addColumn<QList<Placeholder>>("values");
    QTest::addColumn<QString>("expected");

    const QString name = QStringLiteral("شركت پخش البرز");
    QTest::newRow("whole run") << QList<DocxParagraph>{runs({QStringLiteral("نام: [Sharh]")})}
                               << QList<Placeholder>{{QStringLiteral("[Sharh]"), name}}
                               << QStringLiteral("نام: ") + name;
    // The placeholder is cut twice, and the text after its closing bracket shares the last run;
    // that text must survive the replacement.
    QTest::newRow("split over three runs")
        << QList<DocxParagraph>{runs({QStringLiteral("نام: [Sh"), QStringLiteral("ar"), QStringLiteral("h] تامين")})}
        << QList<Placeholder>{{QStringLiteral("[Sharh]"), name}}
        << QStringLiteral("نام: ") + name + QStringLiteral(" تامين");
    QTest::newRow("bracket alone in its run")
        << QList<DocxParagraph>{runs({QStringLiteral("["), QStringLiteral("EDate"), QStringLiteral("]")})}
        << QList<Placeholder>{{QStringLiteral("[EDate]"), QStringLiteral("1403/12/30")}}
        << QStringLiteral("1403/12/30");
    // std::nullopt means that no value is known, so [SabtNo] stays readable in the copy while
    // [ECode] in the same run is still replaced.
    QTest::newRow("no value keeps the placeholder")
        << QList<DocxParagraph>{runs({QStringLiteral("ثبت: [SabtNo] كد: [ECode]")})}
        << QList<Placeholder>{{QStringLiteral("[SabtNo]"), std::nullopt},
                              {QStringLiteral("[ECode]"), QStringLiteral("411")}}
        << QStringLiteral("ثبت: [SabtNo] كد: 411");
    // QString() is a value here, although a null string: the optional is filled, unlike with
    // std::nullopt, so the placeholder goes and "[ModirName]." leaves only the full stop.
    QTest::newRow("empty value removes it")
        << QList<DocxParagraph>{runs({QStringLiteral("مدير: [Modir"), QStringLiteral("Name].")})}
        << QList<Placeholder>{{QStringLiteral("[ModirName]"), QString()}} << QStringLiteral("مدير: .");
    QTest::newRow("ampersand and less-than")
        << QList<DocxParagraph>{runs({QStringLiteral("[Sharh]")})}
        << QList<Placeholder>{{QStringLiteral("[Sharh]"), QStringLiteral("A & B <C> \"D\"")}}
        << QStringLiteral("A & B <C> \"D\"");
    // Four places in three paragraphs: one alone, two in a single run and one cut between two
    // runs.
    QTest::newRow("everywhere it is written")
        << QList<DocxParagraph>{runs({QStringLiteral("فرزند [c]")}), runs({QStringLiteral("[c] و [c]")}),
                                runs({QStringLiteral("بند [c"), QStringLiteral("]")})}
        << QList<Placeholder>{{QStringLiteral("[c]"), QStringLiteral("علي")}}
        << QStringLiteral("فرزند علي\nعلي و علي\nبند علي");
    // The same two pieces as runs of one paragraph would be joined and replaced, as
    // firstRunKeepsItsFormatting() shows; a paragraph's end stops the match.
    QTest::newRow("not across paragraphs")
        << QList<DocxParagraph>{runs({QStringLiteral("[Sh")}), runs({QStringLiteral("arh]")})}
        << QList<Placeholder>{{QStringLiteral("[Sharh]"), name}} << QStringLiteral("[Sh\narh]");
    // The first entry turns the text into "x [c] y" and the second then finds [c] in it, giving "x
    // z y". The order of the list therefore matters to callers.
    QTest::newRow("in order: a value may hold a later placeholder")
        << QList<DocxParagraph>{runs({QStringLiteral("[Sharh]")})}
        << QList<Placeholder>{{QStringLiteral("[Sharh]"), QStringLiteral("x [c] y")},
                              {QStringLiteral("[c]"), QStringLiteral("z")}}
        << QStringLiteral("x z y");
    QTest::newRow("lower and upper case differ")
        << QList<DocxParagraph>{runs({QStringLiteral("[sdate] [SDate]")})}
        << QList<Placeholder>{{QStringLiteral("[sdate]"), QStringLiteral("1")}} << QStringLiteral("1 [SDate]");
}

// Checks the copy twice: first that its XML is well formed, then that its text is the expected
// one. The first check gives a clearer message when a value was written unescaped.
void TestDocxFiller::placeholders()
{
    QFETCH(QList<DocxParagraph>, paragraphs);
    QFETCH(QList<Placeholder>, values);
    QFETCH(QString, expected);

    const QString path = makeTemplate(paragraphs);
    QVERIFY(!path.isEmpty());
    const DocxFill fill = fillDocxCopy(path, m_dir.filePath(QStringLiteral("out")), values, kPassword);
    QVERIFY2(fill.ok(), qPrintable(fill.error));
    const QString document = partText(fill.path, QStringLiteral("word/document.xml"));
    // The tokens themselves are of no interest. atEnd() also turns true on an error, so the loop
    // ends either way and hasError() tells the two cases apart.
    QXmlStreamReader check(document);
    while (!check.atEnd())
        check.readNext();
    QVERIFY2(!check.hasError(), qPrintable(check.errorString()));
    QCOMPARE(paragraphsText(document), expected);
}

void TestDocxFiller::firstRunKeepsItsFormatting()
{
    const QString path = makeTemplate({runs({QStringLiteral("[Sh"), QStringLiteral("arh]")})});
    const DocxFill fill = fillDocxCopy(path, m_dir.filePath(QStringLiteral("out")),
                                       {{QStringLiteral("[Sharh]"), QStringLiteral("پخش")}}, kPassword);
    QVERIFY(fill.ok());
    const QString document = partText(fill.path, QStringLiteral("word/document.xml"));
    // The bold run holds the whole value; the plain one is left empty.
    static const QRegularExpression boldRun(QStringLiteral(
        "<w:r><w:rPr>[\\s\\S]*?<w:b/>[\\s\\S]*?</w:rPr><w:t xml:space=\"preserve\">([^<]*)</w:t></w:r>"));
    // The lazy gaps in the pattern let other run properties stand before and after the bold mark.
    const QRegularExpressionMatch m = boldRun.match(document);
    QVERIFY(m.hasMatch());
    QCOMPARE(m.captured(1), QStringLiteral("پخش"));
    // The second run is emptied, not removed, so its element is still in the document.
    QVERIFY(document.contains(QStringLiteral("<w:t xml:space=\"preserve\"></w:t>")));
}

void TestDocxFiller::templateUntouchedAndNewCopies()
{
    const QString path = makeTemplate({runs({QStringLiteral("[Sharh] [c]")})});
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray before = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    // Closed because the same QFile is opened again below, which fails on a file still open.
    f.close();

    // None of these three nested folders exists yet, so a successful fill also shows that the
    // output folder is created.
    const QString out = m_dir.filePath(QStringLiteral("copies/of/ours"));
    const DocxFill first = fillDocxCopy(path, out, {{QStringLiteral("[Sharh]"), QStringLiteral("اول")}}, kPassword);
    const DocxFill second = fillDocxCopy(path, out, {{QStringLiteral("[Sharh]"), QStringLiteral("دوم")}}, kPassword);
    QVERIFY(first.ok() && second.ok());
    QVERIFY(first.path != second.path);
    QCOMPARE(QFileInfo(first.path).absolutePath(), QFileInfo(out).absoluteFilePath());
    QVERIFY(QFileInfo(first.path).fileName().startsWith(QStringLiteral("Template-")));
    // [c] has no entry in the list at all and stays, just as a placeholder listed without a value
    // does.
    QCOMPARE(paragraphsText(partText(first.path, QStringLiteral("word/document.xml"))), QStringLiteral("اول [c]"));
    QCOMPARE(paragraphsText(partText(second.path, QStringLiteral("word/document.xml"))), QStringLiteral("دوم [c]"));

    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256), before);
    QCOMPARE(paragraphsText(partText(path, QStringLiteral("word/document.xml"))), QStringLiteral("[Sharh] [c]"));

    // The next start of the program removes the copies of this run, and
    // only the documents of the folder.
    QFile other(QDir(out).filePath(QStringLiteral("notes.txt")));
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.close();
    // The two are the copies made above; notes.txt is not counted, and the template lies outside
    // this folder.
    QCOMPARE(removeFilledDocuments(out), 2);
    QVERIFY(!QFile::exists(first.path));
    QVERIFY(!QFile::exists(second.path));
    QVERIFY(other.exists());
    QVERIFY(QFile::exists(path));
}

// Filled without values, since only the settings part matters here.
void TestDocxFiller::protectedForComments()
{
    const QString path = makeTemplate({runs({QStringLiteral("[Sharh]")})});
    const DocxFill fill = fillDocxCopy(path, m_dir.filePath(QStringLiteral("out")), {}, kPassword);
    QVERIFY(fill.ok());
    const QString settings = partText(fill.path, QStringLiteral("word/settings.xml"));
    static const QRegularExpression protection(QStringLiteral("<w:documentProtection ([^>]*)/>"));
    // Counted separately, because the match below looks at the first element only and would not
    // notice a second.
    QCOMPARE(settings.count(QStringLiteral("<w:documentProtection")), 1);
    const QRegularExpressionMatch m = protection.match(settings);
    QVERIFY(m.hasMatch());
    const QString attributes = m.captured(1);
    // Gives an empty string for an absent attribute, which then fails the comparison that uses it.
    auto attribute = [&](const QString &name) {
        const QRegularExpression a(QStringLiteral("w:%1=\"([^\"]*)\"").arg(name));
        return a.match(attributes).captured(1);
    };
    QCOMPARE(attribute(QStringLiteral("edit")), QStringLiteral("comments"));
    QCOMPARE(attribute(QStringLiteral("enforcement")), QStringLiteral("1"));
    // After the zoom, which the schema puts before it; the hash is the
    // password's with the stored salt and count, and no other password's.
    QVERIFY(settings.indexOf(QStringLiteral("<w:zoom")) < settings.indexOf(QStringLiteral("<w:documentProtection")));
    QVERIFY(settings.indexOf(QStringLiteral("<w:documentProtection"))
            < settings.indexOf(QStringLiteral("<w:defaultTabStop")));
    // The salt is stored as Base64; its 16 bytes are counted after decoding.
    const QByteArray salt = QByteArray::fromBase64(attribute(QStringLiteral("salt")).toLatin1());
    const int spin = attribute(QStringLiteral("cryptSpinCount")).toInt();
    QCOMPARE(salt.size(), 16);
    QVERIFY(spin > 0);
    const QByteArray stored = QByteArray::fromBase64(attribute(QStringLiteral("hash")).toLatin1());
    QCOMPARE(stored, protectionHash(kPassword, salt, spin));
    // This password differs in its first character only.
    QVERIFY(stored != protectionHash(QStringLiteral("8qowtmbvsecxilwra"), salt, spin));
    QVERIFY(!settings.contains(kPassword));

    // Filled again, a protected document keeps one restriction.
    const DocxFill again = fillDocxCopy(fill.path, m_dir.filePath(QStringLiteral("out")), {}, kPassword);
    QVERIFY(again.ok());
    QCOMPARE(partText(again.path, QStringLiteral("word/settings.xml")).count(QStringLiteral("<w:documentProtection")),
             1);
}

void TestDocxFiller::unreadableTemplate_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("error");
    // Empty content stands for no file: unreadableTemplate() writes one only when there are bytes.
    // The message names the file without its folder.
    QTest::newRow("missing") << QByteArray() << QStringLiteral("فايل الگوي \"Gharardad.docx\" خوانده نشد");
    QTest::newRow("not a package") << QByteArray("plain text")
                                   << QStringLiteral("فايل الگوي \"Gharardad.docx\" خوانده نشد");
}

void TestDocxFiller::unreadableTemplate()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, error);
    // A folder per row, so that a file left by one row cannot affect the check of the next.
    const QString dir = m_dir.filePath(QStringLiteral("bad%1").arg(++m_serial));
    QDir().mkpath(dir);
    const QString path = dir + QStringLiteral("/Gharardad.docx");
    // The file is closed at the end of this block, which puts its bytes on disk before the fill
    // reads it.
    if (!content.isEmpty()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    const QString out = dir + QStringLiteral("/out");
    const DocxFill fill = fillDocxCopy(path, out, {{QStringLiteral("[name]"), QStringLiteral("x")}}, kPassword);
    QCOMPARE(fill.error, error);
    QVERIFY(fill.path.isEmpty());
    // The list is also empty when the folder does not exist, so the check holds whether or not the
    // failed fill created it.
    QVERIFY(QDir(out).entryList(QDir::Files).isEmpty());
}

// Runs with a QCoreApplication and needs no display. The moc include below is required because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestDocxFiller)
#include "tst_docxfiller.moc"
