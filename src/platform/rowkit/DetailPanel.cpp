/*
 * Builds, fills, reads and guards the edit controls of a record's fields. A control enters through
 * make or watch; from then on its change signals lead to `changed` and its loss of focus to
 * `left`. Values go out through show and come back through read, which must be given the same
 * Presentation for the two to agree. One event filter serves focus reports, Enter and locking, so
 * m_watched and m_locked together decide when it may be removed. Maps keyed by raw control
 * pointers are cleaned when a watched control is destroyed.
 */
#include "platform/rowkit/DetailPanel.h"
#include "platform/rowkit/ComboSearch.h"

#include "db/JalaliCalendar.h"
#include "db/NumberFormat.h"
#include "platform/rowkit/DateEntry.h"
#include "platform/rowkit/EnterKey.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace rowkit {

std::optional<QString> groupedText(const QVariant &v)
{
    const int type = v.metaType().id();
    // Integers are turned away by their type, so a key such as 12345 is never grouped, while
    // doubles count as decimals.
    if (v.isNull()
        || (v.metaType() != QMetaType::fromType<Decimal>() && type != QMetaType::Double && type != QMetaType::Float))
        return std::nullopt;
    const std::optional<Decimal> d = toDecimal(v);
    if (!d)
        return std::nullopt;
    return NumberFormat::format(*d, u"#,#0.####");
}

namespace {

QList<QRadioButton *> radiosOf(QWidget *frame)
{
    // The order of this list is the radios' numbering. show, read and optionCaptions all take it
    // from here, so they agree on which radio is the i-th.
    return frame->findChildren<QRadioButton *>(QString(), Qt::FindChildrenRecursively);
}

// The value of the i-th radio of a frame.
qint64 radioValue(QRadioButton *r, int index, int base)
{
    // A radio's own "optionValue" wins over its position. Without one, base 1 makes the third
    // radio (index 2) stand for 3.
    const QVariant v = r->property("optionValue");
    if (v.isValid())
        return v.toLongLong();
    return base + index;
}

QString shown(const QVariant &value, const Presentation &p)
{
    if (p.date)
        return jalali::toSlash(valueText(value));
    if (p.name)
        return nameOfNumbered(valueText(value));
    // A value that cannot be read as a decimal ignores the format and falls through to the plain
    // forms below.
    if (!p.format.isEmpty()) {
        if (const auto d = toDecimal(value))
            return NumberFormat::format(*d, p.format);
    }
    // Amounts and quantities read as in the grids.
    if (const std::optional<QString> grouped = groupedText(value))
        return *grouped;
    return valueText(value);
}

std::optional<QVariant> fromText(const QString &text, const Presentation &p)
{
    if (p.date) {
        // No date is an empty text, never NULL.
        const DateEntry::Reading r = DateEntry::read(text);
        if (r.state == DateEntry::Reading::Invalid)
            return std::nullopt;
        return QVariant(r.state == DateEntry::Reading::Valid ? r.compact() : QString::fromLatin1(""));
    }
    return fromUserText(text, p.kind, p.scale);
}

} // namespace

DetailPanel::DetailPanel(QObject *owner) : QObject(owner) {}

DetailPanel::~DetailPanel()
{
    for (const QPointer<QObject> &o : std::as_const(m_locked)) {
        if (o)
            o->removeEventFilter(this);
    }
    m_locked.clear();
    // Watched controls can outlive this object, so their filter and signals are cut first. The
    // holder goes last, when the destroyed signals of its controls no longer lead back here. A
    // panel built in a host stays with that host.
    for (QWidget *w : std::as_const(m_watched)) {
        w->removeEventFilter(this);
        disconnect(w, nullptr, this, nullptr);
    }
    m_watched.clear();
    m_holder.reset();
}

void DetailPanel::setHost(QWidget *host)
{
    // A panel that already exists is not moved: controls made later still join it while a host is
    // set. setBackground, however, paints the new host at once.
    m_host = host;
}

