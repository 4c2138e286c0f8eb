#include "CScriptHandOver.h"

#include "Format.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>

namespace {

// Paths are bytes and may hold any byte but NUL, so NUL ends each part.
constexpr char kEnd = '\0';
constexpr char kYes = '1';
constexpr char kNo = '0';
constexpr char kConfirmed = '1';

bool AnotherInstanceListens()
{
    QLocalSocket probe;
    probe.connectToServer(CScriptHandOver::ServerName());
    return probe.waitForConnected(CScriptHandOver::kTimeoutMs);
}

// The instance's reply, read until its end; empty when none came in time.
QByteArray ReadReply(QLocalSocket& socket, const QDeadlineTimer& deadline)
{
    QByteArray reply;
    while (!reply.contains(kEnd)) {
        if (!socket.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            return {};
        reply += socket.readAll();
    }
    return reply.left(reply.indexOf(kEnd));
}

} // namespace

QString CScriptHandOver::ServerName()
{
    QString directory = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (directory.isEmpty())
        directory = QDir::tempPath();
    return QDir(directory).filePath("QSV-Parlim");
}

CScriptHandOver::Answer CScriptHandOver::HandOver(const std::string& scriptPath)
{
    QLocalSocket socket;
    socket.connectToServer(ServerName());
    if (!socket.waitForConnected(kTimeoutMs))
        return {};
    const Answer noAnswer{Outcome::Refused, platform::Format(kNoAnswer, scriptPath.c_str())};
    const QDeadlineTimer deadline(kTimeoutMs);
    socket.write(QByteArray::fromStdString(scriptPath) + kEnd);
    const QByteArray reply = ReadReply(socket, deadline);
    if (reply.isEmpty())
        return noAnswer;
    if (reply.front() != kYes)
        return {Outcome::Refused, reply.mid(1).toStdString()};
    socket.write(QByteArray(1, kConfirmed));
    if (!socket.waitForBytesWritten(kTimeoutMs))
        return noAnswer;
    socket.disconnectFromServer();
    return {Outcome::Accepted, {}};
}

bool CScriptHandOver::Listen(Vetting vetting, Taking taking, Dropping dropping)
{
    if (AnotherInstanceListens())
        return false;
    // Nobody answered: a socket file left by an instance that died is stale.
    QLocalServer::removeServer(ServerName());
    m_vetting = std::move(vetting);
    m_taking = std::move(taking);
    m_dropping = std::move(dropping);
    m_confirmWait.setSingleShot(true);
    m_confirmWait.setInterval(kTimeoutMs);
    connect(&m_confirmWait, &QTimer::timeout, this, &CScriptHandOver::OnConfirmWaitOver);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &CScriptHandOver::OnNewConnection);
    return m_server.listen(ServerName());
}

void CScriptHandOver::OnNewConnection()
{
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        // Queued: a reply to a second start that already left ends its socket
        // from inside the write, and serving must not start again in there.
        connect(socket, &QLocalSocket::readyRead, this, &CScriptHandOver::Serve, Qt::QueuedConnection);
        connect(socket, &QLocalSocket::disconnected, this, &CScriptHandOver::Serve, Qt::QueuedConnection);
        m_offers.emplace_back(socket);
    }
    Serve();
}

void CScriptHandOver::Serve()
{
    while (!m_offers.empty()) {
        QLocalSocket* socket = m_offers.front();
        if (socket && !ServeFirst(*socket))
            return;
        Settle();
    }
}

void CScriptHandOver::OnConfirmWaitOver()
{
    // A confirmation that came while this instance was busy still counts; it
    // may also settle this offer and promise the next, which keeps its wait.
    const QPointer<QLocalSocket> promised = m_offers.empty() ? nullptr : m_offers.front();
    Serve();
    if (!m_bPromised || m_offers.empty() || m_offers.front() != promised)
        return;
    const std::string dropped = m_strPromised;
    if (promised)
        promised->abort();
    Serve();
    m_dropping(dropped);
}

void CScriptHandOver::Settle()
{
    QPointer<QLocalSocket> socket = m_offers.front();
    m_offers.pop_front();
    m_firstBytes.clear();
    m_bPromised = false;
    m_confirmWait.stop();
    if (!socket)
        return;
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (socket->state() == QLocalSocket::ConnectedState)
        socket->disconnectFromServer();
    else
        socket->deleteLater();
}

bool CScriptHandOver::ServeFirst(QLocalSocket& socket)
{
    m_firstBytes += socket.readAll();
    const bool gone = socket.state() != QLocalSocket::ConnectedState;
    if (m_bPromised) {
        if (!m_firstBytes.contains(kConfirmed))
            return gone;
        m_taking(m_strPromised);
        return true;
    }
    const qsizetype end = m_firstBytes.indexOf(kEnd);
    // A second start that left before it was answered hears nothing and leaves nothing.
    if (end < 0 || gone)
        return gone;
    const std::string path = m_firstBytes.left(end).toStdString();
    m_firstBytes.clear();
    if (!Offer(socket, path))
        return true;
    m_bPromised = true;
    m_strPromised = path;
    m_confirmWait.start();
    return false;
}

bool CScriptHandOver::Offer(QLocalSocket& socket, const std::string& path)
{
    const std::string refusal = m_vetting(path);
    if (refusal.empty())
        socket.write(QByteArray(1, kYes) + kEnd);
    else
        socket.write(kNo + QByteArray::fromStdString(refusal) + kEnd);
    socket.flush();
    return refusal.empty();
}
