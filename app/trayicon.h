// davaro2000 - engineering calculator for process plant design.
// The notification-area icon that stands for the hidden sheet. Its mouse messages become the
// commands of its small menu: a right click opens the menu (first item the default, in bold), a
// double click sends the first item's command, anything else is ignored.
#pragma once

#include <QIcon>
#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class QWidget;

// Mouse messages of the icon, as the owner receives them.
inline constexpr int kIconRightButtonUp = 0x205;
inline constexpr int kIconLeftDoubleClick = 0x203;
inline constexpr int kIconLeftButtonUp = 0x202;
inline constexpr int kIconMouseMove = 0x200;

// The platform's tray, behind a seam: tests (and machines without a tray) use another one.
class TrayBackend
{
public:
    virtual ~TrayBackend() = default;
    virtual bool Available() const = 0;
    virtual bool Show(const QIcon &icon, const QString &tip) = 0;
    virtual void Hide() = 0;
    // Pops the menu up at the position; returns the action chosen, or nullptr.
    virtual QAction *PopupMenu(QMenu *menu, const QPoint &position) = 0;
    virtual QPoint CursorPosition() const = 0;
    // A balloon message at the icon.
    virtual void ShowBalloon(const QString &title, const QString &text)
    {
        Q_UNUSED(title);
        Q_UNUSED(text);
    }
    // The backend reports the icon's mouse messages here.
    std::function<void(int mouseMessage)> onMouseMessage;
};

// QSystemTrayIcon.
std::unique_ptr<TrayBackend> MakeSystemTrayBackend();

class CTrayIcon
{
public:
    explicit CTrayIcon(std::unique_ptr<TrayBackend> backend = MakeSystemTrayBackend());
    ~CTrayIcon();
    CTrayIcon(const CTrayIcon &) = delete;
    CTrayIcon &operator=(const CTrayIcon &) = delete;

    // Adds the icon for the owner; the owner's command function receives the menu's commands. True
    // when the icon is shown; false where no tray is available or there is no owner.
    bool AddIcon(QWidget *owner, int callbackMessage, const QString &tip, const QIcon &icon, int id,
        std::function<void(int commandId)> sendCommand);
    void DeleteIcon();
    // A balloon at the shown icon.
    void ShowBalloon(const QString &title, const QString &text);
    // wParam: the icon id, lParam: the mouse message. 0 for another id or a menu that cannot be
    // made, 1 otherwise.
    int OnIconMessage(int wParam, int lParam);

    bool m_bIconShown = false;
    QString tip() const { return m_tip; }
    int id() const { return m_id; }
    int callbackMessage() const { return m_callbackMessage; }
    TrayBackend *backend() const { return m_backend.get(); }

private:
    std::unique_ptr<QMenu> LoadMenu() const;

    std::unique_ptr<TrayBackend> m_backend;
    QWidget *m_owner = nullptr;
    std::function<void(int)> m_sendCommand;
    QString m_tip;
    int m_id = 0;
    int m_callbackMessage = 0;
};

inline constexpr int kTrayIconId = 175;
inline constexpr int kTrayCallbackMessage = 1034;
inline constexpr int kCommandShow = 49999;
// Said when the sheet goes into the tray: once per run for a click on "最小化", every time for its key.
inline constexpr const char *kTrayBalloonText = "已最小化到通知区域，双击图标恢复";