QWidget *DetailPanel::make(const ComponentKind &kind, const QString &caption)
{
    QWidget *parent = nullptr;
    if (m_host) {
        // The panel is built once, with the first control made. It joins the host's layout if
        // there is one; otherwise the host gets a new layout whose stretch keeps the panel at the
        // top.
        if (!m_panel) {
            m_panel = new QWidget(m_host);
            m_panel->setObjectName(QStringLiteral("rowkitDetails"));
            m_panel->setLayoutDirection(Qt::RightToLeft);
            m_form = new QFormLayout(m_panel);
            m_form->setLabelAlignment(Qt::AlignRight | Qt::AlignAbsolute);
            if (QLayout *l = m_host->layout())
                l->addWidget(m_panel);
            else {
                auto *v = new QVBoxLayout(m_host);
                v->setContentsMargins(4, 4, 4, 4);
                v->addWidget(m_panel);
                v->addStretch(1);
            }
            // A child added to a host that is already visible stays hidden until it is shown
            // explicitly.
            m_panel->show();
        }
        parent = m_panel;
    } else {
        // Without a host the controls live in a parentless widget that is never shown; they still
        // hold values and report changes.
        if (!m_holder)
            m_holder = std::make_unique<QWidget>();
        parent = m_holder.get();
    }

    QWidget *w = nullptr;
    switch (kind.type) {
    case ComponentKind::None: return nullptr;
    case ComponentKind::TextBox: {
        auto *e = new QLineEdit(parent);
        w = e;
        break;
    }
    case ComponentKind::DataCombo: {
        auto *c = new QComboBox(parent);
        w = c;
        break;
    }
    case ComponentKind::CheckBox: {
        auto *c = new QCheckBox(kind.caption, parent);
        w = c;
        break;
    }
    case ComponentKind::Frame: {
        auto *g = new QGroupBox(parent);
        auto *l = new QHBoxLayout(g);
        l->setContentsMargins(4, 2, 4, 2);
        for (const QString &o : kind.options)
            l->addWidget(new QRadioButton(o, g));
        l->addStretch(1);
        w = g;
        break;
    }
    }
    w->setLayoutDirection(Qt::RightToLeft);
    if (kind.disabled)
        w->setEnabled(false);
    // m_form is a plain pointer that dies with its panel. Comparing the parent with m_panel keeps
    // it from being used after that, and keeps controls in the holder out of the form.
    if (m_form && parent == m_panel) {
        // A check box that carries its caption needs no label repeating it.
        const bool ownCaption = kind.type == ComponentKind::CheckBox && caption == kind.caption;
        auto *label = new QLabel(ownCaption ? QString() : caption, m_panel);
        // Even a blank label is recorded, so that setCaption, hideMade and remove can find it.
        m_labels.insert(w, label);
        m_form->addRow(label, w);
    }
    watch(w);
    return w;
}

void DetailPanel::setCaption(QWidget *control, const QString &caption)
{
    if (QLabel *l = m_labels.value(control))
        l->setText(caption);
}

ComponentKind::Type DetailPanel::typeOf(QWidget *control)
{
    if (qobject_cast<QComboBox *>(control))
        return ComponentKind::DataCombo;
    if (qobject_cast<QCheckBox *>(control))
        return ComponentKind::CheckBox;
    if (qobject_cast<QGroupBox *>(control))
        return ComponentKind::Frame;
    if (qobject_cast<QLineEdit *>(control) || qobject_cast<QPlainTextEdit *>(control))
        return ComponentKind::TextBox;
    return ComponentKind::None;
}

void DetailPanel::watch(QWidget *control)
{
    // Watching a control twice would connect its signals twice and report each change twice.
    if (!control || m_watched.contains(control))
        return;
    m_watched.insert(control);
    auto notify = [this, control]() {
        // Changes made by show are not edits: m_showing is above zero while it runs, which
        // silences the report.
        if (m_showing == 0 && changed)
            changed(control);
    };
    if (auto *e = qobject_cast<QLineEdit *>(control))
        connect(e, &QLineEdit::textChanged, this, notify);
    else if (auto *t = qobject_cast<QPlainTextEdit *>(control))
        connect(t, &QPlainTextEdit::textChanged, this, notify);
    else if (auto *c = qobject_cast<QComboBox *>(control))
        connect(c, &QComboBox::currentIndexChanged, this, notify);
    else if (auto *b = qobject_cast<QCheckBox *>(control))
        connect(b, &QCheckBox::toggled, this, notify);
    else if (qobject_cast<QGroupBox *>(control)) {
        // Picking another radio toggles two of them, the old one off and the new one on. Reporting
        // only the one going on gives a single change.
        for (QRadioButton *r : radiosOf(control))
            connect(r, &QRadioButton::toggled, this, [notify](bool on) {
                if (on)
                    notify();
            });
    }
    control->installEventFilter(this);
    // By now the control is only a bare QObject, so its pointer serves purely as a key for
    // dropping the entries.
    connect(control, &QObject::destroyed, this, [this, control]() {
        m_watched.remove(control);
        m_labels.remove(control);
        m_locked.remove(control);
        m_validPalette.remove(control);
    });
}

