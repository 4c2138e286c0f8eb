#pragma once
#include <QByteArray>
#include <QLocalServer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <deque>
#include <functional>
#include <string>

class QLocalSocket;

// The meeting point of two terminal instances: a user-only local socket in
// the runtime directory. A second start sends its script path; the running
// instance answers whether it will run the script, with the reason when not.
// A script is taken only once the second start has confirmed that it heard
// the yes, so a start that gave up waiting leaves nothing that runs later.
// Offers are served one at a time, in the order they came.
class CScriptHandOver : public QObject {
    Q_OBJECT
public:
    // Why the script would not be taken; empty when it would.
    using Vetting = std::function<std::string(const std::string& scriptPath)>;
    using Taking = std::function<void(const std::string& scriptPath)>;
    // A script told yes whose second start never confirmed: it will not run.
    using Dropping = std::function<void(const std::string& scriptPath)>;

    static constexpr int kTimeoutMs = 3000;
    static constexpr const char* kNoAnswer = "The script %s was not run: Parlim did not answer in time.";

    // What became of a script offered to a running instance.
    enum class Outcome { NoInstance, Accepted, Refused };
    struct Answer {
        Outcome m_outcome = Outcome::NoInstance;
        std::string m_strReason;
    };

    static QString ServerName();

    // The second start's side. An instance that listens but does not answer
    // in time has not taken the script: Refused, and it never runs it.
    static Answer HandOver(const std::string& scriptPath);

    // The running instance's side. False when another instance already
    // listens (it stays the one that takes scripts) or the socket fails.
    bool Listen(Vetting vetting, Taking taking, Dropping dropping);

private:
    void OnNewConnection();
    void Serve();
    // True when the first offer in line is settled.
    bool ServeFirst(QLocalSocket& socket);
    // Vets the path and tells the second start; true when it was told yes.
    bool Offer(QLocalSocket& socket, const std::string& path);
    void Settle();
    // The confirmation of the promised offer did not come in time.
    void OnConfirmWaitOver();

    QLocalServer m_server;
    Vetting m_vetting;
    Taking m_taking;
    Dropping m_dropping;
    std::deque<QPointer<QLocalSocket>> m_offers;
    // The first offer's bytes so far; its path once it was told yes.
    QByteArray m_firstBytes;
    bool m_bPromised = false;
    std::string m_strPromised;
    // A second start that heard yes confirms at once; one that does not is gone.
    QTimer m_confirmWait;
};
