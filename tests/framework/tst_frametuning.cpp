// Frame tuning of option-button frames and its undo, and the background of
// data-view detail panels after a command.

#include "framework/ClsManiFest.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QtTest>

namespace {

// Checks how ClsManiFest lays a generated panel with a caption label into group boxes that hold
// option buttons, how it takes them out again, and how it recolours detail panels. addFrame()
// builds such a group box in a form that must already have a layout, and generatedNames() finds
// what tuning added by the prefix of the object names. Each test builds its own form, calls
// ClsManiFest and compares names, geometry, counts or colours, so the tests share no widgets.
QGroupBox *addFrame(QWidget *form, const QString &title, int options, bool flat = false)
{
    auto *g = new QGroupBox(title, form);
    g->setFlat(flat);
    auto *l = new QHBoxLayout(g);
    for (int i = 0; i < options; ++i)
        l->addWidget(new QRadioButton(QStringLiteral("گزينه %1").arg(i + 1)));
    form->layout()->addWidget(g);
    return g;
}

// Searches the whole widget tree, so a label inside a panel is found too. Sorting makes the result
// independent of tree order: the lbl names come before the pic names. An empty list means the form
// holds no generated widget.
QStringList generatedNames(QWidget *form)
{
    QStringList names;
    for (QWidget *w : form->findChildren<QWidget *>())
        if (w->objectName().startsWith(QLatin1String("FrameTuning_")))
            names << w->objectName();
    names.sort();
    return names;
}

} // namespace

class TestFrameTuning : public QObject {
    Q_OBJECT

private slots:
    void tunedFrames_data()
    {
        QTest::addColumn<int>("options"); // option buttons in the frame
        QTest::addColumn<bool>("flat");   // the frame draws no border
        QTest::addColumn<bool>("withBorder");
        QTest::addColumn<bool>("tuned");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("panelShape");
        QTest::newRow("frame with one option, border")
            << 1 << false << true << true << QStringLiteral("نوع") << int(QFrame::Box);
        // Three buttons still give a single panel and a single label.
        QTest::newRow("several options tuned once")
            << 3 << false << true << true << QStringLiteral("نوع") << int(QFrame::Box);
        // Only the panel's shape depends on the border flag; the caption stays.
        QTest::newRow("without border") << 2 << false << false << true << QStringLiteral("نوع") << int(QFrame::NoFrame);
        // The title passed to the frame is the same as in the other rows, yet the label must be
        // empty. The border is still drawn, as withBorder is true.
        QTest::newRow("flat frame: no caption") << 2 << true << true << true << QString() << int(QFrame::Box);
        // Caption and shape are placeholders here, since the test returns before comparing them.
        QTest::newRow("frame without options") << 0 << false << true << false << QString() << 0;
    }
    void tunedFrames()
    {
        QFETCH(int, options);
        QFETCH(bool, flat);
        QFETCH(bool, withBorder);
        QFETCH(bool, tuned);
        QFETCH(QString, caption);
        QFETCH(int, panelShape);

        QWidget form;
        // The layout installs itself on the form; addFrame() relies on it.
        new QVBoxLayout(&form);
        QGroupBox *frame = addFrame(&form, QStringLiteral("نوع"), options, flat);
        form.resize(400, 200);
        // Showing the form activates its layouts, so the frame has a real size when the panel is
        // fitted to it.
        form.show();
        ClsManiFest::ChangeCtlContainer(&form, withBorder);

        if (!tuned) {
            QVERIFY(generatedNames(&form).isEmpty());
            return;
        }
        QCOMPARE(generatedNames(&form),
                 QStringList({QStringLiteral("FrameTuning_lbl1"), QStringLiteral("FrameTuning_pic1")}));
        auto *panel = frame->findChild<QFrame *>(QStringLiteral("FrameTuning_pic1"));
        // Looked up from the panel, so the label must also lie inside it.
        auto *label = panel->findChild<QLabel *>(QStringLiteral("FrameTuning_lbl1"));
        // A child's geometry is relative to its parent, so equality with rect() means the panel
        // covers the frame from its corner at 0,0.
        QCOMPARE(panel->geometry(), frame->rect());
        QCOMPARE(int(panel->frameShape()), panelShape);
        QCOMPARE(label->text(), caption);
        QVERIFY(label->font().underline());
        // QRect::right() is the last pixel inside, hence the 1; the 5 is the margin. In a panel
        // 200 wide the label ends at pixel 194.
        QCOMPARE(label->geometry().right(), panel->width() - 1 - 5);
        // The panel lies behind the frame's own controls, which stay in the
        // frame's layout.
        QCOMPARE(frame->children().indexOf(panel) < frame->children().indexOf(frame->findChild<QRadioButton *>()),
                 true);
        // The buttons must remain direct children of the frame and not move into the panel.
        QCOMPARE(frame->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly).size(), options);
        // The panel is not a layout item, or the count would exceed the number of options.
        QCOMPARE(frame->layout()->count(), options);