void DetailPanel::forget(QWidget *control)
{
    if (!control)
        return;
    // This also cuts the destroyed handler, so the pointer has to leave m_watched here or it would
    // dangle there.
    disconnect(control, nullptr, this, nullptr);
    control->removeEventFilter(this);
    // The radios carry connections of their own, which disconnecting the group box does not touch.
    if (auto *g = qobject_cast<QGroupBox *>(control)) {
        for (QRadioButton *r : radiosOf(g))
            disconnect(r, nullptr, this, nullptr);
    }
    m_watched.remove(control);
}

void DetailPanel::hideMade(QWidget *control)
{
    // Being a direct child of the panel tells a made control from the screen's own. One in the
    // holder is not visible anyway.
    if (!control || !m_panel || control->parentWidget() != m_panel)
        return;
    control->hide();
    if (QLabel *l = m_labels.value(control))
        l->hide();
}

void DetailPanel::remove(QWidget *control)
{
    if (!control)
        return;
    // With its signals cut, the deletion below does not run the destroyed handler, so the label
    // and the lock entry are dropped by hand.
    forget(control);
    if (QLabel *l = m_labels.take(control))
        delete l;
    m_locked.remove(control);
    delete control;
}

void DetailPanel::show(QWidget *control, const QVariant &value, const Presentation &p)
{
    if (!control)
        return;
    // A counter rather than a flag, so that a show started from within another one does not end
    // the silence early.
    ++m_showing;
    if (auto *e = qobject_cast<QLineEdit *>(control)) {
        if (p.date && e->metaObject()->indexOfProperty("DateString") >= 0)
            e->setProperty("DateString", valueText(value)); // a date box keeps the date itself
        else
            e->setText(shown(value, p));
        // Setting the text leaves the cursor at the end; moving it back makes a long text show its
        // beginning.
        e->setCursorPosition(0);
    } else if (auto *t = qobject_cast<QPlainTextEdit *>(control)) {
        t->setPlainText(valueText(value));
    } else if (auto *c = qobject_cast<QComboBox *>(control)) {
        c->setCurrentIndex(ComboSearch::indexOfValue(c, value));
    } else if (auto *b = qobject_cast<QCheckBox *>(control)) {
        const auto d = toDecimal(value);
        // Any non-zero number ticks the box; null, zero and unreadable values clear it.
        b->setChecked(d && !d->isZero());
    } else if (qobject_cast<QGroupBox *>(control)) {
        const auto d = toDecimal(value);
        const QList<QRadioButton *> radios = radiosOf(control);
        // Qt does not let the checked radio of an exclusive group be switched off. Lifting the
        // rule for the update lets a null or unknown value leave the whole frame unchecked.
        for (QRadioButton *r : radios)
            r->setAutoExclusive(false);
        for (int i = 0; i < radios.size(); ++i)
            radios.at(i)->setChecked(d && d->wholePart() == radioValue(radios.at(i), i, p.optionBase));
        for (QRadioButton *r : radios)
            r->setAutoExclusive(true);
    }
    --m_showing;
}

