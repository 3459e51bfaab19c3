/*
 * Lays a generated panel with an underlined caption behind the radio buttons of a form's frames,
 * and matches container backgrounds to their parents. ChangeCtlContainer removes earlier panels,
 * finds the frames that directly hold radio buttons and has FrameTuning build one panel for each.
 * The object name prefixes are the link between the steps: RollbackTuning finds what to delete by
 * them, and ChangeCtlContainer_DataView uses them to leave the panels alone.
 */
#include "framework/ClsManiFest.h"

#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QSet>

namespace ClsManiFest {

namespace {

const QString kPic = QStringLiteral("FrameTuning_pic");
const QString kLbl = QStringLiteral("FrameTuning_lbl");
constexpr int kCaptionMargin = 5; // pixels between the caption and the right edge

bool isFrame(const QWidget *w)
{
    // The exact class is compared because labels and many other widgets derive from QFrame and
    // would pass a cast.
    return qobject_cast<const QGroupBox *>(w) || (w && w->metaObject() == &QFrame::staticMetaObject);
}

bool isGenerated(const QWidget *w)
{
    return w->objectName().startsWith(kPic) || w->objectName().startsWith(kLbl);
}

bool frameHasBorder(const QWidget *frame)
{
    if (const auto *g = qobject_cast<const QGroupBox *>(frame))
        return !g->isFlat();
    // The cast relies on isFrame having accepted the widget: what is no group box is a plain
    // QFrame.
    return static_cast<const QFrame *>(frame)->frameShape() != QFrame::NoFrame;
}

QString frameCaption(const QWidget *frame)
{
    if (const auto *g = qobject_cast<const QGroupBox *>(frame))
        return g->title();
    return {};
}

// The generated panel: fills its frame and keeps its caption at the right.
class TuningPanel : public QFrame {
public:
    TuningPanel(QWidget *frame, int index, bool withBorder) : QFrame(frame)
    {
        setObjectName(kPic + QString::number(index));
        QPalette p = palette();
        p.setColor(QPalette::Window, frame->palette().color(QPalette::Window));
        setPalette(p);
        setAutoFillBackground(true);
        setFrameShape(withBorder ? QFrame::Box : QFrame::NoFrame);
        // The panel sits in no layout, so it watches its frame to follow size changes. Qt drops
        // the filter when the panel is deleted.
        frame->installEventFilter(this);
    }
    QLabel *caption = nullptr;

    void fit()
    {
        setGeometry(parentWidget()->rect());
        if (caption) {
            caption->adjustSize();
            // In a panel 200 wide, a caption 60 wide starts at 200 - 60 - 5 = 135.
            caption->move(width() - caption->width() - kCaptionMargin, 0);
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            fit();
        // Passes the event on, so the frame still handles its own resize.
        return QFrame::eventFilter(watched, event);
    }
};

} // namespace

void ChangeCtlContainer(QWidget *form, bool withBorder)
{
    if (!form)
        return;
    // Clearing first keeps repeated calls from stacking panels.
    RollbackTuning(form);
    // A set, because several options in one frame must give one panel.
    QSet<QWidget *> frames;
    for (QRadioButton *option : form->findChildren<QRadioButton *>()) {
        QWidget *container = option->parentWidget();
        if (isFrame(container))
            frames.insert(container);
    }
    int index = 0;
    // Walks the widgets again since a QSet has no fixed order, and the index should follow the
    // form's. The list is complete before the first panel is added, so new panels are not visited.
    for (QWidget *w : form->findChildren<QWidget *>()) {
        if (frames.contains(w))
            FrameTuning(form, w, ++index, withBorder);
    }
}

void FrameTuning(QWidget *, QWidget *frame, int index, bool withBorder)
{
    auto *panel = new TuningPanel(frame, index, withBorder);
    auto *label = new QLabel(panel);
    label->setObjectName(kLbl + QString::number(index));
    // A flat group box or a frame without a border leaves the label empty.
    if (frameHasBorder(frame))
        label->setText(frameCaption(frame));
    label->setAttribute(Qt::WA_TranslucentBackground);
    QFont f = frame->font();
    f.setUnderline(true);
    label->setFont(f);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, frame->palette().color(frame->foregroundRole()));
    label->setPalette(p);
    label->setLayoutDirection(frame->layoutDirection());
    panel->caption = label;
    panel->fit();
    // Puts the panel beneath the frame's other children; otherwise it would cover the radio
    // buttons.
    panel->lower();
    // A child added to a window already on screen stays hidden until shown.
    panel->show();
    label->show();
}

void RollbackTuning(QWidget *form)
{
    if (!form)
        return;
    // Deleting a panel also deletes its label, which is in this list too. The QPointer is null by
    // then, and deleting null does nothing.
    QList<QPointer<QWidget>> generated;
    for (QWidget *w : form->findChildren<QWidget *>()) {
        if (isGenerated(w))
            generated << w;
    }
    // A label goes with its panel.
    for (const QPointer<QWidget> &w : generated)
        delete w.data();
}

void ChangeCtlContainer_DataView(QWidget *form)
{
    if (!form)
        return;
    for (QWidget *w : form->findChildren<QWidget *>()) {
        const QMetaObject *mo = w->metaObject();
        // TuningPanel has no Q_OBJECT and so reports itself as a plain QFrame; the name check is
        // what excludes it.
        if ((mo != &QWidget::staticMetaObject && mo != &QFrame::staticMetaObject) || isGenerated(w))
            continue;
        QWidget *container = w->parentWidget();
        if (!container)
            continue;
        const QColor back = container->palette().color(QPalette::Window);
        if (w->palette().color(QPalette::Window) == back)
            continue;
        QPalette p = w->palette();
        p.setColor(QPalette::Window, back);
        w->setPalette(p);
        // Direct children alone; an option with a palette of its own would not take the colour
        // from its container.
        for (QObject *child : w->children()) {
            if (auto *option = qobject_cast<QRadioButton *>(child)) {
                QPalette op = option->palette();
                op.setColor(QPalette::Window, back);
                option->setPalette(op);
            }
        }
    }
}

} // namespace ClsManiFest
