// davaro2000 - engineering calculator for process plant design.
#include "platform/message.h"

#include <QStringList>
#include <cstdio>

namespace {

MessageHandler &CurrentHandler()
{
    static MessageHandler handler;
    return handler;
}

} // namespace

void ShowMessage(const QString &text)
{
    if (const MessageHandler &handler = CurrentHandler()) {
        handler(text);
        return;
    }
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
}

MessageHandler SetMessageHandler(MessageHandler handler)
{
    MessageHandler previous = std::move(CurrentHandler());
    CurrentHandler() = std::move(handler);
    return previous;
}

MessageCapture::MessageCapture()
{
    m_previous = SetMessageHandler([this](const QString &text) { m_messages.append(text); });
}

MessageCapture::~MessageCapture()
{
    SetMessageHandler(std::move(m_previous));
}