std::optional<QVariant> DetailPanel::read(QWidget *control, const Presentation &p)
{
    if (auto *e = qobject_cast<QLineEdit *>(control))
        return fromText(e->text(), p);
    if (auto *t = qobject_cast<QPlainTextEdit *>(control))
        return fromText(t->toPlainText(), p);
    if (auto *c = qobject_cast<QComboBox *>(control)) {
        // No selection reads as null, which is a value; nullopt is kept for text that cannot be
        // read and for unsupported widgets.
        if (c->currentIndex() < 0)
            return QVariant();
        return normalise(c->currentData(),
                         p.kind == ValueKind::Text || p.kind == ValueKind::Other ? ValueKind::Other : p.kind);
    }
    // A check box reads as 1 or 0 only, so a null that was shown comes back as 0.
    if (auto *b = qobject_cast<QCheckBox *>(control))
        return QVariant::fromValue(qint64(b->isChecked() ? 1 : 0));
    if (qobject_cast<QGroupBox *>(control)) {
        const QList<QRadioButton *> radios = radiosOf(control);
        for (int i = 0; i < radios.size(); ++i) {
            if (radios.at(i)->isChecked())
                return QVariant::fromValue(radioValue(radios.at(i), i, p.optionBase));
        }
        return QVariant();
    }
    return std::nullopt;
}

QStringList DetailPanel::optionCaptions(QWidget *frame)
{
    QStringList out;
    if (!frame)
        return out;
    for (QRadioButton *r : radiosOf(frame))
        out << r->text().trimmed();
    return out;
}

void DetailPanel::setLocked(QWidget *control, bool locked)
{
    if (!control)
        return;
    // Text controls have a read-only mode, which still lets the user select and copy. The others
    // have none, so their input events are filtered instead.
    if (auto *e = qobject_cast<QLineEdit *>(control)) {
        e->setReadOnly(locked);
        return;
    }
    if (auto *t = qobject_cast<QPlainTextEdit *>(control)) {
        t->setReadOnly(locked);
        return;
    }
    // Mouse events go to the child under the pointer, such as a frame's radio, so each descendant
    // needs the filter too.
    QList<QObject *> targets{control};
    for (QWidget *child : control->findChildren<QWidget *>())
        targets << child;
    for (QObject *o : targets) {
        if (locked && !m_locked.contains(o)) {
            m_locked.insert(o, QPointer<QObject>(o));
            // On a watched control this does not add a second call: Qt moves an installed filter
            // to the front instead of duplicating it.
            o->installEventFilter(this);
        } else if (!locked && m_locked.contains(o)) {
            m_locked.remove(o);
            // A watched control keeps the filter that reports leaving it.
            if (!m_watched.contains(qobject_cast<QWidget *>(o)))
                o->removeEventFilter(this);
        }
    }
}

bool DetailPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        auto *w = qobject_cast<QWidget *>(watched);
        if (w && m_watched.contains(w) && left)
            left(w);
    }
    // Enter moves to the next field, as Tab does.
    if (auto *w = qobject_cast<QWidget *>(watched); w && m_watched.contains(w) && moveOnEnter(w, event))
        return true;
    if (!m_locked.contains(watched))
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel: return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Tab and Backtab pass so that the keyboard can still leave a locked control. The Tab that
        // moveOnEnter sends arrives here as well.
        return key != Qt::Key_Tab && key != Qt::Key_Backtab;
    }
    default: return false;
    }
}

void DetailPanel::setInvalid(QWidget *control, bool invalid)
{
    // Marking twice must do nothing, or the red palette would be saved as the valid one and
    // clearing the mark would restore red.
    if (!control || isInvalid(control) == invalid)
        return;
    control->setProperty("rowkitInvalid", invalid);
    if (invalid) {
        m_validPalette.insert(control, control->palette());
        QPalette pal = control->palette();
        pal.setColor(QPalette::Base, QColor(255, 205, 205));
        control->setPalette(pal);
    } else {
        control->setPalette(m_validPalette.take(control));
    }
}

bool DetailPanel::isInvalid(QWidget *control)
{
    return control && control->property("rowkitInvalid").toBool();
}

QString DetailPanel::typedText(QWidget *control)
{
    if (auto *e = qobject_cast<QLineEdit *>(control))
        return e->text();
    if (auto *t = qobject_cast<QPlainTextEdit *>(control))
        return t->toPlainText();
    return {};
}

void DetailPanel::setBackground(const QColor &color)
{
    if (!m_host)
        return;
    // Clearing only stops the fill; the palette keeps the last colour.
    if (!color.isValid()) {
        m_host->setAutoFillBackground(false);
        return;
    }
    QPalette pal = m_host->palette();
    pal.setColor(QPalette::Window, color);
    m_host->setPalette(pal);
    m_host->setAutoFillBackground(true);
}

} // namespace rowkit
