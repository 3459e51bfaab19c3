#include "shell/SubWindows.h"

#include "framework/RegistrySettings.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace SubWindows {

QMdiSubWindow *of(QWidget *screen)
{
    return screen ? qobject_cast<QMdiSubWindow *>(screen->parentWidget()) : nullptr;
}

QMdiSubWindow *place(QMdiArea *area, QWidget *screen)
{
    if (QMdiSubWindow *sub = of(screen))
        return sub;
    screen->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow *sub = area->addSubWindow(screen);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // A screen that closes itself takes its frame with it.
    QObject::connect(screen, &QObject::destroyed, area, [frame = QPointer<QMdiSubWindow>(sub)] {
        if (frame)
            frame->deleteLater();
    });
    return sub;
}

namespace {

const QString kSection = QStringLiteral("ScreenSize");

// Remembers a screen's size and state when it closes (by its frame's close
// box or by itself).
class SizeKeeper : public QObject {
public:
    SizeKeeper(QWidget *screen, QString key) : QObject(screen), m_key(std::move(key))
    {
        screen->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *sub = qobject_cast<QMdiSubWindow *>(static_cast<QWidget *>(watched)->parentWidget());
        if (event->type() == QEvent::Close && sub) {
            const QSize size = sub->isMaximized() ? sub->normalGeometry().size() : sub->size();
            RegistrySettings::SaveSetting(kSection, m_key,
                                          QStringLiteral("%1,%2,%3").arg(size.width()).arg(size.height())
                                              .arg(sub->isMaximized() ? 1 : 0));
        }
        return false;
    }

private:
    QString m_key;
};

} // namespace

bool othersMaximized(QMdiArea *area, QMdiSubWindow *sub)
{
    for (QMdiSubWindow *other : area->subWindowList()) {
        if (other != sub && other->isVisible() && other->isMaximized())
            return true;
    }
    return false;
}

void sizeForWork(QMdiArea *area, QMdiSubWindow *sub, QWidget *screen, const QString &userKey)
{
    const QString key = userKey + u'/' + screen->objectName();
    new SizeKeeper(screen, key);
    const QSize room = area->viewport()->size();
    const QStringList saved = RegistrySettings::GetSetting(kSection, key).split(u',');
    if (saved.size() == 3) {
        const QSize size(saved.at(0).toInt(), saved.at(1).toInt());
        if (size.isValid())
            sub->resize(size.boundedTo(room));
        if (saved.at(2) == QLatin1String("1"))
            sub->showMaximized();
        return;
    }
    QSize size = sub->size().expandedTo(sub->sizeHint());
    // A screen with a list gets room to show it.
    if (!screen->findChildren<QAbstractItemView *>().isEmpty())
        size = size.expandedTo(room * 2 / 3);
    sub->resize(size.boundedTo(room));
}

} // namespace SubWindows
