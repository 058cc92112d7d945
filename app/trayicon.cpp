// davaro2000 - engineering calculator for process plant design.
#include "app/trayicon.h"

#include <QAction>
#include <QCursor>
#include <QFont>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QWidget>

namespace {

class SystemTrayBackend : public TrayBackend
{
public:
    SystemTrayBackend()
    {
        // Queued: "show" hides the icon, and on X11 hiding it destroys the icon's window, which must
        // not happen inside that window's own mouse handler.
        QObject::connect(
            &m_icon, &QSystemTrayIcon::activated, &m_icon,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (!onMouseMessage)
                    return;
                switch (reason) {
                case QSystemTrayIcon::Context:
                    onMouseMessage(kIconRightButtonUp);
                    break;
                case QSystemTrayIcon::DoubleClick:
                    onMouseMessage(kIconLeftDoubleClick);
                    break;
                default:
                    onMouseMessage(kIconLeftButtonUp);
                    break;
                }
            },
            Qt::QueuedConnection);
    }
    bool Available() const override { return QSystemTrayIcon::isSystemTrayAvailable(); }
    bool Show(const QIcon &icon, const QString &tip) override
    {
        m_icon.setIcon(icon);
        m_icon.setToolTip(tip);
        m_icon.show();
        return m_icon.isVisible();
    }
    void Hide() override { m_icon.hide(); }
    QAction *PopupMenu(QMenu *menu, const QPoint &position) override { return menu->exec(position); }
    QPoint CursorPosition() const override { return QCursor::pos(); }
    void ShowBalloon(const QString &title, const QString &text) override
    {
        m_icon.showMessage(title, text, QSystemTrayIcon::Information, 5000);
    }

private:
    QSystemTrayIcon m_icon;
};

} // namespace

std::unique_ptr<TrayBackend> MakeSystemTrayBackend()
{
    return std::make_unique<SystemTrayBackend>();
}

CTrayIcon::CTrayIcon(std::unique_ptr<TrayBackend> backend)
    : m_backend(std::move(backend))
{
    m_backend->onMouseMessage = [this](int message) { OnIconMessage(m_id, message); };
}

CTrayIcon::~CTrayIcon()
{
    DeleteIcon();
}

bool CTrayIcon::AddIcon(QWidget *owner, int callbackMessage, const QString &tip, const QIcon &icon, int id,
    std::function<void(int commandId)> sendCommand)
{
    if (!m_backend->Available() || !owner) {
        m_bIconShown = false;
        return false;
    }
    m_owner = owner;
    m_callbackMessage = callbackMessage;
    m_id = id;
    m_tip = tip.left(63);
    m_sendCommand = std::move(sendCommand);
    m_bIconShown = m_backend->Show(icon, m_tip);
    return m_bIconShown;
}

void CTrayIcon::DeleteIcon()
{
    if (!m_bIconShown)
        return;
    m_backend->Hide();
    m_bIconShown = false;
}

void CTrayIcon::ShowBalloon(const QString &title, const QString &text)
{
    if (m_bIconShown)
        m_backend->ShowBalloon(title, text);
}

std::unique_ptr<QMenu> CTrayIcon::LoadMenu() const
{
    // Menu 175: one drop-down "show" with the one item "show".
    if (m_id != kTrayIconId)
        return nullptr;
    auto menu = std::make_unique<QMenu>(QStringLiteral("show"));
    QAction *show = menu->addAction(QStringLiteral("show"));
    show->setData(kCommandShow);
    return menu;
}

int CTrayIcon::OnIconMessage(int wParam, int lParam)
{
    if (wParam != m_id)
        return 0;
    const int mouseMessage = lParam & 0xFFFF;
    if (mouseMessage == kIconRightButtonUp) {
        const std::unique_ptr<QMenu> menu = LoadMenu();
        if (!menu || menu->actions().isEmpty())
            return 0;
        QAction *first = menu->actions().first();
        menu->setDefaultAction(first);
        QFont bold = first->font();
        bold.setBold(true);
        first->setFont(bold);
        const QPoint position = m_backend->CursorPosition();
        if (m_owner) {
            m_owner->raise();
            m_owner->activateWindow();
        }
        if (QAction *chosen = m_backend->PopupMenu(menu.get(), position)) {
            if (m_sendCommand)
                m_sendCommand(chosen->data().toInt());
        }
    } else if (mouseMessage == kIconLeftDoubleClick) {
        const std::unique_ptr<QMenu> menu = LoadMenu();
        if (!menu || menu->actions().isEmpty())
            return 0;
        if (m_owner) {
            m_owner->raise();
            m_owner->activateWindow();
        }
        if (m_sendCommand)
            m_sendCommand(menu->actions().first()->data().toInt());
    }
    return 1;
}
