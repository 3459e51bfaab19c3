// The look of command buttons: the program's icons, the captions as
// tooltips, and the styling of a single button by its command name.

#include "framework/CXInterface.h"
#include "framework/CommandIcons.h"
#include "platform/rowkit/CommandStyle.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/DataView.h"

#include <QPushButton>
#include <QToolButton>
#include <QtTest>

// Checks the program's command style on three levels: the style object asked directly, the bars a
// data view builds with it, and single buttons styled by command name. The style is installed once
// for the whole run, and the data view finds it through that global setting.
class TestCommandStyle : public QObject {
    Q_OBJECT

private slots:
    // Makes CXInterface::instance() the global command style, so it has to come before a data view
    // draws its bars.
    void initTestCase() { CXInterface::Install(); }
    // Takes the style out of the global setting again, so that it is not left there when the tests
    // are over.
    void cleanupTestCase() { rowkit::setCommandStyle(nullptr); }

    // The 16 commands use 14 different icons, because BatchSave shares mSave with Save and
    // BatchAbort shares F1 with Abort. That is the count iconsAreDistinct() expects.
    void everyCommandHasItsIcon_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("iconName");
        QTest::addColumn<QString>("toolTip");
        QTest::addColumn<bool>("keepsCaption");
        QTest::newRow("New") << int(rowkit::cmdNew) << "mNew" << QStringLiteral("جديد") << false;
        QTest::newRow("Edit") << int(rowkit::cmdEdit) << "mEdit" << QStringLiteral("اصلاح") << false;
        QTest::newRow("Delete") << int(rowkit::cmdDelete) << "XDel3" << QStringLiteral("حذف") << false;
        QTest::newRow("Refresh") << int(rowkit::cmdRefresh) << "mDataeX" << QStringLiteral("بازخواني") << false;
        QTest::newRow("Save") << int(rowkit::cmdSave) << "mSave" << QStringLiteral("ذخيره") << false;
        QTest::newRow("Abort") << int(rowkit::cmdAbort) << "F1" << QStringLiteral("انصراف") << false;
        // The batch commands keep their captions. As they share their icons with Save and Abort,
        // the caption is what tells them apart on a bar.
        QTest::newRow("BatchSave") << int(rowkit::cmdBatchSave) << "mSave" << QStringLiteral("ذخيره همه") << true;
        QTest::newRow("BatchAbort") << int(rowkit::cmdBatchAbort) << "F1" << QStringLiteral("انصراف همه") << true;
        QTest::newRow("Print") << int(rowkit::cmdPrint) << "mPrint" << QStringLiteral("چاپ") << false;
        QTest::newRow("First") << int(rowkit::cmdFirst) << "SkipTop2" << QStringLiteral("اولين") << false;
        QTest::newRow("Prev") << int(rowkit::cmdPrev) << "NextOver" << QStringLiteral("قبلي") << false;
        QTest::newRow("Next") << int(rowkit::cmdNext) << "BACKOVER" << QStringLiteral("بعدي") << false;
        QTest::newRow("Last") << int(rowkit::cmdLast) << "SkipTop1" << QStringLiteral("آخرين") << false;
        QTest::newRow("Find") << int(rowkit::cmdFind) << "mFind" << QStringLiteral("جستجو") << false;
        QTest::newRow("Filter") << int(rowkit::cmdFilter) << "mFilter" << QStringLiteral("فيلتر") << false;
        QTest::newRow("Close") << int(rowkit::cmdClose) << "mClose" << QStringLiteral("بستن") << false;
    }
    void everyCommandHasItsIcon()
    {
        QFETCH(int, command);
        QFETCH(QString, iconName);
        QFETCH(QString, toolTip);
        QFETCH(bool, keepsCaption);
        rowkit::CommandStyle *style = rowkit::commandStyle();
        QVERIFY(style == &CXInterface::instance());
        // Two steps lead to the icon: the command number gives a name, and the name gives the
        // icon.
        QCOMPARE(CommandIcons::IconName(rowkit::commandName(command)), iconName);
        const QIcon icon = style->icon(command);
        QVERIFY(!icon.isNull());
        // QIcon has no comparison of its own, so both icons are drawn at 32 pixels and the images
        // are compared.
        QCOMPARE(icon.pixmap(32).toImage(), CommandIcons::Icon(iconName).pixmap(32).toImage());
        QCOMPARE(style->toolTip(command), toolTip);
        QCOMPARE(style->keepsCaption(command), keepsCaption);
    }

    // The bars a data view draws show the icons, with the captions as
    // tooltips (and the command's key where it has one).
    void dataViewBars()
    {
        rowkit::Connection connection(QStringLiteral("sqlite"), QStringLiteral("Kelvandar"), {}, {});
        // Declared before the view, so the panels outlive it. Done() is also called at the end,
        // while they still exist.
        QWidget grid, commands, navigation;
        rowkit::CDataView view(&connection);
        view.SetAccessRight(rowkit::accAll);
        view.Init(&grid, nullptr, &commands, &navigation, 255);
        QList<QToolButton *> buttons = commands.findChildren<QToolButton *>();
        buttons += navigation.findChildren<QToolButton *>();
        // Counts both bars together. A change to the options passed above, or to the buttons the
        // view offers, changes this number.
        QCOMPARE(buttons.size(), 13);
        for (QToolButton *b : buttons) {
            QVERIFY2(!b->icon().isNull(), qPrintable(b->objectName()));
            QCOMPARE(b->toolButtonStyle(), Qt::ToolButtonIconOnly);
            QVERIFY(!b->toolTip().isEmpty());
            // Only the start is compared, since a key may follow the caption. An icon-only button
            // still keeps its text(), although it does not show it.
            QVERIFY2(b->toolTip().startsWith(b->text()), qPrintable(b->toolTip()));
        }
        view.Done();
    }

    // Each icon is drawn, and no two look alike.
    void iconsAreDistinct()
    {
        const QStringList names = CommandIcons::IconNames();
        QCOMPARE(names.size(), 14);
        QList<QImage> images;
        for (const QString &n : names) {
            const QImage img = CommandIcons::Icon(n).pixmap(32).toImage();
            QVERIFY2(!img.isNull(), qPrintable(n));
            // Counts the pixels that are not fully transparent. An empty or nearly empty drawing
            // fails the limit of 40, out of 1024 pixels in a 32 by 32 image.
            int drawn = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    drawn += img.pixelColor(x, y).alpha() > 0;
            QVERIFY2(drawn > 40, qPrintable(n));
            // Compares with the icons drawn before this one, so each pair is checked once: 91
            // pairs for 14 icons.
            for (int i = 0; i < images.size(); ++i)
                QVERIFY2(images[i] != img, qPrintable(names[i] + QStringLiteral(" = ") + n));
            images << img;
        }
    }

    // Every row starts from a button captioned "جديد". The expected texts show whether that
    // caption stays, moves to the tooltip or does both.
    void singleButton_data()
    {
        QTest::addColumn<QString>("commandName");
        QTest::addColumn<QString>("toolTipBefore");
        QTest::addColumn<bool>("styled");
        QTest::addColumn<QString>("textAfter");
        QTest::addColumn<QString>("toolTipAfter");
        // The caption becomes the tooltip and the button is left with the icon alone.
        QTest::newRow("listed name") << "New"
                                     << "" << true << "" << QStringLiteral("جديد");
        // A tooltip set beforehand is not overwritten, but the caption is still removed.
        QTest::newRow("own tooltip kept")
            << "Delete" << QStringLiteral("حذف رديف") << true << "" << QStringLiteral("حذف رديف");
        // The tooltip comes from the button's own caption, not from the style's text for
        // BatchSave, which is "ذخيره همه".
        QTest::newRow("batch keeps its caption") << "BatchSave"
                                                 << "" << true << QStringLiteral("جديد") << QStringLiteral("جديد");
        // Names are compared with their case. One that does not match leaves icon, text and
        // tooltip untouched.
        QTest::newRow("name in another case") << "new"
                                              << "" << false << QStringLiteral("جديد") << "";
        QTest::newRow("unknown name") << "Export"
                                      << "" << false << QStringLiteral("جديد") << "";
    }
    void singleButton()
    {
        QFETCH(QString, commandName);
        QFETCH(QString, toolTipBefore);
        QFETCH(bool, styled);
        QFETCH(QString, textAfter);
        QFETCH(QString, toolTipAfter);
        QPushButton button(QStringLiteral("جديد"));
        button.setToolTip(toolTipBefore);
        CXInterface::instance().SetCommandProperties(&button, commandName);
        // The button starts without an icon, so having one afterwards is the sign that it was
        // styled.
        QCOMPARE(!button.icon().isNull(), styled);
        QCOMPARE(button.text(), textAfter);
        QCOMPARE(button.toolTip(), toolTipAfter);
    }

    void objectThatIsNoButtonStaysAsItIs()
    {
        QWidget w;
        w.setToolTip(QStringLiteral("x"));
        // "New" is a listed name, so it is the kind of object that makes the call leave the
        // tooltip alone, not the name.
        CXInterface::instance().SetCommandProperties(&w, QStringLiteral("New"));
        QCOMPARE(w.toolTip(), QStringLiteral("x"));
    }
};

QTEST_MAIN(TestCommandStyle)
#include "tst_commandstyle.moc"