        // The panel follows the frame's size.
        frame->setFixedWidth(frame->width() + 40);
        // The new size arrives through events, so this waits for it; after that the label can be
        // checked at once.
        QTRY_COMPARE(panel->geometry(), frame->rect());
        QCOMPARE(label->geometry().right(), panel->width() - 1 - 5);
    }

    // The middle frame has no options and uses up no number, so the third frame gets number 2
    // rather than 3.
    void framesNumberedInScreenOrder()
    {
        QWidget form;
        new QVBoxLayout(&form);
        QGroupBox *first = addFrame(&form, QStringLiteral("الف"), 2);
        addFrame(&form, QStringLiteral("بي"), 0);
        QGroupBox *third = addFrame(&form, QStringLiteral("جيم"), 2);
        ClsManiFest::ChangeCtlContainer(&form, true);
        QVERIFY(first->findChild<QWidget *>(QStringLiteral("FrameTuning_pic1")));
        QVERIFY(third->findChild<QWidget *>(QStringLiteral("FrameTuning_pic2")));
        QCOMPARE(third->findChild<QLabel *>(QStringLiteral("FrameTuning_lbl2"))->text(), QStringLiteral("جيم"));
    }

    // The second call changes the border flag but must neither add a second pair to a frame nor
    // count on from the first run's numbers.
    void tuningTwiceKeepsOnePanelPerFrame()
    {
        QWidget form;
        new QVBoxLayout(&form);
        addFrame(&form, QStringLiteral("الف"), 2);
        addFrame(&form, QStringLiteral("بي"), 1);
        ClsManiFest::ChangeCtlContainer(&form, true);
        ClsManiFest::ChangeCtlContainer(&form, false);
        QCOMPARE(generatedNames(&form),
                 QStringList({QStringLiteral("FrameTuning_lbl1"), QStringLiteral("FrameTuning_lbl2"),
                              QStringLiteral("FrameTuning_pic1"), QStringLiteral("FrameTuning_pic2")}));
    }

    void rollback()
    {
        QWidget form;
        new QVBoxLayout(&form);
        QGroupBox *frame = addFrame(&form, QStringLiteral("الف"), 2);
        // Three widgets: the group box and its two buttons. Layouts are not widgets and do not
        // count.
        const int before = form.findChildren<QWidget *>().size();
        // A screen without tuning is left as it is.
        ClsManiFest::RollbackTuning(&form);
        QCOMPARE(form.findChildren<QWidget *>().size(), before);

        ClsManiFest::ChangeCtlContainer(&form, true);
        ClsManiFest::RollbackTuning(&form);
        QVERIFY(generatedNames(&form).isEmpty());
        // No events are processed after the rollback, so a widget merely queued for deletion would
        // still be counted here.
        QCOMPARE(form.findChildren<QWidget *>().size(), before);
        QCOMPARE(frame->layout()->count(), 2);
    }

    void detailPanelsTakeTheirContainersBackground()
    {
        QWidget form;
        QPalette fp = form.palette();
        fp.setColor(QPalette::Window, Qt::cyan);
        form.setPalette(fp);
        auto *panel = new QWidget(&form);
        // A colour set explicitly on a widget wins over the one inherited from its parent, so the
        // panel would stay yellow unless the call under test changed it.
        QPalette pp = panel->palette();
        pp.setColor(QPalette::Window, Qt::yellow);
        panel->setPalette(pp);
        auto *option = new QRadioButton(panel);
        option->setPalette(pp);
        auto *tuned = new QGroupBox(&form);
        new QRadioButton(tuned);
        // Needed first, to have a generated panel whose colour can be watched.
        ClsManiFest::ChangeCtlContainer(&form, true);
        auto *generated = tuned->findChild<QWidget *>(QStringLiteral("FrameTuning_pic1"));
        QPalette gp = generated->palette();
        // Magenta is neither the form's colour nor the panel's, so any overwriting shows.
        gp.setColor(QPalette::Window, Qt::magenta);
        generated->setPalette(gp);

        ClsManiFest::ChangeCtlContainer_DataView(&form);
        QCOMPARE(panel->palette().color(QPalette::Window), QColor(Qt::cyan));
        QCOMPARE(option->palette().color(QPalette::Window), QColor(Qt::cyan));
        // Generated panels keep their own colour.
        QCOMPARE(generated->palette().color(QPalette::Window), QColor(Qt::magenta));
    }
};

// Supplies a main() with the application object that widgets need before they can be created.
QTEST_MAIN(TestFrameTuning)
#include "tst_frametuning.moc"
